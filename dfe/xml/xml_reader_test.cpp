#include "dfe/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dfe/xml/test_print.h"
#include "tests/support/test_support.h"

using namespace orvo::dfe;

namespace {

class LeitorDeTeste : public TOrvoXmlReader {
 public:
  bool LerXml() override {
    Document().Clear();
    Document().LoadFromXml(Arquivo);
    return true;
  }
};

}  // namespace

TEST(TOrvoXmlReader, PartyDocumentAndTypedContent) {
  LeitorDeTeste r;
  r.Arquivo = "<emit><CNPJ>   </CNPJ><CPF>12345678909</CPF><vProd>10.50</vProd></emit>";
  ASSERT_TRUE(r.LerXml());
  TOrvoXmlNode* emit = r.Document().Root();
  EXPECT_EQ(r.ObterCNPJCPF(emit), "12345678909");
  EXPECT_EQ(r.ObterConteudo(emit->Childrens().Find("vProd"), TOrvoTipoCampo::tcDe2), orvo::rtl::Variant(10.5));
  EXPECT_EQ(r.ObterConteudo(nullptr, TOrvoTipoCampo::tcInt), orvo::rtl::Variant(0));

  // A CNPJ element created here with a prefix is not found by its whole name.
  TOrvoXmlDocument doc("dest");
  doc.Root()->AddChild("nfe:CNPJ")->SetContent("11222333000181");
  EXPECT_EQ(r.ObterCNPJCPF(doc.Root()), "");
}

TEST(TOrvoXmlReader, LoadsTextFromFilesAndStreams) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "nfe.xml", "<a>S\xC3\xA3o</a>\n<b/>");
  LeitorDeTeste r;
  EXPECT_TRUE(r.CarregarArquivo((dir / "nfe.xml").string()));
  EXPECT_EQ(r.Arquivo, "<a>São</a>\r\n<b/>\r\n");
  EXPECT_THROW(r.CarregarArquivo((dir / "nao-existe.xml").string()), std::exception);
  std::istringstream s("<a>S\xE3o</a>");
  EXPECT_TRUE(r.CarregarArquivo(s));
  EXPECT_EQ(r.Arquivo, "<a>São</a>");
  r.Arquivo = "<a>S\xC3\xA3o</a>";
  r.LerXml();
  EXPECT_EQ(r.Document().Root()->Content(), "São");
}

// UTF-8 text whose declaration names the code page of the file it came from is declared UTF-8
// for the parser; bytes that are not UTF-8 keep their own declaration.
TEST(TOrvoXmlReader, TheTextForTheParserNamesUTF8WhenItIs) {
  const struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xC3\xA3o</a>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>S\xC3\xA3o</a>"},
      {" \xEF\xBB\xBF<?xml version='1.0' encoding='windows-1252'?><a/>",
       " \xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a/>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xE3o</a>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xE3o</a>"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"},
      {"<?xml version=\"1.0\"?><a encoding=\"x\"/>", "<?xml version=\"1.0\"?><a encoding=\"x\"/>"},
      {"<a>sem declaração</a>", "<a>sem declaração</a>"},
  };
  for (const auto& c : casos) {
    const std::string texto = c.texto;
    std::string ajustado;
    EXPECT_EQ(TOrvoXmlReader::TextoParaOAnalisador(texto, ajustado), c.esperado) << c.texto;
  }
}
