// cte/messages/cte_ret_cons_sit_test.cpp — the reply to the situation query: the protocol only
// for the statuses that carry one, the cancellation of the older layouts, the processed events
// rebuilt on every read and the strict environment of the protocol.
#include "cte/messages/cte_ret_cons_sit.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/messages/cte_evento_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace teste;

std::string Protocolo(const char* tpAmb = "2") {
  return std::string("<protCTe versao=\"4.00\"><infProt Id=\"CTe135250000011111\"><tpAmb>") + tpAmb +
         "</tpAmb><verAplic>SP-CTe-2025</verAplic><chCTe>" + Chave() +
         "</chCTe><dhRecbto>2025-03-07T10:00:00-03:00</dhRecbto><nProt>135250000011111</nProt>"
         "<digVal>P29ScWqZSt+BqKTL3LATbF6kO2c=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e"
         "</xMotivo><infFisco><cMsg>5</cMsg><xMsg>Mensagem do fisco</xMsg></infFisco></infProt></protCTe>";
}

std::string Resposta(int cStat, const std::string& grupos) {
  return std::string("<retConsSitCTe xmlns=\"") + kNamespaceCTe +
         "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP-CTe-2025</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Situacao</xMotivo><cUF>35</cUF>" + grupos + "</retConsSitCTe>";
}

class RetConsSitCTeTest : public ::testing::Test {
 protected:
  void SetUp() override { dfe::teste::PrepararAssinaturaDeTeste(ssl); }

  std::string ProcessadoDe(TOrvoTipoEvento tipo, const char* codigo, const char* protocolo) {
    // The reply wraps each processed event in an element of the same name.
    return "<procEventoCTe versao=\"4.00\">" +
           ProcEvento(EventoAssinado(ssl, tipo),
                      RetEvento(InfEventoDaResposta({.tpEvento = codigo, .nProt = protocolo}))) +
           "</procEventoCTe>";
  }
  // The reply's schema leaves the processed events to their own schema (a strict wildcard):
  // both are joined in one schema of the namespace.
  void Valida(const std::string& xml) {
    testing::WriteFileBytes(dir / "resposta.xsd",
                            std::string("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"") +
                                kNamespaceCTe + "\" elementFormDefault=\"qualified\"><xs:include schemaLocation=\"" +
                                Schema("retConsSitCTe") + "\"/><xs:include schemaLocation=\"" + Schema("procEventoCTe") +
                                "\"/></xs:schema>");
    std::string erro;
    EXPECT_TRUE(ssl.Validar(xml, (dir / "resposta.xsd").string(), erro)) << erro << "\n" << xml;
  }

  ZonaDosEstados zona;
  dfe::TDFeSSL ssl;
  testing::TempDir dir;
};

TEST_F(RetConsSitCTeTest, AuthorisedWithEvents) {
  const std::string xml = Resposta(100, Protocolo() + ProcessadoDe(teCCe, "110110", "135250000022222") +
                                            ProcessadoDe(teMultiModal, "110160", "135250000033333"));
  Valida(xml);
  TRetConsSitCTe r("4.00");
  r.XmlRetorno = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.cStat, 100);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(r.protCTe.nProt, "135250000011111");
  EXPECT_EQ(r.protCTe.chDFe, Chave());
  EXPECT_EQ(r.protCTe.cStat, 100);
  EXPECT_EQ(r.protCTe.cMsg, 5);
  EXPECT_EQ(r.protCTe.dhRecbto, rtl::EncodeDateTime(2025, 3, 7, 10, 0, 0, 0));
  EXPECT_TRUE(r.XMLprotCTe.starts_with("<protCTe")) << r.XMLprotCTe;
  ASSERT_EQ(r.procEventoCTe.Count(), 2);
  EXPECT_EQ(r.procEventoCTe[0]->RetEventoCTe.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(r.procEventoCTe[0]->RetEventoCTe.InfEvento.detEvento.infCorrecao.Count(), 2);
  EXPECT_EQ(r.procEventoCTe[1]->RetEventoCTe.retEvento[0]->RetInfEvento.nProt, "135250000033333");
  EXPECT_TRUE(r.procEventoCTe[1]->RetEventoCTe.XML.starts_with("<procEventoCTe")) << r.procEventoCTe[1]->RetEventoCTe.XML;
  // A second read rebuilds the events instead of appending.
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.procEventoCTe.Count(), 2);
  // Older replies carry the processed event bare.
  r.XmlRetorno = Resposta(100, ProcEvento(EventoAssinado(ssl, teCancelamento), RetEvento(InfEventoDaResposta({}))));
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.procEventoCTe.Count(), 1);
  EXPECT_EQ(r.procEventoCTe[0]->RetEventoCTe.InfEvento.detEvento.nProt, kProtocolo);
}

TEST_F(RetConsSitCTeTest, StatusDecidesWhatIsRead) {
  {
    const std::string xml = Resposta(217, Protocolo());
    Valida(xml);
    TRetConsSitCTe r("4.00");
    r.XmlRetorno = xml;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.protCTe.nProt, "");
    EXPECT_EQ(r.XMLprotCTe, "");
  }
  {
    // A cancelled CT-e of the older layouts carries infCanc beside its protocol.
    TRetConsSitCTe r("4.00");
    r.XmlRetorno = Resposta(101, Protocolo() + "<infCanc><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                                               "<xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chCTe>" +
                                               Chave() + "</chCTe><dhRecbto>2025-03-08T09:00:00-03:00</dhRecbto>"
                                               "<nProt>135250000044444</nProt></infCanc>");
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.protCTe.nProt, "135250000011111");
    EXPECT_EQ(r.retCancCTe.cStat, 101);
    EXPECT_EQ(r.retCancCTe.nProt, "135250000044444");
    EXPECT_EQ(r.retCancCTe.chCTe, Chave());
  }
  {
    TRetConsSitCTe r("4.00");
    r.XmlRetorno = Resposta(100, Protocolo("3"));
    EXPECT_FALSE(r.LerXml());
    EXPECT_EQ(r.cStat, 100);  // what was read before stays
  }
  for (const char* texto : {"", "nao e XML"}) {
    TRetConsSitCTe r("4.00");
    r.XmlRetorno = texto;
    EXPECT_FALSE(r.LerXml()) << texto;
  }
}

}  // namespace
}  // namespace orvo::cte
