// cte/messages/cte_ret_env_evento_test.cpp — the reader of CT-e events: a processed correction
// letter made by another system, replies with one or more results, bare events and texts that
// are no event.
#include "cte/messages/cte_ret_env_evento.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/messages/cte_evento_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace teste;

std::string Amostra(const char* nome) {
  const auto arquivo = testing::SharedDataDir() / "samples" / "cte" / "sped-da" / nome;
  const std::string texto = testing::ReadFileBytes(arquivo);
  EXPECT_FALSE(texto.empty()) << "amostra não encontrada: " << arquivo;
  return texto;
}

TEST(RetEventoCTe, AProcessedCorrectionLetterOfAnotherSystem) {
  TRetEventoCTe r;
  r.XmlRetorno = Amostra("proccce.xml");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "3.00");
  const TInfEvento& e = r.InfEvento;
  EXPECT_EQ(e.Id, "ID1101103517011014278500019057001000000001154452952001");
  EXPECT_EQ(e.tpEvento, teCCe);
  EXPECT_EQ(e.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(e.CNPJ, "10142785000190");
  EXPECT_EQ(e.chCTe, "35170110142785000190570010000000011544529520");
  EXPECT_EQ(e.versaoEvento, "3.00");
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.detEvento.descEvento, "Carta de Correcao");
  ASSERT_EQ(e.detEvento.infCorrecao.Count(), 2);
  EXPECT_EQ(e.detEvento.infCorrecao[0]->grupoAlterado, "rem");
  EXPECT_EQ(e.detEvento.infCorrecao[1]->campoAlterado, "fone");
  EXPECT_EQ(e.detEvento.infCorrecao[1]->valorAlterado, "14991001000");
  EXPECT_EQ(r.signature.URI, "#ID1101103517011014278500019057001000000001154452952001");
  EXPECT_EQ(r.signature.DigestValue, "P29ScWqZSt+BqKTL3LATbF6kO2c=");
  EXPECT_TRUE(r.signature.X509Certificate.starts_with("MIIIUDCCBjigAwIBAgIQGclPSrR9b8"));
  ASSERT_EQ(r.retEvento.Count(), 1);
  const TRetInfEvento& ret = r.retEvento[0]->RetInfEvento;
  EXPECT_EQ(ret.cStat, 135);
  EXPECT_EQ(ret.nProt, "135170004447087");
  EXPECT_EQ(ret.nSeqEvento, 1);
  EXPECT_EQ(ret.tpEvento, teCCe);
  EXPECT_EQ(ret.verAplic, "SP-CTe-22-12-2016");
  EXPECT_TRUE(ret.XML.starts_with("<infEvento")) << ret.XML;
  EXPECT_EQ(r.cStat, 135);
  EXPECT_EQ(r.xMotivo, "Evento registrado e vinculado a CT-e");
}

// Every result of a reply is an entry; the reader keeps the status of the last one and appends
// on each read.
TEST(RetEventoCTe, EveryResultOfTheReplyIsAnEntry) {
  TRetEventoCTe r;
  r.XmlRetorno = RetEvento(InfEventoDaResposta({}) +
                           InfEventoDaResposta({.cStat = 573, .tpAmb = "1", .nSeqEvento = 2, .nProt = "",
                                                .xMotivo = "Rejeicao: Duplicidade de Evento"}));
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 2);
  EXPECT_EQ(r.retEvento[0]->RetInfEvento.cStat, 135);
  EXPECT_EQ(r.retEvento[0]->RetInfEvento.dhRegEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 6, 1, 0));
  EXPECT_EQ(r.retEvento[1]->RetInfEvento.cStat, 573);
  EXPECT_EQ(r.retEvento[1]->RetInfEvento.nSeqEvento, 2);
  EXPECT_EQ(r.cStat, 573);
  EXPECT_EQ(r.tpAmb, TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(r.xMotivo, "Rejeicao: Duplicidade de Evento");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.retEvento.Count(), 4);
}

TEST(RetEventoCTe, TextsThatAreNoEvent) {
  const struct {
    std::string xml;
    bool resultado;
  } casos[] = {
      {"<nfeProc versao=\"4.00\"><NFe/></nfeProc>", true},
      {"", false},
      {"isto nao e XML", false},
      {RetEvento(InfEventoDaResposta({.tpAmb = "3"})), false},
  };
  for (const auto& c : casos) {
    TRetEventoCTe r;
    r.XmlRetorno = c.xml;
    EXPECT_EQ(r.LerXml(), c.resultado) << c.xml;
    EXPECT_EQ(r.InfEvento.chCTe, "") << c.xml;
  }
}

// A bare event of a code the CT-e does not know reads no details; the statement of a
// disagreement falls back to xObs; the payment link reads its numbers as attributes or
// elements; the EPEC gives its taker back.
TEST(RetEventoCTe, BareEventsAndTheirDetails) {
  const std::string inicio = std::string("<eventoCTe xmlns=\"") + kNamespaceCTe +
                             "\" versao=\"4.00\"><infEvento Id=\"ID1\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
                             "<CPF>11144477735</CPF><chCTe>" + Chave() + "</chCTe><dhEvento>2025-03-07T14:05:09-03:00"
                             "</dhEvento><tpEvento>";
  const auto evento = [&](const char* codigo, const std::string& grupo) {
    TRetEventoCTe r;
    r.XmlRetorno = inicio + codigo + "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\">" + grupo +
                   "</detEvento></infEvento></eventoCTe>";
    EXPECT_TRUE(r.LerXml()) << codigo;
    return r.InfEvento;
  };
  const TInfEvento desconhecido = evento("999999", "<evCancCTe><descEvento>Cancelamento</descEvento></evCancCTe>");
  EXPECT_EQ(desconhecido.tpEvento, teNaoMapeado);
  EXPECT_EQ(desconhecido.detEvento.descEvento, "");
  EXPECT_EQ(desconhecido.CNPJ, "11144477735");
  EXPECT_EQ(evento("610110", "<evPrestDesacordo><xObs>Fora do prazo</xObs></evPrestDesacordo>").detEvento.xOBS,
            "Fora do prazo");
  for (const char* pgto : {"<pgto nPag=\"3\" idTransacao=\"E9\"><tpMeioPgto>17</tpMeioPgto></pgto>",
                           "<pgto><nPag>3</nPag><idTransacao>E9</idTransacao><tpMeioPgto>17</tpMeioPgto></pgto>"}) {
    const TInfEvento e = evento("110300", std::string("<evVincPgto>") + pgto + "</evVincPgto>");
    EXPECT_EQ(e.detEvento.pgto.nPag, 3) << pgto;
    EXPECT_EQ(e.detEvento.pgto.idTransacao, "E9") << pgto;
    EXPECT_EQ(e.detEvento.pgto.tpMeioPgto, "17") << pgto;
  }
  const TInfEvento epec = evento("110113", "<evEPECCTe><toma4><toma>3</toma><UF>PR</UF><CPF>11144477735</CPF>"
                                           "</toma4><modal>02</modal></evEPECCTe>");
  EXPECT_EQ(epec.detEvento.toma, TqzteTomador::tmDestinatario);
  EXPECT_EQ(epec.detEvento.UF, "PR");
  EXPECT_EQ(epec.detEvento.CNPJCPF, "11144477735");
  EXPECT_EQ(epec.detEvento.modal, TModal::mdAereo);
}

}  // namespace
}  // namespace orvo::cte
