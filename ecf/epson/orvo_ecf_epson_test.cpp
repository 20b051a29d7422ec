// ecf/epson/orvo_ecf_epson_test.cpp — the Epson driver against the Epson stand-in printer on a
// pseudo-terminal (and through the test build of the maker's library on the "DLL" port): the
// exchange and its faults, activation with the speed switch, state and counters, the coupon,
// non-fiscal documents, readings, the library's files, tables, cheques and tags.
#include "ecf/epson/orvo_ecf_epson.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/ecf_test_support.h"
#include "ecf/epson/epson_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::ErroDaParada;
using orvo::ecf::testing::FimDeLeituraNaParada;
using orvo::ecf::testing::ImpressoraEpson;
using orvo::ecf::testing::ImpressoraEpsonModelo;
using orvo::ecf::testing::RespostaEpsonModelo;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;
using Modelo = ImpressoraEpsonModelo;

// A component on the Epson model whose COM1 is the stand-in's pseudo-terminal.
struct EpsonNoPty {
  explicit EpsonNoPty(int velocidadeDaImpressora = 0, const std::function<void(Modelo&)>& preparar = {}) {
    RegistrarModelosECF();
    if (preparar) impressora.ComModelo([&](Modelo& m) { preparar(m); return 0; });
    impressora.velocidadeDaLinha = [this] { return lado.SlaveBaud(); };
    impressora.velocidadeDaImpressora = velocidadeDaImpressora;
    lado.Responder(impressora).Start();
    ecf.SetModelo(ecfEpson);
    ecf.Device().MapaPortas["COM1"] = lado.SlavePath();
    ecf.SetPorta("COM1");
    ecf.SetTimeOut(1);
    ecf.SetIntervaloAposComando(0);
    ecf.SetArqLOG((pasta / "ecf.log").string());
  }
  TOrvoECFEpson& Driver() { return dynamic_cast<TOrvoECFEpson&>(ecf.ECF()); }
  std::vector<std::string> Comandos() { return impressora.Comandos(); }
  size_t Quantos(const std::string& comando) {
    const auto c = Comandos();
    return static_cast<size_t>(std::count(c.begin(), c.end(), comando));
  }
  template <class F>
  auto NoModelo(F f) {
    return impressora.ComModelo(f);
  }

  ScriptedSerialDevice lado;
  ImpressoraEpson impressora;
  TempDir pasta;
  TOrvoECF ecf;
};

// Index of the first command equal to `c` after position `de`; npos when absent.
size_t Posicao(const std::vector<std::string>& v, const std::string& c, size_t de = 0) {
  for (size_t i = de; i < v.size(); ++i)
    if (v[i] == c) return i;
  return std::string::npos;
}

TEST(EpsonDriver, ActivationReadsTheWidthDecimalsCapabilitiesAndSubModelOnce) {
  EpsonNoPty p(0, [](Modelo& m) {
    m.colunas = 40;
    m.decimaisQtd = 2;
    m.decimaisPreco = 3;
  });
  ASSERT_FALSE(p.lado.SlavePath().empty()) << p.lado.Error();
  EXPECT_EQ(p.ecf.ModeloStr(), "Epson");
  EXPECT_EQ(p.ecf.Device().Baud(), 38400);
  EXPECT_EQ(p.ecf.Device().HandShake(), devices::hsDTR_DSR);
  p.ecf.Ativar();
  const auto primeira = p.Comandos();
  ASSERT_GE(primeira.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(primeira.begin(), primeira.begin() + 4),
            (std::vector<std::string>{"0905/0000", "0585/0000", "090A/0000", "0402/0000"}));
  EXPECT_EQ(p.Driver().Colunas, 48);  // 40 answered: at least 48
  EXPECT_EQ(p.Driver().DecimaisQtd(), 2);
  EXPECT_EQ(p.Driver().DecimaisPreco(), 3);
  p.ecf.Desativar();
  p.ecf.Ativar();
  // Only the sub-model is read again.
  EXPECT_EQ(p.Quantos("0905/0000"), 1u);
  EXPECT_EQ(p.Quantos("0585/0000"), 1u);
  EXPECT_EQ(p.Quantos("0402/0000"), 2u);
}

TEST(EpsonDriver, APrinterSetTo115200IsFoundFrom38400) {
  EpsonNoPty p(115200);
  p.ecf.Ativar();
  EXPECT_TRUE(p.ecf.Ativo());
  EXPECT_EQ(p.ecf.Device().Baud(), 115200);
  // The first 0905 went unanswered at 38,400; after the switch it was answered.
  EXPECT_EQ(p.Comandos().front(), "0905/0000");
  EXPECT_EQ(p.ecf.NumCupom(), "100");
}

TEST(EpsonDriver, NoACKAsksWhetherToRetryAndARefusalRaisesTheMessage) {
  EpsonNoPty p;
  p.ecf.Ativar();
  std::vector<std::pair<std::string, std::string>> perguntas;
  p.ecf.SetOnMsgRetentar([&](const std::string& m, const std::string& s, bool& r) {
    perguntas.emplace_back(m, s);
    r = perguntas.size() < 2;  // one retry, then no
  });
  p.Driver().LimparCache();
  p.impressora.Falhar(ImpressoraEpson::kSemACK);
  // The retry resent the same frame, which the printer answered.
  EXPECT_EQ(p.ecf.NumCupom(), "100");
  ASSERT_EQ(perguntas.size(), 1u);
  EXPECT_EQ(perguntas[0].second, "LerACK");
  EXPECT_NE(perguntas[0].first.find("Impressora Epson não responde (ACK = 0)"), std::string::npos);
  EXPECT_NE(perguntas[0].first.find("Se o problema persistir"), std::string::npos);

  p.impressora.Falhar(ImpressoraEpson::kSemACK);
  p.Driver().LimparCache();
  perguntas.clear();
  p.ecf.SetOnMsgRetentar([&](const std::string& m, const std::string& s, bool& r) {
    perguntas.emplace_back(m, s);
    r = false;
  });
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.NumCupom(); }), "Impressora Epson não responde (ACK = 0)");
}

