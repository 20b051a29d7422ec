#include "dfe/xml/xml_writer.h"

#include <gtest/gtest.h>

#include "dfe/xml/test_print.h"
#include "dfe/xml/xml_serializacao.h"

#include "platform/rtl/exceptions.h"

using namespace orvo::dfe;
using orvo::rtl::EncodeDate;
using orvo::rtl::EncodeDateTime;
using orvo::rtl::EncodeTime;
using orvo::rtl::Variant;
using orvo::rtl::VarFromDateTime;
using enum TOrvoTipoCampo;

namespace {

class EscritorDeTeste : public TOrvoXmlWriter {
 public:
  std::unique_ptr<TOrvoXmlWriterOptions> CriarOpcoes() override { return std::make_unique<TOrvoXmlWriterOptions>(); }
  bool GerarXml() override { return true; }
};

// The element as the writer's document serialises it, "(nada)" when no element came back.
std::string Serializado(EscritorDeTeste& w, std::unique_ptr<TOrvoXmlNode> elemento) {
  if (!elemento) return "(nada)";
  w.Document().SetRoot(w.NovoElemento("r"));
  w.Document().Root()->AppendChild(std::move(elemento));
  std::string xml = w.Document().Xml();
  return xml.substr(3, xml.size() - 3 - 5);  // without <r> and </r>\n
}

std::string Alertas(const EscritorDeTeste& w) {
  std::string out;
  for (const std::string& a : w.ListaDeAlertas) out += a + "|";
  return out;
}

struct Caso {
  TOrvoTipoCampo tipo;
  int16_t min, max, ocorrencias;
  Variant valor;
  std::string xml;
  std::string alerta;  // the alert list, each alert followed by "|"
};

void Conferir(const Caso& c, const std::function<void(TOrvoXmlWriterOptions&)>& ajustar = nullptr) {
  EscritorDeTeste w;
  if (ajustar) ajustar(w.Opcoes());
  auto e = w.GerarCampo(c.tipo, "A01", "CAMPO", c.min, c.max, c.ocorrencias, c.valor, "Campo de teste");
  const std::string descricao = c.xml + " / " + orvo::rtl::VarToStr(c.valor);
  EXPECT_EQ(Serializado(w, std::move(e)), c.xml) << descricao;
  EXPECT_EQ(Alertas(w), c.alerta) << descricao;
}

constexpr const char* kPrefixo = "TAG:<CAMPO> ID:A01/CAMPO(Campo de teste) - ";

std::string Alerta(const std::string& msg) { return kPrefixo + msg + ".|"; }

}  // namespace

