// nfse/providers/cidades_estradas_test_support.h — cities of the local homologation service whose
// providers' sends need a road of the monitor of their own to reach the note: ABase's own API,
// whose send answers a protocol only (the batch is then queried by it and the NFS-e by the DPS
// number), and Centi, which takes one RPS at a time as an ABRASF 2.02 message inside a JSON object
// with the company's login. Each sits in a municipality the built-in table serves with no provider,
// its section in the service's table naming the provider, as a shop there does with its own table
// file; each keeps what it issued in its records folder across restarts.
#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/cidade_abrasf2_test_support.h"
#include "nfse/providers/cidade_api_propria_generica_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

// ---- ABase's own API ----------------------------------------------------------------------------

// The access key the ABase city gave the test company (its bearer key).
inline constexpr const char* kChaveAcessoABaseApi = "abase-chave-homologacao-7";

// ABase's answers: XML of its own, the messages as "Erros"/"Erro" (code, text).
inline CannedResponse RespostaXmlABaseApi(const std::string& ACorpo, int AStatus = 200) {
  CannedResponse r = CannedResponse::Text(ACorpo, "application/xml; charset=utf-8");
  r.status = AStatus;
  return r;
}
inline CannedResponse RecusaABaseApi(const std::string& ARaiz, const std::string& ACodigo, const std::string& ATexto,
                                     int AStatus = 400) {
  return RespostaXmlABaseApi("<" + ARaiz + "><Erros><Erro><Codigo>" + foundation::TraduzirEntidadesXml(ACodigo) +
                                 "</Codigo><Descricao>" + foundation::TraduzirEntidadesXml(ATexto) +
                                 "</Descricao></Erro></Erros></" + ARaiz + ">",
                             AStatus);
}

// ABase's carrier: the signed DPS posted as XML on one line to "<base>/recepcionardps", answered
// with a protocol only (the NFS-e key); "GET <base>/consultarlotedps/<protocol>" answers the batch's
// situation ("4", processed) and "GET <base>/consultarnfsedps/<DPS number>" the NFS-e issued from the
// issuer's DPS of that number. Every answer comes from the notes the city keeps in its records
// folder, so a note issued before a restart is found afterwards.
inline void RotasABaseApi(CidadeApiPropria& ACidade) {
  const auto agora = [] {
    return "<DataHoraRecebimento>" + orvo::testing::dfe::Agora() + "</DataHoraRecebimento>";
  };
  // The NFS-e kept under that key; empty when the city issued none.
  const auto nfseDaChave = [&ACidade](const std::string& AChave) -> std::string {
    if (AChave.empty() || AChave.find_first_not_of("0123456789") != std::string::npos) return {};
    const fs::path arquivo = ACidade.Servico().Registros() / (AChave + "-nfse.xml");
    return fs::exists(arquivo) ? orvo::testing::ReadFileBytes(arquivo) : std::string();
  };
  ACidade.Rota("/abase/recepcionardps", [&ACidade, agora](const RecordedRequest& APedido) {
    if (const std::string e = XmlNaLinha(APedido); !e.empty())
      return RecusaABaseApi("RecepcionarDpsResposta", codigo::kCorpo, e);
    const TServicoNacionalDeTeste::Emissao r = ACidade.Servico().EmitirDps(APedido.body);
    if (!r.Emitida())
      return RecusaABaseApi("RecepcionarDpsResposta", r.codigo,
                            r.descricao + (r.complemento.empty() ? "" : ": " + r.complemento));
    return RespostaXmlABaseApi("<RecepcionarDpsResposta>" + agora() + "<Protocolo>" + r.chave +
                               "</Protocolo></RecepcionarDpsResposta>");
  });
  ACidade.Rota("/abase/consultarlotedps/*", [agora, nfseDaChave](const RecordedRequest& APedido) {
    const std::string protocolo = APedido.Path().substr(std::string("/abase/consultarlotedps/").size());
    if (APedido.method != "GET" || nfseDaChave(protocolo).empty())
      return RecusaABaseApi("ConsultarLoteDpsResposta", "E0101", "Protocolo nao encontrado", 404);
    return RespostaXmlABaseApi("<ConsultarLoteDpsResposta>" + agora() +
                               "<Situacao>4</Situacao></ConsultarLoteDpsResposta>");
  });
  ACidade.Rota("/abase/consultarnfsedps/*", [&ACidade, agora](const RecordedRequest& APedido) {
    const std::string numero = APedido.Path().substr(std::string("/abase/consultarnfsedps/").size());
    std::string nfse, chave;
    if (APedido.method == "GET" && !numero.empty())
      for (const auto& e : fs::directory_iterator(ACidade.Servico().Registros())) {
        const std::string nome = e.path().filename().string();
        if (!nome.ends_with("-nfse.xml")) continue;
        const std::string texto = orvo::testing::ReadFileBytes(e.path());
        if (ElementoDoXml(texto, "nDPS") != numero) continue;
        nfse = texto;
        chave = nome.substr(0, nome.size() - std::string("-nfse.xml").size());
        break;
      }
    if (nfse.empty()) return RecusaABaseApi("ConsultarNfseDpsResposta", "E0102", "DPS nao encontrada", 404);
    if (nfse.starts_with("<?xml")) nfse.erase(0, nfse.find("?>") + 2);
    return RespostaXmlABaseApi("<?xml version=\"1.0\" encoding=\"utf-8\"?><ConsultarNfseDpsResposta>" + agora() +
                               "<StatusProcessamento>Autorizada</StatusProcessamento><ChaveAcesso>" + chave +
                               "</ChaveAcesso>" + nfse + "</ConsultarNfseDpsResposta>");
  });
}

