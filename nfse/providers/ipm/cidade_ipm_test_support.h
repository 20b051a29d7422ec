// nfse/providers/ipm/cidade_ipm_test_support.h — an IPM city (Arapongas/PR unless another
// municipality is given) of IPM's own layout,
// version 1.00 or 1.01, as strict as the service, on the plain TLS port (the posts take no client
// certificate). Every post is a multipart form: 1.00 with the fields "login" and "senha" and the
// file "f1", 1.01 with one Windows-1252 part and the credentials as HTTP Basic; a form of another
// shape is refused, wrong credentials are answered with IPM's refusal. The query text says what
// is asked: "?eletron=1" issues and cancels, "?formato_saida=2" (or "?eletron=1") queries.
//
// An issued note: the document "nfse" of the issuer the city knows (its CNPJ and the city's TOM
// code), marked as a test ("nfse_teste" 1, this is homologation), with its RPS number and series,
// a total with a decimal comma and at least one service line (its description up to 1,000
// characters), signed when the city's table says the RPS is signed ("Assinar"); an RPS already
// issued is refused with the NFS-e it became. A cancellation names an NFS-e of the issuer with a
// reason, signed when the table says so; a second one is refused. Queries by verification code, by number (with the issuer's registration) and,
// in 1.00, by RPS. What it issued may be kept in a folder across restarts.
//
// Its own copy of what IPM offers: tests never read the provider's tables. Refusals carry codes
// of the city's own, none of them "00000" or "00001" (IPM's codes of success).
#pragma once
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/servico_municipal_corpos.h"

namespace orvo::nfse::teste {

class CidadeIpmDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "4101507";
  static constexpr const char* kCodigoTom = "7427";
  // The issuer the city knows and its web-service login.
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kCadastro = "123456";
  static constexpr const char* kUsuario = "11222333000181";
  static constexpr const char* kSenha = "ipm-homologacao-5c1e";
  static constexpr const char* kCaminho = "/ipm/ws";

  // The municipality the city serves: its IBGE code, its TOM code (IPM's code of the
  // municipality), name and state.
  struct Municipio {
    const char* codigoIBGE;
    const char* codigoTom;
    const char* nome;
    const char* uf;
  };

  // AVersao: "1.00" or "1.01"; AAssinado: the table asks for signed RPS and cancellations; with
  // ARegistros, what it issued is kept there ("emitidas.xml") and read back when it starts again;
  // AMunicipio: the municipality it serves (Arapongas unless said).
  explicit CidadeIpmDeTeste(std::string AVersao = "1.01", bool AAssinado = true, std::filesystem::path ARegistros = {},
                            Municipio AMunicipio = {kCodigoMunicipio, kCodigoTom, "Arapongas", "PR"})
      : FVersao(std::move(AVersao)), FAssinado(AAssinado), FRegistros(std::move(ARegistros)),
        FMunicipio(AMunicipio) {
    Carregar();
    FCidade.Servico.server().Route(kCaminho, [this](const RecordedRequest& r) { return Atender(r); });
  }

