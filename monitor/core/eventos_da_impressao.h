// monitor/core/eventos_da_impressao.h — what the events the monitor kept for a document tell its
// print: a document printed later from its saved file prints as the kept events leave it (a
// registered cancellation, an MDF-e's closing), on the printer's own flag for that print alone.
#pragma once
#include <string>

#include "dfe/eventos_salvos.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// A printer's flag set for one print and given back however the print ends, so the next print
// is marked only by its own document's events.
class TMarcaDaImpressao {
 public:
  TMarcaDaImpressao(bool& marca, bool valor) : FMarca(marca), FAntes(marca) { marca = valor; }
  ~TMarcaDaImpressao() { FMarca = FAntes; }
  TMarcaDaImpressao(const TMarcaDaImpressao&) = delete;
  TMarcaDaImpressao& operator=(const TMarcaDaImpressao&) = delete;

 private:
  bool& FMarca;
  bool FAntes;
};

// The kept event files of the document that did not read: each logged, and the lines the print's
// answer carries after its success ("\r\nAviso: ..."), so that a print that could not look at
// every kept event does not stand as valid unsaid. Empty when every file read.
std::string AvisosDosEventosIlegiveis(TfrmOrvoNfeMonitor& monitor, const orvo::dfe::TEventoSalvo& eventos,
                                      const std::string& documento);

}  // namespace orvo::monitor
