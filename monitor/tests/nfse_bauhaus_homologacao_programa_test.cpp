// An NFS-e of a Bauhaus city on one machine: the local homologation service (the program of
// `make sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor
// program started after it with the municipality set to the service's Bauhaus city; the example
// RPS the service writes, sent by command file, reaches the city through the municipality table
// as a JSON POST with the authorisation key of the settings, and is the city's refusal for a key it
// does not know; without the key the monitor refuses before sending. The exchange in LOG.TXT.
// Bauhaus takes one note per request, so the synchronous send is that one.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeBauhausHomologacaoPrograma : public ::testing::Test {
 protected:
  // The user's changes to what the service wrote: the shop is in the Bauhaus city, with the
  // authorisation key `chave` (none when empty).
  void Iniciar(const std::string& chave) {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeBauhausDeTeste::kCodigoMunicipio);
    if (!chave.empty()) monitor.Set("NFSe", "WSChaveAutoriz", chave);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Enviar(orvo::testing::CommandExchange& troca) {
    troca = monitor.Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-bauhaus-exemplo.ini").string()) +
                            ",1)");
    return std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeBauhausHomologacaoPrograma, TheExampleReachesTheCityWhichRefusesAKeyItDoesNotKnow) {
  Iniciar("chave-que-a-cidade-nao-conhece");
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-bauhaus-exemplo.ini")), kFormularioBauhaus);
  orvo::testing::CommandExchange troca;
  const std::string resposta = Enviar(troca);
  EXPECT_EQ(Valor(resposta, "Sucesso"), "0") << resposta;
  // One note per request (Bauhaus has no synchronous batch), and the city's own refusal, its code
  // the characters 6 to 8 of "NFSE0401".
  EXPECT_NE(resposta.find("Método Executado: Gerar NFSe"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("Código  : 401\r\nMensagem: Chave de autorização inválida."), std::string::npos) << resposta;
  EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
  EXPECT_EQ(monitor.Log().find("chave-que-a-cidade-nao-conhece"), std::string::npos);
}

TEST_F(NFSeBauhausHomologacaoPrograma, WithoutTheKeyTheMonitorRefusesBeforeSending) {
  Iniciar("");
  orvo::testing::CommandExchange troca;
  const std::string resposta = Enviar(troca);
  EXPECT_EQ(Valor(resposta, "Sucesso"), "0") << resposta;
  EXPECT_NE(resposta.find("Código  : X125\r\nMensagem: Emitente.WSChaveAutoriz não informada."), std::string::npos)
      << resposta;
}

}  // namespace
}  // namespace orvo::monitor::teste
