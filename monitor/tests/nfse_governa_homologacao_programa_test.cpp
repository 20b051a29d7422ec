// An NFS-e of a Governa city on one machine: the local homologation service (the program of
// `make sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor
// program started after it with the municipality set to the service's Governa city; the example
// RPS the service writes sent by command file reaches the city through the municipality table
// with the issuer's access key of the monitor's settings. Without the key the send is refused by
// the monitor before anything goes out; a wrong key is the city's refusal. The key stands in clear
// neither in LOG.TXT nor in any file of the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;
using Cidade = nfse::teste::CidadeGovernaDeTeste;

// The key as the settings keep it: scrambled behind the mark "crypt:".
std::string ChaveEmbaralhada(const std::string& chave) {
  rtl::TMemIniFile ini("");
  GravarIniEmbaralhadoComMarca(ini, "NFSe", "WSChaveAcesso", kChaveEmbaralhamentoPadrao, chave);
  return ini.ReadString("NFSe", "WSChaveAcesso", "");
}

// Every file the monitor has below its folder (links left alone, and the local service's own
// folder "sefaz-teste", which is the city's) that holds the text.
std::vector<std::string> ArquivosCom(const fs::path& pasta, const std::string& texto) {
  std::vector<std::string> achados;
  for (auto it = fs::recursive_directory_iterator(pasta); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_symlink() || it->path() == pasta / "sefaz-teste") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && ReadFileBytes(it->path()).find(texto) != std::string::npos)
      achados.push_back(it->path().lexically_relative(pasta).string());
  }
  return achados;
}

class NFSeGovernaHomologacaoPrograma : public ::testing::Test {
 protected:
  // The user's changes to what the service wrote: the shop is in the Governa city, which takes
  // batches (the asynchronous send), with the access key `chave` (none when empty).
  void Iniciar(const std::string& chave) {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "CodMunicipio", Cidade::kCodigoMunicipio);
    monitor.Set("NFSe", "MetodoEnvio", "1");
    if (!chave.empty()) monitor.Set("NFSe", "WSChaveAcesso", ChaveEmbaralhada(chave));
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Enviar() {
    const orvo::testing::CommandExchange troca = monitor.Command(
        "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo("nfse-governa-exemplo.ini").string()) + ",1)");
    EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
    return std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeGovernaHomologacaoPrograma, TheKeyOfTheSettingsReachesTheCityAndStaysSecret) {
  Iniciar(Cidade::kChaveAcesso);
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-governa-exemplo.ini")), kFormularioGoverna);
  const std::string resposta = Enviar();
  // The city compares the key it received with its own: only the right one passes.
  EXPECT_EQ(Valor(resposta, "Sucesso"), "1") << resposta;
  EXPECT_EQ(resposta.find("Chave de acesso"), std::string::npos) << resposta;
  EXPECT_EQ(monitor.Log().find(Cidade::kChaveAcesso), std::string::npos);
  EXPECT_EQ(ArquivosCom(monitor.Folder(), Cidade::kChaveAcesso), std::vector<std::string>{});
}

TEST_F(NFSeGovernaHomologacaoPrograma, WithoutTheKeyTheMonitorRefusesBeforeSending) {
  Iniciar("");
  const std::string resposta = Enviar();
  EXPECT_EQ(Valor(resposta, "Sucesso"), "0") << resposta;
  // The component's own codes answer as "999", the code leading the message.
  EXPECT_EQ(Valor(resposta, "Codigo"), "999") << resposta;
  EXPECT_EQ(Valor(resposta, "Mensagem"), "X124 - Emitente.WSChaveAcesso não informada.") << resposta;
  // Nothing went out: no request was saved for the send.
  EXPECT_EQ(ArquivosCom(monitor.Folder(), "tsChvAcs"), std::vector<std::string>{});
}

TEST_F(NFSeGovernaHomologacaoPrograma, AWrongKeyIsTheCitysRefusal) {
  Iniciar("chave-de-outro-emitente");
  const std::string resposta = Enviar();
  EXPECT_EQ(Valor(resposta, "Sucesso"), "0") << resposta;
  EXPECT_EQ(Valor(resposta, "Mensagem"), "E - Chave de acesso inválida.") << resposta;
  EXPECT_EQ(monitor.Log().find("chave-de-outro-emitente"), std::string::npos);
  EXPECT_EQ(ArquivosCom(monitor.Folder(), "chave-de-outro-emitente"), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvo::monitor::teste
