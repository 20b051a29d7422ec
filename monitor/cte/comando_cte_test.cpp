// "setformaemissao" while the settings say to ignore the emission form of commands (a choice of
// the console only, which every configuration load clears): nothing changes and nothing is saved.
#include "monitor/cte/comando_cte.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/config/cte_configuracoes.h"
#include "cte/messages/cte_inut.h"
#include "cte/orvo_cte.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/cte/monitor_cte.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

// The window with its CT-e part, in a program folder of its own (the earlier one back afterwards).
struct JanelaComCTe {
  struct Pasta {
    Pasta() { DefinirPastaDoPrograma(programa.path().string()); }
    ~Pasta() { DefinirPastaDoPrograma(anterior); }
    orvo::testing::TempDir programa;
    std::string anterior = PastaDoPrograma();
  } pasta;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  JanelaComCTe() {
    RegistrarComandoCTe(monitor);
    monitor.OrvoNFeMonitorINI = (pasta.programa / "Vestrel_DFe.ini").string();
  }
};

TEST(ComandoCTe, TheIgnoredEmissionFormChangesNothing) {
  {
    JanelaComCTe janela;
    TfrmOrvoNfeMonitor& monitor = janela.monitor;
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
        {false, "X", "Parâmetro 1 (forma de emissão)=\"X\": não é um número inteiro", orvo::dfe::TOrvoTipoEmissao::teNormal, false},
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
}

}  // namespace
}  // namespace orvo::monitor

namespace orvo::monitor {
namespace {

// The CT-e voiding request a parameter carries, as XML text or as its file, loads into the
// component's voiding object (it used to answer "Carregamento de inutilização do CTe não
// disponível"); a file that is not there is reported, never taken as loaded.
TEST(CarregarDFeCTe, TheVoidingRequestLoadsFromTextOrFileIntoTheComponent) {
  {
    JanelaComCTe janela;
    TfrmOrvoNfeMonitor& monitor = janela.monitor;
    const orvo::testing::TempDir& programa = janela.pasta.programa;
    orvo::cte::TinutCTe& inut = ParteCTe(monitor).ComponenteCTe->InutCTe();
    orvo::cte::TinutCTe pedido;
    pedido.tpAmb = orvo::dfe::TOrvoTipoAmbiente::taHomologacao;
    pedido.cUF = 35;
    pedido.ano = 2026;
    pedido.CNPJ = "11222333000181";
    pedido.modelo = 57;
    pedido.serie = 1;
    pedido.nCTIni = 10;
    pedido.nCTFin = 20;
    pedido.xJust = "Numeracao pulada por falha no sistema";
    pedido.Versao = "4.00";
    ASSERT_TRUE(pedido.GerarXML()) << pedido.Gerador.ListaDeAlertas.Text();
    const std::string xml = pedido.Gerador.ArquivoFormatoXML;
    const std::string arquivo = (programa / "35261122233300018157001000000010000000020-ped-inu.xml").string();
    orvo::testing::WriteFileBytes(arquivo, xml);

    std::string caminho = "antes";
    monitor.CarregarDFe(xml, caminho, TDFeCarregar::tDFeInutCTe);
    EXPECT_EQ(inut.nCTFin, 20);
    EXPECT_EQ(caminho, "antes");

    inut.nCTFin = 0;
    monitor.CarregarDFe(arquivo, caminho, TDFeCarregar::tDFeInutCTe);
    EXPECT_EQ(inut.nCTFin, 20);
    EXPECT_EQ(inut.ID, pedido.ID);
    EXPECT_EQ(caminho, arquivo);

    const std::string ausente = (programa / "nao-existe-inu.xml").string();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { monitor.CarregarDFe(ausente, caminho, TDFeCarregar::tDFeInutCTe); }),
              "Arquivo " + ausente + " não encontrado.");
    EXPECT_EQ(caminho, arquivo);
  }
}

}  // namespace
}  // namespace orvo::monitor
