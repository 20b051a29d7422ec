// monitor/mdfe/monitor_mdfe.h — the MDFE handler's part of the main window: the MDF-e component
// ("OrvoMDFe1") kept for the whole run, set by every configuration load at the points where the
// other components take the same settings. No DAMDFE printer is linked yet: a print asked of
// the component raises "Componente DAMDFE não associado.".
#pragma once
#include <memory>

#include "mdfe/orvo_mdfe.h"
#include "monitor/core/parte_monitor.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class TMonitorMDFe : public TParteMonitor {
 public:
  explicit TMonitorMDFe(TfrmOrvoNfeMonitor& monitor);

  std::unique_ptr<orvo::mdfe::TOrvoMDFe> ComponenteMDFe = std::make_unique<orvo::mdfe::TOrvoMDFe>();

  // The general settings (emission form, saving, save folder), the connection to the tax
  // services, the folders every load fixes (MDF-e and event files in the documents folder, by
  // month and emission date, neither by model nor by CNPJ, without the literal), the
  // certificate and the schema folder ("schemas" in the program folder).
  void AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) override;
  void AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) override;
  void NumeroSerieAlterado() override;

 private:
  TfrmOrvoNfeMonitor& FMonitor;
};

// The MDFE handler's part of the window; raises when RegistrarComandoMDFe has not attached it.
TMonitorMDFe& ParteMDFe(const TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
