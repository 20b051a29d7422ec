// tests/support/tax_service.cpp
#include "tests/support/tax_service.h"

#include <cctype>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string_view>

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
  Answer(path, std::move(r));
}

void TaxServiceStandIn::ReplySample(const std::string& path, const std::string& sample) {
  ReplyRecorded(path, ReadFileBytes(SharedDataDir() / "samples" / sample));
}

void TaxServiceStandIn::ReplyFault(const std::string& path, const std::string& code, const std::string& reason) {
  Answer(path, CannedResponse::SoapFault(code, reason));
}

void TaxServiceStandIn::ReplySilence(const std::string& path) {
  CannedResponse r;
  r.silent = true;
  server_.Route(path, std::move(r));
}

void TaxServiceStandIn::ServeFile(const std::string& path, const std::filesystem::path& file) {
  bool pfx = file.extension() == ".pfx" || file.extension() == ".p12";
  Answer(path, CannedResponse::Text(ReadFileBytes(file), pfx ? "application/x-pkcs12" : "application/octet-stream"));
}

void TaxServiceStandIn::Answer(const std::string& path, CannedResponse response) {
  server_.Route(path, [this, response = std::move(response)](const RecordedRequest&) {
    CannedResponse answer = response;
    answer.keep_alive = keep_alive_;
    return answer;
  });
}

std::string TaxServiceStandIn::AlteredFields(const std::filesystem::path& file, const std::string& path,
                                             std::string body) {
  std::error_code erro;
  if (!std::filesystem::exists(file, erro)) return body;
  std::istringstream linhas(ReadFileBytes(file));
  for (std::string linha; std::getline(linhas, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    std::istringstream campos(linha);
    std::string caminho, tag;
    if (!(campos >> caminho >> tag) || caminho != path) continue;
    std::string texto;
    std::getline(campos, texto);
    if (!texto.empty() && texto.front() == ' ') texto.erase(0, 1);
    // The element under any prefix: "<tag>" or "<p:tag>".
    for (size_t p = body.find('<'); p != std::string::npos; p = body.find('<', p + 1)) {
      const size_t fim_nome = body.find_first_of(" >/", p + 1);
      if (fim_nome == std::string::npos || body[fim_nome] != '>') continue;
      std::string_view nome(body.data() + p + 1, fim_nome - p - 1);
      if (const size_t dois = nome.find(':'); dois != std::string_view::npos) nome.remove_prefix(dois + 1);
      if (nome != tag) continue;
      const size_t fecha = body.find("</", fim_nome);
      if (fecha == std::string::npos) break;
      body.replace(fim_nome + 1, fecha - fim_nome - 1, texto);
      break;
    }
  }
  return body;
}

int TaxServiceStandIn::TricklePause(const std::filesystem::path& file, const std::string& path) {
  std::error_code erro;
  if (file.empty() || !std::filesystem::exists(file, erro)) return 0;
  std::istringstream linhas(ReadFileBytes(file));
  for (std::string linha; std::getline(linhas, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    std::istringstream campos(linha);
    std::string caminho, pausa;
    if (!(campos >> caminho >> pausa) || caminho != path) continue;
    if (pausa.find_first_not_of("0123456789") != std::string::npos || pausa.size() > 6)
      throw std::runtime_error(file.filename().string() + ": \"" + linha + "\": the pause is no number of milliseconds");
    return std::stoi(pausa);
  }
  return 0;
}

void TaxServiceStandIn::ReplyScripted(const std::string& path, std::vector<ScriptedReply> replies) {
  auto script = std::make_shared<Script>();
  script->replies = std::move(replies);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[path] = script;
  }
  server_.Route(path, [this, script, path](const RecordedRequest& request) {
    ScriptedReply reply;
    std::vector<RequestCheck> checks;
    std::filesystem::path alterations, trickles;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      alterations = alterations_;
      trickles = trickles_;
      const size_t n = script->arrivals.size();
      script->arrivals.push_back(std::chrono::steady_clock::now());
      if (!script->replies.empty()) reply = script->replies[std::min(n, script->replies.size() - 1)];
      if (auto it = checks_.find(path); it != checks_.end()) checks = it->second;
    }
    for (const RequestCheck& check : checks) {
      const std::string finding = check(request);
      if (finding.empty()) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        findings_.push_back(path + ": " + finding);
      }
      CannedResponse fault = CannedResponse::SoapFault("soap:Sender", finding);
      fault.keep_alive = keep_alive_;
      return fault;
    }
    std::string body;
    try {
      body = reply ? reply(request) : std::string();
      if (!alterations.empty()) body = AlteredFields(alterations, path, std::move(body));
    } catch (const std::exception& e) {
      // The authority could not do what was asked (a record it cannot write): a fault of the
      // receiver, as a service answers its own failure; the next request is served as ever.
      CannedResponse fault = CannedResponse::SoapFault("soap:Receiver", e.what());
      fault.keep_alive = keep_alive_;
      return fault;
    }
    CannedResponse answer =
        CannedResponse::Text(body.empty() ? std::string() : SoapEnvelope(body), "application/soap+xml; charset=utf-8");
    answer.keep_alive = keep_alive_;
    if (const int pausa = TricklePause(trickles, path); pausa > 0) {
      answer.piece_size = 1;
      answer.piece_delay_ms = pausa;
    }
    return answer;
  });
}

