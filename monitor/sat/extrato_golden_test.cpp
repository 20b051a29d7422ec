// monitor/sat/extrato_golden_test.cpp — the CF-e receipt as the monitor prints it for the reprint
// command "SAT.imprimir": the monitor started over a program folder with the settings file
// `make run` writes plus three quantity decimals, its receipt as the start left it, the job sent to
// a print sink that keeps its first page. The page is checked against its reviewed golden
// picture in monitor/sat/testdata, every text inside its box, and its barcodes and QR code as
// zbarimg decodes them (`make golden` remakes the picture).
#include <gtest/gtest.h>

#include <string>

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/sat/comando_sat.h"
#include "monitor/sat/respostas_sat_test_support.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formularios_test_support.h"
#include "sat/cfe_teste.h"
#include "sat/sat_modelos.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::reports::testing::ConferirFormulario;
using orvo::reports::testing::ImpressoraDeImagens;
using orvo::testing::WriteFileBytes;

// A sale whose items name themselves at length and whose rice is weighed: the descriptions the
// line cannot hold whole, a quantity with three decimals.
void VendaComDescricoesLongas(orvo::sat::TCFe& cfe) {
  orvo::sat::teste::PreencherVenda(cfe);
  auto& arroz = cfe.Det[0]->Prod;
  arroz.xProd = "Arroz tipo 1 agulhinha a granel";
  arroz.uCom = "KG";
  arroz.qCom = 0.735;
  arroz.vUnCom = 5.98;
  arroz.vProd = 4.4;
  cfe.Det[2]->Prod.xProd = "Instalação e configuração de rede sem fio com dois pontos de acesso";
}

TEST(ExtratoSATDoMonitor, LongDescriptionsWrapAndQuantitiesTakeTheSettingsDecimals) {
  ASSERT_TRUE(report::testing::kTestFontsInUse);
  orvo::sat::RegistrarModelosSAT();
  orvo::testing::TempDir dir;
  orvo::testing::SatStub stub;
  DefinirPastaDoPrograma(dir.path().string());
  const rtl::TLocalClock relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 1, 15, 10, 0, 0, 0); });
  ImpressoraDeImagens impressora;
  report::ScopedPrintSink trocado{impressora};
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  monitor.VigiarPasta = false;
  monitor.ListarImpressoras = [] { return std::vector<std::string>{"Padrao"}; };
  RegistrarComandoSAT(monitor, teste::ExtratoDoRolo());
  // "DecimaisQTD" 1: three decimals of quantities.
  WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\nImpressora=Padrao\r\n"
                                          "[DANFE]\r\nDecimaisQTD=1\r\n[SAT]\r\nNomeDLL=" +
                                              stub.Caminho() + "\r\n");
  monitor.FormCreate();
  monitor.DoOrvoTimer();

  orvo::sat::TCFe cfe;
  VendaComDescricoesLongas(cfe);
  WriteFileBytes(dir / "cfe.xml", cfe.GerarXML(false));
  WriteFileBytes(dir / "ENTNFE.TXT", "SAT.imprimir(" + (dir / "cfe.xml").string() + ")");
  monitor.DoOrvoTimer();
  EXPECT_EQ(orvo::testing::ReadFileBytes(dir / "SAINFE.TXT"), "OK CFe\r\n");
  rtl::SetLocalClock(relogio);
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  // The key of this test sale has 43 digits: the key prints without its barcodes, the QR code
  // carries it.
  ConferirFormulario(impressora.Trabalhos[0], "monitor/sat/testdata/extrato_venda.png",
                     "QR-Code:" + cfe.infCFe.ID.substr(3) + "|20240503143015|196.39|12345678000195|" +
                         cfe.ide.assinaturaQRCODE + "\n");
}

}  // namespace
}  // namespace orvo::monitor
