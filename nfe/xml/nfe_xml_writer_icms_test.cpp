#include "nfe/xml/nfe_xml_writer_icms.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>

#include "dfe/xml/xml_document.h"
#include "dfe/xml/xml_writer.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using dfe::TOrvoTipoCampo;
using enum TCSTIcms;
using enum TCSOSNIcms;
using enum TForcarGeracaoTag;
using enum TqzdCRT;
using enum TqzdConsumidorFinal;
using enum TOrvoTipoAmbiente;

// The writer base alone: GerarCampo, alerts and the output document, as the NF-e writer has them.
class EscritorDeTeste : public dfe::TOrvoXmlWriter {
 public:
  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override {
    return std::make_unique<dfe::TOrvoXmlWriterOptions>();
  }
  bool GerarXml() override { return true; }
};

struct Caso {
  const char* nome;
  bool esquema = false;  // the group is one the 4.00 schema accepts: checked inside a whole NF-e
  TqzdCRT crt = crtRegimeNormal;
  TCSTIcms cst = cst00;
  TCSOSNIcms csosn = csosnVazio;
  double versao = 4.00;
  int cUF = 35;
  TqzdConsumidorFinal indFinal = cfNao;
  TOrvoTipoAmbiente tpAmb = taHomologacao;
  TForcarGeracaoTag forcar938 = fgtNunca;
  TForcarGeracaoTag forcar906 = fgtNunca;
  std::function<void(TICMS&)> valores = {};
  std::string xml = {};      // the group inside ICMS
  std::string alertas = {};  // each alert followed by "|"
};

std::string Alerta(const char* id, const char* tag, const char* descricao, const std::string& msg) {
  return std::string("TAG:<") + tag + "> ID:" + id + "/" + tag + "(" + descricao + ") - " + msg + ".|";
}

// The partition fields written in a group of CST 10 or 90, which has no place for them.
const std::string kPartilhaForaDoGrupo = Alerta("N24", "UFST", "UF para qual é devido o ICMS ST", "Conteúdo inválido");

// The item's ICMS as the writer serialises it, with the alerts it recorded.
struct Resultado {
  std::string xml;
  std::string alertas;
  TOrvoTipoCampo formatoAliq;
};

Resultado Escrever(const Caso& c) {
  TNFe nfe;
  nfe.infNFe.Versao = c.versao;
  nfe.Ide.cUF = c.cUF;
  nfe.Ide.indFinal = c.indFinal;
  nfe.Ide.tpAmb = c.tpAmb;
  nfe.Emit.CRT = c.crt;
  nfe.Det.New();  // an item before, so that the index is used
  TICMS& icms = nfe.Det.New()->Imposto.ICMS;
  icms.CST = c.cst;
  icms.CSOSN = c.csosn;
  if (c.valores) c.valores(icms);

  TNFeXmlWriterOptions opcoes;
  opcoes.ForcarGerarTagRejeicao938 = c.forcar938;
  opcoes.ForcarGerarTagRejeicao906 = c.forcar906;
  EscritorDeTeste w;
  Resultado r;
  r.formatoAliq = TOrvoTipoCampo::tcStr;
  TNFeXmlWriterICMS escritor(w, nfe, opcoes, r.formatoAliq);
  auto elemento = escritor.GerarICMS(1);
  w.Document().SetRoot(std::move(elemento));
  std::string xml = w.Document().Xml();
  while (!xml.empty() && xml.back() == '\n') xml.pop_back();
  r.xml = xml;
  for (const std::string& a : w.ListaDeAlertas) r.alertas += a + "|";
  return r;
}

std::string SemICMS(const std::string& xml) {
  const std::string abre = "<ICMS>", fecha = "</ICMS>";
  if (xml.rfind(abre, 0) != 0 || xml.size() < abre.size() + fecha.size()) return "sem ICMS: " + xml;
  return xml.substr(abre.size(), xml.size() - abre.size() - fecha.size());
}

// Collects libxml2's validation messages.
void JuntarErro(void* destino, const char* formato, ...) {
  va_list args;
  va_start(args, formato);
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, formato, args);
  va_end(args);
  *static_cast<std::string*>(destino) += buffer;
}

// A whole, schema-valid NF-e 4.00 whose first item gets the given ICMS element instead of its
// own; empty when the document validates, else libxml2's messages.
std::string ValidarNoDocumento(const std::string& icms) {
  const auto pasta = testing::SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02";
  const auto amostra = testing::SharedDataDir() / "samples" / "nfe" / "sped-nfe" / "nfe_layout4.xml";
  static xmlSchemaPtr esquema = [&] {
    xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt((pasta / "nfe_v4.00.xsd").string().c_str());
    xmlSchemaPtr s = ctx ? xmlSchemaParse(ctx) : nullptr;
    xmlSchemaFreeParserCtxt(ctx);
    return s;
  }();
  if (!esquema) return "schema not loaded from " + pasta.string();
  std::string doc = testing::ReadFileBytes(amostra);
  const std::size_t ini = doc.find("<ICMS>");
  const std::size_t fim = doc.find("</ICMS>");
  if (ini == std::string::npos || fim == std::string::npos) return "no ICMS in " + amostra.string();
  doc.replace(ini, fim + 7 - ini, icms);

  std::string erros;
  xmlDocPtr xml = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "nfe.xml", nullptr, XML_PARSE_NONET);
  if (!xml) return "not well-formed";
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(esquema);
  xmlSchemaSetValidErrors(vctx, JuntarErro, JuntarErro, &erros);
  const int r = xmlSchemaValidateDoc(vctx, xml);
  xmlSchemaFreeValidCtxt(vctx);
  xmlFreeDoc(xml);
  return r == 0 ? "" : erros.empty() ? "invalid" : erros;
}

void Conferir(const Caso* casos, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    const Caso& c = casos[k];
    const Resultado r = Escrever(c);
    EXPECT_EQ(SemICMS(r.xml), c.xml) << c.nome;
    EXPECT_EQ(r.alertas, c.alertas) << c.nome;
    if (c.esquema) {
      EXPECT_EQ(ValidarNoDocumento(r.xml), "") << c.nome;
    }
  }
}

// ---- common field texts of the expectations ----
const std::string kOrig0 = "<orig>0</orig>";
std::string Cst(const char* c) { return kOrig0 + "<CST>" + c + "</CST>"; }

