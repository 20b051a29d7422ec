#include "monitor/core/saida_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace orvo::monitor {
namespace {

using namespace std::chrono_literals;

// Everything the pipe holds now (its writer may still be writing).
std::string LerOQueHa(int fd, std::chrono::milliseconds espera = 2s) {
  std::string lido;
  const auto limite = std::chrono::steady_clock::now() + espera;
  char buf[65536];
  while (std::chrono::steady_clock::now() < limite) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      lido.append(buf, static_cast<size_t>(n));
      continue;
    }
    usleep(5000);
  }
  return lido;
}

struct TCano {
  int fds[2] = {-1, -1};
  TCano() {
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    fcntl(fds[0], F_SETPIPE_SZ, 4096);
  }
  ~TCano() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
};

TEST(TSaidaDoConsole, LinesReachTheOutputInOrder) {
  TCano cano;
  TSaidaDoConsole saida(cano.fds[1]);
  for (int i = 0; i < 100; ++i) saida.Escrever("linha " + std::to_string(i));
  std::string esperado;
  for (int i = 0; i < 100; ++i) esperado += "linha " + std::to_string(i) + "\n";
  std::string lido;
  const auto limite = std::chrono::steady_clock::now() + 20s;
  while (lido.size() < esperado.size() && std::chrono::steady_clock::now() < limite) lido += LerOQueHa(cano.fds[0], 50ms);
  EXPECT_EQ(lido, esperado);
  EXPECT_TRUE(saida.Esvaziar(20s));
}

// An output nobody reads: writing never waits, what does not fit is left out and counted, the
// wait for the last lines ends at its deadline, and once the output is read again the count
// of lines it missed comes before the next line.
TEST(TSaidaDoConsole, AnOutputNobodyReadsNeverHoldsTheWriter) {
  TCano cano;
  TSaidaDoConsole saida(cano.fds[1], 16 * 1024);
  const std::string linha(100, 'x');
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < 20000; ++i) saida.Escrever(linha);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
  EXPECT_FALSE(saida.Esvaziar(200ms));
  EXPECT_GT(saida.Omitidas(), 0u);

  // The output is read again.
  std::string lido = LerOQueHa(cano.fds[0], 1s);
  EXPECT_LT(lido.size(), 20000u * 101u);
  saida.Escrever("depois");
  ASSERT_TRUE(saida.Esvaziar(20s));
  lido += LerOQueHa(cano.fds[0], 200ms);
  EXPECT_NE(lido.find("linhas do console omitidas: a saída do monitor não estava sendo lida)\ndepois\n"), std::string::npos)
      << lido.substr(lido.size() > 300 ? lido.size() - 300 : 0);
}

// A reader that has gone (the console closed) ends nothing: the lines are dropped.
TEST(TSaidaDoConsole, AReaderThatHasGoneEndsNothing) {
  TCano cano;
  close(cano.fds[0]);
  cano.fds[0] = -1;
  TSaidaDoConsole saida(cano.fds[1]);
  saida.Escrever("ninguém lê");
  EXPECT_TRUE(saida.Esvaziar(20s));
  saida.Escrever("nem esta");
  EXPECT_TRUE(saida.Esvaziar(20s));
}

}  // namespace
}  // namespace orvo::monitor
