// tests/support/tax_service.h — the tax-service stand-in of the web-service tests: a loopback
// HTTPS server that demands a client certificate of the test CA (TestPkiDir()), answering per
// path with recorded SOAP replies, a delay, status 500 with a SOAP fault, silence, or any file
// (a PKCS#12 to download, over plain HTTP too). Every request is recorded.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

  // A scripted queue: the n-th request to the path is answered with the SOAP 1.2 envelope
  // around the n-th script's text, made from that request (so a reply can carry the key and
  // digest of the document sent); the last script answers every further request. A script
  // that gives an empty text answers with an empty body.
  using ScriptedReply = std::function<std::string(const RecordedRequest&)>;
  void ReplyScripted(const std::string& path, std::vector<ScriptedReply> replies);
  // When each request to a scripted path arrived, in order.
  std::vector<std::chrono::steady_clock::time_point> Arrivals(const std::string& path) const;

  std::vector<RecordedRequest> Requests() const { return server_.Requests(); }
  void ClearRequests() { server_.ClearRequests(); }
  LoopbackHttpServer& server() { return server_; }

  // The envelope of a SOAP 1.2 reply around `body`.
  static std::string SoapEnvelope(const std::string& body);

 private:
  struct Script {
    std::vector<ScriptedReply> replies;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
  };
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Script>> scripts_;
  LoopbackHttpServer server_;  // last: it stops (and stops calling the scripts) first
};

}  // namespace orvo::testing
