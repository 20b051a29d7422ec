#include "dfe/xml/xml_base.h"

#include <gtest/gtest.h>

#include "dfe/xml/test_print.h"

#include "dfe/xml/xml_document.h"

using namespace orvo::dfe;

TEST(TSignature, GerarXMLWritesTheSignatureOnOneLine) {
  TSignature s;
  s.URI = "#NFe35";
  s.DigestValue = "ZGln";
  s.SignatureValue = "c2ln";
  s.X509Certificate = "Y2VydA==";
  EXPECT_EQ(s.GerarXML(),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
            "<Reference URI=\"#NFe35\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
            "<DigestValue>ZGln</DigestValue></Reference></SignedInfo>"
            "<SignatureValue>c2ln</SignatureValue>"
            "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature>");
  s.IdSignature = " Id=\"a\"";
  s.IdSignatureValue = " Id=\"v\"";
  const std::string x = s.GerarXML();
  EXPECT_EQ(x.rfind("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"a\">", 0), 0u);
  EXPECT_NE(x.find("<SignatureValue Id=\"v\">c2ln</SignatureValue>"), std::string::npos);

  TSignature copia;
  copia.Assign(s);
  EXPECT_EQ(copia.GerarXML(), x);
  copia.Clear();
  EXPECT_EQ(copia.URI, "");
  EXPECT_EQ(copia.IdSignature, "");
}

TEST(LerAssinaturaXml, ReadsAPrefixedSignatureAndToleratesMissingParts) {
  TSignature s;
  s.URI = "#ID1";
  s.DigestValue = "d";
  s.SignatureValue = "v";
  s.X509Certificate = "c";
  TOrvoXmlDocument doc;
  doc.LoadFromXml("<r>" + s.GerarXML() + "</r>");
  TSignature lida;
  LerAssinaturaXml(doc.Root()->Childrens().FindAnyNs("Signature"), lida);
  EXPECT_EQ(lida.URI, "#ID1");
  EXPECT_EQ(lida.DigestValue, "d");
  EXPECT_EQ(lida.SignatureValue, "v");
  EXPECT_EQ(lida.X509Certificate, "c");

  doc.LoadFromXml("<ds:Signature xmlns:ds=\"urn:x\"><ds:SignatureValue> w </ds:SignatureValue></ds:Signature>");
  LerAssinaturaXml(doc.Root(), lida);
  EXPECT_EQ(lida.URI, "");
  EXPECT_EQ(lida.DigestValue, "");
  EXPECT_EQ(lida.SignatureValue, "w");
  EXPECT_EQ(lida.X509Certificate, "");
  LerAssinaturaXml(nullptr, lida);
  EXPECT_EQ(lida.SignatureValue, "w");
}

TEST(CNPJouCPFDoNo, PrefersANonBlankCNPJ) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml("<emit><CNPJ>  </CNPJ><CPF> 12345678909 </CPF></emit>");
  EXPECT_EQ(CNPJouCPFDoNo(doc.Root()), "12345678909");
  doc.LoadFromXml("<emit><CNPJ>11222333000181</CNPJ><CPF>1</CPF></emit>");
  EXPECT_EQ(CNPJouCPFDoNo(doc.Root()), "11222333000181");
  EXPECT_EQ(CNPJouCPFDoNo(nullptr), "");
  doc.LoadFromXml("<r a=\" x \"/>");
  EXPECT_EQ(ConteudoDoAtributo(doc.Root()->Attributes().GetItem("a")), "x");
  EXPECT_EQ(ConteudoDoAtributo(nullptr), "");
}

