// The provider files that come with the program: each loads for a municipality of its provider
// through the component's settings, every service it offers has its addresses, its SOAP action
// and its schema, every message template is well-formed XML once the placeholders the web services
// fill are filled, and the city list names no provider that has neither a file nor a line in the
// user documentation.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// One service as the provider file gives it: its section (template and envelope parameters), its
// two addresses, its SOAP action and its schema.
struct ArqProvServico {
  const char* secao;
  TParamEnvelope TConfigEnvelope::*envelope;
  std::string TConfigURL::*hom;
  std::string TConfigURL::*pro;
  std::string TConfigSoapAction::*acao;
  std::string TConfigSchemas::*esquema;
};

const ArqProvServico kArqProvServicos[] = {
    {"Recepcionar", &TConfigEnvelope::Recepcionar, &TConfigURL::HomRecepcaoLoteRPS, &TConfigURL::ProRecepcaoLoteRPS,
     &TConfigSoapAction::Recepcionar, &TConfigSchemas::ServicoEnviar},
    {"ConsSit", &TConfigEnvelope::ConsSit, &TConfigURL::HomConsultaSitLoteRPS, &TConfigURL::ProConsultaSitLoteRPS,
     &TConfigSoapAction::ConsSit, &TConfigSchemas::ServicoConSit},
    {"ConsLote", &TConfigEnvelope::ConsLote, &TConfigURL::HomConsultaLoteRPS, &TConfigURL::ProConsultaLoteRPS,
     &TConfigSoapAction::ConsLote, &TConfigSchemas::ServicoConLot},
    {"ConsNFSeRps", &TConfigEnvelope::ConsNFSeRps, &TConfigURL::HomConsultaNFSeRPS, &TConfigURL::ProConsultaNFSeRPS,
     &TConfigSoapAction::ConsNFSeRps, &TConfigSchemas::ServicoConRps},
    {"ConsNFSe", &TConfigEnvelope::ConsNFSe, &TConfigURL::HomConsultaNFSe, &TConfigURL::ProConsultaNFSe,
     &TConfigSoapAction::ConsNFSe, &TConfigSchemas::ServicoConNfse},
    {"Cancelar", &TConfigEnvelope::Cancelar, &TConfigURL::HomCancelaNFSe, &TConfigURL::ProCancelaNFSe,
     &TConfigSoapAction::Cancelar, &TConfigSchemas::ServicoCancelar},
    {"Gerar", &TConfigEnvelope::Gerar, &TConfigURL::HomGerarNFSe, &TConfigURL::ProGerarNFSe,
     &TConfigSoapAction::Gerar, &TConfigSchemas::ServicoGerar},
    {"RecSincrono", &TConfigEnvelope::RecSincrono, &TConfigURL::HomRecepcaoSincrono,
     &TConfigURL::ProRecepcaoSincrono, &TConfigSoapAction::RecSincrono, &TConfigSchemas::ServicoEnviarSincrono},
    {"Substituir", &TConfigEnvelope::Substituir, &TConfigURL::HomSubstituiNFSe, &TConfigURL::ProSubstituiNFSe,
     &TConfigSoapAction::Substituir, &TConfigSchemas::ServicoSubstituir},
    {"AbrirSessao", &TConfigEnvelope::AbrirSessao, &TConfigURL::HomAbrirSessao, &TConfigURL::ProAbrirSessao,
     &TConfigSoapAction::AbrirSessao, &TConfigSchemas::ServicoAbrirSessao},
    {"FecharSessao", &TConfigEnvelope::FecharSessao, &TConfigURL::HomFecharSessao, &TConfigURL::ProFecharSessao,
     &TConfigSoapAction::FecharSessao, &TConfigSchemas::ServicoFecharSessao},
    {"ConsURL", &TConfigEnvelope::ConsURL, &TConfigURL::HomConsultaURL, &TConfigURL::ProConsultaURL,
     &TConfigSoapAction::ConsURL, &TConfigSchemas::ServicoConURL},
};

// The shipped provider files, each with a municipality of its provider, the folder of its
// schemas under the shared schemas folder, the services it offers, whether the public sources
// give its SOAP actions (where they do not, every service goes without one: "*") and whether its
// services have addresses of their own (the city list gives the batch reception's only).
struct ArqProvCaso {
  const char* arquivo;
  int municipio;
  const char* pasta_esquemas;
  const char* versao_soap;
  std::set<std::string> servicos;
  bool acoes_das_fontes;
  bool enderecos_por_servico = false;
  // The provider's schema file the file's schema name stands for, where the two differ (the
  // component builds the message namespace from the name).
  const char* esquema_publicado = nullptr;
  // A layout of its own: the version its messages carry (the ABRASF files give the component's
  // "1.00" or "2.00"), and its layout name.
  const char* versao_propria = nullptr;
  const char* leiaute_proprio = nullptr;
  // Where the city list gives the folder of the provider's services, the name the file adds to it
  // for the batch reception.
  const char* recepcao_na_pasta = "";
};

const std::set<std::string> kArqProvAbrasf1 = {"Recepcionar", "ConsSit", "ConsLote", "ConsNFSeRps", "ConsNFSe",
                                               "Cancelar"};
const std::set<std::string> kArqProvAbrasf2 = {"Recepcionar", "ConsLote", "ConsNFSeRps", "ConsNFSe",
                                               "Cancelar",    "Gerar",    "RecSincrono", "Substituir"};

