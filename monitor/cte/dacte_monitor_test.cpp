// monitor/cte/dacte_monitor_test.cpp — the DACTE as the monitor prints it for "CTE.ImprimirDACTe":
// the monitor started over a program folder with the settings file `make run` writes, its DACTE
// printer as the start left it; the command always previews, so its first page is the preview
// PDF's, rendered by pdftoppm: the preview named by the CT-e's key, the page's access-key barcode
// decoding, a party without an address complement printed without an empty part.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/cte/comando_cte.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formularios_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::reports::testing::CodigosDeBarras;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

TEST(DACTeDoMonitor, ThePreviewIsNamedByTheKeyAndItsBarcodeDecodes) {
  ASSERT_TRUE(report::testing::kTestFontsInUse);
  const std::filesystem::path amostra =
      orvo::testing::SharedDataDir() / "samples/cte/sped-da/cte_hom_com_prot.xml";
  ASSERT_TRUE(std::filesystem::exists(amostra)) << amostra;
  orvo::testing::TempDir dir;
  const std::string anterior = PastaDoPrograma();
  DefinirPastaDoPrograma(dir.path().string());
  const rtl::TLocalClock relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 6, 1, 9, 8, 7, 0); });
  {
    report::SetPreviewFolder(dir / "previa");
    TEventLoop loop;
    TfrmOrvoNfeMonitor monitor{loop};
    monitor.VigiarPasta = false;
    monitor.ListarImpressoras = [] { return std::vector<std::string>{"Padrao"}; };
    RegistrarComandoCTe(monitor);
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n");
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    WriteFileBytes(dir / "ENTNFE.TXT", "CTE.ImprimirDACTe(\"" + amostra.string() + "\")");
    orvo::testing::WithTimeZone("America/Sao_Paulo", [&] { monitor.DoOrvoTimer(); });
    EXPECT_EQ(ReadFileBytes(dir / "SAINFE.TXT"), "OK: Dacte Impresso com sucesso\r\n");
    // The preview is named by the CT-e's key.
    const std::filesystem::path previa = dir / "previa" / "41181028796029000140570260000000081486169211-cte.pdf";
    ASSERT_TRUE(std::filesystem::exists(previa)) << previa;
    const auto r = orvo::testing::RunCommand("pdftoppm -r 150 -png -f 1 -l 1 -singlefile '" + previa.string() + "' '" +
                                             (dir / "pagina").string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string png = ReadFileBytes(dir / "pagina.png");
    EXPECT_EQ(CodigosDeBarras(png), "CODE-128:41181028796029000140570260000000081486169211\n");
    const std::string texto = orvo::testing::CommandOutput("pdftotext -l 1 '" + previa.string() + "' -");
    EXPECT_NE(texto.find("RUA GUERINO BORBA, 10 - SAO MIGUEL"), std::string::npos) << texto;
    EXPECT_EQ(texto.find(" -  - "), std::string::npos) << texto;
  }
  report::SetPreviewFolder("");
  rtl::SetLocalClock(relogio);
  DefinirPastaDoPrograma(anterior);
}

}  // namespace
}  // namespace orvo::monitor
