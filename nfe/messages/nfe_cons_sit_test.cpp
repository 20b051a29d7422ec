#include "nfe/messages/nfe_cons_sit.h"

#include <gtest/gtest.h>

#include "nfe/messages/mensagens_test_support.h"

namespace orvo::nfe {
namespace {

constexpr const char* kChave = "35250311222333000181550010000001231123456786";

TEST(TConsSitNFe, RequestIsOneLineAndValid) {
  TConsSitNFe cons;
  cons.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  cons.Versao = "4.00";
  cons.chNFe = kChave;
  const std::string xml = cons.GerarXML();
  EXPECT_EQ(xml, std::string("<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                             "<tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>") +
                     kChave + "</chNFe></consSitNFe>");
  EXPECT_EQ(teste::ErrosDoSchema(xml, "consSitNFe_v4.00.xsd"), "") << xml;

  cons.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_NE(cons.GerarXML().find("<tpAmb>1</tpAmb>"), std::string::npos);
}

TEST(TConsSitNFe, FileNameKeepsOnlyTheDigitsOfTheKey) {
  TConsSitNFe cons;
  cons.chNFe = std::string("NFe") + kChave;
  EXPECT_EQ(cons.ObterNomeArquivo(), std::string(kChave) + "-ped-sit.xml");
}

// A key taken from outside input cannot break the message open.
TEST(TConsSitNFe, MarkupInTheKeyIsEscaped) {
  TConsSitNFe cons;
  cons.Versao = "4.00\"";
  cons.chNFe = "1</chNFe><x>&";
  EXPECT_EQ(cons.GerarXML(),
            "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00&quot;\">"
            "<tpAmb>1</tpAmb><xServ>CONSULTAR</xServ><chNFe>1&lt;/chNFe&gt;&lt;x&gt;&amp;</chNFe></consSitNFe>");
}

}  // namespace
}  // namespace orvo::nfe
