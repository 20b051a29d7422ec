// An NFS-e of a Governa city on one machine: the local homologation service (the program of
// `make sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor
// program started after it with the municipality set to the service's Governa city; the example
// RPS the service writes sent by command file reaches the city through the municipality table,
// the issuer's registration and the file version accepted, and is refused for the access key the
// monitor's settings cannot carry; the exchange in LOG.TXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeGovernaHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's changes to what the service wrote: the shop is in the Governa city, which takes
    // batches (the asynchronous send).
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeGovernaDeTeste::kCodigoMunicipio);
    monitor.Set("NFSe", "MetodoEnvio", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeGovernaHomologacaoPrograma, TheExampleReachesTheCityWhichRefusesTheMissingKey) {
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-governa-exemplo.ini")), kFormularioGoverna);

  const orvo::testing::CommandExchange troca = monitor.Command(
      "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-governa-exemplo.ini").string()) + ",1)");
  const std::string resposta = std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  EXPECT_EQ(Valor(resposta, "Sucesso"), "0") << resposta;
  // The registration and the file version passed the city's checks: only the key is refused,
  // with the entry's flag as the code.
  EXPECT_EQ(Valor(resposta, "Mensagem"), "E - Chave de acesso inválida.") << resposta;
  EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
}

}  // namespace
}  // namespace orvo::monitor::teste
