// The provider files that come with the program, each sending one RPS through the component's Enviar (as
// the monitor sends it, with the queries that follow) to a municipality of its provider: the shipped file
// is used as it stands, only the city list is the test's (the municipality's own section, its two addresses
// pointed at the loopback stand-in). The stand-in plays the provider's service as the municipality runs
// it: the WSDL's operation and SOAP action, the SOAP version of the provider, the provider's own schema and
// the signatures of the RPS, of the batch and of a signed query; what it refuses, the city would refuse. Its receipt is read,
// and the batch query (after the situation query where the layout has one) brings the NFS-e into the note.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/util_filesio.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"
#include "nfse_legacy/servicos/pnfs_web_services.h"
#include "resources/resources.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;

constexpr const char* kProvEnvioSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kProvEnvioSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// One operation of the provider's service as its WSDL publishes it, the message it takes (its root element
// and the schema file, under the shared provider schemas folder) and what the municipality answers (the SOAP
// body).
struct ProvEnvioOperacao {
  std::string operacao;  // the element of the SOAP body; empty where the file has no such query
  std::string acao;      // the SOAP action; empty where the WSDL gives none
  const char* raiz = "";
  const char* esquema = "";
  std::string resposta;
};

// One shipped provider file: a municipality of its provider, the SOAP version its service speaks, where the
// signed elements live and how their identifier attribute is spelled, the note its layout takes, and its
// three operations.
struct ProvEnvioCaso {
  const char* arquivo;
  // The municipality's code in the shipped city list; the generic file gets a section of the test's own, in
  // the same form.
  int municipio;
  const char* versao_soap;
  const char* pasta_esquemas;  // the provider's folder: the component validates there too
  const char* id;              // "Id" or "id"
  const char* ns_rps;
  const char* inf_rps;
  const char* ns_lote;
  void (*nota)(TNFSe&);
  ProvEnvioOperacao envio, situacao, consulta;
  bool enderecos_proprios = false;
  // Where the provider's schema has no signature of the RPS (or none at all), the file signs less.
  bool rps_assinado = true;
  bool lote_assinado = true;
  // The provider's schema file and the name the provider file gives it in the user's schemas folder, where
  // the two differ.
  const char* esquema_publicado = nullptr;
  const char* esquema_nome = nullptr;
  // The queries go unproven where the component cannot yet write what the provider's schema asks.
  bool consultas = true;
  // The schema of the message header every operation carries, where the provider's schemas have one.
  const char* esquema_cabecalho = nullptr;
  // Where the provider's rule sends the message without its namespace declaration, so that it travels in the
  // namespace of the operation's element around it: that namespace, and the one the city reads it in (the
  // namespace its schema describes).
  const char* ns_viagem = nullptr;
  const char* ns_lido = nullptr;
};

// ---- The municipality's answers ------------------------------------------------------------------

std::string ProvEnvioEscapar(const std::string& xml) {
  std::string r;
  for (const char c : xml)
    r += c == '<'   ? std::string("&lt;")
         : c == '>' ? std::string("&gt;")
         : c == '&' ? std::string("&amp;")
                    : std::string(1, c);
  return r;
}

// The text as the service's XML parser reads an element's text: the five entities decoded.
std::string ProvEnvioDesescapar(std::string texto) {
  const std::pair<const char*, const char*> entidades[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [de, para] : entidades) {
    const std::string d = de, p = para;
    for (size_t pos = 0; (pos = texto.find(d, pos)) != std::string::npos; pos += p.size())
      texto.replace(pos, d.size(), p);
  }
  return texto;
}

// The receipt, the situation and the batch with its NFS-e, in a layout's elements; `extra` declares the
// namespace of the types where the layout keeps them in one of their own.
std::string ProvEnvioRecibo(const std::string& ns, const std::string& extra = "") {
  return "<EnviarLoteRpsResposta xmlns=\"" + ns + "\"" + extra +
         "><NumeroLote>1</NumeroLote><DataRecebimento>2026-12-17T10:11:12</"
         "DataRecebimento>"
         "<Protocolo>2026121701</Protocolo></EnviarLoteRpsResposta>";
}

std::string ProvEnvioSituacao(const std::string& ns, const std::string& extra = "") {
  return "<ConsultarSituacaoLoteRpsResposta xmlns=\"" + ns + "\"" + extra +
         "><NumeroLote>1</NumeroLote><Situacao>4</Situacao></"
         "ConsultarSituacaoLoteRpsResposta>";
}

// ABRASF 1.00: the RPS identification sits in the NFS-e's information.
std::string ProvEnvioLoteV1(const std::string& ns, const std::string& extra = "") {
  return "<ConsultarLoteRpsResposta xmlns=\"" + ns + "\"" + extra +
         "><ListaNfse><CompNfse><Nfse><InfNfse><Numero>2026000001</"
         "Numero><CodigoVerificacao>ABCD1234"
         "</CodigoVerificacao><DataEmissao>2026-12-17T10:20:30</"
         "DataEmissao><IdentificacaoRps><Numero>123</Numero>"
         "<Serie>A1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></"
         "CompNfse></ListaNfse>"
         "</ConsultarLoteRpsResposta>";
}

