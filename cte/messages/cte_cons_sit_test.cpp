// cte/messages/cte_cons_sit_test.cpp — the situation query: valid against its schema, escaped
// for any text, and its file name.
#include "cte/messages/cte_cons_sit.h"

#include <gtest/gtest.h>

#include "cte/messages/cte_evento_test_support.h"
#include "dfe/xml/xml_document.h"

namespace orvo::cte {
namespace {

using namespace teste;

TEST(ConsSitCTe, ValidRequestAndName) {
  TConsSitCTe c;
  c.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  c.chCTe = Chave();
  c.Versao = "4.00";
  const std::string xml = c.GerarXML();
  EXPECT_EQ(xml, "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                 "<xServ>CONSULTAR</xServ><chCTe>" + Chave() + "</chCTe></consSitCTe>");
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  std::string erro;
  EXPECT_TRUE(ssl.Validar(xml, Schema("consSitCTe"), erro)) << erro;
  c.chCTe = "CTe" + Chave();
  EXPECT_EQ(c.ObterNomeArquivo(), Chave() + "-ped-sit.xml");
}

// A key or version with markup stays text: the request remains well-formed.
TEST(ConsSitCTe, MarkupInTheValuesIsEscaped) {
  TConsSitCTe c;
  c.chCTe = "</chCTe><xServ>X</xServ>&";
  c.Versao = "4.00\"><a";
  dfe::TOrvoXmlDocument doc;
  ASSERT_NO_THROW(doc.LoadFromXml(c.GerarXML())) << c.GerarXML();
  EXPECT_EQ(doc.Root()->Childrens().FindAnyNs("chCTe")->Content(), c.chCTe);
  EXPECT_EQ(doc.Root()->Childrens().FindAll("xServ").size(), 1u);
}

}  // namespace
}  // namespace orvo::cte
