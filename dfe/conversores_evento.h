// dfe/conversores_evento.h — the event converters of the CT-e, MDF-e and BP-e families: each
// gives the event type of a six-digit event code among its family's event types. Some codes
// stand for different events in different families ("110112" closes an MDF-e but cancels an
// NF-e by substitution), so each family reads with its own converter; all of them are
// registered by RegistrarConversoresDeEvento (qzd_conversao.h) with the NF-e one.
#pragma once
#include <string_view>

#include "dfe/dfe_conversao.h"

namespace orvo::dfe {

// The event type of a code of the family (letter case ignored), with ok true; any other code
// gives teNaoMapeado with ok false ("-99999" gives it with ok true).
TOrvoTipoEvento TextoParaTipoEventoCTe(bool& ok, std::string_view s);
TOrvoTipoEvento TextoParaTipoEventoMDFe(bool& ok, std::string_view s);
TOrvoTipoEvento TextoParaTipoEventoBPe(bool& ok, std::string_view s);

}  // namespace orvo::dfe