// The generic files serve municipalities of a city list of the user's own, and the sources give
// no address to any Betha 1.00 municipality of the shipped list: these codes come from the small
// list the test writes.
constexpr int kArqProvMunicipioAbrasfV1 = 9900001;
constexpr int kArqProvMunicipioAbrasfV2 = 9900002;
constexpr int kArqProvMunicipioBetha = 9900003;
constexpr int kArqProvMunicipioThema = 9900004;
// No IPM municipality has a public address: each city hall gives its own.
constexpr int kArqProvMunicipioIPM = 9900005;
// Nor has any Agili municipality.
constexpr int kArqProvMunicipioAgili = 9900006;
// Nor any on Agili's layout 2.00 (the shipped list gives every Agili municipality 1.00).
constexpr int kArqProvMunicipioAgili2 = 9900072;
// The sources give EL municipalities production addresses only.
constexpr int kArqProvMunicipioEL = 9900046;
// Nor any Giap municipality.
constexpr int kArqProvMunicipioGiap = 9900107;
// No municipality of the shipped list is on CTA: a shop of it adds its own section.
constexpr int kArqProvMunicipioCTA = 9900108;
// Nor any Infisc municipality of its own layout (Garibaldi's is a homologation address only).
constexpr int kArqProvMunicipioInfisc = 9900120;
// Nor any on Infisc's layout 1.1 (the shipped list gives every Infisc municipality 1.00).
constexpr int kArqProvMunicipioInfisc11 = 9900121;
// Nor any NotaBlu municipality (the shipped list has none: a shop's own section names it).
constexpr int kArqProvMunicipioNotaBlu = 9900109;
// The shipped list has no GeisWeb municipality: a shop writes its own section with its addresses.
constexpr int kArqProvMunicipioGeisWeb = 9900117;
// Nor any Governa municipality.
constexpr int kArqProvMunicipioGoverna = 9900161;
// Nor any Lencois municipality, and no source gives Lencois an address.
constexpr int kArqProvMunicipioLencois = 9900118;

bool ArqProvDaListaDoTeste(int codigo) {
  return codigo == kArqProvMunicipioAbrasfV1 || codigo == kArqProvMunicipioAbrasfV2 ||
         codigo == kArqProvMunicipioBetha || codigo == kArqProvMunicipioThema || codigo == kArqProvMunicipioIPM ||
         codigo == kArqProvMunicipioAgili || codigo == kArqProvMunicipioAgili2 || codigo == kArqProvMunicipioEL ||
         codigo == kArqProvMunicipioGiap || codigo == kArqProvMunicipioCTA || codigo == kArqProvMunicipioInfisc ||
         codigo == kArqProvMunicipioInfisc11 ||
         codigo == kArqProvMunicipioNotaBlu || codigo == kArqProvMunicipioGeisWeb ||
         codigo == kArqProvMunicipioGoverna || codigo == kArqProvMunicipioLencois;
}

