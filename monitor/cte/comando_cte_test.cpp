// "setformaemissao" while the settings say to ignore the emission form of commands (a choice of
// the console only, which every configuration load clears): nothing changes and nothing is saved.
#include "monitor/cte/comando_cte.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/config/cte_configuracoes.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/cte/monitor_cte.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

TEST(ComandoCTe, TheIgnoredEmissionFormChangesNothing) {
  orvo::testing::TempDir programa;
  const std::string anterior = PastaDoPrograma();
  DefinirPastaDoPrograma(programa.path().string());
  {
    TEventLoop loop;
    TfrmOrvoNfeMonitor monitor(loop);
    RegistrarComandoCTe(monitor);
    monitor.OrvoNFeMonitorINI = (programa / "Vestrel_DFe.ini").string();
    const auto& geral = ParteCTe(monitor).ComponenteCTe->Configuracoes().Geral();
    const struct {
      bool ignorar;
      const char* parametro;
      const char* erro;  // the failure's text; empty: none
      orvo::dfe::TOrvoTipoEmissao forma;
      bool salvo;
    } casos[] = {
        {true, "5", "", orvo::dfe::TOrvoTipoEmissao::teNormal, false},
        {true, "X", "", orvo::dfe::TOrvoTipoEmissao::teNormal, false},
        {false, "X", "Forma de Emissão Inválida: 1", orvo::dfe::TOrvoTipoEmissao::teNormal, false},
        {false, "5", "", orvo::dfe::TOrvoTipoEmissao::teFSDA, true},
    };
    for (const auto& c : casos) {
      monitor.Controles.cbModoEmissao = c.ignorar;
      TOrvoNFeCTeCmd cmd;
      cmd.SetComando(std::string("CTE.SetFormaEmissao(") + c.parametro + ")");
      std::string erro;
      try {
        ProcessarComandoCTe(cmd, monitor);
      } catch (const std::exception& e) {
        erro = e.what();
      }
      EXPECT_EQ(erro, c.erro) << c.parametro;
      EXPECT_EQ(cmd.Resposta(), "") << c.parametro;
      EXPECT_EQ(geral.FormaEmissao, c.forma) << c.parametro;
      EXPECT_EQ(std::filesystem::exists(monitor.OrvoNFeMonitorINI), c.salvo) << c.parametro;
    }
  }
  DefinirPastaDoPrograma(anterior);
}

}  // namespace
}  // namespace orvo::monitor
