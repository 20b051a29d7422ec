#include "dfe/xml/xml_document.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

using namespace orvo::dfe;

namespace {

std::string MensagemDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const EOrvoXmlException& e) {
    return e.what();
  }
  return "sem erro";
}

std::vector<std::string> NomesDosFilhos(TOrvoXmlNode* node) {
  std::vector<std::string> out;
  for (TOrvoXmlNode* c : node->Childrens()) out.push_back(c->Name());
  return out;
}

}  // namespace

TEST(TOrvoXmlDocument, AccentedTextSurvivesParseBuildSerialiseParse) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nota><xNome>Ação Çedilha São Paulo — €</xNome></nota>");
  const std::string lido = doc.Root()->Childrens().Find("xNome")->Content();
  EXPECT_EQ(lido, "Ação Çedilha São Paulo — €");

  TOrvoXmlDocument novo("copia");
  novo.Root()->AddChild("xNome")->SetContent(lido);
  novo.Root()->SetAttribute("obs", "útil & <certo>");
  TOrvoXmlDocument relido;
  relido.LoadFromXml(novo.Xml());
  EXPECT_EQ(relido.Root()->Childrens().Find("xNome")->Content(), "Ação Çedilha São Paulo — €");
  EXPECT_EQ(relido.Root()->Attributes().GetItem("obs")->Content(), "útil & <certo>");
}

TEST(TOrvoXmlDocument, SerialisesWithOrWithoutDeclaration) {
  TOrvoXmlDocument doc("NFe", "http://www.portalfiscal.inf.br/nfe");
  doc.Root()->AddChild("infNFe")->AddChild("CNPJ");
  EXPECT_EQ(doc.Xml(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\n"
            "  <infNFe>\n"
            "    <CNPJ/>\n"
            "  </infNFe>\n"
            "</NFe>\n");
  doc.SaveOptions = xsoNoDeclaration | xsoNoEmptyTags;
  EXPECT_EQ(doc.Xml(), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe><CNPJ></CNPJ></infNFe></NFe>\n");
}

TEST(TOrvoXmlNode, ContentAppendsCDataAndEscapes) {
  TOrvoXmlDocument doc("r");
  TOrvoXmlNode* a = doc.Root()->AddChild("a");
  a->SetContent("um");
  a->SetContent("dois");
  EXPECT_EQ(a->OuterXml(), "<a>umdois</a>");
  EXPECT_EQ(a->Childrens().Count(), 1);  // the library merged the two texts into one node

  TOrvoXmlNode* b = doc.Root()->AddChild("b");
  b->SetContent("<![CDATA[abc]]>");
  EXPECT_EQ(b->OuterXml(), "<b><![CDATA[abc]]></b>");
  EXPECT_EQ(b->Childrens().Item(0)->NodeType(), TOrvoXmlNodeType::ntCData);
  EXPECT_EQ(b->Content(), "abc");
  b->AddChild("d")->SetContent("def");
  EXPECT_EQ(b->Content(), "abcdef");  // every text under it

  TOrvoXmlNode* c = doc.Root()->AddChild("c");
  c->SetContent("x & y < z > w");
  EXPECT_EQ(c->OuterXml(), "<c>x &amp; y &lt; z &gt; w</c>");
  EXPECT_EQ(c->Content(), "x & y < z > w");
  EXPECT_EQ(doc.Root()->InnerXml(), "<a>umdois</a><b><![CDATA[abc]]><d>def</d></b><c>x &amp; y &lt; z &gt; w</c>");

  c->SetText("novo");
  EXPECT_EQ(c->OuterXml(), "<c>novo</c>");
  EXPECT_EQ(c->Childrens().Count(), 1);
}

// Texts set on an element and elements appended to it are its children in document order,
// whether the list was taken before or after they came, and each is one wrapper: stepped
// through, removed, replaced and moved with its element to another document.
TEST(TOrvoXMLNodeList, TextsAndElementsMixedAreChildrenInDocumentOrder) {
  TOrvoXmlDocument doc("r");
  TOrvoXmlNode* r = doc.Root();
  TOrvoXMLNodeList& filhos = r->Childrens();  // taken before any child
  r->SetContent("um");
  r->AddChild("a");
  r->SetContent("dois");
  r->SetContent("tres");  // merged into the text before
  r->AppendChild(doc.CreateElement("b"));
  r->SetContent("quatro");
  ASSERT_EQ(filhos.Count(), 5);
  EXPECT_EQ(NomesDosFilhos(r), (std::vector<std::string>{"text", "a", "text", "b", "text"}));
  EXPECT_EQ(filhos.Item(2)->Content(), "doistres");
  EXPECT_EQ(filhos.Find("b"), filhos.Item(3));
  TOrvoXmlNode* passo = nullptr;
  int passos = 0;
  while (r->GetNextChild(passo)) EXPECT_EQ(passo, filhos.Item(passos++));
  EXPECT_EQ(passos, 5);

  filhos.Remove(filhos.Item(0));
  r->SetText("cinco");  // the first text goes, the new one comes last
  doc.SaveOptions = xsoNoDeclaration | xsoNoEmptyTags;
  EXPECT_EQ(doc.Xml(), "<r><a></a><b></b>quatrocinco</r>\n");
  EXPECT_EQ(NomesDosFilhos(r), (std::vector<std::string>{"a", "b", "text"}));

  TOrvoXmlDocument outro("o");
  auto solto = doc.CreateElement("c");
  solto->SetContent("seis");
  TOrvoXmlNode* c = outro.Root()->AppendChild(std::move(solto));
  ASSERT_EQ(c->Childrens().Count(), 1);
  EXPECT_EQ(c->Childrens().Item(0)->Document(), &outro);
  c->Childrens().Item(0)->SetContent("sete");
  outro.SaveOptions = xsoNoDeclaration;
  EXPECT_EQ(outro.Xml(), "<o><c>seissete</c></o>\n");
}

TEST(TOrvoXMLNodeList, FindByExactAndLocalName) {
  TOrvoXmlDocument doc("retorno");
  doc.Root()->AddChild("infProt");
  doc.Root()->AddChild("ns2:infProt");
  doc.Root()->AddChild("infProtX");
  auto& filhos = doc.Root()->Childrens();
  EXPECT_EQ(filhos.FindAllAnyNs("infProt").size(), 2u);
  ASSERT_EQ(filhos.FindAll("infProt").size(), 1u);
  EXPECT_EQ(filhos.Find("infProt"), filhos.Item(0));
  EXPECT_EQ(filhos.FindAnyNs("infProtX"), filhos.Item(2));
  EXPECT_EQ(filhos.Find("ns2:infProt")->LocalName(), "infProt");
  EXPECT_EQ(filhos.Find("nada"), nullptr);
  EXPECT_EQ(filhos.FindAnyNs("nada"), nullptr);
  // A name is found whole: neither the start of a child's name nor a longer one is that child.
  EXPECT_EQ(filhos.Find("infProtX"), filhos.Item(2));
  for (const char* parte : {"infPro", "infProtXY", "", "ns2:infPro", "ns2:infProtX"}) {
    EXPECT_EQ(filhos.Find(parte), nullptr) << parte;
    EXPECT_TRUE(filhos.FindAll(parte).empty()) << parte;
  }

  TOrvoXmlDocument lido;
  lido.LoadFromXml(
      "<ns0:nfeProc xmlns:ns0=\"urn:a\"><ns0:NFe><infNFe Id=\"1\"/></ns0:NFe><NFe xmlns=\"urn:a\"/></ns0:nfeProc>");
  EXPECT_EQ(lido.Root()->Name(), "nfeProc");
  EXPECT_EQ(lido.Root()->Childrens().FindAllAnyNs("NFe").size(), 2u);
  EXPECT_EQ(lido.Root()->Childrens().Find("NFe"), lido.Root()->Childrens().Item(0));
}

TEST(TOrvoXmlNode, GetNextChildCyclesThroughTheChildren) {
  TOrvoXmlDocument doc("r");
  TOrvoXmlNode* a = doc.Root()->AddChild("a");
  TOrvoXmlNode* b = doc.Root()->AddChild("b");
  TOrvoXmlNode* n = nullptr;
  EXPECT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n, a);
  EXPECT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n, b);
  EXPECT_FALSE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n, nullptr);
  EXPECT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n, a);

  auto e = doc.Root()->Childrens().GetEnumerator();
  int vistos = 0;
  while (e.MoveNext()) ++vistos;
  EXPECT_EQ(vistos, 2);
  EXPECT_EQ(e.Current(), nullptr);
}