std::vector<ArqProvCaso> ArqProvCasos() {
  std::set<std::string> issnet = kArqProvAbrasf1;
  issnet.insert("ConsURL");
  std::set<std::string> publica = kArqProvAbrasf1;
  publica.erase("ConsNFSe");
  std::set<std::string> elotech = kArqProvAbrasf2;
  elotech.erase("Gerar");
  return {
      // The component builds, for the generic providers, the batch send only (a substitution carries a
      // cancellation, which they have not): their files offer nothing else.
      {"ABRASFv1", kArqProvMunicipioAbrasfV1, "abrasf-1.00", "1.1", {"Recepcionar"}, true},
      {"ABRASFv2", kArqProvMunicipioAbrasfV2, "abrasf-2.03", "1.1", {"Recepcionar"}, true},
      {"Bethav2", 1200203, "Betha", "1.1", kArqProvAbrasf2, false},     // Cruzeiro do Sul/AC
      {"Fiorilli", 1100023, "Fiorilli", "1.1", kArqProvAbrasf2, true, false, "nfse_v201.xsd"},  // Ariquemes/RO
      {"Ginfes", 1500800, "Ginfes", "1.1", kArqProvAbrasf1, false},     // Ananindeua/PA
      {"Pronim", 3131703, "Pronim", "1.2", kArqProvAbrasf1, true},      // Itabira/MG
      {"WebISS", 2904605, "WebISS", "1.2", kArqProvAbrasf1, true},      // Brumado/BA
      {"WebISSv2", 1100304, "WebISS", "1.2", kArqProvAbrasf2, true},    // Vilhena/RO
      {"ISSNet", 1501303, "ISSNet", "1.2", issnet, true},               // Barcarena/PA
      {"Betha", kArqProvMunicipioBetha, "Betha", "1.1", kArqProvAbrasf1, false},
      {"Elotech", 4110706, "EloTech", "1.1", elotech, false},  // Irati/PR
      {"Publica", 4203006, "Publica", "1.1", publica, false},  // Cacador/SC
      {"ABase", 4303301, "ABase", "1.2", {"Recepcionar", "ConsLote", "ConsNFSeRps", "Cancelar"}, true},  // Caibate/RS
      {"Thema", 4311403, "Thema", "1.2", kArqProvAbrasf1, true, true},  // Lajeado/RS
      // The own layouts: Equiplano, DSF, EL, IPM, CONAM.
      {"Equiplano", 4102307, "Equiplano", "1.1", kArqProvAbrasf1, true, false, nullptr, "1", "Equiplano"},  // Balsa Nova/PR
      // DSF: no SOAP action (rpc on one address, the WSDL's namespace being that address).
      {"IssDSF", 3552205, "ISSDSF", "1.1", {"Recepcionar", "RecSincrono", "ConsLote", "ConsNFSeRps", "ConsNFSe", "Cancelar"},
       false, false, nullptr, "1", "ISSDSF"},  // Sorocaba/SP
      // Siat: DSF's layout on the operations Belem's WSDL publishes (no synchronous send, no test
      // batch, no query by RPS), its namespace the WSDL's.
      {"Siat", 1501402, "ISSDSF", "1.1", {"Recepcionar", "ConsLote", "ConsNFSe", "Cancelar"}, false, false, nullptr, "1",
       "Siat"},  // Belem/PA
      // CTA: DSF's layout and operations, checked against the revision of DSF's schemas with the
      // TokenEnvio CTA's header carries.
      {"CTA", kArqProvMunicipioCTA, "ISSDSF/vx1", "1.1",
       {"Recepcionar", "RecSincrono", "ConsLote", "ConsNFSeRps", "ConsNFSe", "Cancelar"}, false, false, nullptr, "1",
       "ISSDSF"},
      // IPM: a form post (no SOAP, no namespace), no published schema.
      {"IPM", kArqProvMunicipioIPM, "", "", {"Recepcionar", "ConsLote", "ConsNFSeRps", "Cancelar"}, false, false, nullptr, "1.00", "IPM"},

      // The other own layouts.
      // Agili: its document alone posted as XML (no SOAP), its published schema.
      {"Agili", kArqProvMunicipioAgili, "Agili/1.00-corrected", "", {"Recepcionar", "Gerar", "ConsLote", "ConsNFSeRps", "Cancelar"},
       false, false, nullptr, "1.00", "Agili"},
      // Agili 2.00: the same posts, no published schema.
      {"Agiliv2", kArqProvMunicipioAgili2, "", "", {"Recepcionar", "Gerar", "ConsLote", "ConsNFSeRps", "Cancelar"},
       false, false, nullptr, "2.00", "Agili"},
      // EL: every operation an el: element of its service on one address, no SOAP action; the session
      // opened before the batch and closed after it.
      {"EL", kArqProvMunicipioEL, "EL", "1.1",
       {"Recepcionar", "ConsSit", "ConsLote", "ConsNFSeRps", "ConsNFSe", "Cancelar", "AbrirSessao", "FecharSessao"},
       false, false, nullptr, "1.00", "EL"},
      // e-Governe: one note by the emission of its public WSDL (SOAP 1.1), no published schema.
      {"EgoverneISS", 3534401, "", "1.1", {"Gerar"}, true, false, nullptr, "1", "EGoverneISS"},  // Osasco/SP
      // SigISS: one note by the rpc GerarNota of its public WSDLs (SOAP 1.1); its published schema,
      // taken from one message, judges nothing.
      {"SigIss", 3109006, "", "1.1", {"Gerar"}, true, false, nullptr, "1", "SigIss"},  // Brumadinho/MG
      // Giap: its document alone posted as XML, no namespace, no published schema.
      {"Giap", kArqProvMunicipioGiap, "", "", {"Recepcionar", "ConsNFSeRps", "Cancelar"}, false, false, nullptr, "2.00", "Giap"},
      {"Smarapd", 3202405, "SmarAPD", "1.1", {"Recepcionar", "ConsLote", "Cancelar"}, false, true, nullptr, "1.00",
       "SMARAPD", "WSEntrada"},  // Guarapari/ES
      {"SP", 3550308, "ISSSaoPaulo", "1.1", kArqProvAbrasf1, true, false, nullptr, "1.00", "SP"},  // São Paulo/SP
      // NotaBlu: São Paulo's operations in Blumenau's namespace and schemas; no source gives its actions.
      {"NotaBlu", kArqProvMunicipioNotaBlu, "_other/BLUMENAU_SC", "1.1", kArqProvAbrasf1, false, false, nullptr, "1.00", "SP"},
      // CONAM 2.00: SOAP 1.1 on one address, the actions of its WSDL, no published schema.
      {"CONAM", 3506102, "", "1.1", {"Recepcionar", "ConsSit", "ConsLote", "Cancelar"}, true, false, nullptr, "2.00",
       "CONAM"},  // Bebedouro/SP
      // WebFisco: one RPS by the generation (EnvNfe) of its WSDL, bare in the SOAP 1.1 body, no schema.
      {"WEBFISCO", 3505302, "", "1.1", {"Gerar"}, true, false, nullptr, "1.00", "WebFisco"},  // Barra Bonita/SP
      // Assessor Publico: SOAP 1.1, the one operation of its WSDL for the batch and its query, no
      // published schema.
      {"AssessorPublico", 3502804, "", "1.1", {"Recepcionar", "ConsLote"}, true, false, nullptr, "1.00",
       "AssessorPublico"},  // Aracatuba/SP
      // Infisc 1.00: SOAP 1.1 without SOAP action, the batch and its situation, its published schema.
      {"Infisc", kArqProvMunicipioInfisc, "Infisc", "1.1", {"Recepcionar", "ConsSit"}, false, false, nullptr, "1.00",
       "Infisc"},
      // Infisc 1.1: the same services, Parobé's published schema of 1.1.
      {"Infisc-v11", kArqProvMunicipioInfisc11, "Infisc", "1.1", {"Recepcionar", "ConsSit"}, false, false, nullptr,
       "1.10", "Infisc"},
      // GeisWeb: rpc/encoded SOAP 1.1 on one address, the message as text, its published schemas.
      {"GeisWeb", kArqProvMunicipioGeisWeb, "GeisWeb", "1.1", {"RecSincrono", "ConsLote", "ConsNFSe", "Cancelar"}, true,
       false, nullptr, "1.00", "GeisWeb"},
      // Governa: SOAP 1.1 on one address, the message as text, no published schema; the actions
      // its service namespace followed by the operation, as the layout's description gives them.
      {"Governa", kArqProvMunicipioGoverna, "", "1.1", {"Recepcionar", "ConsNFSeRps", "Cancelar"}, true, false, nullptr,
       "1.00", "Governa"},
      // Lencois: one note per call by the generation (SOAP 1.2, the document as text), no published schema.
      {"Lencois", kArqProvMunicipioLencois, "", "1.2", {"Gerar"}, true, false, nullptr, "1.1", "Lencois"},

  };
}