TEST(GerarCampo, TextsAndSizes) {
  const Caso casos[] = {
      {tcStr, 1, 10, 1, "", "<CAMPO></CAMPO>", Alerta("Nenhum valor informado")},
      {tcStr, 0, 10, 1, "", "<CAMPO></CAMPO>", ""},
      {tcStr, 1, 10, 0, "", "(nada)", ""},
      {tcStr, 2, 10, 1, "A", "<CAMPO>A</CAMPO>", ""},  // one character: no size alert
      {tcStr, 3, 10, 1, "AB", "<CAMPO>AB</CAMPO>", Alerta("Tamanho menor que o mínimo permitido [AB]")},
      {tcStr, 3, 3, 1, "ABC", "<CAMPO>ABC</CAMPO>", ""},
      {tcStr, 0, 3, 1, "ABCD", "<CAMPO>ABCD</CAMPO>", Alerta("Tamanho maior que o máximo permitido [ABCD]")},
      {tcStr, 0, 3, 1, "ÁÉÍ", "<CAMPO>AEI</CAMPO>", ""},  // sizes count characters
      {tcStr, 0, 60, 1, "  Ação   de\r\nteste ", "<CAMPO>Acao de;teste</CAMPO>", ""},
      {tcStr, 0, 60, 1, "x & y < z", "<CAMPO>x &amp; y &lt; z</CAMPO>", ""},
      {tcNumStr, 5, 5, 1, "12", "<CAMPO>00012</CAMPO>", ""},
      {tcEsp, 0, 5, 1, "12a", "<CAMPO>12a</CAMPO>", Alerta("Conteúdo inválido")},
      {tcEsp, 0, 5, 1, "123", "<CAMPO>123</CAMPO>", ""},
      {tcInt, 3, 5, 1, "abc", "<CAMPO>000</CAMPO>", ""},
      {tcInt, 0, 5, 0, 0, "(nada)", ""},
      {tcInt, 0, 5, 1, 0, "<CAMPO>0</CAMPO>", ""},
      {tcInt, 0, 5, 2, 0, "<CAMPO>0</CAMPO>", ""},  // only occurrence 0 is optional here
      {tcInt, 2, 5, 1, 5, "<CAMPO>05</CAMPO>", ""},
      {tcInt, 1, 5, 1, "-7", "<CAMPO>-7</CAMPO>", ""},
      {tcInt, 1, 9, 1, "3000000000", "<CAMPO>0</CAMPO>", ""},
      {tcInt64, 1, 10, 1, "3000000000", "<CAMPO>3000000000</CAMPO>", ""},
      {tcBool, 1, 5, 1, true, "<CAMPO>true</CAMPO>", ""},
      {tcBool, 1, 5, 0, false, "<CAMPO>false</CAMPO>", ""},
  };
  for (const Caso& c : casos) Conferir(c);
}

TEST(GerarCampo, Decimals) {
  const Caso casos[] = {
      {tcDe2, 1, 13, 1, 1.5, "<CAMPO>1.50</CAMPO>", ""},
      {tcDe2, 1, 13, 0, 0.0, "(nada)", ""},
      {tcDe2, 1, 13, 1, 0.0, "<CAMPO>0.00</CAMPO>", ""},
      {tcDe2, 1, 13, 1, 12345678901.23, "<CAMPO>12345678901.23</CAMPO>", ""},  // 14 characters
      {tcDe2, 1, 13, 1, 1234567890123.45, "<CAMPO>1234567890123.45</CAMPO>",
       Alerta("Tamanho maior que o máximo permitido [1234567890123,45]")},
      {tcDe3, 6, 13, 1, 1.5, "<CAMPO>001.500</CAMPO>", ""},  // filled to the raised minimum
      {tcDe4, 1, 13, 1, 0.00005, "<CAMPO>0.0001</CAMPO>", Alerta("Numero máximo de casas decimais permitidas 4 [5E-5]")},
      {tcDe10, 1, 20, 1, 1.0 / 3, "<CAMPO>0.3333333333</CAMPO>",
       Alerta("Numero máximo de casas decimais permitidas 10 [0,333333333333333]")},
      {tcDe2, 1, 13, 1, "1,255", "<CAMPO>1.26</CAMPO>", Alerta("Numero máximo de casas decimais permitidas 2 [1,255]")},
      {tcDe2, 1, 13, 1, "x", "<CAMPO>0.00</CAMPO>", ""},
      {tcDe1, 1, 13, 1, 2.25, "<CAMPO>2.3</CAMPO>", Alerta("Numero máximo de casas decimais permitidas 1 [2,25]")},
      // Judged on 15 significant digits: 0.1 + 0.2 has one decimal, not seventeen.
      {tcDe2, 1, 13, 1, 0.1 + 0.2, "<CAMPO>0.30</CAMPO>", ""},
      // Signs, zeros and magnitudes: a minus only before digits other than 0, every value cut
      // to fifteen significant digits before its decimals are written.
      {tcDe2, 1, 30, 1, -1.5, "<CAMPO>-1.50</CAMPO>", ""},
      {tcDe2, 1, 30, 1, -0.0, "<CAMPO>0.00</CAMPO>", ""},
      {tcDe3, 1, 30, 1, 0.07, "<CAMPO>0.070</CAMPO>", ""},
      {tcDe2, 1, 30, 1, 1e20, "<CAMPO>100000000000000000000.00</CAMPO>", ""},
      {tcDe2, 1, 30, 1, 123456789012345.0, "<CAMPO>123456789012345.00</CAMPO>", ""},
      {tcDe2, 1, 30, 1, 1234567890123456.0, "<CAMPO>1234567890123460.00</CAMPO>", ""},
      {tcDe4, 1, 30, 1, 12345678901.2345, "<CAMPO>12345678901.2345</CAMPO>", ""},
      {tcDe4, 1, 30, 1, 123456789012.3456, "<CAMPO>123456789012.3460</CAMPO>", ""},
      // Decimals that begin with zeros, on both sides of 10^15 and of the field's decimals.
      {tcDe4, 1, 30, 1, 0.0001, "<CAMPO>0.0001</CAMPO>", ""},
      {tcDe3, 1, 30, 1, -0.05, "<CAMPO>-0.050</CAMPO>", ""},
      {tcDe2, 1, 30, 1, 999999999999999.0, "<CAMPO>999999999999999.00</CAMPO>", ""},
      {tcDe2, 1, 30, 1, 99999999999999.9, "<CAMPO>99999999999999.90</CAMPO>", ""},
      {tcDe2, 1, 30, 1, 1e15, "<CAMPO>1000000000000000.00</CAMPO>", ""},
      {tcDe2, 1, 30, 1, 0.1 * 3, "<CAMPO>0.30</CAMPO>", ""},
  };
  for (const Caso& c : casos) Conferir(c);

  const auto suprimir = [](TOrvoXmlWriterOptions& o) { o.SuprimirDecimais = true; };
  Conferir({tcDe2, 1, 13, 1, 2.0, "<CAMPO>2</CAMPO>", ""}, suprimir);
  Conferir({tcDe2, 1, 13, 1, 2.5, "<CAMPO>2.50</CAMPO>", ""}, suprimir);
  // Without the decimal character counted, 15 characters exceed 14.
  Conferir({tcDe2, 1, 14, 1, 123456789012.34, "<CAMPO>123456789012.34</CAMPO>",
            Alerta("Tamanho maior que o máximo permitido [123456789012,34]")},
           suprimir);
  Conferir({tcDe2, 1, 13, 1, 1.5, "<CAMPO>1,50</CAMPO>", ""}, [](TOrvoXmlWriterOptions& o) { o.DecimalChar = U','; });
}

