// The window's multi-provider NFS-e component as the program installs it: the settings the
// program loads at start reach it, so a municipality it does not know is reported at start and
// one of its table starts quietly, the monitor answering commands either way.
#include <gtest/gtest.h>

#include <string>

#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;

TEST(NFSePrograma, TheStartSettingsReachTheMultiProviderComponent) {
  const std::string desconhecido = "Código do Município [9999999] não Encontrado.";
  struct Caso {
    std::string municipio, usar_padrao_nac;
    bool erro;
  };
  for (const Caso& caso : {Caso{"9999999", "1", true}, Caso{"3550308", "1", false},
                           // The older component takes the municipality on the other path.
                           Caso{"9999999", "0", false}}) {
    SCOPED_TRACE(caso.municipio + " UsarPadraoNac=" + caso.usar_padrao_nac);
    MonitorProgram monitor;
    monitor.Set("NFSe", "CodMunicipio", caso.municipio);
    monitor.Set("NFSe", "UsarPadraoNac", caso.usar_padrao_nac);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
    const std::string relatos = monitor.Output() + Texto(monitor.Log());
    EXPECT_EQ(relatos.find(desconhecido) != std::string::npos, caso.erro) << relatos;
    EXPECT_EQ(monitor.Stop(), "");
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
