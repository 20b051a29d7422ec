// mdfe/messages/mdfe_ret_cons_sit_test.cpp — the reply to the situation query of an MDF-e: the
// status, the authorisation protocol by status, the infrastructure protocol where the layout
// places it and every processed event; fixtures checked against the official schemas.
#include "mdfe/messages/mdfe_ret_cons_sit.h"

#include <gtest/gtest.h>

#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "mdfe/messages/mdfe_evento_test_support.h"
#include "mdfe/messages/mdfe_ret_env_evento.h"

namespace orvo::mdfe {
namespace {

using namespace teste;

constexpr const char* kInfraSA =
    "<procInfraSA><nProtDTe>941250000077777</nProtDTe><dhProt>2025-03-02T08:30:00-03:00</dhProt></procInfraSA>";

// A situation reply of the test key; `interno` goes inside protMDFe after infProt, `fim` at
// the end of the root.
std::string Situacao(int cStat, const std::string& xMotivo, bool comProtocolo, const std::string& interno = "",
                     const std::string& fim = "", const char* tpAmb = "2") {
  std::string xml = std::string("<retConsSitMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>") +
                    tpAmb + "</tpAmb><verAplic>RS20250301093011</verAplic><cStat>" + std::to_string(cStat) +
                    "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>41</cUF>";
  if (comProtocolo)
    xml += "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe941250000012345\"><tpAmb>2</tpAmb><verAplic>RS20250301093011"
           "</verAplic><chMDFe>" + Chave() + "</chMDFe><dhRecbto>2025-03-01T10:15:30-03:00</dhRecbto><nProt>"
           "941250000012345</nProt><digVal>sZ4Kr0BK8m3EzhYkeCkc1cFqMfI=</digVal><cStat>100</cStat><xMotivo>"
           "Autorizado o uso do MDF-e</xMotivo></infProt>" + interno + "</protMDFe>";
  return xml + fim + "</retConsSitMDFe>";
}

class SituacaoDoMDFe : public ::testing::Test {
 protected:
  void SetUp() override { PrepararAssinaturaDeTeste(ssl); }

  void ValidarFixture(const std::string& xml, const std::string& schema) {
    std::string erro;
    ASSERT_TRUE(ssl.Validar(xml, Schema(schema), erro)) << schema << ": " << erro << "\n" << xml;
  }

  // A processed event of the type and sequence, checked against its schema.
  std::string ProcessadoValido(TOrvoTipoEvento tipo, const char* codigo, int seq) {
    const std::string proc = ProcEvento(EventoAssinado(ssl, tipo, seq),
                                        RetEvento(InfEventoDaResposta({.tpEvento = codigo, .nSeqEvento = seq})));
    std::string erro;
    EXPECT_TRUE(ssl.Validar(proc, Schema("procEventoMDFe"), erro)) << erro;
    return proc;
  }