TEST(GerarCampo, DatesAndTimes) {
  const Variant momento = VarFromDateTime(EncodeDateTime(2024, 1, 15, 10, 20, 30, 0));
  const Caso casos[] = {
      {tcDat, 10, 10, 1, momento, "<CAMPO>2024-01-15</CAMPO>", ""},
      {tcDatCFe, 8, 8, 1, momento, "<CAMPO>20240115</CAMPO>", ""},
      {tcDatVcto, 10, 10, 1, momento, "<CAMPO>15/01/2024</CAMPO>", ""},
      {tcDatHor, 19, 19, 1, momento, "<CAMPO>2024-01-15T10:20:30</CAMPO>", ""},
      {tcHor, 8, 8, 1, momento, "<CAMPO>10:20:30</CAMPO>", ""},
      {tcHorCFe, 6, 6, 1, momento, "<CAMPO>102030</CAMPO>", ""},
      {tcDatHorCFe, 14, 14, 1, momento, "<CAMPO>20240115102030</CAMPO>", ""},
      {tcDatHor, 19, 19, 1, "15/01/2024 10:20:30", "<CAMPO>2024-01-15T10:20:30</CAMPO>", ""},
      {tcDat, 10, 10, 0, VarFromDateTime(0), "(nada)", ""},
      {tcDat, 10, 10, 1, VarFromDateTime(0), "<CAMPO></CAMPO>", Alerta("Nenhum valor informado")},
      {tcDatHor, 19, 19, 0, VarFromDateTime(EncodeTime(10, 0, 0, 0)), "(nada)", ""},
      {tcHor, 8, 8, 0, VarFromDateTime(EncodeDate(2024, 1, 15)), "(nada)", ""},
  };
  for (const Caso& c : casos) Conferir(c);
  EscritorDeTeste w;
  EXPECT_THROW(w.GerarCampo(tcDat, "A01", "CAMPO", 0, 10, 1, "não é data"), orvo::rtl::EConvertError);
}