TEST(GerarICMS, NormalRegimeGroups00To51) {
  const Caso casos[] = {
      {.nome = "00 at 4.00 writes pFCP and vFCP, never vBCFCP",
       .esquema = true,
       .valores = [](TICMS& i) { i.vBC = 100; i.pICMS = 18; i.vICMS = 18; i.vBCFCP = 100; i.pFCP = 2; i.vFCP = 2; },
       .xml = "<ICMS00>" + Cst("00") + "<modBC>0</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"
              "<pFCP>2.0000</pFCP><vFCP>2.00</vFCP></ICMS00>"},
      {.nome = "00 at 4.00 with only vBCFCP writes no FCP",
       .esquema = true,
       .valores = [](TICMS& i) { i.vBCFCP = 100; },
       .xml = "<ICMS00>" + Cst("00") + "<modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMS>0.00</vICMS></ICMS00>"},
      {.nome = "00 at 3.10: rates with four decimals, no FCP",
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vBC = 100; i.pICMS = 18; i.vICMS = 18; i.pFCP = 2; i.vFCP = 2; },
       .xml = "<ICMS00>" + Cst("00") + "<modBC>0</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"
              "</ICMS00>"},
      {.nome = "00 at 3.00: rates with two decimals",
       .versao = 3.00,
       .valores = [](TICMS& i) { i.vBC = 100; i.pICMS = 18.25; i.vICMS = 18.25; i.modBC = TqzdDeterminacaoBaseIcms::dbiValorOperacao; },
       .xml = "<ICMS00>" + Cst("00") + "<modBC>3</modBC><vBC>100.00</vBC><pICMS>18.25</pICMS><vICMS>18.25</vICMS>"
              "</ICMS00>"},
      {.nome = "10 with FCP, ST, FCP-ST and ST relief; no partition, no relief",
       .esquema = true,
       .cst = cst10,
       .valores =
           [](TICMS& i) {
             i.vBC = 100; i.pRedBC = 10; i.pICMS = 18; i.vICMS = 18;
             i.vBCFCP = 100; i.pFCP = 2; i.vFCP = 2;
             i.modBCST = TqzdDeterminacaoBaseIcmsST::dbisMargemValorAgregado; i.pMVAST = 40; i.vBCST = 140;
             i.pICMSST = 18; i.vICMSST = 7.2;
             i.vBCFCPST = 140; i.pFCPST = 2; i.vFCPST = 2.8;
             i.vICMSSTDeson = 5; i.motDesICMSST = TqzdMotivoDesoneracaoICMS::mdiOutros;
             i.vICMSDeson = 3;
           },
       .xml = "<ICMS10>" + Cst("10") + "<modBC>0</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"
              "<vBCFCP>100.00</vBCFCP><pFCP>2.0000</pFCP><vFCP>2.00</vFCP>"
              "<modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST>"
              "<vICMSST>7.20</vICMSST><vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST>"
              "<vICMSSTDeson>5.00</vICMSSTDeson><motDesICMSST>9</motDesICMSST></ICMS10>"},
      {.nome = "10 with UFST: pRedBC left out when zero, pBCOp written at zero after FCP-ST, flagged",
       .cst = cst10,
       .valores = [](TICMS& i) { i.UFST = "SP"; i.vBCST = 10; i.vFCPST = 1; },
       .xml = "<ICMS10>" + Cst("10") + "<modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMS>0.00</vICMS>"
              "<modBCST>0</modBCST><vBCST>10.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST>"
              "<vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>1.00</vFCPST>"
              "<pBCOp>0.0000</pBCOp><UFST>SP</UFST></ICMS10>",
       .alertas = kPartilhaForaDoGrupo},
      {.nome = "10 with pBCOp writes pRedBC with two decimals, flagged",
       .cst = cst10,
       .valores = [](TICMS& i) { i.pBCOp = 60; i.pRedBC = 12.5; i.UFST = "RJ"; },
       .xml = "<ICMS10>" + Cst("10") + "<modBC>0</modBC><vBC>0.00</vBC><pRedBC>12.50</pRedBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST>"
              "<vICMSST>0.00</vICMSST><pBCOp>60.0000</pBCOp><UFST>RJ</UFST></ICMS10>",
       .alertas = kPartilhaForaDoGrupo},
      {.nome = "Part10: empty UFST with its alert, zero pBCOp, relief with indDeduzDeson at 4.00",
       .cst = cstPart10,
       .valores =
           [](TICMS& i) {
             i.vICMSDeson = 3; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros;
             i.indDeduzDeson = TIndicadorEx::tieSim;
           },
       .xml = "<ICMSPart>" + Cst("10") + "<modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMS>0.00</vICMS>"
              "<modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST>"
              "<pBCOp>0.0000</pBCOp><UFST></UFST>"
              "<vICMSDeson>3.00</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>1</indDeduzDeson></ICMSPart>",
       .alertas = Alerta("N24", "UFST", "UF para qual é devido o ICMS ST", "Nenhum valor informado")},
      {.nome = "Part10 at 3.10 has no relief",
       .cst = cstPart10,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vICMSDeson = 3; i.UFST = "SP"; i.pRedBC = 5; },
       .xml = "<ICMSPart>" + Cst("10") + "<modBC>0</modBC><vBC>0.00</vBC><pRedBC>5.00</pRedBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST>"
              "<vICMSST>0.00</vICMSST><pBCOp>0.0000</pBCOp><UFST>SP</UFST></ICMSPart>"},
      {.nome = "20 at 3.10: relief without indDeduzDeson",
       .cst = cst20,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.pRedBC = 33.33; i.vICMSDeson = 4; i.indDeduzDeson = TIndicadorEx::tieNao; },
       .xml = "<ICMS20>" + Cst("20") + "<modBC>0</modBC><pRedBC>33.3300</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><vICMSDeson>4.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS20>"},
      {.nome = "20 at 4.00: FCP and relief with indDeduzDeson 0",
       .esquema = true,
       .cst = cst20,
       .valores = [](TICMS& i) { i.pFCP = 1; i.vICMSDeson = 4; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros; i.indDeduzDeson = TIndicadorEx::tieNao; },
       .xml = "<ICMS20>" + Cst("20") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><vBCFCP>0.00</vBCFCP><pFCP>1.0000</pFCP><vFCP>0.00</vFCP>"
              "<vICMSDeson>4.00</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>0</indDeduzDeson></ICMS20>"},
      {.nome = "Part20 at 3.10: the group of CST 20, without relief",
       .cst = cstPart20,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; },
       .xml = "<ICMS20>" + Cst("20") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS></ICMS20>"},
      {.nome = "Part20 at 4.00: relief",
       .esquema = true,
       .cst = cstPart20,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros; },
       .xml = "<ICMS20>" + Cst("20") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><vICMSDeson>4.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS20>"},
      {.nome = "30 at 3.00: no relief",
       .cst = cst30,
       .versao = 3.00,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; i.pMVAST = 30; },
       .xml = "<ICMS30>" + Cst("30") + "<modBCST>0</modBCST><pMVAST>30.00</pMVAST><vBCST>0.00</vBCST>"
              "<pICMSST>0.00</pICMSST><vICMSST>0.00</vICMSST></ICMS30>"},
      {.nome = "30 at 4.00: FCP-ST and relief",
       .esquema = true,
       .cst = cst30,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros; i.pFCPST = 2; i.pRedBCST = 10; },
       .xml = "<ICMS30>" + Cst("30") + "<modBCST>0</modBCST><pRedBCST>10.0000</pRedBCST><vBCST>0.00</vBCST>"
              "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><vBCFCPST>0.00</vBCFCPST><pFCPST>2.0000</pFCPST>"
              "<vFCPST>0.00</vFCPST><vICMSDeson>4.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS30>"},
      {.nome = "40 at 4.00 without relief: origin and CST only",
       .esquema = true,
       .cst = cst40,
       .valores = [](TICMS& i) { i.vICMS = 10; },
       .xml = "<ICMS40>" + Cst("40") + "</ICMS40>"},
      {.nome = "41 at 4.00: relief under the IDs N13a to N13c",
       .cst = cst41,
       .valores =
           [](TICMS& i) {
             i.vICMSDeson = 7; i.motDesICMS = static_cast<TqzdMotivoDesoneracaoICMS>(kAusente);
             i.indDeduzDeson = TIndicadorEx::tieSim;
           },
       .xml = "<ICMS40>" + Cst("41") + "<vICMSDeson>7.00</vICMSDeson><motDesICMS></motDesICMS>"
              "<indDeduzDeson>1</indDeduzDeson></ICMS40>",
       .alertas = Alerta("N13b", "motDesICMS", "Motivo da desoneração do ICMS", "Nenhum valor informado")},
      {.nome = "50 at 2.00: vICMS and a one-character motDesICMS",
       .cst = cst50,
       .versao = 2.00,
       .valores = [](TICMS& i) { i.vICMS = 10; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiSolicitadoFisco; },
       .xml = "<ICMS40>" + Cst("50") + "<vICMS>10.00</vICMS><motDesICMS>90</motDesICMS></ICMS40>",
       .alertas = Alerta("N28", "motDesICMS", "Motivo da desoneração do ICMS",
                         "Tamanho maior que o máximo permitido [90]")},
      {.nome = "40 at 2.00 with zero vICMS: no motDesICMS",
       .cst = cst40,
       .versao = 2.00,
       .valores = [](TICMS& i) { i.vICMSDeson = 3; },
       .xml = "<ICMS40>" + Cst("40") + "</ICMS40>"},
      {.nome = "51 in São Paulo writes every deferral field at zero",
       .esquema = true,
       .cst = cst51,
       .cUF = 35,
       .xml = "<ICMS51>" + Cst("51") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51>"},
      {.nome = "51 in Rio de Janeiro without modBC",
       .esquema = true,
       .cst = cst51,
       .cUF = 33,
       .valores = [](TICMS& i) { i.modBC = TqzdDeterminacaoBaseIcms::dbiNenhum; },
       .xml = "<ICMS51>" + Cst("51") + "<pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51>"},
      {.nome = "51 in Paraná at 3.00 with two decimals",
       .cst = cst51,
       .versao = 3.00,
       .cUF = 41,
       .valores = [](TICMS& i) { i.pDif = 33.33; },
       .xml = "<ICMS51>" + Cst("51") + "<modBC>0</modBC><pRedBC>0.00</pRedBC><vBC>0.00</vBC><pICMS>0.00</pICMS>"
              "<vICMSOp>0.00</vICMSOp><pDif>33.33</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51>"},
      {.nome = "51 in Rio Grande do Sul: modBC and the non-zero numbers, FCP and FCP deferral",
       .esquema = true,
       .cst = cst51,
       .cUF = 43,
       .valores =
           [](TICMS& i) {
             i.vBC = 100; i.pICMS = 12; i.vICMSOp = 12; i.pDif = 100; i.vICMSDif = 12;
             i.cBenefRBC = "RS123456"; i.pFCP = 2; i.pFCPDif = 100; i.vFCPDif = 2;
           },
       .xml = "<ICMS51>" + Cst("51") + "<modBC>0</modBC><cBenefRBC>RS123456</cBenefRBC><vBC>100.00</vBC>"
              "<pICMS>12.0000</pICMS><vICMSOp>12.00</vICMSOp><pDif>100.0000</pDif><vICMSDif>12.00</vICMSDif>"
              "<vBCFCP>0.00</vBCFCP><pFCP>2.0000</pFCP><vFCP>0.00</vFCP>"
              "<pFCPDif>100.0000</pFCPDif><vFCPDif>2.00</vFCPDif></ICMS51>"},
      {.nome = "51 in Rio Grande do Sul without modBC and with a short cBenefRBC",
       .cst = cst51,
       .cUF = 43,
       .valores = [](TICMS& i) { i.modBC = TqzdDeterminacaoBaseIcms::dbiNenhum; i.cBenefRBC = "RS12345"; i.vFCPEfet = 1; },
       .xml = "<ICMS51>" + Cst("51") + "<cBenefRBC>RS12345</cBenefRBC>"
              "<pFCPDif>0.0000</pFCPDif><vFCPDif>0.00</vFCPDif><vFCPEfet>1.00</vFCPEfet></ICMS51>",
       .alertas = Alerta("N14a", "cBenefRBC", "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.",
                         "Tamanho menor que o mínimo permitido [RS12345]")},
  };
  Conferir(casos, std::size(casos));
}

