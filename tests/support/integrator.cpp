#include "tests/support/integrator.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <regex>
#include <system_error>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace orvo::testing {

std::string IntegratorSession(const std::string& xml) {
  std::smatch m;
  static const std::regex re("<Identificador><Valor>([0-9]+)</Valor></Identificador>");
  return std::regex_search(xml, m, re) ? m[1].str() : "";
}

std::string IntegratorAnswer(const std::string& session, const std::string& body, const std::string& code) {
  return "<Integrador><Identificador><Valor>" + session + "</Valor></Identificador><IntegradorResposta><Codigo>" +
         code + "</Codigo><Valor>Integrador</Valor></IntegradorResposta>" + body + "</Integrador>";
}

namespace {

std::string Unescape(std::string text) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + 1))
      text.replace(p, std::string_view(from).size(), to);
  return text;
}

}  // namespace

std::string IntegratorRequest::Value(const std::string& name) const {
  for (const auto& [n, v] : parameters)
    if (n == name) return v;
  return "";
}

std::vector<std::string> IntegratorRequest::Names() const {
  std::vector<std::string> names;
  for (const auto& p : parameters) names.push_back(p.first);
  return names;
}

IntegratorRequest ParseIntegratorCommand(const std::string& xml) {
  IntegratorRequest r;
  r.session = IntegratorSession(xml);
  std::smatch m;
  static const std::regex head("<Componente Nome=\"([^\"]*)\"><Metodo Nome=\"([^\"]*)\">");
  if (std::regex_search(xml, m, head)) {
    r.component = Unescape(m[1].str());
    r.method = Unescape(m[2].str());
  }
  static const std::regex parameter(
      "<Parametro><Nome>([^<]*)</Nome><Valor>(<!\\[CDATA\\[[\\s\\S]*?\\]\\]>|[^<]*)</Valor></Parametro>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), parameter); it != std::sregex_iterator(); ++it) {
    const std::string value = (*it)[2].str();
    r.parameters.emplace_back(Unescape((*it)[1].str()), value.starts_with("<![CDATA[") ? value : Unescape(value));
  }
  return r;
}

IntegratorStandIn::IntegratorStandIn(fs::path input, fs::path output, Options options)
    : input_(std::move(input)), output_(std::move(output)), options_(std::move(options)) {
  if (!options_.answer)
    options_.answer = [](const std::string& c) {
      return IntegratorAnswer(IntegratorSession(c), "<Resposta><retorno>a|b|c</retorno></Resposta>");
    };
  thread_ = std::thread([this] { Run(); });
}

IntegratorStandIn::~IntegratorStandIn() {
  stop_ = true;
  thread_.join();
}

void IntegratorStandIn::AwaitPass() {
  std::unique_lock l(m_);
  ++pauses_;
  const int64_t target = passes_ + 2;
  cv_.wait_for(l, std::chrono::seconds(10), [&] { return passes_ >= target; });
}

std::vector<std::string> IntegratorStandIn::Ignored() {
  std::lock_guard l(m_);
  return ignored_;
}

std::vector<std::pair<std::string, std::string>> IntegratorStandIn::Received() {
  std::lock_guard l(m_);
  return received_;
}

std::vector<IntegratorRequest> IntegratorStandIn::Requests() {
  std::lock_guard l(m_);
  std::vector<IntegratorRequest> requests;
  for (const auto& r : received_) requests.push_back(ParseIntegratorCommand(r.second));
  return requests;
}

int IntegratorStandIn::Incomplete() {
  std::lock_guard l(m_);
  return incomplete_;
}

void IntegratorStandIn::Run() {
  while (!stop_) {
    Pass();
    {
      std::lock_guard l(m_);
      ++passes_;
    }
    cv_.notify_all();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void IntegratorStandIn::Pass() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(input_, ec))
    if (e.path().extension() == ".xml") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::lock_guard l(m_);
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    if (seen_.contains(name)) continue;
    // The client may delete a command between the listing and the reading.
    std::string command;
    try {
      command = ReadFileBytes(file);
    } catch (const std::exception&) {
      continue;
    }
    if (!fs::exists(file)) continue;
    seen_.insert(name);
    if (!command.ends_with("</Integrador>")) ++incomplete_;
    if (options_.ignore < 0 || static_cast<int>(ignored_.size()) < options_.ignore) {
      ignored_.push_back(name);
      continue;
    }
    fs::remove(file, ec);
    received_.emplace_back(name, command);
    pending_.push_back({pauses_ + options_.delay, command});
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->first > pauses_) {
      ++it;
      continue;
    }
    const std::string session = IntegratorSession(it->second);
    if (options_.other_session_first) {
      const std::string other = std::to_string(std::stoll(session) + 1);
      const fs::path temporary = output_ / ("another-" + session + ".tmp");
      std::string answer = options_.answer(it->second);
      const std::string from = "<Identificador><Valor>" + session + "</Valor>";
      if (const size_t p = answer.find(from); p != std::string::npos)
        answer.replace(p, from.size(), "<Identificador><Valor>" + other + "</Valor>");
      WriteFileBytes(temporary, answer);
      fs::rename(temporary, output_ / ("another-" + session + ".xml"));
    }
    const fs::path temporary = output_ / ("resp-" + session + ".tmp");
    WriteFileBytes(temporary, options_.answer(it->second));
    fs::rename(temporary, output_ / ("resp-" + session + ".xml"));
    it = pending_.erase(it);
  }
}

}  // namespace orvo::testing
