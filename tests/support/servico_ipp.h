// tests/support/servico_ipp.h — a print service (IPP over HTTP) played by a loopback stand-in:
// the operation a request asks for and the service's answer to it, in the protocol's binary form.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// A print service that takes the client's request to upgrade the connection to TLS ("OPTIONS *"
// with "Upgrade: TLS/…", as a service whose clients must encrypt answers it) with "101 Switching
// Protocols", and then never speaks TLS: the client's handshake gets no answer. A request without
// the upgrade is read and never answered. Listens on a loopback port of its own until destroyed.
class ServicoIppMudoNoTLS {
 public:
  ServicoIppMudoNoTLS();
  ~ServicoIppMudoNoTLS();
  ServicoIppMudoNoTLS(const ServicoIppMudoNoTLS&) = delete;
  ServicoIppMudoNoTLS& operator=(const ServicoIppMudoNoTLS&) = delete;

  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string Endereco() const;
  // How many upgrades it has accepted (answered 101) so far.
  int Aceitos() const { return aceitos_; }

 private:
  void Atender();

  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> fim_{false};
  std::atomic<int> aceitos_{0};
  std::mutex mutex_;
  std::vector<int> conexoes_;
  std::thread thread_;
};

}  // namespace orvo::testing