const std::string kRetidoZero = "<vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSubstituto>0.00</vICMSSubstituto>"
                                "<vICMSSTRet>0.00</vICMSSTRet>";
const std::string kEfetivoZero = "<pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet>"
                                 "<vICMSEfet>0.00</vICMSEfet>";
const std::string kDestinoZero = "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest>";

TEST(GerarICMS, NormalRegimeGroups60To90AndRepass) {
  const Caso casos[] = {
      {.nome = "60 at 4.00 with nothing retained and no forcing: origin and CST only",
       .esquema = true,
       .cst = cst60,
       .xml = "<ICMS60>" + Cst("60") + "</ICMS60>"},
      {.nome = "60 at 4.00 forcing 938 always: the retained fields at zero",
       .esquema = true,
       .cst = cst60,
       .forcar938 = fgtSempre,
       .xml = "<ICMS60>" + Cst("60") + kRetidoZero + "</ICMS60>"},
      {.nome = "60 forcing 938 in production only, in a production document",
       .cst = cst60,
       .tpAmb = taProducao,
       .forcar938 = fgtSomenteProducao,
       .xml = "<ICMS60>" + Cst("60") + kRetidoZero + "</ICMS60>"},
      {.nome = "60 forcing 938 in production only, in a test document, with vICMSSubstituto",
       .esquema = true,
       .cst = cst60,
       .tpAmb = taHomologacao,
       .forcar938 = fgtSomenteProducao,
       .valores = [](TICMS& i) { i.vICMSSubstituto = 5; },
       .xml = "<ICMS60>" + Cst("60") +
              "<vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSubstituto>5.00</vICMSSubstituto>"
              "<vICMSSTRet>0.00</vICMSSTRet></ICMS60>"},
      {.nome = "60 forcing 938 in test only, in a test document",
       .cst = cst60,
       .tpAmb = taHomologacao,
       .forcar938 = fgtSomenteHomologacao,
       .xml = "<ICMS60>" + Cst("60") + kRetidoZero + "</ICMS60>"},
      {.nome = "60 forcing 938 in test only, in a production document",
       .cst = cst60,
       .tpAmb = taProducao,
       .forcar938 = fgtSomenteHomologacao,
       .xml = "<ICMS60>" + Cst("60") + "</ICMS60>"},
      {.nome = "60 at 3.10: vBCSTRet and vICMSSTRet only",
       .cst = cst60,
       .versao = 3.10,
       .indFinal = cfConsumidorFinal,
       .forcar906 = fgtSempre,
       .valores = [](TICMS& i) { i.vICMSSTRet = 5; i.pST = 18; i.vFCPSTRet = 1; i.vICMSEfet = 2; },
       .xml = "<ICMS60>" + Cst("60") + "<vBCSTRet>0.00</vBCSTRet><vICMSSTRet>5.00</vICMSSTRet></ICMS60>"},
      {.nome = "60 at 4.00 for a final consumer forcing 906: the effective fields at zero",
       .esquema = true,
       .cst = cst60,
       .indFinal = cfConsumidorFinal,
       .forcar906 = fgtSempre,
       .xml = "<ICMS60>" + Cst("60") + kEfetivoZero + "</ICMS60>"},
      {.nome = "60 at 4.00 not for a final consumer: 906 forces nothing",
       .cst = cst60,
       .indFinal = cfNao,
       .forcar906 = fgtSempre,
       .xml = "<ICMS60>" + Cst("60") + "</ICMS60>"},
      {.nome = "60 at 4.00 with retained FCP-ST (vBCFCPSTRet under N23a) and effective values",
       .esquema = true,
       .cst = cst60,
       .valores =
           [](TICMS& i) {
             i.vBCSTRet = 100; i.pST = 18; i.vICMSSTRet = 18; i.vBCFCPSTRet = 100; i.pFCPSTRet = 2;
             i.vFCPSTRet = 2; i.vBCEfet = 100; i.pICMSEfet = 18; i.vICMSEfet = 18;
           },
       .xml = "<ICMS60>" + Cst("60") +
              "<vBCSTRet>100.00</vBCSTRet><pST>18.0000</pST><vICMSSTRet>18.00</vICMSSTRet>"
              "<vBCFCPSTRet>100.00</vBCFCPSTRet><pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>2.00</vFCPSTRet>"
              "<pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>100.00</vBCEfet><pICMSEfet>18.0000</pICMSEfet>"
              "<vICMSEfet>18.00</vICMSEfet></ICMS60>"},
      {.nome = "60 before 2.00: vBCST and vICMSST",
       .cst = cst60,
       .versao = 1.10,
       .valores = [](TICMS& i) { i.vBCST = 10; i.vICMSSTRet = 5; },
       .xml = "<ICMS60>" + Cst("60") + "<vBCST>10.00</vBCST><vICMSST>0.00</vICMSST></ICMS60>"},
      {.nome = "70 at 3.00: relief without indDeduzDeson, rates with two decimals",
       .cst = cst70,
       .versao = 3.00,
       .valores = [](TICMS& i) { i.vICMSDeson = 2; i.pRedBC = 10; i.indDeduzDeson = TIndicadorEx::tieSim; },
       .xml = "<ICMS70>" + Cst("70") + "<modBC>0</modBC><pRedBC>10.00</pRedBC><vBC>0.00</vBC><pICMS>0.00</pICMS>"
              "<vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.00</pICMSST>"
              "<vICMSST>0.00</vICMSST><vICMSDeson>2.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS70>"},
      {.nome = "70 at 4.00: FCP under N23a, N23b and N23d, relief, then ST relief",
       .cst = cst70,
       .valores =
           [](TICMS& i) {
             i.pFCP = 123456; i.vICMSDeson = 2; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros;
             i.indDeduzDeson = TIndicadorEx::tieNao; i.vICMSSTDeson = 1;
             i.motDesICMSST = TqzdMotivoDesoneracaoICMS::mdiOutros; i.vFCPST = 1;
           },
       .xml = "<ICMS70>" + Cst("70") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><vBCFCP>0.00</vBCFCP><pFCP>123456.0000</pFCP><vFCP>0.00</vFCP>"
              "<modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST>"
              "<vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>1.00</vFCPST>"
              "<vICMSDeson>2.00</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>0</indDeduzDeson>"
              "<vICMSSTDeson>1.00</vICMSSTDeson><motDesICMSST>9</motDesICMSST></ICMS70>",
       .alertas = Alerta("N23b", "pFCP", "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
                         "Tamanho maior que o máximo permitido [123456]")},
      {.nome = "70 at 4.00 as the schema has it",
       .esquema = true,
       .cst = cst70,
       .valores = [](TICMS& i) { i.vBC = 100; i.pRedBC = 10; i.pICMS = 12; i.vICMS = 10.8; i.pFCP = 2; i.vFCP = 1.8; },
       .xml = "<ICMS70>" + Cst("70") + "<modBC>0</modBC><pRedBC>10.0000</pRedBC><vBC>100.00</vBC>"
              "<pICMS>12.0000</pICMS><vICMS>10.80</vICMS><vBCFCP>0.00</vBCFCP><pFCP>2.0000</pFCP>"
              "<vFCP>1.80</vFCP><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST>"
              "<vICMSST>0.00</vICMSST></ICMS70>"},
      {.nome = "90 with a rate but no base or value: no own-ICMS field",
       .esquema = true,
       .cst = cst90,
       .valores = [](TICMS& i) { i.pICMS = 18; i.pRedBC = 10; },
       .xml = "<ICMS90>" + Cst("90") + "</ICMS90>"},
      {.nome = "90 at 4.00 with every block; vFCP alone brings the zero vBCFCP and pFCP; UFST flagged",
       .cst = cst90,
       .valores =
           [](TICMS& i) {
             i.vBC = 100; i.cBenefRBC = "SP123456"; i.pICMS = 12; i.vICMSOp = 12; i.pDif = 50; i.vICMSDif = 6;
             i.vICMS = 6; i.vFCP = 1; i.pFCPDif = 10; i.pICMSST = 18; i.pMVAST = 40; i.vFCPST = 1;
             i.vICMSDeson = 2; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros; i.UFST = "SP";
             i.vICMSSTDeson = 1; i.motDesICMSST = TqzdMotivoDesoneracaoICMS::mdiOutros;
           },
       .xml = "<ICMS90>" + Cst("90") + "<modBC>0</modBC><vBC>100.00</vBC><cBenefRBC>SP123456</cBenefRBC>"
              "<pICMS>12.0000</pICMS><vICMSOp>12.00</vICMSOp><pDif>50.0000</pDif><vICMSDif>6.00</vICMSDif>"
              "<vICMS>6.00</vICMS><vBCFCP>0.00</vBCFCP><pFCP>0.0000</pFCP><vFCP>1.00</vFCP>"
              "<pFCPDif>10.0000</pFCPDif><vFCPDif>0.00</vFCPDif>"
              "<modBCST>0</modBCST><pMVAST>40.00</pMVAST><vBCST>0.00</vBCST><pICMSST>18.0000</pICMSST>"
              "<vICMSST>0.00</vICMSST><vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>1.00</vFCPST>"
              "<vICMSDeson>2.00</vICMSDeson><motDesICMS>9</motDesICMS><pBCOp>0.0000</pBCOp><UFST>SP</UFST>"
              "<vICMSSTDeson>1.00</vICMSSTDeson><motDesICMSST>9</motDesICMSST></ICMS90>",
       .alertas = kPartilhaForaDoGrupo},
      {.nome = "90 at 4.00 with vFCP and vFCPST alone, as the schema has it",
       .esquema = true,
       .cst = cst90,
       .valores = [](TICMS& i) { i.vBC = 100; i.pICMS = 12; i.vICMS = 12; i.vFCP = 1; i.vBCST = 10; i.vFCPST = 1; },
       .xml = "<ICMS90>" + Cst("90") + "<modBC>0</modBC><vBC>100.00</vBC><pICMS>12.0000</pICMS><vICMS>12.00</vICMS>"
              "<vBCFCP>0.00</vBCFCP><pFCP>0.0000</pFCP><vFCP>1.00</vFCP><modBCST>0</modBCST><vBCST>10.00</vBCST>"
              "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST>"
              "<vFCPST>1.00</vFCPST></ICMS90>"},
      {.nome = "90 at 4.00 as the schema has it",
       .esquema = true,
       .cst = cst90,
       .valores =
           [](TICMS& i) {
             i.vBC = 100; i.pRedBC = 10; i.pICMS = 12; i.vICMSOp = 12; i.pDif = 50; i.vICMSDif = 6; i.vICMS = 6;
             i.vBCFCP = 100; i.pFCP = 2; i.vFCP = 2; i.pFCPDif = 50; i.vFCPDif = 1; i.vFCPEfet = 1;
             i.vBCST = 10; i.pICMSST = 18; i.vICMSST = 1.8;
           },
       .xml = "<ICMS90>" + Cst("90") + "<modBC>0</modBC><vBC>100.00</vBC><pRedBC>10.0000</pRedBC><pICMS>12.0000</pICMS>"
              "<vICMSOp>12.00</vICMSOp><pDif>50.0000</pDif><vICMSDif>6.00</vICMSDif><vICMS>6.00</vICMS>"
              "<vBCFCP>100.00</vBCFCP><pFCP>2.0000</pFCP><vFCP>2.00</vFCP><pFCPDif>50.0000</pFCPDif>"
              "<vFCPDif>1.00</vFCPDif><vFCPEfet>1.00</vFCPEfet><modBCST>0</modBCST><vBCST>10.00</vBCST>"
              "<pICMSST>18.0000</pICMSST><vICMSST>1.80</vICMSST></ICMS90>"},
      {.nome = "Part90 with the same values: no deferral rows, no FCP, no FCP-ST, partition before relief",
       .cst = cstPart90,
       .valores =
           [](TICMS& i) {
             i.vBC = 100; i.cBenefRBC = "SP123456"; i.pICMS = 12; i.vICMSOp = 12; i.pDif = 50; i.vICMSDif = 6;
             i.vICMS = 6; i.vFCP = 1; i.pFCPDif = 10; i.pICMSST = 18; i.pMVAST = 40; i.vFCPST = 1;
             i.vICMSDeson = 2; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros; i.UFST = "SP";
             i.vICMSSTDeson = 1; i.motDesICMSST = TqzdMotivoDesoneracaoICMS::mdiOutros;
           },
       .xml = "<ICMSPart>" + Cst("90") + "<modBC>0</modBC><vBC>100.00</vBC><cBenefRBC>SP123456</cBenefRBC>"
              "<pICMS>12.0000</pICMS><vICMS>6.00</vICMS><pFCPDif>10.0000</pFCPDif><vFCPDif>0.00</vFCPDif>"
              "<modBCST>0</modBCST><pMVAST>40.00</pMVAST><vBCST>0.00</vBCST><pICMSST>18.0000</pICMSST>"
              "<vICMSST>0.00</vICMSST><pBCOp>0.0000</pBCOp><UFST>SP</UFST>"
              "<vICMSDeson>2.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMSPart>"},
      {.nome = "Part90 with relief as the schema has it",
       .esquema = true,
       .cst = cstPart90,
       .valores =
           [](TICMS& i) {
             i.vBC = 100; i.pICMS = 12; i.vICMS = 12; i.vBCST = 28; i.pICMSST = 18; i.vICMSST = 1.44;
             i.pBCOp = 50; i.UFST = "RJ"; i.vICMSDeson = 0.5; i.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros;
           },
       .xml = "<ICMSPart>" + Cst("90") + "<modBC>0</modBC><vBC>100.00</vBC><pICMS>12.0000</pICMS><vICMS>12.00</vICMS>"
              "<modBCST>0</modBCST><vBCST>28.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>1.44</vICMSST>"
              "<pBCOp>50.0000</pBCOp><UFST>RJ</UFST><vICMSDeson>0.50</vICMSDeson><motDesICMS>9</motDesICMS></ICMSPart>"},
      {.nome = "Part90 with an empty UFST: pBCOp and an empty UFST with its alert",
       .cst = cstPart90,
       .xml = "<ICMSPart>" + Cst("90") + "<pBCOp>0.0000</pBCOp><UFST></UFST></ICMSPart>",
       .alertas = Alerta("N24", "UFST", "UF para qual é devido o ICMS ST", "Nenhum valor informado")},
      {.nome = "90 at 3.00: no relief, rates with two decimals",
       .cst = cst90,
       .versao = 3.00,
       .valores = [](TICMS& i) { i.vBC = 10; i.pICMS = 10; i.vICMS = 1; i.vICMSDeson = 2; },
       .xml = "<ICMS90>" + Cst("90") + "<modBC>0</modBC><vBC>10.00</vBC><pICMS>10.00</pICMS><vICMS>1.00</vICMS>"
              "</ICMS90>"},
      {.nome = "90 at 3.10: relief without indDeduzDeson",
       .cst = cst90,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vICMSDeson = 2; i.vICMSOp = 1; i.vICMS = 1; },
       .xml = "<ICMS90>" + Cst("90") + "<modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMS>1.00</vICMS>"
              "<vICMSDeson>2.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS90>"},
      {.nome = "Rep41 at 4.00 with nothing filled",
       .esquema = true,
       .cst = cstRep41,
       .xml = "<ICMSST>" + Cst("41") + "<vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>" + kDestinoZero +
              "</ICMSST>"},
      {.nome = "Rep41 at 4.00 forcing 938: pST and vICMSSubstituto at zero",
       .esquema = true,
       .cst = cstRep41,
       .forcar938 = fgtSempre,
       .xml = "<ICMSST>" + Cst("41") + kRetidoZero + kDestinoZero + "</ICMSST>"},
      {.nome = "Rep60 at 3.10 is named ICMS60 and writes the retained FCP at any version",
       .cst = cstRep60,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vFCPSTRet = 1; i.pST = 18; },
       .xml = "<ICMS60>" + Cst("60") + "<vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
              "<vFCPSTRet>1.00</vFCPSTRet>" + kDestinoZero + "</ICMS60>"},
      {.nome = "Rep60 at 4.00 for a final consumer, forcing 906 in production, in production",
       .esquema = true,
       .cst = cstRep60,
       .indFinal = cfConsumidorFinal,
       .tpAmb = taProducao,
       .forcar906 = fgtSomenteProducao,
       .valores = [](TICMS& i) { i.pST = 18; i.vBCFCPSTRet = 10; i.pFCPSTRet = 2; i.vFCPSTRet = 0.2; },
       .xml = "<ICMSST>" + Cst("60") + "<vBCSTRet>0.00</vBCSTRet><pST>18.0000</pST><vICMSSTRet>0.00</vICMSSTRet>"
              "<vBCFCPSTRet>10.00</vBCFCPSTRet><pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>0.20</vFCPSTRet>" +
              kDestinoZero + kEfetivoZero + "</ICMSST>"},
      {.nome = "Rep60 at 4.00 for a final consumer, forcing 906 in production, in a test document",
       .cst = cstRep60,
       .indFinal = cfConsumidorFinal,
       .tpAmb = taHomologacao,
       .forcar906 = fgtSomenteProducao,
       .xml = "<ICMSST>" + Cst("60") + "<vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>" + kDestinoZero +
              "</ICMSST>"},
  };
  Conferir(casos, std::size(casos));
}