// ABRASF 2.0x: the RPS identification sits in the declaration of the service rendered.
std::string ProvEnvioLoteV2(const std::string& ns) {
  return "<ConsultarLoteRpsResposta xmlns=\"" + ns +
         "\"><Situacao>4</Situacao><ListaNfse><CompNfse><Nfse "
         "versao=\"2.00\"><InfNfse><Numero>2026000001</Numero>"
         "<CodigoVerificacao>ABCD1234</"
         "CodigoVerificacao><DataEmissao>2026-12-17T10:20:30</DataEmissao>"
         "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><"
         "IdentificacaoRps><Numero>123</Numero>"
         "<Serie>A1</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></"
         "InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></"
         "ListaNfse></ConsultarLoteRpsResposta>";
}

// The operation's response element around the answer, as text inside `grupo` when the WSDL carries it as a
// string.
std::string ProvEnvioResposta(const std::string& ns_ws, const std::string& resposta_op, const std::string& grupo,
                              const std::string& xml) {
  const std::string corpo = grupo.empty() ? xml : "<" + grupo + ">" + ProvEnvioEscapar(xml) + "</" + grupo + ">";
  return "<ws:" + resposta_op + " xmlns:ws=\"" + ns_ws + "\">" + corpo + "</ws:" + resposta_op + ">";
}

// ---- The notes each layout takes -----------------------------------------------------------------

void ProvEnvioNotaV1(TNFSe& n) {
  teste::PreencherNotaCompleta(n);
  n.IntermediarioServico = TIdentificacaoIntermediarioServico();
}

void ProvEnvioNotaV2(TNFSe& n) {
  teste::PreencherNotaCompletaAbrasf2(n);
  n.IntermediarioServico = TIdentificacaoIntermediarioServico();
  n.Servico.Valores.DescontoCondicionado = 0;
  n.Servico.Valores.DescontoIncondicionado = 0;
  n.Servico.Valores.BaseCalculo = 0;
}

// ---- The providers -------------------------------------------------------------------------------

constexpr int kProvEnvioMunicipioAbrasfV1 = 9900001;
constexpr int kProvEnvioMunicipioAbrasfV2 = 9900002;

constexpr const char* kProvEnvioNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kProvEnvioNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";
constexpr const char* kProvEnvioNsWsAbrasf = "http://nfse.abrasf.org.br";

// The namespaces of the providers' messages and services.
constexpr const char* kProvEnvioNsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";
constexpr const char* kProvEnvioNsGinfesTipos = "http://www.ginfes.com.br/tipos_v03.xsd";
constexpr const char* kProvEnvioNsGinfes = "http://www.ginfes.com.br/";
constexpr const char* kProvEnvioNsWebISS = "http://www.abrasf.org.br/nfse";
constexpr const char* kProvEnvioNsISSNet = "http://www.issnetonline.com.br/webserviceabrasf/vsd/";
constexpr const char* kProvEnvioNsISSNetTipos =
    "http://www.issnetonline.com.br/webserviceabrasf/vsd/tipos_complexos.xsd";
constexpr const char* kProvEnvioNsPublica = "http://www.publica.inf.br";
constexpr const char* kProvEnvioNsABase = "http://nfse.abase.com.br/nfse.xsd";
constexpr const char* kProvEnvioNsElotech = "http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd";

void ProvEnvioNotaV2Data(TNFSe& n) {
  ProvEnvioNotaV2(n);
  n.Competencia = "2026-03-01";
}

// How a provider's WSDL names its operations: the operation + `sufixo`, the SOAP action `acao` + the
// operation (none when `acao` is null), the answer inside the operation + `sufixo` + `resposta_sufixo` and,
// as text, inside `grupo` (the body itself when both are empty).
struct ProvEnvioWsdl {
  const char* ns_ws;
  const char* sufixo;
  const char* acao;  // the actions' prefix before the operation name; none when null
  const char* resposta_sufixo;
  const char* grupo;
};

ProvEnvioOperacao ProvEnvioOp(const ProvEnvioWsdl& w, const std::string& operacao, const char* raiz,
                              const char* esquema, const std::string& resposta) {
  ProvEnvioOperacao op;
  op.operacao = operacao + w.sufixo;
  if (w.acao != nullptr) op.acao = w.acao + operacao;
  op.raiz = raiz;
  op.esquema = esquema;
  op.resposta = *w.resposta_sufixo == '\0' && *w.grupo == '\0'
                    ? resposta
                    : ProvEnvioResposta(w.ns_ws, operacao + w.sufixo + w.resposta_sufixo, w.grupo, resposta);
  return op;
}