TEST(EpsonDriver, LineFaultsAreRecoveredFromByTheProtocol) {
  const struct {
    ImpressoraEpson::Falha falha;
    int naks;
  } casos[] = {{ImpressoraEpson::kSomaErrada, 1},
               {ImpressoraEpson::kSequenciaErrada, 0},
               {ImpressoraEpson::kIntermediaria, 0},
               {ImpressoraEpson::kRespostaSemACK, 0}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.falha);
    EpsonNoPty p;
    p.ecf.Ativar();
    p.Driver().LimparCache();
    const size_t antes = p.Quantos("0907/0000");
    p.impressora.Falhar(caso.falha);
    EXPECT_EQ(p.ecf.NumCRZ(), "5");
    EXPECT_EQ(p.impressora.NAKsRecebidos(), caso.naks);
    // The command ran once: a resent reply is not a second execution.
    EXPECT_EQ(p.Quantos("0907/0000"), antes + 1);
  }
}

// A reply whose sum never checks is asked for again three times, a tenth of a second apart, then
// the command fails with the reply's fault: no endless rounds of NAK and resend.
TEST(EpsonDriver, AReplyThatNeverChecksIsAskedForAgainThreeTimesThenFails) {
  EpsonNoPty p;
  p.ecf.Ativar();
  p.Driver().LimparCache();
  p.impressora.Falhar(ImpressoraEpson::kSomaSempreErrada);
  const auto inicio = std::chrono::steady_clock::now();
  const std::string erro = orvo::testing::ExceptionMessage([&] { (void)p.ecf.NumCRZ(); });
  EXPECT_NE(erro.find("CheckSum da Resposta não está correto."), std::string::npos) << erro;
  EXPECT_NE(erro.find("(3 reenvios pedidos à impressora Epson)"), std::string::npos) << erro;
  EXPECT_EQ(p.impressora.NAKsRecebidos(), 3);
  EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(300));
}

// A stop of the program during the pause before a bad reply is asked for again ends the exchange
// with the stop's error: no NAK goes to the printer after it.
TEST(EpsonDriver, AStopDuringThePauseBeforeAskingAgainSendsNoNAK) {
  EpsonNoPty p;
  p.ecf.Ativar();
  p.Driver().LimparCache();
  p.impressora.Falhar(ImpressoraEpson::kSomaSempreErrada);
  std::optional<orvo::testing::PedidoDeParada> parada;
  std::vector<int32_t> esperas;
  p.Driver().Dormir = [&](int32_t ms) {
    esperas.push_back(ms);
    if (!parada) parada.emplace();
  };
  const std::string erro = ExceptionMessage([&] { (void)p.ecf.NumCRZ(); });
  parada.reset();
  EXPECT_EQ(esperas, std::vector<int32_t>{100});
  EXPECT_EQ(erro, "Espera pela impressora Epson interrompida: o monitor está sendo encerrado");
  EXPECT_EQ(p.impressora.NAKsRecebidos(), 0);
}

// A stop of the program asked while a reply came in: the reply read whole gets no ACK; the read
// ends with the stop's error.
TEST(EpsonDriver, AStopWhileTheReplyCameInSendsNoACK) {
  EpsonNoPty p;
  p.ecf.Ativar();
  // What the activation sent has reached the printer.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int acks = p.impressora.ACKsRecebidos();
  EXPECT_EQ(FimDeLeituraNaParada(p.Driver(), ImpressoraEpson::Quadro(0x81, RespostaEpsonModelo{})),
            ErroDaParada("Epson"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(p.impressora.ACKsRecebidos(), acks);
}

TEST(EpsonDriver, PrinterReturnCodesBecomeErrorsAndPaperOutItsOwn) {
  EpsonNoPty p;
  p.ecf.Ativar();
  // A coupon item with no coupon open: 0102.
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().VendeItem("1", "X", "T01", 1, 1); }),
            "Erro retornado pela Impressora: Epson\r\n\r\nErro: 0102 - Comando inválido para documento atual.");
  p.Driver().AbreCupom();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().AbreCupom(); }),
            "Erro retornado pela Impressora: Epson\r\n\r\nErro: 0101 - Comando inválido para estado atual.");
  // Paper out: the base's out-of-paper handling; with IgnorarErroSemPapel nothing is raised.
  p.NoModelo([](Modelo& m) { return m.proximoRetorno = 0x0304; });
  try {
    p.Driver().GavetaAberta();
    ADD_FAILURE() << "no error";
  } catch (const EOrvoECFSemPapel& e) {
    EXPECT_STREQ(e.what(), "FIM DE PAPEL");
  }
  p.NoModelo([](Modelo& m) { return m.proximoRetorno = 0x0304; });
  p.Driver().IgnorarErroSemPapel = true;
  EXPECT_NO_THROW(p.Driver().AbreGaveta());
  // A code outside the table is an error too: the printer did not say the command was done.
  p.NoModelo([](Modelo& m) { return m.proximoRetorno = 0x0A10; });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().AbreGaveta(); }),
            "Erro retornado pela Impressora: Epson\r\n\r\nErro: 0A10 - Código de retorno fora da tabela da impressora.");
}

