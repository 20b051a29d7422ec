#include "nfe/xml/nfe_xml_writer_icms.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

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
  return std::string("TAG:%TAGNIVEL% ID:") + id + "/" + tag + "(" + descricao + ") - " + msg + ".|";
}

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

void Conferir(const Caso* casos, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    const Caso& c = casos[k];
    const Resultado r = Escrever(c);
    EXPECT_EQ(SemICMS(r.xml), c.xml) << c.nome;
    EXPECT_EQ(r.alertas, c.alertas) << c.nome;
  }
}

// ---- common field texts of the expectations ----
const std::string kOrig0 = "<orig>0</orig>";
std::string Cst(const char* c) { return kOrig0 + "<CST>" + c + "</CST>"; }

TEST(GerarICMS, NormalRegimeGroups00To51) {
  const Caso casos[] = {
      {.nome = "00 at 4.00 writes pFCP and vFCP, never vBCFCP",
       .valores = [](TICMS& i) { i.vBC = 100; i.pICMS = 18; i.vICMS = 18; i.vBCFCP = 100; i.pFCP = 2; i.vFCP = 2; },
       .xml = "<ICMS00>" + Cst("00") + "<modBC>0</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"
              "<pFCP>2.0000</pFCP><vFCP>2.00</vFCP></ICMS00>"},
      {.nome = "00 at 4.00 with only vBCFCP writes no FCP",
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
      {.nome = "10 with UFST: pRedBC left out when zero, pBCOp written at zero after FCP-ST",
       .cst = cst10,
       .valores = [](TICMS& i) { i.UFST = "SP"; i.vBCST = 10; i.vFCPST = 1; },
       .xml = "<ICMS10>" + Cst("10") + "<modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMS>0.00</vICMS>"
              "<modBCST>0</modBCST><vBCST>10.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST>"
              "<vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>1.00</vFCPST>"
              "<pBCOp>0.0000</pBCOp><UFST>SP</UFST></ICMS10>"},
      {.nome = "10 with pBCOp writes pRedBC with two decimals",
       .cst = cst10,
       .valores = [](TICMS& i) { i.pBCOp = 60; i.pRedBC = 12.5; i.UFST = "RJ"; },
       .xml = "<ICMS10>" + Cst("10") + "<modBC>0</modBC><vBC>0.00</vBC><pRedBC>12.50</pRedBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST>"
              "<vICMSST>0.00</vICMSST><pBCOp>60.0000</pBCOp><UFST>RJ</UFST></ICMS10>"},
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
       .cst = cst20,
       .valores = [](TICMS& i) { i.pFCP = 1; i.vICMSDeson = 4; i.indDeduzDeson = TIndicadorEx::tieNao; },
       .xml = "<ICMS20>" + Cst("20") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><vBCFCP>0.00</vBCFCP><pFCP>1.0000</pFCP><vFCP>0.00</vFCP>"
              "<vICMSDeson>4.00</vICMSDeson><motDesICMS>1</motDesICMS><indDeduzDeson>0</indDeduzDeson></ICMS20>"},
      {.nome = "Part20 at 3.10: the group of CST 20, without relief",
       .cst = cstPart20,
       .versao = 3.10,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; },
       .xml = "<ICMS20>" + Cst("20") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS></ICMS20>"},
      {.nome = "Part20 at 4.00: relief",
       .cst = cstPart20,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; },
       .xml = "<ICMS20>" + Cst("20") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMS>0.00</vICMS><vICMSDeson>4.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS20>"},
      {.nome = "30 at 3.00: no relief",
       .cst = cst30,
       .versao = 3.00,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; i.pMVAST = 30; },
       .xml = "<ICMS30>" + Cst("30") + "<modBCST>0</modBCST><pMVAST>30.00</pMVAST><vBCST>0.00</vBCST>"
              "<pICMSST>0.00</pICMSST><vICMSST>0.00</vICMSST></ICMS30>"},
      {.nome = "30 at 4.00: FCP-ST and relief",
       .cst = cst30,
       .valores = [](TICMS& i) { i.vICMSDeson = 4; i.pFCPST = 2; i.pRedBCST = 10; },
       .xml = "<ICMS30>" + Cst("30") + "<modBCST>0</modBCST><pRedBCST>10.0000</pRedBCST><vBCST>0.00</vBCST>"
              "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><vBCFCPST>0.00</vBCFCPST><pFCPST>2.0000</pFCPST>"
              "<vFCPST>0.00</vFCPST><vICMSDeson>4.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS30>"},
      {.nome = "40 at 4.00 without relief: origin and CST only",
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
       .cst = cst51,
       .cUF = 35,
       .xml = "<ICMS51>" + Cst("51") + "<modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
              "<vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51>"},
      {.nome = "51 in Rio de Janeiro without modBC",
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

}  // namespace
}  // namespace orvo::nfe
