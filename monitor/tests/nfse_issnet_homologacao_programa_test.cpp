// An NFS-e of an ISSNet city on ABRASF 2.04 on one machine: the local homologation service (the
// program of `make sefaz-teste`, run with --configurar on the monitor's program folder) and the
// monitor program started after it with the municipality set to the service's ISSNet city; the
// example RPS the service writes sent by command file, valid against ISSNet's 2.04 schema, issued
// as the city's first NFS-e and saved; sent again, refused with the city's code for an RPS already
// issued; the exchange in LOG.TXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/issnet/cidade_issnet_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeISSNetHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's one change to what the service wrote: the shop is in the ISSNet city.
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeISSNetDeTeste::kCodigoMunicipio);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  orvo::testing::CommandExchange Enviar() {
    return monitor.Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-issnet-exemplo.ini").string()) +
                           ",1)");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeISSNetHomologacaoPrograma, TheExampleIsIssuedSavedAndNotIssuedTwice) {
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-issnet-exemplo.ini")), kFormularioISSNet);

  const orvo::testing::CommandExchange primeira = Enviar();
  const std::string resposta = std::regex_replace(Texto(primeira.Answer), std::regex(" *= "), "=");
  EXPECT_NE(resposta.find("\r\nSucesso=1\r\n"), std::string::npos) << resposta;
  EXPECT_EQ(Valor(resposta, "Numero"), "1") << resposta;
  const std::string arquivo = Valor(resposta, "Arquivo");
  ASSERT_FALSE(arquivo.empty()) << resposta;
  const std::string nota = ReadFileBytes(monitor / arquivo);
  // The city's NFS-e holds the RPS as ISSNet's layout writes it, the taker "&" escaped once.
  EXPECT_TRUE(std::regex_search(nota, std::regex("<(\\w+:)?Numero>1</(\\w+:)?Numero>"))) << nota;
  EXPECT_NE(nota.find("Maria &amp; Filhos"), std::string::npos) << nota;
  EXPECT_NE(nota.find("<TomadorServico>"), std::string::npos) << nota;
  EXPECT_NE(Texto(primeira.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(primeira.Log);

  const std::string repetida = std::regex_replace(Texto(Enviar().Answer), std::regex(" *= "), "=");
  EXPECT_NE(repetida.find("\r\nSucesso=0\r\n"), std::string::npos) << repetida;
  EXPECT_NE(repetida.find(nfse::teste::CidadeISSNetDeTeste::kRpsJaInformado), std::string::npos) << repetida;
}

}  // namespace
}  // namespace orvo::monitor::teste