// The yes/no questions read "S" or "N" alone: another answer, or a refusal let through that holds
// none, is the unreadable-answer error naming the question, never "no".
TEST(EpsonDriver, AYesNoQuestionReadsOnlyItsAnswer) {
  using Perguntar = bool (TOrvoECFEpson::*)();
  const struct {
    const char* nome;
    Perguntar perguntar;
  } perguntas[] = {{"GavetaAberta", &TOrvoECFEpson::GavetaAberta},
                   {"HorarioVerao", &TOrvoECFEpson::HorarioVerao},
                   {"ParamDescontoISSQN", &TOrvoECFEpson::ParamDescontoISSQN}};
  for (const auto& q : perguntas) {
    EpsonNoPty p;
    p.ecf.Ativar();
    TOrvoECFEpson& d = p.Driver();
    for (const char* sim : {"S", "N"}) {
      p.NoModelo([&](Modelo& m) { return m.simNao = sim, 0; });
      EXPECT_EQ((d.*q.perguntar)(), std::string(sim) == "S") << q.nome << " " << sim;
    }
    p.NoModelo([](Modelo& m) { return m.simNao = "X", 0; });
    EXPECT_EQ(ExceptionMessage([&] { (d.*q.perguntar)(); }), RespostaIlegivelEsperada(q.nome, "X")) << q.nome;
    d.IgnorarErroSemPapel = true;
    p.NoModelo([](Modelo& m) { return m.proximoRetorno = 0x0304; });
    EXPECT_EQ(ExceptionMessage([&] { (d.*q.perguntar)(); }), RespostaIlegivelEsperada(q.nome, "")) << q.nome;
  }
}

TEST(EpsonDriver, StateCountersAndTotalsReadFromThePrinterWithTheirCaches) {
  EpsonNoPty p;
  p.ecf.Ativar();
  EXPECT_EQ(p.ecf.Estado(), devices::estLivre);
  EXPECT_EQ(p.ecf.NumCRZ(), "5");
  EXPECT_EQ(p.ecf.NumCCF(), "50");
  EXPECT_DOUBLE_EQ(p.ecf.GrandeTotal(), 1234.56);
  EXPECT_EQ(p.Quantos("0907/0000"), 1u);  // both counters from one reply
  EXPECT_EQ(p.ecf.NumLoja(), "01");        // blanks between the digits dropped
  EXPECT_EQ(p.ecf.CNPJ(), "11222333000181");
  EXPECT_EQ(p.Quantos("0507/0000"), 1u);
  EXPECT_EQ(p.ecf.DataMovimento(), rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(8, 0, 0, 0));
  EXPECT_DOUBLE_EQ(p.ecf.Subtotal(), 0);  // outside a coupon the printer answers 0102

  // By the fiscal status and field 0 of 0810.
  const struct {
    int documento;
    const char* jornada;
    TOrvoECFEstado estado;
  } casos[] = {{Modelo::kNenhum, "4", devices::estRequerZ}, {Modelo::kNenhum, "3", devices::estRequerX},
               {Modelo::kNenhum, "2", devices::estBloqueada}, {Modelo::kNaoFiscal, "4", devices::estNaoFiscal},
               {Modelo::kRelatorio, "1", devices::estRelatorio}, {Modelo::kVinculado, "1", devices::estRelatorio}};
  for (const auto& caso : casos) {
    p.NoModelo([&](Modelo& m) {
      m.documento = caso.documento;
      return m.jornada = caso.jornada;
    });
    EXPECT_EQ(p.ecf.Estado(), caso.estado) << caso.documento << " " << caso.jornada;
  }
}

TEST(EpsonDriver, ACouponFromOpeningToClosingWithConsumerObservationAndPayments) {
  EpsonNoPty p;
  p.ecf.Ativar();
  TOrvoECFEpson& d = p.Driver();
  d.Consumidor().AtribuiConsumidor("12345678909", "Maria", "Rua A, 1");
  d.AbreCupom();
  EXPECT_EQ(p.ecf.Estado(), devices::estVenda);
  d.VendeItem("AB-12/34567890123", std::string(250, 'x'), "T01", 2, 10.5, 1, "UN", "$", "D");
  d.SubtotalizaCupom(0);
  EXPECT_EQ(p.ecf.Estado(), devices::estPagamento);  // nothing sent, payment phase
  d.EfetuaPagamento("1", 25);
  EXPECT_DOUBLE_EQ(d.TotalPago(), 25);
  std::string obs;
  for (int i = 1; i <= 10; ++i) obs += "linha " + std::to_string(i) + "\n";
  d.FechaCupom(obs);
  EXPECT_EQ(p.ecf.Estado(), devices::estLivre);
  EXPECT_EQ(d.RespostasComando().Values("NumCCF"), "51");
  EXPECT_EQ(d.RespostasComando().Values("TotalTroco"), "500");

  const auto c = p.Comandos();
  const size_t consumidor = Posicao(c, "0A20/0001");
  ASSERT_NE(consumidor, std::string::npos);
  EXPECT_LT(consumidor, Posicao(c, "0A01/0000"));
  p.NoModelo([](Modelo& m) {
    // FBIII item: code with letters and digits of its first 14 characters; description 233.
    for (const auto& r : m.recebidos)
      if (r.comando == "0A12") {
        EXPECT_EQ(r.campos[0], "AB1234567890");
        EXPECT_EQ(r.campos[1].size(), 233u);
        EXPECT_EQ(r.campos[2], "2000");
        EXPECT_EQ(r.campos[4], "1050");
      }
    // The item's amount discount on FBIII printers: 0A07/0010 with the item number 0.
    const auto c = m.Comandos();
    EXPECT_EQ(c[Posicao(c, "0A12/0000") + 1], "0A07/0010");
    EXPECT_EQ(m.consumidor[0], "12345678909");
    // Observation of 10 lines: 0A22 with exactly the first 8.
    EXPECT_EQ(m.linhasImpressas.size(), 8u);
    EXPECT_EQ(m.linhasImpressas.front(), "linha 1");
    EXPECT_EQ(m.linhasImpressas.back(), "linha 8");
    return 0;
  });
  EXPECT_EQ(p.Quantos("0A20/0002"), 0u);  // sent at the opening already
}

