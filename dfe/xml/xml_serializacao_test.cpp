#include "dfe/xml/xml_serializacao.h"

#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dfe/xml/xml_document.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

namespace fs = std::filesystem;
using testing::SharedDataDir;

// What the library's serialiser writes for the tree, encoding "UTF-8".
std::string PelaBiblioteca(xmlDoc* doc, unsigned opcoes) {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", static_cast<int>(opcoes));
  xmlSaveDoc(ctx, doc);
  xmlSaveClose(ctx);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}

const unsigned kCombinacoes[] = {0, kSalvarSemDeclaracao, kSalvarSemTagVazia,
                                 kSalvarSemDeclaracao | kSalvarSemTagVazia | kSalvarComoXml};

// Compares both serialisers under every option set; answers whether this one wrote it.
bool ComparaComABiblioteca(xmlDoc* doc, const std::string& nome) {
  bool escreveu = true;
  for (unsigned opcoes : kCombinacoes) {
    std::string nosso = "prefixo";
    if (!SerializarDocumentoUtf8(doc, opcoes, nosso)) {
      EXPECT_EQ(nosso, "prefixo") << nome;
      escreveu = false;
      continue;
    }
    EXPECT_EQ(nosso, "prefixo" + PelaBiblioteca(doc, opcoes)) << nome << " options " << opcoes;
  }
  return escreveu;
}

// What the library's canonicaliser writes (Canonical XML 1.0, without comments).
std::string CanonicoPelaBiblioteca(xmlDoc* doc) {
  xmlChar* saida = nullptr;
  const int n = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &saida);
  std::string out = n >= 0 && saida ? std::string(reinterpret_cast<const char*>(saida), static_cast<size_t>(n))
                                    : std::string("(falhou)");
  xmlFree(saida);
  return out;
}

// Compares both canonicalisers; answers whether this one wrote the form.
bool CanonicoComoABiblioteca(xmlDoc* doc, const std::string& nome) {
  std::string nosso = "prefixo";
  if (!CanonizarDocumentoC14N(doc, nosso)) {
    EXPECT_EQ(nosso, "prefixo") << nome;
    return false;
  }
  EXPECT_EQ(nosso, "prefixo" + CanonicoPelaBiblioteca(doc)) << nome;
  return true;
}

struct DocLido {
  xmlDoc* doc;
  explicit DocLido(const std::string& xml)
      : doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)) {}
  ~DocLido() { xmlFreeDoc(doc); }
};

TEST(SerializarDocumentoUtf8, WritesWhatTheLibraryWritesForEveryDocumentOfTheSharedData) {
  int escritos = 0;
  int canonizados = 0;
  for (const auto& entrada : fs::recursive_directory_iterator(SharedDataDir())) {
    if (entrada.path().extension() != ".xml") continue;
    std::ifstream in(entrada.path(), std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DocLido lido(xml);
    if (!lido.doc) continue;
    if (ComparaComABiblioteca(lido.doc, entrada.path().string())) ++escritos;
    if (CanonicoComoABiblioteca(lido.doc, entrada.path().string())) ++canonizados;
  }
  EXPECT_GT(escritos, 40);
  EXPECT_GT(canonizados, 40);
}

TEST(SerializarDocumentoUtf8, EscapesAndQuotesAsTheLibraryDoes) {
  // Whether this serialiser writes the document; the rest are left to the library: comments,
  // processing instructions, document types, and attributes beyond ASCII in a document that
  // declares no encoding.
  const struct {
    const char* xml;
    bool escreve;
  } casos[] = {
      {"<a x=\"1 &lt; 2 &amp; 3 &gt; 0\" y=\"&quot;q&quot; 'a'\" z=\"l1&#10;l2&#13;&#9;t\">t &lt; &amp; &gt; "
       "\"'&#13;\n fim</a>",
       true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"ação\">ação ç € 𝄞</a>", true},
      {"<a>ação sem declaração de codificação</a>", true},
      {"<a b=\"ação\"/>", false},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE7\">\xE7\xE3o</a>", true},
      {"<?xml version=\"1.0\" standalone=\"yes\"?><a/>", true},
      {"<?xml version=\"1.0\" standalone=\"no\"?><a><b/><c></c><d> </d></a>", true},
      {"<a><![CDATA[<x>&]]><![CDATA[]]><![CDATA[ ]]]]><![CDATA[>fim]]></a>", true},
      {"<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\" xmlns:q=\"urn:q\"><b q:c=\"1\"><p:d/></b><e xmlns=\"\"/></p:a>", true},
      {"<a xmlns:p='urn:\"x\"' xmlns:q='urn:\"x&apos;' xml:lang=\"pt\"/>", true},
      {"<a>um<!-- comentário -->dois</a>", false},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
      {"<?pi alvo?><a/>", false},
      {"<a><?pi alvo?></a>", false},
  };
  for (const auto& caso : casos) {
    DocLido lido(caso.xml);
    ASSERT_NE(lido.doc, nullptr) << caso.xml;
    EXPECT_EQ(ComparaComABiblioteca(lido.doc, caso.xml), caso.escreve) << caso.xml;
  }
}