// The own-API rows of these cities (the generic own-API city's rows).
inline std::vector<LinhaCidadeApiPropria> LinhasCidadesEstradasApiPropria() {
  std::vector<LinhaCidadeApiPropria> l;
  // ABase's own API, the bearer key on every request. Tomar do Geru/SE has no provider in the
  // built-in table.
  l.push_back({.provedor = TnfseProvedor::proABase,
               .versao = TVersaoNFSe::ve100,
               .secao = "ABase",
               .versaoTabela = "1.01",
               .codigoIBGE = "2807501",
               .nome = "Tomar do Geru",
               .uf = "SE",
               .registros = "nfse-abase-api",
               .enderecos = {{"Recepcionar", "/abase"}},
               .chaveAcesso = kChaveAcessoABaseApi,
               .acesso = CabecalhoExigido("Authorization", std::string("Bearer ") + kChaveAcessoABaseApi),
               .rotas = RotasABaseApi});
  return l;
}

// ---- Centi --------------------------------------------------------------------------------------

// A Centi city (Itumbiara/GO, which the built-in table gives Centi 2.02): its three
// operations under "/centi/", each a POST of the JSON object {"xml", "usuario", "senha"} on one line
// with the company's login; the message checked against Centi's published schema, the RPS and the
// cancellation signed; the RPS issued once (issuer, number, series) as an NFS-e numbered after the
// last, an RPS issued before refused ("E10"); the answers Centi's XML in the body.
class CidadeCentiDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "5211503";
  static constexpr const char* kUsuario = "loja.centi";
  static constexpr const char* kSenha = "centi-homologacao-3";
  static constexpr const char* kRpsJaInformado = "E10";

  explicit CidadeCentiDeTeste(std::filesystem::path ARegistros) : FNotas(std::move(ARegistros), "CENTI") {
    const fs::path esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Centi" / "nfse.xsd";
    const auto oferecer = [&](const std::string& chave, bool assinada, PrefeituraDeTeste::Resposta resposta) {
      OperacaoPropria op;
      op.caminho = Caminho(chave);
      op.conferencias = {ConferirCorpo};
      op.desempacotar = [](const RecordedRequest& r, std::string&) -> std::string {
        return nlohmann::json::parse(r.body)["xml"];
      };
      op.esquema = esquema;
      op.assinada = assinada;
      op.contentType = "application/xml; charset=utf-8";
      FCidade.OferecerProprio(op, {std::move(resposta)});
    };
    oferecer("GerarNFSe", true, [this](const std::string& m) { return Gerar(m); });
    oferecer("ConsultarNFSeRps", false, [this](const std::string& m) { return ConsultarRps(m); });
    oferecer("CancelarNFSe", true, [this](const std::string& m) { return Cancelar(m); });
  }

  // Its section of the municipality table: the municipality naming Centi 2.02 and its addresses.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "Centi";
    t.versao = "2.02";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Itumbiara";
    t.uf = "SE";
    for (const char* chave : {"GerarNFSe", "ConsultarNFSeRps", "CancelarNFSe"})
      t.homologacao[chave] = FCidade.UrlSemCertificado(Caminho(chave));
    // The table's default of every service it does not name.
    t.homologacao["Recepcionar"] = t.homologacao["GerarNFSe"];
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  static std::string Caminho(const std::string& chave) { return "/centi/" + chave; }

 private:
  using Emitida = NotasDaCidadeAbrasf2::Emitida;

  // The JSON object of a request: one line, the three members, the company's login.
  static std::string ConferirCorpo(const RecordedRequest& r) {
    if (r.body.find_first_of("\r\n") != std::string::npos) return "a line break in the body";
    if (!r.Header("Content-Type").starts_with("application/json")) return "content type " + r.Header("Content-Type");
    const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.size() != 3) return "no JSON object of three members";
    for (const char* membro : {"xml", "usuario", "senha"})
      if (!j.contains(membro) || !j[membro].is_string()) return std::string("no member ") + membro;
    if (j["usuario"] != kUsuario || j["senha"] != kSenha) return "Usuario ou senha invalidos";
    return "";
  }

  static std::string Mensagens(const std::string& raiz, const std::string& codigo, const std::string& texto) {
    return "<" + raiz + "><ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" +
           foundation::TraduzirEntidadesXml(texto) + "</Mensagem></MensagemRetorno></ListaMensagemRetorno></" +
           raiz + ">";
  }
  // The NFS-e as Centi returns it: the RPS number plain in InfNfse, the declaration as it came.
  std::string CompNfse(const Emitida& e) const {
    const std::string valor = NotasDaCidadeAbrasf2::Primeiro(e.declaracao, "ValorServicos");
    return "<CompNfse><Nfse><InfNfse Id=\"N" + e.numero + "\"><Numero>" + e.numero + "</Numero><CodigoVerificacao>" +
           FNotas.Codigo() + e.numero + "</CodigoVerificacao><DataEmissao>" + e.emissao + "</DataEmissao>" +
           "<IdentificacaoRps>" + e.rps + "</IdentificacaoRps><Status>" + (e.cancelada ? "3" : "1") +
           "</Status><ValoresNfse><BaseCalculo>" + valor + "</BaseCalculo><ValorLiquidoNfse>" + valor +
           "</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>" + e.declaracao +
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
  }
  const Emitida* Achar(const std::string& numero, const std::string& rps) const {
    for (const Emitida& e : FNotas.Emitidas())
      if ((!numero.empty() && e.numero == numero) || (!rps.empty() && e.rps == rps)) return &e;
    return nullptr;
  }

  std::string Gerar(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    std::vector<std::string> numeros;
    if (const std::string recusa = FNotas.Emitir(m, numeros); !recusa.empty())
      return Mensagens("GerarNfseResposta", kRpsJaInformado, recusa);
    if (numeros.size() != 1) return Mensagens("GerarNfseResposta", "E01", "Envie um RPS por vez.");
    return "<GerarNfseResposta><ListaNfse>" + CompNfse(*Achar(numeros.front(), "")) + "</ListaNfse></GerarNfseResposta>";
  }

  std::string ConsultarRps(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const Emitida* e = Achar("", NotasDaCidadeAbrasf2::Primeiro(m, "Numero"));
    if (!e) return Mensagens("ConsultarNfseRpsResposta", "E78", "RPS nao encontrado.");
    return "<ConsultarNfseRpsResposta><ListaNfse>" + CompNfse(*e) + "</ListaNfse></ConsultarNfseRpsResposta>";
  }

  std::string Cancelar(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const std::string numero = NotasDaCidadeAbrasf2::Primeiro(m, "Numero");
    const auto [codigo, texto] = FNotas.Cancelar(numero, NotasDaCidadeAbrasf2::Primeiro(m, "Cnpj"), "E78", "E79");
    if (!codigo.empty()) return Mensagens("CancelarNfseResposta", codigo, texto);
    return "<CancelarNfseResposta><ListaNfse>" + CompNfse(*Achar(numero, "")) + "</ListaNfse></CancelarNfseResposta>";
  }

  std::mutex FTrava;
  PrefeituraDeTeste FCidade;
  NotasDaCidadeAbrasf2 FNotas;
};

}  // namespace orvo::nfse::teste
