// monitor/tef/componente_tef.h — the card-payment component of the main window: the window
// answers its printer and screen questions through ITEF, whose events the component's own
// events reach, and the window's choices (the current manager) reach the component. The shared
// folder of the payment managers is the one the SAT handler's card payments use: section "SAT",
// `TEFPasta` (empty: "C" in the program folder) and `TEFTempoLimite` (seconds of the reply wait).
//
// The window never starts a payment manager itself and finishes the receipt of a card payment on
// its own (no automatic activation, no automatic finishing); the component writes its log to
// "LOGTEF.TXT" in the program folder. What the component shows the operator (its messages, the
// payments it undoes) goes to the window's log and answer pane.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "monitor/core/componente_adiado.h"
#include "monitor/core/componentes_monitor.h"
#include "platform/rtl/date_time.h"
#include "tef/orvo_tefd.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// The component's log file in the program folder.
inline constexpr const char* kArquivoLogTEF = "LOGTEF.TXT";

// The component behind the window's ITEF: the two lists of manager types, questions and
// operations are in the same order, so each value maps to the one of the same position.
class TTEFDoMonitor : public ITEF {
 public:
  TTEFDoMonitor();
  TOrvoTEFDTipo GPAtual() const override;
  bool TefClassInicializado() const override;

  // The console's card-payment test on the window's printer: a one-item receipt of 33,00 paid
  // by card through the TEF-dial manager. Gives the outcome of an approved payment ("TEF
  // aprovado" with the network and NSU); raises with the outcome otherwise (declined with the
  // manager's text, no reply, an unreadable reply, the payment undone), the receipt cancelled
  // when the card was not taken. The outcome is this press's card's only: a payment an interrupted
  // run left and that is settled first is told on a line of its own (OnAviso).
  std::string PagarCupomDeTeste(IECF& ecf);
  // The card payment of the test's receipt, once confirmed, is cancelled at its manager (CNC)
  // before the receipt is; a cancellation the manager does not approve raises and the receipt
  // stays.
  std::string CancelarCartaoDoUltimoCupom() override;

  // Made the first time it is needed (a card payment, the console's test, the payments an
  // interrupted run left to settle): a shop that takes no card never makes it.
  TComponenteAdiado<orvo::tef::TOrvoTEFD> Componente;
  // What the component told the operator (its messages, the payments it undid), for the window.
  std::function<void(const std::string& texto)> OnAviso;

 private:
  // The component's settings and events, given to it when it is made.
  void Ligar(orvo::tef::TOrvoTEFD& c, const std::string& arquivo_log);
  void Avisar(const std::string& texto);
  // Initialises the TEF-dial manager, settling what an interrupted run left pending (its undos
  // told as such, and kept out of the press's outcome).
  void AcertarPendentesAnteriores();

  std::mutex FMutex;  // guards what follows: the component's events run on the device thread
  std::vector<std::string> FMensagens;    // the messages of the payment in progress
  std::vector<std::string> FDesfeitas;    // the payments undone, "Rede: … NSU: …"
  // While the payments left pending (by a run that was interrupted) are settled: none is the press's own.
  bool FAcertandoPendentes = false;
  // The amount of the card being cancelled: the cancellation's reply need not carry it.
  std::optional<double> FValorEmCancelamento;
  std::vector<std::string> FConfirmadas;  // the payments confirmed, "Rede: … NSU: …"
  // The card payment confirmed on the last receipt the test made, still to be cancelled with it.
  struct TCartaoConfirmado {
    std::string Rede, NSU, CodigoAutorizacao;
    rtl::TDateTime DataHora = 0;
    double Valor = 0;
  };
  std::optional<TCartaoConfirmado> FUltimoCartao;
};

// Attaches the card-payment component to the window (its ITEF) with the part that configures it.
void RegistrarComponenteTEF(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
