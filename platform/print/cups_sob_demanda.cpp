// platform/print/cups_sob_demanda.cpp — the CUPS client library opened when the print service is
// first asked something, not at program start (platform/dynlib/lazy_library.h): with the TLS,
// Kerberos, D-Bus and service-discovery libraries it brings it is a quarter of what the program
// would otherwise load. The printed forms (platform/report) and the raw jobs call CUPS through
// these.
#include <cups/cups.h>

#include "platform/dynlib/lazy_library.h"

namespace {
orvo::dynlib::BibliotecaSobDemanda biblioteca_cups(ORVO_SO_CUPS);
}  // namespace

ORVO_FUNCAO_SOB_DEMANDA_4(biblioteca_cups, cupsAddOption)
ORVO_FUNCAO_SOB_DEMANDA_4(biblioteca_cups, cupsCancelJob2)
ORVO_FUNCAO_SOB_DEMANDA_5(biblioteca_cups, cupsCreateJob)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsEncryption)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, cupsFinishDocument)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, cupsFreeDests)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, cupsFreeOptions)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, cupsGetDests2)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_cups, cupsGetNamedDest)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsLastError)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsLastErrorString)
ORVO_FUNCAO_SOB_DEMANDA_6(biblioteca_cups, cupsPrintFile2)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsServer)
ORVO_FUNCAO_SOB_DEMANDA_6(biblioteca_cups, cupsStartDocument)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_cups, cupsWriteRequestData)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpClose)
ORVO_FUNCAO_SOB_DEMANDA_8(biblioteca_cups, httpConnect2)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, ippPort)