  dfe::TDFeSSL ssl;
};

TEST_F(SituacaoDoMDFe, AuthorisedFieldByField) {
  const std::string xml = Situacao(100, "Autorizado o uso do MDF-e", true, "", kInfraSA);
  ValidarFixture(xml, "retConsSitMDFe");
  TRetConsSitMDFe ret("3.00");
  ret.XmlRetorno = xml;
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "3.00");
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.verAplic, "RS20250301093011");
  EXPECT_EQ(ret.cStat, 100);
  EXPECT_EQ(ret.xMotivo, "Autorizado o uso do MDF-e");
  EXPECT_EQ(ret.cUF, 41);
  EXPECT_EQ(ret.chMDFe, "");  // the official reply has no key at its root
  const dfe::TProcDFe& p = ret.protMDFe;
  EXPECT_EQ(p.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(p.verAplic, "RS20250301093011");
  EXPECT_EQ(p.chDFe, Chave());
  // The time as the authority wrote it, whatever the host's zone.
  EXPECT_EQ(p.dhRecbto, rtl::EncodeDateTime(2025, 3, 1, 10, 15, 30, 0));
  EXPECT_EQ(p.nProt, "941250000012345");
  EXPECT_EQ(p.digVal, "sZ4Kr0BK8m3EzhYkeCkc1cFqMfI=");
  EXPECT_EQ(p.cStat, 100);
  EXPECT_EQ(p.xMotivo, "Autorizado o uso do MDF-e");
  EXPECT_EQ(ret.XMLprotMDFe.find("<protMDFe"), 0u) << ret.XMLprotMDFe;
  EXPECT_NE(ret.XMLprotMDFe.find("</infProt></protMDFe>"), std::string::npos) << ret.XMLprotMDFe;
  EXPECT_EQ(ret.procInfraSA.nProtDTe, "941250000077777");
  EXPECT_EQ(ret.procInfraSA.dhProt, rtl::EncodeDateTime(2025, 3, 2, 8, 30, 0, 0));
  EXPECT_EQ(ret.procEventoMDFe.Count(), 0);

  // The key, when a reply carries it at the root, and the authority's message.
  std::string comChave = Situacao(100, "Autorizado o uso do MDF-e", true,
                                  "<infFisco><cMsg>7</cMsg><xMsg>Aviso do fisco</xMsg></infFisco>");
  comChave.insert(comChave.find("<protMDFe"), "<chMDFe>" + Chave() + "</chMDFe>");
  TRetConsSitMDFe outro("3.00");
  outro.XmlRetorno = comChave;
  ASSERT_TRUE(outro.LerXml());
  EXPECT_EQ(outro.chMDFe, Chave());
  EXPECT_EQ(outro.protMDFe.cMsg, 0);  // infFisco belongs inside infProt
  comChave.replace(comChave.find("</infProt><infFisco>"), std::string("</infProt><infFisco>").size(), "<infFisco>");
  comChave.replace(comChave.find("</infFisco>"), std::string("</infFisco>").size(), "</infFisco></infProt>");
  outro.XmlRetorno = comChave;
  ASSERT_TRUE(outro.LerXml());
  EXPECT_EQ(outro.protMDFe.cMsg, 7);
  EXPECT_EQ(outro.protMDFe.xMsg, "Aviso do fisco");
}

// The protocol is taken for an authorised, cancelled or closed MDF-e only; otherwise what an
// earlier read left stays.
TEST_F(SituacaoDoMDFe, ProtocolByStatus) {
  const struct {
    int cStat;
    bool lido;
  } casos[] = {{100, true}, {101, true}, {132, true}, {217, false}, {150, false}, {135, false}};
  for (const auto& c : casos) {
    const std::string xml = Situacao(c.cStat, "Situacao", true);
    ValidarFixture(xml, "retConsSitMDFe");
    TRetConsSitMDFe ret("3.00");
    ret.protMDFe.nProt = "anterior";
    ret.XMLprotMDFe = "anterior";
    ret.XmlRetorno = xml;
    ASSERT_TRUE(ret.LerXml()) << c.cStat;
    EXPECT_EQ(ret.cStat, c.cStat);
    EXPECT_EQ(ret.protMDFe.nProt, c.lido ? "941250000012345" : "anterior") << c.cStat;
    EXPECT_EQ(ret.XMLprotMDFe != "anterior", c.lido) << c.cStat;
  }
}

// The infrastructure protocol stands at the root in the layout; one nested in protMDFe is
// taken when the root has none.
TEST_F(SituacaoDoMDFe, InfrastructureProtocolAtTheRootOrNested) {
  const std::string outro =
      "<procInfraSA><nProtDTe>941250000088888</nProtDTe><dhProt>2025-03-03T09:00:00-03:00</dhProt></procInfraSA>";
  const struct {
    const char* caso;
    std::string interno;
    std::string fim;
    bool validar;
    const char* nProtDTe;
  } casos[] = {
      {"at the root", "", kInfraSA, true, "941250000077777"},
      {"nested in protMDFe", kInfraSA, "", false, "941250000077777"},
      {"both", outro, kInfraSA, false, "941250000077777"},
      {"none", "", "", true, "anterior"},
  };
  for (const auto& c : casos) {
    const std::string xml = Situacao(132, "Encerrado", true, c.interno, c.fim);
    if (c.validar) ValidarFixture(xml, "retConsSitMDFe");
    TRetConsSitMDFe ret("3.00");
    ret.procInfraSA.nProtDTe = "anterior";
    ret.XmlRetorno = xml;
    ASSERT_TRUE(ret.LerXml()) << c.caso;
    EXPECT_EQ(ret.procInfraSA.nProtDTe, c.nProtDTe) << c.caso;
  }
}

// Each processed event gives one element with its event and its reply; a second reply
// replaces the list.
TEST_F(SituacaoDoMDFe, ProcessedEventsAreRebuiltOnEachRead) {
  const std::vector<std::string> eventos = {ProcessadoValido(teInclusaoCondutor, "110114", 1),
                                            ProcessadoValido(tePagamentoOperacao, "110116", 2),
                                            ProcessadoValido(teEncerramento, "110112", 3)};
  ValidarFixture(Situacao(132, "Encerrado", true), "retConsSitMDFe");
  TRetConsSitMDFe ret("3.00");
  ret.XmlRetorno = Situacao(132, "Encerrado", true, "", eventos[0] + eventos[1] + eventos[2]);
  ASSERT_TRUE(ret.LerXml());
  ASSERT_EQ(ret.procEventoMDFe.Count(), 3);
  const TOrvoTipoEvento tipos[] = {teInclusaoCondutor, tePagamentoOperacao, teEncerramento};
  for (int i = 0; i < 3; ++i) {
    const TRetEventoMDFe& e = ret.procEventoMDFe[i]->RetEventoMDFe;
    EXPECT_EQ(e.InfEvento.tpEvento, tipos[i]) << i;
    EXPECT_EQ(e.InfEvento.nSeqEvento, i + 1) << i;
    ASSERT_EQ(e.retEvento.Count(), 1) << i;
    EXPECT_EQ(e.retEvento[0]->RetInfEvento.nSeqEvento, i + 1) << i;
    EXPECT_EQ(e.XML.find("<procEventoMDFe"), 0u) << i;
    EXPECT_EQ(e.XML, e.XmlRetorno) << i;
    EXPECT_FALSE(e.signature.SignatureValue.empty()) << i;
  }
  EXPECT_EQ(ret.procEventoMDFe[0]->RetEventoMDFe.InfEvento.detEvento.xNome, "Joao da Silva");
  EXPECT_EQ(ret.procEventoMDFe[1]->RetEventoMDFe.InfEvento.detEvento.infPag.Count(), 2);

  ret.XmlRetorno = Situacao(132, "Encerrado", true, "", eventos[2]);
  ASSERT_TRUE(ret.LerXml());
  ASSERT_EQ(ret.procEventoMDFe.Count(), 1);
  EXPECT_EQ(ret.procEventoMDFe[0]->RetEventoMDFe.InfEvento.tpEvento, teEncerramento);
}

TEST_F(SituacaoDoMDFe, RepliesThatDoNotRead) {
  const struct {
    const char* caso;
    std::string xml;
  } casos[] = {
      {"empty text", ""},
      {"not XML", "situacao <sem fim"},
      {"environment 3", Situacao(100, "Autorizado o uso do MDF-e", true, "", "", "3")},
  };
  for (const auto& c : casos) {
    TRetConsSitMDFe ret("3.00");
    ret.XmlRetorno = c.xml;
    EXPECT_FALSE(ret.LerXml()) << c.caso;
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
TEST(RespostasDoMDFe, AFieldThatDoesNotReadFailsTheReadNamingIt) {
  const std::string consulta = Situacao(100, "Autorizado o uso do MDF-e", true);
  const std::string evento = RetEvento(InfEventoDaResposta({}));
  const auto lerConsulta = [](const std::string& xml) {
    TRetConsSitMDFe r("3.00");
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const auto lerEvento = [](const std::string& xml) {
    TRetEventoMDFe r;
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const struct {
    bool consulta;
    const char* tag;
    const char* texto;
    const char* causa;
  } casos[] = {
      {true, "cStat", "1OO", R"(Campo <retConsSitMDFe/cStat> com conteúdo inválido: "1OO")"},
      {true, "cUF", "4l", R"(Campo <retConsSitMDFe/cUF> com conteúdo inválido: "4l")"},
      {true, "dhRecbto", "2025-03-01T10:15:3x", R"(Campo <infProt/dhRecbto> com conteúdo inválido: "2025-03-01T10:15:3x")"},
      {false, "cStat", "13S", R"(Campo <infEvento/cStat> com conteúdo inválido: "13S")"},
      {false, "cOrgao", "", ""},
      {false, "tpEvento", "11O199", R"(Campo <infEvento/tpEvento> com conteúdo inválido: "11O199")"},
      {false, "dhRegEvento", "2025-02-30T14:06:01-03:00",
       R"(Campo <infEvento/dhRegEvento> com conteúdo inválido: "2025-02-30T14:06:01-03:00")"},
  };
  EXPECT_TRUE(lerConsulta(consulta)) << dfe::resposta::CausaDaFalha();
  EXPECT_TRUE(lerEvento(evento)) << dfe::resposta::CausaDaFalha();
  for (const auto& c : casos) {
    const std::string xml = ComCampo(c.consulta ? consulta : evento, c.tag, c.texto);
    EXPECT_EQ(c.consulta ? lerConsulta(xml) : lerEvento(xml), *c.causa == 0) << c.tag;
    EXPECT_EQ(dfe::resposta::CausaDaFalha(), c.causa) << c.tag;
  }
}

}  // namespace
}  // namespace orvo::mdfe
