// The event INI form read into an event batch: the batch number, where the list of events
// ends, the correction letter forced by the command, the EPEC fields with the one shared
// recipient, the four-decimal amounts, and the text given as a file, with escapes, or not INI.
#include "monitor/nfe/leitor_ini_evento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "nfe/events/nfe_env_evento.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::dfe::TOrvoTipoEvento;
using orvo::nfe::TEventoNFe;
using orvo::nfe::TInfEvento;

const char* kChave = "35250311222333000181550010000001231123456780";

class LerIniEventoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2026, 12, 14, 9, 30, 15, 0); });
  }
  void TearDown() override { orvo::rtl::SetLocalClock(anterior); }

  // The batch the form gives; the batch held events before, which the form replaces.
  TEventoNFe& Ler(const std::string& form, bool carta = false) {
    lote.idLote = 99;
    lote.Evento.New()->InfEvento.chNFe = "anterior";
    LerIniEvento(form, lote, carta);
    return lote;
  }
  std::vector<std::string> Chaves() const {
    std::vector<std::string> chaves;
    for (const auto* item : lote.Evento) chaves.push_back(item->InfEvento.chNFe);
    return chaves;
  }
  const TInfEvento& Evento(int i) const { return lote.Evento.Items(i)->InfEvento; }

  orvo::rtl::TLocalClock anterior;
  TEventoNFe lote;
};

TEST_F(LerIniEventoTest, BatchNumberFromEventoOverCce) {
  struct {
    const char* form;
    int64_t idLote;
  } casos[] = {
      {"[CCE]\nidLote=5\n[EVENTO]\nidLote=7\n", 7},
      {"[CCE]\nidLote=5\n", 5},
      {"[cce]\nIDLOTE=-5\n", -5},
      {"[EVENTO]\nidLote=\n[CCE]\nidLote=5\n", 5},  // blank: the next key
      {"[EVENTO001]\nchNFe=1\n", 0},
  };
  for (const auto& c : casos) EXPECT_EQ(Ler(c.form).idLote, c.idLote) << c.form;
  // A batch number that is no number is the form's error, never the other key's or 0.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler("[EVENTO]\nidLote=x\n[CCE]\nidLote=5\n"); }),
            "[EVENTO] idLote=\"x\": não é um número inteiro");
}

TEST_F(LerIniEventoTest, EventsRunFromOneUntilTheFirstMissingEmptyOrEndKey) {
  struct {
    const char* form;
    std::vector<std::string> chaves;
  } casos[] = {
      {"[EVENTO001]\nchNFe=A\n[EVENTO002]\nchNFe=B\n[EVENTO004]\nchNFe=D\n", {"A", "B"}},  // a gap ends it
      {"[EVENTO001]\nchNFe=A\n[EVENTO002]\nchNFe=FIM\n[EVENTO003]\nchNFe=C\n", {"A"}},
      {"[EVENTO001]\nchNFe=fim\n", {"fim"}},  // the end mark counts letter case
      {"[EVENTO001]\nchNFe=\n[EVENTO002]\nchNFe=B\n", {}},
      {"[EVENTO001]\ncOrgao=35\n[EVENTO002]\nchNFe=B\n", {}},
      {"[EVENTO1]\nchNFe=A\n", {}},  // three digits
      {"", {}},
  };
  // One line that is no form names a file, which is not there.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler("isto nao e um formulario"); }),
            "Arquivo isto nao e um formulario não encontrado.");
  for (const auto& c : casos) {
    Ler(c.form);
    EXPECT_EQ(Chaves(), c.chaves) << c.form;
  }
}

