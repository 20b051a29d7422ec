#include "platform/rtl/descargas_pendentes.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace {

using namespace orvo::rtl;
namespace fs = std::filesystem;

// Inside a unit of work a new file waits for the collector, and so does a file the unit made
// and writes again; a file that was there before is flushed before its name takes the new
// content, so a power cut leaves the old content or the new. Outside one, nothing waits.
TEST(DescargasPendentes, OnlyFilesTheUnitMadeWaitForItsFlush) {
  orvo::testing::TempDir dir;
  const std::string antigo = (dir / "antigo.xml").string(), novo = (dir / "novo.xml").string();
  SaveFileBytesAtomically(antigo, "antes");
  EXPECT_EQ(DescargasAtivas(), nullptr);
  {
    TDescargasPendentes descargas;
    EXPECT_EQ(DescargasAtivas(), &descargas);
    SaveFileBytesAtomically(novo, "primeira");
    EXPECT_EQ(LoadFileBytes(novo), "primeira") << "written at once, only its flush waits";
    EXPECT_TRUE(descargas.Pendente(novo));
    SaveFileBytesAtomically(novo, "segunda");
    EXPECT_EQ(LoadFileBytes(novo), "segunda");
    EXPECT_TRUE(descargas.Pendente(novo));
    SaveFileBytesAtomically(antigo, "depois");
    EXPECT_EQ(LoadFileBytes(antigo), "depois");
    EXPECT_FALSE(descargas.Pendente(antigo)) << "a file that replaces another is flushed before its rename";
    EXPECT_EQ(descargas.Descarregar(), "");
    EXPECT_FALSE(descargas.Pendente(novo));
    // Flushed once: written again now, the file is one that was there before.
    SaveFileBytesAtomically(novo, "terceira");
    EXPECT_FALSE(descargas.Pendente(novo));
  }
  EXPECT_EQ(DescargasAtivas(), nullptr);
  EXPECT_EQ(DescarregarPendentes(), "") << "nothing to flush without a collector";
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// Where the unit lets replacements wait (the kept requests and replies of an exchange), a file
// that was there keeps its old content under its name until the flush, which puts the new
// content in place only after it reached the disk; a second replacement of the same file
// takes the place of the first; a save in place (outside the scope) drops a waiting one, so an
// older content never follows a newer one. Nothing is left under a temporary name.
TEST(DescargasPendentes, ReplacementsThatWaitKeepTheOldContentUntilTheFlush) {
  orvo::testing::TempDir dir;
  const std::string log = (dir / "1-env-lot.xml").string(), outro = (dir / "2-env-lot.xml").string();
  SaveFileBytesAtomically(log, "antes");
  SaveFileBytesAtomically(outro, "antes");
  {
    TDescargasPendentes descargas;
    {
      TSubstituicoesNoFim no_fim;
      SaveFileBytesAtomically(log, "primeira");
      SaveFileBytesAtomically(log, "segunda");
      SaveFileBytesAtomically(outro, "esperando");
    }
    EXPECT_EQ(LoadFileBytes(log), "antes") << "the old content until the flush";
    EXPECT_FALSE(descargas.Pendente(log)) << "a replacement is no file the unit made";
    SaveFileBytesAtomically(outro, "agora");
    EXPECT_EQ(LoadFileBytes(outro), "agora");
    // The flush before a request leaves puts the created files on disk; replacements wait on.
    SaveFileBytesAtomically((dir / "novo.xml").string(), "novo");
    EXPECT_EQ(descargas.Descarregar(false), "");
    EXPECT_FALSE(descargas.Pendente((dir / "novo.xml").string()));
    EXPECT_EQ(LoadFileBytes(log), "antes");
    EXPECT_EQ(descargas.Descarregar(), "");
    EXPECT_EQ(LoadFileBytes(log), "segunda");
    EXPECT_EQ(LoadFileBytes(outro), "agora") << "the dropped replacement never came after";
  }
  {
    // Without a collector the scope changes nothing.
    TSubstituicoesNoFim no_fim;
    SaveFileBytesAtomically(log, "sem coletor");
    EXPECT_EQ(LoadFileBytes(log), "sem coletor");
  }
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// A replacement whose flush or rename fails is told, leaves the old content and no temporary
// file; the other files of the unit still reach the disk.
TEST(DescargasPendentes, AReplacementThatCannotTakeItsPlaceKeepsTheOldContent) {
  orvo::testing::TempDir dir;
  fs::create_directories(dir / "logs");
  const std::string log = (dir / "logs" / "1-pro-lot.xml").string(), novo = (dir / "novo.xml").string();
  SaveFileBytesAtomically(log, "antes");
  TDescargasPendentes descargas;
  {
    TSubstituicoesNoFim no_fim;
    SaveFileBytesAtomically(log, "depois");
  }
  SaveFileBytesAtomically(novo, "x");
  // The old file's place taken by a folder: the rename cannot put the new content there.
  fs::remove(log);
  fs::create_directory(log);
  const std::string falha = descargas.Descarregar();
  EXPECT_EQ(falha.rfind("Erro ao gravar: " + log + " (", 0), 0u) << falha;
  EXPECT_TRUE(fs::is_directory(log));
  EXPECT_EQ(LoadFileBytes(novo), "x");
  for (const auto& e : fs::directory_iterator(dir / "logs"))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// The descriptors of the process that point at files of the folder removed or replaced (the old
// contents a unit of work still holds).
int AntigosAbertos(const fs::path& pasta) {
  int antigos = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code erro;
    const std::string alvo = fs::read_symlink(e.path(), erro).string();
    if (!erro && alvo.starts_with(pasta.string()) && alvo.ends_with(" (deleted)")) ++antigos;
  }
  return antigos;
}

// The thread that lets old contents go, held still while the object lives (a machine that gives
// it no processor): what it was handed waits until Soltar runs it.
class SolturaParada {
 public:
  SolturaParada() {
    SoltarSubstituidosCom([this](std::function<void()> tarefa) {
      std::lock_guard<std::mutex> trava(mutex_);
      tarefas_.push_back(std::move(tarefa));
    });
  }
  ~SolturaParada() {
    SoltarSubstituidosCom(nullptr);
    Soltar();
  }
  SolturaParada(const SolturaParada&) = delete;
  SolturaParada& operator=(const SolturaParada&) = delete;
  // Runs what it was handed so far.
  void Soltar() {
    std::vector<std::function<void()>> tarefas;
    {
      std::lock_guard<std::mutex> trava(mutex_);
      tarefas.swap(tarefas_);
    }
    for (auto& t : tarefas) t();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tarefas_;
};

// A command that writes many files (a distribution answer, a batch) or replaces many (the
// requests and replies kept of many exchanges, each flushed before the next request) does not
// hold a descriptor for each until its end: under a low limit of open files, after hundreds of
// saves the command can still open the files and connections it needs, whatever the pace of the
// thread that lets the old contents go (held still, the command lets them go itself past a few).
// The old contents it replaced are let go once it ends.
TEST(DescargasPendentes, ManyFilesDoNotExhaustTheDescriptors) {
  struct Caso {
    const char* nome;
    bool substituicoes;
    bool parada;  // the thread that lets old contents go held still
    int folga;    // descriptors above those open allowed to the command
  };
  // A command defers the flush of up to 64 new files, each on a descriptor of its own.
  for (const Caso& caso : {Caso{"new files", false, false, 64 + 40},
                           Caso{"replacements flushed one by one", true, false, 64},
                           Caso{"replacements, the thread that lets old contents go held still", true, true, 64}}) {
    SCOPED_TRACE(caso.nome);
    orvo::testing::TempDir dir;
    if (caso.substituicoes)
      for (int i = 0; i < 300; ++i) SaveFileBytesAtomically((dir / ("doc" + std::to_string(i) + ".xml")).string(), "antes");
    std::optional<SolturaParada> parada;
    if (caso.parada) parada.emplace();
    rlimit antes {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &antes), 0);
    int abertos = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) abertos += e.path().empty() ? 0 : 1;
    rlimit baixo = antes;
    baixo.rlim_cur = static_cast<rlim_t>(abertos + caso.folga);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &baixo), 0);
    std::string falha;
    int abertos_depois = 0;
    {
      TDescargasPendentes descargas;
      try {
        for (int i = 0; i < 300 && falha.empty(); ++i) {
          const std::string doc = (dir / ("doc" + std::to_string(i) + ".xml")).string();
          if (!caso.substituicoes) {
            SaveFileBytesAtomically(doc, "x");
            continue;
          }
          {
            TSubstituicoesNoFim no_fim;
            SaveFileBytesAtomically(doc, "x");
          }
          falha = descargas.Descarregar();
        }
      } catch (const std::exception& e) {
        falha = e.what();
      }
      std::vector<int> fds;
      for (int i = 0; i < 30; ++i) {
        const int fd = ::open((dir / "doc0.xml").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) fds.push_back(fd);
      }
      abertos_depois = static_cast<int>(fds.size());
      for (int fd : fds) ::close(fd);
      if (falha.empty()) falha = descargas.Descarregar();
    }
    setrlimit(RLIMIT_NOFILE, &antes);
    EXPECT_EQ(falha, "");
    EXPECT_EQ(abertos_depois, 30) << "files the command could still open";
    EXPECT_EQ(LoadFileBytes((dir / "doc0.xml").string()), "x");
    EXPECT_EQ(LoadFileBytes((dir / "doc299.xml").string()), "x");
    if (parada) {
      // What the held thread was handed is let go once it runs; the command let go the rest.
      parada->Soltar();
      EXPECT_EQ(AntigosAbertos(dir.path()), 0) << "old contents neither let go by the command nor handed over";
      continue;
    }
    // Let go on a kept thread once the command ended, whenever the machine gives it a processor:
    // the wait is long, and names what it waited for.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (AntigosAbertos(dir.path()) > 0 && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(AntigosAbertos(dir.path()), 0) << "old contents still held two minutes after the command ended";
  }
}