TEST(EpsonDriver, TheItemCommandsFollowThePrintersFamily) {
  const struct {
    const char* subModelo;
    const char* venda;
    size_t campos;
    const char* descontoValor;
    const char* acrescimoPercentual;
  } casos[] = {{"TM-T81 FBIII", "0A12/0000", 10, "0A07/0010", "0A07/0001"},
               {"TM-T88 FBII", "0A02/0000", 6, "0A04/0004", "0A04/0001"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.subModelo);
    EpsonNoPty p(0, [&](Modelo& m) { m.subModelo = caso.subModelo; });
    p.ecf.Ativar();
    TOrvoECFEpson& d = p.Driver();
    d.ArredondaItemMFD = true;
    d.AbreCupom();
    d.VendeItem("1", "Item", "T01", 1, 10, 2, "UN", "$", "D");
    d.DescontoAcrescimoItemAnterior(5, "A", "%");
    const auto c = p.Comandos();
    const size_t venda = Posicao(c, caso.venda);
    ASSERT_NE(venda, std::string::npos);
    EXPECT_EQ(c[venda + 1], caso.descontoValor);
    EXPECT_EQ(c[venda + 2], caso.acrescimoPercentual);
    EXPECT_EQ(p.NoModelo([&](Modelo& m) { return m.recebidos[venda].campos.size(); }), caso.campos);
    // Only the newer family rounds at the detail tape.
    EXPECT_EQ(d.ArredondaItemMFD, caso.campos == 10);
  }
}

TEST(EpsonDriver, CancellingAskedForVouchersFirstReversesThemAndCancelsOnceMore) {
  EpsonNoPty p(0, [](Modelo& m) {
    m.ccdPendentes = 1;
    m.ultimoDocumento = 27;
    m.coo = 120;
    m.cooPrimeiroCCD = 119;
  });
  p.ecf.Ativar();
  p.ecf.CancelaCupom();
  EXPECT_EQ(p.Quantos("0A18/0008"), 2u);
  EXPECT_EQ(p.Quantos("0E30/0001"), 1u);
  EXPECT_EQ(p.Quantos("0E06/0001"), 1u);  // the reversal's report closed

  // A printer that keeps asking: one repetition, then the refusal.
  EpsonNoPty q(0, [](Modelo& m) { m.sempre0A15 = true; });
  q.ecf.Ativar();
  const std::string erro = ExceptionMessage([&] { q.Driver().CancelaCupom(); });
  EXPECT_NE(erro.find("0A15"), std::string::npos);
  EXPECT_EQ(q.Quantos("0A18/0008"), 2u);
}

TEST(EpsonDriver, NonFiscalReceiptReportAndLinkedReceipt) {
  EpsonNoPty p;
  p.ecf.Ativar();
  TOrvoECFEpson& d = p.Driver();
  d.AbreNaoFiscal();
  EXPECT_EQ(p.ecf.Estado(), devices::estNaoFiscal);
  d.RegistraItemNaoFiscal("01", 12.34);
  d.SubtotalizaNaoFiscal(0);
  d.EfetuaPagamentoNaoFiscal("1", 12.34);
  d.FechaNaoFiscal();
  EXPECT_EQ(p.ecf.Estado(), devices::estLivre);

  d.AbreRelatorioGerencial(0);  // index 0 opens report 1
  d.LinhaRelatorioGerencial(std::string(60, 'a'));  // wider than 48 columns: two lines
  d.FechaRelatorio();
  EXPECT_EQ(p.Quantos("0E02/0000"), 2u);
  const size_t fechamentos = p.Quantos("0E06/0001");
  d.FechaRelatorio();  // none open: nothing sent
  EXPECT_EQ(p.Quantos("0E06/0001"), fechamentos);

  EXPECT_EQ(ExceptionMessage([&] { d.AbreCupomVinculado("", "7", "", 10); }),
            "Forma de Pagamento: 7 não foi cadastrada.");
  d.AbreCupomVinculado("", "2", "", 10);
  d.LinhaCupomVinculado("comprovante");
  d.FechaRelatorio();
  EXPECT_EQ(p.ecf.Estado(), devices::estLivre);
}

