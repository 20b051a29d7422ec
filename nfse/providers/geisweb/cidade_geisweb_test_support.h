// nfse/providers/geisweb/cidade_geisweb_test_support.h — a GeisWeb city of layout 1.00 as strict as
// the service's homologation ("homologacao/modelo"), on the port that demands the client
// certificate: each operation an rpc/encoded SOAP 1.1 call "geis:<Request>" of the homologation URN
// (its raw SOAPAction "<URN>#<Operation>", the envelope's encoding style) holding the message escaped
// in its one string parameter, checked against GeisWeb's published schema, each RPS of a batch
// signed with a chain the city trusts. The issuer is known by its CNPJ and municipal registration;
// an issuer it does not know, an RPS it issued before ("E05") and a description longer than the
// layout's 1,500 characters are refused as "Msg" (code in "Erro", text in "Status"), nothing issued.
// A batch is taken whole, each RPS issued at once as an NFS-e numbered after the city's last and
// answered as its "Nfse"; the batch query answers the batch's RPS with their NFS-e, the number query
// the NFS-e, the cancellation cancels an NFS-e of the issuer once. What it issued is kept in its
// records folder ("emitidas.json") and read back when it starts again.
#pragma once
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "nfse/providers/cidade_leiaute_proprio_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {

class CidadeGeisWebDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "1600154";  // Pedra Branca do Amapari/AP
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kInscricao = "123456";
  static constexpr const char* kRpsJaInformado = "E05";
  static constexpr const char* kUrn = "urn:https://www.geisweb.com.br/homologacao/modelo/webservice/GeisWebServiceImpl.php";
  using json = nlohmann::ordered_json;

  explicit CidadeGeisWebDeTeste(std::filesystem::path ARegistros = {}) : FRegistros(std::move(ARegistros)) {
    if (!FRegistros.empty()) FEmitidas = LerRegistrosJsonDaCidade(FRegistros / "emitidas.json");
    Oferecer("EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRps", "envio_lote_rps.xsd",
             [this](const std::string& m) { return Enviar(m); });
    Oferecer("ConsultaLoteRpsRequest", "ConsultaLoteRps", "ConsultaLoteRps", "consulta_lote_rps.xsd",
             [this](const std::string& m) { return ConsultarLote(m); });
    Oferecer("ConsultaNfseRequest", "ConsultaNfse", "ConsultaNfse", "consulta_nfse.xsd",
             [this](const std::string& m) { return ConsultarNfse(m); });
    Oferecer("CancelaNfseRequest", "CancelaNfse", "CancelaNfse", "cancela_nfse.xsd",
             [this](const std::string& m) { return Cancelar(m); });
  }

  // Its section of the municipality table: the municipality naming GeisWeb 1.00 and an address per
  // operation.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "GeisWeb";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Pedra Branca do Amapari";
    t.uf = "AP";
    t.extras["Params"] = "AliasCidade:pedrabranca";
    for (const auto& [chave, acao] : {std::pair{"RecepcionarSincrono", "EnviaLoteRps"},
                                      std::pair{"ConsultarLote", "ConsultaLoteRps"},
                                      std::pair{"ConsultarNFSe", "ConsultaNfse"}, std::pair{"CancelarNFSe", "CancelaNfse"}})
      t.homologacao[chave] = FCidade.Url(Caminho(acao));
    // The table's default of every service it does not name.
    t.homologacao["Recepcionar"] = t.homologacao["RecepcionarSincrono"];
    t.provedorNoMunicipio = true;
    return t;
  }
  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  static std::string Caminho(const std::string& acao) { return "/geisweb/" + acao; }

 private:
  using Elementos = leiaute_proprio::Elementos;

  void Oferecer(const std::string& requisicao, const std::string& parametro, const std::string& acao,
                const char* esquema, std::function<std::string(const std::string&)> responder) {
    OperacaoPropria op;
    op.caminho = Caminho(acao);
    const std::string soapAction = std::string(kUrn) + "#" + acao, elemento = "geis:" + requisicao;
    op.conferencias = {[soapAction, elemento](const RecordedRequest& r) -> std::string {
      const auto p = orvo::testing::LerPedido(r);
      if (p.versaoSoap != 11) return "SOAP 1.1 esperado";
      if (p.soapAction != soapAction) return "SOAPAction \"" + p.soapAction.value_or("(nenhuma)") + "\"";
      if (p.elemento != elemento) return "operacao " + p.elemento;
      bool estilo = false;
      for (const auto& d : p.declaracoesEnvelope)
        estilo = estilo || d == "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
      if (!estilo) return "sem soapenv:encodingStyle no envelope";
      if (p.sujeitoCertificado.empty()) return "sem certificado do cliente";
      return "";
    }};
    if (requisicao == "EnviaLoteRps")
      op.conferencias.push_back([parametro](const RecordedRequest& r) {
        std::string motivo;
        const std::string msg = orvo::testing::ParametroRpc(r.body, parametro, motivo);
        return motivo.empty() ? ConferirCadaRps(msg) : motivo;
      });
    op.desempacotar = [parametro](const RecordedRequest& r, std::string& motivo) {
      return orvo::testing::ParametroRpc(r.body, parametro, motivo);
    };
    op.esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "GeisWeb" / esquema;
    const std::string resposta = requisicao == "EnviaLoteRps" ? "EnviaLoteRpsResposta" : acao + "Resposta";
    FCidade.OferecerProprio(op, {[this, resposta, responder = std::move(responder)](const std::string& m) {
                              std::lock_guard<std::mutex> t(FTrava);
                              return orvo::testing::RespostaSoap(11, "ns1:" + resposta,
                                                                 std::string("xmlns:ns1=\"") + kUrn + "\"", resposta,
                                                                 responder(m), Carga::Escapada);
                            }});
  }

  // Each "Rps" of the batch verified as the document it was signed as.
  static std::string ConferirCadaRps(const std::string& mensagem) {
    static const std::regex rps("<Rps xmlns=\"[^\"]*\">.*?</Rps>");
    int n = 0;
    for (auto it = std::sregex_iterator(mensagem.begin(), mensagem.end(), rps); it != std::sregex_iterator(); ++it) {
      ++n;
      if (it->str().find("<Signature") == std::string::npos) return "RPS sem assinatura";
      const std::string veredito = orvo::testing::ConferirAssinaturas(it->str());
      if (!veredito.empty()) return "RPS " + std::to_string(n) + ": " + veredito;
    }
    return n == 0 ? "lote sem RPS" : "";
  }

  static std::string Msg(const std::string& codigo, const std::string& texto) {
    return "<Msg><Erro>" + codigo + "</Erro><Status>" + foundation::TraduzirEntidadesXml(texto) + "</Status></Msg>";
  }
  static std::string Texto(const std::string& AConteudo) {
    std::string motivo;
    return orvo::testing::DecodificarTextoXml(AConteudo, motivo);
  }
  // The elements of a group at that path ("Servico/Valores"); empty when there is none.
  static Elementos Grupo(const Elementos& ARaiz, const std::vector<std::string>& ACaminho) {
    Elementos atual = ARaiz;
    for (const std::string& nome : ACaminho) {
      Elementos proximo;
      leiaute_proprio::Filhos(leiaute_proprio::Valor(atual, nome), proximo);
      atual = proximo;
    }
    return atual;
  }

  // The NFS-e as the city returns it, the RPS's values in it; the element "Rps" for the batch query.
  static std::string Nfse(const json& e, const std::string& elemento = "Nfse") {
    return "<" + elemento + "><IdentificacaoNfse><NumeroNfse>" + e["numero"].get<std::string>() +
           "</NumeroNfse><CodigoVerificacao>" + e["codigo"].get<std::string>() + "</CodigoVerificacao><NumeroRps>" +
           e["rps"].get<std::string>() + "</NumeroRps></IdentificacaoNfse><DataLancamento>" +
           e["data"].get<std::string>() + "</DataLancamento><Servico><Valores><ValorServicos>" +
           e["valor"].get<std::string>() + "</ValorServicos></Valores><CodigoServico>" +
           e["servico"].get<std::string>() + "</CodigoServico><TipoLancamento>" +
           (e["cancelada"].get<bool>() ? "C" : "N") + "</TipoLancamento></Servico><LinkConsulta>" +
           "https://www.geisweb.com.br/homologacao/modelo/nfse.php?n=" + e["numero"].get<std::string>() + "&amp;c=" +
           e["codigo"].get<std::string>() + "</LinkConsulta></" + elemento + ">";
  }

  std::string Enviar(const std::string& m) {
    Elementos raiz, lote;
    leiaute_proprio::Filhos(m, raiz);
    leiaute_proprio::Filhos(leiaute_proprio::Valor(raiz, "EnviaLoteRps"), lote);
    if (leiaute_proprio::Valor(lote, "CnpjCpf") != kCnpj) return Msg("E01", "Prestador nao cadastrado");
    const std::string numeroLote = leiaute_proprio::Valor(lote, "NumeroLote");
    std::vector<Elementos> rpss;
    std::vector<std::string> numeros;
    for (const auto& [nome, conteudo] : lote) {
      if (nome != "Rps") continue;
      Elementos rps;
      leiaute_proprio::Filhos(conteudo, rps);
      const Elementos prestador = Grupo(rps, {"PrestadorServico", "IdentificacaoPrestador"});
      if (leiaute_proprio::Valor(prestador, "CnpjCpf") != kCnpj ||
          leiaute_proprio::Valor(prestador, "InscricaoMunicipal") != kInscricao)
        return Msg("E01", "Prestador nao cadastrado");
      const std::string numero = Texto(leiaute_proprio::Valor(Grupo(rps, {"IdentificacaoRps"}), "NumeroRps"));
      if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos || numero.size() > 8)
        return Msg("E02", "Numero do RPS invalido");
      if (Texto(leiaute_proprio::Valor(Grupo(rps, {"Servico"}), "Discriminacao")).size() > 1500)
        return Msg("E06", "Discriminacao excede 1500 caracteres");
      for (const json& e : FEmitidas)
        if (e["rps"] == numero) return Msg(kRpsJaInformado, "RPS " + numero + " ja informado");
      for (const std::string& n : numeros)
        if (n == numero) return Msg(kRpsJaInformado, "RPS " + numero + " ja informado");
      numeros.push_back(numero);
      rpss.push_back(rps);
    }
    std::string notas;
    for (size_t i = 0; i < rpss.size(); ++i) {
      const Elementos servico = Grupo(rpss[i], {"Servico"});
      const std::string numero = std::to_string(801 + FEmitidas.size());
      FEmitidas.push_back(json{{"numero", numero},
                               {"codigo", "GW" + numero},
                               {"rps", numeros[i]},
                               {"lote", numeroLote},
                               {"data", Texto(leiaute_proprio::Valor(rpss[i], "DataEmissao"))},
                               {"valor", Texto(leiaute_proprio::Valor(Grupo(servico, {"Valores"}), "ValorServicos"))},
                               {"servico", Texto(leiaute_proprio::Valor(servico, "CodigoServico"))},
                               {"cancelada", false}});
      notas += Nfse(FEmitidas.back());
    }
    if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
    return notas;
  }

  // The issuer of a query or cancellation: its CNPJ first, again in the query's group.
  static bool EmitenteConhecido(const Elementos& AElementos, const std::string& AGrupo) {
    return leiaute_proprio::Valor(AElementos, "CnpjCpf") == kCnpj &&
           (AGrupo.empty() || leiaute_proprio::Valor(Grupo(AElementos, {AGrupo}), "CnpjCpfPrestador") == kCnpj);
  }

  std::string ConsultarLote(const std::string& m) {
    const Elementos pedido = Grupo({{"r", m}}, {"r", "ConsultaLoteRps"});
    if (!EmitenteConhecido(pedido, "Consulta")) return Msg("E01", "Prestador nao cadastrado");
    const std::string lote = leiaute_proprio::Valor(Grupo(pedido, {"Consulta"}), "NumeroLote");
    std::string notas;
    for (const json& e : FEmitidas)
      if (e["lote"] == lote) notas += Nfse(e, "Rps");
    return notas.empty() ? Msg("E07", "Lote " + lote + " nao encontrado") : notas;
  }

  std::string ConsultarNfse(const std::string& m) {
    const Elementos pedido = Grupo({{"r", m}}, {"r", "ConsultaNfse"});
    if (!EmitenteConhecido(pedido, "Consulta")) return Msg("E01", "Prestador nao cadastrado");
    const Elementos consulta = Grupo(pedido, {"Consulta"});
    const std::string numero = leiaute_proprio::Valor(consulta, "NumeroNfse");
    const std::string inicial = leiaute_proprio::Valor(consulta, "NumeroInicial");
    const std::string final_ = leiaute_proprio::Valor(consulta, "NumeroFinal");
    std::string notas;
    for (const json& e : FEmitidas) {
      const long long n = std::stoll(e["numero"].get<std::string>());
      if ((!numero.empty() && e["numero"] == numero) ||
          (!inicial.empty() && !final_.empty() && n >= std::stoll(inicial) && n <= std::stoll(final_)))
        notas += Nfse(e);
    }
    return notas.empty() ? Msg("E08", "NFS-e nao encontrada") : notas;
  }

  std::string Cancelar(const std::string& m) {
    const Elementos pedido = Grupo({{"r", m}}, {"r", "CancelaNfse"});
    if (!EmitenteConhecido(pedido, "Cancela")) return Msg("E01", "Prestador nao cadastrado");
    const std::string numero = leiaute_proprio::Valor(Grupo(pedido, {"Cancela"}), "NumeroNfse");
    for (json& e : FEmitidas) {
      if (e["numero"] != numero) continue;
      if (e["cancelada"].get<bool>()) return Msg("E09", "NFS-e " + numero + " ja cancelada");
      e["cancelada"] = true;
      if (!FRegistros.empty()) GravarRegistrosJsonDaCidade(FRegistros / "emitidas.json", FEmitidas);
      return "<NumeroLote>" + e["lote"].get<std::string>() + "</NumeroLote>" + Nfse(e);
    }
    return Msg("E08", "NFS-e nao encontrada");
  }

  mutable std::mutex FTrava;
  std::filesystem::path FRegistros;
  PrefeituraDeTeste FCidade;
  std::vector<json> FEmitidas;
};

}  // namespace orvo::nfse::teste
