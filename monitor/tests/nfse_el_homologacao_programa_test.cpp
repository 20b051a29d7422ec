// An NFS-e of an EL city on one machine: the local homologation service (the program of `make
// sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor program
// started after it with the municipality set to the service's EL city; the example RPS the service
// writes, sent by command file as a batch, goes between a login with the form's password and the
// logout, and is received; the same RPS again is refused by the city as already issued; the
// password appears in no line of LOG.TXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/el/cidade_el_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeELHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's changes to what the service wrote: the shop is in the EL city, which takes
    // batches (the asynchronous send).
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeELDeTeste::kCodigoMunicipio);
    monitor.Set("NFSe", "MetodoEnvio", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Enviar(std::string& log) {
    const orvo::testing::CommandExchange troca = monitor.Command(
        "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-el-exemplo.ini").string()) + ",1)");
    log = Texto(troca.Log);
    EXPECT_NE(log.find("NFSE.CriarEnviar"), std::string::npos) << log;
    return std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeELHomologacaoPrograma, TheExampleIsReceivedOnceByTheCity) {
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-el-exemplo.ini")), kFormularioEL);

  std::string log;
  const std::string recebida = Enviar(log);
  EXPECT_EQ(Valor(recebida, "Sucesso"), "1") << recebida;
  EXPECT_EQ(Valor(recebida, "Protocolo"), "PROT1") << recebida;
  EXPECT_EQ(log.find("s3nha"), std::string::npos) << log;

  // The city keeps what it received: the same RPS is refused with its own code.
  const std::string repetida = Enviar(log);
  EXPECT_EQ(Valor(repetida, "Sucesso"), "0") << repetida;
  EXPECT_NE(repetida.find("E10"), std::string::npos) << repetida;
  EXPECT_NE(repetida.find("RPS 424 ja informado na NFS-e 1001"), std::string::npos) << repetida;
  EXPECT_EQ(log.find("s3nha"), std::string::npos) << log;
}

}  // namespace
}  // namespace orvo::monitor::teste
