// The cash drawer: the interval between openings on the test clock, the modem-line pulses of the
// serial wirings as the port records them, the byte sequence of an ordinary printer on a
// pseudo-terminal, and the model rules.
#include "ecf/gaveta/gaveta.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;

// A drawer on a pseudo-terminal with a clock that only the drawer's sleeps move; every write of
// a modem line is kept with the moment it happened (ms from the start).
struct GavetaSerial {
  rtl::TDateTime inicio = rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 0, 0, 0);
  rtl::TDateTime agora = inicio;
  rtl::TLocalClock relogioAntigo = rtl::SetLocalClock([this] { return agora; });
  ScriptedSerialDevice pty;
  TOrvoGAV gaveta;
  std::vector<std::string> linhas;

  explicit GavetaSerial(TOrvoGAVModelo modelo) {
    gaveta.SetModelo(modelo);
    gaveta.SetPorta(pty.SlavePath());
    gaveta.Dormir = [this](int32_t ms) { agora += ms / 86400000.0; };
    gaveta.Device().Serial().ModemLineWriteHook = [this](int linha, bool on) {
      linhas.push_back(std::to_string(Ms()) + (linha == TIOCM_DTR ? " DTR " : " RTS ") + (on ? "1" : "0"));
    };
  }
  ~GavetaSerial() { rtl::SetLocalClock(relogioAntigo); }
  long Ms() const { return std::lround((agora - inicio) * 86400000.0); }
};

TEST(GavetaSerial, EachWiringPulsesItsLines) {
  struct Caso {
    TOrvoGAVModelo modelo;
    std::vector<std::string> pulsos;
  };
  for (const Caso& c : {Caso{gavSerialMenno, {"0 DTR 1", "0 RTS 1", "5000 RTS 0", "5200 DTR 1", "5200 RTS 1"}},
                        Caso{gavSerialGerbo, {"0 DTR 1", "0 RTS 0", "5000 RTS 1", "5300 DTR 1", "5300 RTS 0"}}}) {
    GavetaSerial g(c.modelo);
    ASSERT_FALSE(g.pty.SlavePath().empty());
    g.gaveta.Ativar();
    // The port raises both lines as it opens; the wiring's own settings follow.
    ASSERT_GE(g.linhas.size(), 2u);
    g.linhas.erase(g.linhas.begin(), g.linhas.end() - 2);
    g.gaveta.AbreGaveta();  // waits out the capacitor that activation scheduled
    EXPECT_EQ(g.linhas, c.pulsos) << g.gaveta.ModeloStr();
    g.gaveta.Desativar();
  }
}

TEST(GavetaSerial, AnEarlyOpeningIsRefusedOrWaitsForTheCapacitor) {
  GavetaSerial g(gavSerialMenno);
  g.gaveta.SetAberturaAntecipada(devices::aaException);
  g.gaveta.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { g.gaveta.AbreGaveta(); }), "Carregando o Capacitor. Aguarde 5 segundos");
  g.agora += 5000 / 86400000.0;
  g.gaveta.AbreGaveta();
  EXPECT_EQ(g.linhas.back(), "5200 RTS 1");
  g.agora += 2000 / 86400000.0;  // 7200: 3 s of the next 5 s still missing
  EXPECT_EQ(ExceptionMessage([&] { g.gaveta.AbreGaveta(); }), "Carregando o Capacitor. Aguarde 3 segundos");

  g.gaveta.SetAberturaAntecipada(devices::aaAguardar);
  g.gaveta.AbreGaveta();
  EXPECT_EQ(g.linhas[g.linhas.size() - 3], "10200 RTS 0") << "5000 ms after the previous opening";

  g.gaveta.SetAberturaAntecipada(devices::aaIgnorar);
  g.gaveta.AbreGaveta();
  EXPECT_EQ(g.linhas[g.linhas.size() - 3], "10400 RTS 0");
}

TEST(GavetaSerial, MennoReadsTheDrawerOnDsrWhileDtrIsLow) {
  GavetaSerial g(gavSerialMenno);
  int bits = 0;
  g.gaveta.Device().Serial().ModemStatusOverride = [&] { return bits; };
  EXPECT_TRUE(g.gaveta.GavetaAberta());  // DSR off
  EXPECT_FALSE(g.gaveta.Ativo());
  bits = TIOCM_DSR;
  g.linhas.clear();
  EXPECT_FALSE(g.gaveta.GavetaAberta());
  // Opened, the wiring set, DTR low for 300 ms around the read.
  ASSERT_GE(g.linhas.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(g.linhas.end() - 2, g.linhas.end()),
            (std::vector<std::string>{"300 DTR 0", "600 DTR 1"}));
}