TEST(EpsonDriver, ReadingsAndZReductionWithItsDateGuardAndBoundedRecovery) {
  EpsonNoPty p;
  p.ecf.Ativar();
  TOrvoECFEpson& d = p.Driver();
  d.LeituraX();
  EXPECT_EQ(p.Comandos().back(), "0802/0000");

  rtl::TStringList linhas;
  d.LeituraXSerial(linhas);
  EXPECT_EQ(linhas.Text(), "LEITURA X\r\nLINHA 1\r\nLINHA 2\r\n");

  // Ten minutes ahead of the printer's 10:00: sent as 10:05.
  d.ReducaoZ(rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 10, 0, 0));
  p.NoModelo([](Modelo& m) {
    EXPECT_EQ(m.recebidos.back().comando + "/" + m.recebidos.back().extensao, "0801/0001");
    EXPECT_EQ(m.recebidos.back().campos, (std::vector<std::string>{"10032026", "100500"}));
    return m.crz;
  });

  // A coupon open: cancelled, then the Z.
  d.AbreCupom();
  d.ReducaoZ(0);
  EXPECT_EQ(p.Quantos("0A18/0008"), 1u);
  EXPECT_EQ(p.NoModelo([](Modelo& m) { return m.crz; }), 7);

  // The date refused again and again: one Z without the date, then the refusal.
  p.NoModelo([](Modelo& m) {
    m.recusaZ = 0x0503;
    return m.recusaZSempre = true;
  });
  const size_t antes = p.Quantos("0801/0000");
  EXPECT_NE(ExceptionMessage([&] { d.ReducaoZ(rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 0, 0, 0)); })
                .find("Erro: 0503"),
            std::string::npos);
  EXPECT_EQ(p.Quantos("0801/0000"), antes + 1);

  // A coupon open and the date refused: each recovery once, in turn, then the Z.
  p.NoModelo([](Modelo& m) {
    m.recusaZSempre = false;
    return m.recusaZ = 0x0503;
  });
  d.AbreCupom();
  const size_t cancelamentos = p.Quantos("0A18/0008");
  d.ReducaoZ(rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 0, 0, 0));
  EXPECT_EQ(p.Quantos("0A18/0008"), cancelamentos + 1);
  EXPECT_EQ(p.NoModelo([](Modelo& m) { return m.crz; }), 8);
}

TEST(EpsonDriver, TheLastZReductionAsARecordWithItsMovementDateAndRates) {
  EpsonNoPty p;
  p.ecf.Ativar();
  const std::string rz = p.Driver().DadosUltimaReducaoZ();
  // The day opened at 08:00 and the Z was at 07:00 the same day: the movement is the day before.
  EXPECT_NE(rz.find("DataMovimento = 09/03/26"), std::string::npos) << rz;
  EXPECT_NE(rz.find("DataHoraEmissao = 10/03/26 07:00:00"), std::string::npos) << rz;
  EXPECT_NE(rz.find("NumCRZ = 000005"), std::string::npos) << rz;
  EXPECT_NE(rz.find("VendaBruta = 100,00"), std::string::npos) << rz;
  // The 18% ICMS and 5% ISSQN totals; the 7% pair, not a rate of the printer, is left out.
  EXPECT_NE(rz.find("T1800 = 50,00"), std::string::npos) << rz;
  EXPECT_NE(rz.find("S0500 = 20,00"), std::string::npos) << rz;
  EXPECT_EQ(rz.find("0700"), std::string::npos) << rz;
  EXPECT_EQ(p.Quantos("090D/0000"), 1u);
  EXPECT_EQ(p.Quantos("090D/0001"), 1u);
}

TEST(EpsonDriver, ARawCommandTextAndTheSerialReadings) {
  EpsonNoPty p;
  p.ecf.Ativar();
  p.ecf.ECF().EnviaComando("0802");
  EXPECT_EQ(p.Comandos().back(), "0802/0000");
  p.ecf.ECF().EnviaComando("0910\x1C" "0000\x1C" "1\x1C" "2\x1C\x1C");
  p.NoModelo([](Modelo& m) {
    EXPECT_EQ(m.recebidos.back().campos, (std::vector<std::string>{"1", "2", "", ""}));
    return 0;
  });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().InterpretarComando(""); }).substr(0, 32),
            "Erro ao informar comando.  Use:\r");
  rtl::TStringList linhas;
  p.Driver().LeituraMemoriaFiscalSerial(1, 2, linhas);
  EXPECT_EQ(linhas.Text(), "MEMORIA FISCAL\r\nCRZ 1\r\nCRZ 2\r\n");
  EXPECT_EQ(p.Comandos().back(), "0910/000C");
}

TEST(EpsonDriver, TablesLoadedFromThePrinter) {
  EpsonNoPty p(0, [](Modelo& m) {
    // 7 fields: two whole rates and one stray field.
    m.aliquotas = {{"T01", "1800", "1000"}, {"S01", "0500", "0"}, {"T03"}};
    m.formasPagamento = {{1, {"Dinheiro", false}}, {2, {"Cartao", true}}, {5, {"Cheque", false}}};
  });
  p.ecf.Ativar();
  TOrvoECFEpson& d = p.Driver();
  d.CarregaAliquotas();
  ASSERT_EQ(d.Aliquotas().Count(), 2);
  EXPECT_EQ(d.Aliquotas()[0]->Tipo(), 'T');
  EXPECT_DOUBLE_EQ(d.Aliquotas()[0]->Aliquota, 18);
  EXPECT_DOUBLE_EQ(d.Aliquotas()[0]->Total, 10);
  EXPECT_EQ(d.Aliquotas()[1]->Tipo(), 'S');

  // The rate text of the application finds the printer's index; the non-taxed are named short.
  const struct {
    const char* entrada;
    const char* saida;
    bool achada;
  } textos[] = {{"T01", "T01", true}, {"S01", "S01", true}, {"F1", "F", false}, {"SF", "FS", false}};
  for (const auto& t : textos) {
    std::string v = t.entrada;
    EXPECT_EQ(d.AchaICMSAliquota(v) != nullptr, t.achada) << t.entrada;
    EXPECT_EQ(v, t.saida);
  }

  // Payment methods with a gap: indexes 3 and 4 refused with 090C and skipped.
  d.CarregaFormasPagamento();
  ASSERT_EQ(d.FormasPagamento().Count(), 3);
  EXPECT_EQ(d.FormasPagamento()[2]->Indice, "5");
  EXPECT_TRUE(d.FormasPagamento()[1]->PermiteVinculado);
  // A count the printer cannot meet: the look-up ends at index 20.
  p.NoModelo([](Modelo& m) {
    m.formasPagamento.erase(5);
    return m.contagemFormas = 3;
  });
  d.CarregaFormasPagamento();
  EXPECT_EQ(d.FormasPagamento().Count(), 2);
  EXPECT_EQ(p.Quantos("050D/0000"), 5u + 20u);

  std::string descricao = "Vale Alimentacao Extra";
  d.ProgramaFormaPagamento(descricao);
  EXPECT_EQ(d.FormasPagamento().Count(), 3);
  EXPECT_EQ(d.FormasPagamento()[2]->Indice, "3");
  EXPECT_EQ(d.FormasPagamento()[2]->Descricao, "Vale Alimentaca");

  std::string rg = "  Relatorio de Caixa Diario ";
  d.ProgramaRelatorioGerencial(rg);
  EXPECT_EQ(rg, "Relatorio de Ca");
  std::string outra = "RELATORIO DE CA";
  EXPECT_EQ(ExceptionMessage([&] { d.ProgramaRelatorioGerencial(outra); }),
            "Relatório Gerencial (RELATORIO DE CA) já existe.");

  d.CarregaComprovantesNaoFiscais();
  EXPECT_EQ(d.AchaCNFDescricao("suprimento ")->Descricao, "FUNDO DE TROCO");

  EXPECT_EQ(TOrvoECFEpson::MascaraDocumentos({devices::docLX, devices::docRG, devices::docCCD}), 0x38);
  EXPECT_EQ(TOrvoECFEpson::MascaraDocumentos({devices::docTodos, devices::docLX}), 0x08);
  EXPECT_EQ(TOrvoECFEpson::MascaraDocumentos({devices::docTodos}), 0xFFFF);
  EXPECT_EQ(TOrvoECFEpson::MascaraDocumentos({}), 0xFFFF);
  EXPECT_EQ(TOrvoECFEpson::MascaraDocumentos({devices::docCF, devices::docRZ}), 0x03);
}

