// Command and answer files that are not what a terminal normally leaves, through the shipped
// program: a command file the monitor may not read, a folder under an answer name. The caller
// always learns what became of its command, and nothing of the caller's is moved or lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "monitor/tests/programa_test_support.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orvo::testing::MonitorProgram;

constexpr uid_t kNobody = 65534;

void MudarDonoDeTudo(const fs::path& pasta, uid_t dono) {
  ASSERT_EQ(::lchown(pasta.c_str(), dono, dono), 0) << pasta;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    ASSERT_EQ(::lchown(e.path().c_str(), dono, dono), 0) << e.path();
}

// The monitor run under an account of its own ("nobody"), its program folder that account's,
// while the terminals (this test) write as root: the monitor cannot ask the system whether
// their writers still hold their files open.
class ProgramaDeOutraConta : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the monitor's own account is played by giving up root; not root here";
    orvo::testing::WriteFileBytes(programa, "#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                                                orvo::testing::MonitorProgramPath() + "' \"$@\"\n");
    fs::permissions(programa, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(::chmod(aparte.path().c_str(), 0755), 0);
    monitor.emplace(programa.string());
    monitor->WriteSettings();
    MudarDonoDeTudo(monitor->Folder(), kNobody);
    AntesDeIniciar(*monitor);
    ASSERT_TRUE(monitor->Start()) << monitor->Output();
  }
  virtual void AntesDeIniciar(MonitorProgram&) {}

  orvo::testing::TempDir aparte;
  const fs::path programa = aparte / "monitor-nobody";
  std::optional<MonitorProgram> monitor;
};

// A terminal of another account leaves a command file only its owner may read: the terminal is
// answered with the cause at once (not left waiting while the file is tried again and again),
// the file does not stay behind, and the other terminals go on being answered.
TEST_F(ProgramaDeOutraConta, ACommandFileTheMonitorMayNotReadIsAnsweredWithItsCause) {
  MonitorProgram& monitor = *this->monitor;

  const fs::path parte = monitor / "comando_7.part";
  orvo::testing::WriteFileBytes(parte, "NFE.Ativo");
  ASSERT_EQ(::chmod(parte.c_str(), 0600), 0);
  fs::rename(parte, monitor / "ENTNFE_7.TXT");
  EXPECT_EQ(orvo::monitor::teste::Texto(monitor.TakeAnswer("_7", 10s)),
            "ERRO: Arquivo de comando ilegível (permissão negada) (ENTNFE_7.TXT)")
      << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_FALSE(fs::exists(monitor / "ENTNFE_7.TXT"));
  EXPECT_FALSE(fs::exists(monitor / "ENTNFE_7.TXT.processando"));
  EXPECT_EQ(monitor.Stop(), "");
}