std::vector<ProvEnvioCaso> ProvEnvioCasos() {
  const ProvEnvioWsdl abrasf = {kProvEnvioNsWsAbrasf, "Request", "http://nfse.abrasf.org.br/", "Response", "outputXML"};
  const ProvEnvioWsdl abase = {"http://nfse.abase.com.br/NFSeWS", "", "http://nfse.abase.com.br/NFSeWS/", "Response",
                               ""};
  const ProvEnvioWsdl betha = {kProvEnvioNsBetha, "", nullptr, "", ""};
  const ProvEnvioWsdl bethav2 = {kProvEnvioNsBetha, "", nullptr, "Response", "return"};
  const ProvEnvioWsdl fiorilli = {"http://ws.issweb.fiorilli.com.br/", "", "", "Response", ""};
  const ProvEnvioWsdl ginfes = {"http://homologacao.ginfes.com.br", "V3", nullptr, "Response", "return"};
  const ProvEnvioWsdl webiss = {"http://tempuri.org/", "", "http://tempuri.org/INfseServices/", "Response", ""};
  const ProvEnvioWsdl issnet = {"http://www.issnetonline.com.br/webservice/nfd", "",
                                "http://www.issnetonline.com.br/webservice/nfd/", "Response", ""};
  const ProvEnvioWsdl publica = {"http://service.nfse.integracao.ws.publica/", "", nullptr, "Response", "return"};
  const ProvEnvioWsdl elotech = {kProvEnvioNsElotech, "", nullptr, "", ""};
  const ProvEnvioWsdl thema = {"http://server.nfse.thema.inf.br", "", "urn:", "Response", "return"};
  // .NET services return the answer as a string result.
  auto resultado = [](ProvEnvioOperacao op, const char* ns_ws, const std::string& nome, const std::string& xml) {
    op.resposta = "<" + nome + "Response xmlns=\"" + ns_ws + "\"><" + nome + "Result>" + ProvEnvioEscapar(xml) + "</" +
                  nome + "Result></" + nome + "Response>";
    return op;
  };

  const std::string ginfes_resposta = std::string(" xmlns:tipos=\"") + kProvEnvioNsGinfesTipos + "\"";
  return {
      // The component builds no query message for the generic providers: their files offer the send alone,
      // and the queries are refused without a request.
      {"ABRASFv1",
       kProvEnvioMunicipioAbrasfV1,
       "1.1",
       "abrasf-1.00",
       "id",
       kProvEnvioNsAbrasf1,
       "InfRps",
       kProvEnvioNsAbrasf1,
       ProvEnvioNotaV1,
       ProvEnvioOp(abrasf, "RecepcionarLoteRps", "EnviarLoteRpsEnvio", "abrasf-1.00/nfse.xsd",
                   ProvEnvioRecibo(kProvEnvioNsAbrasf1)),
       {},
       {}},
      {"ABRASFv2",
       kProvEnvioMunicipioAbrasfV2,
       "1.1",
       "abrasf-2.03",
       "Id",
       kProvEnvioNsAbrasf2,
       "InfDeclaracaoPrestacaoServico",
       kProvEnvioNsAbrasf2,
       ProvEnvioNotaV2Data,  // the generic model writes the competence text as given
       ProvEnvioOp(abrasf, "RecepcionarLoteRps", "EnviarLoteRpsEnvio", "abrasf-2.03/nfse_v2-03 2016.xsd",
                   ProvEnvioRecibo(kProvEnvioNsAbrasf2)),
       {},
       {},
       false,
       true,
       true,
       nullptr,
       nullptr,
       true,
       "abrasf-2.03/nfse_v2-03 2016.xsd"},
      {"Bethav2",
       1200203,
       "1.1",
       "Betha",
       "Id",
       kProvEnvioNsBetha,
       "InfDeclaracaoPrestacaoServico",
       kProvEnvioNsBetha,
       ProvEnvioNotaV2,  // Cruzeiro do Sul/AC
       ProvEnvioOp(bethav2, "RecepcionarLoteRps", "EnviarLoteRpsEnvio", "Betha/nfse_v202.xsd",
                   ProvEnvioRecibo(kProvEnvioNsBetha)),
       {},
       ProvEnvioOp(bethav2, "ConsultarLoteRps", "ConsultarLoteRpsEnvio", "Betha/nfse_v202.xsd",
                   ProvEnvioLoteV2(kProvEnvioNsBetha)),
       false,
       true,
       true,
       nullptr,
       nullptr,
       true,
       "Betha/nfse_v202.xsd"},
      // Betha 1.00: the message itself is the SOAP body, its root in the service's namespace and everything
      // below it unqualified.
      {"Betha", 3139607, "1.1", "Betha", "Id", "", "InfRps", "",
       ProvEnvioNotaV1,  // Mantena/MG
       ProvEnvioOp(betha, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", "Betha/servico_enviar_lote_rps_envio_v01.xsd",
                   ProvEnvioRecibo(kProvEnvioNsBetha)),
       ProvEnvioOp(betha, "ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
                   "Betha/servico_consultar_situacao_lote_rps_envio_v01.xsd", ProvEnvioSituacao(kProvEnvioNsBetha)),
       ProvEnvioOp(betha, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio",
                   "Betha/servico_consultar_lote_rps_envio_v01.xsd", ProvEnvioLoteV1(kProvEnvioNsBetha))},
      {"Fiorilli",
       1100023,
       "1.1",
       "Fiorilli",
       "Id",
       kProvEnvioNsAbrasf2,
       "InfDeclaracaoPrestacaoServico",
       kProvEnvioNsAbrasf2,
       ProvEnvioNotaV2Data,  // Ariquemes/RO
       ProvEnvioOp(fiorilli, "recepcionarLoteRps", "EnviarLoteRpsEnvio", "Fiorilli/nfse_v201.xsd",
                   ProvEnvioRecibo(kProvEnvioNsAbrasf2)),
       {},
       ProvEnvioOp(fiorilli, "consultarLoteRps", "ConsultarLoteRpsEnvio", "Fiorilli/nfse_v201.xsd",
                   ProvEnvioLoteV2(kProvEnvioNsAbrasf2)),
       false,
       true,
       true,
       "nfse_v201.xsd",
       "nfse.xsd"},
      {"Ginfes", 1500800, "1.1", "Ginfes", "Id", kProvEnvioNsGinfesTipos, "InfRps",
       "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd",
       ProvEnvioNotaV1,  // Ananindeua/PA
       ProvEnvioOp(ginfes, "RecepcionarLoteRps", "EnviarLoteRpsEnvio", "Ginfes/servico_enviar_lote_rps_envio_v03.xsd",
                   ProvEnvioRecibo(std::string(kProvEnvioNsGinfes) + "servico_enviar_lote_rps_resposta_v03.xsd",
                                   ginfes_resposta)),
       ProvEnvioOp(
           ginfes, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio",
           "Ginfes/servico_consultar_situacao_lote_rps_envio_v03.xsd",
           ProvEnvioSituacao(std::string(kProvEnvioNsGinfes) + "servico_consultar_situacao_lote_rps_resposta_v03.xsd",
                             ginfes_resposta)),
       ProvEnvioOp(ginfes, "ConsultarLoteRps", "ConsultarLoteRpsEnvio",
                   "Ginfes/servico_consultar_lote_rps_envio_v03.xsd",
                   ProvEnvioLoteV1(std::string(kProvEnvioNsGinfes) + "servico_consultar_lote_rps_resposta_v03.xsd",
                                   ginfes_resposta)),
       false, false, true, nullptr, nullptr, true, "Ginfes/cabecalho_v03.xsd"},
      {"WebISS", 2904605, "1.2", "WebISS", "Id", kProvEnvioNsWebISS, "InfRps", kProvEnvioNsWebISS,
       ProvEnvioNotaV1,  // Brumado/BA
       resultado(ProvEnvioOp(webiss, "RecepcionarLoteRps", "EnviarLoteRpsEnvio",
                             "WebISS/servico_enviar_lote_rps_envio.xsd", ""),
                 "http://tempuri.org/", "RecepcionarLoteRps", ProvEnvioRecibo(kProvEnvioNsWebISS)),
       resultado(ProvEnvioOp(webiss, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio",
                             "WebISS/servico_consultar_situacao_lote_rps_envio.xsd", ""),
                 "http://tempuri.org/", "ConsultarSituacaoLoteRps", ProvEnvioSituacao(kProvEnvioNsWebISS)),
       resultado(ProvEnvioOp(webiss, "ConsultarLoteRps", "ConsultarLoteRpsEnvio",
                             "WebISS/servico_consultar_lote_rps_envio.xsd", ""),
                 "http://tempuri.org/", "ConsultarLoteRps", ProvEnvioLoteV1(kProvEnvioNsWebISS))},
      {"WebISSv2",
       1100304,
       "1.2",
       "WebISS",
       "Id",
       kProvEnvioNsAbrasf2,
       "InfDeclaracaoPrestacaoServico",
       kProvEnvioNsAbrasf2,
       ProvEnvioNotaV2,  // Vilhena/RO
       ProvEnvioOp(abrasf, "RecepcionarLoteRps", "EnviarLoteRpsEnvio", "WebISS/nfse_v2_02.xsd",
                   ProvEnvioRecibo(kProvEnvioNsAbrasf2)),
       {},
       ProvEnvioOp(abrasf, "ConsultarLoteRps", "ConsultarLoteRpsEnvio", "WebISS/nfse_v2_02.xsd",
                   ProvEnvioLoteV2(kProvEnvioNsAbrasf2)),
       false,
       true,
       true,
       nullptr,
       nullptr,
       true,
       "WebISS/nfse_v2_02.xsd"},
      {"ISSNet", 1501303, "1.2", "ISSNet/v1.00-libxml2", "id", kProvEnvioNsISSNetTipos, "InfRps",
       "http://www.issnetonline.com.br/webserviceabrasf/vsd/"
       "servico_enviar_lote_rps_envio.xsd",
       ProvEnvioNotaV1,  // Barcarena/PA
       resultado(ProvEnvioOp(issnet, "RecepcionarLoteRps", "EnviarLoteRpsEnvio",
                             "ISSNet/v1.00-libxml2/servico_enviar_lote_rps_envio.xsd", ""),
                 issnet.ns_ws, "RecepcionarLoteRps",
                 ProvEnvioRecibo(std::string(kProvEnvioNsISSNet) + "servico_enviar_lote_rps_resposta.xsd")),
       resultado(
           ProvEnvioOp(issnet, "ConsultarSituacaoLoteRPS", "ConsultarSituacaoLoteRpsEnvio",
                       "ISSNet/v1.00-libxml2/"
                       "servico_consultar_situacao_lote_rps_envio.xsd",
                       ""),
           issnet.ns_ws, "ConsultarSituacaoLoteRPS",
           ProvEnvioSituacao(std::string(kProvEnvioNsISSNet) + "servico_consultar_situacao_lote_rps_resposta.xsd")),
       resultado(ProvEnvioOp(issnet, "ConsultarLoteRps", "ConsultarLoteRpsEnvio",
                             "ISSNet/v1.00-libxml2/servico_consultar_lote_rps_envio.xsd", ""),
                 issnet.ns_ws, "ConsultarLoteRps",
                 ProvEnvioLoteV1(std::string(kProvEnvioNsISSNet) + "servico_consultar_lote_rps_resposta.xsd")),
       false, false},
      // Publica signs its queries (the signature identified by XML-DSig's Id, its own elements by "id") and
      // carries the protocol after the signature.
      {"Publica", 4203006, "1.1", "Publica", "id", kProvEnvioNsPublica, "InfRps", kProvEnvioNsPublica,
       ProvEnvioNotaV1,  // Cacador/SC
       ProvEnvioOp(publica, "RecepcionarLoteRps", "EnviarLoteRpsEnvio", "Publica/schema_nfse_v03.xsd",
                   ProvEnvioRecibo(kProvEnvioNsPublica)),
       ProvEnvioOp(publica, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio", "Publica/schema_nfse_v03.xsd",
                   ProvEnvioSituacao(kProvEnvioNsPublica)),
       ProvEnvioOp(publica, "ConsultarLoteRps", "ConsultarLoteRpsEnvio", "Publica/schema_nfse_v03.xsd",
                   ProvEnvioLoteV1(kProvEnvioNsPublica)),
       false, true, true, nullptr, nullptr, true},
      {"Elotech",
       4110706,
       "1.1",
       "EloTech",
       "Id",
       kProvEnvioNsElotech,
       "InfDeclaracaoPrestacaoServico",
       kProvEnvioNsElotech,
       [](TNFSe& n) {
         ProvEnvioNotaV2(n);
         n.Servico.CodigoCnae = "6201-5/01";  // as the user writes it; the service takes the digits
         // Elotech lists the service's items.
         TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
         item.ItemListaServico = "01.07";
         item.Descricao = "Suporte mensal";
         item.Quantidade = 1;
         item.ValorUnitario = 1000;
         item.ValorTotal = 1000;
         item.Aliquota = 5;
       },  // Irati/PR
       ProvEnvioOp(elotech, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", "EloTech/nfse_v2_03.xsd",
                   ProvEnvioRecibo(kProvEnvioNsElotech)),
       {},
       ProvEnvioOp(elotech, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio", "EloTech/nfse_v2_03.xsd",
                   ProvEnvioLoteV2(kProvEnvioNsElotech)),
       // Its schema has no signature at all; its batch query names the requester and the batch number.
       false,
       false,
       false,
       nullptr,
       nullptr,
       true},
      // ABase: ABRASF 2.01 in the provider's own namespace, the batch root also declaring the schema-instance
      // namespace; no situation query in 2.01.
      {"ABase", 4303301, "1.2", "ABase", "Id", kProvEnvioNsABase, "InfDeclaracaoPrestacaoServico", kProvEnvioNsABase,
       ProvEnvioNotaV2,  // Caibate/RS
       resultado(ProvEnvioOp(abase, "RecepcionarLoteRps", "EnviarLoteRpsEnvio", "ABase/nfse.xsd", ""), abase.ns_ws,
                 "RecepcionarLoteRps", ProvEnvioRecibo(kProvEnvioNsABase)),
       {},
       resultado(ProvEnvioOp(abase, "ConsultaLoteRps", "ConsultarLoteRpsEnvio", "ABase/nfse.xsd", ""), abase.ns_ws,
                 "ConsultaLoteRps", ProvEnvioLoteV2(kProvEnvioNsABase)),
       false, true, true, nullptr, nullptr, true, "ABase/nfse.xsd"},
      // Pronim: the provider's rule takes the ABRASF namespace declaration off the message, which then travels
      // in the namespace of the operation around it (tempuri, a .NET service answering in "...Result" as
      // text); the city reads it as the ABRASF 1.00 message its schema describes, where schema and signatures
      // are checked. The operations of generation and of queries have their actions under two interfaces.
      [&] {
        const ProvEnvioWsdl pronim = {"http://tempuri.org/", "", "", "Response", ""};
        const auto op = [&](const char* interface, const std::string& operacao, const char* raiz,
                            const std::string& resposta) {
          ProvEnvioOperacao o = resultado(ProvEnvioOp(pronim, operacao, raiz, "Pronim/nfse.xsd", ""),
                                          "http://tempuri.org/", operacao, resposta);
          o.acao = std::string("http://tempuri.org/") + interface + "/" + operacao;
          return o;
        };
        ProvEnvioCaso c{"Pronim", 1502400, "1.2", "Pronim", "id", kProvEnvioNsAbrasf1, "InfRps", kProvEnvioNsAbrasf1,
                        ProvEnvioNotaV1,  // Castanhal/PA
                        op("INFSEGeracao", "RecepcionarLoteRps", "EnviarLoteRpsEnvio",
                           ProvEnvioRecibo(kProvEnvioNsAbrasf1)),
                        op("INFSEConsultas", "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio",
                           ProvEnvioSituacao(kProvEnvioNsAbrasf1)),
                        op("INFSEConsultas", "ConsultarLoteRps", "ConsultarLoteRpsEnvio",
                           ProvEnvioLoteV1(kProvEnvioNsAbrasf1))};
        c.ns_viagem = "http://tempuri.org/";
        c.ns_lido = kProvEnvioNsAbrasf1;
        return c;
      }(),
      // Thema takes batches of fewer than four RPS at its limited operation.
      {"Thema", 4311403, "1.2", "Thema", "id", kProvEnvioNsAbrasf1, "InfRps", kProvEnvioNsAbrasf1,
       [](TNFSe& n) {
         ProvEnvioNotaV1(n);
         n.NaturezaOperacao = no51;  // Thema's own operation codes
       },                            // Lajeado/RS
       ProvEnvioOp(thema, "recepcionarLoteRpsLimitado", "EnviarLoteRpsEnvio", "Thema/nfse.xsd",
                   ProvEnvioRecibo(kProvEnvioNsAbrasf1)),
       ProvEnvioOp(thema, "consultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio", "Thema/nfse.xsd",
                   ProvEnvioSituacao(kProvEnvioNsAbrasf1)),
       ProvEnvioOp(thema, "consultarLoteRps", "ConsultarLoteRpsEnvio", "Thema/nfse.xsd",
                   ProvEnvioLoteV1(kProvEnvioNsAbrasf1)),
       true},
  };
}