// The count of payment methods the printer tells must read: never the whole look-up in its place.
// A position to program that is no decimal integer is the command's error, before it is sent.
TEST(EpsonDriver, AGarbledMethodCountOrAPositionThatIsNoNumberIsRefused) {
  EpsonNoPty p;
  p.NoModelo([](Modelo& m) { m.contagemFormasTexto = "2x"; return 0; });
  p.ecf.Ativar();
  TOrvoECFEpson& d = p.Driver();
  EXPECT_EQ(ExceptionMessage([&] { d.CarregaFormasPagamento(); }),
            "Resposta da impressora ilegível: conteúdo inválido: \"2x\"");
  EXPECT_EQ(p.Quantos("050D/0000"), 0u);
  p.NoModelo([](Modelo& m) { m.contagemFormasTexto.clear(); return 0; });
  d.CarregaFormasPagamento();
  ASSERT_EQ(d.FormasPagamento().Count(), 2);
  std::string descricao = "Vale";
  EXPECT_EQ(ExceptionMessage([&] { d.ProgramaFormaPagamento(descricao, true, "0x3"); }),
            "Parâmetro Posicao=\"0x3\": não é um número inteiro");
  EXPECT_EQ(p.Quantos("050C/0001"), 0u);
  EXPECT_EQ(d.FormasPagamento().Count(), 2);
}

TEST(EpsonDriver, ChequesByBankLayoutCMC7AndDeviceCommands) {
  EpsonNoPty p;
  p.ecf.Ativar();
  TOrvoECFEpson& d = p.Driver();
  d.ArquivoPosCheque = (p.pasta / "poscheque.dat").string();
  orvo::testing::WriteFileBytes(d.ArquivoPosCheque, "001=111,222,333,444,55,66,77,888,999,101,202,303,404,505,606\n");
  EXPECT_EQ(d.PosicaoChequeDoBanco("1"), "111222333444556677888999101202303404505606");
  EXPECT_EQ(d.PosicaoChequeDoBanco("999"), "840290500330141937840476240150840205840247");
  d.ImprimeCheque("1", 123.45, "Fulano", "Cidade", rtl::EncodeDate(2026, 3, 10), "obs");
  p.NoModelo([](Modelo& m) {
    for (const auto& r : m.recebidos) {
      if (r.comando == "EE18") {
        EXPECT_EQ(r.campos, (std::vector<std::string>{"01", "101", "202", "303", "404", "505", "606"}));
      }
      if (r.comando == "EE1A") {
        EXPECT_EQ(r.campos,
                  (std::vector<std::string>{"01", "111", "222", "333", "444", "55", "66", "77", "888", "999"}));
      }
      if (r.comando == "EE10") {
        EXPECT_EQ(r.campos[1], "12345");
      }
    }
    return 0;
  });
  EXPECT_EQ(d.LeituraCMC7(), "<00100011<0010000015>000000000000:");
  d.PulaLinhas(0);
  EXPECT_EQ(p.NoModelo([](Modelo& m) { return m.recebidos.back().campos[0]; }), std::to_string(d.LinhasEntreCupons));
  d.AbreGaveta();
  EXPECT_EQ(p.Quantos("0707/0001"), 1u);
  p.NoModelo([](Modelo& m) { return m.operador = "CAIXA"; });
  const size_t antes = p.Comandos().size();
  d.IdentificaOperador("  caixa ");  // already the printer's operator
  EXPECT_EQ(p.Comandos().size(), antes + 1);
  d.IdentificaOperador("Joana");
  EXPECT_EQ(p.NoModelo([](Modelo& m) { return m.operador; }), "Joana");
  // No operator named (the settings leave it blank): the printer keeps its own.
  const size_t trocas = p.Quantos("0550/0001");
  d.IdentificaOperador("  ");
  EXPECT_EQ(p.Quantos("0550/0001"), trocas);
  EXPECT_EQ(p.NoModelo([](Modelo& m) { return m.operador; }), "Joana");
}

