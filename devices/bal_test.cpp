// devices/bal_test.cpp — the scale component against a scripted scale on a pseudo-terminal.
#include "devices/bal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "tests/support/pedido_de_parada.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::devices {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;

const std::string kENQ = "\x05";
std::string Quadro(const std::string& campo) { return "\x02" + campo + "\x03"; }

// Each answer the scale can give, and what one reading of a second makes of it.
TEST(TOrvoBAL, LePesoPorQuadro) {
  struct Caso {
    const char* nome;
    std::vector<std::string> respostas;  // one per request; empty: never answers
    bool repetir;                        // the answers go on until the reading stops
    double esperado;
    std::string ilegivel = {};           // the frame kept as one that made no sense
    TFalhaQuadroBAL falha = TFalhaQuadroBAL::SemResposta;  // why no weight, when none
  } casos[] = {
      {"estavel", {Quadro("01235")}, false, 1.235},
      {"zero", {Quadro("00000")}, false, 0},
      {"meio quilo", {Quadro("00500")}, false, 0.5},
      {"instavel duas vezes, depois estavel", {Quadro("IIIII"), Quadro("IIIII"), Quadro("02500")}, false, 2.5},
      {"instavel ate o fim do tempo", {Quadro("IIIII")}, true, kPesoInstavel},
      {"negativo", {Quadro("NNNNN")}, false, kPesoNegativo},
      {"sobrecarga", {Quadro("SSSSS")}, false, kPesoSobrecarga},
      {"quadro sem sentido", {Quadro("12A45")}, false, kPesoErroLeitura, "12A45", TFalhaQuadroBAL::SemSentido},
      {"quadro sem sentido com controle", {Quadro("1\x01" "345")}, false, kPesoErroLeitura, "1[SOH]345",
       TFalhaQuadroBAL::SemSentido},
      // An empty frame, and a frame begun and never ended, are answers that make no sense, not a
      // silent scale.
      {"quadro vazio", {Quadro("")}, false, kPesoErroLeitura, "", TFalhaQuadroBAL::SemSentido},
      {"quadro cortado", {"\x02" "01"}, false, kPesoErroLeitura, "01", TFalhaQuadroBAL::Cortado},
      {"quadro cortado no STX", {"\xFF\x02"}, false, kPesoErroLeitura, "", TFalhaQuadroBAL::Cortado},
      // Bytes that begin no frame (a scale on another protocol or speed) came: they are what makes
      // no sense, not a silence.
      {"ruido sem quadro", {"\xFF\x00"}, false, kPesoErroLeitura, "?", TFalhaQuadroBAL::SemSentido},
      // A scale that keeps sending after STX is cut off at the ceiling, long before its time, and
      // quoted cut.
      {"fluxo sem ETX", {"\x02" + std::string(kTamanhoMaximoDaRespostaBAL + 100, '1')}, false, kPesoErroLeitura,
       std::string(120, '1') + "…", TFalhaQuadroBAL::GrandeDemais},
      {"texto sem STX", {"hello world"}, false, kPesoErroLeitura, "hello world", TFalhaQuadroBAL::SemSentido},
      {"texto sem STX com ETX", {"hello\x03"}, false, kPesoErroLeitura, "hello", TFalhaQuadroBAL::SemSentido},
      {"ruido antes do quadro", {"\xFF\x00" + Quadro("00750")}, false, 0.75},
      {"silencio", {}, false, kPesoErroLeitura},
  };
  for (const Caso& c : casos) {
    ScriptedSerialDevice balanca;
    ASSERT_FALSE(balanca.SlavePath().empty()) << balanca.Error();
    for (const std::string& r : c.respostas) balanca.Expect(kENQ).Reply(r);
    if (c.respostas.empty()) balanca.Expect(kENQ);
    if (c.repetir) balanca.RepeatForever();
    balanca.Start();

    TOrvoBAL bal;
    bal.SetPorta(balanca.SlavePath());
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_DOUBLE_EQ(bal.LePeso(1000), c.esperado) << c.nome;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    EXPECT_DOUBLE_EQ(bal.UltimoPesoLido(), c.esperado) << c.nome;
    EXPECT_EQ(bal.UltimaRespostaIlegivel(), c.ilegivel) << c.nome;
    if (c.esperado == kPesoErroLeitura) {
      EXPECT_EQ(bal.UltimaFalha(), c.falha) << c.nome;
    }
    // A reading gives up at its time-out, not later.
    EXPECT_LT(ms.count(), 2000) << c.nome;
    EXPECT_FALSE(bal.Ativo()) << c.nome;
    EXPECT_EQ(balanca.Finish(), "") << c.nome << "\n" << balanca.Transcript();
  }
}

