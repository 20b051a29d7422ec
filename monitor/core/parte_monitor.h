// monitor/core/parte_monitor.h — how a command handler joins the monitor besides the routing of
// its object: the part it attaches to the main window (its component and printers, kept for the
// whole run) and the hooks through which the shell's own steps reach that part. The shell names
// no family; a handler's registration (`Registrar<Objeto>` in monitor/<object>/, one call in
// monitor/main.cpp) attaches its part with TfrmOrvoNfeMonitor::AdicionarParte and its commands
// with TfrmOrvoNfeMonitor::RegistrarExecutor.
//
// A new handler (CT-e, MDF-e, SAT, NFS-e...) overrides only the hooks its component needs; the
// others do nothing.
#pragma once

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::monitor {

// The four library choices of the certificate page, in the order a configuration load gives
// each one to every component before the next one.
enum class TEscolhaBiblioteca { SSLLib, SSLXmlSignLib, SSLCryptLib, SSLHttpLib };
inline constexpr TEscolhaBiblioteca kOrdemDasBibliotecas[] = {
    TEscolhaBiblioteca::SSLLib, TEscolhaBiblioteca::SSLXmlSignLib, TEscolhaBiblioteca::SSLCryptLib,
    TEscolhaBiblioteca::SSLHttpLib};

// The points of a configuration load (TfrmOrvoNfeMonitor::LerIni) where a part applies the
// settings just read to its component, in the order the load reaches them. An exception a part
// raises ends the load there, as any conversion error of the load does.
enum class TEtapaConfiguracao {
  Geral,         // after the general settings (emission form, saving)
  WebService,    // after the web-service settings
  Logos,         // after the logo settings, before the CF-e receipt's logo is loaded
  DANFE,         // after the DANFE settings (pre-printed form)
  Margens,       // after the fiscal-archive settings: the printers' margins and decimals
  Arquivos,      // after the folder settings
  Certificado,   // after the certificate settings, before the NFS-e components take theirs
  Schemas,       // after the CF-e receipt's printer: the schema folder
  Impressoras,   // last, before the scale: the PDF folder of the printers
};

// A handler's part of the main window.
class TParteMonitor {
 public:
  virtual ~TParteMonitor() = default;

  // One step of a configuration load; `ini` is the file being read.
  virtual void AplicarConfiguracao(TEtapaConfiguracao /*etapa*/, const orvo::rtl::TMemIniFile& /*ini*/) {}
  // One library choice of the certificate page (during a load, each choice reaches every part
  // before the NFS-e components).
  virtual void AplicarEscolhaBiblioteca(TEscolhaBiblioteca /*escolha*/) {}
  // The certificate's serial number of the settings changed.
  virtual void NumeroSerieAlterado() {}
  // The first tick of the command timer, after the configuration is read; an exception is
  // reported with the other start-up errors and the start goes on.
  virtual void IniciarMonitoramento() {}
  // The window is destroyed: the part's timers stop.
  virtual void Finalizar() {}

  // The contingency queue of the local database (table `nfe_contingencia`): whether the
  // documents it holds must still wait (their emission form is contingency), and one pass that
  // sends the pending ones, each answered under "envio_contingencia". The part that issues
  // the queued documents answers; the others leave them alone.
  virtual bool AguardarContingencia() { return false; }
  virtual bool ReenviarContingencia() { return false; }
};

}  // namespace orvo::monitor
