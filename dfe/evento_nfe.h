// dfe/evento_nfe.h — the NF-e event converter the fiscal core holds, registered under the
// family name "NFe" before any document is read.
#pragma once
#include <string_view>

#include "dfe/dfe_conversao.h"

namespace orvo::dfe {

// The NF-e event type of a six-digit event code (letter case ignored), with ok true; a code
// that is no NF-e event gives teNaoMapeado with ok false ("-99999" gives it with ok true).
TOrvoTipoEvento TextoParaTipoEventoNFe(bool& ok, std::string_view s);

}  // namespace orvo::dfe
