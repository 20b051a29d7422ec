// cte/messages/cte_env_evento_formas_test.cpp — the other forms of a CT-e event: the INI text
// form, with its numbered sections, and a processed event read back into the message.
#include <gtest/gtest.h>

#include <string>

#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_evento_test_support.h"
#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace teste;

const TDetEvento& Detalhe(const TEventoCTe& msg, int i = 0) { return msg.Evento.Items(i)->InfEvento.detEvento; }

// Events and their numbered lists: a list ends at a missing section or an empty or "FIM"
// leading key, whatever follows it.
TEST(EventoCTeIni, NumberedSectionsEndAtTheFirstGap) {
  const std::string chave = Chave();
  TEventoCTe msg;
  ASSERT_TRUE(msg.LerFromIni("[EVENTO]\nidLote=77\n"
                             "[EVENTO001]\nchCTe=" + chave + "\ncOrgao=35\nCNPJ=11222333000181\n"
                             "dhEvento=07/03/2025 14:05:09\ntpEvento=110110\n"
                             "[DETEVENTO001]\ngrupoAlterado=rem\ncampoAlterado=nro\nvalorAlterado=170\n"
                             "[DETEVENTO002]\ngrupoAlterado=infQ\ncampoAlterado=qCarga\nvalorAlterado=12\n"
                             "nroItemAlterado=2\n"
                             "[DETEVENTO004]\ngrupoAlterado=nunca\n"
                             "[EVENTO002]\nchCTe=" + chave + "\ntpEvento=110110\nnSeqEvento=2\n"
                             "[EVENTO004]\nchCTe=" + chave + "\ntpEvento=110111\n"));
  EXPECT_EQ(msg.idLote, 77);
  ASSERT_EQ(msg.Evento.Count(), 2);
  const TInfEvento& e = msg.Evento.Items(0)->InfEvento;
  EXPECT_EQ(e.chCTe, chave);
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.CNPJ, "11222333000181");
  EXPECT_EQ(e.dhEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
  EXPECT_EQ(e.tpEvento, teCCe);
  EXPECT_EQ(e.nSeqEvento, 1);  // no key: sequence 1
  EXPECT_EQ(msg.Evento.Items(1)->InfEvento.nSeqEvento, 2);
  EXPECT_EQ(e.detEvento.xCondUso(), kCondicaoDeUsoCCeCTe);
  // Every correction letter of the text reads the same DETEVENTO sections.
  for (int i : {0, 1}) {
    ASSERT_EQ(Detalhe(msg, i).infCorrecao.Count(), 2) << i;
    EXPECT_EQ(Detalhe(msg, i).infCorrecao[1]->campoAlterado, "qCarga");
    EXPECT_EQ(Detalhe(msg, i).infCorrecao[1]->nroItemAlterado, 2);
  }
  EXPECT_EQ(Detalhe(msg).infCorrecao[0]->nroItemAlterado, 0);
}

TEST(EventoCTeIni, EpecTakesTheFixedTakerSection) {
  const std::string evento = "[EVENTO001]\nchCTe=" + Chave() + "\ntpEvento=110113\nxJust=Autorizador fora do ar\n"
                             "vICMS=180,5\nvTPrest=1500.25\nvCarga=\nmodal=02\nUFIni=SP\nUFFim=PR\n"
                             "dhEmi=07/03/2025 13:00:00\n";
  TEventoCTe msg;
  ASSERT_TRUE(msg.LerFromIni(evento + "[TOMADOR]\ntoma=3\nUF=PR\nCNPJCPF=88880563000162\nIE=ISENTO\n"));
  const TDetEvento& d = Detalhe(msg);
  EXPECT_EQ(d.xJust, "Autorizador fora do ar");
  EXPECT_EQ(d.vICMS, Currency(180.5));
  EXPECT_EQ(d.vTPrest, Currency(1500.25));
  EXPECT_EQ(d.vCarga, Currency(0));  // a blank decimal reads 0
  EXPECT_EQ(d.modal, TModal::mdAereo);
  EXPECT_EQ(d.dhEmi, rtl::EncodeDateTime(2025, 3, 7, 13, 0, 0, 0));
  EXPECT_EQ(d.toma, TqzteTomador::tmDestinatario);
  EXPECT_EQ(d.UF, "PR");
  EXPECT_EQ(d.CNPJCPF, "88880563000162");
  EXPECT_EQ(d.IE, "ISENTO");
  // Without the section the taker is the default code "1", its fields empty.
  ASSERT_TRUE(msg.LerFromIni(evento));
  ASSERT_EQ(msg.Evento.Count(), 1);
  EXPECT_EQ(Detalhe(msg).toma, TqzteTomador::tmExpedidor);
  EXPECT_EQ(Detalhe(msg).UF, "");
  EXPECT_EQ(Detalhe(msg).CNPJCPF, "");
}

