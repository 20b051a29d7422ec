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

ORVO_FUNCAO_SOB_DEMANDA_4(biblioteca_cups, cupsCancelJob2)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_cups, cupsDoRequest)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsEncryption)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, cupsGetResponse)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsLastError)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsServer)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, cupsSetPasswordCB2)
ORVO_FUNCAO_SOB_DEMANDA_6(biblioteca_cups, cupsStartDocument)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, cupsUser)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_cups, cupsWriteRequestData)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpAddrFreeList)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_cups, httpAddrGetList)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpAddrLength)
ORVO_FUNCAO_SOB_DEMANDA_8(biblioteca_cups, httpAssembleURI)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpClose)
ORVO_FUNCAO_SOB_DEMANDA_8(biblioteca_cups, httpConnect2)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, httpEncryption)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpError)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpGetFd)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, httpGetField)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpGetRemaining)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, httpGetStatus)
ORVO_FUNCAO_SOB_DEMANDA_4(biblioteca_cups, httpSetTimeout)
ORVO_FUNCAO_SOB_DEMANDA_5(biblioteca_cups, ippAddInteger)
ORVO_FUNCAO_SOB_DEMANDA_6(biblioteca_cups, ippAddString)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, ippDelete)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_cups, ippFindAttribute)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, ippFirstAttribute)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, ippGetGroupTag)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_cups, ippGetInteger)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, ippGetName)
ORVO_FUNCAO_SOB_DEMANDA_3(biblioteca_cups, ippGetString)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, ippGetValueTag)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, ippNewRequest)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_cups, ippNextAttribute)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_cups, ippPort)
