// The real monitor program when an answer cannot be written as its command ends (the disk
// full, an entry in the way of the answer's temporary file): the answer is held and written
// as soon as it can be, once, in the order the commands were taken, without a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "monitor/tests/programa_test_support.h"
#include "tests/support/monitor_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

size_t Ocorrencias(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

// Takes answers until both are in (an answer not taken yet has the next joined behind it).
std::string RespostasAte(orvo::testing::MonitorProgram& monitor, const std::string& segunda) {
  std::string todas;
  for (int vez = 0; vez < 2 && todas.find(segunda) == std::string::npos; ++vez) todas += monitor.TakeAnswer("", 30s);
  return todas;
}

// The program folder on a small file system of its own (2 MiB), its files copied over; unmounted
// when it goes. Whether it could be mounted.
struct DiscoPequeno {
  fs::path pasta;
  bool montado = false;
  explicit DiscoPequeno(const fs::path& p) : pasta(p) {
    orvo::testing::TempDir guardado;
    fs::copy(pasta, guardado.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    montado = mount("tmpfs", pasta.c_str(), "tmpfs", 0, "size=2m,mode=0700") == 0;
    if (montado) fs::copy(guardado.path(), pasta, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  ~DiscoPequeno() {
    if (montado) umount2(pasta.c_str(), MNT_DETACH);
  }
  // Fills the file system up but for `livre` bytes.
  void Encher(size_t livre) {
    orvo::testing::WriteFileBytes(pasta / "reserva", std::string(livre, 'r'));
    {
      std::ofstream enchimento(pasta / "enchimento", std::ios::binary);
      const std::string bloco(4096, 'x');
      for (int i = 0; i < 1024 && enchimento.write(bloco.data(), static_cast<std::streamsize>(bloco.size())); ++i) {
      }
    }
    fs::remove(pasta / "reserva");
  }
  void Esvaziar() { fs::remove(pasta / "enchimento"); }
  // The answer taken as a point-of-sale program takes it: renamed away (on the same file
  // system), read, removed.
  std::string Tomar() const {
    for (int i = 0; i < 3600; ++i) {
      std::error_code ec;
      fs::rename(pasta / "SAINFE.TXT", pasta / "tomada", ec);
      if (!ec) {
        const std::string bytes = orvo::testing::ReadFileBytes(pasta / "tomada");
        fs::remove(pasta / "tomada");
        return bytes;
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::string("(sem resposta)");
  }
};

TEST(RespostaRetida, AHeldAnswerIsWrittenOnceInOrderWhenItCanBe) {
  // The blocked case: a folder with a file in it under the answer's temporary name.
  {
    orvo::testing::MonitorProgram monitor;
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string versao = monitor.Command("NFE.Versao").Answer;
    ASSERT_TRUE(versao.starts_with("OK: ")) << versao;
    fs::create_directories(monitor / "SAINFE.tmp" / "ocupado");
    monitor.Send("NFE.Ativo");
    // Taken, then held: no answer comes while the way is blocked.
    orvo::monitor::teste::EsperarPeloMonitor(
        monitor, [&] { return fs::exists(monitor / "ENTNFE.TXT.processando"); }, "take the command");
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(fs::exists(monitor / "SAINFE.TXT"));
    EXPECT_TRUE(fs::exists(monitor / "ENTNFE.TXT.processando"));
    // The next command waits behind the held answer.
    monitor.Send("NFE.Versao");
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(fs::exists(monitor / "ENTNFE.TXT"));
    EXPECT_FALSE(fs::exists(monitor / "SAINFE.TXT"));
    fs::remove_all(monitor / "SAINFE.tmp");
    EXPECT_EQ(RespostasAte(monitor, versao), "OK: Ativo\r\n" + versao);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(monitor.StrayAnswers(), "");
    const std::string log = monitor.Log();
    EXPECT_EQ(Ocorrencias(log, "NFE.Ativo\r\nOK: Ativo"), 1u) << log;
    EXPECT_EQ(Ocorrencias(log, "Erro: Timeout"), 0u) << log;
    EXPECT_FALSE(fs::exists(monitor / "ENTNFE.TXT.processando"));
    EXPECT_FALSE(fs::exists(monitor / "ENTNFE.TXT.respondido"));
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  }

  // A held answer holds its own terminal only: terminal 5's answer blocked, terminal 6 is
  // answered meanwhile, and terminal 5 gets its answers in order once the way is clear.
  {
    orvo::testing::MonitorProgram monitor;
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string versao = monitor.Command("NFE.Versao", "_5").Answer;
    ASSERT_TRUE(versao.starts_with("OK: ")) << versao;
    fs::create_directories(monitor / "SAINFE_5.tmp" / "ocupado");
    monitor.Send("NFE.Ativo", "_5");
    orvo::monitor::teste::EsperarPeloMonitor(
        monitor, [&] { return fs::exists(monitor / "ENTNFE_5.TXT.processando"); }, "take the command of terminal 5");
    ASSERT_TRUE(fs::exists(monitor / "ENTNFE_5.TXT.processando"));
    monitor.Send("NFE.Versao", "_5");
    // Each within 1 s, as a terminal of its own is promised, plus 1 s for a loaded machine (eight
    // test programs at once, the sanitized build); the wait itself is longer only to say how long
    // a late answer took.
    for (int vez = 0; vez < 3; ++vez) {
      const auto enviado = std::chrono::steady_clock::now();
      monitor.Send("NFE.Ativo", "_6");
      EXPECT_EQ(monitor.TakeAnswer("_6", 10s), "OK: Ativo\r\n") << vez;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - enviado);
      EXPECT_LE(ms, 1s + 1s) << vez << ": answered after " << ms.count() << " ms";
    }
    EXPECT_TRUE(fs::exists(monitor / "ENTNFE_5.TXT"));
    EXPECT_FALSE(fs::exists(monitor / "SAINFE_5.TXT"));
    fs::remove_all(monitor / "SAINFE_5.tmp");
    std::string todas;
    for (int vez = 0; vez < 2 && todas.find(versao) == std::string::npos; ++vez) todas += monitor.TakeAnswer("_5", 30s);
    EXPECT_EQ(todas, "OK: Ativo\r\n" + versao);
  }

  // The disk full: the program folder (where the answers go) on a small file system of its
  // own, filled up.
  if (geteuid() != 0) GTEST_SKIP() << "a small file system of its own is mounted by root; not root here";
  orvo::testing::MonitorProgram monitor;
  const fs::path pasta = monitor.Folder();
  DiscoPequeno disco(pasta);
  if (!disco.montado) GTEST_SKIP() << "no file system may be mounted here";
  const fs::path resposta = pasta / "SAINFE.TXT";
  // The monitor stops itself once it has taken each command (renamed it aside), before it
  // answers: the test fills the disk up at that moment and lets it go on.
  monitor.SetEnvironment("ORVO_MONITOR_PAUSAR_EM", "comando_tomado");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  monitor.Send("NFE.Ativo");
  ASSERT_TRUE(orvo::monitor::teste::PausadoNoPasso(monitor)) << monitor.Output();
  kill(monitor.Pid(), SIGCONT);
  ASSERT_EQ(disco.Tomar(), "OK: Ativo\r\n") << monitor.Output();
  monitor.Send("NFE.Ativo");
  ASSERT_TRUE(orvo::monitor::teste::PausadoNoPasso(monitor)) << monitor.Output();
  ASSERT_TRUE(fs::exists(pasta / "ENTNFE.TXT.processando"));
  // The file system filled up to its last byte.
  disco.Encher(0);
  kill(monitor.Pid(), SIGCONT);
  // The answer cannot be written: it is held, the command still aside, nothing answered.
  const std::string aviso = "Resposta retida até poder ser gravada: " + resposta.string();
  EXPECT_TRUE(monitor.WaitForOutput(aviso)) << monitor.Output();
  EXPECT_FALSE(fs::exists(resposta));
  EXPECT_TRUE(fs::exists(pasta / "ENTNFE.TXT.processando"));
  // Room again: the held answer is written, once.
  disco.Esvaziar();
  EXPECT_EQ(disco.Tomar(), "OK: Ativo\r\n");
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(fs::exists(resposta));
  const std::string log = monitor.Log();
  EXPECT_EQ(Ocorrencias(log, "NFE.Ativo\r\nOK: Ativo"), 2u) << log;
  EXPECT_EQ(Ocorrencias(log, "Erro: Timeout"), 0u) << log;
  EXPECT_FALSE(fs::exists(pasta / "ENTNFE.TXT.processando"));
  monitor.Send("NFE.Ativo");
  ASSERT_TRUE(orvo::monitor::teste::PausadoNoPasso(monitor)) << monitor.Output();
  kill(monitor.Pid(), SIGCONT);
  EXPECT_EQ(disco.Tomar(), "OK: Ativo\r\n");
}

// The command log on a full disk: the monitor says so, naming the cause, and the command is
// answered once there is room again.
TEST(RespostaRetida, TheCommandLogOnAFullDiskNamesTheCause) {
  if (geteuid() != 0) GTEST_SKIP() << "a small file system of its own is mounted by root; not root here";
  orvo::testing::MonitorProgram monitor;
  DiscoPequeno disco(monitor.Folder());
  if (!disco.montado) GTEST_SKIP() << "no file system may be mounted here";
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  // No room but for the command file: the command log's first line finds the disk full.
  disco.Encher(4096);
  monitor.Send("NFE.Ativo");
  const std::string aviso = "Log de comandos não pode ser gravado (não há espaço no disco): " + (monitor / "LOG.TXT").string();
  EXPECT_TRUE(monitor.WaitForOutput(aviso)) << monitor.Output();
  disco.Esvaziar();
  EXPECT_EQ(disco.Tomar(), "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Output().find("não é um arquivo comum"), std::string::npos) << monitor.Output();
}

}  // namespace
