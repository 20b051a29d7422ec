// cte/messages/cte_ret_cons_sit_test.cpp — the reply to the situation query: the protocol only
// for the statuses that carry one, the cancellation of the older layouts, the processed events
// rebuilt on every read and the strict environment of the protocol.
#include "cte/messages/cte_ret_cons_sit.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/messages/cte_evento_test_support.h"
#include "cte/messages/cte_ret_env_evento.h"
#include "dfe/xml/leitura_de_resposta.h"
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

// The reply with the content of its first element `tag` replaced by `texto`.
std::string ComCampo(std::string xml, const std::string& tag, const std::string& texto) {
  const size_t inicio = xml.find("<" + tag + ">");
  const size_t fim = xml.find("</" + tag + ">", inicio);
  if (inicio == std::string::npos || fim == std::string::npos) return "sem <" + tag + ">";
  return xml.replace(inicio + tag.size() + 2, fim - inicio - tag.size() - 2, texto);
}

// The query's and the event's replies with one field that is no value of its type: the read
// fails and its cause names the group, the field and the text.
TEST(RespostasDoCTe, AFieldThatDoesNotReadFailsTheReadNamingIt) {
  const std::string consulta = Resposta(100, Protocolo());
  const std::string evento = RetEvento(InfEventoDaResposta({}));
  const auto lerConsulta = [](const std::string& xml) {
    TRetConsSitCTe r("4.00");
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const auto lerEvento = [](const std::string& xml) {
    TRetEventoCTe r;
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const struct {
    bool consulta;
    const char* tag;
    const char* texto;
    const char* causa;
  } casos[] = {
      {true, "cStat", "1OO", R"(Campo <retConsSitCTe/cStat> com conteúdo inválido: "1OO")"},
      {true, "cUF", "3S", R"(Campo <retConsSitCTe/cUF> com conteúdo inválido: "3S")"},
      {true, "dhRecbto", "2025-03-07T10", R"(Campo <infProt/dhRecbto> com conteúdo inválido: "2025-03-07T10")"},
      {true, "cMsg", "5a", R"(Campo <infFisco/cMsg> com conteúdo inválido: "5a")"},
      {false, "cStat", "13S", R"(Campo <infEvento/cStat> com conteúdo inválido: "13S")"},
      {false, "nSeqEvento", "1.0", R"(Campo <infEvento/nSeqEvento> com conteúdo inválido: "1.0")"},
      {false, "tpEvento", "99999X", R"(Campo <infEvento/tpEvento> com conteúdo inválido: "99999X")"},
      {false, "dhRegEvento", "ontem", R"(Campo <infEvento/dhRegEvento> com conteúdo inválido: "ontem")"},
  };
  EXPECT_TRUE(lerConsulta(consulta)) << dfe::resposta::CausaDaFalha();
  EXPECT_TRUE(lerEvento(evento)) << dfe::resposta::CausaDaFalha();
  for (const auto& c : casos) {
    const std::string xml = ComCampo(c.consulta ? consulta : evento, c.tag, c.texto);
    EXPECT_FALSE(c.consulta ? lerConsulta(xml) : lerEvento(xml)) << c.tag;
    EXPECT_EQ(dfe::resposta::CausaDaFalha(), c.causa) << c.tag;
  }
}

}  // namespace
}  // namespace orvo::cte