TEST(TOrvoXMLNodeList, RemoveFreesTheItemAndRefusesAForeignOne) {
  TOrvoXmlDocument doc("r");
  TOrvoXmlNode* primeiro = doc.Root()->AddChild("a");
  doc.Root()->AddChild("b");
  doc.Root()->AddChild("c");
  doc.Root()->Childrens().Remove(primeiro);
  EXPECT_EQ(NomesDosFilhos(doc.Root()), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(doc.Root()->OuterXml(), "<r><b/><c/></r>");

  TOrvoXmlDocument outro("x");
  TOrvoXmlNode* estranho = outro.Root()->AddChild("y");
  EXPECT_EQ(MensagemDe([&] { doc.Root()->Childrens().Remove(estranho); }), "Item não se encontra na lista.");
  EXPECT_EQ(MensagemDe([&] { doc.Root()->Attributes().Remove(nullptr); }), "Item não se encontra na lista.");
}

TEST(TOrvoXmlDocument, RootReplacedAndCleared) {
  TOrvoXmlDocument doc("primeiro");
  doc.Root()->AddChild("filho")->SetContent("x");
  doc.SetRoot(doc.CreateElement("segundo"));
  doc.SaveOptions = xsoNoDeclaration;
  EXPECT_EQ(doc.Xml(), "<segundo/>\n");
  doc.Clear();
  EXPECT_EQ(doc.Root(), nullptr);
  EXPECT_EQ(doc.Xml(), "");
}

// The memory of removed nodes and of replaced trees is used again by the document: the
// trees built on it must keep every node, attribute and list of their own.
TEST(TOrvoXmlDocument, TreesBuiltAgainOnReusedMemoryStayWhole) {
  TOrvoXmlDocument doc("r");
  doc.SaveOptions = xsoNoDeclaration;
  std::string esperado;
  for (int rodada = 0; rodada < 3; ++rodada) {
    doc.SetRoot(doc.CreateElement("r"));
    std::vector<TOrvoXmlNode*> grupos;
    for (int i = 0; i < 40; ++i) {
      TOrvoXmlNode* g = doc.Root()->AddChild("g");
      g->SetAttribute("n", std::to_string(i));
      for (int j = 0; j <= i % 5; ++j) g->AddChild("c")->SetContent(std::to_string(j));
      grupos.push_back(g);
    }
    for (int i = 0; i < 40; i += 2) doc.Root()->Childrens().Remove(grupos[static_cast<size_t>(i)]);
    esperado = "<r>";
    for (int i = 1; i < 40; i += 2) {
      esperado += "<g n=\"" + std::to_string(i) + "\">";
      for (int j = 0; j <= i % 5; ++j) esperado += "<c>" + std::to_string(j) + "</c>";
      esperado += "</g>";
    }
    for (int i = 0; i < 10; ++i) doc.Root()->AddChild("h")->SetAttribute("m", std::to_string(i));
    for (int i = 0; i < 10; ++i) esperado += "<h m=\"" + std::to_string(i) + "\"/>";
    esperado += "</r>";
    EXPECT_EQ(doc.Root()->OuterXml(), esperado);
    EXPECT_EQ(doc.Root()->Childrens().Count(), 30);
    EXPECT_EQ(doc.Root()->Childrens().Item(0)->Attributes().GetItem("n")->Content(), "1");
  }
}

TEST(TOrvoXmlDocument, ErrorsCarryTheirMessages) {
  TOrvoXmlDocument doc("r");
  EXPECT_EQ(MensagemDe([&] { doc.Root()->SetName(""); }), "O nome do nó não pode ser vazio.");
  EXPECT_EQ(MensagemDe([&] { doc.Root()->SetNamespace("  "); }), "Erro Namespace não pode ser vazio ou nulo");
  doc.Root()->SetNamespace("urn:a", "p");
  EXPECT_EQ(MensagemDe([&] { doc.Root()->SetNamespace("urn:b", "p"); }), "Erro ao adicionar namespace");
  TOrvoXmlAttribute* at = doc.Root()->SetAttribute("Id", "1");
  EXPECT_EQ(MensagemDe([&] { at->SetName(""); }), "O nome do atributo não pode ser vazio.");
  EXPECT_EQ(MensagemDe([&] { TOrvoXmlNode(nullptr, nullptr); }), "XmlDocument não pode ser nulo.");
  EXPECT_EQ(MensagemDe([&] { TOrvoXmlNode(&doc, nullptr); }), "XmlNode não pode ser nulo.");

  // A failed parse leaves the document as it was.
  EXPECT_NE(MensagemDe([&] { doc.LoadFromXml("sem raiz"); }), "sem erro");
  EXPECT_NE(MensagemDe([&] { doc.LoadFromXml(""); }), "sem erro");
  const std::string erro = MensagemDe([&] { doc.LoadFromXml("<a><b></a>"); });
  EXPECT_NE(erro, "sem erro");
  EXPECT_FALSE(erro.empty());
  EXPECT_EQ(doc.Root()->Name(), "r");
}

TEST(TOrvoXmlAttribute, SetReplaceRenameAndRemove) {
  TOrvoXmlDocument doc("r");
  doc.Root()->SetAttribute("versao", "1.00");
  doc.Root()->SetAttribute("Id", "a");
  EXPECT_EQ(doc.Root()->SetAttribute("versao", "4.00"), doc.Root()->Attributes().Item(0));
  EXPECT_EQ(doc.Root()->Attributes().Count(), 2);
  TOrvoXmlAttribute* id = doc.Root()->Attributes().GetItem("Id");
  id->SetName("versao");  // takes the place of the attribute of that name
  EXPECT_EQ(doc.Root()->Attributes().Count(), 1);
  EXPECT_EQ(doc.Root()->OuterXml(), "<r versao=\"a\"/>");
  id->SetContent("b");
  doc.Root()->SetAttribute("x", "1");
  doc.Root()->Attributes().Remove(id);
  EXPECT_EQ(doc.Root()->OuterXml(), "<r x=\"1\"/>");
  TOrvoXmlAttribute* at = nullptr;
  EXPECT_TRUE(doc.Root()->GetNextAttribute(at));
  EXPECT_EQ(at->Name(), "x");
  EXPECT_FALSE(doc.Root()->GetNextAttribute(at));
}

TEST(TOrvoXmlNamespace, ChangeAndRemoveDeclarations) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml("<p:a xmlns:p=\"urn:velho\"><p:b>x</p:b></p:a>");
  TOrvoXmlNamespace* ns = doc.Root()->Namespaces().Item(0);
  EXPECT_EQ(ns->Prefixo(), "p");
  EXPECT_EQ(ns->Content(), "urn:velho");
  ns->SetContent("urn:novo");
  ns->SetPrefixo("q");
  doc.SaveOptions = xsoNoDeclaration;
  EXPECT_EQ(doc.Xml(), "<q:a xmlns:q=\"urn:novo\"><q:b>x</q:b></q:a>\n");
  // Removing a declaration in use leaves the elements without a namespace, never dangling.
  doc.Root()->Namespaces().Remove(ns);
  EXPECT_EQ(doc.Xml(), "<a><b>x</b></a>\n");

  TOrvoXmlDocument novo("r");
  novo.Root()->Namespaces().Add("urn:x", "x");
  novo.SaveOptions = xsoNoDeclaration;
  EXPECT_EQ(novo.Xml(), "<x:r xmlns:x=\"urn:x\"/>\n");
}