std::vector<std::chrono::steady_clock::time_point> TaxServiceStandIn::Arrivals(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = scripts_.find(path);
  return it == scripts_.end() ? std::vector<std::chrono::steady_clock::time_point>{} : it->second->arrivals;
}

}  // namespace orvo::testing

namespace orvo::testing {

void TaxServiceStandIn::CheckRequests(const std::string& path, std::vector<RequestCheck> checks) {
  std::lock_guard<std::mutex> lock(mutex_);
  checks_[path] = std::move(checks);
}

std::vector<std::string> TaxServiceStandIn::Findings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return findings_;
}

size_t TaxServiceStandIn::FindOpening(const std::string& xml, const std::string& root, size_t from,
                                      std::string& prefix) {
  // Read by hand, not by a regular expression: the services look up dozens of elements a request.
  auto name_char = [](char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (!first && ((c >= '0' && c <= '9') || c == '.' || c == '-'));
  };
  auto ends_name = [&](size_t p) {
    return p < xml.size() && (xml[p] == '>' || xml[p] == '/' || std::isspace(static_cast<unsigned char>(xml[p])));
  };
  for (size_t i = xml.find('<', from); i != std::string::npos; i = xml.find('<', i + 1)) {
    size_t end = i + 1;
    if (end < xml.size() && name_char(xml[end], true))
      while (++end < xml.size() && name_char(xml[end], false)) {
      }
    if (end > i + 1 && end < xml.size() && xml[end] == ':' && xml.compare(end + 1, root.size(), root) == 0 &&
        ends_name(end + 1 + root.size())) {
      prefix = xml.substr(i + 1, end - i);
      return i;
    }
    if (xml.compare(i + 1, root.size(), root) == 0 && ends_name(i + 1 + root.size())) {
      prefix.clear();
      return i;
    }
  }
  return std::string::npos;
}

std::string TaxServiceStandIn::Payload(const RecordedRequest& request, const std::string& root) {
  std::string prefix;
  const size_t inicio = FindOpening(request.body, root, 0, prefix);
  if (inicio == std::string::npos) return "";
  const std::string fecha = "</" + prefix + root + ">";
  const size_t fim = request.body.find(fecha, inicio);
  return fim == std::string::npos ? "" : request.body.substr(inicio, fim + fecha.size() - inicio);
}

std::vector<std::string> TaxServiceStandIn::Payloads(const RecordedRequest& request, const std::string& root) {
  std::vector<std::string> found;
  std::string prefix;
  for (size_t inicio = FindOpening(request.body, root, 0, prefix); inicio != std::string::npos;
       inicio = FindOpening(request.body, root, inicio + 1, prefix)) {
    const std::string fecha = "</" + prefix + root + ">";
    const size_t fim = request.body.find(fecha, inicio);
    if (fim != std::string::npos) found.push_back(request.body.substr(inicio, fim + fecha.size() - inicio));
  }
  return found;
}

std::filesystem::path TaxServiceStandIn::ScratchFile(const std::string& payload) {
  int n;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    n = ++scratch_files_;
  }
  const std::filesystem::path file = scratch_ / ("pedido-" + std::to_string(n) + ".xml");
  WriteFileBytes(file, payload);
  return file;
}

TaxServiceStandIn::RequestCheck TaxServiceStandIn::SchemaCheck(const std::string& root,
                                                               const std::filesystem::path& xsd) {
  return [this, root, xsd](const RecordedRequest& request) -> std::string {
    const std::string payload = Payload(request, root);
    if (payload.empty()) return "no " + root + " in the body";
    const CommandResult r =
        RunCommand("xmllint --noout --schema '" + xsd.string() + "' '" + ScratchFile(payload).string() + "'", true);
    return r.status == 0 ? "" : "schema: " + r.output;
  };
}

TaxServiceStandIn::RequestCheck TaxServiceStandIn::SignatureCheck(const std::string& root, const std::string& ns,
                                                                  const std::string& element) {
  return [this, root, ns, element](const RecordedRequest& request) -> std::string {
    const std::string payload = Payload(request, root);
    if (payload.empty()) return "no " + root + " in the body";
    const CommandResult r = RunCommand("xmlsec1 --verify --id-attr:Id '" + ns + ":" + element + "' --trusted-pem '" +
                                           (TestPkiDir() / "ca.pem").string() + "' '" +
                                           ScratchFile(payload).string() + "'",
                                       true);
    return r.status == 0 ? "" : "signature: " + r.output;
  };
}

TaxServiceStandIn::RequestCheck TaxServiceStandIn::EachSignatureCheck(const std::string& root, const std::string& ns,
                                                                      const std::string& element) {
  return [this, root, ns, element](const RecordedRequest& request) -> std::string {
    const std::vector<std::string> payloads = Payloads(request, root);
    if (payloads.empty()) return "no " + root + " in the body";
    for (size_t i = 0; i < payloads.size(); ++i) {
      const CommandResult r = RunCommand("xmlsec1 --verify --id-attr:Id '" + ns + ":" + element +
                                             "' --trusted-pem '" + (TestPkiDir() / "ca.pem").string() + "' '" +
                                             ScratchFile(payloads[i]).string() + "'",
                                         true);
      if (r.status != 0) return "signature of " + root + " " + std::to_string(i + 1) + ": " + r.output;
    }
    return "";
  };
}

}  // namespace orvo::testing