TEST(GerarICMS, ChoiceOfTheGroup) {
  const Caso casos[] = {
      {.nome = "Simples Nacional over its gross-revenue limit writes the normal-regime group",
       .esquema = true,
       .crt = crtSimplesExcessoReceita,
       .cst = cst40,
       .csosn = csosn102,
       .xml = "<ICMS40>" + Cst("40") + "</ICMS40>"},
      {.nome = "80 and 81: origin and CST only",
       .cst = cst80,
       .xml = "<ICMS80>" + Cst("80") + "</ICMS80>"},
      {.nome = "81", .cst = cst81, .xml = "<ICMS81>" + Cst("81") + "</ICMS81>"},
      {.nome = "a CST without a group of its own is written as it stands and alerted",
       .cst = cst45,
       .xml = "<ICMS>" + Cst("45") + "</ICMS>",
       .alertas = Alerta("N12", "CST", "Código da situação tributária", "Conteúdo inválido")},
      {.nome = "an empty CST",
       .cst = cstVazio,
       .xml = "<ICMS>" + kOrig0 + "<CST></CST></ICMS>",
       .alertas = Alerta("N12", "CST", "Código da situação tributária", "Nenhum valor informado")},
      {.nome = "a Simples Nacional emitter with CST 61 writes the single-phase group",
       .esquema = true,
       .crt = crtSimplesNacional,
       .cst = cst61,
       .csosn = csosn102,
       .xml = "<ICMS61>" + Cst("61") + "<qBCMonoRet>0.0000</qBCMonoRet><adRemICMSRet>0.0000</adRemICMSRet>"
              "<vICMSMonoRet>0.00</vICMSMonoRet></ICMS61>"},
      {.nome = "a Simples Nacional emitter with CST 02 writes the single-phase group",
       .crt = crtMEI,
       .cst = cst02,
       .csosn = csosn101,
       .xml = "<ICMS02>" + Cst("02") + "<qBCMono>0.0000</qBCMono><adRemICMS>0.0000</adRemICMS>"
              "<vICMSMono>0.00</vICMSMono></ICMS02>"},
      {.nome = "a Simples Nacional emitter with a normal CST writes the CSOSN group",
       .crt = crtSimplesNacional,
       .cst = cst00,
       .csosn = csosn400,
       .xml = "<ICMSSN102>" + kOrig0 + "<CSOSN>400</CSOSN></ICMSSN102>"},
  };
  Conferir(casos, std::size(casos));
}

