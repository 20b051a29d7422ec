#include "platform/http/system_proxy.h"

#include <cctype>
#include <cstdlib>

namespace orvo::http {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Env(const char* lower_name) {
  if (const char* v = std::getenv(lower_name); v && *v) return v;
  std::string upper(lower_name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const char* v = std::getenv(upper.c_str()); v && *v) return v;
  return "";
}

std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) && std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Splits "scheme://user:pass@host:port/path" into its authority parts.
void SplitAuthority(std::string_view url, std::string* user, std::string* pass, std::string* host, std::string* port) {
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (size_t at = url.rfind('@'); at != std::string_view::npos) {
    std::string_view cred = url.substr(0, at);
    url.remove_prefix(at + 1);
    size_t colon = cred.find(':');
    if (user) *user = PercentDecode(cred.substr(0, colon));
    if (pass && colon != std::string_view::npos) *pass = PercentDecode(cred.substr(colon + 1));
  }
  std::string_view h = url, p;
  if (!url.empty() && url.front() == '[') {
    size_t close = url.find(']');
    h = url.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    if (close != std::string_view::npos && close + 1 < url.size() && url[close + 1] == ':') p = url.substr(close + 2);
  } else if (size_t colon = url.rfind(':'); colon != std::string_view::npos) {
    h = url.substr(0, colon);
    p = url.substr(colon + 1);
  }
  if (host) *host = std::string(h);
  if (port) *port = std::string(p);
}

bool Bypassed(const std::string& host, const std::string& no_proxy) {
  if (host.empty()) return false;
  size_t start = 0;
  while (start <= no_proxy.size()) {
    size_t comma = no_proxy.find(',', start);
    std::string entry = no_proxy.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? no_proxy.size() + 1 : comma + 1;
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front()))) entry.erase(0, 1);
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back()))) entry.pop_back();
    if (entry == "*") return true;
    std::string name;
    SplitAuthority(entry, nullptr, nullptr, &name, nullptr);
    name = Lower(name);
    if (!name.empty() && name.front() == '.') name.erase(0, 1);
    if (name.empty()) continue;
    if (host == name) return true;
    if (host.size() > name.size() && host.compare(host.size() - name.size(), name.size(), name) == 0 &&
        host[host.size() - name.size() - 1] == '.')
      return true;
  }
  return false;
}

}  // namespace

std::string UrlHost(std::string_view url) {
  std::string host;
  SplitAuthority(url, nullptr, nullptr, &host, nullptr);
  return Lower(host);
}

HttpProxy SystemProxy(std::string_view url) {
  HttpProxy proxy;
  bool https = Lower(url.substr(0, 8)) == "https://";
  std::string value = Env(https ? "https_proxy" : "http_proxy");
  if (value.empty()) value = Env("all_proxy");
  if (value.empty()) return proxy;
  if (!url.empty() && Bypassed(UrlHost(url), Lower(Env("no_proxy")))) return proxy;
  SplitAuthority(value, &proxy.user, &proxy.password, &proxy.host, &proxy.port);
  return proxy;
}

}  // namespace orvo::http
