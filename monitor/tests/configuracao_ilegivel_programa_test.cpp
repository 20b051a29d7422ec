// The monitor's own settings file with values that do not read, through the program: the start
// names each section and key, in Portuguese, on its error output and in its log, and ends with the
// exit status of a refused configuration without taking a command; a reading again of such a file
// is refused and the settings in force stay as they were.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/ini_files.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;
namespace fs = std::filesystem;

std::string Erro(const TChaveNumericaConfiguracao& c) {
  return "[" + std::string(c.secao) + "] " + std::string(c.chave) + "=\"sete\": ";
}

// The value the program's settings file holds now.
std::string NoArquivo(const MonitorProgram& monitor, const char* secao, const char* chave) {
  return orvo::rtl::TMemIniFile((monitor / "Vestrel_DFe.ini").string()).ReadString(secao, chave, "(ausente)");
}

// A start on a file whose web-service environment is no number ends at once: nothing is answered,
// not even a command already waiting, and the status is the one the service unit does not restart on.
TEST(ConfiguracaoIlegivelPrograma, TheStartEndsNamingTheValueAndAnswersNothing) {
  MonitorProgram monitor;
  monitor.Set("WebService", "Ambiente", "x");
  orvo::testing::WriteFileBytes(monitor / "ENTNFE.TXT", "NFE.Ativo\r\n");
  ASSERT_TRUE(monitor.Launch());
  const int status = monitor.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << monitor.Output();
  EXPECT_EQ(WEXITSTATUS(status), kCodigoSaidaConfiguracaoIlegivel);
  const std::string mensagem =
      "Configuração não lida (Vestrel_DFe.ini): [WebService] Ambiente=\"x\": não é um número inteiro. O monitor não "
      "foi iniciado: corrija o arquivo e inicie-o de novo.";
  EXPECT_NE(monitor.Output().find(mensagem), std::string::npos) << monitor.Output();
  EXPECT_EQ(monitor.Output().find("Aguardando comandos"), std::string::npos) << monitor.Output();
  EXPECT_NE(monitor.Log().find("[WebService] Ambiente=\"x\": n\xe3o \xe9 um n\xfamero inteiro"), std::string::npos)
      << monitor.Log();
  EXPECT_TRUE(fs::exists(monitor / "ENTNFE.TXT"));
  EXPECT_FALSE(fs::exists(monitor / "SAINFE.TXT"));
}

// A wait for the payment manager of no time or less is no setting the monitor runs with: the start
// ends naming it, never a wait that ends at once or one of some other length.
TEST(ConfiguracaoIlegivelPrograma, ATEFWaitOfNoTimeEndsTheStartNamingIt) {
  for (const char* valor : {"0", "-30"}) {
    SCOPED_TRACE(valor);
    MonitorProgram monitor;
    monitor.Set("SAT", "TEFTempoLimite", valor);
    ASSERT_TRUE(monitor.Launch());
    const int status = monitor.WaitForExit(std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << monitor.Output();
    EXPECT_EQ(WEXITSTATUS(status), kCodigoSaidaConfiguracaoIlegivel);
    const std::string mensagem = "Configuração não lida (Vestrel_DFe.ini): [SAT] TEFTempoLimite=\"" +
                                 std::string(valor) + "\": fora de 1 a 3600.";
    EXPECT_NE(monitor.Output().find(mensagem), std::string::npos) << monitor.Output();
    EXPECT_EQ(monitor.Output().find("Aguardando comandos"), std::string::npos) << monitor.Output();
  }
}

// A damaged lock hash is never taken for no lock (the settings pages open without their password):
// the start ends naming it.
TEST(ConfiguracaoIlegivelPrograma, ADamagedLockHashEndsTheStartNamingIt) {
  MonitorProgram monitor;
  monitor.Set("VestrelNFe", "HashSenha", "ZZ41076643");
  ASSERT_TRUE(monitor.Launch());
  const int status = monitor.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << monitor.Output();
  EXPECT_EQ(WEXITSTATUS(status), kCodigoSaidaConfiguracaoIlegivel);
  EXPECT_NE(monitor.Output().find("Configuração não lida (Vestrel_DFe.ini): [VestrelNFe] HashSenha=\"ZZ41076643\": não é "
                                  "um número inteiro (a senha das configurações). O monitor não foi iniciado"),
            std::string::npos)
      << monitor.Output();
  EXPECT_EQ(monitor.Output().find("Aguardando comandos"), std::string::npos) << monitor.Output();
}

// Every numeric key of the settings holding a value that reads as no number of any kind is named
// by the one refused start.
TEST(ConfiguracaoIlegivelPrograma, EveryKeyThatDoesNotReadIsNamedAtTheStart) {
  MonitorProgram monitor;
  for (const TChaveNumericaConfiguracao& c : ChavesNumericasDaConfiguracao())
    monitor.Set(std::string(c.secao), std::string(c.chave), "sete");
  ASSERT_TRUE(monitor.Launch());
  const int status = monitor.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << monitor.Output();
  EXPECT_EQ(WEXITSTATUS(status), kCodigoSaidaConfiguracaoIlegivel);
  const std::string saida = monitor.Output();
  for (const TChaveNumericaConfiguracao& c : ChavesNumericasDaConfiguracao())
    EXPECT_NE(saida.find(Erro(c)), std::string::npos) << Erro(c) << "\n" << saida;
}

// A reading again (NFE.LerIni) of a file that no longer reads is refused naming the value; the next
// commands run on the settings in force: the environment stays homologation, the DANFE copies two.
TEST(ConfiguracaoIlegivelPrograma, AReadingAgainThatDoesNotReadKeepsTheSettingsInForce) {
  MonitorProgram monitor;
  monitor.Set("WebService", "Ambiente", "1");
  monitor.Set("DANFE", "Copias", "2");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  monitor.Set("WebService", "Ambiente", "0x");
  monitor.Set("DANFE", "Copias", "tres");
  monitor.WriteSettings();
  EXPECT_EQ(Texto(monitor.Command("NFE.LerIni").Answer),
            "ERRO: Configuração não lida (Vestrel_DFe.ini): [WebService] Ambiente=\"0x\": não é um número inteiro; "
            "[DANFE] Copias=\"tres\": não é um número inteiro. A configuração em vigor não mudou.");
  EXPECT_EQ(Texto(monitor.Command("NFE.Ativo").Answer).substr(0, 3), "OK:");
  // A settings command saves what is in force: the file reads again, with the environment given.
  EXPECT_EQ(Texto(monitor.Command("NFE.SetAmbiente(2)").Answer), "OK: ");
  EXPECT_EQ(NoArquivo(monitor, "WebService", "Ambiente"), "1");
  EXPECT_EQ(NoArquivo(monitor, "DANFE", "Copias"), "2");
  EXPECT_TRUE(Texto(monitor.Command("NFE.LerIni").Answer).starts_with("OK:"));
  // A settings command whose value does not read is refused naming it, and saves nothing.
  EXPECT_EQ(Texto(monitor.Command("NFE.SetAmbiente(dois)").Answer),
            "ERRO: Parâmetro 1 (ambiente)=\"dois\": não é um número inteiro");
  EXPECT_EQ(Texto(monitor.Command("NFE.SetAmbiente(3)").Answer), "ERRO: Ambiente Inválido.");
  EXPECT_EQ(NoArquivo(monitor, "WebService", "Ambiente"), "1");
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
