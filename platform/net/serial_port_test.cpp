// platform/net/serial_port_test.cpp — the serial port on a pseudo-terminal: what opens, the
// rates it takes, and failures raised when asked.
#include "platform/net/serial_port.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "platform/net/wait_interrupt.h"

#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::net {
namespace {

// A missing device, a plain file and a terminal, as the port search sees them.
TEST(SerialPort, ProbeAndOpenTellWhatIsAPort) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  orvo::testing::TempDir pasta;
  orvo::testing::WriteFileBytes(pasta / "arquivo", "x");
  EXPECT_EQ(SerialPort::Probe((pasta / "nao-existe").string()), ENOENT);
  EXPECT_EQ(SerialPort::Probe((pasta / "arquivo").string()), ENOTTY);
  EXPECT_EQ(SerialPort::Probe(outro_lado.SlavePath()), 0);
  SerialPort porta;
  EXPECT_FALSE(porta.Open((pasta / "arquivo").string(), {}));
  EXPECT_EQ(porta.LastError(), ENOTTY);
  EXPECT_FALSE(porta.IsOpen());
  EXPECT_TRUE(porta.Open(outro_lado.SlavePath(), {}));
}

// Standard rates, rates between them and the ends of the range are taken; parity and the other
// settings a pseudo-terminal drops are no failure; a rate outside the range is refused.
TEST(SerialPort, RatesAndSettings) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  SerialPort porta;
  ASSERT_TRUE(porta.Open(outro_lado.SlavePath(), {})) << porta.LastErrorDesc();
  for (int baud : {50, 1200, 9600, 115200, 250000, 1234567, 4000000}) {
    SerialSettings s;
    s.baud = baud;
    s.data_bits = 7;
    s.parity = 'E';
    s.stop_bits = 2;
    EXPECT_TRUE(porta.Configure(s)) << baud << ": " << porta.LastErrorDesc();
  }
  SerialSettings fora;
  fora.baud = 4000001;
  EXPECT_FALSE(porta.Configure(fora));
  EXPECT_EQ(porta.LastError(), EINVAL);
}

// With RaiseExcept a time-out raises, carrying its code; without, the read just fails.
TEST(SerialPort, TimeOutFailsOrRaises) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  SerialPort porta;
  ASSERT_TRUE(porta.Open(outro_lado.SlavePath(), {}));
  uint8_t byte = 0;
  EXPECT_FALSE(porta.RecvByte(50, byte));
  EXPECT_EQ(porta.LastError(), ETIMEDOUT);
  EXPECT_EQ(porta.RecvPacket(50), "");
  porta.RaiseExcept = true;
  try {
    porta.RecvBufferStr(2, 50);
    ADD_FAILURE() << "no exception";
  } catch (const ESerialError& e) {
    EXPECT_EQ(e.Code(), ETIMEDOUT);
  }
}