const char* kArqProvCidadesGenericas =
    "[9900001]\r\nProvedor=ABRASFv1\r\nNome=Municipio Um\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse1\r\nNomeURL_P=https://p.exemplo.test/nfse1\r\n"
    "[9900002]\r\nProvedor=ABRASFv2\r\nNome=Municipio Dois\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse2\r\nNomeURL_P=https://p.exemplo.test/nfse2\r\n"
    "VersaoDados=2.03\r\n"
    "[9900003]\r\nProvedor=Betha\r\nNome=Municipio Tres\r\nUF=SC\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse3\r\nNomeURL_P=https://p.exemplo.test/nfse3\r\n"
    "[9900004]\r\nProvedor=Thema\r\nNome=Municipio Quatro\r\nUF=RS\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse4\r\nNomeURL_P=https://p.exemplo.test/nfse4\r\n"
    "[9900005]\r\nProvedor=IPM\r\nNome=Municipio Cinco\r\nUF=PR\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse5?eletron=1\r\nNomeURL_P=https://p.exemplo.test/nfse5?eletron=1\r\n"
    "[9900006]\r\nProvedor=Agili\r\nNome=Municipio Seis\r\nUF=MT\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse6\r\nNomeURL_P=https://p.exemplo.test/nfse6\r\n"
    "[9900072]\r\nProvedor=Agiliv2\r\nNome=Municipio Setenta e Dois\r\nUF=MT\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse72\r\nNomeURL_P=https://p.exemplo.test/nfse72\r\n"
    "[9900046]\r\nProvedor=EL\r\nNome=Municipio Quarenta e Seis\r\nUF=BA\r\n"
    "NomeURL_H=https://h.exemplo.test/RpsService\r\nNomeURL_P=https://p.exemplo.test/RpsService\r\n"
    "[9900107]\r\nProvedor=Giap\r\nNome=Municipio Sete\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse7\r\nNomeURL_P=https://p.exemplo.test/nfse7\r\n"
    "[9900108]\r\nProvedor=CTA\r\nNome=Municipio Oito\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/WsNFe2/LoteRps.jws\r\nNomeURL_P=https://p.exemplo.test/WsNFe2/LoteRps.jws\r\n"
    "[9900120]\r\nProvedor=Infisc\r\nNome=Municipio Vinte\r\nUF=RS\r\n"
    "NomeURL_H=https://h.exemplo.test/services/nfse/ws/Servicos\r\n"
    "NomeURL_P=https://p.exemplo.test/services/nfse/ws/Servicos\r\n"
    "[9900121]\r\nProvedor=Infisc-v11\r\nNome=Municipio Vinte e Um\r\nUF=RS\r\n"
    "NomeURL_H=https://h.exemplo.test/services/nfse/ws/Servicos21\r\n"
    "NomeURL_P=https://p.exemplo.test/services/nfse/ws/Servicos21\r\n"
    "[9900109]\r\nProvedor=NotaBlu\r\nNome=Municipio Nove\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/nfse8\r\nNomeURL_P=https://p.exemplo.test/nfse8\r\n"
    "[9900117]\r\nProvedor=GeisWeb\r\nNome=Municipio Dezessete\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/webservice/GeisWebServiceImpl.php\r\n"
    "NomeURL_P=https://p.exemplo.test/webservice/GeisWebServiceImpl.php\r\n"
    "[9900161]\r\nProvedor=Governa\r\nNome=Municipio Sessenta e Um\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/governa/nfse.asmx\r\nNomeURL_P=https://p.exemplo.test/governa/nfse.asmx\r\n"
    "[9900118]\r\nProvedor=Lencois\r\nNome=Municipio Dezoito\r\nUF=SP\r\n"
    "NomeURL_H=https://h.exemplo.test/lencois/ws.asmx\r\nNomeURL_P=https://p.exemplo.test/lencois/ws.asmx\r\n";

std::string ArqProvTrocar(std::string texto, const std::string& de, const std::string& para) {
  for (size_t pos = 0; (pos = texto.find(de, pos)) != std::string::npos; pos += para.size())
    texto.replace(pos, de.size(), para);
  return texto;
}