// A stop of the program while a settling scale is paused between two requests ends the reading
// with the stop's error: the scale is not asked again.
TEST(TOrvoBAL, AStopDuringThePauseOfASettlingScaleAsksNoMore) {
  ScriptedSerialDevice balanca;
  ASSERT_FALSE(balanca.SlavePath().empty()) << balanca.Error();
  std::optional<orvo::testing::PedidoDeParada> parada;
  std::atomic<int> pedidos = 0;
  balanca.Responder([&](const std::string& recebido) {
    pedidos += static_cast<int>(std::count(recebido.begin(), recebido.end(), kENQ[0]));
    return Quadro("IIIII");
  });
  balanca.Start();
  TOrvoBAL bal;
  bal.SetPorta(balanca.SlavePath());
  bal.Ativar();
  // The stop comes once the scale has answered, while the reading pauses before asking again.
  std::string mensagem;
  std::thread pedir([&] {
    while (pedidos == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    parada.emplace();
  });
  mensagem = ExceptionMessage([&] { (void)bal.LePeso(5000); });
  pedir.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  balanca.Finish(100);
  parada.reset();
  EXPECT_EQ(pedidos, 1);
  EXPECT_EQ(mensagem, "Espera pela porta " + balanca.SlavePath() + " interrompida: o monitor está sendo encerrado");
  bal.Desativar();
}

// The slow answer: a weight that comes after the time-out is not taken, and the next reading
// does not take it either (it asks afresh).
TEST(TOrvoBAL, RespostaAtrasadaNaoServeParaALeituraSeguinte) {
  ScriptedSerialDevice balanca;
  ASSERT_FALSE(balanca.SlavePath().empty()) << balanca.Error();
  balanca.Expect(kENQ).Pause(600).Reply(Quadro("09999")).Expect(kENQ).Reply(Quadro("00100"));
  balanca.Start();
  TOrvoBAL bal;
  bal.SetPorta(balanca.SlavePath());
  bal.Ativar();
  EXPECT_DOUBLE_EQ(bal.LePeso(300), kPesoErroLeitura);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_DOUBLE_EQ(bal.LePeso(1000), 0.1);
  EXPECT_EQ(balanca.Finish(), "") << balanca.Transcript();
}

// The scale is left as it was found: active stays active (and keeps its reading timer), inactive
// is closed again; OnLePeso hears each reading once.
TEST(TOrvoBAL, LePesoRestauraOEstadoEAvisa) {
  ScriptedSerialDevice balanca;
  ASSERT_FALSE(balanca.SlavePath().empty()) << balanca.Error();
  balanca.Expect(kENQ).Reply(Quadro("01235")).Expect(kENQ).Reply(Quadro("00042"));
  balanca.Start();
  TOrvoBAL bal;
  std::vector<double> avisos;
  bal.OnLePeso = [&](double peso) { avisos.push_back(peso); };
  bal.SetPorta(balanca.SlavePath());

  EXPECT_DOUBLE_EQ(bal.LePeso(1000), 1.235);
  EXPECT_FALSE(bal.Ativo());
  EXPECT_EQ(avisos, std::vector<double>{1.235});

  bal.Ativar();
  bal.SetMonitorarBalanca(true);
  EXPECT_DOUBLE_EQ(bal.LePeso(1000), 0.042);
  EXPECT_TRUE(bal.Ativo());
  EXPECT_TRUE(bal.MonitorarBalanca());
  EXPECT_EQ(avisos, (std::vector<double>{1.235, 0.042}));

  bal.Desativar();
  EXPECT_FALSE(bal.Ativo());
  EXPECT_FALSE(bal.MonitorarBalanca());
  EXPECT_EQ(balanca.Finish(), "") << balanca.Transcript();
}

// A port that cannot be opened raises the device's message naming the port, fires no event and
// leaves the scale inactive; the port cannot be changed while the scale is active.
TEST(TOrvoBAL, ErrosDoDispositivo) {
  TOrvoBAL bal;
  int avisos = 0;
  bal.OnLePeso = [&](double) { ++avisos; };
  bal.SetPorta("/dev/pts/nao-existe-9999");
  EXPECT_NE(ExceptionMessage([&] { bal.LePeso(1000); }).find("/dev/pts/nao-existe-9999"), std::string::npos);
  EXPECT_FALSE(bal.Ativo());
  EXPECT_EQ(avisos, 0);

  ScriptedSerialDevice balanca;
  ASSERT_FALSE(balanca.SlavePath().empty()) << balanca.Error();
  balanca.Start();
  bal.SetPorta(balanca.SlavePath());
  bal.Ativar();
  EXPECT_EQ(bal.Device().Baud(), 9600);
  EXPECT_EQ(bal.Device().Data(), 8);
  EXPECT_EQ(bal.Device().Parity(), pNone);
  EXPECT_EQ(ExceptionMessage([&] { bal.SetPorta("/dev/null"); }), kMsgPortaAtiva);
  bal.Desativar();
  balanca.Finish(100);
}

}  // namespace
}  // namespace orvo::devices