// GTVs with their value kinds and parties; a GTV without a sender ends the list there.
TEST(EventoCTeIni, GtvListsAndTheirEnd) {
  const std::string texto =
      "[EVENTO001]\nchCTe=" + Chave() + "\ntpEvento=110170\n"
      "[infGTV001]\nnDoc=00000000000000000001\nid=GTV1\nnDV=7\nqCarga=2,5\ndEmi=06/03/2025\n"
      "[infEspecie001001]\ntpEspecie=2\nvEspecie=250\n"
      "[infEspecie001002]\ntpEspecie=3\nvEspecie=10\n"
      "[rem001]\nCNPJCPF=88880563000162\nUF=SP\nxNome=Banco\n"
      "[dest001]\nCNPJCPF=11144477735\nUF=PR\nxNome=Joao\n"
      "[infGTV002]\nnDoc=00000000000000000002\nid=GTV2\n"
      "[infEspecie002001]\ntpEspecie=1\nvEspecie=5\n"
      "[dest002]\nCNPJCPF=11144477735\n"
      "[infGTV003]\nnDoc=00000000000000000003\n";
  TEventoCTe msg;
  ASSERT_TRUE(msg.LerFromIni(texto));
  const TInfGTVCollection& gtvs = Detalhe(msg).infGTV;
  ASSERT_EQ(gtvs.Count(), 2);
  EXPECT_EQ(gtvs[0]->id, "GTV1");
  EXPECT_EQ(gtvs[0]->nDV, 7);
  EXPECT_EQ(gtvs[0]->qCarga, Currency(2.5));
  EXPECT_EQ(gtvs[0]->dEmi, rtl::EncodeDate(2025, 3, 6));
  ASSERT_EQ(gtvs[0]->infEspecie.Count(), 2);
  EXPECT_EQ(gtvs[0]->infEspecie[0]->tpEspecie, TEspecie::teCheque);
  EXPECT_EQ(gtvs[0]->infEspecie[1]->vEspecie, Currency(10));
  EXPECT_EQ(gtvs[0]->rem.xNome, "Banco");
  EXPECT_EQ(gtvs[0]->dest.CNPJCPF, "11144477735");
  // The second keeps its values and value kinds, without parties; the third is not read.
  EXPECT_EQ(gtvs[1]->id, "GTV2");
  ASSERT_EQ(gtvs[1]->infEspecie.Count(), 1);
  EXPECT_EQ(gtvs[1]->rem.CNPJCPF, "");
  EXPECT_EQ(gtvs[1]->dest.CNPJCPF, "");
}