// Texts of every length around the sixteen bytes a text node can hold within itself keep their
// bytes when they are appended to, merged, replaced, read, moved to another document and
// written; an element moved from a document that then goes keeps its name.
TEST(TOrvoXmlNode, TextsShortAndLongAppendMergeReplaceAndMove) {
  const std::string textos[] = {"a", "quatorze bytes", "quinze bytes 15", "dezesseis bytes!", "dezessete bytes!!",
                                std::string(200, 'x')};
  for (const std::string& primeiro : textos) {
    for (const std::string& segundo : textos) {
      SCOPED_TRACE(primeiro + " + " + segundo);
      TOrvoXmlDocument doc("r");
      TOrvoXmlNode* a = doc.Root()->AddChild("a");
      a->SetContent(primeiro);
      EXPECT_EQ(a->Content(), primeiro);
      a->SetContent(segundo);  // merged into the first text
      EXPECT_EQ(a->Childrens().Count(), 1);
      EXPECT_EQ(a->Content(), primeiro + segundo);
      a->Childrens().Item(0)->SetContent(primeiro);  // appended to the text node itself
      EXPECT_EQ(a->OuterXml(), "<a>" + primeiro + segundo + primeiro + "</a>");

      TOrvoXmlNode* b = doc.Root()->AddChild("b");
      b->SetContent(segundo);
      b->SetText(primeiro);
      EXPECT_EQ(b->Content(), primeiro);

      {  // made by a document that goes before the one it is moved to
        TOrvoXmlDocument outro("o");
        auto solto = outro.CreateElement("c");
        solto->SetContent(segundo);
        doc.Root()->AppendChild(std::move(solto));
      }
      doc.SaveOptions = xsoNoDeclaration;
      EXPECT_EQ(doc.Xml(), "<r><a>" + primeiro + segundo + primeiro + "</a><b>" + primeiro + "</b><c>" + segundo +
                               "</c></r>\n");
      TOrvoXmlDocument lido;
      lido.LoadFromXml(doc.Xml());
      EXPECT_EQ(lido.Root()->Content(), primeiro + segundo + primeiro + primeiro + segundo);
    }
  }
}

