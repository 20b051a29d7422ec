// An NFS-e of a city on ABRASF 2.04 on one machine, for each such city of the local homologation
// service (Giss, ISSNet): the service (the program of `make sefaz-teste`, run with --configurar on
// the monitor's program folder) and the monitor program started after it with the municipality set
// to that city; the example RPS the service writes sent by command file, checked against the
// city's schemas, issued as the city's first NFS-e and saved; sent again, refused with the city's
// code for an RPS already issued; the exchange in LOG.TXT.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/giss/cidade_giss_test_support.h"
#include "nfse/providers/issnet/cidade_issnet_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

struct CidadeAbrasf2 {
  const char* nome;
  const char* codigoMunicipio;
  const char* exemplo;          // the example form the service writes
  const char* formulario;       // what that form must hold
  const char* rpsJaInformado;   // the city's code for an RPS already issued
  const char* numeroDaNota;     // the RPS number as the city's NFS-e holds it
};

const CidadeAbrasf2 kCidades[] = {
    {"Giss", nfse::teste::CidadeGissDeTeste::kCodigoMunicipio, "nfse-giss-exemplo.ini", kFormularioGiss,
     nfse::teste::CidadeGissDeTeste::kRpsJaInformado, "<Numero>1</Numero>"},
    // ISSNet's layout may write the RPS's elements with a prefix.
    {"ISSNet", nfse::teste::CidadeISSNetDeTeste::kCodigoMunicipio, "nfse-issnet-exemplo.ini", kFormularioISSNet,
     nfse::teste::CidadeISSNetDeTeste::kRpsJaInformado, "<(\\w+:)?Numero>1</(\\w+:)?Numero>"},
};

class NFSeAbrasf2HomologacaoPrograma : public ::testing::TestWithParam<CidadeAbrasf2> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's one change to what the service wrote: the shop is in that city.
    monitor.Set("NFSe", "CodMunicipio", GetParam().codigoMunicipio);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  orvo::testing::CommandExchange Enviar() {
    return monitor.Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo(GetParam().exemplo).string()) + ",1)");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_P(NFSeAbrasf2HomologacaoPrograma, TheExampleIsIssuedSavedAndNotIssuedTwice) {
  const CidadeAbrasf2& cidade = GetParam();
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo(cidade.exemplo)), std::string(cidade.formulario));

  const orvo::testing::CommandExchange primeira = Enviar();
  const std::string resposta = std::regex_replace(Texto(primeira.Answer), std::regex(" *= "), "=");
  EXPECT_NE(resposta.find("\r\nSucesso=1\r\n"), std::string::npos) << resposta;
  EXPECT_EQ(Valor(resposta, "Numero"), "1") << resposta;
  const std::string arquivo = Valor(resposta, "Arquivo");
  ASSERT_FALSE(arquivo.empty()) << resposta;
  const std::string nota = ReadFileBytes(monitor / arquivo);
  // The city's NFS-e holds the RPS as it was sent, the taker "&" escaped once.
  EXPECT_TRUE(std::regex_search(nota, std::regex(cidade.numeroDaNota))) << nota;
  EXPECT_NE(nota.find("Maria &amp; Filhos"), std::string::npos) << nota;
  EXPECT_NE(nota.find("<TomadorServico>"), std::string::npos) << nota;
  EXPECT_NE(Texto(primeira.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(primeira.Log);

  const std::string repetida = std::regex_replace(Texto(Enviar().Answer), std::regex(" *= "), "=");
  EXPECT_NE(repetida.find("\r\nSucesso=0\r\n"), std::string::npos) << repetida;
  EXPECT_NE(repetida.find(cidade.rpsJaInformado), std::string::npos) << repetida;
}

// A city whose web-service password is the shop's municipal registration: the RPS the monitor
// saves keeps the registration (the layout carries no password, so nothing in it is masked).
TEST_P(NFSeAbrasf2HomologacaoPrograma, TheSavedRpsKeepsADataThatReadsAsThePassword) {
  // An RPS number of this run's own (the saved file is named by it, in a folder other tests of the
  // same program write into at the same time).
  const std::string numero = std::to_string(700000 + getpid() % 100000);
  std::string formulario =
      std::regex_replace(std::string(GetParam().formulario), std::regex("\\[pre\\]"), "SenhaWeb=12345\r\n[pre]");
  formulario = std::regex_replace(formulario, std::regex("\\[ide\\]\r\nNumero=[0-9]+"), "[ide]\r\nNumero=" + numero);
  ASSERT_NE(formulario.find("[ide]\r\nNumero=" + numero + "\r\n"), std::string::npos) << formulario;
  ASSERT_NE(formulario.find("SenhaWeb=12345\r\n[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\n"), std::string::npos);
  const fs::path arquivo = monitor / "rps-senha-im.ini";
  orvo::testing::WriteFileBytes(arquivo, formulario);
  // The RPS goes under the program folder's "Docs", never beside the executable (a folder every
  // monitor started from it would share, and an installed program's user may not write).
  const fs::path docs = monitor / "Docs";
  const fs::path junto_do_executavel = fs::path(orvo::testing::MonitorProgramPath()).parent_path() / "Docs";
  const auto antes = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  const orvo::testing::CommandExchange troca = monitor.Command("NFSE.CriarEnviar(" + Aspas(arquivo.string()) + ",1)");
  const std::string resposta = std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  ASSERT_NE(resposta.find("\r\nSucesso=1\r\n"), std::string::npos) << resposta;
  // The RPS's file: "<issuer>-<municipality>-<number>-<series>-rps.xml".
  const std::regex doRps("^(?:[0-9]+-){0,2}" + numero + "(?:-[0-9A-Za-z]+)?-rps\\.xml$");
  std::vector<std::string> salvos;
  for (const auto& e : fs::recursive_directory_iterator(docs))
    if (e.is_regular_file() && std::regex_match(e.path().filename().string(), doRps) && e.last_write_time() >= antes)
      salvos.push_back(ReadFileBytes(e.path()));
  ASSERT_EQ(salvos.size(), 1u);
  if (fs::exists(junto_do_executavel)) {
    for (const auto& e : fs::recursive_directory_iterator(junto_do_executavel)) {
      EXPECT_FALSE(e.is_regular_file() && std::regex_match(e.path().filename().string(), doRps))
          << "saved beside the executable: " << e.path();
    }
  }
  EXPECT_TRUE(std::regex_search(salvos[0], std::regex("<(\\w+:)?InscricaoMunicipal>12345</"))) << salvos[0];
  EXPECT_EQ(salvos[0].find("********"), std::string::npos) << salvos[0];
}

INSTANTIATE_TEST_SUITE_P(Cidades, NFSeAbrasf2HomologacaoPrograma, ::testing::ValuesIn(kCidades),
                         [](const ::testing::TestParamInfo<CidadeAbrasf2>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
