// monitor/tef/componente_tef.h — the card-payment component of the main window: the window
// answers its printer and screen questions through ITEF, whose events the component's own
// events reach, and the window's choices (the current manager) reach the component. The shared
// folder of the payment managers is the one the SAT handler's card payments use: section "SAT",
// `TEFPasta` (empty: "C" in the program folder) and `TEFTempoLimite` (seconds of the reply wait).
#pragma once
#include "monitor/core/componentes_monitor.h"
#include "tef/orvo_tefd.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// The component behind the window's ITEF: the two lists of manager types, questions and
// operations are in the same order, so each value maps to the one of the same position.
class TTEFDoMonitor : public ITEF {
 public:
  TTEFDoMonitor();
  TOrvoTEFDTipo GPAtual() const override;
  bool TefClassInicializado() const override;

  orvo::tef::TOrvoTEFD Componente;
};

// Attaches the card-payment component to the window (its ITEF) with the part that configures it.
void RegistrarComponenteTEF(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
