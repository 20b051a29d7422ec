// mdfe/messages/mdfe_ret_env_evento_test.cpp — reading an MDF-e event in its three shapes: the
// authority's reply, the processed event and the bare event; the fixtures are first checked
// against the official schemas.
#include "mdfe/messages/mdfe_ret_env_evento.h"

#include <gtest/gtest.h>

#include <functional>

#include "mdfe/messages/mdfe_evento_test_support.h"

namespace orvo::mdfe {
namespace {

using namespace teste;

class LeituraDeEventos : public ::testing::Test {
 protected:
  void SetUp() override { PrepararAssinaturaDeTeste(ssl); }

  void ValidarFixture(const std::string& xml, const std::string& schema) {
    std::string erro;
    ASSERT_TRUE(ssl.Validar(xml, Schema(schema), erro)) << schema << ": " << erro << "\n" << xml;
  }

  dfe::TDFeSSL ssl;
};

TEST_F(LeituraDeEventos, ReplyFieldByField) {
  const std::string xml = RetEvento(InfEventoDaResposta({}));
  ValidarFixture(xml, "retEventoMDFe");
  TRetEventoMDFe ret;
  ret.XmlRetorno = xml;
  ASSERT_TRUE(ret.LerXml());
  ASSERT_EQ(ret.retEvento.Count(), 1);
  const TRetInfEvento& r = ret.retEvento[0]->RetInfEvento;
  EXPECT_EQ(r.Id, "ID941250000054321");
  EXPECT_EQ(r.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(r.verAplic, "RS20250301093011");
  EXPECT_EQ(r.cOrgao, 41);
  EXPECT_EQ(r.cStat, 135);
  EXPECT_EQ(r.xMotivo, "Evento registrado e vinculado a MDF-e");
  EXPECT_EQ(r.chMDFe, Chave());
  EXPECT_EQ(r.tpEvento, TOrvoTipoEvento::teEncerramento);
  EXPECT_EQ(r.xEvento, "Encerramento");
  EXPECT_EQ(r.nSeqEvento, 1);
  // The time as the authority wrote it, whatever the host's zone.
  EXPECT_EQ(r.dhRegEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 6, 1, 0));
  EXPECT_EQ(r.nProt, "941250000054321");
  EXPECT_EQ(r.XML.find("<infEvento"), 0u) << r.XML;
  EXPECT_NE(r.XML.find("<nProt>941250000054321</nProt></infEvento>"), std::string::npos) << r.XML;
  EXPECT_EQ(r.CNPJDest, "");
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.cStat, 135);
  EXPECT_EQ(ret.xMotivo, "Evento registrado e vinculado a MDF-e");
  // Fields the envelope carries for the caller only.
  EXPECT_EQ(ret.verAplic, "");
  EXPECT_EQ(ret.cOrgao, 0);
  EXPECT_EQ(ret.idLote, 0);
}

// A reply with two elements (beyond the layout, which has one) gives both, and the envelope
// keeps the status of the second.
TEST_F(LeituraDeEventos, TwoReplyElements) {
  TRetEventoMDFe ret;
  ret.XmlRetorno = RetEvento(InfEventoDaResposta({}) +
                             InfEventoDaResposta({.cStat = 631, .nSeqEvento = 2, .xMotivo = "Rejeicao: Duplicidade"}));
  ASSERT_TRUE(ret.LerXml());
  ASSERT_EQ(ret.retEvento.Count(), 2);
  EXPECT_EQ(ret.retEvento[0]->RetInfEvento.cStat, 135);
  EXPECT_EQ(ret.retEvento[1]->RetInfEvento.cStat, 631);
  EXPECT_EQ(ret.retEvento[1]->RetInfEvento.nSeqEvento, 2);
  EXPECT_EQ(ret.cStat, 631);
  EXPECT_EQ(ret.xMotivo, "Rejeicao: Duplicidade");
}

// The processed event, with its event element under either name: the event, its signature and
// the reply.
TEST_F(LeituraDeEventos, ProcessedEventUnderEitherName) {
  const std::string evento = EventoAssinado(ssl, teEncerramento);
  const std::string proc = ProcEvento(evento, RetEvento(InfEventoDaResposta({})));
  ValidarFixture(proc, "procEventoMDFe");
  std::string semSufixo = proc;
  for (auto [de, para] : {std::pair{"<eventoMDFe ", "<evento "}, std::pair{"</eventoMDFe>", "</evento>"}})
    semSufixo.replace(semSufixo.find(de), std::string(de).size(), para);
  ASSERT_NE(semSufixo.find("<evento "), std::string::npos) << semSufixo;
  ASSERT_NE(semSufixo.find("</evento>"), std::string::npos) << semSufixo;
  for (const std::string& xml : {proc, semSufixo}) {
    TRetEventoMDFe ret;
    ret.XmlRetorno = xml;
    ASSERT_TRUE(ret.LerXml()) << xml;
    EXPECT_EQ(ret.versao, "3.00");
    const TInfEvento& e = ret.InfEvento;
    EXPECT_EQ(e.Id, "ID110112" + Chave() + "01");
    EXPECT_EQ(e.tpEvento, TOrvoTipoEvento::teEncerramento);
    EXPECT_EQ(e.chMDFe, Chave());
    EXPECT_EQ(e.CNPJCPF, kCNPJEmpresa);
    EXPECT_EQ(e.dhEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
    EXPECT_EQ(e.versaoEvento, "3.00");
    EXPECT_EQ(e.detEvento.descEvento, "Encerramento");
    EXPECT_EQ(e.detEvento.dtEnc, rtl::EncodeDate(2025, 3, 8));
    EXPECT_EQ(e.detEvento.cUF, 42);
    EXPECT_EQ(e.detEvento.cMun, 4205407);
    EXPECT_EQ(e.detEvento.indEncPorTerceiro, TIndicador::tiSim);
    EXPECT_EQ(ret.signature.URI, "#" + e.Id);
    EXPECT_FALSE(ret.signature.DigestValue.empty());
    EXPECT_FALSE(ret.signature.SignatureValue.empty());
    EXPECT_FALSE(ret.signature.X509Certificate.empty());
    ASSERT_EQ(ret.retEvento.Count(), 1);
    EXPECT_EQ(ret.retEvento[0]->RetInfEvento.nProt, "941250000054321");
    EXPECT_EQ(ret.cStat, 135);
  }
}

// What each document gives: its result, the replies read and what the event holds.
TEST_F(LeituraDeEventos, ResultOfEachDocument) {
  const std::string chave = Chave();
  const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";
  const struct {
    const char* caso;
    std::string xml;
    bool resultado;
    int respostas;
    std::string chMDFe;  // of the event read
  } casos[] = {
      {"empty text", "", false, 0, ""},
      {"not XML", "resposta <sem> fim", false, 0, ""},
      {"another document", "<consSitMDFe " + ns + " versao=\"3.00\"><tpAmb>2</tpAmb><chMDFe>" + chave +
                               "</chMDFe></consSitMDFe>", true, 0, ""},
      {"bare event", "<eventoMDFe " + ns + "><infEvento><tpAmb>1</tpAmb><chMDFe>" + chave +
                         "</chMDFe></infEvento></eventoMDFe>", true, 0, chave},
      {"bare event named evento", "<evento><infEvento><tpAmb>2</tpAmb><chMDFe>" + chave + "</chMDFe></infEvento></evento>",
       true, 0, chave},
      {"bare event without environment", "<eventoMDFe><infEvento><chMDFe>" + chave + "</chMDFe></infEvento></eventoMDFe>",
       false, 0, ""},
      {"processed event without its event", "<procEventoMDFe versao=\"3.00\">" + RetEvento(InfEventoDaResposta({})) +
                                                "</procEventoMDFe>", false, 0, ""},
      {"second reply in environment 3",
       RetEvento(InfEventoDaResposta({}) + InfEventoDaResposta({.cStat = 136, .tpAmb = "3"})), false, 2, ""},
      {"reply in environment 0", RetEvento(InfEventoDaResposta({.tpAmb = "0"})), false, 1, ""},
  };
  for (const auto& c : casos) {
    TRetEventoMDFe ret;
    ret.XmlRetorno = c.xml;
    EXPECT_EQ(ret.LerXml(), c.resultado) << c.caso;
    EXPECT_EQ(ret.retEvento.Count(), c.respostas) << c.caso;
    EXPECT_EQ(ret.InfEvento.chMDFe, c.chMDFe) << c.caso;
  }
}

// A failure part-way keeps what was read: the first reply whole, the second with its text and
// identifier only, and the envelope with the first one's status.
TEST_F(LeituraDeEventos, FailurePartWayKeepsWhatWasRead) {
  TRetEventoMDFe ret;
  ret.XmlRetorno = RetEvento(InfEventoDaResposta({}) +
                             InfEventoDaResposta({.cStat = 136, .tpAmb = "3", .nProt = "941250000099999"}));
  EXPECT_FALSE(ret.LerXml());
  ASSERT_EQ(ret.retEvento.Count(), 2);
  const TRetInfEvento& primeiro = ret.retEvento[0]->RetInfEvento;
  EXPECT_EQ(primeiro.cStat, 135);
  EXPECT_EQ(primeiro.nProt, "941250000054321");
  const TRetInfEvento& segundo = ret.retEvento[1]->RetInfEvento;
  EXPECT_EQ(segundo.Id, "ID941250000099999");
  EXPECT_NE(segundo.XML.find("<cStat>136</cStat>"), std::string::npos);
  EXPECT_EQ(segundo.cStat, 0);
  EXPECT_EQ(ret.cStat, 135);
}

// The details of the groups: the indicator, the instalments by the form of payment, the
// version of the detail and the group of the event's own type.
TEST_F(LeituraDeEventos, DetailsOfTheGroups) {
  const std::string chave = Chave();
  const auto evento = [&](const std::string& tpEvento, const std::string& det) {
    return "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento>"
           "<tpAmb>2</tpAmb><chMDFe>" + chave + "</chMDFe><tpEvento>" + tpEvento +
           "</tpEvento><verEvento>9.99</verEvento>" + det + "</infEvento></eventoMDFe>";
  };
  const auto pagamento = [](const std::string& indPag) {
    return "<infPag><CPF>11144477735</CPF><Comp><tpComp>02</tpComp><vComp>10.00</vComp></Comp><vContrato>10.00"
           "</vContrato><indPag>" + indPag + "</indPag><indAntecipaAdiant>0</indAntecipaAdiant><infPrazo><nParcela>"
           "001</nParcela><dVenc>2025-04-10</dVenc><vParcela>10.00</vParcela></infPrazo><infBanc><CNPJIPEF>"
           "88880563000162</CNPJIPEF></infBanc></infPag>";
  };
  const struct {
    const char* caso;
    std::string xml;
    bool resultado;
    std::function<void(const TInfEvento&)> verificar;
  } casos[] = {
      {"third party 0", evento("110112", "<detEvento versaoEvento=\"3.00\"><evEncMDFe><indEncPorTerceiro>0"
                                         "</indEncPorTerceiro></evEncMDFe></detEvento>"),
       true, [](const TInfEvento& e) { EXPECT_EQ(e.detEvento.indEncPorTerceiro, TIndicador::tiNao); }},
      {"third party 1", evento("110112", "<detEvento versaoEvento=\"3.00\"><evEncMDFe><indEncPorTerceiro>1"
                                         "</indEncPorTerceiro></evEncMDFe></detEvento>"),
       true, [](const TInfEvento& e) { EXPECT_EQ(e.detEvento.indEncPorTerceiro, TIndicador::tiSim); }},
      {"payment at sight", evento("110116", "<detEvento versaoEvento=\"3.00\"><evPagtoOperMDFe>" + pagamento("0") +
                                                "</evPagtoOperMDFe></detEvento>"),
       true,
       [](const TInfEvento& e) {
         ASSERT_EQ(e.detEvento.infPag.Count(), 1);
         const TinfPagCollectionItem& p = *e.detEvento.infPag[0];
         EXPECT_EQ(p.indPag, TIndPag::ipVista);
         EXPECT_EQ(p.infPrazo.Count(), 0);
         EXPECT_EQ(p.CNPJCPF, "11144477735");
         EXPECT_EQ(p.indAntecipaAdiant, TIndicador::tiNao);
         EXPECT_EQ(p.infBanc.CNPJIPEF, "88880563000162");
         ASSERT_EQ(p.Comp.Count(), 1);
         EXPECT_EQ(p.Comp[0]->tpComp, TComp::tcImpostos);
       }},
      {"payment in instalments", evento("110118", "<detEvento versaoEvento=\"3.00\"><evAlteracaoPagtoServMDFe>" +
                                                      pagamento("1") + "</evAlteracaoPagtoServMDFe></detEvento>"),
       true,
       [](const TInfEvento& e) {
         ASSERT_EQ(e.detEvento.infPag.Count(), 1);
         const TinfPagCollectionItem& p = *e.detEvento.infPag[0];
         ASSERT_EQ(p.infPrazo.Count(), 1);
         EXPECT_EQ(p.infPrazo[0]->nParcela, 1);
         EXPECT_EQ(p.infPrazo[0]->dVenc, rtl::EncodeDate(2025, 4, 10));
         EXPECT_EQ(p.infPrazo[0]->vParcela, 10);
       }},
      {"an advance indicator outside 1 and 0",
       evento("110116", "<detEvento versaoEvento=\"3.00\"><evPagtoOperMDFe><infPag><indAntecipaAdiant>S"
                        "</indAntecipaAdiant></infPag></evPagtoOperMDFe></detEvento>"),
       false, [](const TInfEvento& e) { EXPECT_EQ(e.detEvento.infPag.Count(), 1); }},
      {"detail without version", evento("110112", "<detEvento><evEncMDFe><cUF>42</cUF></evEncMDFe></detEvento>"), true,
       [](const TInfEvento& e) {
         EXPECT_EQ(e.versaoEvento, "");
         EXPECT_EQ(e.detEvento.cUF, 42);
       }},
      {"no detail", evento("110112", ""), true, [](const TInfEvento& e) { EXPECT_EQ(e.versaoEvento, "9.99"); }},
      {"group of another type", evento("110111", "<detEvento versaoEvento=\"3.00\"><evEncMDFe><cUF>42</cUF>"
                                                 "</evEncMDFe></detEvento>"),
       true, [](const TInfEvento& e) { EXPECT_EQ(e.detEvento.cUF, 0); }},
      {"event of another family", evento("210200", "<detEvento versaoEvento=\"1.00\"/>"), true,
       [](const TInfEvento& e) { EXPECT_EQ(e.tpEvento, TOrvoTipoEvento::teNaoMapeado); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TRetEventoMDFe ret;
    ret.XmlRetorno = c.xml;
    EXPECT_EQ(ret.LerXml(), c.resultado);
    c.verificar(ret.InfEvento);
  }
}

// Each reading appends to the lists: a reader holds one reply.
TEST_F(LeituraDeEventos, ListsAreAppendedTo) {
  TRetEventoMDFe ret;
  ret.XmlRetorno = RetEvento(InfEventoDaResposta({}));
  ASSERT_TRUE(ret.LerXml());
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.retEvento.Count(), 2);
}

}  // namespace
}  // namespace orvo::mdfe