// A raw pseudo-terminal pair: the port opens the slave, the test plays the device on the master.
struct ParDeTerminais {
  ParDeTerminais() {
    termios raw{};
    cfmakeraw(&raw);
    char nome[128] = {};
    if (openpty(&mestre, &escravo, nome, &raw, nullptr) == 0) caminho = nome;
  }
  ~ParDeTerminais() {
    Desligar();
    if (escravo >= 0) close(escravo);
  }
  void Escrever(const std::string& bytes) { ASSERT_EQ(write(mestre, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // The device goes away: the port's side of the line is hung up.
  void Desligar() {
    if (mestre >= 0) close(mestre);
    mestre = -1;
  }
  int mestre = -1, escravo = -1;
  std::string caminho;
};

// Runs the read on another thread and gives its result, or fails the test when the read is still
// waiting after a time far beyond its own time-out.
template <class F>
auto Terminada(F&& leitura) {
  auto futuro = std::async(std::launch::async, std::forward<F>(leitura));
  if (futuro.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the read never ended";
    std::abort();
  }
  return futuro.get();
}

// A device that hangs up in the middle of its answer ends every kind of read with an error at
// once, long before the time-out.
TEST(SerialPort, AHangUpEndsEveryReadAtOnce) {
  const struct {
    const char* nome;
    std::function<std::string(SerialPort&)> ler;
  } casos[] = {
      {"terminated", [](SerialPort& p) { return p.RecvTerminated("\x03", 60000); }},
      {"counted", [](SerialPort& p) { return p.RecvBufferStr(10, 60000); }},
      {"byte", [](SerialPort& p) {
         uint8_t b = 0;
         std::string lido;
         while (p.RecvByte(60000, b)) lido += static_cast<char>(b);
         return lido;
       }},
  };
  for (const auto& c : casos) {
    ParDeTerminais par;
    ASSERT_FALSE(par.caminho.empty());
    SerialPort porta;
    ASSERT_TRUE(porta.Open(par.caminho, {})) << porta.LastErrorDesc();
    close(par.escravo);  // only the port holds the line, as a real device's port does
    par.escravo = -1;
    par.Escrever("\x02" "01");
    par.Desligar();
    Terminada([&] { return c.ler(porta); });
    EXPECT_EQ(porta.LastError(), EIO) << c.nome << ": " << porta.LastErrorDesc();
  }
}

// A device that keeps sending without ever ending its answer is cut off at the deadline.
TEST(SerialPort, ADeviceThatKeepsSendingIsCutOffAtTheDeadline) {
  for (const bool contados : {false, true}) {
    ParDeTerminais par;
    ASSERT_FALSE(par.caminho.empty());
    SerialPort porta;
    ASSERT_TRUE(porta.Open(par.caminho, {})) << porta.LastErrorDesc();
    std::atomic<bool> parar{false};
    std::thread tagarela([&] {
      while (!parar) {
        if (write(par.mestre, "I", 1) < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    Terminada([&] { return contados ? porta.RecvBufferStr(1 << 20, 200) : porta.RecvTerminated("\x03", 200); });
    parar = true;
    tagarela.join();
    EXPECT_EQ(porta.LastError(), ETIMEDOUT) << contados;
  }
}

// What a close does with bytes the line has not taken yet: a queue that empties within the send's
// time-out is waited for and every byte reaches the device; one a device holding its hand-shake
// line low never lets go is given up at that time-out, and at once after a send that timed out
// already, so the close never drains for the port's closing wait. (A pseudo-terminal reports no
// queue of its own: the port's report of one stands in for it, and the bytes a flush gives up are
// those the other side had not read.)
TEST(SerialPort, CloseGivesUpOutputTheLineDoesNotTake) {
  enum class Fila { Vazia, EsvaziaLogo, Presa, PresaAposEnvioExpirado };
  struct Caso {
    const char* nome;
    Fila fila;
    bool entregue;  // "abc" reaches the other side
    std::chrono::milliseconds ate;
  };
  const Caso casos[] = {
      {"nothing queued", Fila::Vazia, true, std::chrono::milliseconds(500)},
      {"queue empties within the time-out", Fila::EsvaziaLogo, true, std::chrono::milliseconds(800)},
      {"device holds its hand-shake line low", Fila::Presa, false, std::chrono::milliseconds(1500)},
      {"after a send that timed out", Fila::PresaAposEnvioExpirado, false, std::chrono::milliseconds(500)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ParDeTerminais par;
    ASSERT_FALSE(par.caminho.empty());
    ASSERT_EQ(fcntl(par.mestre, F_SETFL, fcntl(par.mestre, F_GETFL) | O_NONBLOCK), 0);
    SerialPort porta;
    ASSERT_TRUE(porta.Open(par.caminho, {})) << porta.LastErrorDesc();
    size_t na_linha = 0;
    if (c.fila == Fila::PresaAposEnvioExpirado) {
      // The other side reads nothing: the line's buffers fill and the send gives up.
      ASSERT_EQ(fcntl(par.escravo, F_SETFL, fcntl(par.escravo, F_GETFL) | O_NONBLOCK), 0);
      const std::string bloco(4096, 'x');
      for (ssize_t n; (n = write(par.escravo, bloco.data(), bloco.size())) > 0;) na_linha += static_cast<size_t>(n);
      porta.DeadlockTimeout = 100;
      EXPECT_FALSE(porta.SendString(std::string(1 << 16, 'x')));
      EXPECT_EQ(porta.LastError(), ETIMEDOUT);
    } else {
      porta.DeadlockTimeout = 600;
      ASSERT_TRUE(porta.SendString("abc")) << porta.LastErrorDesc();
    }
    int consultas = 0;
    if (c.fila != Fila::Vazia)
      porta.OutputQueueOverride = [&c, &consultas] { return c.fila == Fila::EsvaziaLogo && ++consultas > 5 ? 0 : 3; };
    if (c.fila == Fila::PresaAposEnvioExpirado) porta.DeadlockTimeout = 600000;
    const auto inicio = std::chrono::steady_clock::now();
    porta.Close();
    const auto tempo = std::chrono::steady_clock::now() - inicio;
    EXPECT_LT(tempo, c.ate);
    if (c.fila == Fila::Presa) {
      EXPECT_GE(tempo, std::chrono::milliseconds(500));
    }
    std::string lido;
    char bloco[4096];
    for (ssize_t n; (n = read(par.mestre, bloco, sizeof bloco)) > 0;) lido.append(bloco, static_cast<size_t>(n));
    if (c.entregue) {
      EXPECT_EQ(lido, "abc");
    }
    // What the other side had not read yet is given up (the part already in its read buffer is its own).
    if (c.fila == Fila::PresaAposEnvioExpirado) {
      EXPECT_LT(lido.size(), na_linha);
    }
  }
}

// Once the program is asked to stop, a read waiting on a silent device ends at once, and so does
// every later one (run apart: the request is for the whole process).
TEST(SerialPortDeathTest, TheProgramsStopEndsAWaitingRead) {
  EXPECT_EXIT(
      {
        ParDeTerminais par;
        SerialPort porta;
        if (!porta.Open(par.caminho, {})) std::_Exit(2);
        std::thread parar([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          InterruptWaits();
        });
        const std::string lido = porta.RecvTerminated("\x03", 600000);
        parar.join();
        if (porta.LastError() != ECANCELED) std::_Exit(3);
        uint8_t b = 0;
        std::_Exit(!porta.RecvByte(600000, b) && porta.LastError() == ECANCELED ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvo::net
