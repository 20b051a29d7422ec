// The NFS-e family's library as the shipped program finds it: only beside the program itself. A
// program whose library is missing, is no library or lacks the family's entry goes on answering
// every other command, and each NFS-e command (and a start whose settings name a municipality)
// says which file did not load and why, until a library that loads is there; a library of the same
// name in the program folder or on the loader's search path is never the one loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::MonitorProgram;
using orvo::testing::MonitorProgramPath;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// The shipped program placed alone in a folder of its own (linked, or copied where the folders lie
// apart), so the library beside it is whatever the case puts there.
fs::path ProgramaSozinho(const fs::path& pasta) {
  const fs::path programa = pasta / "orvo_monitor";
  std::error_code erro;
  fs::create_hard_link(MonitorProgramPath(), programa, erro);
  if (erro) fs::copy_file(MonitorProgramPath(), programa);
  return programa;
}

// A file longer than an ELF header that is none.
const std::string kLixo(200, 'x');

TEST(NFSeModuloPrograma, ALibraryThatDoesNotLoadIsEachNFSeCommandsErrorAndTheRestGoesOn) {
  struct Caso {
    std::string nome;
    // What lies beside the program under the library's name (nothing when empty).
    std::string conteudo;
    bool biblioteca_do_sistema;  // a real library without the family's entry
    std::string causa;           // part of the loader's cause the answer quotes
  };
  const std::vector<Caso> casos = {
      {"ausente", "", false, "No such file or directory"},
      {"nao_e_biblioteca", kLixo, false, "invalid ELF header"},
      {"sem_entrada", "", true, "undefined symbol: orvo_familia_nfse"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TempDir pasta;
    const fs::path programa = ProgramaSozinho(pasta.path());
    const fs::path modulo = pasta.path() / "orvo_monitor_nfse.so";
    if (!caso.conteudo.empty()) WriteFileBytes(modulo, caso.conteudo);
    if (caso.biblioteca_do_sistema) fs::copy_file("/lib/x86_64-linux-gnu/libz.so.1", modulo);
    const std::string erro = "ERRO: Módulo NFS-e não carregado: " + modulo.string() + " (";

    MonitorProgram monitor(programa.string());
    // A municipality in the settings: the start configures the component, which needs the library.
    monitor.Set("NFSe", "CodMunicipio", "3550308");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_NE(monitor.Output().find("Aviso: NFS-e: Módulo NFS-e não carregado: " + modulo.string()), std::string::npos)
        << monitor.Output();
    // Every NFS-e command, each time (the library is looked for again), with the loader's cause.
    for (const std::string comando : {"NFSE.CriarEnviar(a.ini,1)", "NFSE.Imprimir(a.xml)", "NFSE.Metodo"}) {
      SCOPED_TRACE(comando);
      const std::string resposta = Texto(monitor.Command(comando).Answer);
      EXPECT_EQ(resposta.substr(0, erro.size()), erro);
      EXPECT_NE(resposta.find(caso.causa), std::string::npos) << resposta;
    }
    EXPECT_EQ(Texto(monitor.Command("NFE.Ativo").Answer), "OK: Ativo");
    // The library put in place while the monitor runs: the next NFS-e command loads it.
    if (caso.conteudo.empty() && !caso.biblioteca_do_sistema) {
      fs::copy_file(fs::path(MonitorProgramPath()).parent_path() / "orvo_monitor_nfse.so", modulo);
      EXPECT_EQ(Texto(monitor.Command("NFSE.Metodo").Answer), "ERRO: Comando inválido (NFSE.metodo)");
    }
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// The program folder (the current folder of the monitor) and the loader's search path hold a
// library of the same name that is none: the one beside the program is loaded all the same.
TEST(NFSeModuloPrograma, TheLibraryIsNeverTakenFromTheProgramFolderNorTheSearchPath) {
  TempDir outra;
  WriteFileBytes(outra.path() / "orvo_monitor_nfse.so", kLixo);
  MonitorProgram monitor;
  WriteFileBytes(monitor / "orvo_monitor_nfse.so", kLixo);
  monitor.SetEnvironment("LD_LIBRARY_PATH", outra.path().string() + ":.");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  // An answer only the family gives: it was loaded.
  EXPECT_EQ(Texto(monitor.Command("NFSE.Metodo").Answer), "ERRO: Comando inválido (NFSE.metodo)");
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