TEST_F(LerIniEventoTest, EventFieldsTheirDefaultsAndTheClock) {
  Ler(std::string("[EVENTO001]\nchNFe=") + kChave +
      "\ncOrgao=35\nCNPJ=11222333000181\ntpEvento=110110\nnSeqEvento=3\nversaoEvento=2.00\n"
      "xCorrecao=Endereco de entrega\nxCondUso=Condicoes proprias\nnProt=135260000000001\nxJust=Justificativa\n"
      "[EVENTO002]\nchNFe=" + kChave + "\ntpEvento=999999\ncOrgao=\nnSeqEvento=\n");
  ASSERT_EQ(lote.Evento.Count(), 2);
  const TInfEvento& e = Evento(0);
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.CNPJ, "11222333000181");
  EXPECT_EQ(e.chNFe, kChave);
  EXPECT_EQ(e.dhEvento, orvo::rtl::EncodeDateTime(2026, 12, 14, 9, 30, 15, 0));
  EXPECT_EQ(e.tpEvento, TOrvoTipoEvento::teCCe);
  EXPECT_EQ(e.nSeqEvento, 3);
  EXPECT_EQ(e.versaoEvento, "2.00");
  EXPECT_EQ(e.detEvento.xCorrecao, "Endereco de entrega");
  EXPECT_EQ(e.detEvento.xCondUso(), "Condicoes proprias");
  EXPECT_EQ(e.detEvento.nProt, "135260000000001");
  EXPECT_EQ(e.detEvento.xJust, "Justificativa");

  const TInfEvento& padrao = Evento(1);
  EXPECT_EQ(padrao.tpEvento, TOrvoTipoEvento::teNaoMapeado);  // a code the table lacks
  EXPECT_EQ(padrao.cOrgao(), 35);  // none given: the state of the key
  EXPECT_EQ(padrao.nSeqEvento, 1);
  EXPECT_EQ(padrao.versaoEvento, "1.00");
  EXPECT_EQ(padrao.CNPJ, "");

  // A number of an event that is no number is refused naming it.
  EXPECT_EQ(orvo::testing::ExceptionMessage(
                [&] { Ler(std::string("[EVENTO001]\nchNFe=") + kChave + "\ntpEvento=110110\nnSeqEvento=y\n"); }),
            "[EVENTO001] nSeqEvento=\"y\": não é um número inteiro");
}

// The correction-letter command makes every event a correction letter, whatever the form's
// code, with the standard conditions of use when the form gives none.
TEST_F(LerIniEventoTest, CorrectionLetterCommandForcesTheKind) {
  const std::string form = std::string("[CCE]\nidLote=12\n[EVENTO001]\nchNFe=") + kChave +
                           "\ntpEvento=110111\nxCorrecao=Peso bruto\n[EVENTO002]\nchNFe=" + kChave +
                           "\ntpEvento=110140\nxCondUso=\n";
  struct {
    bool carta;
    TOrvoTipoEvento primeiro, segundo;
  } casos[] = {
      {true, TOrvoTipoEvento::teCCe, TOrvoTipoEvento::teCCe},
      {false, TOrvoTipoEvento::teCancelamento, TOrvoTipoEvento::teEPECNFe},
  };
  for (const auto& c : casos) {
    Ler(form, c.carta);
    ASSERT_EQ(lote.Evento.Count(), 2);
    EXPECT_EQ(lote.idLote, 12);
    EXPECT_EQ(Evento(0).tpEvento, c.primeiro) << c.carta;
    EXPECT_EQ(Evento(1).tpEvento, c.segundo) << c.carta;
    if (c.carta) {
      EXPECT_EQ(Evento(0).detEvento.xCorrecao, "Peso bruto");
      for (int i = 0; i < 2; ++i) EXPECT_EQ(Evento(i).detEvento.xCondUso(), orvo::nfe::kCondicoesDeUsoCCe);
    }
  }
}

TEST_F(LerIniEventoTest, EpecEventsShareTheOneRecipient) {
  Ler(std::string("[EVENTO001]\nchNFe=") + kChave +
      "\ntpEvento=110140\ncOrgaoAutor=35\ntpAutor=2\nverAplic=PDV 2.1\ntpNF=0\nIE=110042490114\n"
      "vNF=1234,56\nvICMS=222.22\nvST=1.234,5\nxCorrecao=ignorada\n"
      "[EVENTO002]\nchNFe=" + kChave + "\ntpEvento=110140\n"
      "[DEST]\nUF=MG\nCNPJCPF=12345678909\nIE=ISENTO\n");
  ASSERT_EQ(lote.Evento.Count(), 2);
  const auto& d = Evento(0).detEvento;
  EXPECT_EQ(d.cOrgaoAutor, 35);
  EXPECT_EQ(d.tpAutor, orvo::nfe::TqzdTipoAutor::taEmpresaDestinataria);
  EXPECT_EQ(d.verAplic, "PDV 2.1");
  EXPECT_EQ(d.dhEmi, orvo::rtl::EncodeDateTime(2026, 12, 14, 9, 30, 15, 0));
  EXPECT_EQ(d.tpNF, orvo::dfe::TTipoNFe::tnEntrada);
  EXPECT_EQ(d.IE, "110042490114");
  EXPECT_EQ(d.vNF.Escalado(), 12345600);
  EXPECT_EQ(d.vICMS.Escalado(), 2222200);
  EXPECT_EQ(d.vST.Escalado(), 12345000);
  EXPECT_EQ(d.xCorrecao, "");  // not an EPEC field
  const auto& padrao = Evento(1).detEvento;
  EXPECT_EQ(padrao.tpAutor, orvo::nfe::TqzdTipoAutor::taEmpresaEmitente);
  EXPECT_EQ(padrao.verAplic, "1.0");
  EXPECT_EQ(padrao.tpNF, orvo::dfe::TTipoNFe::tnSaida);
  for (int i = 0; i < 2; ++i) {
    const auto& dest = Evento(i).detEvento.dest;
    EXPECT_EQ(dest.UF + "|" + dest.CNPJCPF + "|" + dest.IE, "MG|12345678909|ISENTO") << i;
  }
}

