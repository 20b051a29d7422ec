// An NFS-e of an IPM city on one machine: the local homologation service (the program of `make
// sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor program
// started after it with the municipality set to the service's IPM city; the example RPS the
// service writes, sent by command file with the synchronous method, goes as IPM's unit send,
// signed, with the login of the form, and is issued; the same RPS again is refused by the city as
// already issued; the exchange in LOG.TXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/ipm/cidade_ipm_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeIpmHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's changes to what the service wrote: the shop is in the IPM city; the synchronous
    // method.
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeIpmDeTeste::kCodigoMunicipio);
    monitor.Set("NFSe", "MetodoEnvio", "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Enviar() {
    const orvo::testing::CommandExchange troca = monitor.Command(
        "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-ipm-exemplo.ini").string()) + ",1)");
    EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
    return std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeIpmHomologacaoPrograma, TheExampleIsIssuedOnceByTheCity) {
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-ipm-exemplo.ini")), kFormularioIpm);

  const std::string emitida = Enviar();
  EXPECT_EQ(Valor(emitida, "Sucesso"), "1") << emitida;
  EXPECT_EQ(Valor(emitida, "Numero"), "701") << emitida;

  // The city keeps what it issued: the same RPS is refused with its own code.
  const std::string repetida = Enviar();
  EXPECT_EQ(Valor(repetida, "Sucesso"), "0") << repetida;
  EXPECT_NE(repetida.find("00170"), std::string::npos) << repetida;
  EXPECT_NE(repetida.find("RPS 423 série 1 já convertido na NFS-e 701."), std::string::npos) << repetida;
}

// A form that leaves its login out is sent with the login of the [NFSe] settings (user, and the
// password kept scrambled): the city takes it and issues the note.
TEST(NFSeIpmLoginDasConfiguracoesPrograma, AFormWithoutItsLoginGoesWithTheSettingsLogin) {
  using Cidade = nfse::teste::CidadeIpmDeTeste;
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "CodMunicipio", Cidade::kCodigoMunicipio);
  monitor.Set("NFSe", "MetodoEnvio", "0");
  monitor.Set("NFSe", "WSUsuario", Cidade::kUsuario);
  rtl::TMemIniFile embaralhada("");
  GravarIniEmbaralhado(embaralhada, "NFSe", "WSSenha", kChaveEmbaralhamentoPadrao, Cidade::kSenha);
  monitor.Set("NFSe", "WSSenha", embaralhada.ReadString("NFSe", "WSSenha", ""));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const std::string formulario =
      std::regex_replace(std::string(kFormularioIpm), std::regex("UsuarioWeb=[^\r]*\r\nSenhaWeb=[^\r]*\r\n"), "");
  ASSERT_EQ(formulario.find("Web="), std::string::npos);
  const fs::path arquivo = monitor / "rps-sem-login.ini";
  orvo::testing::WriteFileBytes(arquivo, formulario);
  const orvo::testing::CommandExchange troca = monitor.Command("NFSE.CriarEnviar(" + Aspas(arquivo.string()) + ",1)");
  const std::string resposta = std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  EXPECT_EQ(Valor(resposta, "Sucesso"), "1") << resposta;
  EXPECT_EQ(Valor(resposta, "Numero"), "701") << resposta;
}

}  // namespace
}  // namespace orvo::monitor::teste
