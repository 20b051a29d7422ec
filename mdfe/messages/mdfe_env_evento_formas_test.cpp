// mdfe/messages/mdfe_env_evento_formas_test.cpp — the MDF-e event INI text: the events, the
// documents, trips and payments every event of the text shares, where each numbered list ends,
// and the errors that pass.
#include <gtest/gtest.h>

#include <functional>

#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/messages/mdfe_evento_test_support.h"
#include "platform/rtl/exceptions.h"

namespace orvo::mdfe {
namespace {

using namespace teste;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

TEST(EventoMDFeIni, EveryFieldOfAnEvent) {
  const std::string chave = Chave();
  const std::string ini = "[EVENTO]\nidLote=42\n"
                          "[EVENTO001]\nchMDFe=" + chave + "\ncOrgao=41\nCNPJCPF=11.222.333/0001-81\n"
                          "dhEvento=07/03/2025 14:05:09\ntpEvento=110112\nnSeqEvento=2\nxJust=Justificativa longa\n"
                          "nProt=941250000012345\ndtEnc=08/03/2025\ncUF=42\ncMun=4205407\nxNome=Joao da Silva\n"
                          "CPF=11144477735\nindEncPorTerceiro=1\ncMunCarrega=4106902\nxMunCarrega=Curitiba\n";
  TEventoMDFe msg;
  ASSERT_TRUE(msg.LerFromIni(ini));
  EXPECT_EQ(msg.idLote, 42);
  ASSERT_EQ(msg.Evento.Count(), 1);
  const TInfEvento& e = msg.Evento.Items(0)->InfEvento;
  EXPECT_EQ(e.chMDFe, chave);
  EXPECT_EQ(e.cOrgao(), 41);
  EXPECT_EQ(e.CNPJCPF, "11.222.333/0001-81");
  EXPECT_EQ(e.dhEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
  EXPECT_EQ(e.tpEvento, TOrvoTipoEvento::teEncerramento);
  EXPECT_EQ(e.nSeqEvento, 2);
  const TDetEvento& d = e.detEvento;
  EXPECT_EQ(d.xJust, "Justificativa longa");
  EXPECT_EQ(d.nProt, "941250000012345");
  EXPECT_EQ(d.dtEnc, rtl::EncodeDate(2025, 3, 8));
  EXPECT_EQ(d.cUF, 42);
  EXPECT_EQ(d.cMun, 4205407);
  EXPECT_EQ(d.xNome, "Joao da Silva");
  EXPECT_EQ(d.CPF, "11144477735");
  EXPECT_EQ(d.indEncPorTerceiro, TIndicador::tiSim);
  EXPECT_EQ(d.cMunCarrega, 4106902);
  EXPECT_EQ(d.xMunCarrega, "Curitiba");
  EXPECT_EQ(d.infDoc.Count(), 0);
  EXPECT_EQ(d.infPag.Count(), 0);

  // The defaults of the keys left out.
  TEventoMDFe minimo;
  ASSERT_TRUE(minimo.LerFromIni("[EVENTO001]\nchMDFe=" + chave + "\n"));
  EXPECT_EQ(minimo.idLote, 0);
  const TInfEvento& m = minimo.Evento.Items(0)->InfEvento;
  EXPECT_EQ(m.nSeqEvento, 1);
  EXPECT_EQ(m.cOrgao(), 41);  // the key's state
  EXPECT_EQ(m.dhEvento, 0);
  EXPECT_EQ(m.tpEvento, TOrvoTipoEvento::teNaoMapeado);
  EXPECT_EQ(m.detEvento.indEncPorTerceiro, TIndicador::tiNao);
}

// The documents, trips and payments carry no event number: every event gets them.
TEST(EventoMDFeIni, SharedSectionsGoToEveryEvent) {
  const std::string ini =
      "[EVENTO001]\nchMDFe=" + Chave() + "\ntpEvento=110116\n"
      "[EVENTO002]\nchMDFe=" + Chave(2) + "\ntpEvento=110118\n"
      "[infDoc0001]\nchNFe=35250311222333000181550010000005011876543210\ncMunDescarga=4205407\nxMunDescarga=Florianopolis\n"
      "[infViagens]\nqtdViagens=3\nnroViagem=2\n"
      "[infPag001]\nCNPJCPF=88880563000162\nxNome=Transportadora\nvContrato=1580,75\nindPag=1\nvAdiant=50,5\n"
      "indAntecipaAdiant=1\ntpAntecip=2\n"
      "[Comp001001]\ntpComp=04\nvComp=1500,50\n"
      "[Comp001002]\ntpComp=99\nvComp=80,25\nxComp=Seguro\n"
      "[infPrazo001001]\nnParcela=1\ndVenc=10/04/2025\nvParcela=100\n"
      "[infBanc001]\nPIX=+5541999998888\nCNPJIPEF=88880563000162\ncodBanco=341\n";
  TEventoMDFe msg;
  ASSERT_TRUE(msg.LerFromIni(ini));
  ASSERT_EQ(msg.Evento.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TDetEvento& d = msg.Evento.Items(i)->InfEvento.detEvento;
    ASSERT_EQ(d.infDoc.Count(), 1);
    EXPECT_EQ(d.infDoc[0]->chNFe, "35250311222333000181550010000005011876543210");
    EXPECT_EQ(d.infDoc[0]->cMunDescarga, 4205407);
    EXPECT_EQ(d.infDoc[0]->xMunDescarga, "Florianopolis");
    EXPECT_EQ(d.infViagens.qtdViagens, 3);
    EXPECT_EQ(d.infViagens.nroViagem, 2);
    ASSERT_EQ(d.infPag.Count(), 1);
    const TinfPagCollectionItem& p = *d.infPag[0];
    EXPECT_EQ(p.CNPJCPF, "88880563000162");
    EXPECT_EQ(p.xNome, "Transportadora");
    EXPECT_DOUBLE_EQ(p.vContrato, 1580.75);
    EXPECT_EQ(p.indPag, TIndPag::ipPrazo);
    EXPECT_DOUBLE_EQ(p.vAdiant, 50.5);
    EXPECT_EQ(p.indAntecipaAdiant, TIndicador::tiSim);
    EXPECT_EQ(p.tpAntecip, TtpAntecip::taPermiteAnteciparComConfirmacao);
    ASSERT_EQ(p.Comp.Count(), 2);
    EXPECT_EQ(p.Comp[0]->tpComp, TComp::tcFrete);
    EXPECT_DOUBLE_EQ(p.Comp[0]->vComp, 1500.5);
    EXPECT_EQ(p.Comp[1]->tpComp, TComp::tcOutros);
    EXPECT_EQ(p.Comp[1]->xComp, "Seguro");
    ASSERT_EQ(p.infPrazo.Count(), 1);
    EXPECT_EQ(p.infPrazo[0]->nParcela, 1);
    EXPECT_EQ(p.infPrazo[0]->dVenc, rtl::EncodeDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(p.infPrazo[0]->vParcela, 100);
    // PIX stands for the way of payment alone.
    EXPECT_EQ(p.infBanc.PIX, "+5541999998888");
    EXPECT_EQ(p.infBanc.CNPJIPEF, "");
    EXPECT_EQ(p.infBanc.codBanco, "");
  }
}

// Where each numbered list ends and what a payment takes from its sections.
TEST(EventoMDFeIni, WhereEachListEndsAndWhatItTakes) {
  const std::string evento = "[EVENTO001]\nchMDFe=" + Chave() + "\ntpEvento=110116\n";
  const struct {
    const char* caso;
    std::string ini;
    int eventos;
    int documentos;
    int pagamentos;
    std::function<void(const TDetEvento&)> verificar;
  } casos[] = {
      {"no key in the first event", "[EVENTO001]\ntpEvento=110112\n[EVENTO002]\nchMDFe=" + Chave() + "\n", 0, 0, 0,
       nullptr},
      {"an empty key ends the events", evento + "[EVENTO002]\nchMDFe=\n[EVENTO003]\nchMDFe=" + Chave() + "\n", 1, 0, 0,
       nullptr},
      {"FIM ends the events", evento + "[EVENTO002]\nchMDFe=FIM\n", 1, 0, 0, nullptr},
      {"documents end at a missing key", evento + "[infDoc0001]\nchNFe=1\n[infDoc0002]\nchNFe=2\n[infDoc0004]\nchNFe=4\n",
       1, 2, 0, nullptr},
      {"documents numbered with three digits are not read", evento + "[infDoc001]\nchNFe=1\n", 1, 0, 0, nullptr},
      {"payments need infPag001", evento + "[infPag002]\nCNPJCPF=88880563000162\n", 1, 0, 0, nullptr},
      {"payments end without a payee", evento + "[infPag001]\nCNPJCPF=1\n[infPag002]\nxNome=Sem documento\n"
                                                "[infPag003]\nCNPJCPF=3\n",
       1, 0, 1, nullptr},
      {"a foreign payee has no CNPJ", evento + "[infPag001]\nidEstrangeiro=EX1\nCNPJCPF=88880563000162\n", 1, 0, 1,
       [](const TDetEvento& d) {
         EXPECT_EQ(d.infPag[0]->idEstrangeiro, "EX1");
         EXPECT_EQ(d.infPag[0]->CNPJCPF, "");
       }},
      {"components end when vComp is missing",
       evento + "[infPag001]\nCNPJCPF=1\n[Comp001001]\nvComp=1\n[Comp001002]\ntpComp=02\n[Comp001003]\nvComp=3\n", 1, 0,
       1, [](const TDetEvento& d) { EXPECT_EQ(d.infPag[0]->Comp.Count(), 1); }},
      {"a blank value counts 0",
       evento + "[infPag001]\nCNPJCPF=1\nvContrato=\n[Comp001001]\nvComp=\n", 1, 0, 1,
       [](const TDetEvento& d) {
         ASSERT_EQ(d.infPag[0]->Comp.Count(), 1);
         EXPECT_EQ(d.infPag[0]->Comp[0]->vComp, 0);
         EXPECT_EQ(d.infPag[0]->Comp[0]->tpComp, TComp::tcValePedagio);
         EXPECT_EQ(d.infPag[0]->vContrato, 0);
       }},
      {"instalments of a payment at sight are not read",
       evento + "[infPag001]\nCNPJCPF=1\nindPag=0\n[infPrazo001001]\nvParcela=10\n", 1, 0, 1,
       [](const TDetEvento& d) { EXPECT_EQ(d.infPag[0]->infPrazo.Count(), 0); }},
      {"instalments end when vParcela is missing",
       evento + "[infPag001]\nCNPJCPF=1\nindPag=1\n[infPrazo001001]\nvParcela=10\n[infPrazo001002]\nnParcela=2\n", 1, 0,
       1,
       [](const TDetEvento& d) {
         ASSERT_EQ(d.infPag[0]->infPrazo.Count(), 1);
         EXPECT_EQ(d.infPag[0]->infPrazo[0]->nParcela, 1);
         EXPECT_EQ(d.infPag[0]->infPrazo[0]->dVenc, 0);
       }},
      {"the payment institution without PIX",
       evento + "[infPag001]\nCNPJCPF=1\n[infBanc001]\nCNPJIPEF=88880563000162\ncodBanco=341\n", 1, 0, 1,
       [](const TDetEvento& d) {
         EXPECT_EQ(d.infPag[0]->infBanc.CNPJIPEF, "88880563000162");
         EXPECT_EQ(d.infPag[0]->infBanc.codBanco, "");
       }},
      {"the bank without PIX or institution",
       evento + "[infPag001]\nCNPJCPF=1\n[infBanc001]\ncodBanco=341\ncodAgencia=1234\n", 1, 0, 1,
       [](const TDetEvento& d) {
         EXPECT_EQ(d.infPag[0]->infBanc.codBanco, "341");
         EXPECT_EQ(d.infPag[0]->infBanc.codAgencia, "1234");
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TEventoMDFe msg;
    msg.Evento.New();  // replaced by the text's events
    ASSERT_TRUE(msg.LerFromIni(c.ini));
    ASSERT_EQ(msg.Evento.Count(), c.eventos);
    if (c.eventos == 0) continue;
    const TDetEvento& d = msg.Evento.Items(0)->InfEvento.detEvento;
    EXPECT_EQ(d.infDoc.Count(), c.documentos);
    ASSERT_EQ(d.infPag.Count(), c.pagamentos);
    if (c.verificar) c.verificar(d);
  }
}

// The loader's errors pass; a value that is no value of its kind (or a code its table lacks) is
// refused naming the section, the key and the text; the INI may also be a file.
TEST(EventoMDFeIni, ErrorsThatPassAndAFile) {
  const std::string evento = "[EVENTO001]\nchMDFe=" + Chave() + "\n";
  const std::string pagamento = evento + "tpEvento=110116\n[infPag001]\nCNPJCPF=1\n";
  const struct {
    std::string ini;
    const char* erro;
  } casos[] = {
      {evento + "dtEnc=31/02/2025\n", "[EVENTO001] dtEnc=\"31/02/2025\": não é uma data válida"},
      {evento + "dhEvento=amanha\n", "[EVENTO001] dhEvento=\"amanha\": não é uma data válida"},
      {pagamento + "indPag=1\n[infPrazo001001]\nvParcela=1\ndVenc=99/99/9999\n",
       "[infPrazo001001] dVenc=\"99/99/9999\": não é uma data válida"},
      {"[EVENTO]\nidLote=1x\n" + evento, "[EVENTO] idLote=\"1x\": não é um número inteiro"},
      {evento + "cOrgao=4l\n", "[EVENTO001] cOrgao=\"4l\": não é um número inteiro"},
      {evento + "nSeqEvento=um\n", "[EVENTO001] nSeqEvento=\"um\": não é um número inteiro"},
      {evento + "tpEvento=110111\ncMun=43O4\n", "[EVENTO001] cMun=\"43O4\": não é um número inteiro"},
      {evento + "tpEvento=encerrar\n", "[EVENTO001] tpEvento=\"encerrar\": não é um código da tabela"},
      {evento + "tpEvento=999999\n", "[EVENTO001] tpEvento=\"999999\": não é um código da tabela"},
      {evento + "indEncPorTerceiro=2\n", "[EVENTO001] indEncPorTerceiro=\"2\": não é um código da tabela"},
      {evento + "[infViagens]\nqtdViagens=1\nnroViagem=a\n", "[infViagens] nroViagem=\"a\": não é um número inteiro"},
      {evento + "[infDoc0001]\nchNFe=1\ncMunDescarga=x\n", "[infDoc0001] cMunDescarga=\"x\": não é um número inteiro"},
      {pagamento + "vContrato=abc\n", "[infPag001] vContrato=\"abc\": não é um número"},
      {pagamento + "indPag=3\n", "[infPag001] indPag=\"3\": não é um código da tabela"},
      {pagamento + "tpAntecip=9\n", "[infPag001] tpAntecip=\"9\": não é um código da tabela"},
      {pagamento + "[Comp001001]\nvComp=1,0,0x\n", "[Comp001001] vComp=\"1,0,0x\": não é um número"},
      {pagamento + "[Comp001001]\nvComp=1\ntpComp=77\n", "[Comp001001] tpComp=\"77\": não é um código da tabela"},
      {pagamento + "indPag=1\n[infPrazo001001]\nvParcela=dez\n", "[infPrazo001001] vParcela=\"dez\": não é um número"},
      {pagamento + "indPag=1\n[infPrazo001001]\nvParcela=1\nnParcela=1a\n",
       "[infPrazo001001] nParcela=\"1a\": não é um número inteiro"},
  };
  for (const auto& c : casos) {
    TEventoMDFe msg;
    EXPECT_EQ(testing::ExceptionMessage([&] { msg.LerFromIni(c.ini); }), c.erro);
  }
  TEventoMDFe msg;
  TempDir dir;
  const std::string ausente = (dir / "ausente.ini").string();
  EXPECT_EQ(testing::ExceptionMessage([&] { msg.LerFromIni(ausente); }), "Arquivo: " + ausente + " não encontrado.");
  WriteFileBytes(dir / "evento.ini", evento + "tpEvento=110111\nxJust=Viagem cancelada pelo contratante\n");
  ASSERT_TRUE(msg.LerFromIni((dir / "evento.ini").string()));
  ASSERT_EQ(msg.Evento.Count(), 1);
  EXPECT_EQ(msg.Evento.Items(0)->InfEvento.detEvento.xJust, "Viagem cancelada pelo contratante");
}

// An event of the INI text is written as the layout asks: the INI form and the writer agree.
TEST(EventoMDFeIni, AnEventFromTheTextIsWrittenWithoutFindings) {
  dfe::TDFeSSL ssl;
  PrepararAssinaturaDeTeste(ssl);
  TEventoMDFe msg;
  ASSERT_TRUE(msg.LerFromIni("[EVENTO001]\nchMDFe=" + Chave() +
                             "\ntpEvento=110112\nnProt=941250000012345\ndtEnc=08/03/2025\ncUF=42\ncMun=4205407\n"
                             "dhEvento=07/03/2025 14:05:09\n"));
  msg.Versao = "3.00";
  msg.GerarXml();
  EXPECT_EQ(msg.ListaDeAlertas.Text(), "");
  const std::string detalhe =
      dfe::ExtrairGrupoComNamespace(msg.XmlEnvio, "evEncMDFe", "http://www.portalfiscal.inf.br/mdfe");
  std::string erro;
  EXPECT_TRUE(ssl.Validar(detalhe, Schema("evEncMDFe"), erro)) << erro << "\n" << detalhe;
}

}  // namespace
}  // namespace orvo::mdfe