// A flush that fails is told with the name it failed on, once; nothing stays pending after it.
TEST(DescargasPendentes, AFailedFlushIsToldAndNothingStaysPending) {
  orvo::testing::TempDir dir;
  fs::create_directories(dir / "sumiu");
  TDescargasPendentes descargas;
  SaveFileBytesAtomically((dir / "sumiu" / "a.xml").string(), "a");
  fs::remove_all(dir / "sumiu");
  EXPECT_EQ(descargas.Descarregar(),
            "Erro ao gravar: " + (dir / "sumiu").string() + " (arquivo ou pasta não encontrado)");
  EXPECT_EQ(descargas.Descarregar(), "");
}

// The folder the caller flushes itself after the flush (the answer's, once the answer took its
// name there) is left to it by that one flush, whatever form its name is given in; every other
// folder is flushed as before, and the next flush flushes that folder again. (A folder removed
// before the flush fails by its name: what is flushed is what is told.)
TEST(DescargasPendentes, TheFolderTheCallerFlushesAfterIsLeftToItOnce) {
  orvo::testing::TempDir dir;
  for (const char* pasta : {"resposta", "outra"}) fs::create_directories(dir / pasta);
  TDescargasPendentes descargas;
  SaveFileBytesAtomically((dir / "resposta" / "a.pdf").string(), "a");
  SaveFileBytesAtomically((dir / "outra" / "b.xml").string(), "b");
  fs::remove_all(dir / "resposta");
  fs::remove_all(dir / "outra");
  descargas.PastaDescarregadaDepois((dir / "resposta").string() + "/");
  EXPECT_EQ(descargas.Descarregar(), "Erro ao gravar: " + (dir / "outra").string() + " (arquivo ou pasta não encontrado)");
  fs::create_directories(dir / "resposta");
  SaveFileBytesAtomically((dir / "resposta" / "c.pdf").string(), "c");
  fs::remove_all(dir / "resposta");
  EXPECT_EQ(descargas.Descarregar(), "Erro ao gravar: " + (dir / "resposta").string() + " (arquivo ou pasta não encontrado)");
}