std::string ArqProvComoTexto(const std::string& xml) {
  return ArqProvTrocar(ArqProvTrocar(ArqProvTrocar(xml, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

// Empty when the text is one well-formed XML document whose prefixes are all declared; else why not.
std::string ArqProvMalFormado(const std::string& xml) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, xml.data(), static_cast<int>(xml.size()), "modelo.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  std::string erro;
  if (doc == nullptr || !ctxt->wellFormed || !ctxt->nsWellFormed) {
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    erro = e != nullptr && e->message != nullptr ? e->message : "not well-formed";
  }
  if (doc != nullptr) xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  return erro;
}

// A placeholder nobody fills would travel as it is.
std::string ArqProvMarcadorSobrando(const std::string& texto) {
  static const std::regex marcador("%[A-Za-z_]+%");
  std::smatch achado;
  return std::regex_search(texto, achado, marcador) ? achado.str() : "";
}

// The request as the web services make it from the templates (header, data and credential
// block), with sample values in place of the issuer's.
std::string ArqProvEnvelopePreenchido(const TGeralConfNFSe& g, const TParamEnvelope& p, bool homologacao) {
  const std::string ns = homologacao ? g.ConfigNameSpace.Homologacao : g.ConfigNameSpace.Producao;
  std::string cabecalho = g.ConfigEnvelope.CabecalhoMsg;
  if (p.IncluiEncodingCab) cabecalho = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + cabecalho;
  if (p.CabecalhoStr) cabecalho = ArqProvComoTexto(cabecalho);
  cabecalho = ArqProvTrocar(cabecalho, "%NameSpace%", ns);
  cabecalho = ArqProvTrocar(cabecalho, "%NameSpaceXML%", g.ConfigXML.NameSpace);
  cabecalho = ArqProvTrocar(cabecalho, "%VersaoAtrib%", g.ConfigXML.VersaoAtrib);
  cabecalho = ArqProvTrocar(cabecalho, "%VersaoDados%", g.ConfigXML.VersaoDados);

  // A session's message is the operation element itself (the group tags have none).
  const std::string grupo = p.TagGrupo.empty() ? std::string("sessao") : p.TagGrupo;
  std::string dados = "<" + grupo + " xmlns=\"" + g.ConfigXML.NameSpace + "\"><Numero>1 &amp; 2</Numero></" +
                      grupo + ">";
  if (p.IncluiEncodingDados) dados = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + dados;
  if (p.DadosStr) dados = ArqProvComoTexto(dados);

  std::string senha = ArqProvTrocar(g.ConfigGeral.DadosSenha, "%Usuario%", "usuario-de-teste");
  senha = ArqProvTrocar(senha, "%Senha%", "senha &amp; teste");
  senha = ArqProvTrocar(senha, "%Municipio%", std::to_string(g.CodigoMunicipio()));
  senha = ArqProvTrocar(senha, "%WebChaveAcesso%", "chave-de-teste");

  std::string envelope = ArqProvTrocar(p.Envelope, "%SenhaMsg%", senha);
  envelope = ArqProvTrocar(envelope, "%NameSpace%", ns);
  envelope = ArqProvTrocar(envelope, "%CabMsg%", cabecalho);
  envelope = ArqProvTrocar(envelope, "%DadosMsg%", dados);
  return ArqProvTrocar(envelope, "%inscricaoMunicipal%", "12345");
}

class ArquivosDeProvedor : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files beside the test program would replace the built-in ones.
    ASSERT_FALSE(fs::exists(foundation::PastaDoPrograma() + "Cidades.ini"));
    for (const ArqProvCaso& c : ArqProvCasos())
      ASSERT_FALSE(fs::exists(foundation::PastaDoPrograma() + c.arquivo + ".ini")) << c.arquivo;
    WriteFileBytes(dir / "Cidades.ini", kArqProvCidadesGenericas);
  }
  TGeralConfNFSe& geral() { return nfse.Configuracoes().Geral(); }
  // The municipality loaded as the monitor loads it: no provider folder, so the built-in file;
  // the shipped city list, or the test's own for the generic files.
  std::string Carregar(int codigo) {
    geral().PathIniCidades = ArqProvDaListaDoTeste(codigo) ? dir.path().string() : "";
    geral().PathIniProvedor = "";
    return ExceptionMessage([&] { geral().SetCodigoMunicipio(codigo); });
  }

  TempDir dir;
  TOrvoNFSe nfse;
};

TEST_F(ArquivosDeProvedor, EachShippedFileLoadsForAMunicipalityOfItsProvider) {
  for (const ArqProvCaso& c : ArqProvCasos()) {
    SCOPED_TRACE(c.arquivo);
    ASSERT_TRUE(resources::FindResource(std::string("nfse_legacy/") + c.arquivo + ".ini").has_value());
    ASSERT_EQ(Carregar(c.municipio), "");
    const TGeralConfNFSe& g = geral();
    EXPECT_EQ(g.xProvedor(), c.arquivo);
    EXPECT_EQ(g.ConfigGeral.VersaoSoap, c.versao_soap);
    ASSERT_FALSE(g.xNomeURL_H().empty());
    ASSERT_FALSE(g.xNomeURL_P().empty());

    // The layout version the component decodes: only "1.00" and "2.00"; the version the provider
    // speaks goes to VersaoDados.
    const TLinhaProvedorNFSe& linha = TabelaProvedoresNFSe()[static_cast<size_t>(g.Provedor())];
    bool ok = false;
    if (c.versao_propria != nullptr) {
      EXPECT_EQ(g.ConfigXML.VersaoXML, c.versao_propria);
      EXPECT_EQ(g.ConfigXML.Layout, c.leiaute_proprio);
    } else {
      EXPECT_EQ(TextoParaVersaoNFSe(ok, g.ConfigXML.VersaoXML), linha.versao) << g.ConfigXML.VersaoXML;
      EXPECT_TRUE(g.ConfigXML.VersaoXML == "1.00" || g.ConfigXML.VersaoXML == "2.00") << g.ConfigXML.VersaoXML;
      EXPECT_EQ(g.ConfigXML.Layout, linha.layout == loABRASFv1 ? "ABRASFv1" : "ABRASFv2");
    }
    // The ABRASF 1.00 model's batch carries no version attribute, which the component writes
    // whenever VersaoDados is set: the generic file leaves it empty; DSF's batch names its version
    // in its header's own "Versao" only; e-Governe's and SigISS's notes carry none.
    EXPECT_EQ(g.ConfigXML.VersaoDados.empty(),
              std::string(c.arquivo) == "ABRASFv1" || std::string(c.arquivo) == "IssDSF" || std::string(c.arquivo) == "CTA" ||
                  std::string(c.arquivo) == "Siat" || std::string(c.arquivo) == "EgoverneISS" ||
                  std::string(c.arquivo) == "WEBFISCO" || std::string(c.arquivo) == "SigIss" ||
                  std::string(c.arquivo) == "GeisWeb" || std::string(c.arquivo) == "Governa" ||
                  std::string(c.arquivo) == "Lencois")
        << g.ConfigXML.VersaoDados;
    // A layout posted as a form (IPM) has no namespace, nor has Giap's document, nor Infisc's messages
    // (its schema declares none and no service namespace is published); one posted as its XML
    // document alone (Agili, no SOAP version either) has its document's; WebFisco's messages have none.
    const bool formulario = g.ConfigXML.Layout == "IPM" || g.ConfigXML.Layout == "Giap" ||
                            g.ConfigXML.Layout == "Infisc" || g.ConfigXML.Layout == "WebFisco";
    // Governa's messages carry no namespace either, inside its service's own.
    EXPECT_EQ(g.ConfigXML.NameSpace.empty(), formulario || g.ConfigXML.Layout == "Governa");
    EXPECT_EQ(g.ConfigNameSpace.Producao.empty(), formulario);
    EXPECT_EQ(g.ConfigNameSpace.Homologacao.empty(), formulario);

    std::set<std::string> com_modelo;
    for (const ArqProvServico& s : kArqProvServicos) {
      SCOPED_TRACE(s.secao);
      const TParamEnvelope& p = g.ConfigEnvelope.*(s.envelope);
      if (p.Envelope.empty()) continue;
      com_modelo.insert(s.secao);
      // The whole addresses of the city list, in both environments; a provider whose services
      // have addresses of their own gives the municipality one for each.
      if (c.enderecos_por_servico && std::string(s.secao) != "Recepcionar") {
        EXPECT_NE(g.ConfigURL.*(s.hom), "");
        EXPECT_NE(g.ConfigURL.*(s.hom), g.xNomeURL_H());
        EXPECT_NE(g.ConfigURL.*(s.pro), "");
        EXPECT_NE(g.ConfigURL.*(s.pro), g.xNomeURL_P());
      } else {
        EXPECT_EQ(g.ConfigURL.*(s.hom), g.xNomeURL_H() + c.recepcao_na_pasta);
        EXPECT_EQ(g.ConfigURL.*(s.pro), g.xNomeURL_P() + c.recepcao_na_pasta);
      }
      const std::string& acao = g.ConfigSoapAction.*(s.acao);
      EXPECT_FALSE(acao.empty());
      EXPECT_EQ(acao == "*", !c.acoes_das_fontes) << acao;
      const bool sessao = std::string(s.secao) == "AbrirSessao" || std::string(s.secao) == "FecharSessao";
      EXPECT_EQ(p.TagGrupo.empty(), sessao);
      if (g.ConfigSchemas.Validar) {
        EXPECT_FALSE((g.ConfigSchemas.*(s.esquema)).empty());
      }
      for (bool homologacao : {true, false}) {
        const std::string envelope = ArqProvEnvelopePreenchido(g, p, homologacao);
        EXPECT_EQ(ArqProvMalFormado(envelope), "") << envelope;
        EXPECT_EQ(ArqProvMarcadorSobrando(envelope), "") << envelope;
      }
    }
    EXPECT_EQ(com_modelo, c.servicos);

    // The NFS-e as stored from a reply, and the credential block inside any element.
    std::string retorno = ArqProvTrocar(g.ConfigGeral.RetornoNFSe, "%NomeURL_P%", g.xNomeURL_P());
    retorno = ArqProvTrocar(retorno, "%DadosNFSe%", "<Nfse><Numero>1</Numero></Nfse>");
    EXPECT_EQ(ArqProvMalFormado(retorno), "") << retorno;
    EXPECT_EQ(ArqProvMalFormado("<s>" + g.ConfigGeral.DadosSenha + "</s>"), "") << g.ConfigGeral.DadosSenha;
    if (!g.ConfigEnvelope.CabecalhoMsg.empty()) {
      std::string cabecalho = ArqProvTrocar(g.ConfigEnvelope.CabecalhoMsg, "%NameSpaceXML%", g.ConfigXML.NameSpace);
      cabecalho = ArqProvTrocar(cabecalho, "%VersaoDados%", g.ConfigXML.VersaoDados);
      EXPECT_EQ(ArqProvMalFormado(cabecalho), "") << cabecalho;
    }
  }
}

// Every municipality of a provider with a file loads it, each with its own addresses: a
// municipality without an address in the sources gets none, rather than another city's.
TEST_F(ArquivosDeProvedor, EveryMunicipalityOfAShippedProviderLoadsWithItsOwnAddresses) {
  const auto texto = resources::FindResource("nfse_legacy/Cidades.ini");
  ASSERT_TRUE(texto.has_value());
  rtl::TMemIniFile cidades;
  rtl::TTextEncoding encontrada;
  cidades.SetText(rtl::DecodeTextFile(*texto, encontrada));
  rtl::TStringList secoes;
  cidades.ReadSections(secoes);
  std::set<std::string> com_arquivo;
  std::set<std::string> por_servico;
  std::map<std::string, std::string> recepcao_na_pasta;
  for (const ArqProvCaso& c : ArqProvCasos()) {
    com_arquivo.insert(c.arquivo);
    if (c.enderecos_por_servico) por_servico.insert(c.arquivo);
    recepcao_na_pasta[c.arquivo] = c.recepcao_na_pasta;
  }
  // The reception address: the city list's, the service's name after it where the list gives a
  // folder; none where the list gives none.
  const auto recepcao = [&](const std::string& provedor, const std::string& endereco) {
    return endereco.empty() ? endereco : endereco + recepcao_na_pasta[provedor];
  };
  std::set<std::string> carregados;
  for (int i = 0; i < secoes.Count(); ++i) {
    const std::string provedor = cidades.ReadString(secoes[i], "Provedor", "");
    if (!com_arquivo.count(provedor)) continue;
    SCOPED_TRACE(secoes[i] + " " + provedor);
    ASSERT_EQ(Carregar(std::stoi(secoes[i])), "");
    EXPECT_EQ(geral().ConfigURL.HomRecepcaoLoteRPS, recepcao(provedor, cidades.ReadString(secoes[i], "NomeURL_H", "")));
    EXPECT_EQ(geral().ConfigURL.ProRecepcaoLoteRPS, recepcao(provedor, cidades.ReadString(secoes[i], "NomeURL_P", "")));
    if (por_servico.count(provedor)) {
      // Without a reception address there is none for any other service either.
      EXPECT_EQ(geral().ConfigURL.ProCancelaNFSe.empty(), cidades.ReadString(secoes[i], "NomeURL_P", "").empty());
    } else {
      EXPECT_EQ(geral().ConfigURL.ProCancelaNFSe, cidades.ReadString(secoes[i], "NomeURL_P", ""));
    }
    carregados.insert(provedor);
  }
  // The generic files have no municipality in the shipped list, nor the layouts whose shops add
  // their municipality's section to a city list of their own.
  std::set<std::string> sem_municipio;
  for (const std::string& arquivo : com_arquivo)
    if (!carregados.count(arquivo)) sem_municipio.insert(arquivo);
  EXPECT_EQ(sem_municipio,
            (std::set<std::string>{"ABRASFv1", "ABRASFv2", "Agiliv2", "CTA", "GeisWeb", "Governa", "Infisc-v11", "Lencois",
                                     "NotaBlu"}));
}

// The city list's version wins over the file's; a per-municipality namespace replaces the
// provider's own (Fortaleza runs GINFES under its own service namespace).
TEST_F(ArquivosDeProvedor, MunicipalityValuesOverTheProviderFile) {
  struct {
    int codigo;
    const char* versao_dados;
    const char* ns_producao;
    const char* ns_homologacao;
  } casos[] = {
      {kArqProvMunicipioAbrasfV2, "2.03", "http://nfse.abrasf.org.br", "http://nfse.abrasf.org.br"},
      {1500800, "3", "http://producao.ginfes.com.br", "http://homologacao.ginfes.com.br"},
      {2304400, "3", "http://producao.issfortaleza.com.br", "http://producao.issfortaleza.com.br"},
  };
  for (const auto& c : casos) {
    ASSERT_EQ(Carregar(c.codigo), "") << c.codigo;
    EXPECT_EQ(geral().ConfigXML.VersaoDados, c.versao_dados) << c.codigo;
    EXPECT_EQ(geral().ConfigNameSpace.Producao, c.ns_producao) << c.codigo;
    EXPECT_EQ(geral().ConfigNameSpace.Homologacao, c.ns_homologacao) << c.codigo;
  }
  // Fortaleza's addresses are its own, not GINFES's.
  ASSERT_EQ(Carregar(2304400), "");
  EXPECT_EQ(geral().ConfigURL.ProRecepcaoLoteRPS, "https://iss.fortaleza.ce.gov.br/grpfor-iss/ServiceGinfesImplService");
}

// The schema names exist where the provider's schemas are stored, and the SOAP actions are those
// the providers' WSDLs publish. The generic ABRASF 1.00 file is left out of the second check: that
// version published no WSDL, so its actions follow the ABRASF service model of version 2.
TEST_F(ArquivosDeProvedor, SchemasAndActionsComeFromThePublishedSources) {
  const fs::path dados = orvo::testing::SharedDataDir();
  ASSERT_FALSE(dados.empty());
  std::set<std::string> acoes;
  {
    std::ifstream csv(dados / "nfse-municipios" / "derived" / "uninfe_wsdl_operations_2024.csv");
    ASSERT_TRUE(csv.good());
    std::string linha;
    while (std::getline(csv, linha)) {
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      const size_t ultima = linha.rfind(',');
      if (ultima != std::string::npos && ultima + 1 < linha.size()) acoes.insert(linha.substr(ultima + 1));
    }
  }
  ASSERT_FALSE(acoes.empty());
  for (const ArqProvCaso& c : ArqProvCasos()) {
    SCOPED_TRACE(c.arquivo);
    ASSERT_EQ(Carregar(c.municipio), "");
    const TConfigSchemas& e = geral().ConfigSchemas;
    // A layout without a published schema validates nothing (its actions are still checked).
    if (std::string(c.pasta_esquemas).empty()) {
      EXPECT_FALSE(e.Validar);
    } else {
      // SMARAPD's only published schema was inferred from one record and leaves out elements its
      // service takes, and EL's describes its batch alone, which travels as text inside the operation
      // no schema describes: their files ship with the check off, the schema they name a published one.
      EXPECT_EQ(e.Validar, std::string(c.arquivo) != "Smarapd" && std::string(c.arquivo) != "EL");
      std::vector<std::string> nomes = {e.DefTipos, e.Cabecalho};
      for (const ArqProvServico& s : kArqProvServicos) nomes.push_back(e.*(s.esquema));
      for (const std::string& nome : nomes) {
        if (nome.empty()) continue;
        const std::string guardado = c.esquema_publicado != nullptr && nome == "nfse.xsd" ? c.esquema_publicado : nome;
        EXPECT_TRUE(fs::is_regular_file(dados / "schemas" / "nfse-providers" / c.pasta_esquemas / guardado)) << nome;
      }
    }
    if (std::string(c.arquivo) == "ABRASFv1") continue;
    for (const ArqProvServico& s : kArqProvServicos) {
      if ((geral().ConfigEnvelope.*(s.envelope)).Envelope.empty()) continue;
      const std::string& acao = geral().ConfigSoapAction.*(s.acao);
      // An action made of the municipality's address (GeisWeb's "urn:<address>#<operation>") is in
      // no WSDL of the sources: the layout's description gives its form; so does Governa's and Lencois's, their
      // service namespace followed by the operation.
      const std::string& ns = geral().ConfigNameSpace.Producao;
      const bool do_espaco_de_nomes = std::string(c.arquivo) == "Governa" && !ns.empty() && acao.starts_with(ns) &&
                                      acao.size() > ns.size() && acao.find('/', ns.size()) == std::string::npos;
      if (acao != "*" && acao.find("%NomeURL_HP%") == std::string::npos && !do_espaco_de_nomes &&
          std::string(c.arquivo) != "Lencois") {
        EXPECT_TRUE(acoes.count(acao)) << s.secao << ": " << acao;
      }
    }
  }
}

// A service address of its own (one the city list does not give) is one the published WSDLs of the
// same municipality give for that service; a municipality without it sends its queries and
// cancellations nowhere rather than to the batch reception.
TEST_F(ArquivosDeProvedor, ServiceAddressesOfTheirOwnComeFromThePublishedSources) {
  const fs::path dados = orvo::testing::SharedDataDir();
  ASSERT_FALSE(dados.empty());
  // IBGE code, environment and WSDL operation -> the addresses published for it.
  std::map<std::string, std::set<std::string>> publicados;
  {
    std::ifstream csv(dados / "nfse-municipios" / "derived" / "uninfe_endpoints_2024.csv");
    ASSERT_TRUE(csv.good());
    std::string linha;
    while (std::getline(csv, linha)) {
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      std::vector<std::string> campos;
      std::stringstream partes(linha);
      for (std::string campo; std::getline(partes, campo, ',');) campos.push_back(campo);
      if (campos.size() < 9) continue;
      std::set<std::string>& enderecos = publicados[campos[0] + " " + campos[5] + " " + campos[6]];
      const std::string lista = campos[8];
      for (size_t ini = 0, fim = 0; ini <= lista.size(); ini = fim + 3) {
        fim = std::min(lista.find(" | ", ini), lista.size());
        enderecos.insert(lista.substr(ini, fim - ini));
      }
    }
  }
  ASSERT_FALSE(publicados.empty());
  struct {
    const char* secao;
    const char* operacao;
  } const operacoes[] = {
      {"ConsSit", "ConsultarSituacaoLoteRps"}, {"ConsLote", "ConsultarLoteRps"}, {"ConsNFSeRps", "ConsultarNfsePorRps"},
      {"ConsNFSe", "ConsultarNfse"},           {"Cancelar", "CancelarNfse"},
  };
  // The municipalities of the provider with addresses of their own, and some without.
  const struct {
    int codigo;
    bool enderecos_h;
    bool enderecos_p;
  } casos[] = {
      {4205902, true, true},    // Gaspar/SC
      {4311403, true, true},    // Lajeado/RS
      {4321204, true, true},    // Taquara/RS
      {4307708, false, true},   // Esteio/RS: its published homologation address is no address
      {4312401, false, false},  // Montenegro/RS: no address in the sources
      {kArqProvMunicipioThema, false, false},  // a city list's own, with the reception address only
  };
  for (const auto& m : casos) {
    SCOPED_TRACE(m.codigo);
    ASSERT_EQ(Carregar(m.codigo), "");
    ASSERT_EQ(geral().xProvedor(), "Thema");
    const TGeralConfNFSe& g = geral();
    for (const auto& o : operacoes) {
      SCOPED_TRACE(o.secao);
      const ArqProvServico* s = nullptr;
      for (const ArqProvServico& x : kArqProvServicos)
        if (std::string(x.secao) == o.secao) s = &x;
      ASSERT_NE(s, nullptr);
      const std::string hom = g.ConfigURL.*(s->hom);
      const std::string pro = g.ConfigURL.*(s->pro);
      const std::string codigo = std::to_string(m.codigo);
      EXPECT_EQ(hom.empty(), !m.enderecos_h) << hom;
      EXPECT_EQ(pro.empty(), !m.enderecos_p) << pro;
      if (!hom.empty()) {
        EXPECT_TRUE(publicados[codigo + " homologacao " + o.operacao].count(hom)) << hom;
      }
      if (!pro.empty()) {
        EXPECT_TRUE(publicados[codigo + " producao " + o.operacao].count(pro)) << pro;
      }
    }
  }
}

// Every provider the shipped city list names has a provider file that can send, or is in the user
// documentation's list of providers with no provider file yet; a provider of that list that gets
// a file must leave it.
TEST(ArquivosDeProvedorNaLista, EveryProviderOfTheCityListHasAFileOrIsListedAsHavingNone) {
  std::ifstream md(orvo::testing::SourceDir() / "docs" / "nfse-providers.md");
  ASSERT_TRUE(md.good());
  std::stringstream texto;
  texto << md.rdbuf();
  const std::string doc = texto.str();
  const size_t secao = doc.find("## Older NFS-e component: city list and provider files");
  ASSERT_NE(secao, std::string::npos);
  const size_t lista = doc.find("No provider file yet", secao);
  ASSERT_NE(lista, std::string::npos);
  // The list is one item of the section's list: it ends where the next item or paragraph starts.
  const size_t fim_lista = std::min(doc.find("\n- ", lista), doc.find("\n\n", lista));
  const std::string trecho = doc.substr(lista, fim_lista == std::string::npos ? std::string::npos : fim_lista - lista);
  std::set<std::string> sem_arquivo;
  static const std::regex nome("`([^`]+)`");
  for (auto it = std::sregex_iterator(trecho.begin(), trecho.end(), nome); it != std::sregex_iterator(); ++it)
    sem_arquivo.insert((*it)[1].str());
  ASSERT_FALSE(sem_arquivo.empty());

  // A file that can send has at least the batch reception's template, or the generation's of a
  // layout whose note goes alone (e-Governe).
  auto tem_arquivo = [](const std::string& provedor) {
    const auto recurso = resources::FindResource("nfse_legacy/" + provedor + ".ini");
    if (!recurso) return false;
    rtl::TMemIniFile ini;
    rtl::TTextEncoding encontrada;
    ini.SetText(rtl::DecodeTextFile(*recurso, encontrada));
    return !ini.ReadString("Recepcionar", "Texto1", "").empty() || !ini.ReadString("Gerar", "Texto1", "").empty();
  };

  const auto cidades_texto = resources::FindResource("nfse_legacy/Cidades.ini");
  ASSERT_TRUE(cidades_texto.has_value());
  rtl::TMemIniFile cidades;
  rtl::TTextEncoding encontrada;
  cidades.SetText(rtl::DecodeTextFile(*cidades_texto, encontrada));
  rtl::TStringList secoes;
  cidades.ReadSections(secoes);
  std::set<std::string> provedores;
  for (int i = 0; i < secoes.Count(); ++i) provedores.insert(cidades.ReadString(secoes[i], "Provedor", ""));
  ASSERT_GT(provedores.size(), 1u);
  for (const std::string& p : provedores) EXPECT_NE(tem_arquivo(p), sem_arquivo.count(p) == 1) << p;
  for (const std::string& p : sem_arquivo) EXPECT_TRUE(provedores.count(p)) << p << " is not in the city list";
}

}  // namespace
}  // namespace orvo::nfse_legacy
