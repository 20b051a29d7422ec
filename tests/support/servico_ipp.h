// tests/support/servico_ipp.h — a print service (IPP over HTTP) played by a loopback stand-in:
// the operation a request asks for and the service's answer to it, in the protocol's binary form.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/loopback_http.h"

namespace orvo::testing {

// IPP operations a print client sends.
inline constexpr int kIppCreateJob = 0x0005;
inline constexpr int kIppSendDocument = 0x0006;
inline constexpr int kIppCancelJob = 0x0008;
inline constexpr int kIppGetPrinterAttributes = 0x000B;

// The operation of an IPP request (bytes 2 and 3 of its body); -1 for a body too short for one.
int OperacaoIpp(const RecordedRequest& pedido);

// The service's answer to the request: its version and request id, `status` (0: successful-ok),
// the charset and language, and, when given, "job-id" in the job group and "printer-name" in the
// printer group.
CannedResponse RespostaIpp(const RecordedRequest& pedido, uint16_t status, int job_id = 0,
                           const std::string& printer_name = {});

}  // namespace orvo::testing
