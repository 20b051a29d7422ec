#include "dfe/xml/qzd_gerador.h"

#include <gtest/gtest.h>

#include "dfe/xml/test_print.h"

#include "dfe/qzd_auxiliar.h"
#include "dfe/xml/xml_writer.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

using namespace orvo::dfe;
using orvo::rtl::Variant;
using enum TOrvoTipoCampo;

namespace {

std::string Alertas(const TGerador& g) {
  std::string out;
  for (const std::string& a : g.ListaDeAlertas) out += a + "|";
  return out;
}

class EscritorDeTeste : public TOrvoXmlWriter {
 public:
  std::unique_ptr<TOrvoXmlWriterOptions> CriarOpcoes() override { return std::make_unique<TOrvoXmlWriterOptions>(); }
  bool GerarXml() override { return true; }
};

}  // namespace

TEST(TGerador, FieldsByTypeAndOccurrence) {
  struct {
    TOrvoTipoCampo tipo;
    int16_t min, max, ocorrencias;
    Variant valor;
    std::string xml;
    std::string alerta;
  } casos[] = {
      {tcStr, 2, 10, 1, "", "<CAMPO/>", "TAG:<ide> ID:B01/CAMPO(Campo) - Nenhum valor informado.|"},
      {tcStr, 2, 10, 0, "", "", ""},
      {tcStr, 2, 10, 1, "A", "<CAMPO>A</CAMPO>",
       "TAG:<ide> ID:B01/CAMPO(Campo) - Tamanho menor que o mínimo permitido [A].|"},
      {tcDe2, 1, 13, 0, 0.0, "", ""},
      {tcDe2, 1, 13, 2, 0.0, "", ""},  // above 1 is optional too
      {tcDe2, 1, 13, 1, 0.0, "<CAMPO>0.00</CAMPO>", ""},
      {tcDe2, 1, 13, 1, 12345678901.23, "<CAMPO>12345678901.23</CAMPO>", ""},
      {tcDe2, 1, 13, 1, 1234567890123.45, "<CAMPO>1234567890123.45</CAMPO>",
       "TAG:<ide> ID:B01/CAMPO(Campo) - Tamanho maior que o máximo permitido [1234567890123,45].|"},
      {tcDe7, 1, 13, 1, 1.5, "<CAMPO>1.5000000</CAMPO>", ""},
      {tcInt, 2, 5, 1, 5, "<CAMPO>05</CAMPO>", ""},
      {tcInt, 1, 5, 2, 0, "", ""},
      {tcInt, 1, 5, 1, 0, "<CAMPO>0</CAMPO>", ""},
      {tcStr, 0, 30, 1, "a < b &  c  \"d\"", "<CAMPO>a &lt; b &amp; c &quot;d&quot;</CAMPO>", ""},
      {tcEsp, 0, 5, 1, "12a", "<CAMPO>12a</CAMPO>", "TAG:<ide> ID:B01/CAMPO(Campo) - Conteúdo inválido.|"},
      {tcBoolStr, 0, 5, 0, false, "<CAMPO>false</CAMPO>", ""},
      {tcDatHorCFe, 14, 14, 1, orvo::rtl::VarFromDateTime(orvo::rtl::EncodeDateTime(2024, 3, 5, 7, 8, 9, 0)),
       "<CAMPO>20240305070809</CAMPO>", ""},
      {tcStr, 1, 10, -1, "", "", ""},
  };
  for (const auto& c : casos) {
    TGerador g;
    g.wGrupo("ide");
    const size_t inicio = g.ArquivoFormatoXML.size();
    g.wCampo(c.tipo, "B01", "CAMPO", c.min, c.max, c.ocorrencias, c.valor, "Campo");
    EXPECT_EQ(g.ArquivoFormatoXML.substr(inicio), c.xml) << c.xml << " / " << orvo::rtl::VarToStr(c.valor);
    EXPECT_EQ(Alertas(g), c.alerta) << c.xml << " / " << orvo::rtl::VarToStr(c.valor);
  }
}

