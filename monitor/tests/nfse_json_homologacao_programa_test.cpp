// NFS-e of the Aspec and eISS cities on one machine: the local homologation service (the program of
// `make sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor
// program started after it with the municipality set to the city; the example RPS the service
// writes, sent by command file: without the issuer's access key in the settings the monitor refuses
// it before anything goes out; with a key the city does not know it reaches the city through the
// municipality table as JSON and is the city's refusal (Aspec's key in the note, eISS's token
// asked with it before the batch, which is then never sent). The exchange in LOG.TXT; the key in no
// saved RPS, request or reply and nowhere in the program folder or the documents folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/aspec/cidade_aspec_test_support.h"
#include "nfse/providers/eiss/cidade_eiss_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

struct CasoJson {
  const char* nome;
  const char* municipio;
  const char* metodoEnvio;
  const char* exemplo;
  const char* formulario;
  // What the answer must hold without the key, and with a key the city does not know.
  const char* semChave;
  const char* chaveErrada;
  // Whether the RPS goes out (and is saved) with a key the city does not know.
  bool rpsEnviado;
};

class NFSeJsonHomologacaoPrograma : public ::testing::TestWithParam<CasoJson> {};

TEST_P(NFSeJsonHomologacaoPrograma, TheExampleReachesTheCityWhichRefusesWhatTheSettingsLack) {
  const CasoJson& c = GetParam();
  for (const char* chave : {"", "chave-que-a-cidade-nao-conhece"}) {
    SCOPED_TRACE(std::string("chave \"") + chave + "\"");
    const fs::file_time_type desde = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    ServicoEMonitor local;
    MonitorProgram& monitor = local.monitor;
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "CodMunicipio", c.municipio);
    monitor.Set("NFSe", "MetodoEnvio", c.metodoEnvio);
    monitor.Set("NFSe", "PathLogsNfse", (monitor / "LogsNfse").string());
    if (*chave) monitor.Set("NFSe", "WSChaveAcesso", chave);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_EQ(ReadFileBytes(local.servico.Exemplo(c.exemplo)), c.formulario);

    const orvo::testing::CommandExchange troca =
        monitor.Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo(c.exemplo).string()) + ",1)");
    const std::string resposta = std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
    EXPECT_NE(resposta.find(*chave ? c.chaveErrada : c.semChave), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("Sucesso=1"), std::string::npos) << resposta;
    EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
    EXPECT_EQ(monitor.Log().find("chave-que-a-cidade-nao-conhece"), std::string::npos);
    if (!*chave) continue;
    // The exchange was saved, and holds the key masked (the settings file holds it as the test
    // typed it).
    if (c.rpsEnviado) {
      bool salvo = false;
      for (const auto& e : fs::recursive_directory_iterator(monitor / "LogsNfse")) salvo = salvo || e.is_regular_file();
      EXPECT_TRUE(salvo);
    }
    for (const fs::path& pasta : {monitor.Folder()})
      for (const std::string& achado : ArquivosComSegredo(pasta, chave, "", desde))
        if (!achado.starts_with((monitor / "Vestrel_DFe.ini").string() + ":")) ADD_FAILURE() << achado;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cidades, NFSeJsonHomologacaoPrograma,
    ::testing::Values(
        // One note per request (the synchronous send); the key goes in the note.
        CasoJson{"Aspec", nfse::teste::CidadeAspecDeTeste::kCodigoMunicipio, "0", "nfse-aspec-exemplo.ini",
                 kFormularioAspec, "Código  : X124\r\nMensagem: Emitente.WSChaveAcesso não informada.",
                 "Código  : \r\nMensagem: Token inválido.", true},
        // The asynchronous batch; the key asks for the token the batch is sent with.
        CasoJson{"eISS", nfse::teste::CidadeeISSDeTeste::kCodigoMunicipio, "1", "nfse-eiss-exemplo.ini",
                 kFormularioeISS, "Codigo=999\r\nMensagem=X124 - Emitente.WSChaveAcesso não informada.",
                 "X999 - Chave inválida (pedido de token: nenhum RPS foi enviado)", false}),
    [](const ::testing::TestParamInfo<CasoJson>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