// A child whose wrapper stands out of document order (its node linked again before a sibling)
// keeps that one wrapper when the list is completed: one owner per node, none made twice.
TEST(TOrvoXMLNodeList, AWrapperOutOfTurnIsFoundByItsNodeNotByItsPlace) {
  TOrvoXmlDocument doc("r");
  TOrvoXmlNode* r = doc.Root();
  TOrvoXmlNode* a = r->AddChild("a");
  TOrvoXmlNode* b = r->AddChild("b");
  xmlUnlinkNode(b->Handle());
  xmlAddPrevSibling(a->Handle(), b->Handle());  // the library has b before a now
  auto c = doc.CreateElement("c");
  c->SetContent("1");
  r->AnexarFilho(std::move(c));  // a child without its wrapper: the list is completed when read
  EXPECT_EQ(NomesDosFilhos(r), (std::vector<std::string>{"b", "a", "c"}));
  ASSERT_EQ(r->Childrens().Count(), 3);
  EXPECT_EQ(r->Childrens().Item(0), b);
  EXPECT_EQ(r->Childrens().Item(1), a);
  r->Childrens().Remove(b);
  doc.SaveOptions = xsoNoDeclaration;
  EXPECT_EQ(doc.Xml(), "<r><a/><c>1</c></r>\n");
}

// Names given from the same buffer with other texts in it, and names given again after the
// document was loaded anew, are each the name given.
TEST(TOrvoXMLNodeList, ChildrenAppendedWithoutTheirWrappersAreWrappedInPlaceWhenRead) {
  TOrvoXmlDocument doc("r");
  TOrvoXmlNode* r = doc.Root();
  auto campo = [&](const char* nome, const char* texto) {
    auto e = doc.CreateElement(nome);
    e->SetContent(texto);
    return e;
  };
  r->AnexarFilho(campo("a", "1"));
  auto grupo = doc.CreateElement("g");
  grupo->AnexarFilho(campo("b", "2"));
  grupo->AnexarFilho(campo("b", "3"));
  r->AnexarFilho(std::move(grupo));  // nothing under it has a wrapper: goes as a field does
  TOrvoXmlNode* c = r->AppendChild(doc.CreateElement("c"));  // after the unwrapped ones
  r->SetContent("t");
  auto comFilho = doc.CreateElement("k");
  TOrvoXmlNode* dentro = comFilho->AddChild("kk");
  r->AnexarFilho(std::move(comFilho));  // a wrapped child below: keeps its wrappers
  dentro->SetContent("x");
  auto comAtributo = campo("e", "4");
  comAtributo->SetAttribute("n", "5");
  r->AnexarFilho(std::move(comAtributo));
  r->AnexarFilho(nullptr);
  doc.SaveOptions = xsoNoDeclaration | xsoNoEmptyTags;
  EXPECT_EQ(doc.Xml(), "<r><a>1</a><g><b>2</b><b>3</b></g><c></c>t<k><kk>x</kk></k><e n=\"5\">4</e></r>\n");

  EXPECT_EQ(NomesDosFilhos(r), (std::vector<std::string>{"a", "g", "c", "text", "k", "e"}));
  EXPECT_EQ(r->Childrens().Item(2), c);
  TOrvoXmlNode* g = r->Childrens().Find("g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Document(), &doc);
  EXPECT_EQ(NomesDosFilhos(g), (std::vector<std::string>{"b", "b"}));
  EXPECT_EQ(g->Childrens().Item(1)->Content(), "3");
  EXPECT_EQ(r->Childrens().Find("e")->Attributes().GetItem("n")->Content(), "5");
  r->Childrens().Remove(g);
  r->Childrens().Remove(r->Childrens().Find("a"));
  EXPECT_EQ(doc.Xml(), "<r><c></c>t<k><kk>x</kk></k><e n=\"5\">4</e></r>\n");

  // Appended to a document other than the one that made it, and read there.
  TOrvoXmlDocument outro("o");
  outro.Root()->AnexarFilho(campo("z", "6"));
  outro.Root()->AnexarFilho(campo("w", "7"));
  TOrvoXmlNode* z = outro.Root()->Childrens().Find("z");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->Document(), &outro);
  z->SetContent("8");
  outro.SaveOptions = xsoNoDeclaration;
  EXPECT_EQ(outro.Xml(), "<o><z>68</z><w>7</w></o>\n");
}