  // Its row of the municipality table: the provider section with the homologation address and the
  // Params, the municipality.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "IPM";
    t.versao = FVersao;
    t.codigoIBGE = FMunicipio.codigoIBGE;
    t.nome = FMunicipio.nome;
    t.uf = FMunicipio.uf;
    t.homologacao["Recepcionar"] = FCidade.UrlSemCertificado(kCaminho);
    if (FAssinado) t.extras["Params"] = "Assinar:AssRpsGerarNfse,AssCancelarNfse";
    return t;
  }

  PrefeituraDeTeste& Prefeitura() { return FCidade; }
  // What the city could not read at all (a post that is no form of its version), each
  // "<path>: <reason>".
  std::vector<std::string> Findings() const {
    std::lock_guard<std::mutex> trava(FTrava);
    return FAchados;
  }
  // The reason of each cancelled NFS-e, as the city read it.
  std::map<std::string, std::string> Motivos() const {
    std::lock_guard<std::mutex> trava(FTrava);
    std::map<std::string, std::string> r;
    for (const Emitida& e : FEmitidas)
      if (e.cancelada) r[e.numero] = e.motivo;
    return r;
  }

 private:
  using No = const dfe::TOrvoXmlNode*;

  struct Emitida {
    std::string rps, serie, numero, codigo, data, hora;
    bool cancelada = false;
    std::string motivo;
  };

  static std::string T(No no, const char* nome) { return dfe::resposta::Texto(no, nome); }
  static std::string E(const std::string& nome, const std::string& valor) {
    return "<" + nome + ">" + foundation::TraduzirEntidadesXml(valor) + "</" + nome + ">";
  }
  static orvo::testing::CannedResponse Xml(const std::string& corpo) {
    return orvo::testing::RespostaCrua("text/xml; charset=utf-8", corpo);
  }
  // IPM's answer with one message "<code> - <text>".
  static std::string Mensagem(const std::string& codigo, const std::string& texto, const std::string& resto = "") {
    return "<retorno><mensagem>" + E("codigo", codigo + " - " + texto) + "</mensagem>" + resto + "</retorno>";
  }
  // The NFS-e's group as IPM answers it (no "<nfse>": the caller completes its own note).
  static std::string Grupo(const Emitida& e) {
    return E("numero_nfse", e.numero) + E("serie_nfse", "1") + E("data_nfse", e.data) + E("hora_nfse", e.hora) +
           E("situacao_codigo_nfse", e.cancelada ? "2" : "1") +
           E("situacao_descricao_nfse", e.cancelada ? "Cancelada" : "Emitida") +
           E("link_nfse", "https://arapongas.atende.test/nfse?numero=" + e.numero + "&cod=" + e.codigo) +
           E("cod_verificador_autenticidade", e.codigo) + "<rps>" + E("nro_recibo_provisorio", e.rps) +
           E("serie_recibo_provisorio", e.serie) + "</rps>";
  }

  void Achado(const std::string& motivo) {
    std::lock_guard<std::mutex> trava(FTrava);
    FAchados.push_back(std::string(kCaminho) + ": " + motivo);
  }

  // The document of the post in the form of the city's version, and whether its login holds;
  // empty with `motivo` when the post is no such form.
  std::string Documento(const RecordedRequest& r, bool& loginValido, std::string& motivo) const {
    const orvo::testing::FormularioMultipart f = orvo::testing::DesmontarMultipart(r, motivo);
    if (!motivo.empty()) return "";
    if (FVersao == "1.00") {
      if (f.partes.size() != 3 || f.partes[0].nome != "login" || f.partes[1].nome != "senha" ||
          f.partes[2].nome != "f1" || !f.partes[2].arquivo) {
        motivo = "a form of fields login, senha and the file f1 is due";
        return "";
      }
      loginValido = rtl::Cp1252ToUtf8(f.partes[0].bytes) == kUsuario && rtl::Cp1252ToUtf8(f.partes[1].bytes) == kSenha;
      return rtl::Cp1252ToUtf8(f.partes[2].bytes);
    }
    if (f.partes.size() != 1 || !f.partes[0].arquivo || f.partes[0].contentType.rfind("text/xml; charset=Cp1252", 0) != 0) {
      motivo = "one Windows-1252 text/xml file part is due";
      return "";
    }
    std::string semLogin;
    const orvo::testing::CredenciaisBasic c = orvo::testing::CredenciaisDoPedido(r, semLogin);
    loginValido = semLogin.empty() && c.usuario == kUsuario && c.senha == kSenha;
    return rtl::Cp1252ToUtf8(f.partes[0].bytes);
  }

  orvo::testing::CannedResponse Atender(const RecordedRequest& r) {
    if (r.method != "POST") {
      Achado("method " + r.method);
      return orvo::testing::RespostaCrua("text/plain; charset=utf-8", "method " + r.method, 405);
    }
    bool loginValido = false;
    std::string motivo;
    const std::string m = Documento(r, loginValido, motivo);
    if (!motivo.empty()) {
      Achado(motivo);
      return orvo::testing::RespostaCrua("text/plain; charset=utf-8", motivo, 400);
    }
    if (!loginValido) return Xml(Mensagem("00050", "Login ou senha inválidos."));
    const std::string consulta = r.target.substr(r.Path().size());
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml(m);
    } catch (const std::exception&) {
      return Xml(Mensagem("00100", "Arquivo XML mal formado."));
    }
    No raiz = doc.Root();
    if (!raiz) return Xml(Mensagem("00100", "Arquivo XML mal formado."));
    std::lock_guard<std::mutex> trava(FTrava);
    const std::string nome = raiz->LocalName();
    const bool emitir = consulta == "?eletron=1";
    if (emitir && nome == "nfse" && dfe::resposta::Filho(raiz, "pesquisa") == nullptr) {
      const No nf = dfe::resposta::Filho(raiz, "nf");
      if (T(nf, "situacao") == "C") return Xml(Cancelar(raiz, nf, m));
      return Xml(Emitir(raiz, m));
    }
    if (emitir && nome == "solicitacao_cancelamento") {
      const No nota = dfe::resposta::Filho(dfe::resposta::Filho(raiz, "documentos"), "nfse");
      return Xml(CancelarNota(dfe::resposta::Filho(raiz, "prestador"), T(nota, "numero"), T(nota, "serie"),
                              T(nota, "observacao"), m, false));
    }
    if ((consulta == "?formato_saida=2" || emitir) && nome == "nfse" && dfe::resposta::Filho(raiz, "pesquisa"))
      return Xml(Pesquisar(dfe::resposta::Filho(raiz, "pesquisa")));
    if ((consulta == "?formato_saida=2" || emitir) && nome == "consulta_rps" && FVersao == "1.00")
      return Xml(ConsultarRps(raiz));
    return Xml(Mensagem("00102", "Operação não reconhecida para " + nome + (consulta.empty() ? "" : " " + consulta) + "."));
  }

  // The signature of a signed document: empty when it holds one that verifies.
  std::string ConferirAssinatura(const std::string& m) const {
    if (m.find("Signature") == std::string::npos) return "Documento sem assinatura.";
    return orvo::testing::ConferirAssinaturas(m).empty() ? "" : "Assinatura inválida.";
  }
  std::string ConferirPrestador(No prestador) const {
    if (T(prestador, "cpfcnpj") != kCnpj) return "Prestador " + T(prestador, "cpfcnpj") + " não cadastrado.";
    if (T(prestador, "cidade") != FMunicipio.codigoTom) return "Prestador de outro município.";
    return "";
  }

  std::string Emitir(No raiz, const std::string& m) {
    if (FAssinado) {
      const std::string a = ConferirAssinatura(m);
      if (!a.empty()) return Mensagem("00110", a);
    }
    const std::string prestador = ConferirPrestador(dfe::resposta::Filho(raiz, "prestador"));
    if (!prestador.empty()) return Mensagem("00120", prestador);
    if (T(raiz, "nfse_teste") != "1") return Mensagem("00130", "Homologação aceita apenas notas de teste.");
    const No rps = dfe::resposta::Filho(raiz, "rps");
    static const std::regex digitos("[0-9]{1,15}");
    const std::string numeroRps = T(rps, "nro_recibo_provisorio");
    const std::string serieRps = T(rps, "serie_recibo_provisorio");
    if (!std::regex_match(numeroRps, digitos) || serieRps.empty()) return Mensagem("00140", "RPS não identificado.");
    static const std::regex valor("[0-9]{1,13},[0-9]{2}");
    if (!std::regex_match(T(dfe::resposta::Filho(raiz, "nf"), "valor_total"), valor))
      return Mensagem("00150", "Valor total inválido.");
    const No itens = dfe::resposta::Filho(raiz, "itens");
    if (!itens || itens->Childrens().FindAllAnyNs("lista").empty()) return Mensagem("00160", "Nota sem itens de serviço.");
    // The layout's sizes: a service line's description up to 1,000 characters.
    for (const dfe::TOrvoXmlNode* lista : itens->Childrens().FindAllAnyNs("lista"))
      if (rtl::Utf8Length(T(lista, "descritivo")) > 1000)
        return Mensagem("00165", "Descritivo do item com mais de 1000 caracteres.");
    for (const Emitida& e : FEmitidas)
      if (e.rps == numeroRps && e.serie == serieRps)
        return Mensagem("00170", "RPS " + numeroRps + " série " + serieRps + " já convertido na NFS-e " + e.numero + ".");
    Emitida e;
    e.rps = numeroRps;
    e.serie = serieRps;
    e.numero = std::to_string(701 + FEmitidas.size());
    e.codigo = "IPM" + e.numero + "X";
    // Stamped in Brasília time, whatever the zone of the machine running the city.
    const std::time_t agora = std::time(nullptr);
    e.data = orvo::testing::HoraDeBrasilia("%d/%m/%Y", agora);
    e.hora = orvo::testing::HoraDeBrasilia("%H:%M:%S", agora);
    FEmitidas.push_back(e);
    Guardar();
    return Mensagem("00001", "Nota emitida com sucesso.", Grupo(e));
  }

  std::string Cancelar(No raiz, No nf, const std::string& m) {
    const std::string serie = FVersao == "1.01" ? T(nf, "serie_nfse") : "1";
    return CancelarNota(dfe::resposta::Filho(raiz, "prestador"), T(nf, "numero"), serie, T(nf, "observacao"), m,
                        FAssinado);
  }

  std::string CancelarNota(No prestador, const std::string& numero, const std::string& serie,
                           const std::string& motivo, const std::string& m, bool assinado) {
    if (assinado) {
      const std::string a = ConferirAssinatura(m);
      if (!a.empty()) return Mensagem("00110", a);
    }
    const std::string p = ConferirPrestador(prestador);
    if (!p.empty()) return Mensagem("00120", p);
    if (motivo.empty()) return Mensagem("00210", "Motivo do cancelamento não informado.");
    if (serie != "1") return Mensagem("00220", "Série " + serie + " inválida.");
    Emitida* e = AcharNota(numero);
    if (!e) return Mensagem("00230", "NFS-e " + numero + " não encontrada.");
    if (e->cancelada) return Mensagem("00240", "NFS-e " + numero + " já cancelada.");
    e->cancelada = true;
    e->motivo = motivo;
    Guardar();
    return Mensagem("00001", "NFS-e cancelada.", Grupo(*e));
  }

  std::string Pesquisar(No pesquisa) {
    const std::string codigo = T(pesquisa, "codigo_autenticidade");
    const Emitida* e = nullptr;
    if (!codigo.empty()) {
      for (const Emitida& x : FEmitidas)
        if (x.codigo == codigo) e = &x;
    } else {
      const std::string serie = T(pesquisa, FVersao == "1.01" ? "serie_nfse" : "serie");
      if (T(pesquisa, "cadastro") != kCadastro) return Mensagem("00310", "Cadastro econômico não encontrado.");
      if (serie != "1") return Mensagem("00320", "Série " + serie + " inválida.");
      e = AcharNota(T(pesquisa, "numero"));
    }
    if (!e) return Mensagem("00330", "NFS-e não encontrada.");
    return Mensagem("00001", "Consulta realizada.", Grupo(*e));
  }

  std::string ConsultarRps(No consulta) {
    if (T(consulta, "cidade") != FMunicipio.codigoTom) return Mensagem("00340", "Município não atendido.");
    for (const Emitida& e : FEmitidas)
      if (e.rps == T(consulta, "numero_rps") && e.serie == T(consulta, "serie_rps"))
        return Mensagem("00001", "Consulta realizada.", Grupo(e));
    return Mensagem("00350", "RPS não encontrado.");
  }

  Emitida* AcharNota(const std::string& numero) {
    for (Emitida& e : FEmitidas)
      if (e.numero == numero) return &e;
    return nullptr;
  }

  // ---- Records ----------------------------------------------------------------------------------

  std::filesystem::path ArquivoDeRegistros() const { return FRegistros / "emitidas.xml"; }
  void Carregar() {
    if (FRegistros.empty()) return;
    for (auto& c : LerRegistrosDaCidade(ArquivoDeRegistros()))
      FEmitidas.push_back(Emitida{c["rps"], c["serie"], c["numero"], c["codigo"], c["data"], c["hora"],
                                  c["cancelada"] == "1", c["motivo"]});
  }
  // Written whole after each change (the caller holds the lock).
  void Guardar() const {
    if (FRegistros.empty()) return;
    std::vector<RegistroDaCidade> registros;
    for (const Emitida& e : FEmitidas)
      registros.push_back({{"rps", e.rps}, {"serie", e.serie}, {"numero", e.numero}, {"codigo", e.codigo},
                           {"data", e.data}, {"hora", e.hora}, {"cancelada", e.cancelada ? "1" : "0"},
                           {"motivo", e.motivo}});
    GravarRegistrosDaCidade(ArquivoDeRegistros(), registros);
  }

  std::string FVersao;
  bool FAssinado;
  std::filesystem::path FRegistros;
  Municipio FMunicipio;
  mutable std::mutex FTrava;
  std::vector<Emitida> FEmitidas;
  std::vector<std::string> FAchados;
  PrefeituraDeTeste FCidade;
};

}  // namespace orvo::nfse::teste
