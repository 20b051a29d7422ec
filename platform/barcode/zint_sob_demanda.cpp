// platform/barcode/zint_sob_demanda.cpp — zint opened when the first barcode is encoded, not at
// program start (platform/dynlib/lazy_library.h).
#include <zint.h>

#include "platform/dynlib/lazy_library.h"

namespace {
orvo::dynlib::BibliotecaSobDemanda biblioteca_zint(ORVO_SO_ZINT);
}  // namespace

ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_zint, ZBarcode_Create)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_zint, ZBarcode_Delete)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_zint, ZBarcode_Encode)