// The sections of the generic files' municipalities, written as the shipped list writes its own.
const char* kProvEnvioCidadesGenericas =
    "[9900001]\r\nProvedor=ABRASFv1\r\nNome=Municipio Um\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse1\r\nNomeURL_P=https://"
    "p.exemplo.test/nfse1\r\n"
    "[9900002]\r\nProvedor=ABRASFv2\r\nNome=Municipio Dois\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse2\r\nNomeURL_P=https://"
    "p.exemplo.test/nfse2\r\n";

// The municipality's section of a city list (its bytes as they stand), with its two addresses replaced by the
// given one; empty when the list has no such section.
std::string ProvEnvioSecao(const std::string& lista, int codigo, const std::string& url) {
  const std::string cabecalho = "[" + std::to_string(codigo) + "]";
  size_t inicio = lista.find(cabecalho);
  while (inicio != std::string::npos && inicio != 0 && lista[inicio - 1] != '\n')
    inicio = lista.find(cabecalho, inicio + 1);
  if (inicio == std::string::npos) return "";
  size_t fim = lista.find("\n[", inicio);
  fim = fim == std::string::npos ? lista.size() : fim + 1;
  std::string secao;
  size_t pos = inicio;
  while (pos < fim) {
    size_t quebra = lista.find('\n', pos);
    quebra = quebra == std::string::npos || quebra >= fim ? fim : quebra + 1;
    const std::string linha = lista.substr(pos, quebra - pos);
    if (linha.rfind("NomeURL_H=", 0) != 0 && linha.rfind("NomeURL_P=", 0) != 0) secao += linha;
    pos = quebra;
  }
  if (!secao.ends_with("\n")) secao += "\r\n";
  return secao + "NomeURL_H=" + url + "\r\nNomeURL_P=" + url + "\r\n";
}

