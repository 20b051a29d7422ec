// monitor/core/arquivos_comando_test.cpp
#include "monitor/core/arquivos_comando.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;

// A command, answer or log file that cannot be read or appended to is named by its cause: an
// entry that is not a regular file (a link, a folder) as such, everything else by the system's
// own cause, never guessed.
TEST(CausaDaFalha, ReadsAndAppendsNameTheirCause) {
  orvo::testing::TempDir dir;
  const std::string arquivo = (dir.path() / "LOG.TXT").string(), ligacao = (dir.path() / "ligacao").string(),
                    pasta = (dir.path() / "pasta").string(), ausente = (dir.path() / "nada" / "LOG.TXT").string();
  orvo::testing::WriteFileBytes(arquivo, "0123456789");
  fs::create_directory(pasta);
  fs::create_symlink(arquivo, ligacao);
  struct {
    std::string caminho;
    size_t limite;
    TLeituraArquivo leitura;
    const char* causa;
  } leituras[] = {
      {ligacao, 100, TLeituraArquivo::NaoComum, "não é um arquivo comum"},
      {pasta, 100, TLeituraArquivo::NaoComum, "não é um arquivo comum"},
      {arquivo, 4, TLeituraArquivo::GrandeDemais, "arquivo grande demais"},
      {ausente, 100, TLeituraArquivo::Ausente, "arquivo ou pasta não encontrado"},
  };
  for (const auto& c : leituras) {
    std::string bytes;
    errno = 0;
    EXPECT_EQ(LerArquivoComum(c.caminho, c.limite, bytes), c.leitura) << c.caminho;
    EXPECT_EQ(CausaDaFalha(errno), c.causa) << c.caminho;
  }
  struct {
    std::string caminho;
    const char* causa;
  } acrescimos[] = {
      {ligacao, "não é um arquivo comum"},
      {pasta, "o caminho é uma pasta"},
      {ausente, "arquivo ou pasta não encontrado"},
  };
  for (const auto& c : acrescimos) {
    errno = 0;
    EXPECT_FALSE(AcrescentarArquivoComum(c.caminho, "linha\r\n")) << c.caminho;
    EXPECT_EQ(CausaDaFalha(errno), c.causa) << c.caminho;
    TArquivoAcrescentado log;
    errno = 0;
    EXPECT_FALSE(log.Acrescentar(c.caminho, "linha\r\n")) << c.caminho;
    EXPECT_EQ(CausaDaFalha(errno), c.causa) << c.caminho;
  }
}

}  // namespace
}  // namespace orvo::monitor
