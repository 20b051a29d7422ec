// monitor/core/eventos_da_impressao.cpp — the warnings of the kept events a print could not read.
#include "monitor/core/eventos_da_impressao.h"

#include "monitor/core/nfe_monitor.h"

namespace orvo::monitor {

std::string AvisosDosEventosIlegiveis(TfrmOrvoNfeMonitor& monitor, const orvo::dfe::TEventoSalvo& eventos,
                                      const std::string& documento) {
  std::string avisos;
  for (const std::string& ilegivel : eventos.Ilegiveis) {
    const std::string aviso = "Evento salvo do " + documento + " ilegível, a situação impressa não o considera: " + ilegivel;
    monitor.RegistrarAviso(aviso);
    avisos += "\r\nAviso: " + aviso;
  }
  return avisos;
}

}  // namespace orvo::monitor