TEST(GerarICMS, SimplesNacionalGroups) {
  const Caso casos[] = {
      {.nome = "101 with zero credit writes both credit fields",
       .esquema = true,
       .crt = crtSimplesNacional,
       .csosn = csosn101,
       .xml = "<ICMSSN101>" + kOrig0 + "<CSOSN>101</CSOSN><pCredSN>0.0000</pCredSN><vCredICMSSN>0.00</vCredICMSSN>"
              "</ICMSSN101>"},
      {.nome = "101 with an empty origin writes it empty, with its alert",
       .crt = crtSimplesNacional,
       .csosn = csosn101,
       .valores = [](TICMS& i) { i.orig = TOrigemMercadoria::oeVazio; i.pCredSN = 1.25; i.vCredICMSSN = 1.25; },
       .xml = "<ICMSSN101><orig></orig><CSOSN>101</CSOSN><pCredSN>1.2500</pCredSN><vCredICMSSN>1.25</vCredICMSSN>"
              "</ICMSSN101>",
       .alertas = Alerta("N11", "orig", "Origem da mercadoria", "Nenhum valor informado")},
      {.nome = "101 at 3.00: credit rate with two decimals",
       .crt = crtSimplesNacional,
       .csosn = csosn101,
       .versao = 3.00,
       .valores = [](TICMS& i) { i.pCredSN = 1.25; },
       .xml = "<ICMSSN101>" + kOrig0 + "<CSOSN>101</CSOSN><pCredSN>1.25</pCredSN><vCredICMSSN>0.00</vCredICMSSN>"
              "</ICMSSN101>"},
      {.nome = "MEI with 102 and an empty origin: no origin",
       .crt = crtMEI,
       .csosn = csosn102,
       .valores = [](TICMS& i) { i.orig = TOrigemMercadoria::oeVazio; },
       .xml = "<ICMSSN102><CSOSN>102</CSOSN></ICMSSN102>"},
      {.nome = "103 in the group 102",
       .esquema = true,
       .crt = crtSimplesNacional,
       .csosn = csosn103,
       .valores = [](TICMS& i) { i.vBC = 10; i.pCredSN = 1; },
       .xml = "<ICMSSN102>" + kOrig0 + "<CSOSN>103</CSOSN></ICMSSN102>"},
      {.nome = "300 in the group 102",
       .crt = crtSimplesNacional,
       .csosn = csosn300,
       .xml = "<ICMSSN102>" + kOrig0 + "<CSOSN>300</CSOSN></ICMSSN102>"},
      {.nome = "201 at 4.00: ST, FCP-ST, credit",
       .esquema = true,
       .crt = crtSimplesNacional,
       .csosn = csosn201,
       .valores =
           [](TICMS& i) {
             i.modBCST = TqzdDeterminacaoBaseIcmsST::dbisMargemValorAgregado; i.pMVAST = 40; i.vBCST = 140;
             i.pICMSST = 18; i.vICMSST = 7.2; i.pFCPST = 2; i.vFCPST = 2.8; i.pCredSN = 1.5; i.vCredICMSSN = 1.5;
           },
       .xml = "<ICMSSN201>" + kOrig0 + "<CSOSN>201</CSOSN><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
              "<vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST><vBCFCPST>0.00</vBCFCPST>"
              "<pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST><pCredSN>1.5000</pCredSN>"
              "<vCredICMSSN>1.50</vCredICMSSN></ICMSSN201>"},
      {.nome = "201 at 3.10: no FCP-ST",
       .crt = crtSimplesNacional,
       .csosn = csosn201,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vFCPST = 2.8; },
       .xml = "<ICMSSN201>" + kOrig0 + "<CSOSN>201</CSOSN><modBCST>0</modBCST><vBCST>0.00</vBCST>"
              "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><pCredSN>0.0000</pCredSN>"
              "<vCredICMSSN>0.00</vCredICMSSN></ICMSSN201>"},
      {.nome = "203 in the group 202: ST and FCP-ST",
       .esquema = true,
       .crt = crtSimplesNacional,
       .csosn = csosn203,
       .valores = [](TICMS& i) { i.vBCFCPST = 100; i.pCredSN = 1; },
       .xml = "<ICMSSN202>" + kOrig0 + "<CSOSN>203</CSOSN><modBCST>0</modBCST><vBCST>0.00</vBCST>"
              "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><vBCFCPST>100.00</vBCFCPST><pFCPST>0.0000</pFCPST>"
              "<vFCPST>0.00</vFCPST></ICMSSN202>"},
      {.nome = "500 at 3.10: vBCSTRet and vICMSSTRet only",
       .crt = crtSimplesNacional,
       .csosn = csosn500,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vICMSSTRet = 5; i.vFCPSTRet = 1; },
       .xml = "<ICMSSN500>" + kOrig0 + "<CSOSN>500</CSOSN><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>5.00</vICMSSTRet>"
              "</ICMSSN500>"},
      {.nome = "500 at 4.00 forcing 938: the retained fields at zero",
       .esquema = true,
       .crt = crtSimplesNacional,
       .csosn = csosn500,
       .forcar938 = fgtSempre,
       .xml = "<ICMSSN500>" + kOrig0 + "<CSOSN>500</CSOSN>" + kRetidoZero + "</ICMSSN500>"},
      {.nome = "500 at 4.00: retained FCP-ST with vBCFCPSTRet under N27a, effective fields forced by 906",
       .crt = crtSimplesNacional,
       .csosn = csosn500,
       .indFinal = cfConsumidorFinal,
       .forcar906 = fgtSempre,
       .valores = [](TICMS& i) { i.vBCFCPSTRet = 1e13; },
       .xml = "<ICMSSN500>" + kOrig0 + "<CSOSN>500</CSOSN><vBCFCPSTRet>10000000000000.00</vBCFCPSTRet>"
              "<pFCPSTRet>0.0000</pFCPSTRet><vFCPSTRet>0.00</vFCPSTRet>" + kEfetivoZero + "</ICMSSN500>",
       .alertas = Alerta("N27a", "vBCFCPSTRet", "Valor da Base de Cálculo do FCP por Substituição Tributária",
                         "Tamanho maior que o máximo permitido [10000000000000]")},
      {.nome = "900 with nothing filled: origin and CSOSN",
       .esquema = true,
       .crt = crtSimplesNacional,
       .csosn = csosn900,
       .xml = "<ICMSSN900>" + kOrig0 + "<CSOSN>900</CSOSN></ICMSSN900>"},
      {.nome = "900 with rates alone writes no own-ICMS or ST field",
       .crt = crtSimplesNacional,
       .csosn = csosn900,
       .valores = [](TICMS& i) { i.pICMS = 18; i.pICMSST = 18; i.orig = TOrigemMercadoria::oeVazio; },
       .xml = "<ICMSSN900><CSOSN>900</CSOSN></ICMSSN900>"},
      {.nome = "900 with every block",
       .esquema = true,
       .crt = crtSimplesNacional,
       .csosn = csosn900,
       .valores =
           [](TICMS& i) {
             i.vBC = 100; i.pRedBC = 10; i.pICMS = 12; i.vICMS = 10.8; i.vBCST = 50; i.pICMSST = 18; i.vICMSST = 9;
             i.vFCPST = 1; i.pCredSN = 2;
           },
       .xml = "<ICMSSN900>" + kOrig0 + "<CSOSN>900</CSOSN><modBC>0</modBC><vBC>100.00</vBC><pRedBC>10.0000</pRedBC>"
              "<pICMS>12.0000</pICMS><vICMS>10.80</vICMS><modBCST>0</modBCST><vBCST>50.00</vBCST>"
              "<pICMSST>18.0000</pICMSST><vICMSST>9.00</vICMSST><vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST>"
              "<vFCPST>1.00</vFCPST><pCredSN>2.0000</pCredSN><vCredICMSSN>0.00</vCredICMSSN></ICMSSN900>"},
      {.nome = "an empty CSOSN: a group without number, with the empty-value alert",
       .crt = crtSimplesNacional,
       .csosn = csosnVazio,
       .xml = "<ICMSSN>" + kOrig0 + "<CSOSN></CSOSN></ICMSSN>",
       .alertas = Alerta("N12a", "CSOSN", "Código de Situação da Operação – Simples Nacional",
                         "Nenhum valor informado")},
  };
  Conferir(casos, std::size(casos));
}