// A terminal of another account writes its command straight into its command file, pausing
// half-way: the half written is not run as a shorter command; the whole command is run once
// the file is closed, while the other terminals are answered meanwhile. A command file linked
// in whole under the command name (never opened there, so never closed) is answered too.
TEST_F(ProgramaDeOutraConta, AFileOfAnotherAccountStillBeingWrittenIsNotRunCut) {
  MonitorProgram& monitor = *this->monitor;
  const fs::path lento = monitor / "ENTNFE_5.TXT";
  const int escritor = ::open(lento.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_GE(escritor, 0);
  const std::string inicio = "NFE.Ativo(\"ab", fim = "cd\")";
  ASSERT_EQ(::write(escritor, inicio.data(), inicio.size()), static_cast<ssize_t>(inicio.size()));
  // Meanwhile another terminal, and a pause longer than the intake's interval.
  monitor.Send("NFE.Ativo");
  EXPECT_EQ(monitor.TakeAnswer("", 10s), "OK: Ativo\r\n");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(fs::exists(lento)) << "taken while it was being written";
  ASSERT_EQ(::write(escritor, fim.data(), fim.size()), static_cast<ssize_t>(fim.size()));
  ASSERT_EQ(::close(escritor), 0);
  EXPECT_EQ(monitor.TakeAnswer("_5", 10s), "OK: Ativo\r\n");
  EXPECT_NE(monitor.Log().find(" - NFE.Ativo(\"abcd\")\r\nOK: Ativo\r\n"), std::string::npos) << monitor.Log();

  const fs::path inteiro = monitor / "comando_6.part";
  orvo::testing::WriteFileBytes(inteiro, "NFE.Ativo(\"ligado\")");
  fs::create_hard_link(inteiro, monitor / "ENTNFE_6.TXT");
  fs::remove(inteiro);
  EXPECT_EQ(monitor.TakeAnswer("_6", 10s), "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// An answer not taken yet that the monitor may not read (left by a run under another account)
// stays where its caller looks for it; the terminal's new answer waits behind it and comes once
// the old one is taken.
TEST_F(ProgramaDeOutraConta, AnUnreadAnswerTheMonitorMayNotReadStaysInPlaceAheadOfTheNewOne) {
  MonitorProgram& monitor = *this->monitor;
  const fs::path anterior = monitor / "SAINFE_8.TXT";
  orvo::testing::WriteFileBytes(anterior, "OK: anterior\r\n");
  ASSERT_EQ(::chmod(anterior.c_str(), 0600), 0);
  monitor.Send("NFE.Ativo", "_8");
  ASSERT_TRUE(monitor.WaitForOutput("Erro ao ler: " + anterior.string() + " (permissão negada)")) << monitor.Output();
  monitor.Send("NFE.Ativo");
  EXPECT_EQ(monitor.TakeAnswer("", 10s), "OK: Ativo\r\n");
  EXPECT_EQ(orvo::testing::ReadFileBytes(anterior), "OK: anterior\r\n");
  EXPECT_EQ(monitor.TakeAnswer("_8", 10s), "OK: anterior\r\n");
  EXPECT_EQ(monitor.TakeAnswer("_8", 10s), "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// The monitor of another account, stopping itself each time it has moved a terminal's unread
// answer aside to join the next one behind it.
class ProgramaDeOutraContaAoJuntar : public ProgramaDeOutraConta {
 protected:
  void AntesDeIniciar(MonitorProgram& monitor) override {
    monitor.SetEnvironment("ORVO_MONITOR_PAUSAR_EM", "resposta_anterior_retirada");
  }
};

// An unread answer moved aside to be joined with the next, which then can neither be read nor go
// back under its name (the folder made read-only to the monitor meanwhile), stays under its aside
// name, and the monitor says where and why; the new answer waits with it. Once the folder is
// writable again the terminal gets both in its answer file, the unread one first, once each.
TEST_F(ProgramaDeOutraContaAoJuntar, AnUnreadAnswerThatCannotGoBackIsKeptAheadOfTheNewOne) {
  MonitorProgram& monitor = *this->monitor;
  const fs::path resposta = monitor / "SAINFE_8.TXT", anterior = monitor / "SAINFE_8.tmp.anterior";
  orvo::testing::WriteFileBytes(resposta, "OK: anterior\r\n");
  monitor.Send("NFE.Ativo", "_8");
  ASSERT_TRUE(orvo::monitor::teste::PausadoNoPasso(monitor)) << monitor.Output();
  ASSERT_TRUE(fs::exists(anterior));
  ASSERT_EQ(::chmod(anterior.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(monitor.Folder().c_str(), 0555), 0);
  kill(monitor.Pid(), SIGCONT);
  EXPECT_TRUE(monitor.WaitForOutput("Resposta anterior não voltou para " + resposta.string() +
                                    " (permissão negada) e aguarda em " + anterior.string() + ", à frente da nova"))
      << monitor.Output();
  EXPECT_TRUE(monitor.WaitForOutput("Resposta retida até poder ser gravada: " + resposta.string() + " (Erro ao ler: " +
                                    anterior.string() + " (permissão negada))"))
      << monitor.Output();
  EXPECT_FALSE(fs::exists(resposta));
  EXPECT_EQ(orvo::testing::ReadFileBytes(anterior), "OK: anterior\r\n");
  ASSERT_EQ(::chmod(anterior.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(monitor.Folder().c_str(), 0755), 0);
  EXPECT_EQ(monitor.TakeAnswer("_8", 10s), "OK: anterior\r\nOK: Ativo\r\n");
  EXPECT_FALSE(fs::exists(anterior));
  EXPECT_EQ(monitor.Stop(), "");
}

// A folder under a terminal's answer name is the caller's: the monitor neither moves nor removes
// it and never says it did; that terminal's answer waits, the other terminals are answered, and
// once the folder is gone the answer is put in place, once.
TEST(ProgramaArquivosDeComando, AFolderUnderTheAnswerNameIsLeftAloneAndTheAnswerWaitsForIt) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const fs::path pasta = monitor / "SAINFE_9.TXT";
  fs::create_directory(pasta);
  orvo::testing::WriteFileBytes(pasta / "do_caixa.txt", "guardado");
  monitor.Send("NFE.Ativo", "_9");
  ASSERT_TRUE(monitor.WaitForOutput("Arquivo de resposta não é um arquivo comum e não pode ser removido: " +
                                    pasta.string() + " (o caminho é uma pasta)"))
      << monitor.Output();
  // (its answer taken by hand: looking for stray answers would read the folder)
  monitor.Send("NFE.Ativo");
  EXPECT_EQ(monitor.TakeAnswer("", 10s), "OK: Ativo\r\n");
  EXPECT_TRUE(fs::is_directory(pasta));
  EXPECT_EQ(orvo::testing::ReadFileBytes(pasta / "do_caixa.txt"), "guardado");
  EXPECT_EQ(monitor.Output().find("foi removido"), std::string::npos) << monitor.Output();
  // Still there when the monitor is stopped and started again: the answer waits on.
  monitor.Terminate();
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  monitor.Send("NFE.Ativo");
  EXPECT_EQ(monitor.TakeAnswer("", 10s), "OK: Ativo\r\n");
  EXPECT_TRUE(fs::is_directory(pasta));
  fs::remove_all(pasta);
  EXPECT_EQ(monitor.TakeAnswer("_9", 10s), "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// What a terminal may leave under a command or answer name besides a plain command file, each
// beside a terminal writing as it should (its answer must come whatever the other left): a name
// in other letters is answered under the answer name with the same suffix; a symbolic link is
// answered with an error, only the link goes and its target is untouched; a folder is left
// where it is, unanswered; an answer not taken yet stays ahead of the next one in the same file.
TEST(ProgramaArquivosDeComando, OddEntriesUnderTheCommandNamesHoldUpNoOtherTerminal) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  orvo::testing::TempDir fora;
  const fs::path alvo = fora / "alvo.txt";
  orvo::testing::WriteFileBytes(alvo, "NFE.Ativo");
  const auto responde = [&](const char* caso) {
    monitor.Send("NFE.Ativo(\"vizinho\")", "_1");
    EXPECT_EQ(monitor.TakeAnswer("_1", 10s), "OK: Ativo\r\n") << caso;
  };

  orvo::testing::WriteFileBytes(monitor / "entnfe.part", "NFE.Ativo");
  fs::rename(monitor / "entnfe.part", monitor / "entnfe_2.txt");
  responde("other letters");
  for (int i = 0; i < 18000 && !fs::exists(monitor / "SAINFE_2.txt"); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(orvo::testing::ReadFileBytes(monitor / "SAINFE_2.txt"), "OK: Ativo\r\n");
  fs::remove(monitor / "SAINFE_2.txt");

  fs::create_symlink(alvo, monitor / "ENTNFE_3.TXT");
  responde("a symbolic link");
  EXPECT_EQ(orvo::monitor::teste::Texto(monitor.TakeAnswer("_3", 10s)),
            "ERRO: Arquivo de comando não é um arquivo comum (ENTNFE_3.TXT)");
  EXPECT_FALSE(fs::exists(fs::symlink_status(monitor / "ENTNFE_3.TXT")));
  EXPECT_EQ(orvo::testing::ReadFileBytes(alvo), "NFE.Ativo");

  fs::create_directory(monitor / "ENTNFE_4.TXT");
  responde("a folder");
  EXPECT_TRUE(fs::is_directory(monitor / "ENTNFE_4.TXT"));
  EXPECT_FALSE(fs::exists(monitor / "SAINFE_4.TXT"));
  fs::remove(monitor / "ENTNFE_4.TXT");

  orvo::testing::WriteFileBytes(monitor / "SAINFE_5.TXT", "OK: anterior\r\n");
  monitor.Send("NFE.Ativo", "_5");
  responde("an answer not taken");
  EXPECT_EQ(monitor.TakeAnswer("_5", 10s), "OK: anterior\r\nOK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// Two terminals whose command names differ only in case (ENTNFE_2.TXT, entnfe_2.txt) are answered
// in SAINFE_2.TXT and SAINFE_2.txt, each through a temporary of its own: while one's answer waits
// (a folder of its caller's under its answer name), the other's answer neither replaces it nor
// takes it, and each terminal gets its own answer, once.
TEST(ProgramaArquivosDeComando, TerminalsWhoseNamesDifferInCaseEachGetTheirOwnAnswer) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const fs::path pasta = monitor / "SAINFE_2.TXT";
  fs::create_directory(pasta);
  monitor.Send("NFE.Ativo", "_2");
  ASSERT_TRUE(monitor.WaitForOutput("Resposta retida até poder ser gravada: " + pasta.string())) << monitor.Output();
  orvo::testing::WriteFileBytes(monitor / "entnfe.part", "NFE.Versao");
  fs::rename(monitor / "entnfe.part", monitor / "entnfe_2.txt");
  const fs::path minusculas = monitor / "SAINFE_2.txt";
  for (int i = 0; i < 18000 && !fs::exists(minusculas); ++i) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(orvo::testing::ReadFileBytes(minusculas), "OK: 0.9.03.2\r\n");
  fs::remove(minusculas);
  fs::remove(pasta);
  EXPECT_EQ(monitor.TakeAnswer("_2", 10s), "OK: Ativo\r\n") << monitor.Output();
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(fs::exists(minusculas));
  EXPECT_EQ(monitor.StrayAnswers(), "");
  EXPECT_EQ(monitor.Stop(), "");
}

// An older version, killed once it had marked entnfe_2.txt's command answered, left the answer under
// the temporary it shared with ENTNFE_2.TXT's answers (SAINFE_2.tmp): the start delivers it to
// SAINFE_2.txt, once, and the terminals go on with their own temporaries.
TEST(ProgramaArquivosDeComando, AnAnswerAnOlderVersionLeftUnderTheSharedTemporaryIsDeliveredAtStart) {
  MonitorProgram monitor;
  orvo::testing::WriteFileBytes(monitor / "entnfe_2.txt.respondido", "NFE.Versao\r\n");
  orvo::testing::WriteFileBytes(monitor / "SAINFE_2.tmp", "OK: 0.9.03.2\r\n");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const fs::path minusculas = monitor / "SAINFE_2.txt";
  for (int i = 0; i < 18000 && !fs::exists(minusculas); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(orvo::testing::ReadFileBytes(minusculas), "OK: 0.9.03.2\r\n");
  fs::remove(minusculas);
  EXPECT_FALSE(fs::exists(monitor / "SAINFE_2.tmp"));
  EXPECT_FALSE(fs::exists(monitor / "entnfe_2.txt.respondido"));
  EXPECT_EQ(monitor.Command("NFE.Ativo", "_2").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(monitor.StrayAnswers(), "");
  EXPECT_EQ(monitor.Stop(), "");
}

// A command file whose byte-order mark names UTF-8 or UTF-16 is read in it; one whose bytes then
// do not follow it (cut in the middle of a character, Windows-1252 bytes behind a UTF-8 mark) is
// answered with an error naming the byte, never run with "?" in place of what it held.
TEST(ProgramaArquivosDeComando, ACommandFileThatDoesNotFollowItsByteOrderMarkIsNotRun) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const auto utf16 = [](std::string_view ascii, bool big) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) bytes += big ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  struct Caso {
    const char* nome;
    std::string bytes;
    std::string resposta;  // as UTF-8 text
  } casos[] = {
      {"UTF-8 mark", "\xEF\xBB\xBFNFE.Ativo", "OK: Ativo"},
      {"UTF-16 little-endian", utf16("NFE.Ativo", false), "OK: Ativo"},
      {"UTF-16 big-endian", utf16("NFE.Ativo", true), "OK: Ativo"},
      {"Windows-1252 behind a UTF-8 mark", "\xEF\xBB\xBFNFE.Ativo(\"Jo\xE3o\")",
       "ERRO: Arquivo de comando ilegível (texto que não é UTF-8 válido no byte 17) (ENTNFE.TXT)"},
      {"UTF-16 cut after half a character", utf16("NFE.Ativo", false).substr(0, 19),
       "ERRO: Arquivo de comando ilegível (texto que não é UTF-16 válido no byte 19) (ENTNFE.TXT)"},
      {"UTF-16 with half of a surrogate pair", utf16("NFE.Ativo(\"", false) + "\x3D\xD8" + utf16("\")", false).substr(2),
       "ERRO: Arquivo de comando ilegível (texto que não é UTF-16 válido no byte 25) (ENTNFE.TXT)"},
  };
  for (const Caso& caso : casos) {
    const orvo::testing::CommandExchange r = monitor.Run(caso.bytes);
    EXPECT_EQ(r.Problem, "") << caso.nome;
    EXPECT_EQ(orvo::monitor::teste::Texto(r.Answer), caso.resposta) << caso.nome;
  }
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
