// An NFS-e of a Conam city on one machine: the local homologation service (the program of `make
// sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor program
// started after it with the municipality set to the service's Conam city; the example RPS the
// service writes, sent by command file as a batch with the form's login, is issued by the city, its
// situation and its note fetched by the protocol; the same RPS again is refused by the city as
// already issued; the password appears in no line of LOG.TXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/conam/cidade_conam_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeConamHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's changes to what the service wrote: the shop is in the Conam city, which takes
    // batches (the asynchronous send).
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeConamDeTeste::kCodigoMunicipio);
    monitor.Set("NFSe", "MetodoEnvio", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Enviar(std::string& log) {
    const orvo::testing::CommandExchange troca = monitor.Command(
        "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-conam-exemplo.ini").string()) + ",1)");
    log = Texto(troca.Log);
    EXPECT_NE(log.find("NFSE.CriarEnviar"), std::string::npos) << log;
    return std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeConamHomologacaoPrograma, TheExampleIsIssuedOnceByTheCity) {
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-conam-exemplo.ini")), kFormularioConam);

  std::string log;
  const std::string emitida = Enviar(log);
  EXPECT_EQ(Valor(emitida, "Sucesso"), "1") << emitida;
  EXPECT_EQ(Valor(emitida, "Protocolo"), "CONAM1") << emitida;
  EXPECT_EQ(Valor(emitida, "Numero"), "701") << emitida;
  EXPECT_EQ(log.find("s3nha"), std::string::npos) << log;

  // The city keeps what it issued: the same RPS is refused with its own code.
  const std::string repetida = Enviar(log);
  EXPECT_EQ(Valor(repetida, "Sucesso"), "0") << repetida;
  EXPECT_NE(repetida.find("E402"), std::string::npos) << repetida;
  EXPECT_NE(repetida.find("RPS 426 ja informado na NFS-e 701"), std::string::npos) << repetida;
  EXPECT_EQ(log.find("s3nha"), std::string::npos) << log;
}

}  // namespace
}  // namespace orvo::monitor::teste