TEST(GerarCampo, OptionsAttributesAndSkippedFields) {
  EscritorDeTeste w;
  auto e = w.GerarCampo(tcStr, "A01", "CAMPO", 0, 10, 1, "x", "", true, " versao = 4.00 ");
  EXPECT_EQ(Serializado(w, std::move(e)), "<CAMPO versao=\"4.00\">x</CAMPO>");

  // Each element is read before the writer (and the document that made it) goes.
  EscritorDeTeste cdata;
  auto e2 = cdata.GerarCampo(tcStr, "A01", "CAMPO", 0, 100, 1, "<![CDATA[<a>&]]>", "", false);
  EXPECT_EQ(Serializado(cdata, std::move(e2)), "<CAMPO><![CDATA[<a>&]]></CAMPO>");

  EscritorDeTeste orig;
  auto e3 = orig.GerarCampo(tcStrOrig, "A01", "CAMPO", 0, 100, 1, "  a  b ", "", false);
  EXPECT_EQ(Serializado(orig, std::move(e3)), "<CAMPO>  a  b </CAMPO>");

  EscritorDeTeste prefixo;
  prefixo.PrefixoPadrao = "nfe";
  auto e4 = prefixo.GerarCampo(tcStr, "A01", "CAMPO", 0, 10, 1, "x");
  EXPECT_EQ(e4->Name(), "nfe:CAMPO");

  EscritorDeTeste validar;
  validar.Opcoes().SomenteValidar = true;
  EXPECT_EQ(validar.GerarCampo(tcStr, "A01", "CAMPO", 1, 10, 1, ""), nullptr);
  EXPECT_EQ(validar.ListaDeAlertas.Count(), 1);

  EscritorDeTeste negativo;
  EXPECT_EQ(negativo.GerarCampo(tcStr, "A01", "CAMPO", 1, 10, -1, ""), nullptr);
  EXPECT_EQ(negativo.ListaDeAlertas.Count(), 0);

  EscritorDeTeste formato;
  formato.Opcoes().FormatoAlerta = "%ID%;%TAG%;%DESCRICAO%;%MSG%;%TAG%";
  formato.RegistrarAlerta(" B02", "xNome", "  Nome ", "Teste");
  formato.RegistrarAlerta("B03", "x", "d", "  ");
  EXPECT_EQ(Alertas(formato), " B02;xNome;Nome;Teste;xNome|");
}

