// monitor/core/arquivos_comando_test.cpp
#include "monitor/core/arquivos_comando.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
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

// An answer written and flushed at once appears under its name whole: the name comes once its
// bytes are in, never a file that is written after it was named; whatever entry was under the
// name goes (a link itself, never its target), nothing else is left in the folder, and an entry
// that cannot be removed or a missing folder is an error naming the file.
TEST(RegravarArquivoDescarregado, TheNameAppearsWithTheWholeFileAndReplacesOnlyTheEntry) {
  orvo::testing::TempDir dir;
  const fs::path pasta = dir.path() / "pasta", fora = dir.path() / "fora.txt";
  fs::create_directory(pasta);
  orvo::testing::WriteFileBytes(fora.string(), "de outro programa");
  const std::string resposta = "OK: Ativo\r\n";
  enum class Antes { Nada, Arquivo, Ligacao };
  for (const Antes antes : {Antes::Nada, Antes::Arquivo, Antes::Ligacao}) {
    const fs::path arquivo = pasta / "SAINFE.tmp";
    if (antes == Antes::Arquivo) orvo::testing::WriteFileBytes(arquivo.string(), "resposta de uma tentativa anterior, mais longa");
    if (antes == Antes::Ligacao) fs::create_symlink(fora, arquivo);
    const int vigia = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(inotify_add_watch(vigia, pasta.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE), 0);
    EXPECT_EQ(RegravarArquivoDescarregado(arquivo.string(), resposta), "");
    bool criado = false, escrito_depois = false;
    alignas(inotify_event) char eventos[4096];
    for (ssize_t n; (n = read(vigia, eventos, sizeof eventos)) > 0;) {
      for (char* p = eventos; p < eventos + n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(p);
        p += sizeof(inotify_event) + ev->len;
        if (ev->len == 0 || std::string(ev->name) != "SAINFE.tmp") continue;
        if ((ev->mask & IN_CREATE) != 0) criado = true;
        if (criado && (ev->mask & (IN_MODIFY | IN_CLOSE_WRITE)) != 0) escrito_depois = true;
      }
    }
    close(vigia);
    const int caso = static_cast<int>(antes);
    EXPECT_TRUE(criado) << caso;
    EXPECT_FALSE(escrito_depois) << caso;
    struct stat st {};
    ASSERT_EQ(lstat(arquivo.c_str(), &st), 0) << caso;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << caso;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << caso;
    EXPECT_EQ(orvo::testing::ReadFileBytes(arquivo.string()), resposta) << caso;
    EXPECT_EQ(orvo::testing::ReadFileBytes(fora.string()), "de outro programa") << caso;
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1) << caso;
    fs::remove(arquivo);
  }
  const fs::path ocupado = pasta / "OCUPADO.tmp";
  fs::create_directory(ocupado);
  orvo::testing::WriteFileBytes((ocupado / "dentro").string(), "x");
  for (const fs::path& caminho : {ocupado, dir.path() / "nada" / "SAINFE.tmp"}) {
    try {
      RegravarArquivoDescarregado(caminho.string(), resposta);
      ADD_FAILURE() << caminho;
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Erro ao gravar: " + caminho.string() + " (")) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(ocupado));
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace orvo::monitor
