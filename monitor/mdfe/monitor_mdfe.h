// monitor/mdfe/monitor_mdfe.h — the MDFE handler's part of the main window: the MDF-e component
// ("OrvoMDFe1") kept for the whole run, set by every configuration load at the points where the
// other components take the same settings, with its DAMDFE printer linked (damdfe_monitor.h).
// The component is made at its first use (an MDF-e command, the console's, a question asked of
// it), holding every setting given until then (componente_adiado.h).
#pragma once
#include <memory>

#include "mdfe/mdfe_damdfe_class.h"
#include "mdfe/orvo_mdfe.h"
#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/componente_adiado.h"
#include "monitor/core/parte_monitor.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class TMonitorMDFe : public TParteMonitor {
 public:
  explicit TMonitorMDFe(TfrmOrvoNfeMonitor& monitor);
  ~TMonitorMDFe() override;

  // Made when first reached (`*ComponenteMDFe`, `ComponenteMDFe->`).
  TComponenteAdiado<orvo::mdfe::TOrvoMDFe> ComponenteMDFe;
  // The DAMDFE printer linked to the component ("OrvoMDFeDAMDFeRL1"); its printer, copies and
  // protocol keep what the last printing command gave them.
  std::unique_ptr<orvo::mdfe::TOrvoMDFeDAMDFeClass> DAMDFE;
  // How "loadfromfile" sleeps between its looks for the file (the real sleep).
  TDormir Dormir = [](int ms) { orvo::rtl::PauseUnlessInterrupted(ms); };

  // The general settings (emission form, saving, save folder), the connection to the tax
  // services, the folders every load fixes (MDF-e and event files in the documents folder, by
  // month and emission date, neither by model nor by CNPJ, without the literal), the
  // certificate and the schema folder ("schemas" in the program folder). The DAMDFE takes the
  // preview choice ("Mostrar Preview antes da impressão"), the margins of the settings (in
  // centimetres there) and the PDF folder "PDF" in the documents folder.
  void AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) override;
  void AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) override;
  void NumeroSerieAlterado() override;

 private:
  TfrmOrvoNfeMonitor& FMonitor;
};

// The MDFE handler's part of the window; raises when RegistrarComandoMDFe has not attached it.
TMonitorMDFe& ParteMDFe(const TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
