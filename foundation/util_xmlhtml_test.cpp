#include "foundation/util_xmlhtml.h"

#include <gtest/gtest.h>

namespace orvo::foundation {
namespace {

TEST(Entidades, EncodeAndDecode) {
  EXPECT_EQ(TraduzirEntidadesXml("\"a & b < c\" 'd' >"), "&quot;a &amp; b &lt; c&quot; &#39;d&#39; &gt;");
  EXPECT_EQ(TraduzirEntidadesXml("Ação"), "Ação");
  EXPECT_EQ(TraduzirEntidadesXml("A\xE7\xE3o &"), "Ação &amp;");  // Windows-1252 bytes read as such

  struct {
    const char* texto;
    bool utf8;
    const char* esperado;
  } decodificar[] = {
      {"&Aacute;gua", false, "Água"},
      {"&Aacute;gua", true, "Água"},
      {"a &amp; b &lt;c&gt; &quot;x&quot; &#39;y&apos; &#45;", true, "a & b <c> \"x\" 'y' -"},
      // Decoded once: a text escaped twice comes out escaped once, never as markup.
      {"&amp;lt;", true, "&lt;"},
      {"A &amp;amp; B", true, "A &amp; B"},
      {"&amp;#39;&amp;aacute;", true, "&#39;&aacute;"},
      {"&&amp;;", true, "&&;"},
      {"&ccedil;&atilde;o &Ccedil;&Otilde;ES &uuml; &Uuml;", true, "ção ÇÕES ü Ü"},
      {"&euml;", true, "&euml;"},  // not in the list
      {"sem entidades", true, "sem entidades"},
  };
  for (const auto& c : decodificar) EXPECT_EQ(TraduzirEntidadesXml(c.texto, true, c.utf8), c.esperado) << c.texto;
}

TEST(Entidades, FieldValueAsTheDocumentHoldsIt) {
  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"&#x41;&#x42;", "AB"},
      {"<![CDATA[ x ]]>", "x"},
      {"<![CDATA[ <a>&amp; ]]>", "<a>&amp;"},
      {"&#233;", "&#233;"},
      {"&#xE9;t&#xe9;", "été"},
      {"&#x20AC; 5", "€ 5"},  // a longer reference names the character
      {"&#x80;", "€"},        // a byte reads as Windows-1252
      {"&#xZZ;x", "ZZx"},     // not hexadecimal: the digits themselves
      {"a &amp; b &lt; &#39;", "a & b < '"},
      {"x &#x41", "x A"},  // no ";": to the end
      {"  &lt;tag&gt;  ", "<tag>"},
      {"&amp;lt; &amp;amp; &amp;#x41;", "&lt; &amp; &#x41;"},  // each reference decoded once
  };
  for (const auto& c : casos) EXPECT_EQ(DecodificarTextoXml(c.texto), c.esperado) << c.texto;
}

TEST(Entidades, HtmlTable) {
  EXPECT_EQ(TraduzirEntidadeHtml("&nbsp;"), " ");
  EXPECT_EQ(TraduzirEntidadeHtml("&NBSP;"), "&NBSP;");
  EXPECT_EQ(TraduzirEntidadeHtml("&euro;"), "€");
  EXPECT_EQ(TraduzirEntidadeHtml("&Ouml;"), "Ö");
  EXPECT_EQ(TraduzirEntidadeHtml("&uuml;"), "ü");
  EXPECT_EQ(TraduzirEntidadeHtml("&#39;"), "'");
  EXPECT_EQ(TraduzirEntidadeHtml("x&amp;"), "x&amp;");
}

TEST(Entidades, PrepararTextoParaXml) {
  EXPECT_EQ(PrepararTextoParaXml(true, "  Ação  &  Cia\r\nLtda Ω ", true, ";", true), "Acao &amp; Cia;Ltda ?");
  EXPECT_EQ(PrepararTextoParaXml(false, "Ação  <x>\n", false, ";", true), "Ação  &lt;x&gt;;");
  EXPECT_EQ(PrepararTextoParaXml(false, " a\nb ", false, ";", false), "a\nb");
  EXPECT_EQ(SubstituirSeContem("abcb", "b", "X"), "aXcX");
  EXPECT_EQ(SubstituirSeContem("abc", "z", "X"), "abc");
}

