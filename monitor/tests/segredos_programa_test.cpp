// The real monitor program with what a command may carry that must not leak or mislead:
// secrets in INI text never reach the log or the console in clear, a NUL in a command is
// refused, what the monitor writes is its user's alone whatever mask it was started with, and
// temporary files an interrupted exchange left are removed at start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/monitor_program.h"

namespace {

namespace fs = std::filesystem;

TEST(SegredosDoPrograma, SecretsInIniTextAreMaskedInTheLogAndOnTheOutput) {
  orvo::testing::MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  struct {
    const char* chave;
    const char* valor;
  } casos[] = {{"CSRT", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"}, {"CodAtivacao", "ativacaoSecreta123"},
               {"WSChaveAcesso", "chaveDeAcessoWS987"},         {"WSFraseSecr", "fraseSecretaWS456"},
               {"ChavePrivada", "MIIEvQIBADANBgkqhkiG9w0"},     {"idCSRT", "01"}};
  std::string ini = "[infRespTec]\r\n";
  for (const auto& c : casos) ini += std::string(c.chave) + "=" + c.valor + "\r\n";
  EXPECT_EQ(monitor.Command("NFE.Ativo(\"" + ini + "\")").Answer, "OK: Ativo\r\n");
  for (const auto& c : casos) {
    const bool secreto = std::string(c.chave) != "idCSRT";
    EXPECT_EQ(monitor.Log().find(c.valor) == std::string::npos, secreto) << c.chave;
    EXPECT_EQ(monitor.Output().find(c.valor) == std::string::npos, secreto) << c.chave;
    if (secreto) {
      EXPECT_NE(monitor.Log().find(std::string(c.chave) + "=********"), std::string::npos) << c.chave;
    }
  }
}

// A NUL byte in a command's text would cut a parameter short ("a\0b" checked as "a"): the
// command is refused with its reason and nothing of it runs.
TEST(SegredosDoPrograma, ANulInACommandIsRefused) {
  orvo::testing::MonitorProgram monitor;
  orvo::testing::WriteFileBytes(monitor / "a", "existe");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  struct {
    std::string comando;
    std::string resposta;
  } casos[] = {{std::string("NFE.FileExists(\"") + (monitor / "a").string() + std::string("\0b\")", 3),
                "ERRO: Comando cont\xe9m caractere nulo\r\n"},
               {std::string("NFE.Ati\0vo", 10), "ERRO: Comando cont\xe9m caractere nulo\r\n"},
               {"NFE.FileExists(\"" + (monitor / "a").string() + "\")", "OK: \r\n"}};
  for (const auto& c : casos) {
    const auto r = monitor.Run(c.comando);
    EXPECT_EQ(r.Answer, c.resposta) << r.Problem;  // as the answer file holds it (Windows-1252)
  }
}

// Started with a mask that lets others read (as `make run` may be), every file and folder the
// monitor makes in its folder is still its user's alone.
TEST(SegredosDoPrograma, WhatTheMonitorWritesIsItsUsersAloneWhateverTheMask) {
  orvo::testing::MonitorProgram monitor;
  // What the test's fixture made (the schemas' folder) is not the monitor's.
  std::set<fs::path> do_teste;
  for (const auto& e : fs::recursive_directory_iterator(monitor.Folder())) do_teste.insert(e.path());
  const mode_t antes = umask(022);
  const bool iniciou = monitor.Start();
  umask(antes);
  ASSERT_TRUE(iniciou) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Command("NFE.SaveToFile(\"" + (monitor / "documento.xml").string() + "\",\"<a/>\")").Answer,
            "OK: \r\n");
  size_t vistos = 0;
  for (auto it = fs::recursive_directory_iterator(monitor.Folder()); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_symlink() || do_teste.contains(it->path())) {
      it.disable_recursion_pending();
      continue;
    }
    ++vistos;
    EXPECT_EQ(it->status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << it->path();
  }
  EXPECT_GE(vistos, 3u);
}

// Temporary files of an exchange a stop cut short ("<name>.tmp<pid>-<n>" in the exchanges'
// folder) are removed at start once the process that wrote them is gone; a live process's stay.
TEST(SegredosDoPrograma, TemporaryFilesOfAnInterruptedExchangeAreRemovedAtStart) {
  const pid_t morto = fork();
  ASSERT_GE(morto, 0);
  if (morto == 0) _exit(0);
  waitpid(morto, nullptr, 0);
  orvo::testing::MonitorProgram monitor;
  fs::create_directories(monitor / "Logs");
  struct {
    std::string nome;
    bool removido;
  } casos[] = {{"123-env-lot.xml.tmp" + std::to_string(morto) + "-0", true},
               {"123-rec.xml.tmp" + std::to_string(morto) + "-17", true},
               {"456-env-lot.xml.tmp" + std::to_string(getpid()) + "-3", false},
               {"notas.tmp", false},
               {"789-rec.xml", false}};
  for (const auto& c : casos) orvo::testing::WriteFileBytes(monitor / "Logs" / c.nome, "<parcial");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  for (const auto& c : casos) EXPECT_EQ(fs::exists(monitor / "Logs" / c.nome), !c.removido) << c.nome;
}

}  // namespace
