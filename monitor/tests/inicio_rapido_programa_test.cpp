// The README's quick start as a newcomer types it, twice, the monitor stopped between the two as
// the README says: the shell blocks of its steps run by the shell in a folder laid out as the
// repository (its `docs/` and the program folder as `run/`), steps 1 and 2 (`make sefaz-teste
// CONFIGURAR=1`, `TZ=America/Sao_Paulo make run`) being the two programs those targets start. The
// stop's own answer is left where the monitor wrote it, as the user leaves it: the second run's
// step 4 must still show the NFC-e's answer, never the stop's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// The shell blocks (```sh) of each numbered step of the README's quick start, by step.
std::vector<std::string> PassosDoInicioRapido() {
  const std::string leiame = ReadFileBytes(orvo::testing::SourceDir() / "README.md");
  const size_t inicio = leiame.find("\n## Quick start");
  EXPECT_NE(inicio, std::string::npos) << "the README has no quick start";
  if (inicio == std::string::npos) return {};
  const size_t fim = leiame.find("\n## ", inicio + 1);
  const std::string secao = leiame.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
  std::vector<std::string> passos;
  static const std::regex passo(R"(\n(\d+)\. )");
  static const std::regex bloco("\n *```sh\n([\\s\\S]*?)\n *```");
  std::vector<size_t> onde;
  for (std::sregex_iterator it(secao.begin(), secao.end(), passo), f; it != f; ++it)
    onde.push_back(static_cast<size_t>(it->position(0)));
  for (size_t i = 0; i < onde.size(); ++i) {
    const std::string texto =
        secao.substr(onde[i], i + 1 < onde.size() ? onde[i + 1] - onde[i] : std::string::npos);
    std::string comandos;
    for (std::sregex_iterator it(texto.begin(), texto.end(), bloco), f; it != f; ++it)
      comandos += std::regex_replace(it->str(1), std::regex("\n +"), "\n") + "\n";
    passos.push_back(std::regex_replace(comandos, std::regex("^ +"), ""));
  }
  return passos;
}

class InicioRapidoDoLeiame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The repository as the user has it beside the program folder: the guides the steps copy from.
    fs::create_directory_symlink(orvo::testing::SourceDir() / "docs", raiz.path() / "docs");
    fs::create_directory_symlink(local.monitor.Folder(), raiz.path() / "run");
    local.monitor.SetEnvironment("TZ", "America/Sao_Paulo");
  }
  // The step's commands run by the shell in the repository's folder, with `<key>` the key given; a
  // wait of the step that never ends is cut (and fails) after three minutes.
  std::string Passo(const std::string& comandos, const std::string& chave = "") {
    const fs::path roteiro = raiz.path() / "passo.sh";
    WriteFileBytes(roteiro, std::regex_replace(comandos, std::regex("<key>"), chave));
    const auto r = orvo::testing::RunCommand("cd '" + raiz.path().string() + "' && timeout 180 bash -e '" +
                                                 roteiro.string() + "'",
                                             true);
    EXPECT_EQ(r.status, 0) << comandos << "\n" << r.output;
    return r.output;
  }

  orvo::testing::TempDir raiz;
  ServicoEMonitor local;
};

TEST_F(InicioRapidoDoLeiame, TheStepsRunTwiceWithTheMonitorStoppedBetweenAnswerTheNFCeBothTimes) {
  const std::vector<std::string> passos = PassosDoInicioRapido();
  ASSERT_EQ(passos.size(), 5u);
  // Steps 1 and 2 are the targets whose programs the test starts.
  ASSERT_EQ(passos[0], "make sefaz-teste CONFIGURAR=1\n");
  ASSERT_EQ(passos[1], "TZ=America/Sao_Paulo make run\n");
  for (const char* vez : {"first day", "next day"}) {
    SCOPED_TRACE(vez);
    ASSERT_TRUE(local.Iniciar());
    Passo(passos[2]);
    const std::string resposta = Passo(passos[3]);
    EXPECT_TRUE(resposta.starts_with("OK: Autorizado o uso da NF-e\r\n")) << resposta;
    EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
    const std::string chave = Valor(resposta, "ChNFe");
    ASSERT_EQ(chave.size(), 44u) << resposta;
    const std::string pdf = Passo(passos[4], chave);
    EXPECT_NE(pdf.find("OK: Arquivo criado em: "), std::string::npos) << pdf;
    EXPECT_TRUE(fs::exists(local.monitor / "pdf" / (chave + "-nfe.pdf"))) << pdf;
    // Stopped as the README says: the command written as step 3 writes one; its answer stays.
    Passo("echo 'NFE.EncerrarMonitor' > run/comando.tmp && mv run/comando.tmp run/ENTNFE.TXT\n");
    EXPECT_EQ(local.monitor.WaitForExit(std::chrono::seconds(60)), 0) << local.monitor.Output();
    EXPECT_EQ(ReadFileBytes(local.monitor / "SAINFE.TXT"), "OK: \r\n");
    local.servico.Parar();
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
