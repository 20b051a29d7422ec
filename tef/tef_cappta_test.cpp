#include "tef/tef_cappta.h"

#include <gtest/gtest.h>

#include "tef/biblioteca_fake_test_support.h"
#include "tef/ecf_simulado_test_support.h"
#include "tef/orvo_tefd.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

using teste::BibliotecaFake;
using teste::ECFSimulado;

const std::string kPastaCappta = ORVO_FAKE_CAPPTA;
const std::string kSemReimprimir = ORVO_FAKE_CAPPTA_SEM_REIMPRIMIR;
std::string ArquivoCappta(const std::string& pasta) { return pasta + "/Cappta.Gp.Api.Com.dll"; }

TEST(TOrvoTEFDCappta, LibraryNameAndActivation) {
  TOrvoTEFD tef;
  auto* g = dynamic_cast<TOrvoTEFDCappta*>(tef.Gerenciador(TOrvoTEFDTipo::gpCappta));
  ASSERT_NE(g, nullptr);
  const std::pair<const char*, const char*> casos[] = {
      {"", "Cappta.Gp.Api.Com.dll"}, {"  /opt/cappta  ", "/opt/cappta/Cappta.Gp.Api.Com.dll"},
      {"/opt/cappta/", "/opt/cappta/Cappta.Gp.Api.Com.dll"}};
  for (const auto& [pasta, nome] : casos) {
    g->PathDLL = pasta;
    EXPECT_EQ(g->NomeDaBiblioteca(), nome) << pasta;
  }
  try {
    g->AtivarGP();
    FAIL();
  } catch (const EOrvoTEFDErro& e) {
    EXPECT_EQ(std::string(e.what()), "Cappta não pode ser ativado localmente");
  }
}

TEST(TOrvoTEFDCappta, BindsTheNineNamesAndNeverCallsThem) {
  testing::TempDir dir;
  TOrvoTEFD tef;
  ECFSimulado ecf;
  ecf.Ligar(tef);
  tef.SetPathBackup(dir.path().string());
  auto* g = dynamic_cast<TOrvoTEFDCappta*>(tef.Gerenciador(TOrvoTEFDTipo::gpCappta));
  ASSERT_NE(g, nullptr);
  BibliotecaFake variante(ArquivoCappta(kSemReimprimir)), completa(ArquivoCappta(kPastaCappta));

  g->PathDLL = kSemReimprimir;
  try {
    g->Inicializar();
    FAIL();
  } catch (const EOrvoTEFDErro& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao carregar a função:ReimprimirUltimoCupom de: Cappta.Gp.Api.Com.dll");
  }
  EXPECT_FALSE(g->Inicializado());
  for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(g->Vinculado(i)) << i;
  EXPECT_FALSE(g->Vinculado(8));

  g->PathDLL = kPastaCappta;
  g->Inicializar();
  EXPECT_TRUE(g->Inicializado());
  EXPECT_TRUE(g->Vinculado(8));
  EXPECT_TRUE(variante.Chamadas().empty());
  EXPECT_TRUE(completa.Chamadas().empty());

  variante.Fechar();
  completa.Fechar();
  g->DesInicializar();
  EXPECT_FALSE(BibliotecaFake::Carregada(ArquivoCappta(kSemReimprimir)));
  EXPECT_FALSE(BibliotecaFake::Carregada(ArquivoCappta(kPastaCappta)));
}

}  // namespace
}  // namespace orvo::tef
