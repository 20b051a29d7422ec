// dfe/security/leitura_direta_xml_test.cpp
#include "dfe/security/leitura_direta_xml.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dfe/xml/xml_leitura_segura.h"
#include "dfe/security/documentos_danificados_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;

// The events a handler receives, written one a line (adjacent texts joined, as the validator
// joins them).
struct Registro {
  std::string eventos;
  std::string texto;
  void FecharTexto() {
    if (!texto.empty()) eventos += "T[" + texto + "]\n";
    texto.clear();
  }
};

std::string Txt(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : "(null)"; }

void Inicio(void* ctx, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nNs,
            const xmlChar** ns, int nAtributos, int nPadrao, const xmlChar** atributos) {
  auto* r = static_cast<Registro*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  r->FecharTexto();
  r->eventos += "S " + Txt(local) + " " + Txt(prefixo) + " " + Txt(uri) + " d" + std::to_string(nPadrao);
  for (int i = 0; i < nNs; ++i) r->eventos += " ns(" + Txt(ns[2 * i]) + "=" + Txt(ns[2 * i + 1]) + ")";
  for (int i = 0; i < nAtributos; ++i) {
    const xmlChar** a = atributos + 5 * i;
    r->eventos += " at(" + Txt(a[0]) + "," + Txt(a[1]) + "," + Txt(a[2]) + "=" +
                  std::string(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(a[4] - a[3])) + ")";
  }
  r->eventos += "\n";
}

void Fim(void* ctx, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri) {
  auto* r = static_cast<Registro*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  r->FecharTexto();
  r->eventos += "E " + Txt(local) + " " + Txt(prefixo) + " " + Txt(uri) + "\n";
}

void Caracteres(void* ctx, const xmlChar* ch, int n) {
  static_cast<Registro*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)->texto.append(
      reinterpret_cast<const char*>(ch), static_cast<size_t>(n));
}

void InicioDoDocumento(void* ctx) { static_cast<Registro*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)->eventos += "D\n"; }

void FimDoDocumento(void* ctx) {
  auto* r = static_cast<Registro*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  r->FecharTexto();
  r->eventos += "F\n";
}

void PrepararRegistro(xmlSAXHandler& sax) {
  sax.startElementNs = Inicio;
  sax.endElementNs = Fim;
  sax.characters = Caracteres;
  sax.ignorableWhitespace = Caracteres;
  sax.startDocument = InicioDoDocumento;
  sax.endDocument = FimDoDocumento;
  sax.cdataBlock = Caracteres;
  sax.comment = nullptr;
  sax.processingInstruction = nullptr;
  sax.reference = nullptr;
  sax.startElement = nullptr;
  sax.endElement = nullptr;
}

// libxml2's parser, set up as validation sets it up: its events, and whether the text is
// well-formed.
bool PeloLibXml2(const std::string& xml, std::string& eventos) {
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(xml.data(), static_cast<int>(xml.size()));
  if (!ctxt) return false;
  PrepararLeituraSegura(ctxt);
  xmlSAXHandler sax;
  sax = *ctxt->sax;
  PrepararRegistro(sax);
  xmlSAXHandlerPtr original = ctxt->sax;
  ctxt->sax = &sax;
  Registro r;
  ctxt->_private = &r;
  xmlParseDocument(ctxt);
  const bool bom = ctxt->wellFormed != 0;
  ctxt->sax = original;
  if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  eventos = r.eventos;
  return bom;
}

bool PeloLeitorDireto(const std::string& xml, std::string& eventos, bool secoesCData = false) {
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  PrepararRegistro(sax);
  Registro r;
  xmlParserCtxt falso{};
  falso._private = &r;
  xmlDictPtr dict = xmlDictCreate();
  const bool lido = LerDiretoParaSax(xml, &sax, &falso, dict, secoesCData);
  xmlDictFree(dict);
  eventos = r.eventos;
  return lido;
}