// Amounts are held to four decimals, rounded on the decimal value with a half to the even
// digit; a binary fraction such as that of 0.00015 (just below it) must not decide.
TEST_F(LerIniEventoTest, EpecAmountsRoundHalfToEvenOnTheDecimalValue) {
  struct {
    const char* texto;
    int64_t escalado;
  } casos[] = {
      {"0,00015", 2}, {"0,00005", 0}, {"0,00025", 2}, {"0,00035", 4}, {"0.00016", 2},
      {"-0,00015", -2}, {"1234.56", 12345600}, {"1.234,56", 12345600}, {"", 0}, {"  ", 0},
  };
  for (const auto& c : casos) {
    Ler(std::string("[EVENTO001]\nchNFe=") + kChave + "\ntpEvento=110140\nvNF=" + c.texto + "\n");
    ASSERT_EQ(lote.Evento.Count(), 1);
    EXPECT_EQ(Evento(0).detEvento.vNF.Escalado(), c.escalado) << c.texto;
  }
}

// A value that does not read is refused naming its section and key, never read as 0 or its
// default.
TEST_F(LerIniEventoTest, AValueThatDoesNotReadIsRefusedNamingItsKey) {
  const std::string epec = std::string("[EVENTO001]\nchNFe=") + kChave + "\ntpEvento=110140\n";
  struct {
    std::string texto;
    const char* mensagem;
  } casos[] = {
      {epec + "vNF=abc", "[EVENTO001] vNF=\"abc\": não é um número"},
      {epec + "vICMS=12,5x", "[EVENTO001] vICMS=\"12,5x\": não é um número"},
      {epec + "vST=R$1", "[EVENTO001] vST=\"R$1\": não é um número"},
      {epec + "cOrgaoAutor=SP", "[EVENTO001] cOrgaoAutor=\"SP\": não é um número inteiro"},
      {epec + "nSeqEvento=1a", "[EVENTO001] nSeqEvento=\"1a\": não é um número inteiro"},
      {std::string("[EVENTO001]\nchNFe=") + kChave + "\ncOrgao=3 5", "[EVENTO001] cOrgao=\"3 5\": não é um número inteiro"},
      {"[EVENTO]\nidLote=lote1", "[EVENTO] idLote=\"lote1\": não é um número inteiro"},
      {"[CCE]\nidLote=1,5", "[CCE] idLote=\"1,5\": não é um número inteiro"},
      {epec + "tpAutor=7", "[EVENTO001] tpAutor=\"7\": não é um código da tabela"},
      {epec + "tpNF=S", "[EVENTO001] tpNF=\"S\": não é um código da tabela"},
      {std::string("[EVENTO001]\nchNFe=") + kChave + "\ntpEvento=cancelamento",
       "[EVENTO001] tpEvento=\"cancelamento\": não é um código da tabela"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerIniEvento(c.texto, lote, false); }), c.mensagem) << c.texto;
}

TEST_F(LerIniEventoTest, FormFromAFileOrFromOneLineWithEscapes) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "evento.ini", "[EVENTO]\r\nidLote=3\r\n[EVENTO001]\r\nchNFe=DOARQUIVO\r\n");
  Ler((dir / "evento.ini").string());
  EXPECT_EQ(lote.idLote, 3);
  EXPECT_EQ(Chaves(), std::vector<std::string>{"DOARQUIVO"});

  Ler("[EVENTO]\\x0D\\x0AidLote=4\\x0D\\x0A[EVENTO001]\\x0D\\x0AchNFe=ESCAPADA\\x0D\\x0AxJust=Devolu\\xE7\\xE3o");
  EXPECT_EQ(lote.idLote, 4);
  ASSERT_EQ(Chaves(), std::vector<std::string>{"ESCAPADA"});
  EXPECT_EQ(Evento(0).detEvento.xJust, "Devolução");

  // A name of no file is said to be missing, never read as an empty form.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler((dir / "outro.ini").string()); }),
            "Arquivo " + (dir / "outro.ini").string() + " não encontrado.");
}

}  // namespace
}  // namespace orvo::monitor