TEST(XmlTextHelpers, CleanFieldTexts) {
  EXPECT_EQ(TratarTextoXml(true, "   Ação   de  teste\r\nfim ", true, true, ";"), "Acao de teste;fim");
  EXPECT_EQ(TratarTextoXml(false, " a  b\nc ", false, false, ";"), "a  b\nc");

  // Every blank between tags goes, spaces too; a text keeps its own breaks and blanks whole.
  const struct {
    const char* texto;
    const char* esperado;
  } compactados[] = {
      {"<a>   <b>  x  </b>\r\n   </a> y", "<a><b>  x  </b></a> y"},
      {"<a>um  dois</a>", "<a>um  dois</a>"},
      {"<r>\r\n  <m>Linha 1\r\nLinha 2</m>\n</r>", "<r><m>Linha 1\r\nLinha 2</m></r>"},
      {"<r>&#13;&#10; <m>1</m>&#xA;</r>", "<r><m>1</m></r>"},
      {"<return>\n &lt;a&gt;\n  &lt;b&gt;x\ny&lt;/b&gt;\n&lt;/a&gt;\n</return>",
       "<return>&lt;a&gt;&lt;b&gt;x\ny&lt;/b&gt;&lt;/a&gt;</return>"},
      {"<a>x<br>y</a>", "<a>x<br>y</a>"},
      {"<r> <![CDATA[ <m>a\nb</m> ]]> </r>", "<r><![CDATA[<m>a\nb</m>]]></r>"},
  };
  for (const auto& c : compactados) EXPECT_EQ(CompactarEspacosDeTags(c.texto), c.esperado) << c.texto;

  EXPECT_EQ(EscaparMenorMaior("<a>&amp;</a>"), "&lt;a&gt;&amp;&lt;/a&gt;");
  EXPECT_EQ(DesescaparMenorMaior("&lt;a b=&quot;1&quot;&gt;&amp;"), "<a b=\"1\">&amp;");
  EXPECT_EQ(EnvolverEmCDATA("x"), "<![CDATA[x]]>");
  EXPECT_EQ(RemoverMarcasCDATA("<a><![CDATA[x]]></a>"), "<a>x</a>");

  EXPECT_EQ(LimparPrefixosPadrao("<ns2:retorno a=\"ns2:x\"><ns2:cStat>1</ns2:cStat><nfse:y/></ns2:retorno>"),
            "<retorno a=\"ns2:x\"><cStat>1</cStat><y/></retorno>");
  EXPECT_EQ(RemoverPrefixos("", {"a:"}), "");
  // Prefix after prefix, in their order, each once at an element's start or end.
  struct CasoPrefixos {
    const char* texto;
    const char* esperado;
  };
  const CasoPrefixos casosPrefixos[] = {
      {"<a:b:x>1</a:b:x>", "<x>1</x>"},              // a: then b: at the same name
      {"<b:a:x/>", "<a:x/>"},                        // a: was tried before b: took its place
      {"<a:a:x/>", "<a:x/>"},                        // each prefix once
      {"texto sem marcas a:", "texto sem marcas a:"},
      {"<x a:y=\"a:z\">a:w</x>", "<x a:y=\"a:z\">a:w</x>"},  // attributes and text kept
      {"fim <", "fim <"},
      {"fim </a:", "fim </"},
      {"< a:x>", "< a:x>"},
  };
  for (const CasoPrefixos& c : casosPrefixos) EXPECT_EQ(RemoverPrefixos(c.texto, {"a:", "", "b:"}), c.esperado) << c.texto;
  // The formatting between tags goes, a text keeps its line breaks and its escaped brackets.
  EXPECT_EQ(LimparQuebrasEMarcas("<r>\r\n\t<a>x\ny<br>z &amp;lt;w&amp;gt;</a>&#xD;\n</r>"),
            "<r><a>x\ny;z &amp;lt;w&amp;gt;</a></r>");
  // Spaces of the formatting stay; a text with no reference is kept whole, its blanks with it.
  EXPECT_EQ(LimparQuebrasEMarcas("<r>\n  <a> x\t</a>\t <b>&#9;</b><c/></r>\n"), "<r>  <a> x\t</a> <b></b><c/></r>");
  EXPECT_EQ(NormalizarTextoBooleano("TRUE"), "True");
  EXPECT_EQ(NormalizarTextoBooleano("1"), "False");
}