// Whatever the direct reader reads whole, libxml2 reads as well-formed, with the very same
// events; `aceito` tells whether the reader is expected to take the text itself.
void Conferir(const std::string& xml, bool aceito, const std::string& caso) {
  std::string direto, libxml2;
  const bool lido = PeloLeitorDireto(xml, direto);
  const bool bom = PeloLibXml2(xml, libxml2);
  EXPECT_EQ(lido, aceito) << caso << "\n" << xml.substr(0, 300);
  if (lido) {
    EXPECT_TRUE(bom) << caso << "\n" << xml.substr(0, 300);
    EXPECT_EQ(direto, libxml2) << caso;
  }
}

// `n` elements one inside the other.
std::string Aninhado(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<a>";
  for (int i = 0; i < n; ++i) s += "</a>";
  return s;
}

const char* const kNFe = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
                         "<ide><natOp>VENDA</natOp></ide></infNFe></NFe>";

TEST(LeituraDireta, ReadsWhatTheWritersMakeAsLibxml2Does) {
  struct Caso {
    const char* nome;
    std::string xml;
    bool aceito;
  };
  const std::string nfe = kNFe;
  auto trocar = [&](const std::string& de, const std::string& para) {
    std::string x = nfe;
    x.replace(x.find(de), de.size(), para);
    return x;
  };
  const Caso casos[] = {
      {"plain", nfe, true},
      {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nfe, true},
      {"declaration, single quotes, lower case", "<?xml version='1.0' encoding='utf-8' ?>" + nfe, true},
      {"declaration without encoding", "<?xml version=\"1.0\"?>\n" + nfe + "\n", true},
      {"entities", trocar("VENDA", "A &amp; B &lt;C&gt; &quot;D&apos;"), true},
      {"accented text", trocar("VENDA", "VENDA DE AÇÚCAR — ação €"), true},
      {"four-byte character", trocar("VENDA", "\xF0\x9F\x98\x80"), true},
      {"blank text between elements", trocar("<ide>", "\n  <ide>\t"), true},
      {"attribute blanks", trocar("Id=\"NFe1\"", "Id = 'NF\te\n1'  "), true},
      {"attribute entities", trocar("Id=\"NFe1\"", "Id=\"a&amp;b&quot;\""), true},
      {"attribute holding >", trocar("Id=\"NFe1\"", "Id=\"a>b\""), true},
      {"empty elements", trocar("<natOp>VENDA</natOp>", "<natOp/><x></x><y  /></"
                                                          "ide><ide>"),
       true},
      {"prefixed elements and attributes",
       "<p:NFe xmlns:p=\"http://www.portalfiscal.inf.br/nfe\" xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
       "<p:a p:b=\"1\" c=\"2\"><d/></p:a></p:NFe>",
       true},
      {"namespace redeclared below", trocar("<ide>", "<ide xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), true},
      {"names with digits, dots and dashes", trocar("<ide>", "<ide><a.b-c_1 x-y.z=\"1\"/>"), true},
      {"end tag with blanks", trocar("</ide>", "</ide \n>"), true},
      {"names alike in length and in first, middle and last letters",
       trocar("<ide>", "<ide><abcde/><aXcYe>1</aXcYe><abcde>2</abcde><aXcYe a=\"1\" aXcYe=\"2\"/>"), true},
      {"default namespace back after an element declaring another",
       trocar("<natOp>", "<x xmlns=\"http://a.b/c\"><y/></x><z/><natOp>"), true},
      {"default namespace of a prefixed element's children",
       trocar("<natOp>", "<q:x xmlns:q=\"http://a.b/c\"><y/></q:x><natOp>"), true},
      {"no namespace", "<a><b c=\"1\">x</b></a>", true},
      {"nested as deep as the reader goes", Aninhado(150), true},
      {"trailing blanks", nfe + " \n\t", true},
      // Left to libxml2 (some well-formed, some not).
      {"character reference", trocar("VENDA", "&#13;"), false},
      {"unknown entity", trocar("VENDA", "&nbsp;"), false},
      {"bare ampersand", trocar("VENDA", "A & B"), false},
      {"carriage return", trocar("VENDA", "A\r\nB"), false},
      {"comment", trocar("<ide>", "<ide><!-- x -->"), false},
      {"CDATA", trocar("VENDA", "<![CDATA[x]]>"), false},
      {"instruction", "<?xml-stylesheet href=\"a\"?>" + nfe, false},
      {"DOCTYPE", "<!DOCTYPE NFe>" + nfe, false},
      {"byte order mark", "\xEF\xBB\xBF" + nfe, false},
      {"version 1.1", "<?xml version=\"1.1\"?>" + nfe, false},
      {"other encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + nfe, false},
      {"standalone", "<?xml version=\"1.0\" standalone=\"yes\"?>" + nfe, false},
      {"Latin-1 byte", trocar("VENDA", "A\xC7\xC3O"), false},
      {"overlong UTF-8", trocar("VENDA", "\xC0\x80"), false},
      {"surrogate", trocar("VENDA", "\xED\xA0\x80"), false},
      {"U+FFFE", trocar("VENDA", "\xEF\xBF\xBE"), false},
      {"control character", trocar("VENDA", "A\x01"), false},
      {"]]> in text", trocar("VENDA", "a]]>b"), false},
      {"< in attribute", trocar("Id=\"NFe1\"", "Id=\"a<b\""), false},
      {"attributes without blank", trocar("Id=\"NFe1\" versao", "Id=\"NFe1\"versao"), false},
      {"unquoted attribute", trocar("Id=\"NFe1\"", "Id=NFe1"), false},
      {"attribute twice", trocar("Id=\"NFe1\"", "Id=\"1\" Id=\"2\""), false},
      {"namespace declared twice", trocar("<ide>", "<ide xmlns=\"http://a.b/c\" xmlns=\"http://a.b/c\">"), false},
      {"same attribute under two prefixes",
       "<a xmlns:p=\"http://a.b/c\" xmlns:q=\"http://a.b/c\"><b p:x=\"1\" q:x=\"2\"/></a>", false},
      {"undeclared prefix", trocar("<ide>", "<q:ide>"), false},
      {"undeclared attribute prefix", trocar("Id=\"NFe1\"", "q:Id=\"NFe1\""), false},
      {"empty default namespace", trocar("<ide>", "<ide xmlns=\"\">"), false},
      {"relative namespace", "<a xmlns=\"nfe\"/>", false},
      {"xml prefix", trocar("Id=\"NFe1\"", "xml:lang=\"pt\""), false},
      {"tag mismatch", trocar("</ide>", "</idf>"), false},
      {"end tag naming a longer name", trocar("</ide>", "</idea>"), false},
      {"end tag naming the start of the name", trocar("</ide>", "</id>"), false},
      {"end tag with a prefix the start tag lacks", trocar("</ide>", "</q:ide>"), false},
      {"end tag with a second colon", trocar("<natOp>VENDA</natOp>", "<q:a xmlns:q=\"http://a.b/c\"></q:a:b>"), false},
      {"text ending inside an end tag's name", "<a></a", false},
      {"text ending inside a start tag's name", "<a><bc", false},
      {"text ending after a colon", "<a><b:", false},
      {"truncated", nfe.substr(0, nfe.size() - 3), false},
      {"open element at the end", "<a><b>", false},
      {"two roots", nfe + "<NFe/>", false},
      {"text after the root", nfe + "x", false},
      {"text before the root", "x" + nfe, false},
      {"empty", "", false},
      {"blanks only", " ", false},
      {"name starting with a digit", trocar("<ide>", "<ide><1a/>"), false},
      {"two colons", trocar("<ide>", "<ide><a:b:c/>"), false},
      {"non-ASCII name", trocar("<natOp>VENDA</natOp>", "<nã>VENDA</nã>"), false},
      {"deep nesting", Aninhado(300), false},
  };
  for (const Caso& c : casos) Conferir(c.xml, c.aceito, c.nome);
}

// Asked to, the reader takes CDATA sections and hands each over as libxml2 does; asked or not,
// everything else is read as before.
TEST(LeituraDireta, CDATASectionsWhenAsked) {
  const std::string nfe = kNFe;
  auto trocar = [&](const std::string& para) {
    std::string x = nfe;
    return x.replace(x.find("VENDA"), 5, para);
  };
  struct Caso {
    const char* nome;
    std::string xml;
    bool aceito;
  };
  const Caso casos[] = {
      {"section", trocar("<![CDATA[https://x/?a=1&b=2]]>"), true},
      {"markup, accents and brackets inside", trocar("<![CDATA[<x> & ]] ] > \"é\" €]]>"), true},
      {"text around and between sections", trocar("a<![CDATA[b]]>c<![CDATA[d]]>e"), true},
      {"sections in a row", trocar("<![CDATA[a]]><![CDATA[b]]>"), true},
      {"empty section", trocar("<![CDATA[]]>"), false},
      {"unterminated section", trocar("<![CDATA[a]]"), false},
      {"control character inside", trocar("<![CDATA[a\x01]]>"), false},
      {"Latin-1 byte inside", trocar("<![CDATA[a\xC7]]>"), false},
      {"section before the root", "<![CDATA[a]]>" + nfe, false},
      {"comment", trocar("<!--a-->"), false},
  };
  for (const Caso& c : casos) {
    std::string direto, libxml2;
    const bool lido = PeloLeitorDireto(c.xml, direto, true);
    EXPECT_EQ(lido, c.aceito) << c.nome;
    if (lido) {
      EXPECT_TRUE(PeloLibXml2(c.xml, libxml2)) << c.nome;
      EXPECT_EQ(direto, libxml2) << c.nome;
    }
    EXPECT_FALSE(PeloLeitorDireto(c.xml, direto)) << c.nome;
  }
}

// Texts a byte or a few away from a document, each either read as libxml2 reads it or left to
// libxml2 (a fixed sequence of changes: the same texts on every run).
TEST(LeituraDireta, DamagedDocumentsAreNeverReadOtherwise) {
  const std::string base = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                           "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
                           "<ide><natOp>VENDA &amp; AÇÚCAR</natOp><x a='1' b=\"&lt;2\"/></ide>"
                           "<p:s xmlns:p=\"http://www.w3.org/2000/09/xmldsig#\" p:c=\"3\">t</p:s></infNFe></NFe>";
  const std::string trechos[] = {"<", ">", "&", ";", "\"", "'", "/", ":", "=", " ", "\t", "\n", "\r", "]]>", "<!--",
                                 "&amp;", "&#38;", "xmlns=\"\"", "xmlns:q=\"http://x.y/z\"", "q:", "\xC3", "\x80",
                                 "\xEF\xBF\xBF", "\x01", "a", "?>", "<?xml", "</ide>", "<ide>"};
  teste::TDocumentosDanificados danificados(base, trechos, 12345);
  for (int i = 0; i < 4000; ++i) {
    const std::string x = danificados.Proximo();
    std::string direto, libxml2;
    if (PeloLeitorDireto(x, direto)) {
      ASSERT_TRUE(PeloLibXml2(x, libxml2)) << x;
      ASSERT_EQ(direto, libxml2) << x;
    }
  }
}

// The shared samples (documents of other systems, pretty-printed or on one line) are read by the
// direct reader or left to libxml2, never read differently.
TEST(LeituraDireta, SamplesOfOtherSystems) {
  int lidos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(SharedDataDir() / "samples")) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    const std::string xml = ReadFileBytes(e.path());
    std::string direto, libxml2;
    if (PeloLeitorDireto(xml, direto)) {
      ++lidos;
      EXPECT_TRUE(PeloLibXml2(xml, libxml2)) << e.path();
      EXPECT_EQ(direto, libxml2) << e.path();
    }
  }
  EXPECT_GT(lidos, 0);
}

}  // namespace
}  // namespace orvo::dfe