TEST(Tags, ContentByTextSearch) {
  const char* xml = "<a><cStatus>1</cStatus><cStat>2</cStat></a>";
  struct {
    const char* xml;
    const char* tag;
    bool manter;
    bool ignorar;
    bool prefixo;
    const char* esperado;
  } casos[] = {
      {"<a><cStat>100</cStat></a>", "cStat", false, true, false, "100"},
      {"<a><cStat>100</cStat></a>", "cStat", true, true, false, "<cStat>100</cStat>"},
      {xml, "cStat", false, true, false, "2"},
      {xml, "cStat", true, true, false, "<cStat>2</cStat>"},
      {"<a><cStat/></a>", "cStat", false, true, false, ""},
      {"<a><cStat\n>1</cStat></a>", "cStat", false, true, false, ""},
      {"<a><CSTAT>7</CSTAT></a>", "cStat", false, true, false, "7"},
      {"<a><CSTAT>7</CSTAT></a>", "cStat", false, false, false, ""},
      {"<x id=\"1\">v</x>", "x", false, true, false, "v"},
      {"<x>sem fim", "x", false, true, false, ""},
      {"<x>1</x><x>2</x>", "x", false, true, false, "1"},
      {"<ns2:xMotivo>ok</ns2:xMotivo>", "xMotivo", false, true, true, "ok"},
      {"<ns2:xMotivo>ok</ns2:xMotivo>", "xMotivo", false, true, false, ""},
      {"<ns2:xMotivo>ok</ns2:xMotivo>", "xMotivo", true, true, true, "<ns2:xMotivo>ok</ns2:xMotivo>"},
      {"<r><Descrição>pão</Descrição></r>", "DESCRIÇÃO", false, true, false, "pão"},
      {"<a>1</a>", "", false, true, true, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ConteudoDaTagXml(c.xml, c.tag, c.manter, c.ignorar, c.prefixo), c.esperado) << c.xml << " / " << c.tag;

  EXPECT_EQ(ConteudoDaTagXmlComPrefixo("<soap:Body><ns:cUF>35</ns:cUF></soap:Body>", "cUF"), "35");
  // A prefixed element in another letter case is found when case is ignored, and only then.
  EXPECT_EQ(ConteudoDaTagXmlComPrefixo("<s:Body><ws:NFERESULTMSG>x</ws:NFERESULTMSG></s:Body>", "nfeResultMsg"), "x");
  EXPECT_EQ(ConteudoDaTagXmlComPrefixo("<s:Body><ws:NFERESULTMSG>x</ws:NFERESULTMSG></s:Body>", "nfeResultMsg", false),
            "");
  EXPECT_EQ(ConteudoDaTagXmlCompat("<a>1</a>", "a"), "1");
  EXPECT_EQ(ConteudoDaPrimeiraTagXml({"x", "y", "z"}, "<y> </y><z> 3 </z>"), "3");
  EXPECT_EQ(ConteudoDaPrimeiraTagXml({"x"}, "<y>1</y>"), "");
}

TEST(Tags, NextTagAndTextWithoutTags) {
  struct {
    const char* bytes;
    int inicio;
    const char* tag;
    int posicao;
  } proximas[] = {
      {"ab<B>c</b>", 1, "<b>", 3}, {"ab<B>c</b>", 4, "</b>", 7}, {"a<b<c>", 1, "<c>", 4},
      {"a<b", 1, "", 0},           {"<a>", 9, "", 0},
  };
  for (const auto& c : proximas) {
    std::string tag = "?";
    int posicao = -1;
    ProximaTagHtml(c.bytes, c.inicio, tag, posicao);
    EXPECT_EQ(tag, c.tag) << c.bytes << " @" << c.inicio;
    EXPECT_EQ(posicao, c.posicao) << c.bytes << " @" << c.inicio;
  }

  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"<b>x</b> <i>y</i>", "x y"},
      {"<a<b>>z", "z"},  // removing a tag can form another one
      {"x<y>z>", "xz>"},
      {"a>b<c", "a>b<c"},
      {"<p>Ω</p>", "?"},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoSemTags(c.texto), c.esperado) << c.texto;
}

TEST(Declaracao, PrologHandling) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  EXPECT_EQ(PrologoXml(decl + "<a/>"), decl);
  EXPECT_EQ(PrologoXml("<a/>"), "");
  EXPECT_EQ(PrologoXml("<?xml "), "");
  EXPECT_EQ(TirarPrologoXml(decl + "<a/>" + decl), "<a/>" + decl);
  EXPECT_EQ(TirarPrologoXml(decl + "<a/>" + decl, true), "<a/>");
  EXPECT_EQ(TirarPrologoXml("<a/>"), "<a/>");
  // The declaration found where it stands: after text, with "?" and "<" elsewhere before it, cut
  // at the very end; the first one only, unless all are asked for.
  EXPECT_EQ(PrologoXml("?<a>?</a>" + decl), decl);
  EXPECT_EQ(PrologoXml("<a/><?"), "");
  EXPECT_EQ(PrologoXml("?"), "");
  EXPECT_EQ(PrologoXml(""), "");
  EXPECT_EQ(PrologoXml("<a>x?y</a><?pi?>" + decl), "<?pi?>");
  EXPECT_EQ(TirarPrologoXml("<a>?</a>" + decl + "<b/>"), "<a>?</a><b/>");
  EXPECT_EQ(TirarPrologoXml("<?pi?><a/><?pi?>"), "<a/><?pi?>");
  EXPECT_EQ(InserirPrologoXml("<a/>"), std::string(kDeclaracaoXmlUtf8) + "<a/>");
  EXPECT_EQ(InserirPrologoXml(decl + "<a/>"), decl + "<a/>");
  EXPECT_EQ(InserirPrologoXml("<a/>", "<xml>"), "<a/>");

  EXPECT_TRUE(XmlDeclaraUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
  EXPECT_TRUE(XmlDeclaraUtf8("<?xml version='1.0' encoding='utf-8'?>"));
  EXPECT_FALSE(XmlDeclaraUtf8(decl));
  EXPECT_FALSE(XmlDeclaraUtf8("<?xml version=\"1.0\"                  encoding=\"UTF-8\"?>"));  // past 50
  EXPECT_FALSE(XmlDeclaraUtf8("<a>utf-8 encoding</a>"));

  EXPECT_TRUE(ComecaComBomUtf8("\xEF\xBB\xBF<a/>"));
  EXPECT_FALSE(ComecaComBomUtf8("\xEF\xBB"));
  EXPECT_EQ(RemoverBomUtf8("\xEF\xBB\xBF<a/>"), "<a/>");
  EXPECT_EQ(RemoverBomUtf8("<a/>"), "<a/>");
}

