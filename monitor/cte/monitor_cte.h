// monitor/cte/monitor_cte.h — the CTE handler's part of the main window: the CT-e component
// ("OrvoCTe1") and its DACTE printer ("OrvoCTeDACTeRL1") kept for the whole run, set by every
// configuration load at the points where the other components take the same settings. The
// component is made at its first use (a CT-e command, the console's, a question asked of it),
// holding every setting given until then (componente_adiado.h). The
// window reaches them through its interfaces: the document e-mail reads the component's list,
// the DACTE step of a load sets the printer, and the component's log lines go to the window's
// component log.
#pragma once
#include <memory>

#include "cte/reports/dacte_rl_class.h"
#include "cte/orvo_cte.h"
#include "monitor/core/componente_adiado.h"
#include "monitor/core/parte_monitor.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class TMonitorCTe : public TParteMonitor {
 public:
  explicit TMonitorCTe(TfrmOrvoNfeMonitor& monitor);
  ~TMonitorCTe() override;

  // Made when first reached (`*ComponenteCTe`, `ComponenteCTe->`).
  TComponenteAdiado<orvo::cte::TOrvoCTe> ComponenteCTe;
  // The DACTE printer the component prints through (made by CriarDACTe).
  std::unique_ptr<orvo::cte::TOrvoCTeDACTeRL> DACTe;

  // The general settings (emission form, saving, save folder), the connection to the tax
  // services, the folders every load fixes (CT-e and event files in the documents folder, by
  // month and emission date, with the literal, neither by model nor by CNPJ), the certificate
  // and the schema folder ("schemas" in the program folder).
  void AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) override;
  void AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) override;
  void NumeroSerieAlterado() override;

 private:
  TfrmOrvoNfeMonitor& FMonitor;
};

// The CTE handler's part of the window; raises when RegistrarComandoCTe has not attached it.
TMonitorCTe& ParteCTe(const TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