// ---- The stand-in as the provider's service ------------------------------------------------------

class ProvEnvioServico {
 public:
  ProvEnvioServico(TaxServiceStandIn& sefaz, const ProvEnvioCaso& caso, const fs::path& rascunho)
      : sefaz_(sefaz), caso_(caso), rascunho_(rascunho) {
    sefaz_.server().Route("/nfse", [this](const RecordedRequest& r) { return Atender(r); });
  }
  std::vector<std::string> Achados() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return achados_;
  }
  // The operations asked, in order.
  std::vector<std::string> Pedidas() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pedidas_;
  }

 private:
  bool Soap12() const { return std::string(caso_.versao_soap) == "1.2"; }

  orvo::testing::CannedResponse Atender(const RecordedRequest& r) {
    const ProvEnvioOperacao* op = nullptr;
    std::string prefixo;
    for (const ProvEnvioOperacao* o : {&caso_.envio, &caso_.situacao, &caso_.consulta})
      if (!o->operacao.empty() && TaxServiceStandIn::FindOpening(r.body, o->operacao, 0, prefixo) != std::string::npos)
        op = o;
    std::string achado;
    if (op == nullptr)
      achado = "no operation of the service in the body";
    else
      achado = Conferir(r, *op);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pedidas_.push_back(op == nullptr ? "?" : op->operacao);
      if (!achado.empty()) achados_.push_back(achado);
    }
    const std::string ns = Soap12() ? kProvEnvioSoap12 : kProvEnvioSoap11;
    const std::string tipo = Soap12() ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8";
    if (!achado.empty()) {
      orvo::testing::CannedResponse falha = orvo::testing::CannedResponse::Text(
          "<soap:Envelope xmlns:soap=\"" + ns +
              "\"><soap:Body><soap:Fault><faultcode>soap:Client</faultcode>"
              "<faultstring>" +
              ProvEnvioEscapar(achado) + "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
          tipo);
      falha.status = 500;
      falha.reason = "Internal Server Error";
      return falha;
    }
    return orvo::testing::CannedResponse::Text(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"" +
            ns + "\"><soap:Body>" + op->resposta + "</soap:Body></soap:Envelope>",
        tipo);
  }

  // What the provider's service refuses in the request; empty when nothing.
  std::string Conferir(const RecordedRequest& r, const ProvEnvioOperacao& op) {
    const std::string tipo = r.Header("Content-Type");
    const std::string tipo_esperado = Soap12() ? "application/soap+xml" : "text/xml";
    if (tipo.rfind(tipo_esperado, 0) != 0) return "content type " + tipo + ", not " + tipo_esperado;
    std::string prefixo;
    if (TaxServiceStandIn::FindOpening(r.body, "Envelope", 0, prefixo) == std::string::npos ||
        r.body.find(Soap12() ? kProvEnvioSoap12 : kProvEnvioSoap11) == std::string::npos)
      return "no SOAP " + std::string(caso_.versao_soap) + " envelope";
    const std::string acao = r.Header("SOAPAction");
    const std::string acao_esperada = "\"" + op.acao + "\"";
    if (!op.acao.empty() ? acao != acao_esperada : !(acao.empty() || acao == "\"\""))
      return "SOAP action " + acao + ", not " + acao_esperada;

    // The message (and the header, where the provider's schema has one) as the service reads it: as sent,
    // or from the text of the operation's part.
    std::string payload = Mensagem(r, op.raiz);
    if (payload.empty()) return std::string("no ") + op.raiz + " in the body";
    if (caso_.ns_viagem != nullptr) {
      if (r.body.find("<" + op.operacao + " xmlns=\"" + caso_.ns_viagem + "\">") == std::string::npos)
        return op.operacao + " not in the service's namespace " + caso_.ns_viagem;
      const std::string abertura = std::string("<") + op.raiz;
      if (payload.rfind(abertura, 0) != 0 || payload.find(" xmlns", 0) < payload.find('>'))
        return std::string("the message declares a namespace of its own: ") + payload.substr(0, 200);
      payload.insert(abertura.size(), std::string(" xmlns=\"") + caso_.ns_lido + "\"");
    }
    const fs::path arquivo = Rascunho(payload);
    if (const std::string erro = ValidarEsquema(arquivo, op.esquema); !erro.empty()) return erro;
    if (caso_.esquema_cabecalho != nullptr) {
      const std::string cabecalho = Mensagem(r, "cabecalho");
      if (cabecalho.empty()) return "no header in the body";
      if (const std::string erro = ValidarEsquema(Rascunho(cabecalho), caso_.esquema_cabecalho); !erro.empty())
        return "header " + erro;
    }
    if (&op != &caso_.envio) {
      // A signed query: its signature verified as the city verifies it (over the whole message, or the
      // provider group it names).
      if (TaxServiceStandIn::FindOpening(payload, "Signature", 0, prefixo) == std::string::npos) return "";
      const auto v = orvo::testing::RunCommand(
          "xmlsec1 --verify --id-attr:" + std::string(caso_.id) + " '" + caso_.ns_lote + ":Prestador' --node-xpath \"" +
              "/*/*[local-name()='Signature']\" --trusted-pem '" +
              (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" + arquivo.string() + "'",
          true);
      return v.status == 0 ? "" : "signature of the query: " + v.output + "\nin: " + payload;
    }
    size_t assinaturas_no_lote = 0;
    for (size_t pos = TaxServiceStandIn::FindOpening(payload, "Signature", 0, prefixo); pos != std::string::npos;
         pos = TaxServiceStandIn::FindOpening(payload, "Signature", pos + 1, prefixo))
      ++assinaturas_no_lote;
    if (assinaturas_no_lote != size_t{caso_.rps_assinado} + size_t{caso_.lote_assinado})
      return std::to_string(assinaturas_no_lote) + " signatures in the batch";

    // The signature of the RPS and that of the batch, each over its own element.
    // An element of no namespace is named alone.
    const auto elemento = [](const std::string& ns, const std::string& nome) {
      return ns.empty() ? nome : ns + ":" + nome;
    };
    const std::string ids = " --id-attr:" + std::string(caso_.id) + " '" + elemento(caso_.ns_rps, caso_.inf_rps) +
                            "' --id-attr:" + caso_.id + " '" + elemento(caso_.ns_lote, "LoteRps") + "'";
    const struct {
      const char* nome;
      const char* xpath;
      bool assinado;
    } assinaturas[] = {{"RPS", "(//*[local-name()='Rps']/*[local-name()='Signature'])[1]", caso_.rps_assinado},
                       {"batch", "/*/*[local-name()='Signature']", caso_.lote_assinado}};
    for (const auto& [nome, xpath, assinado] : assinaturas) {
      if (!assinado) continue;
      const auto v = orvo::testing::RunCommand(
          "xmlsec1 --verify" + ids + " --node-xpath \"" + xpath + "\" --trusted-pem '" +
              (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" + arquivo.string() + "'",
          true);
      if (v.status != 0) return std::string("signature of the ") + nome + ": " + v.output + "\nin: " + payload;
    }
    return "";
  }

  static std::string Mensagem(const RecordedRequest& r, const std::string& raiz) {
    RecordedRequest mensagem = r;
    if (TaxServiceStandIn::Payload(mensagem, raiz).empty()) mensagem.body = ProvEnvioDesescapar(r.body);
    return TaxServiceStandIn::Payload(mensagem, raiz);
  }

  static std::string ValidarEsquema(const fs::path& arquivo, const std::string& esquema) {
    const fs::path xsd = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / esquema;
    const auto r = orvo::testing::RunCommand(
        "xmllint --noout --nonet --schema '" + xsd.string() + "' '" + arquivo.string() + "'", true);
    return r.status == 0 ? "" : "schema: " + r.output;
  }

  fs::path Rascunho(const std::string& texto) {
    std::lock_guard<std::mutex> lock(mutex_);
    const fs::path arquivo = rascunho_ / ("pedido-" + std::to_string(pedidas_.size() + achados_.size()) + "-" +
                                          std::to_string(++arquivos_) + ".xml");
    orvo::testing::WriteFileBytes(arquivo, texto);
    return arquivo;
  }

  TaxServiceStandIn& sefaz_;
  const ProvEnvioCaso& caso_;
  fs::path rascunho_;
  mutable std::mutex mutex_;
  std::vector<std::string> achados_, pedidas_;
  int arquivos_ = 0;
};

// ---- The road ------------------------------------------------------------------------------------

// The component as the monitor sets it up: the test company's certificate, the provider file found where no
// folder is configured (the built-in copy), the city list of the test.
void ProvEnvioConfigurar(TOrvoNFSe& nfse, const fs::path& pasta, const fs::path& esquemas) {
  TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().PathIniCidades = pasta.string();
  c.Geral().PathIniProvedor = "";
  c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
  c.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  c.WebServices().AguardarConsultaRet = 0;
  dfe::teste::PrepararAssinaturaDeTeste(c);
  c.Arquivos().SetPathSalvar((pasta / "salvos").string());
  c.Arquivos().PathNFSe = (pasta / "notas").string();
  c.Arquivos().SetPathSchemas(esquemas.string());
  c.Geral().Salvar = false;
  c.WebServices().Salvar = false;
  c.Arquivos().Salvar = false;
  TEmitenteConfNFSe& e = c.Geral().Emitente;
  e.CNPJ = "11222333000181";
  e.InscMun = "12345";
  e.RazSocial = "Empresa Teste";
  e.WebUser = "usuario";
  e.WebSenha = "segredo";
}

// The last request the stand-in received, to show what it refused.
std::string ProvEnvioUltimo(const TaxServiceStandIn& sefaz) {
  const std::vector<RecordedRequest> pedidos = sefaz.Requests();
  return pedidos.empty() ? std::string("no request") : pedidos.back().body;
}

// One provider's whole road: the municipality loaded, the RPS signed and sent, the situation and the batch
// queried.
void ProvEnvioPercorrer(const ProvEnvioCaso& caso, std::string_view cidades) {
  // A file beside the test program would replace the shipped one.
  ASSERT_FALSE(fs::exists(foundation::PastaDoPrograma() + caso.arquivo + ".ini"));
  orvo::testing::TempDir dir;
  TaxServiceStandIn sefaz;
  const std::string url = sefaz.Url("/nfse");
  const std::string lista = std::string(cidades) + kProvEnvioCidadesGenericas;
  const std::string secao = ProvEnvioSecao(lista, caso.municipio, url);
  ASSERT_NE(secao, "") << caso.municipio;
  orvo::testing::WriteFileBytes(dir / "Cidades.ini", secao);
  ProvEnvioServico servico(sefaz, caso, dir.path());

  // The user's schemas folder: the provider's schemas, under the names the provider file gives.
  fs::path esquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / caso.pasta_esquemas;
  if (caso.esquema_nome != nullptr) {
    const fs::path copia = dir / "esquemas";
    fs::create_directories(copia);
    for (const fs::directory_entry& e : fs::directory_iterator(esquemas))
      if (e.is_regular_file()) fs::copy_file(e.path(), copia / e.path().filename());
    fs::copy_file(esquemas / caso.esquema_publicado, copia / caso.esquema_nome);
    esquemas = copia;
  }
  TOrvoNFSe nfse;
  ProvEnvioConfigurar(nfse, dir.path(), esquemas);
  ASSERT_EQ(ExceptionMessage([&] { nfse.Configuracoes().Geral().SetCodigoMunicipio(caso.municipio); }), "");
  ASSERT_EQ(nfse.Configuracoes().Geral().xProvedor(), caso.arquivo);
  // Where the provider file gives the municipality's queries addresses of their own (the city list gives the
  // batch reception's only), those go to the stand-in too.
  TConfigURL& enderecos = nfse.Configuracoes().Geral().ConfigURL;
  for (std::string TConfigURL::*consulta : {&TConfigURL::HomConsultaSitLoteRPS, &TConfigURL::HomConsultaLoteRPS}) {
    EXPECT_EQ(enderecos.*consulta != url, caso.enderecos_proprios);
    enderecos.*consulta = url;
  }

  NotaFiscal& nota = nfse.NotasFiscais().Add();
  caso.nota(nota.NFSe());
  nfse.WebServices().Espera.Dormir = [](int) {};
  nfse.WebServices().ConsSitLoteRPS().Espera.Dormir = [](int) {};

  // The batch sent as the monitor sends it, with the queries that follow it where the file offers them and
  // the component can write them: schema and signatures passed at the stand-in, the receipt read, the NFS-e
  // merged into the note of its RPS.
  const bool consultas = !caso.consulta.operacao.empty() && caso.consultas;
  nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = consultas;
  bool enviado = false;
  EXPECT_EQ(ExceptionMessage([&] { enviado = nfse.Enviar("1", false); }), "")
      << nfse.WebServices().EnviarLoteRPS().DadosMsg();
  EXPECT_EQ(servico.Achados(), std::vector<std::string>{}) << ProvEnvioUltimo(sefaz);
  EXPECT_TRUE(enviado) << nfse.WebServices().EnviarLoteRPS().Msg();
  EXPECT_EQ(nfse.WebServices().EnviarLoteRPS().Protocolo(), "2026121701");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Protocolo, "2026121701");

  std::vector<std::string> esperadas = {caso.envio.operacao};
  if (consultas) {
    if (!caso.situacao.operacao.empty()) {
      EXPECT_EQ(nfse.WebServices().ConsSitLoteRPS().Situacao(), "4");
      esperadas.push_back(caso.situacao.operacao);
    }
    esperadas.push_back(caso.consulta.operacao);
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "2026000001");
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().CodigoVerificacao, "ABCD1234");
  } else if (caso.consulta.operacao.empty()) {
    // A file without the queries: they are refused as not offered, and nothing is sent.
    const std::string recusa = "] não foi disponibilizada pelo provedor: " + std::string(caso.arquivo);
    EXPECT_TRUE(ExceptionMessage([&] { nfse.ConsultarSituacao("2026121701", "1"); }).ends_with(recusa));
    EXPECT_TRUE(ExceptionMessage([&] { nfse.ConsultarLoteRps("1", "2026121701"); }).ends_with(recusa));
  }
  EXPECT_EQ(servico.Pedidas(), esperadas);
}

TEST(ProvedoresEnvio, EachShippedProviderFileSendsOneRpsAndTheQueryFillsTheNote) {
  const auto cidades = resources::FindResource("nfse_legacy/Cidades.ini");
  ASSERT_TRUE(cidades.has_value());
  for (const ProvEnvioCaso& caso : ProvEnvioCasos()) {
    SCOPED_TRACE(caso.arquivo);
    EXPECT_EQ(ExceptionMessage([&] { ProvEnvioPercorrer(caso, *cidades); }), "");
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