TEST(EpsonDriver, ACheckOrCMC7ReadThePrinterNeverFinishesEndsAtTheTimeOut) {
  EpsonNoPty p;
  p.ecf.Ativar();
  // The cheque kept in the station (bit 9, not bit 10) while the printer says it still works it.
  p.NoModelo([](Modelo& m) {
    m.statusImpressoraExtra = 0x0200;
    return m.statusFiscalExtra = 0x0060;
  });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ImprimeCheque("1", 10, "F", "C", rtl::EncodeDate(2026, 3, 10)); }),
            "Impressora Epson não está respondendo");
  // The CMC-7 document waited for (bits 9 and 10) and never read (bit 4).
  p.NoModelo([](Modelo& m) {
    m.statusFiscalExtra = 0;
    return m.statusImpressoraExtra = 0x0600;
  });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().LeituraCMC7(); }), "Impressora Epson não está respondendo");
  // Read at last: the line is given.
  p.NoModelo([](Modelo& m) { return m.statusImpressoraExtra = 0x0610; });
  EXPECT_EQ(p.Driver().LeituraCMC7(), "<00100011<0010000015>000000000000:");
  // A result without the line's field is the reading's error, never an empty line; the reading
  // mode is left all the same.
  p.NoModelo([](Modelo& m) {
    m.camposCMC7.clear();
    return 0;
  });
  const size_t fins = p.Quantos("0722/0000");
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().LeituraCMC7(); }), RespostaIlegivelEsperada("CMC7", ""));
  EXPECT_EQ(p.Quantos("0722/0000"), fins + 1);
}

TEST(EpsonDriver, FormattingTagsAndBarcodes) {
  EpsonNoPty p;
  TOrvoECFEpson& d = p.Driver();
  ZerarAtributosEpson();
  EXPECT_EQ(d.TraduzirTag("<n>"), "\x1B\x01");
  EXPECT_EQ(d.TraduzirTag("<e>"), "\x1B\x05");
  EXPECT_EQ(d.TraduzirTag("</n>"), "\x1B\x04");
  EXPECT_EQ(d.TraduzirTag("</e>"), std::string("\x1B\x00", 2));
  EXPECT_EQ(d.TraduzirTag("<x>"), "");
  p.ecf.ConfigBarras().Altura = 0;
  p.ecf.ConfigBarras().LarguraLinha = 9;
  p.ecf.ConfigBarras().MostrarCodigo = true;
  EXPECT_EQ(d.TraduzirTagBloco("<ean13>", "789"), "\x1B\x80" "C\x20\x06" "20789");
  EXPECT_EQ(d.TraduzirTagBloco("<code128>", "AB"), "\x1B\x80I\x20\x06" "20AB");
  EXPECT_EQ(d.TraduzirTagBloco("<qrcode>", "abc"), std::string("\x1B\x40\xB1\x03\x00", 5) + "2\x03" "0abc");
  EXPECT_EQ(d.TraduzirTagBloco("<xyz>", "texto"), "texto");
  // On the library's port a zero attribute byte cannot travel: 20h instead.
  p.ecf.SetPorta("DLL");
  EXPECT_EQ(d.TraduzirTag("</s>"), "\x1B\x20");
  ZerarAtributosEpson();
}

TEST(EpsonDriver, OnlyASerialPortOrTheLibraryPort) {
  RegistrarModelosECF();
  ecf::testing::ServidorTCPTeste servidor(ImpressoraEpson{});
  TOrvoECF ecf;
  ecf.SetModelo(ecfEpson);
  ecf.SetPorta(servidor.Porta());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "A impressora: Epson requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(ecf.Ativo());
}

// ---- The maker's library (the test build) on the "DLL" port ----

struct BibliotecaFake {
  explicit BibliotecaFake(const char* caminho) : handle(::dlopen(caminho, RTLD_NOW)) {
    if (!handle) return;
    controle = reinterpret_cast<int (*)(const char*)>(::dlsym(handle, "fake_control"));
    chamadas = reinterpret_cast<const char* (*)()>(::dlsym(handle, "fake_calls"));
    if (controle) controle(R"({"reinicia": true})");
  }
  ~BibliotecaFake() {
    if (handle) ::dlclose(handle);
  }
  nlohmann::json Chamadas() const { return nlohmann::json::parse(chamadas()); }
  std::vector<std::string> Funcoes() const {
    std::vector<std::string> r;
    const nlohmann::json todas = Chamadas();
    for (const auto& c : todas["chamadas"]) r.push_back(c["funcao"]);
    return r;
  }
  void* handle;
  int (*controle)(const char*) = nullptr;
  const char* (*chamadas)() = nullptr;
};

struct EpsonNaDLL {
  explicit EpsonNaDLL(const char* caminho = FAKE_INTERFACEEPSON) : fake(FAKE_INTERFACEEPSON) {
    RegistrarModelosECF();
    ecf.SetModelo(ecfEpson);
    ecf.SetPorta("DLL");
    ecf.SetIntervaloAposComando(0);
    const std::filesystem::path p(caminho);
    Driver().SetPathDLL(p.parent_path().string());
    Driver().ArquivoDLL = p.filename().string();
  }
  TOrvoECFEpson& Driver() { return dynamic_cast<TOrvoECFEpson&>(ecf.ECF()); }
  BibliotecaFake fake;
  TempDir pasta;
  TOrvoECF ecf;
};

