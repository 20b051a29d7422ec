// The web services' time limit of the settings ("[WebService] Timeout", milliseconds) through the
// program: every road to a tax service ends at it when the service takes the connection and never
// answers, with an answer that names the wait; a limit that is no number, or out of its range, is
// refused naming the key, never taken as the built-in 5 s.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>

#include "monitor/core/nfe_monitor.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

// A service on 127.0.0.1 that takes connections (the system completes them) and never answers.
class ServicoCalado {
 public:
  ServicoCalado() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    porta_ = ntohs(a.sin_port);
  }
  ~ServicoCalado() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Porta() const { return porta_; }

 private:
  int fd_ = -1;
  int porta_ = 0;
};

class TempoLimitePrograma : public ::testing::Test {
 protected:
  // The local homologation service's settings, its service list pointing at the silent service.
  void Preparar() {
    ASSERT_GT(calado.Porta(), 0);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    const fs::path lista = local.servico.Exemplo("servicos.ini");
    const std::string texto = orvo::testing::ReadFileBytes(lista);
    const std::string trocado =
        std::regex_replace(texto, std::regex("127\\.0\\.0\\.1:[0-9]+"), "127.0.0.1:" + std::to_string(calado.Porta()));
    ASSERT_NE(trocado, texto);
    orvo::testing::WriteFileBytes(lista, trocado);
  }
  std::string Executar(const std::string& comando) { return Texto(local.monitor.Command(comando).Answer); }

  ServicoCalado calado;
  ServicoEMonitor local;
};

TEST_F(TempoLimitePrograma, EveryTaxServiceRoadEndsAtTheLimitOfTheSettings) {
  Preparar();
  local.monitor.Set("WebService", "Timeout", "1500");
  ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
  for (const char* comando : {"NFE.StatusServico", "CTE.StatusServico", "MDFE.StatusServico"}) {
    SCOPED_TRACE(comando);
    const auto inicio = std::chrono::steady_clock::now();
    const std::string resposta = Executar(comando);
    const auto passados = std::chrono::steady_clock::now() - inicio;
    EXPECT_TRUE(resposta.starts_with("ERRO: ")) << resposta;
    EXPECT_NE(resposta.find("1500 ms"), std::string::npos) << resposta;
    // Well before the built-in 5 s would have ended it (the exchange's retries included).
    EXPECT_LT(passados, std::chrono::seconds(5)) << resposta;
  }
}

// A limit that is no number, or outside 1000 to 600000 ms, stops the start naming the key: no
// exchange ever waits on a limit taken in its place.
TEST_F(TempoLimitePrograma, ALimitThatDoesNotReadIsRefusedNamingTheKey) {
  Preparar();
  const struct {
    const char* valor;
    const char* erro;
  } casos[] = {
      {"cinco", "[WebService] Timeout=\"cinco\": não é um número inteiro"},
      {"500", "[WebService] Timeout=\"500\": fora de 1000 a 600000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    local.monitor.Set("WebService", "Timeout", c.valor);
    ASSERT_TRUE(local.monitor.Launch());
    const int status = local.monitor.WaitForExit(std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), kCodigoSaidaConfiguracaoIlegivel);
    EXPECT_NE(local.monitor.Output().find(c.erro), std::string::npos) << local.monitor.Output();
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