TEST(SerializarDocumentoUtf8, LineFeedsOfTextsAsReferencesWhenAsked) {
  // A text's line break written as references, so taking the line breaks out of the serialised
  // text keeps it; the text reads back the same. Attributes are escaped as always.
  const struct {
    const char* xml;
    const char* escrito;
  } casos[] = {
      {"<a><b>x&#13;&#10;y</b><c>l1\nl2</c></a>", "<a><b>x&#13;&#10;y</b><c>l1&#10;l2</c></a>\n"},
      {"<a z=\"l1&#10;l2\">\n<b>fim\n</b></a>", "<a z=\"l1&#10;l2\">&#10;<b>fim&#10;</b></a>\n"},
      {"<a><![CDATA[l1\nl2]]></a>", "<a><![CDATA[l1\nl2]]></a>\n"},
      {"<a>sem quebra &amp; &lt;</a>", "<a>sem quebra &amp; &lt;</a>\n"},
  };
  for (const auto& caso : casos) {
    DocLido lido(caso.xml);
    ASSERT_NE(lido.doc, nullptr) << caso.xml;
    std::string texto;
    ASSERT_TRUE(SerializarDocumentoUtf8(lido.doc, kSalvarSemDeclaracao | kSalvarQuebrasComoReferencia, texto));
    EXPECT_EQ(texto, caso.escrito) << caso.xml;
    DocLido relido(texto);
    ASSERT_NE(relido.doc, nullptr) << texto;
    EXPECT_EQ(PelaBiblioteca(relido.doc, kSalvarSemDeclaracao), PelaBiblioteca(lido.doc, kSalvarSemDeclaracao)) << texto;
  }
  // Through the document: the library, writing an indented document, never sees the option.
  TOrvoXmlDocument doc;
  doc.LoadFromXml("<a><b>l1&#13;&#10;l2</b></a>");
  doc.SaveOptions = xsoNoDeclaration | kSalvarQuebrasComoReferencia;
  EXPECT_EQ(doc.Xml(), "<a><b>l1&#13;&#10;l2</b></a>\n");
  doc.SaveOptions = xsoNoDeclaration | xsoFormat | kSalvarQuebrasComoReferencia;
  EXPECT_EQ(doc.Xml(), "<a>\n  <b>l1&#13;\nl2</b>\n</a>\n");
}

TEST(CanonizarDocumentoC14N, WritesWhatTheLibraryWrites) {
  // Whether this canonicaliser writes the form; the rest are left to the library.
  const struct {
    const char* xml;
    bool escreve;
  } casos[] = {
      {"<a z=\"3\" b=\"1 &lt; 2 &amp; &gt; &quot;\" c=\"l1&#10;l2&#13;&#9;t\">t &lt; &amp; &gt; \"'&#13;\n fim</a>",
       true},
      {"<a>ação ç € 𝄞<b/><c></c><![CDATA[<x>&]]></a>", true},
      // Declarations by prefix, the default first; repeated ones left out; a default undone.
      {"<p:a xmlns:z=\"urn:z\" xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b xmlns=\"urn:d\" xmlns:p=\"urn:p2\">"
       "<c xmlns=\"\"><d xmlns=\"\"/></c></b><e xmlns:z=\"urn:z\"/></p:a>",
       true},
      {"<a xmlns=\"\"><b/></a>", true},
      // Attributes: unqualified first by name, then by namespace URI and name.
      {"<a xmlns:y=\"urn:b\" xmlns:x=\"urn:a\" y:k=\"1\" x:k=\"2\" x:a=\"3\" k=\"4\" a=\"5\" xml:lang=\"pt\"/>", true},
      {"<a xmlns:q='urn:\"x\"'/>", false},
      {"<a>um<!-- comentário -->dois</a><!-- fim -->", true},
      {"<a xmlns=\"relativo\"/>", false},
      {"<a><?pi alvo?></a>", false},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
  };
  for (const auto& caso : casos) {
    DocLido lido(caso.xml);
    ASSERT_NE(lido.doc, nullptr) << caso.xml;
    EXPECT_EQ(CanonicoComoABiblioteca(lido.doc, caso.xml), caso.escreve) << caso.xml;
  }
}

TEST(SerializarDocumentoUtf8, TreesBuiltByTheDocumentModel) {
  TOrvoXmlDocument doc("NFe", "http://www.portalfiscal.inf.br/nfe");
  TOrvoXmlNode* inf = doc.Root()->AddChild("infNFe");
  inf->SetAttribute("Id", "NFe3525");
  inf->SetAttribute("versao", "4.00");
  inf->AddChild("xNome")->SetContent("JOSÉ & FILHOS <LTDA>");
  inf->AddChild("vazio");
  inf->AddChild("obs")->SetContent("<![CDATA[texto <livre>]]>");
  inf->AddChild("nfe:prefixado")->SetContent("1");
  inf->AddChild("atributo")->SetAttribute("descricao", "ação \"citada\"");
  ComparaComABiblioteca(doc.Handle(), "modelo");

  // An attribute beyond ASCII in a document without an encoding is the library's.
  std::string texto;
  EXPECT_FALSE(SerializarDocumentoUtf8(doc.Handle(), kSalvarSemDeclaracao, texto));
  EXPECT_EQ(texto, "");
  TOrvoXmlDocument simples("a");
  simples.Root()->AddChild("b")->SetContent("ção");
  EXPECT_TRUE(SerializarDocumentoUtf8(simples.Handle(), kSalvarSemDeclaracao | kSalvarSemTagVazia, texto));
  EXPECT_EQ(texto, "<a><b>ção</b></a>\n");

  // Indented output and other options are the library's.
  EXPECT_FALSE(SerializarDocumentoUtf8(simples.Handle(), 1, texto));
  EXPECT_FALSE(SerializarDocumentoUtf8(simples.Handle(), 16, texto));
}

}  // namespace
}  // namespace orvo::dfe
