#include "monitor/nfe/comando_nfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::WriteFileBytes;

class ComandoNFeTest : public ::testing::Test {
 protected:
  // Parses the text as the shell does and runs it; the answer, or "ERRO: " + the message.
  std::string Executar(const std::string& texto) {
    return teste::ExecutarComoOShell(texto, monitor);
  }

  TEventLoop loop;
  TMonitorComNFe monitor{loop};
};

TEST_F(ComandoNFeTest, GeneralCommandsClosingWordsAndUnknownMethods) {
  struct {
    const char* comando;
    const char* resposta;
  } casos[] = {
      {"NFE.Ativo", "OK: Ativo"},
      {"NFE.aTiVo", "OK: Ativo"},
      {"NFE.Versao", "OK: 0.9.03.2"},
      {"NFE.VersaoNome", "OK: CAPICOM"},
      {"NFE.sair", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"NFE.EXIT", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"NFE.fim", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"NFE.bye|fim", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"NFE.exit|bye|fim|sair", "OK: Obrigado por usar o OrvoNFeMonitor"},
      // Only a text found between two bars of the list is a closing word.
      {"NFE.fi", "ERRO: Comando inválido (NFE.fi)"},
      {"NFE.ye|fi", "ERRO: Comando inválido (NFE.ye|fi)"},
      {"NFE.bye|", "ERRO: Comando inválido (NFE.bye|)"},
      // The whole command as written, not the lower-cased method.
      {"NFE.Xi", "ERRO: Comando inválido (NFE.Xi)"},
      {"NFE.Xi(\"a\", 2)", "ERRO: Comando inválido (NFE.Xi(\"a\", 2))"},
      // A document operation without its document is never a success.
      {"NFE.EnviarEmail", "ERRO: Arquivo  não encontrado."},
  };
  for (const auto& c : casos) EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
}

TEST_F(ComandoNFeTest, ClosingWordClearsTheCommandPane) {
  monitor.mCmd.Add("NFE.Ativo");
  EXPECT_EQ(Executar("NFE.bye"), "OK: Obrigado por usar o OrvoNFeMonitor");
  EXPECT_EQ(monitor.mCmd.Count(), 0);
}

TEST_F(ComandoNFeTest, RestoreAndHideSetTheShownState) {
  EXPECT_TRUE(monitor.Visivel());
  EXPECT_EQ(Executar("NFE.Ocultar"), "OK: ");
  EXPECT_FALSE(monitor.Visivel());
  EXPECT_EQ(Executar("NFE.Ocultar"), "OK: ");
  EXPECT_FALSE(monitor.Visivel());
  EXPECT_EQ(Executar("NFE.Restaurar"), "OK: ");
  EXPECT_TRUE(monitor.Visivel());
}

TEST_F(ComandoNFeTest, EndOfMonitorAnswersAndAsksTheLoopToStop) {
  EXPECT_FALSE(monitor.Encerrando());
  EXPECT_EQ(Executar("NFE.EncerrarMonitor"), "OK: ");
  EXPECT_TRUE(monitor.Encerrando());
}

TEST(TGuardaPastaDeTrabalho, RestoresTheWorkingFolderOnFailure) {
  orvo::testing::TempDir dir;
  const fs::path antes = fs::current_path();
  EXPECT_THROW(
      {
        TGuardaPastaDeTrabalho guarda;
        fs::current_path(dir.path());
        throw std::runtime_error("falhou no meio");
      },
      std::runtime_error);
  EXPECT_EQ(fs::current_path(), antes);
  {
    TGuardaPastaDeTrabalho guarda;
    fs::current_path(dir.path());
  }
  EXPECT_EQ(fs::current_path(), antes);
}

// The parameter names a file by itself (relative to the working folder) or under the save
// folder.
TEST_F(ComandoNFeTest, DocumentFileByItselfFirstThenUnderTheSaveFolder) {
  orvo::testing::TempDir trabalho, salvos;
  ParteNFe(monitor).ConfiguracoesNFe().Arquivos().SetPathSalvar(salvos.path().string());
  WriteFileBytes(trabalho / "ambos.xml", "<a/>");
  WriteFileBytes(salvos / "ambos.xml", "<b/>");
  WriteFileBytes(salvos / "salvo.xml", "<c/>");
  fs::create_directories(trabalho / "pasta.xml");
  TGuardaPastaDeTrabalho guarda;
  fs::current_path(trabalho.path());

  const std::string pasta_salvar = salvos.path().string() + "/";
  struct {
    std::string parametro;
    std::string arquivo;  // empty: not found
  } casos[] = {
      {"ambos.xml", "ambos.xml"},
      {(trabalho / "ambos.xml").string(), (trabalho / "ambos.xml").string()},
      {"salvo.xml", pasta_salvar + "salvo.xml"},
      {"x.xml", ""},
      {"pasta.xml", ""},  // a folder is no document
      {"", ""},
  };
  for (const auto& c : casos) {
    if (c.arquivo.empty()) {
      EXPECT_EQ(ExceptionMessage([&] { ResolverArquivoDocumento(c.parametro, monitor); }),
                "Arquivo " + c.parametro + " não encontrado.");
    } else {
      EXPECT_EQ(ResolverArquivoDocumento(c.parametro, monitor), c.arquivo) << c.parametro;
    }
  }
}

}  // namespace
}  // namespace orvo::monitor