// Where the older generator and the newer writer base part ways.
// Every text field's content is the treated text, whether it needed treating or not, for
// each combination of the blank and accent options.
TEST(TGerador, TextContentIsAlwaysTheTreatedText) {
  const std::string textos[] = {
      "Arroz tipo 1",  "SEM GTIN",  "a  b",     " a",         "b ",        "x&y",     "<x>",
      "D'Avila",       "\"q\"",     "São João", "linha\r\nnova", "tab\tnada", "~^`{|}",  "12.50",
      "!",             "a b c d e", "é",        "\x7f",       "a\x01b",    "a   ",    "   ",
  };
  for (bool retirarEspacos : {true, false}) {
    for (bool retirarAcentos : {true, false}) {
      for (const std::string& texto : textos) {
        TGerador g;
        g.Opcoes.RetirarEspacos = retirarEspacos;
        g.Opcoes.RetirarAcentos = retirarAcentos;
        g.wCampo(tcStr, "X01", "T", 0, 99, 0, texto);
        const std::string tratado = FiltrarTextoXml(retirarEspacos, orvo::rtl::Trim(texto), retirarAcentos, "", true);
        const std::string esperado = orvo::rtl::Trim(texto).empty() ? "" : "<T>" + tratado + "</T>";
        EXPECT_EQ(g.ArquivoFormatoXML, esperado) << "[" << texto << "] " << retirarEspacos << retirarAcentos;
      }
    }
  }
}

TEST(TGerador, DiffersFromTheWriterBase) {
  TGerador g;
  EscritorDeTeste w;
  g.wGrupo("emit");
  g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "");
  auto e = w.GerarCampo(tcStr, "C03", "xNome", 2, 60, 1, "");
  w.Document().SetRoot(std::move(e));
  // A required empty element: short form here, start and end tags in the writer.
  EXPECT_EQ(g.ArquivoFormatoXML, "<emit><xNome/>");
  EXPECT_EQ(w.Document().Xml(), "<xNome></xNome>\n");
  // The alert level: the open groups here, the element itself in the writer.
  EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<emit> ID:C03/xNome() - Nenhum valor informado.");
  EXPECT_EQ(w.ListaDeAlertas[0], "TAG:<xNome> ID:C03/xNome() - Nenhum valor informado.");
  // A one-character content below the minimum is reported only here.
  g.ListaDeAlertas.Clear();
  w.ListaDeAlertas.Clear();
  g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "X");
  w.GerarCampo(tcStr, "C03", "xNome", 2, 60, 1, "X");
  EXPECT_EQ(g.ListaDeAlertas.Count(), 1);
  EXPECT_EQ(w.ListaDeAlertas.Count(), 0);

  TGerador longo;
  longo.Opcoes.TagVaziaNoFormatoResumido = false;
  longo.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "", "", true, "a=\"1\"");
  EXPECT_EQ(longo.ArquivoFormatoXML, "<xNome a=\"1\"></xNome>");
}

TEST(TGerador, GroupsPathIndentationAndPrefix) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  g.wGrupo("infNFe Id=\"NFe1\"");
  g.wGrupo("det nItem=\"1\"");
  g.wGrupo("prod");
  EXPECT_EQ(g.TagNivel(), "<infNFe Id=\"NFe1\"><det nItem=\"1\"><prod>");
  g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, "A1");
  g.wGrupo("/prod");
  EXPECT_EQ(g.TagNivel(), "<infNFe Id=\"NFe1\"><det nItem=\"1\">");
  g.wGrupo("/det");
  EXPECT_EQ(g.TagNivel(), "<infNFe Id=\"NFe1\">");
  g.wGrupo("/infNFe");
  EXPECT_EQ(g.TagNivel(), "") << "a group opened with attributes leaves the path when it closes";
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<infNFe Id=\"NFe1\">\r\n"
            "   <det nItem=\"1\">\r\n"
            "      <prod>\r\n"
            "         <cProd>A1</cProd>\r\n"
            "      </prod>\r\n"
            "   </det>\r\n"
            "</infNFe>\r\n");

  TGerador p;
  p.Prefixo = "ns:";
  p.IgnorarTagNivel = "|ns:Sig|";
  p.wGrupo("Signature");
  p.wGrupo("Envio");
  p.wCampo(tcStr, "1", "x", 0, 5, 1, "a");
  p.wGrupo("/Envio");
  p.wTexto("<pronto/>");
  EXPECT_EQ(p.ArquivoFormatoXML, "<ns:Signature><ns:Envio><ns:x>a</ns:x></ns:Envio><pronto/>");
  EXPECT_EQ(p.TagNivel(), "");
}