// Units of work of several threads flush at the same time through the threads they share: each
// hears of its own failures only, none returns before its own files are flushed, and a unit
// that flushes again at once (the next command) is served as well.
TEST(DescargasPendentes, UnitsOfSeveralThreadsFlushAtTheSameTime) {
  orvo::testing::TempDir dir;
  constexpr int kUnidades = 4;
  std::vector<std::string> falhas(kUnidades);
  std::vector<std::thread> threads;
  for (int u = 0; u < kUnidades; ++u) {
    threads.emplace_back([&, u] {
      const fs::path pasta = dir / ("unidade" + std::to_string(u));
      for (int rodada = 0; rodada < 20; ++rodada) {
        fs::create_directories(pasta / "sumiu");
        TDescargasPendentes descargas;
        for (int i = 0; i < 12; ++i)
          SaveFileBytesAtomically((pasta / ("doc" + std::to_string(i) + ".xml")).string(), std::to_string(rodada));
        // Every other unit loses a folder of its own before its flush.
        SaveFileBytesAtomically((pasta / "sumiu" / "a.xml").string(), "a");
        if (u % 2 == 1) fs::remove_all(pasta / "sumiu");
        const std::string falha = descargas.Descarregar();
        if (falha != (u % 2 == 1 ? "Erro ao gravar: " + (pasta / "sumiu").string() +
                                       " (arquivo ou pasta não encontrado)"
                                 : "")) {
          falhas[u] = "round " + std::to_string(rodada) + ": \"" + falha + "\"";
          return;
        }
        if (descargas.Pendente((pasta / "doc0.xml").string())) {
          falhas[u] = "round " + std::to_string(rodada) + ": still pending";
          return;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int u = 0; u < kUnidades; ++u) EXPECT_EQ(falhas[u], "") << "unit " << u;
  for (int u = 0; u < kUnidades; ++u)
    EXPECT_EQ(LoadFileBytes((dir / ("unidade" + std::to_string(u)) / "doc11.xml").string()), "19");
}

// A unit of work inside another (a command that runs another) gives the outer one back when it
// ends; another thread (the e-mail or resend threads) has no collector and flushes at once.
TEST(DescargasPendentes, EachThreadAndEachUnitHasItsOwn) {
  orvo::testing::TempDir dir;
  TDescargasPendentes fora;
  {
    TDescargasPendentes dentro;
    EXPECT_EQ(DescargasAtivas(), &dentro);
    SaveFileBytesAtomically((dir / "dentro.xml").string(), "x");
    EXPECT_TRUE(dentro.Pendente((dir / "dentro.xml").string()));
    EXPECT_FALSE(fora.Pendente((dir / "dentro.xml").string()));
  }
  EXPECT_EQ(DescargasAtivas(), &fora);
  TDescargasPendentes* na_outra = &fora;
  std::thread([&] { na_outra = DescargasAtivas(); }).join();
  EXPECT_EQ(na_outra, nullptr);
}

}  // namespace