TEST(Declaracao, Utf8Forms) {
  const std::string utf8 = std::string(kDeclaracaoXmlUtf8);
  EXPECT_EQ(GarantirXmlUtf8(utf8 + "<a>é</a>"), utf8 + "<a>é</a>");
  EXPECT_EQ(GarantirXmlUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>é</a>"), utf8 + "<a>é</a>");
  EXPECT_EQ(GarantirXmlUtf8("<a>é</a>"), utf8 + "<a>é</a>");

  EXPECT_EQ(ReescreverXmlUtf8("<?xml version=\"1.0\"?><a>é Ω</a>"), utf8 + "<a>é ?</a>");
  EXPECT_EQ(ReescreverXmlUtf8("texto"), "texto");

  EXPECT_EQ(DecodificarXmlUtf8(utf8 + "<a>é</a>"), "<a>é</a>");
  EXPECT_EQ(DecodificarXmlUtf8(utf8 + "<a>\xE9</a>"), "<a>é</a>");  // not UTF-8: read as Windows-1252
  EXPECT_EQ(DecodificarXmlUtf8("<a>é</a>"), "<a>é</a>");
}

// A piece taken out of a document declares, on its first element, each prefix it uses that it does
// not declare, with the URI its document gave it (the XML Schema's own for "xsi" and "xsd").
TEST(NameSpaces, APieceDeclaresWhatItsDocumentDeclaredForIt) {
  const std::string envelope =
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:sis=\"http://sis.test/ns\">"
      "<soapenv:Body><sis:Consultar><sis:Lote>1</sis:Lote></sis:Consultar></soapenv:Body></soapenv:Envelope>";
  struct Caso {
    const char* nome;
    std::string peca, contexto, esperado;
  } casos[] = {
      {"a body's prefix the envelope declared", "<sis:Consultar><sis:Lote>1</sis:Lote></sis:Consultar>", envelope,
       "<sis:Consultar xmlns:sis=\"http://sis.test/ns\"><sis:Lote>1</sis:Lote></sis:Consultar>"},
      {"after its XML declaration", "<?xml version=\"1.0\"?><sis:Lote>1</sis:Lote>", envelope,
       "<?xml version=\"1.0\"?><sis:Lote xmlns:sis=\"http://sis.test/ns\">1</sis:Lote>"},
      {"xsi and the type's xsd, with no document around",
       "<EnvNfe><prf xsi:type=\"xsd:string\">1</prf></EnvNfe>", "",
       "<EnvNfe xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
       "<prf xsi:type=\"xsd:string\">1</prf></EnvNfe>"},
      {"a prefix declared in the piece", "<a:b xmlns:a=\"urn:a\"><a:c/></a:b>", envelope,
       "<a:b xmlns:a=\"urn:a\"><a:c/></a:b>"},
      {"a prefix nobody declares is left", "<q:b>1</q:b>", envelope, "<q:b>1</q:b>"},
      {"prefixes in text, comments and CDATA are no names",
       "<r><!-- <sis:x/> --><![CDATA[<sis:y/>]]>sis:z</r>", envelope,
       "<r><!-- <sis:x/> --><![CDATA[<sis:y/>]]>sis:z</r>"},
      {"a quoted \">\" in an attribute", "<r a=\"1>2\"><sis:x/></r>", envelope,
       "<r xmlns:sis=\"http://sis.test/ns\" a=\"1>2\"><sis:x/></r>"},
      {"no element at all", "{\"a\": 1}", envelope, "{\"a\": 1}"},
  };
  for (const Caso& c : casos) EXPECT_EQ(XmlComNameSpacesDeclarados(c.peca, c.contexto), c.esperado) << c.nome;
}

}  // namespace
}  // namespace orvo::foundation