// Delivery receipts and failures read their NF-e keys from four-digit sections.
TEST(EventoCTeIni, DeliveryKeysUseFourDigitSections) {
  TEventoCTe msg;
  ASSERT_TRUE(msg.LerFromIni("[EVENTO001]\nchCTe=" + Chave() + "\ntpEvento=110180\nnProt=135250000012345\nUF=SP\n"
                             "dhEntrega=07/03/2025 10:30:00\nlatitude=-23.55052\nhashEntrega=" + kHash + "\n"
                             "[EVENTO002]\nchCTe=" + Chave() + "\ntpEvento=110190\ntpMotivo=4\nnTentativa=2\n"
                             "xJustMotivo=Endereco em obras\n"
                             "[infEntrega0001]\nchNFe=" + ChaveNFe(1) + "\n"
                             "[infEntrega0002]\nchNFe=" + ChaveNFe(2) + "\n"
                             "[infEntrega003]\nchNFe=" + ChaveNFe(3) + "\n"));
  ASSERT_EQ(msg.Evento.Count(), 2);
  const TDetEvento& recibo = Detalhe(msg, 0);
  EXPECT_EQ(recibo.nProt, "135250000012345");
  EXPECT_EQ(recibo.UF, "SP");
  EXPECT_EQ(recibo.dhEntrega, rtl::EncodeDateTime(2025, 3, 7, 10, 30, 0, 0));
  EXPECT_DOUBLE_EQ(recibo.latitude, -23.55052);
  EXPECT_EQ(recibo.hashEntrega, kHash);
  ASSERT_EQ(recibo.infEntrega.Count(), 2);
  EXPECT_EQ(recibo.infEntrega[1]->chNFe, ChaveNFe(2));
  const TDetEvento& falha = Detalhe(msg, 1);
  EXPECT_EQ(falha.tpMotivo, TtpMotivo::tmOutro);
  EXPECT_EQ(falha.nTentativa, 2);
  EXPECT_EQ(falha.xJustMotivo, "Endereco em obras");
  EXPECT_EQ(falha.infEntrega.Count(), 2);
}

TEST(EventoCTeIni, KeysOfTheOtherTypes) {
  TEventoCTe msg;
  ASSERT_TRUE(msg.LerFromIni("[EVENTO001]\nchCTe=" + Chave() + "\ntpEvento=110160\nxRegistro=Registro 1\nnDoc=12\n"
                             "[EVENTO002]\nchCTe=" + Chave() + "\ntpEvento=610110\nxObs=Fora do prazo combinado\n"
                             "[EVENTO003]\nchCTe=" + Chave() + "\ntpEvento=110300\nnPag=2\nidTransacao=E1\n"
                             "tpMeioPgto=17\nCNPJReceb=11222333000181\nCNPJBasePSP=60701190\n"
                             "[EVENTO004]\nchCTe=" + Chave() + "\ntpEvento=110301\nnProtVincPgto=135250000076543\n"));
  ASSERT_EQ(msg.Evento.Count(), 4);
  EXPECT_EQ(Detalhe(msg, 0).xRegistro, "Registro 1");
  EXPECT_EQ(Detalhe(msg, 0).nDoc, "12");
  EXPECT_EQ(Detalhe(msg, 1).xOBS, "Fora do prazo combinado");
  EXPECT_EQ(msg.Evento.Items(2)->InfEvento.tpEvento, teVinculoPgto);
  EXPECT_EQ(Detalhe(msg, 2).pgto.nPag, 2);
  EXPECT_EQ(Detalhe(msg, 2).pgto.CNPJBasePSP, "60701190");
  EXPECT_EQ(Detalhe(msg, 3).nProtVincPgto, "135250000076543");
}

// The loader's failures pass to the caller with its own message; a value that is no value of its
// kind (or a code its table lacks) is refused naming the section, the key and the text, and the
// events added before the failure stay.
TEST(EventoCTeIni, LoaderFailuresPass) {
  TEventoCTe msg;
  try {
    msg.LerFromIni("<EVENTO001 chCTe=\"1\"/>");
    ADD_FAILURE() << "sem exceção";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "String INI informada não é válida.");
  }
  EXPECT_ANY_THROW(msg.LerFromIni("[EVENTO001]\nchCTe=" + Chave() + "\ntpEvento=110111\ndhEvento=ontem\n"));
  EXPECT_EQ(msg.Evento.Count(), 1);  // the event added before the failure stays
}

