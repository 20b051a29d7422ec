// monitor/nfe/monitor_nfe.h — the NFE handler's part of the main window: the NF-e component
// ("OrvoNFe1") kept for the whole run, its two DANFE printers and its NFC-e receipt printer, the
// monthly fiscal archive and its scheduler, the loaders of the NF-e document kinds, and the
// resend of the NF-e queued in contingency. RegistrarComandoNFe (comando_nfe.h) attaches it;
// the configuration loads, the start-up and the resend timer of the shell reach it through
// TParteMonitor.
#pragma once
#include <memory>
#include <string>

#include "monitor/core/componente_adiado.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/parte_monitor.h"
#include "monitor/nfe/do_nfp.h"
#include "nfe/danfe_nfe_classes.h"
#include "nfe/orvo_nfe.h"

namespace orvo::nfe {
class TConfiguracoesNFe;
}

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class TMonitorNFe : public TParteMonitor {
 public:
  explicit TMonitorNFe(TfrmOrvoNfeMonitor& monitor);
  ~TMonitorNFe() override;
  TMonitorNFe(const TMonitorNFe&) = delete;
  TMonitorNFe& operator=(const TMonitorNFe&) = delete;

  // The NF-e component and its configuration, which every configuration load sets. The
  // component is made at its first use (`*ComponenteNFe`, `ComponenteNFe->`, ConfiguracoesNFe():
  // an NF-e command, the console's, a question asked of it), holding every setting given until
  // then (componente_adiado.h).
  TComponenteAdiado<orvo::nfe::TOrvoNFe> ComponenteNFe;
  orvo::nfe::TConfiguracoesNFe& ConfiguracoesNFe();
  // The two NF-e DANFE printers; the first is the NF-e component's.
  std::unique_ptr<orvo::nfe::TOrvoNFeDANFEClass> OrvoNFeDANFeRL1 = std::make_unique<orvo::nfe::TOrvoNFeDANFEClass>();
  std::unique_ptr<orvo::nfe::TOrvoNFeDANFEClass> OrvoNFeDANFeRL2 = std::make_unique<orvo::nfe::TOrvoNFeDANFEClass>();
  // The NFC-e receipt printer, attached to the NF-e component by the commands that print an
  // NFC-e; the program puts the receipt form's printer here (tests put a fake one).
  std::unique_ptr<orvo::nfe::TOrvoNFeDANFCEClass> OrvoNFeDANFCeFortes1 =
      std::make_unique<orvo::nfe::TOrvoNFeDANFCEClass>();
  // The options of both NF-e DANFE printers: a pre-printed form shows no billing block and
  // never the payments.
  void ConfiguraDANFe();

  // ---- Monthly fiscal archive ---------------------------------------------------------------
  // The archive (DoNFP); the first tick runs one scheduled attempt and then starts the
  // scheduler timer `AgendadorNFP`, whose every tick (120000 ms) runs another.
  std::unique_ptr<TDoNFP> DoNFP;
  void AgendadorNFPTimer();
  bool AgendadorNFPAtivo() const { return FAgendadorNFPAtivo; }

  // ---- TParteMonitor ------------------------------------------------------------------------
  // The NF-e configuration from the general, web-service, folder and certificate settings and
  // the schema folder; the DANFE printers' logo, pre-printed form, margins, decimals and PDF
  // folder. A margin that is not a number ends the load.
  void AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) override;
  void AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) override;
  void NumeroSerieAlterado() override;
  void IniciarMonitoramento() override;
  void Finalizar() override;
  // While the NF-e emission form is contingency the queue waits.
  bool AguardarContingencia() override;
  // Sends, one by one, the queued NF-e not yet accepted, each as it was stored (synchronously,
  // batch 1). A document refused as a duplicate is marked sent once a query finds it
  // authorised. A queued document that cannot be read, or whose send fails (the service out
  // of reach, an environment other than the configured one), is reported, stays queued and
  // the pass goes on; false then when a send failed, so the shell tries again later. Each
  // outcome goes to the answer pane, the command log and the resend's own file
  // (kArquivoReenvioContingencia), never to a terminal's answer file.
  bool ReenviarContingencia() override;

 private:
  bool AutorizacaoRecuperada(const std::string& chave, std::string& registro);
  // One outcome of the resend under "envio_contingencia": pane, log and the resend's file.
  void RegistrarReenvio(const std::string& resultado);
  void AplicarMargensEDecimaisDANFe();

  TfrmOrvoNfeMonitor& FMonitor;
  TEventLoop::TimerId FAgendadorNFP = 0;
  bool FAgendadorNFPAtivo = false;
};

// The file in the program folder where the contingency resend appends the outcome of each
// document it sends (dated, under "envio_contingencia", as the command log has it).
inline constexpr const char* kArquivoReenvioContingencia = "ENVIO_CONTINGENCIA.TXT";

// The NFE handler's part of the window; raises when RegistrarComandoNFe has not attached it.
TMonitorNFe& ParteNFe(const TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