TEST(TGerador, ClosedGroupsWithAttributesLeaveTheAlertPath) {
  // The group closed is the last one opened by that name, whatever its attribute values hold.
  TGerador g;
  g.wGrupo("Lote Id=\"L1\"");
  g.wGrupo("RPS Id=\"rps:a>b\"");
  g.wGrupo("/RPS");
  g.wGrupo("RPS Id=\"rps:2\"");
  g.wCampo(tcStr, "1", "Numero", 1, 5, 1, "");
  g.wGrupo("/RPS");
  g.wGrupo("/Lote");
  EXPECT_EQ(g.TagNivel(), "");
  ASSERT_EQ(g.ListaDeAlertas.Count(), 1);
  EXPECT_NE(g.ListaDeAlertas[0].find("<RPS Id=\"rps:2\">"), std::string::npos) << g.ListaDeAlertas[0];
  EXPECT_EQ(g.ListaDeAlertas[0].find("rps:a>b"), std::string::npos) << g.ListaDeAlertas[0];
}

TEST(TGerador, ValidateOnlyWritesNothing) {
  TGerador g;
  g.Opcoes.SomenteValidar = true;
  g.wCampo(tcStr, "1", "a", 1, 5, 1, "");
  g.wCampo(tcStr, "2", "b", 1, 2, 1, "abc");
  EXPECT_EQ(g.ArquivoFormatoXML, "");
  EXPECT_EQ(g.ListaDeAlertas.Count(), 2);
}

TEST(TGerador, PartyDocuments) {
  struct {
    const char* documento;
    bool obrigatorio, zeros;
    const char* xml;
    int alertas;
  } casos[] = {
      {"123456789", true, true, "<CPF>00123456789</CPF>", 1},  // an invalid CPF, but eleven digits
      {"123.456.789-09", true, true, "<CPF>12345678909</CPF>", 0},
      {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", 0},
      {"", true, true, "<CNPJ>00000000000000</CNPJ>", 1},
      {"", false, true, "", 0},
      {"1222333000181", true, false, "<CNPJ>1222333000181</CNPJ>", 2},
  };
  for (const auto& c : casos) {
    TGerador g;
    g.wCampoCNPJCPF("C02", "C02a", c.documento, c.obrigatorio, c.zeros);
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.documento;
    EXPECT_EQ(g.ListaDeAlertas.Count(), c.alertas) << c.documento << Alertas(g);
  }
  TGerador g;
  g.wCampoCNPJ("E02", "11.222.333/0001-81", 1058);
  g.wCampoCNPJ("E02", "x", 1600);
  g.wCampoCPF("E03", "123.456.789-09", 1058);
  g.wCampoCPF("E03", "x", 1600);
  EXPECT_EQ(g.ArquivoFormatoXML, "<CNPJ>11222333000181</CNPJ><CNPJ/><CPF>12345678909</CPF><CPF/>");
  EXPECT_EQ(Alertas(g), "");
}

TEST(TGerador, FillsTheTxtLayout) {
  TGerador g;
  g.LayoutArquivoTXT.Add("<B01>B|CUF\u00A8|NATOP\u00A8|^ID^");
  g.LayoutArquivoTXT.Add("<C01>C|XNOME\u00A8");
  g.LayoutArquivoTXT.Add("<D01>DUPLICATA|NDUP\u00A8|VDUP\u00A8");
  g.wGrupo("ide", "B01");
  g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
  g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "Venda");
  g.wGrupo("/ide");
  g.wGrupo("emit", "C01");
  g.wGrupo("/emit");
  g.wGrupo("dup", "D01");
  g.wCampo(tcStr, "D02", "nDup", 1, 60, 1, "001");
  g.wGrupo("/dup");
  g.gtAjustarRegistros("NFe35");
  EXPECT_EQ(g.ArquivoFormatoTXT, "B|35|Venda|NFe35\r\nDUPLICaTA|001|");
  EXPECT_EQ(g.ArquivoFormatoXML, "<ide><cUF>35</cUF><natOp>Venda</natOp></ide><emit></emit><dup><nDup>001</nDup></dup>");
}

TEST(TGerador, SavesAsWindowsText) {
  orvo::testing::TempDir dir;
  TGerador g;
  g.wCampo(tcStr, "1", "a", 0, 10, 1, "ção", "", false);
  const std::string nome = (dir / "saida.xml").string();
  EXPECT_TRUE(g.SalvarArquivo(nome));
  EXPECT_EQ(orvo::testing::ReadFileBytes(nome), "<a>\xE7\xE3o</a>\r\n");
}