TEST(TOrvoXmlDocument, ElementNamesAreTheTextsGivenWhateverBufferTheyCameIn) {
  TOrvoXmlDocument doc("r");
  std::string nome;
  const std::vector<std::string> nomes = {"abc", "xyz", "abd", "abc", "ab", "abcd"};
  for (const std::string& n : nomes) {
    nome.assign(n);  // the same place, often the same size, another text
    doc.Root()->AddChild(nome);
  }
  EXPECT_EQ(NomesDosFilhos(doc.Root()), nomes);

  doc.LoadFromXml("<r><abc/></r>");
  for (const std::string& n : nomes) {
    nome.assign(n);
    doc.Root()->AddChild(nome);
  }
  std::vector<std::string> esperados = {"abc"};
  esperados.insert(esperados.end(), nomes.begin(), nomes.end());
  EXPECT_EQ(NomesDosFilhos(doc.Root()), esperados);

  // Many more names than the document keeps at hand, of every size, some alike at both ends.
  TOrvoXmlDocument muitos("r");
  std::vector<std::string> todos;
  for (int i = 0; i < 700; ++i) {
    std::string n = "n" + std::to_string(i);
    if (i % 3 == 1) n = "inicioIgual" + n + "fimIgualSempre";
    if (i % 3 == 2) n = std::string(static_cast<size_t>(i % 20), 'x') + n;
    todos.push_back(n);
  }
  for (int volta = 0; volta < 2; ++volta) {
    for (const std::string& n : todos) {
      nome.assign(n);
      muitos.Root()->AddChild(nome);
    }
  }
  std::vector<std::string> duasVezes = todos;
  duasVezes.insert(duasVezes.end(), todos.begin(), todos.end());
  EXPECT_EQ(NomesDosFilhos(muitos.Root()), duasVezes);
}

namespace {

// A small document of names, attributes and texts, as a writer makes one.
void EscreverNotinha(TOrvoXmlDocument& doc, const std::string& numero) {
  if (!doc.Root()) doc.SetRoot(doc.CreateElement("ns4:Rps"));
  auto inf = doc.CreateElement("ns4:InfRps");
  inf->SetAttribute("Id", "R" + numero);
  inf->AddChild("ns4:Numero")->SetContent(numero);
  inf->AddChild("ns4:Discriminacao")->SetContent("Suporte A & B, um texto longo o bastante para ter memória própria");
  doc.Root()->AppendChild(std::move(inf));
}

const unsigned char* NomeDaRaiz(const TOrvoXmlDocument& doc) { return xmlDocGetRootElement(doc.Handle())->name; }

}  // namespace

TEST(TNomesDeDocumentos, DocumentsOfAScopeShareTheirNamesAndWriteTheSameText) {
  TOrvoXmlDocument sozinho;
  EscreverNotinha(sozinho, "1");
  const std::string esperado = sozinho.Xml();

  std::unique_ptr<TOrvoXmlDocument> sobrevivente;
  for (int escopo = 0; escopo < 2; ++escopo) {
    // A scope made where the one before was: the documents of that one must not take its names.
    const TNomesDeDocumentos nomes;
    TOrvoXmlDocument a;
    TOrvoXmlDocument b;
    EscreverNotinha(a, "1");
    EscreverNotinha(b, "1");
    EXPECT_EQ(a.Xml(), esperado);
    EXPECT_EQ(b.Xml(), esperado);
    EXPECT_EQ(NomeDaRaiz(a), NomeDaRaiz(b)) << "one name for both documents";
    EXPECT_NE(NomeDaRaiz(a), NomeDaRaiz(sozinho));
    {
      const TNomesDeDocumentos dentro;
      TOrvoXmlDocument c;
      EscreverNotinha(c, "1");
      EXPECT_EQ(c.Xml(), esperado);
      EXPECT_NE(NomeDaRaiz(c), NomeDaRaiz(a)) << "the inner scope has names of its own";
    }
    // The outer scope is used again once the inner one is gone.
    TOrvoXmlDocument d;
    EscreverNotinha(d, "1");
    EXPECT_EQ(NomeDaRaiz(d), NomeDaRaiz(a));
    if (escopo == 0) {
      sobrevivente = std::make_unique<TOrvoXmlDocument>();
      EscreverNotinha(*sobrevivente, "1");
    } else {
      // Written on after its scope ended, while another lives: its names stay its own.
      EscreverNotinha(*sobrevivente, "2");
    }
  }
  EscreverNotinha(*sobrevivente, "3");
  TOrvoXmlDocument esperados;
  for (const char* n : {"1", "2", "3"}) EscreverNotinha(esperados, n);
  EXPECT_EQ(sobrevivente->Xml(), esperados.Xml());
}

