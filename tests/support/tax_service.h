// tests/support/tax_service.h — the tax-service stand-in of the web-service tests: a loopback
// HTTPS server that demands a client certificate of the test CA (TestPkiDir()), answering per
// path with recorded SOAP replies, a delay, status 500 with a SOAP fault, silence, or any file
// (a PKCS#12 to download, over plain HTTP too). Every request is recorded; the requests of a
// scripted path can be checked as a tax service checks them (schema, signature, identifier)
// before they are answered.
#pragma once
#include <atomic>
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
#include "tests/support/test_support.h"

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
  // Any other answer (a status, headers...), sent exactly as given.
  void Reply(const std::string& path, CannedResponse response) { server_.Route(path, std::move(response)); }

  // From now on the answers of the paths above (all but Reply's) keep their connection open
  // ("Connection: keep-alive") for the client's next request, as a tax service does, so only a
  // client's first request pays the TLS handshake with its certificate. Off by default: every
  // answer closes its connection.
  void KeepConnections(bool keep = true) { keep_alive_ = keep; }

  // A scripted queue: the n-th request to the path is answered with the SOAP 1.2 envelope
  // around the n-th script's text, made from that request (so a reply can carry the key and
  // digest of the document sent); the last script answers every further request. A script
  // that gives an empty text answers with an empty body.
  using ScriptedReply = std::function<std::string(const RecordedRequest&)>;
  void ReplyScripted(const std::string& path, std::vector<ScriptedReply> replies);
  // From now on the text of `file`, read at each request while it exists, changes the answers
  // of the scripted paths: each line "<path> <tag> <text>" (e.g. "/NfeStatusServico cStat 1O0")
  // puts <text> (to the end of the line) in place of the content of the first element <tag> of
  // that path's answer, as a service that writes a field wrongly; the answer keeps its shape.
  void AlterFieldsFrom(std::filesystem::path file) {
    std::lock_guard<std::mutex> lock(mutex_);
    alterations_ = std::move(file);
  }
  // From now on the text of `file`, read at each request while it exists, slows the answers of
  // the scripted paths: each line "<path> <ms>" (e.g. "/NfeStatusServico 1000") sends that path's
  // answer one byte every <ms> milliseconds after its head, as a server that trickles its reply
  // and never falls silent for long. A line whose <ms> is no number fails the request (status 500
  // naming the line).
  void TrickleRepliesFrom(std::filesystem::path file) {
    std::lock_guard<std::mutex> lock(mutex_);
    trickles_ = std::move(file);
  }
  // The pause between two bytes the trickles file gives `path`'s answers; 0 for none.
  static int TricklePause(const std::filesystem::path& file, const std::string& path);
  // The answer `body` of `path` with the fields the alterations file names changed.
  static std::string AlteredFields(const std::filesystem::path& file, const std::string& path, std::string body);
  // When each request to a scripted path arrived, in order.
  std::vector<std::chrono::steady_clock::time_point> Arrivals(const std::string& path) const;

  // A check of a request as the tax service makes it: what is wrong with it, empty when
  // nothing is.
  using RequestCheck = std::function<std::string(const RecordedRequest&)>;
  // The requests to a scripted path go through the checks before they are answered; a request
  // that fails one is answered with status 500 and a SOAP fault instead of its script, and
  // what was wrong is kept (Findings).
  void CheckRequests(const std::string& path, std::vector<RequestCheck> checks);
  // What the checks found, in order, each "<path>: <finding>".
  std::vector<std::string> Findings() const;

  // The element `root` of the request's body (under any namespace prefix) with its tags;
  // empty when the body holds none.
  static std::string Payload(const RecordedRequest& request, const std::string& root);
  // Every element `root` of the request's body with its tags, in order.
  static std::vector<std::string> Payloads(const RecordedRequest& request, const std::string& root);
  // Where the first opening tag of `root` starts at or after `from` (the name with any
  // namespace prefix, then a space, ">" or "/"), its prefix ("ns2:" or empty) in `prefix`;
  // npos when there is none.
  static size_t FindOpening(const std::string& xml, const std::string& root, size_t from, std::string& prefix);
  // The payload against the schema file, by xmllint.
  RequestCheck SchemaCheck(const std::string& root, const std::filesystem::path& xsd);
  // The payload's signature over the element `element` (its Id attribute) of the namespace,
  // by xmlsec1 trusting the test CA alone.
  RequestCheck SignatureCheck(const std::string& root, const std::string& ns, const std::string& element);
  // The signature of every element `root` of the body (a batch of signed events), each
  // verified on its own; a body without one fails.
  RequestCheck EachSignatureCheck(const std::string& root, const std::string& ns, const std::string& element);

  std::vector<RecordedRequest> Requests() const { return server_.Requests(); }
  void ClearRequests() { server_.ClearRequests(); }
  void KeepLastRequests(size_t most) { server_.KeepLastRequests(most); }
  LoopbackHttpServer& server() { return server_; }

  // The envelope of a SOAP 1.2 reply around `body`.
  static std::string SoapEnvelope(const std::string& body);

 private:
  struct Script {
    std::vector<ScriptedReply> replies;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
  };
  // A fresh file of the scratch folder for a payload the tools read.
  std::filesystem::path ScratchFile(const std::string& payload);
  // The same answer for every request to the path, keeping the connection when asked to.
  void Answer(const std::string& path, CannedResponse response);

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Script>> scripts_;
  std::map<std::string, std::vector<RequestCheck>> checks_;
  std::vector<std::string> findings_;
  std::filesystem::path alterations_;
  std::filesystem::path trickles_;
  int scratch_files_ = 0;
  std::atomic<bool> keep_alive_{false};
  TempDir scratch_;
  LoopbackHttpServer server_;  // last: it stops (and stops calling the scripts) first
};

}  // namespace orvo::testing
