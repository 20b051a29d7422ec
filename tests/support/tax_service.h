// tests/support/tax_service.h — the tax-service stand-in of the web-service tests: a loopback
// HTTPS server that demands a client certificate of the test CA (TestPkiDir()), answering per
// path with recorded SOAP replies, a delay, status 500 with a SOAP fault, silence, or any file
// (a PKCS#12 to download, over plain HTTP too). Every request is recorded.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/loopback_http.h"

namespace orvo::testing {

class TaxServiceStandIn {
 public:
  TaxServiceStandIn() = default;

  // The URL of a path on the port that demands a client certificate.
  std::string Url(std::string_view path) const { return server_.Url(LoopbackPort::HttpsClientCert, path); }
  // The URL of a path on the plain HTTP port.
  std::string HttpUrl(std::string_view path) const { return server_.Url(LoopbackPort::Http, path); }

  // A SOAP 1.2 reply (application/soap+xml; charset=utf-8) whose envelope body is `body`;
  // after `delay_ms` when given.
  void ReplySoap(const std::string& path, const std::string& body, int delay_ms = 0);
  // A whole recorded reply (an envelope as it came from a tax service), sent as it is.
  void ReplyRecorded(const std::string& path, const std::string& envelope, int delay_ms = 0);
  // The recorded reply of a shared sample (SharedDataDir()/samples/...), e.g.
  // "nfe/sped-nfe/retConsStatServ.xml".
  void ReplySample(const std::string& path, const std::string& sample);
  // Status 500 with a SOAP 1.2 fault.
  void ReplyFault(const std::string& path, const std::string& code, const std::string& reason);
  // Reads the request and never answers.
  void ReplySilence(const std::string& path);
  // The file's bytes (application/x-pkcs12 for a .pfx), on every port.
  void ServeFile(const std::string& path, const std::filesystem::path& file);
  // Any other answer (a status, headers...).
  void Reply(const std::string& path, CannedResponse response) { server_.Route(path, std::move(response)); }

  std::vector<RecordedRequest> Requests() const { return server_.Requests(); }
  void ClearRequests() { server_.ClearRequests(); }
  LoopbackHttpServer& server() { return server_; }

  // The envelope of a SOAP 1.2 reply around `body`.
  static std::string SoapEnvelope(const std::string& body);

 private:
  LoopbackHttpServer server_;
};

}  // namespace orvo::testing
