// The README's three city examples (Ginfes, ISSFortaleza and SpeedGov, each numbering its notes
// from 1) run one after the other in one program folder, as a shop that moves its monitor between
// municipalities does: three notes saved, each under a name of its own, none replacing another.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/issfortaleza/cidade_issfortaleza_test_support.h"
#include "nfse/providers/speedgov/cidade_speedgov_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeTresCidadesHomologacaoPrograma : public LoteAbrasf1NaHomologacao {};

TEST_F(NFSeTresCidadesHomologacaoPrograma, TheReadmesThreeCitiesInOneFolderLeaveThreeNotes) {
  const struct {
    std::string municipio, formulario, tomador;
  } exemplos[] = {
      {nfse::teste::CidadeGinfes::kCodigoIBGE, "nfse-ginfes.ini", "Maria da Silva &amp; Filhos"},
      {nfse::teste::CidadeFortaleza::kCodigoIBGE, "nfse-fortaleza.ini", "Ana Lima &amp; Filhos"},
      {nfse::teste::CidadeSpeedGov::kCodigoIBGE, "nfse-speedgov.ini", "Joana Souza &amp; Irmaos"},
  };
  Iniciar(exemplos[0].municipio);
  std::set<std::string> arquivos;
  for (const auto& e : exemplos) {
    SCOPED_TRACE(e.formulario);
    if (!monitor.Running() || e.municipio != exemplos[0].municipio) {
      // The shop's next municipality: the monitor started again on it.
      ASSERT_EQ(monitor.Stop(), "");
      monitor.Set("NFSe", "CodMunicipio", e.municipio);
      ASSERT_TRUE(monitor.Start()) << monitor.Output();
    }
    const std::string resposta = Enviar(e.formulario);
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log() << servico.Saida();
    EXPECT_EQ(Valor(resposta, "Numero"), "1") << resposta;
    arquivos.insert(Valor(resposta, "Arquivo"));
  }
  ASSERT_EQ(arquivos.size(), 3u);
  // Each note intact, with its own taker; and its name says whose and where it is.
  for (const auto& e : exemplos) {
    bool achada = false;
    for (const std::string& arquivo : arquivos) {
      const std::string nome = fs::path(arquivo).filename().string();
      if (nome.find("-" + e.municipio + "-") == std::string::npos) continue;
      achada = true;
      EXPECT_EQ(nome.rfind("11222333000181-" + e.municipio + "-", 0), 0u) << nome;
      EXPECT_NE(ReadFileBytes(monitor / arquivo).find(e.tomador), std::string::npos) << arquivo;
    }
    std::string nomes;
    for (const std::string& arquivo : arquivos) nomes += " " + arquivo;
    EXPECT_TRUE(achada) << e.municipio << ":" << nomes;
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
