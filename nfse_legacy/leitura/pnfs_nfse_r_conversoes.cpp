#include "nfse_legacy/leitura/pnfs_nfse_r_conversoes.h"

#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy::leitura {

Currency TextoParaMoedaLeitura(std::string_view texto) { return foundation::ConverterTextoEmFloatEstrito(texto); }

double TextoParaFloatLeitura(std::string_view texto) { return foundation::ConverterTextoEmFloatEstrito(texto); }

TDateTime HojeLeitura() { return rtl::Date(); }

}  // namespace orvo::nfse_legacy::leitura