TEST(TOrvoXmlNode, AppendImportAndCopyBetweenDocuments) {
  TOrvoXmlDocument doc("r");
  auto solto = doc.CreateElement("Signature", "http://www.w3.org/2000/09/xmldsig#");
  solto->AddChild("SignedInfo");
  TOrvoXmlNode* anexado = doc.Root()->AppendChild(std::move(solto));
  EXPECT_EQ(anexado->Document(), &doc);
  EXPECT_EQ(doc.Root()->AppendChild(nullptr), nullptr);
  doc.Root()->ImportXml("<x a=\"1\">um</x>texto<y/>");
  doc.Root()->ImportXml("");
  EXPECT_EQ(doc.Root()->InnerXml(),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature><x a=\"1\">um</x><y/>");
  EXPECT_NE(MensagemDe([&] { doc.Root()->ImportXml("<x>"); }), "sem erro");

  TOrvoXmlDocument outro("o");
  outro.Root()->AppendChild(doc.CreateCDATA("dado"));
  EXPECT_EQ(outro.Root()->OuterXml(), "<o><![CDATA[dado]]></o>");
}

TEST(TOrvoXmlNode, TypedReadsOfTheContent) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml("<r><i> 42 </i><d>1,5</d><x>abc</x></r>");
  auto& f = doc.Root()->Childrens();
  EXPECT_EQ(f.Find("i")->AsInteger(), 42);
  EXPECT_DOUBLE_EQ(f.Find("d")->AsDouble(), 1.5);
  EXPECT_THROW(f.Find("x")->AsInteger(), orvo::rtl::EConvertError);
  EXPECT_THROW(f.Find("x")->AsDouble(), orvo::rtl::EConvertError);
  EXPECT_EQ(f.Find("x")->AsString(), "abc");

  doc.LoadFromXml("<r><dh>31-12-2024 10:20</dh></r>");
  EXPECT_EQ(doc.Root()->Childrens().Item(0)->AsDateTime("DD/MM/YYYY hh:nn"),
            orvo::rtl::EncodeDateTime(2024, 12, 31, 10, 20, 0, 0));
  doc.LoadFromXml("<r>abc</r>");
  EXPECT_THROW(doc.Root()->AsDateTime("DD/MM/YYYY"), orvo::rtl::EConvertError);
}

TEST(TOrvoXmlDocument, FilesAndStreams) {
  orvo::testing::TempDir dir;
  const std::string nome = dir.path().string() + "/doc.xml";
  TOrvoXmlDocument doc("r");
  doc.Root()->AddChild("a")->SetContent("é");
  doc.SaveToFile(nome);
  TOrvoXmlDocument lido;
  lido.LoadFromFile(nome);
  EXPECT_EQ(lido.Root()->Childrens().Find("a")->Content(), "é");
  EXPECT_NE(MensagemDe([&] { lido.LoadFromFile(dir.path().string() + "/nao-existe.xml"); }), "sem erro");

  std::stringstream s;
  doc.SaveToStream(s);
  TOrvoXmlDocument doStream;
  doStream.LoadFromStream(s);
  EXPECT_EQ(doStream.Root()->Name(), "r");
}

// Documents from outside are parsed without loading anything they point at, whatever the
// library's process-wide defaults were set to by other parts of the program.
TEST(TOrvoXmlDocument, OutsideInputIsParsedSafely) {
  orvo::testing::TempDir dir;
  const std::string segredo = dir.path().string() + "/segredo.txt";
  std::ofstream(segredo) << "SEGREDO";
  const std::string dtd = dir.path().string() + "/ext.dtd";
  std::ofstream(dtd) << "<!ENTITY y \"DO-DTD\">";

  const int substituicao = xmlSubstituteEntitiesDefault(1);
  const int dtdPadrao = xmlLoadExtDtdDefaultValue;
  xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
  const int brancos = xmlKeepBlanksDefault(0);

  std::string risos = "<!DOCTYPE r [<!ENTITY l0 \"risos\">";
  for (int i = 1; i <= 9; ++i) {
    risos += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) risos += "&l" + std::to_string(i - 1) + ";";
    risos += "\">";
  }
  risos += "]><r>&l9;</r>";

  // The same for a tree parsed to be edited and for one only read.
  for (const bool soLeitura : {false, true}) {
    SCOPED_TRACE(soLeitura ? "LoadFromXmlParaLeitura" : "LoadFromXml");
    TOrvoXmlDocument doc;
    const auto ler = [&](const std::string& xml) {
      soLeitura ? doc.LoadFromXmlParaLeitura(xml) : doc.LoadFromXml(xml);
    };
    ler("<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + segredo + "\">]><a>&x;</a>");
    EXPECT_EQ(doc.Root()->Content().find("SEGREDO"), std::string::npos);
    EXPECT_NE(doc.Xml().find("&x;"), std::string::npos);

    const std::string comDtd = "<!DOCTYPE a SYSTEM \"file://" + dtd + "\"><a>&y;</a>";
    std::string erro = MensagemDe([&] { ler(comDtd); });
    if (erro == "sem erro") {
      EXPECT_EQ(doc.Root()->Content().find("DO-DTD"), std::string::npos);
    }

    ler("<a>\n  <b/>\n</a>");
    // Blanks kept, whatever the library's default says; only a tree that is only read leaves
    // out those between two tags.
    EXPECT_EQ(doc.Root()->Childrens().Count(), soLeitura ? 1 : 3);

    EXPECT_NE(MensagemDe([&] { ler(risos); }), "sem erro");
  }

  xmlSubstituteEntitiesDefault(substituicao);
  xmlLoadExtDtdDefaultValue = dtdPadrao;
  xmlKeepBlanksDefault(brancos);
}

