// The window's card-payment component: the window's choices and answers reach it through ITEF,
// and a payment manager of the test support answers it in the folder the settings name.
#include "monitor/tef/componente_tef.h"

#include <gtest/gtest.h>

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

// The fiscal printer as the window sees it: its state and its totals.
class ImpressoraFiscal : public IECF {
 public:
  void SetModelo(int32_t) override {}
  void SetPorta(const std::string&) override {}
  void SetTimeOut(int32_t) override {}
  void SetIntervaloAposComando(int32_t) override {}
  void SetPaginaDeCodigo(int32_t) override {}
  bool Ativo() const override { return true; }
  void Ativar() override {}
  double Subtotal() override { return subtotal; }
  double TotalPago() override { return pago; }
  TOrvoECFEstado Estado() override { return estado; }

  double subtotal = 0, pago = 0;
  TOrvoECFEstado estado = TOrvoECFEstado::estLivre;
};

class ComponenteTEF : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string() + "/");
    auto e = std::make_unique<ImpressoraFiscal>();
    ecf = e.get();
    monitor.OrvoECF1 = std::move(e);
    RegistrarComponenteTEF(monitor);
    tef = dynamic_cast<TTEFDoMonitor*>(monitor.OrvoTEFD1.get());
    monitor.VigiarPasta = false;
    monitor.FormCreate();
  }

  orvo::testing::TempDir dir;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  ImpressoraFiscal* ecf = nullptr;
  TTEFDoMonitor* tef = nullptr;
};

TEST_F(ComponenteTEF, ManagerAndInitialisationThroughTheWindow) {
  ASSERT_NE(tef, nullptr);
  EXPECT_EQ(monitor.OrvoTEFD1->GPAtual(), TOrvoTEFDTipo::gpPayGo);
  EXPECT_FALSE(monitor.OrvoTEFD1->TefClassInicializado());

  // The settings' folder is the managers' root; the window's answers reach the component.
  orvo::testing::WriteFileBytes(dir.path() / "Vestrel_DFe.ini",
                                "[SAT]\r\nTEFPasta=" + (dir.path() / "troca").string() + "\r\nTEFTempoLimite=30\r\n");
  monitor.OrvoNFeMonitorINI = (dir.path() / "Vestrel_DFe.ini").string();
  monitor.LerIni();
  EXPECT_EQ(tef->Componente.TempoLimiteResposta, 30);
  monitor::teste::GerenciadorTEFArquivos gerenciador(dir.path() / "troca", {});
  tef->Componente.Troca.Config.Dormir = [&](int ms) { gerenciador.Dormir(ms); };
  tef->Componente.Troca.Config.Agora = [&] { return 46000.5 + gerenciador.RelogioMs() / 86400000.0; };
  tef->Componente.OnExibeMsg = [](orvo::tef::TOrvoTEFDOperacaoMensagem, const std::string&, int&) {};
  tef->Componente.Inicializar(orvo::tef::TOrvoTEFDTipo::gpTefDial);
  EXPECT_EQ(monitor.OrvoTEFD1->GPAtual(), TOrvoTEFDTipo::gpTefDial);
  EXPECT_TRUE(monitor.OrvoTEFD1->TefClassInicializado());
  EXPECT_EQ(gerenciador.Headers(), std::vector<std::string>{"ATV"});

  struct { TOrvoECFEstado estado; char letra; } estados[] = {
      {TOrvoECFEstado::estVenda, 'V'}, {TOrvoECFEstado::estPagamento, 'P'}, {TOrvoECFEstado::estLivre, 'L'},
      {TOrvoECFEstado::estNaoFiscal, 'N'}, {TOrvoECFEstado::estRelatorio, 'R'},
  };
  for (const auto& c : estados) {
    ecf->estado = c.estado;
    EXPECT_EQ(tef->Componente.EstadoECF(), c.letra);
  }
  ecf->subtotal = 50;
  ecf->pago = 12.5;
  EXPECT_DOUBLE_EQ(tef->Componente.InfoECFAsDouble(orvo::tef::TOrvoTEFDInfoECF::ineSubTotal), 37.5);
}

}  // namespace
}  // namespace orvo::monitor