TEST(IncluirCNPJCPF, PicksTheDocumentByItsLength) {
  struct {
    const char* documento;
    bool obrigatorio, completar;
    const char* xml;
    const char* alertas;
  } casos[] = {
      {"123.456.789-09", true, true, "<CPF>12345678909</CPF>", ""},
      {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", ""},
      {"1222333000181", true, true, "<CNPJ>01222333000181</CNPJ>",
       "TAG:<CNPJ> ID:C02/CNPJ(CNPJ) - Conteúdo inválido.|"},
      {"1222333000181", true, false, "<CNPJ>1222333000181</CNPJ>",
       "TAG:<CNPJ> ID:C02/CNPJ(CNPJ) - Conteúdo inválido.|"
       "TAG:<CNPJ-CPF> ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido.|"},
      {"", false, true, "(nada)", ""},
      {"191", true, true, "<CPF>00000000191</CPF>", ""},
  };
  for (const auto& c : casos) {
    EscritorDeTeste w;
    auto e = w.IncluirCNPJCPF("C02", "C02a", c.documento, c.obrigatorio, c.completar);
    EXPECT_EQ(Serializado(w, std::move(e)), c.xml) << c.documento;
    EXPECT_EQ(Alertas(w), c.alertas) << c.documento;
  }
}

TEST(IncluirCNPJSeBrasil, ChecksOnlyBrazilianParties) {
  EscritorDeTeste w;
  auto e = w.IncluirCNPJSeBrasil("E02", "11.222.333/0001-81", 1058, true);
  EXPECT_EQ(Serializado(w, std::move(e)), "<CNPJ>11222333000181</CNPJ>");
  EXPECT_EQ(Alertas(w), "");

  EscritorDeTeste fora;
  auto e2 = fora.IncluirCNPJSeBrasil("E02", "11222333000181", 1600, true);
  EXPECT_EQ(Serializado(fora, std::move(e2)), "<CNPJ></CNPJ>");
  EXPECT_EQ(Alertas(fora), "");

  EscritorDeTeste invalido;
  auto e3 = invalido.IncluirCNPJSeBrasil("E02", "11222333000100", 1058, true);
  EXPECT_EQ(Alertas(invalido), "TAG:<CNPJ> ID:E02/CNPJ(CNPJ(MF)) - Conteúdo inválido.|");
}

TEST(MontarAssinatura, BuildsTheSignatureTree) {
  EscritorDeTeste w;
  TSignature s;
  s.URI = "#NFe1";
  s.DigestValue = "d";
  s.SignatureValue = "v";
  s.X509Certificate = "c";
  s.IdSignature = " Id=\"nao-usado\"";
  auto e = w.MontarAssinatura(s);
  // The same text as the signature's own text form, but empty elements closed by the
  // document's rules.
  std::string esperado = s.GerarXML();
  esperado.replace(esperado.find(" Id=\"nao-usado\""), 15, "");
  for (std::string_view de : {" />", "/>"}) {
    for (size_t p = esperado.find(de); p != std::string::npos; p = esperado.find(de)) {
      const size_t abre = esperado.rfind('<', p);
      const std::string nome = esperado.substr(abre + 1, esperado.find(' ', abre) - abre - 1);
      esperado.replace(p, de.size(), "></" + nome + ">");
    }
  }
  EXPECT_EQ(Serializado(w, std::move(e)), esperado);
}

TEST(TOrvoXmlWriter, DocumentHasNoDeclaration) {
  EscritorDeTeste w;
  w.Document().SetRoot(w.NovoElemento("NFe", "http://www.portalfiscal.inf.br/nfe"));
  w.Document().Root()->AppendChild(w.GerarCampo(tcStr, "A01", "CNPJ", 0, 14, 1, ""));
  EXPECT_EQ(w.Document().Xml(), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><CNPJ></CNPJ></NFe>\n");
  EXPECT_EQ(w.ObterNomeArquivo(), "");
}

// ---- Fields written as their markup ------------------------------------------------------------

namespace {

// A document of groups and fields, every field of the table written once through AnexarCampo and
// once through GerarCampo and AppendChild, a nested group and an element of the caller's between
// them, the texts' line breaks made AQuebra; serialised under the options given (set before the
// fields are written).
std::string DocumentoDeCampos(bool ACamposEmTexto, const std::string& APrefixo, const std::string& AQuebra,
                              TSaveOptions AOpcoes, const std::vector<Variant>& AValores, std::string& AAlertas) {
  EscritorDeTeste w;
  w.CamposEmTexto = ACamposEmTexto;
  w.Opcoes().QuebraLinha = AQuebra;
  w.PrefixoPadrao = APrefixo;
  w.Document().SaveOptions = AOpcoes;
  auto raiz = w.NovoElemento("lote");
  for (const Variant& v : AValores) {
    w.AnexarCampo(*raiz, tcStr, "#1", "texto", 0, 60, 1, v, "Texto");
    raiz->AppendChild(w.GerarCampo(tcStr, "#2", "outro", 1, 60, 0, v, "Outro"));
  }
  auto grupo = w.NovoElemento("grupo");
  w.AnexarCampo(*grupo, tcDe2, "#3", "valor", 1, 15, 1, 12.5, "Valor");
  w.AnexarCampo(*grupo, tcDe2, "#4", "opcional", 1, 15, 0, 0.0, "Opcional");
  grupo->AppendChild(w.GerarCampo(tcStr, "#5", "atributo", 1, 10, 1, "x", "", true, "tipo=1"));
  grupo->AddChild("proprio")->SetContent("do chamador");
  w.AnexarCampo(*grupo, tcInt, "#6", "numero", 1, 4, 1, 12345, "Numero");
  raiz->AppendChild(std::move(grupo));
  w.AnexarCampo(*raiz, tcStr, "#7", "vazio", 1, 10, 1, "", "Vazio");
  w.Document().SetRoot(std::move(raiz));
  for (const std::string& a : w.ListaDeAlertas) AAlertas += a + "|";
  return w.Document().Xml();
}

}  // namespace

TEST(CamposEmTexto, TheDocumentIsTheOneTheElementsMake) {
  const std::vector<Variant> valores = {"simples", "A & B <c> d", "linha\r\noutra\nmais", "  espaços  duplos ",
                                        "Ação é acentuada", "", "<![CDATA[dentro]]>", "fim &amp; já escapado"};
  struct Opcoes {
    TSaveOptions opcoes;
    const char* nome;
  };
  const Opcoes opcoes[] = {
      {xsoNoDeclaration | xsoNoEmptyTags, "sem declaração, sem tag vazia"},
      {xsoNoDeclaration | xsoNoEmptyTags | kSalvarQuebrasComoReferencia, "quebras como referência"},
      {xsoNoDeclaration, "com tag vazia"},
      {xsoAsXml, "com declaração"},
      {xsoFormat | xsoAsXml, "indentado, pela biblioteca"},
  };
  for (const std::string prefixo : {"", "ns4"}) {
    // The usual marker, and a provider's break that is a break itself (kept in the text).
    for (const std::string quebra : {";", "\r\n", "\n"}) {
      for (const Opcoes& o : opcoes) {
        std::string alertasElementos, alertasTexto;
        const std::string elementos = DocumentoDeCampos(false, prefixo, quebra, o.opcoes, valores, alertasElementos);
        const std::string texto = DocumentoDeCampos(true, prefixo, quebra, o.opcoes, valores, alertasTexto);
        EXPECT_EQ(texto, elementos) << o.nome << " / prefixo \"" << prefixo << "\" / quebra " << quebra.size();
        EXPECT_EQ(alertasTexto, alertasElementos) << o.nome;
      }
    }
  }
}

TEST(CamposEmTexto, AGroupOfFieldsIsOneTextAndTheRestStayElements) {
  EscritorDeTeste w;
  w.CamposEmTexto = true;
  w.Document().SetRoot(w.NovoElemento("g"));
  TOrvoXmlNode& g = *w.Document().Root();
  w.AnexarCampo(g, tcStr, "#1", "a", 1, 5, 1, "1");
  g.AppendChild(w.GerarCampo(tcStr, "#2", "b", 1, 5, 1, "2"));
  g.AppendChild(w.GerarCampo(tcStr, "#3", "c", 1, 5, 1, "3", "", true, "k=v"));
  w.AnexarCampo(g, tcStr, "#4", "d", 1, 5, 1, "4");
  ASSERT_EQ(g.Childrens().Count(), 3);
  EXPECT_EQ(g.Childrens().Item(0)->NodeType(), TOrvoXmlNodeType::ntText);
  EXPECT_EQ(g.Childrens().Item(1)->Name(), "c");  // an attribute keeps the field an element
  EXPECT_EQ(g.Childrens().Item(2)->NodeType(), TOrvoXmlNodeType::ntText);
  EXPECT_EQ(w.Document().Xml(), "<g><a>1</a><b>2</b><c k=\"v\">3</c><d>4</d></g>\n");
}
