// An NFS-e of the Barueri city on one machine: the local homologation service (the program of
// `make sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor
// program started after it with the municipality set to the service's Barueri city; the example
// RPS the service writes, sent by command file as a remittance file, passes the city's record
// checks and is taken with a remittance protocol, whose status the monitor asks at once (the city
// has imported it: situation "1", which the monitor's asynchronous road reports as not yet
// processed, with the protocol); the exchange in LOG.TXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/issbarueri/cidade_issbarueri_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeBarueriHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's changes to what the service wrote: the shop is in Barueri, which takes
    // remittances (the asynchronous send).
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeBarueriDeTeste::kCodigoMunicipio);
    monitor.Set("NFSe", "MetodoEnvio", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeBarueriHomologacaoPrograma, TheExampleRemittanceIsTakenByTheCity) {
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-barueri-exemplo.ini")), kFormularioBarueri);

  const orvo::testing::CommandExchange troca = monitor.Command(
      "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-barueri-exemplo.ini").string()) + ",1)");
  const std::string resposta = Texto(troca.Answer);
  // Taken and imported (a refused file would be the city's code, "900" for a record of another
  // length): the return file the situation query named brings the note, saved in the folder.
  const std::string limpa = std::regex_replace(resposta, std::regex(" *= "), "=");
  EXPECT_EQ(Valor(limpa, "Sucesso"), "1") << resposta;
  EXPECT_EQ(Valor(limpa, "Numero"), "000001") << resposta;
  ASSERT_FALSE(Valor(limpa, "Arquivo").empty()) << resposta;
  EXPECT_TRUE(fs::is_regular_file(monitor.Folder() / Valor(limpa, "Arquivo"))) << resposta;
  EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
}

}  // namespace
}  // namespace orvo::monitor::teste