TEST(GerarICMS, SinglePhaseFuelGroups) {
  const Caso casos[] = {
      {.nome = "02 with every value zero",
       .esquema = true,
       .cst = cst02,
       .xml = "<ICMS02>" + Cst("02") + "<qBCMono>0.0000</qBCMono><adRemICMS>0.0000</adRemICMS>"
              "<vICMSMono>0.00</vICMSMono></ICMS02>"},
      {.nome = "15 with a quantity: pRedAdRem at zero and motRedAdRem",
       .esquema = true,
       .cst = cst15,
       .versao = 3.10,
       .valores =
           [](TICMS& i) {
             i.qBCMono = 100; i.adRemICMS = 1.2345; i.vICMSMono = 123.45; i.qBCMonoReten = 50;
             i.adRemICMSReten = 1.5; i.vICMSMonoReten = 75;
           },
       .xml = "<ICMS15>" + Cst("15") + "<qBCMono>100.0000</qBCMono><adRemICMS>1.2345</adRemICMS>"
              "<vICMSMono>123.45</vICMSMono><qBCMonoReten>50.0000</qBCMonoReten>"
              "<adRemICMSReten>1.5000</adRemICMSReten><vICMSMonoReten>75.00</vICMSMonoReten>"
              "<pRedAdRem>0.00</pRedAdRem><motRedAdRem>1</motRedAdRem></ICMS15>"},
      {.nome = "15 without a quantity: no reduction fields even when filled",
       .cst = cst15,
       .valores = [](TICMS& i) { i.pRedAdRem = 10; i.motRedAdRem = TmotRedAdRem::motOutros; },
       .xml = "<ICMS15>" + Cst("15") + "<qBCMono>0.0000</qBCMono><adRemICMS>0.0000</adRemICMS>"
              "<vICMSMono>0.00</vICMSMono><qBCMonoReten>0.0000</qBCMonoReten>"
              "<adRemICMSReten>0.0000</adRemICMSReten><vICMSMonoReten>0.00</vICMSMonoReten></ICMS15>"},
      {.nome = "53 with only the quantity",
       .esquema = true,
       .cst = cst53,
       .valores = [](TICMS& i) { i.qBCMono = 10; },
       .xml = "<ICMS53>" + Cst("53") + "<qBCMono>10.0000</qBCMono></ICMS53>"},
      {.nome = "53 with a full deferral: pDif with two decimals",
       .esquema = true,
       .cst = cst53,
       .versao = 2.00,
       .valores =
           [](TICMS& i) {
             i.qBCMono = 10; i.adRemICMS = 1.5; i.vICMSMonoOp = 15; i.pDif = 100; i.vICMSMonoDif = 15; i.vICMSMono = 0;
           },
       .xml = "<ICMS53>" + Cst("53") + "<qBCMono>10.0000</qBCMono><adRemICMS>1.5000</adRemICMS>"
              "<vICMSMonoOp>15.00</vICMSMonoOp><pDif>100.00</pDif><vICMSMonoDif>15.00</vICMSMonoDif></ICMS53>"},
      {.nome = "53 with a partial deferral: pDif with four decimals",
       .esquema = true,
       .cst = cst53,
       .valores = [](TICMS& i) { i.qBCMono = 10; i.pDif = 33.3333; i.vICMSMono = 10; },
       .xml = "<ICMS53>" + Cst("53") + "<qBCMono>10.0000</qBCMono><pDif>33.3333</pDif><vICMSMono>10.00</vICMSMono>"
              "</ICMS53>"},
      {.nome = "61 with values",
       .esquema = true,
       .cst = cst61,
       .valores = [](TICMS& i) { i.qBCMonoRet = 1000; i.adRemICMSRet = 1.4; i.vICMSMonoRet = 1400; },
       .xml = "<ICMS61>" + Cst("61") + "<qBCMonoRet>1000.0000</qBCMonoRet><adRemICMSRet>1.4000</adRemICMSRet>"
              "<vICMSMonoRet>1400.00</vICMSMonoRet></ICMS61>"},
  };
  Conferir(casos, std::size(casos));
}

