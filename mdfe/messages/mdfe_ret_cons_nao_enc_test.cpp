// mdfe/messages/mdfe_ret_cons_nao_enc_test.cpp — the reply listing the MDF-e an issuer has not
// closed; fixtures checked against the official schema.
#include "mdfe/messages/mdfe_ret_cons_nao_enc.h"

#include <gtest/gtest.h>

#include "mdfe/messages/mdfe_evento_test_support.h"

namespace orvo::mdfe {
namespace {

using namespace teste;

std::string NaoEncerrados(int cStat, const std::string& infMDFe, const char* tpAmb = "2") {
  return std::string("<retConsMDFeNaoEnc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>") +
         tpAmb + "</tpAmb><verAplic>RS20250301093011</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Consulta realizada</xMotivo><cUF>41</cUF>" + infMDFe + "</retConsMDFeNaoEnc>";
}
std::string Aberto(int numero, const std::string& nProt) {
  return "<infMDFe><chMDFe>" +
         dfe::MontarChaveDeAcesso(41, rtl::EncodeDate(2025, 3, 1), kCNPJEmpresa, 1, numero, 1, 12345678, 58) +
         "</chMDFe><nProt>" + nProt + "</nProt></infMDFe>";
}

TEST(MDFeNaoEncerrados, EachOpenMDFeWithItsProtocol) {
  dfe::TDFeSSL ssl;
  PrepararAssinaturaDeTeste(ssl);
  const std::string xml = NaoEncerrados(111, Aberto(7, "941250000000007") + Aberto(8, "941250000000008"));
  std::string erro;
  ASSERT_TRUE(ssl.Validar(xml, Schema("retConsMDFeNaoEnc"), erro)) << erro;
  ASSERT_TRUE(ssl.Validar(NaoEncerrados(112, ""), Schema("retConsMDFeNaoEnc"), erro)) << erro;

  TRetConsMDFeNaoEnc ret;
  ret.XmlRetorno = xml;
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "3.00");
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.verAplic, "RS20250301093011");
  EXPECT_EQ(ret.cStat, 111);
  EXPECT_EQ(ret.xMotivo, "Consulta realizada");
  EXPECT_EQ(ret.cUF, 41);
  ASSERT_EQ(ret.InfMDFe.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ret.InfMDFe[i]->chMDFe.substr(25, 9), "00000000" + std::to_string(7 + i)) << i;
    EXPECT_EQ(ret.InfMDFe[i]->nProt, "94125000000000" + std::to_string(7 + i)) << i;
  }

  // A second reply replaces the list, also with none.
  ret.XmlRetorno = NaoEncerrados(112, "");
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.cStat, 112);
  EXPECT_EQ(ret.InfMDFe.Count(), 0);
}

TEST(MDFeNaoEncerrados, ResultOfEachReply) {
  const struct {
    const char* caso;
    std::string xml;
    bool resultado;
    int abertos;
  } casos[] = {
      {"empty text", "", false, 0},
      {"not XML", "nao <encerrados", false, 0},
      {"environment 3", NaoEncerrados(111, Aberto(7, "941250000000007"), "3"), false, 0},
      {"another document", "<retConsSitMDFe versao=\"3.00\"><tpAmb>1</tpAmb></retConsSitMDFe>", true, 0},
  };
  for (const auto& c : casos) {
    TRetConsMDFeNaoEnc ret;
    ret.XmlRetorno = c.xml;
    EXPECT_EQ(ret.LerXml(), c.resultado) << c.caso;
    EXPECT_EQ(ret.InfMDFe.Count(), c.abertos) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::mdfe