// A tree only read has no text nodes for the blanks between two tags (the indentation of a
// document); every other text, blanks beside text, CDATA, comments or instructions included, is
// as a tree parsed to be edited has it, and so is each element's content.
TEST(TOrvoXmlDocument, ATreeOnlyReadLeavesOutOnlyTheBlanksBetweenTags) {
  struct Caso {
    const char* xml;
    std::vector<std::string> filhos;  // the root's children in the tree only read
    bool mesmoConteudo;               // the root's Content as in the tree to be edited
  };
  const Caso casos[] = {
      {"<a>\n  <b>1</b>\n  <c> 2 </c>\n</a>", {"b", "c"}, false},
      {"<a>\r\n\t<b>  </b>\r\n</a>", {"b"}, false},
      {"<a>   </a>", {"text"}, true},
      {"<a><![CDATA[x]]>  <![CDATA[y]]></a>", {"", "text", ""}, true},
      {"<a>  <!--c-->1</a>", {"text", "comment", "text"}, true},
      {"<a>\n <?p?>\n <b/>\n</a>", {"text", "p", "text", "b", "text"}, true},
      {"<a>x <b/> </a>", {"text", "b", "text"}, true},
      {"<a xml:space=\"preserve\">  <b/>  </a>", {"text", "b", "text"}, true},
      {"<a>&amp; <b/></a>", {"text", "b"}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    TOrvoXmlDocument lido;
    TOrvoXmlDocument editavel;
    lido.LoadFromXmlParaLeitura(c.xml);
    editavel.LoadFromXml(c.xml);
    EXPECT_EQ(NomesDosFilhos(lido.Root()), c.filhos);
    if (c.mesmoConteudo) {
      EXPECT_EQ(lido.Root()->Content(), editavel.Root()->Content());
    }
    // Each child element's content is the same in both trees.
    for (TOrvoXmlNode* filho : lido.Root()->Childrens()) {
      if (filho->NodeType() != TOrvoXmlNodeType::ntElement) continue;
      TOrvoXmlNode* outro = editavel.Root()->Childrens().Find(filho->Name());
      ASSERT_NE(outro, nullptr);
      EXPECT_EQ(filho->Content(), outro->Content());
    }
  }
  // The blank-only field keeps its blanks; the indented group holds its fields alone.
  TOrvoXmlDocument doc;
  doc.LoadFromXmlParaLeitura("<a>\r\n\t<b>  </b>\r\n</a>");
  EXPECT_EQ(doc.Root()->Childrens().Find("b")->Content(), "  ");
  EXPECT_EQ(doc.Root()->Content(), "  ");
}

namespace {

// A document of every kind of content a tree holds (names, attributes, namespaces, short and
// long texts, merged texts, CDATA, an imported fragment, a child removed), marked by `n`.
std::unique_ptr<TOrvoXmlDocument> DocumentoVariado(int n, std::string& esperado) {
  auto doc = std::make_unique<TOrvoXmlDocument>("r", "urn:exemplo");
  doc->SaveOptions = xsoNoDeclaration;
  const std::string m = std::to_string(n);
  const std::string longo(40 + n % 7, static_cast<char>('a' + n % 26));
  TOrvoXmlNode* raiz = doc->Root();
  for (int i = 0; i < 30; ++i) {
    TOrvoXmlNode* g = raiz->AddChild("g");
    g->SetAttribute("n", m + "-" + std::to_string(i));
    g->AddChild("c")->SetContent(m);
    TOrvoXmlNode* t = g->AddChild("t");
    t->SetContent(longo);
    t->SetContent(m);  // merged into the text before
  }
  raiz->Childrens().Remove(raiz->Childrens().Item(0));
  raiz->AppendChild(doc->CreateCDATA("dado " + m));
  raiz->ImportXml("<x a=\"" + m + "\">um</x>");
  raiz->AddChild("p", "urn:outro", "o")->SetContent(m);
  {
    auto solto = doc->CreateElement("solto");  // made and let go without a parent
    solto->SetContent(longo);
  }
  esperado = "<r xmlns=\"urn:exemplo\">";
  for (int i = 1; i < 30; ++i) {
    esperado += "<g n=\"" + m + "-" + std::to_string(i) + "\"><c>" + m + "</c><t>" + longo + m + "</t></g>";
  }
  esperado += "<![CDATA[dado " + m + "]]><x a=\"" + m + "\">um</x><p xmlns:o=\"urn:outro\">" + m + "</p></r>\n";
  return doc;
}

int gNosAvisados = 0;
void ContarNo(xmlNodePtr) { ++gNosAvisados; }
void DescontarNo(xmlNodePtr) { --gNosAvisados; }

}  // namespace

// A thread builds each document on the memory of the nodes of the documents it freed before:
// every document keeps its own content while others are built and freed beside it, a subtree
// moved into another document stays that document's when the one that made it goes, and
// documents freed on another thread than the one that built them give no trouble.
TEST(TOrvoXmlDocument, DocumentsBuiltOnTheNodesOfEarlierOnesKeepTheirOwnContent) {
  std::string esperadoAnterior;
  auto anterior = DocumentoVariado(0, esperadoAnterior);
  for (int n = 1; n < 40; ++n) {
    SCOPED_TRACE(n);
    std::string esperado;
    auto doc = DocumentoVariado(n, esperado);
    auto movido = anterior->CreateElement("movido");
    movido->SetContent("de " + std::to_string(n - 1) + " para " + std::to_string(n));
    doc->Root()->AppendChild(std::move(movido));
    esperado.insert(esperado.size() - 5, "<movido>de " + std::to_string(n - 1) + " para " + std::to_string(n) +
                                             "</movido>");
    EXPECT_EQ(anterior->Xml(), esperadoAnterior);
    anterior.reset();  // its nodes are the next document's
    std::string outroEsperado;
    auto outro = DocumentoVariado(1000 + n, outroEsperado);
    EXPECT_EQ(doc->Xml(), esperado);
    EXPECT_EQ(outro->Xml(), outroEsperado);
    anterior = std::move(doc);
    esperadoAnterior = esperado;
  }

  std::vector<std::unique_ptr<TOrvoXmlDocument>> feitos(8);
  std::vector<std::string> esperados(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < feitos.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int n = 0; n < 20; ++n) {
        std::string esperado;
        auto doc = DocumentoVariado(static_cast<int>(t * 100) + n, esperado);
        if (doc->Xml() != esperado) return;
        feitos[t] = std::move(doc);  // the last one goes on the main thread
        esperados[t] = esperado;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t t = 0; t < feitos.size(); ++t) {
    ASSERT_TRUE(feitos[t]) << t;
    EXPECT_EQ(feitos[t]->Xml(), esperados[t]);
    feitos[t].reset();
  }
}

namespace {

// A document held by an object of the thread, made before the thread kept any node: it goes
// after the thread's kept nodes were given back.
thread_local std::unique_ptr<TOrvoXmlDocument> tDocumentoDoFimDaThread;

}  // namespace

// Documents that go after the thread's kept nodes (held by objects that end with the thread
// or the program) free their nodes to the library.
TEST(TOrvoXmlDocument, DocumentsThatOutliveTheThreadsKeptNodesStillFreeTheirs) {
  std::string esperado;
  std::string obtido;
  std::thread([&] {
    tDocumentoDoFimDaThread.reset();  // the thread's object first: it ends last
    tDocumentoDoFimDaThread = std::make_unique<TOrvoXmlDocument>("r");
    std::string outro;
    DocumentoVariado(1, outro).reset();  // the thread keeps nodes from here on
    auto doc = DocumentoVariado(2, esperado);
    obtido = doc->Xml();
    tDocumentoDoFimDaThread = std::move(doc);
  }).join();
  EXPECT_EQ(obtido, esperado);
}

namespace {

// Writes a document, checks its text and frees it; 1 when its text was right.
size_t EscreveEDescarta(const std::string&) {
  std::string esperado;
  return DocumentoVariado(3, esperado)->Xml() == esperado ? 1 : 0;
}

}  // namespace

// What a thread keeps for the documents it writes: nothing while it only reads (a parsed tree,
// however large, goes back to the library whole), the nodes of the documents it wrote and
// freed, and those given back once it has been idle for the time asked, not before, once per
// quiet spell of a thread that used documents; a thread that writes again afterwards keeps its
// nodes again.
TEST(TOrvoXmlDocument, AThreadKeepsNodesOnlyFromWhatItWroteAndGivesThemBackWhenIdle) {
  std::string grande = "<r>";
  for (int i = 0; i < 2000; ++i) grande += "<i n=\"" + std::to_string(i) + "\"><v>" + std::to_string(i) + "</v></i>";
  grande += "</r>";
  struct Passo {
    const char* caso;
    size_t (*fazer)(const std::string&);
    bool guarda;
  } passos[] = {
      {"only reads",
       [](const std::string& texto) {
         for (int i = 0; i < 5; ++i) {
           TOrvoXmlDocument doc;
           doc.LoadFromXml(texto);
           if (doc.Root()->Childrens().Count() != 2000) return size_t{0};
         }
         return size_t{1};
       },
       false},
      {"idle after reading", [](const std::string&) { return size_t{DevolverNosGuardadosDaThreadOciosa({})}; },
       false},
      {"writes and frees a document", EscreveEDescarta, true},
      {"not idle yet",
       [](const std::string&) { return size_t{!DevolverNosGuardadosDaThreadOciosa(std::chrono::hours(1))}; }, true},
      {"idle", [](const std::string&) { return size_t{DevolverNosGuardadosDaThreadOciosa({})}; }, false},
      {"idle with nothing kept", [](const std::string&) { return size_t{!DevolverNosGuardadosDaThreadOciosa({})}; },
       false},
      {"writes again", EscreveEDescarta, true},
  };
  std::thread([&] {
    for (const Passo& p : passos) {
      EXPECT_EQ(p.fazer(grande), 1u) << p.caso;
      EXPECT_EQ(NosGuardadosDaThread() > 0, p.guarda) << p.caso;
    }
  }).join();
}

// A program that has the library call back on every node made and freed hears of each node
// of a document built and freed here.
TEST(TOrvoXmlDocument, NodesMadeAndFreedAreAnnouncedWhenTheLibraryIsAskedTo) {
  xmlRegisterNodeFunc antes = xmlRegisterNodeDefault(ContarNo);
  xmlDeregisterNodeFunc antesLiberar = xmlDeregisterNodeDefault(DescontarNo);
  gNosAvisados = 0;
  {
    std::string esperado;
    auto doc = DocumentoVariado(7, esperado);
    EXPECT_EQ(doc->Xml(), esperado);
    EXPECT_GE(gNosAvisados, 29 * 5);
  }
  EXPECT_EQ(gNosAvisados, 0);
  xmlRegisterNodeDefault(antes);
  xmlDeregisterNodeDefault(antesLiberar);
}