// A stop of the program during one of the drawer's pauses: the wait for the capacitor ends with
// the stop's error and fires nothing; a pulse or a reading it cuts short still puts the lines
// back to rest and ends with the stop's error, never an opening or a reading; and once the stop
// is asked nothing more is fired.
TEST(GavetaSerial, AStopEndsThePausesAndFiresNothingMore) {
  const std::string erro = "Espera pela gaveta Menno Serial interrompida: o monitor está sendo encerrado";
  struct Caso {
    const char* nome;
    TOrvoGAVAberturaAntecipada antecipada;
    bool ler;                          // reads the drawer instead of opening it
    std::vector<std::string> linhas;   // the line writes after the activation
  } casos[] = {
      {"espera pelo capacitor", devices::aaAguardar, false, {}},
      {"pulso", devices::aaIgnorar, false, {"0 RTS 0", "200 DTR 1", "200 RTS 1"}},
      {"leitura", devices::aaIgnorar, true, {"0 DTR 0", "300 DTR 1"}},
  };
  for (const Caso& c : casos) {
    GavetaSerial g(gavSerialMenno);
    ASSERT_FALSE(g.pty.SlavePath().empty());
    std::optional<orvo::testing::PedidoDeParada> parada;
    int pausas = 0;
    g.gaveta.Dormir = [&](int32_t ms) {
      g.agora += ms / 86400000.0;
      ++pausas;
      if (!parada) parada.emplace();
    };
    g.gaveta.SetAberturaAntecipada(c.antecipada);
    g.gaveta.Device().Serial().ModemStatusOverride = [] { return TIOCM_DSR; };
    g.gaveta.Ativar();
    g.linhas.clear();
    const std::string mensagem = ExceptionMessage([&] {
      if (c.ler)
        (void)g.gaveta.GavetaAberta();
      else
        g.gaveta.AbreGaveta();
    });
    EXPECT_EQ(mensagem, erro) << c.nome;
    EXPECT_EQ(pausas, 1) << c.nome;
    EXPECT_EQ(g.linhas, c.linhas) << c.nome;
    // The stop holds: the next opening fires nothing.
    g.linhas.clear();
    EXPECT_EQ(ExceptionMessage([&] { g.gaveta.AbreGaveta(); }), erro) << c.nome;
    EXPECT_TRUE(g.linhas.empty()) << c.nome;
    parada.reset();
    g.gaveta.Desativar();
  }
}

TEST(Gaveta, AnOrdinaryPrinterGetsTheBytesOfTheCommand) {
  ScriptedSerialDevice pty;
  pty.Expect(std::string("\x1B\x70\x00\x19\xFA", 5));
  pty.Start();
  TOrvoGAV gaveta;
  gaveta.SetModelo(gavImpressoraComum);
  gaveta.SetPorta(pty.SlavePath());
  gaveta.SetStrComando("#27,#112,#0,#25,#250 | abre a gaveta");
  gaveta.AbreGaveta();
  EXPECT_EQ(pty.Finish(), "");
  EXPECT_FALSE(gaveta.Ativo());
}

TEST(Gaveta, ModelRulesAndRefusals) {
  TOrvoGAV gaveta;
  EXPECT_EQ(ExceptionMessage([&] { gaveta.Ativar(); }), "Modelo não definido");
  EXPECT_EQ(gaveta.ModeloStr(), "Não Definida");

  gaveta.SetModelo(gavImpressoraComum);
  gaveta.SetStrComando("#27,#112");
  gaveta.SetAberturaAntecipada(devices::aaException);
  gaveta.SetAberturaIntervalo(900);
  gaveta.SetModelo(gavSerialMenno);
  EXPECT_EQ(gaveta.StrComando(), "");
  EXPECT_EQ(gaveta.AberturaAntecipada(), devices::aaException);
  EXPECT_EQ(gaveta.AberturaIntervalo(), 5000);
  gaveta.SetPorta("/tmp/gaveta.txt");
  EXPECT_EQ(ExceptionMessage([&] { gaveta.Ativar(); }), "Esse modelo de Gaveta requer\nPorta Serial: (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(gaveta.Ativo());

  TOrvoECF ecf;
  gaveta.SetECF(&ecf);
  EXPECT_EQ(gaveta.Modelo(), gavImpressoraECF);
  EXPECT_EQ(gaveta.Porta(), "");
  EXPECT_EQ(gaveta.ModeloStr(), "Conectada a ECF");
  EXPECT_EQ(ExceptionMessage([&] { gaveta.Ativar(); }),
            "Para usar Gaveta \"gavImpressoraECF\", OrvoECF deve estar Ativo");
  gaveta.SetModelo(gavSerialGerbo);
  EXPECT_EQ(gaveta.ECF(), nullptr);

  gaveta.SetModelo(gavImpressoraComum);
  gaveta.SetPorta("");
  EXPECT_EQ(ExceptionMessage([&] { gaveta.Ativar(); }),
            "Para usar Gaveta \"gavImpressoraComum\" deve ser definida uma Porta Paralela ou Serial");
  gaveta.SetPorta("COM1");
  EXPECT_EQ(ExceptionMessage([&] { gaveta.Ativar(); }),
            "Para usar Gaveta \"gavImpressoraComum\" deve ser definido uma String de comando em StrComando");
}

TEST(Gaveta, APrinterComponentThatGoesAwayLeavesNoLink) {
  TOrvoGAV gaveta;
  {
    TOrvoECF ecf;
    gaveta.SetECF(&ecf);
  }
  EXPECT_EQ(gaveta.ECF(), nullptr);
  EXPECT_EQ(gaveta.Modelo(), gavImpressoraECF);
  EXPECT_EQ(ExceptionMessage([&] { gaveta.Ativar(); }),
            "Para Gaveta \"gavImpressoraECF\", OrvoGAV deve estar ligado a um componente OrvoECF");
}

}  // namespace
}  // namespace orvo::ecf
