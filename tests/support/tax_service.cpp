// tests/support/tax_service.cpp
#include "tests/support/tax_service.h"

#include <algorithm>

#include "tests/support/test_support.h"

namespace orvo::testing {

std::string TaxServiceStandIn::SoapEnvelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>" +
         body + "</soap:Body></soap:Envelope>";
}

void TaxServiceStandIn::ReplySoap(const std::string& path, const std::string& body, int delay_ms) {
  ReplyRecorded(path, SoapEnvelope(body), delay_ms);
}

void TaxServiceStandIn::ReplyRecorded(const std::string& path, const std::string& envelope, int delay_ms) {
  CannedResponse r = CannedResponse::Text(envelope, "application/soap+xml; charset=utf-8");
  r.delay_ms = delay_ms;
  server_.Route(path, std::move(r));
}

void TaxServiceStandIn::ReplySample(const std::string& path, const std::string& sample) {
  ReplyRecorded(path, ReadFileBytes(SharedDataDir() / "samples" / sample));
}

void TaxServiceStandIn::ReplyFault(const std::string& path, const std::string& code, const std::string& reason) {
  server_.Route(path, CannedResponse::SoapFault(code, reason));
}

void TaxServiceStandIn::ReplySilence(const std::string& path) {
  CannedResponse r;
  r.silent = true;
  server_.Route(path, std::move(r));
}

void TaxServiceStandIn::ServeFile(const std::string& path, const std::filesystem::path& file) {
  bool pfx = file.extension() == ".pfx" || file.extension() == ".p12";
  server_.Route(path, CannedResponse::Text(ReadFileBytes(file), pfx ? "application/x-pkcs12" : "application/octet-stream"));
}

void TaxServiceStandIn::ReplyScripted(const std::string& path, std::vector<ScriptedReply> replies) {
  auto script = std::make_shared<Script>();
  script->replies = std::move(replies);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[path] = script;
  }
  server_.Route(path, [this, script](const RecordedRequest& request) {
    ScriptedReply reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const size_t n = script->arrivals.size();
      script->arrivals.push_back(std::chrono::steady_clock::now());
      if (!script->replies.empty()) reply = script->replies[std::min(n, script->replies.size() - 1)];
    }
    const std::string body = reply ? reply(request) : std::string();
    return CannedResponse::Text(body.empty() ? std::string() : SoapEnvelope(body),
                                "application/soap+xml; charset=utf-8");
  });
}

std::vector<std::chrono::steady_clock::time_point> TaxServiceStandIn::Arrivals(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = scripts_.find(path);
  return it == scripts_.end() ? std::vector<std::chrono::steady_clock::time_point>{} : it->second->arrivals;
}

}  // namespace orvo::testing
