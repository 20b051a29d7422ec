// The monitor's own settings file with numbers that do not read, through the program: the start
// says which section and key, in Portuguese, on its console and in its log; the commands are
// refused with the same text until the file reads (nothing is sent on a default taken in silence);
// the keys of the intake's pace take their default with a warning.
#include <gtest/gtest.h>

#include <chrono>

#include <string>

#include "monitor/core/controles_configuracao.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;

// Every numeric key of the settings, but the ports (the console's and the TCP server's: monitors run
// side by side on ports of their own), holding a value that reads as no number of any kind.
std::vector<TChaveNumericaConfiguracao> ChavesDoTeste() {
  std::vector<TChaveNumericaConfiguracao> chaves;
  for (const TChaveNumericaConfiguracao& c : ChavesNumericasDaConfiguracao())
    if (c.chave != "Porta_Console" && c.chave != "TCP_Porta") chaves.push_back(c);
  return chaves;
}

std::string Existe(const MonitorProgram& monitor) {
  return "NFE.FileExists(\"" + (monitor / "Vestrel_DFe.ini").string() + "\")";
}

std::string Erro(const TChaveNumericaConfiguracao& c) {
  return "[" + std::string(c.secao) + "] " + std::string(c.chave) + "=\"sete\": ";
}

TEST(ConfiguracaoIlegivelPrograma, EveryKeyThatDoesNotReadIsNamedAndStopsTheCommandsUntilItReads) {
  MonitorProgram monitor;
  for (const TChaveNumericaConfiguracao& c : ChavesDoTeste()) monitor.Set(std::string(c.secao), std::string(c.chave), "sete");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  // The start's lines may still be on their way to the console when it starts taking commands.
  for (const TChaveNumericaConfiguracao& c : ChavesDoTeste()) monitor.WaitForOutput(Erro(c), std::chrono::seconds(30));
  const std::string inicio = monitor.Output();
  const std::string refusal = Texto(monitor.Command(Existe(monitor)).Answer);
  EXPECT_TRUE(refusal.starts_with("ERRO: Configuração não lida (Vestrel_DFe.ini): ")) << refusal;
  for (const TChaveNumericaConfiguracao& c : ChavesDoTeste()) {
    SCOPED_TRACE(Erro(c));
    EXPECT_NE(inicio.find(Erro(c)), std::string::npos) << inicio;
    EXPECT_EQ(refusal.find(Erro(c)) != std::string::npos, c.bloqueia) << refusal;
    if (!c.bloqueia) {
      EXPECT_NE(inicio.find("Aviso: " + Erro(c)), std::string::npos) << inicio;
    }
  }
  EXPECT_NE(monitor.Log().find("[DANFE] Copias=\"sete\": n\xe3o \xe9 um n\xfamero inteiro"), std::string::npos)
      << monitor.Log();
  // Every family is refused alike; asking whether the monitor runs is not.
  for (const char* comando : {"CTE.StatusServico", "SAT.aberto", "NFSE.CriarEnviar(\"x.ini\",1)", "COB.remessa(x.ini)"}) {
    const std::string resposta = Texto(monitor.Command(comando).Answer);
    EXPECT_TRUE(resposta.starts_with("ERRO: Configuração não lida")) << comando << ": " << resposta;
  }
  EXPECT_EQ(Texto(monitor.Command("NFE.Ativo").Answer).substr(0, 3), "OK:");

  // The file mended and read again: the commands run.
  for (const TChaveNumericaConfiguracao& c : ChavesDoTeste()) monitor.Set(std::string(c.secao), std::string(c.chave), "");
  monitor.Set("DANFE", "Margem", "0,7");
  monitor.WriteSettings();
  const std::string lida = Texto(monitor.Command("NFE.LerIni").Answer);
  EXPECT_TRUE(lida.starts_with("OK: ")) << lida;
  EXPECT_EQ(Texto(monitor.Command(Existe(monitor)).Answer), "OK: ");
  // A reading again that fails stops them again.
  monitor.Set("WebService", "Ambiente", "homologacao");
  monitor.WriteSettings();
  EXPECT_EQ(Texto(monitor.Command("NFE.LerIni").Answer),
            "ERRO: Configuração não lida (Vestrel_DFe.ini): [WebService] Ambiente=\"homologacao\": não é um número "
            "inteiro. Corrija o arquivo e leia a configuração de novo (NFE.LerIni).");
  EXPECT_TRUE(Texto(monitor.Command(Existe(monitor)).Answer).starts_with("ERRO: Configuração não lida"));
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
