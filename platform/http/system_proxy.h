// platform/http/system_proxy.h — the proxy the host is set to use, from its environment.
#pragma once
#include <string>
#include <string_view>

namespace orvo::http {

// A proxy server; an empty host means a direct connection.
struct HttpProxy {
  std::string host;
  std::string port;
  std::string user;
  std::string password;
};

// The proxy the environment names for the URL: https_proxy for an https URL, else http_proxy
// (lower-case names first, then upper-case), then all_proxy. A value may be "host:port" or a URL
// "http://user:password@host:port/" (user and password percent-decoded). A host listed in no_proxy
// (comma-separated names, ".domain" or "domain" for the domain and its hosts, "*" for every host;
// ports in the list are ignored) gets no proxy. An empty URL asks for the plain-HTTP proxy.
HttpProxy SystemProxy(std::string_view url);

// The host part of a URL (without user, port or brackets), lower-cased.
std::string UrlHost(std::string_view url);

}  // namespace orvo::http