TEST(EventoCTeIni, AValueThatDoesNotReadIsRefusedNamingItsKey) {
  const std::string evento = "[EVENTO001]\nchCTe=" + Chave() + "\n";
  const std::string epec = evento + "tpEvento=110113\n";
  const std::string gtv = evento + "tpEvento=110170\n[infGTV001]\nnDoc=1\n";
  const std::string insucesso = evento + "tpEvento=110190\n";
  const struct {
    std::string ini;
    const char* erro;
  } casos[] = {
      {"[EVENTO]\nidLote=7x\n" + evento, "[EVENTO] idLote=\"7x\": não é um número inteiro"},
      {evento + "cOrgao=3S\n", "[EVENTO001] cOrgao=\"3S\": não é um número inteiro"},
      {evento + "nSeqEvento=dois\n", "[EVENTO001] nSeqEvento=\"dois\": não é um número inteiro"},
      {evento + "tpEvento=110111\ndhEvento=ontem\n", "[EVENTO001] dhEvento=\"ontem\": não é uma data válida"},
      {evento + "tpEvento=cancelar\n", "[EVENTO001] tpEvento=\"cancelar\": não é um código da tabela"},
      {evento + "tpEvento=999999\n", "[EVENTO001] tpEvento=\"999999\": não é um código da tabela"},
      {evento + "tpEvento=110110\n[DETEVENTO001]\ngrupoAlterado=ide\nnroItemAlterado=1o\n",
       "[DETEVENTO001] nroItemAlterado=\"1o\": não é um número inteiro"},
      {epec + "vTPrest=12,5x\n", "[EVENTO001] vTPrest=\"12,5x\": não é um número"},
      {epec + "modal=07\n", "[EVENTO001] modal=\"07\": não é um código da tabela"},
      {epec + "[TOMADOR]\ntoma=5\n", "[TOMADOR] toma=\"5\": não é um código da tabela"},
      {gtv + "nDV=x\n", "[infGTV001] nDV=\"x\": não é um número inteiro"},
      {gtv + "qCarga=1kg\n", "[infGTV001] qCarga=\"1kg\": não é um número"},
      {gtv + "dEmi=32/13/2025\n", "[infGTV001] dEmi=\"32/13/2025\": não é uma data válida"},
      {gtv + "[infEspecie001001]\ntpEspecie=9\n", "[infEspecie001001] tpEspecie=\"9\": não é um código da tabela"},
      {gtv + "[infEspecie001001]\ntpEspecie=1\nvEspecie=cem\n", "[infEspecie001001] vEspecie=\"cem\": não é um número"},
      {insucesso + "nTentativa=2a\n", "[EVENTO001] nTentativa=\"2a\": não é um número inteiro"},
      {insucesso + "tpMotivo=8\n", "[EVENTO001] tpMotivo=\"8\": não é um código da tabela"},
      {insucesso + "latitude=-23,5S\n", "[EVENTO001] latitude=\"-23,5S\": não é um número"},
      {evento + "tpEvento=110180\ndhEntrega=agora\n", "[EVENTO001] dhEntrega=\"agora\": não é uma data válida"},
  };
  for (const auto& c : casos) {
    TEventoCTe msg;
    EXPECT_EQ(testing::ExceptionMessage([&] { msg.LerFromIni(c.ini); }), c.erro);
  }
}

// A stored processed event: the event with its signature values and the first reply.
TEST(EventoCTeXml, AProcessedEventGivesSignatureAndReply) {
  ZonaDosEstados zona;
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  const std::string proc = "\xEF\xBB\xBF" + ProcEvento(EventoAssinado(ssl, teVinculoPgto),
                                                       RetEvento(InfEventoDaResposta({.tpEvento = "110300"})));
  TEventoCTe msg;
  ASSERT_TRUE(msg.LerXMLFromString(proc));
  const TInfEventoCollectionItem& item = *msg.Evento.Items(0);
  EXPECT_EQ(item.XML, proc);
  EXPECT_EQ(item.InfEvento.tpEvento, teVinculoPgto);
  EXPECT_EQ(item.InfEvento.detEvento.pgto.idTransacao, "E1234567820250307PIX");
  EXPECT_FALSE(item.signature.DigestValue.empty());
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.tpEvento, teVinculoPgto);
  EXPECT_EQ(item.RetInfEvento.nProt, "135250000099999");
  // A text that does not read still adds an entry, empty.
  EXPECT_FALSE(msg.LerXMLFromString("isto nao e XML"));
  ASSERT_EQ(msg.Evento.Count(), 2);
  EXPECT_EQ(msg.Evento.Items(1)->InfEvento.chCTe, "");
  testing::TempDir dir;
  try {
    msg.LerXML((dir / "nenhum.xml").string());
    ADD_FAILURE() << "sem exceção";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo: " + (dir / "nenhum.xml").string() + " não encontrado.");
  }
}

}  // namespace
}  // namespace orvo::cte