// The deferral rate of the single-phase group leaves its format in the writer's field.
TEST(GerarICMS, DeferralRateSetsTheWritersRateFormat) {
  const struct {
    double pDif;
    TOrvoTipoCampo formato;
  } casos[] = {{100, TOrvoTipoCampo::tcDe2}, {33.3333, TOrvoTipoCampo::tcDe4}, {0, TOrvoTipoCampo::tcDe4}};
  for (const auto& c : casos) {
    Caso caso{.nome = "53", .cst = cst53, .valores = [&](TICMS& i) { i.pDif = c.pDif; }};
    EXPECT_EQ(Escrever(caso).formatoAliq, c.formato) << c.pDif;
  }
  Caso outro{.nome = "00", .cst = cst00};
  EXPECT_EQ(Escrever(outro).formatoAliq, TOrvoTipoCampo::tcStr);  // other groups leave it alone
}

TEST(GerarICMS, ItemOutsideTheListRaises) {
  TNFe nfe;
  nfe.Det.New();
  TNFeXmlWriterOptions opcoes;
  EscritorDeTeste w;
  TOrvoTipoCampo formato = TOrvoTipoCampo::tcDe2;
  TNFeXmlWriterICMS escritor(w, nfe, opcoes, formato);
  EXPECT_THROW(escritor.GerarICMS(1), rtl::EListError);
  EXPECT_NE(escritor.GerarICMS(0), nullptr);
}

}  // namespace
}  // namespace orvo::nfe