TEST(EpsonDriverBiblioteca, CommandsTravelAsTextLinesAndDeactivationClosesThePort) {
  EpsonNaDLL e;
  ASSERT_TRUE(e.fake.handle && e.fake.controle && e.fake.chamadas);
  e.ecf.Ativar();
  EXPECT_EQ(e.Driver().PaginaDeCodigo, 852);
  e.Driver().LeituraX();
  auto c = e.fake.Chamadas();
  EXPECT_TRUE(c["porta_aberta"].get<bool>());
  EXPECT_FALSE(c["ead"].get<bool>());  // the library's own signing switched off
  bool achou = false;
  for (const auto& ch : c["chamadas"])
    if (ch["funcao"] == "EPSON_Send_From_FileEXX" && ch["args"][0] == "0802|0000") achou = true;
  EXPECT_TRUE(achou);
  EXPECT_EQ(e.ecf.NumCupom(), "101");
  e.ecf.Desativar();
  c = e.fake.Chamadas();
  EXPECT_FALSE(c["porta_aberta"].get<bool>());
  ASSERT_FALSE(e.fake.Funcoes().empty());
  EXPECT_EQ(e.fake.Funcoes().back(), "EPSON_Serial_Fechar_Porta");
}

TEST(EpsonDriverBiblioteca, TheMirrorFileIsCopiedAndAMissingOneReported) {
  EpsonNaDLL e;
  e.ecf.Ativar();
  const std::string destino = (e.pasta / "espelho.txt").string();
  e.Driver().EspelhoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 10), destino,
                            {devices::docCF, devices::docRZ});
  EXPECT_EQ(orvo::testing::ReadFileBytes(destino), "ARQUIVO 0 DE 01032026 A 10032026\n");
  const auto chamadas = e.fake.Chamadas()["chamadas"];
  const auto& dados = *std::find_if(chamadas.begin(), chamadas.end(),
                                    [](const auto& ch) { return ch["funcao"] == "EPSON_Obter_Dados_MF_MFD"; });
  EXPECT_EQ(dados["args"][3], 3);
  EXPECT_EQ(dados["args"][6], (e.pasta / "Orvo").string());
  // The library port stayed open: the driver works on it.
  EXPECT_TRUE(e.fake.Chamadas()["porta_aberta"].get<bool>());

  e.fake.controle(R"({"nao_gerar": true})");
  const std::string prefixo = (e.pasta / "Orvo").string();
  EXPECT_EQ(ExceptionMessage([&] { e.Driver().EspelhoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 2), destino,
                                                               TOrvoECFTipoDocumentoSet{}); }),
            "Erro na execução de EPSON_Obter_Dados_MF_MFD.\r\nArquivo: " + prefixo + "_ESP.txt não gerado");
  EXPECT_EQ(ExceptionMessage([&] { e.Driver().ArquivoMFD_DLL(1, 2, destino, TOrvoECFTipoDocumentoSet{}, devices::finMFD, devices::tpcCRZ); }),
            "Erro na execução de EPSON_Obter_Dados_MF_MFD.\r\nArquivo: \"" + prefixo + "_CTP.txt\" não gerado");
  EXPECT_EQ(ExceptionMessage([&] { e.Driver().ArquivoMFD_DLL(1, 2, destino, TOrvoECFTipoDocumentoSet{}, devices::finMFD, devices::tpcCOO); }),
            "Função não suportada pelo modelo de ECF utilizado");
}

TEST(EpsonDriverBiblioteca, OnTheSerialPortAnExportStepsAsideForTheLibraryAndComesBack) {
  BibliotecaFake fake(FAKE_INTERFACEEPSON);
  ASSERT_TRUE(fake.controle);
  EpsonNoPty p;
  const std::filesystem::path biblioteca(FAKE_INTERFACEEPSON);
  p.Driver().SetPathDLL(biblioteca.parent_path().string());
  p.Driver().ArquivoDLL = biblioteca.filename().string();
  std::vector<int32_t> esperas;
  p.Driver().Dormir = [&](int32_t ms) { esperas.push_back(ms); };
  p.ecf.Ativar();
  esperas.clear();
  const std::string destino = (p.pasta / "mf.bin").string();
  p.Driver().ArquivoMF_Binario_DLL(destino);
  EXPECT_EQ(orvo::testing::ReadFileBytes(destino), std::string("MF\0\1", 4));
  EXPECT_EQ(fake.Funcoes(), (std::vector<std::string>{"EPSON_Serial_Abrir_Porta", "EPSON_Config_Habilita_EAD",
                                                      "EPSON_Obter_Arquivo_Binario_MF", "EPSON_Serial_Fechar_Porta"}));
  EXPECT_FALSE(fake.Chamadas()["porta_aberta"].get<bool>());
  // The serial driver is active again and answers on its line.
  EXPECT_TRUE(p.ecf.Ativo());
  EXPECT_EQ(esperas, std::vector<int32_t>{1000});  // the pause before reactivating
  p.Driver().LimparCache();
  EXPECT_EQ(p.ecf.NumCRZ(), "5");
}

TEST(EpsonDriverBiblioteca, ALibraryWithoutOneEntryPointIsNamedInTheLoadMessage) {
  EpsonNaDLL e(FAKE_INTERFACEEPSON_INCOMPLETA);
  EXPECT_EQ(ExceptionMessage([&] { e.ecf.Ativar(); }),
            "Erro ao carregar a função:EPSON_Config_Habilita_EAD de: InterfaceEpson.dll");
  EXPECT_FALSE(e.ecf.Ativo());
  e.Driver().ArquivoDLL = "nao_existe.so";
  EpsonNaDLL f;
  f.Driver().ArquivoDLL = "nao_existe.so";
  EXPECT_EQ(ExceptionMessage([&] { f.ecf.Ativar(); }),
            "Erro ao carregar a função:EPSON_Obter_Dados_MF_MFD de: InterfaceEpson.dll");
}

}  // namespace
}  // namespace orvo::ecf