TEST(XmlTextHelpers, IntegerOfTheDigitsKeepsTheSign) {
  struct {
    const char* texto;
    bool bits64;
    int64_t esperado;
    bool ok;
  } casos[] = {
      {"-5", false, -5, true},          {" -12a3", false, -123, true},  {"12a3", false, 123, true},
      {"", false, 0, false},            {"abc", false, 0, false},        {"2147483648", false, 0, false},
      {"-2147483648", false, -2147483648LL, true}, {"2147483648", true, 2147483648LL, true},
      {"99999999999999999999", true, 0, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(inteiro_dos_digitos(c.texto, c.bits64, ok), c.esperado) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }
}

namespace {

using orvo::rtl::EncodeDate;
using orvo::rtl::EncodeDateTime;
using orvo::rtl::EncodeTime;
using orvo::rtl::Variant;
using orvo::rtl::VarFromDateTime;
using enum TOrvoTipoCampo;

// One element holding the text, read as the type.
Variant Ler(std::string_view texto, TOrvoTipoCampo tipo, bool floatIsIntString = false) {
  TOrvoXmlDocument doc("v");
  doc.Root()->SetContent(texto);
  doc.Root()->FloatIsIntString = floatIsIntString;
  return ConteudoTipadoDoNo(doc.Root(), tipo);
}

}  // namespace

TEST(ConteudoTipadoDoNo, EmptyValuesByType) {
  EXPECT_EQ(ConteudoTipadoDoNo(nullptr, tcInt), Variant(0));
  EXPECT_EQ(ConteudoTipadoDoNo(nullptr, tcStr), Variant(""));
  EXPECT_EQ(ConteudoTipadoDoNo(nullptr, tcBool), Variant(false));
  EXPECT_EQ(ConteudoTipadoDoNo(nullptr, tcDe2), Variant(0.0));
  EXPECT_EQ(Ler("   ", tcDat), Variant(0));
  EXPECT_EQ(Ler("", tcNumStr), Variant(""));
}

TEST(ConteudoTipadoDoNo, ValuesByType) {
  struct {
    const char* texto;
    TOrvoTipoCampo tipo;
    Variant esperado;
  } casos[] = {
      {" texto ", tcStr, Variant("texto")},
      {"-5", tcInt, Variant(-5)},  // the sign is kept
      {"12a3", tcInt, Variant(123)},
      {"99999999999", tcInt, Variant(0)},
      {"99999999999", tcInt64, Variant(int64_t{99999999999})},
      {"1,5", tcDe2, Variant(1.5)},
      {"1.25", tcDe3, Variant(1.25)},
      {"abc", tcDe2, Variant(0.0)},
      {"TRUE", tcBool, Variant(true)},
      {"1", tcBool, Variant(false)},
      {"true", tcBoolStr, Variant(true)},
      {"10:10", tcHor, VarFromDateTime(EncodeTime(10, 10, 0, 0))},
      {"101520", tcHorCFe, VarFromDateTime(EncodeTime(10, 15, 20, 0))},
      {"15012024", tcDatBol, VarFromDateTime(EncodeDate(2024, 1, 15))},
      {"2024-01-31", tcDat, VarFromDateTime(EncodeDate(2024, 1, 31))},
      {"2024-01-31T10:00:00-03:00", tcDatHor, VarFromDateTime(EncodeDateTime(2024, 1, 31, 10, 0, 0, 0))},
      {"15/01/2024", tcDatVcto, VarFromDateTime(EncodeDate(2024, 1, 15))},
      {"01/15/2024", tcDatUSA, VarFromDateTime(EncodeDate(2024, 1, 15))},
  };
  for (const auto& c : casos) EXPECT_EQ(Ler(c.texto, c.tipo), c.esperado) << c.texto;
  EXPECT_EQ(Ler("12345", tcDe2, true), Variant(123.45));
  EXPECT_EQ(Ler("5", tcDe3, true), Variant(0.005));
}

TEST(ConteudoTipadoDoNo, MalformedTimesRaise) {
  EXPECT_THROW(Ler("ab:10", tcHor), orvo::rtl::EConvertError);
  EXPECT_THROW(Ler("25:00:00", tcHor), orvo::rtl::EConvertError);
  EXPECT_THROW(Ler("32012024", tcDatBol), orvo::rtl::EConvertError);
}
