// platform/web/web_server.cpp — the local web page server over cpp-httplib.
#include "platform/web/web_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <chrono>
#include <thread>

namespace orvo::web {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Requests of the page are forms; anything larger is refused before it is read whole.
constexpr size_t kLimiteCorpo = 1u << 20;
constexpr const char* kMensagemCorpoGrande = "Requisição maior que o limite de 1 MiB";
// Connections served at once, and how long the server waits for a client that sends nothing.
constexpr size_t kConexoesSimultaneas = 32;
constexpr time_t kTempoLeituraSegundos = 5;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::string WebRequest::Field(std::string_view name) const {
  for (const auto& [k, v] : fields)
    if (k == name) return v;
  return {};
}

bool WebRequest::HasField(std::string_view name) const {
  return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
}

std::vector<std::string> WebRequest::Fields(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : fields)
    if (k == name) out.push_back(v);
  return out;
}

std::string WebRequest::Header(std::string_view name) const {
  auto it = headers.find(Lower(name));
  return it == headers.end() ? std::string() : it->second;
}

std::string WebRequest::Cookie(std::string_view name) const {
  const std::string cookies = Header("cookie");
  size_t pos = 0;
  while (pos < cookies.size()) {
    size_t fim = cookies.find(';', pos);
    if (fim == std::string::npos) fim = cookies.size();
    std::string_view par(cookies.data() + pos, fim - pos);
    while (!par.empty() && par.front() == ' ') par.remove_prefix(1);
    const size_t igual = par.find('=');
    if (igual != std::string_view::npos && par.substr(0, igual) == name) return std::string(par.substr(igual + 1));
    pos = fim + 1;
  }
  return {};
}

WebResponse WebResponse::Text(int status, std::string body) {
  WebResponse r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = std::move(body);
  return r;
}

WebResponse WebResponse::Json(std::string body) {
  WebResponse r;
  r.content_type = "application/json; charset=utf-8";
  r.body = std::move(body);
  return r;
}

WebResponse WebResponse::Redirect(std::string location) {
  WebResponse r;
  r.status = 303;
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

struct WebServer::Impl {
  httplib::Server server;
  std::thread thread;
  struct Route {
    std::string method;
    std::string path;
    WebHandler handler;
  };
  std::vector<Route> routes;

  const Route* Find(const std::string& method, const std::string& path) const {
    const Route* best = nullptr;
    for (const auto& r : routes) {
      if (r.method != method) continue;
      const bool match = r.path == path || (r.path.ends_with('/') && path.starts_with(r.path));
      if (match && (best == nullptr || r.path.size() > best->path.size())) best = &r;
    }
    return best;
  }
};

WebServer::WebServer() : FImpl(std::make_unique<Impl>()) {}

WebServer::~WebServer() { Stop(); }

void WebServer::Handle(std::string method, std::string path, WebHandler handler) {
  FImpl->routes.push_back({std::move(method), std::move(path), std::move(handler)});
}

std::string WebServer::Address() const { return "http://" + std::string(kLoopback) + ":" + std::to_string(FPort) + "/"; }

int WebServer::Start(int port) {
  Stop();
  auto& svr = FImpl->server;
  // A connection holds a thread while it is read; a client that connects and sends nothing
  // (or stops half-way) is dropped after the read time-out, and there are enough threads for
  // a few such clients not to keep the page from its user meanwhile.
  svr.new_task_queue = [] { return new httplib::ThreadPool(kConexoesSimultaneas); };
  svr.set_read_timeout(kTempoLeituraSegundos, 0);
  svr.set_write_timeout(kTempoLeituraSegundos, 0);
  svr.set_keep_alive_timeout(1);
  // Answers leave at once: the page waits for each, and a small one held back for the
  // acknowledgement of the one before costs tens of milliseconds.
  svr.set_tcp_nodelay(true);
  svr.set_payload_max_length(kLimiteCorpo);
  // An error the server answers by itself (a malformed request, a header too long) says what
  // went wrong instead of an empty page.
  svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content("Requisição recusada (" + std::to_string(res.status) + ")", "text/plain; charset=utf-8");
  });
  // Security headers of every answer (framed only by the console's own pages, never cached,
  // the declared content type only); whether the request may be heard at all.
  auto permitido = [this](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Frame-Options", "SAMEORIGIN");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-store");
    res.set_header("Referrer-Policy", "no-referrer");
    const std::string host = Lower(req.get_header_value("Host"));
    const std::string porta = ":" + std::to_string(FPort);
    if (req.remote_addr != kLoopback || (host != kLoopback + porta && host != "localhost" + porta)) {
      res.status = 403;
      res.set_content("Acesso negado", "text/plain; charset=utf-8");
      return false;
    }
    return true;
  };
  auto dispatch = [this](const httplib::Request& req, httplib::Response& res, const std::string& corpo) {
    const Impl::Route* route = FImpl->Find(req.method, req.path);
    if (route == nullptr) {
      res.status = 404;
      res.set_content("Não encontrado", "text/plain; charset=utf-8");
      return;
    }
    WebRequest request;
    request.method = req.method;
    request.path = req.path;
    request.remote_addr = req.remote_addr;
    for (const auto& [k, v] : req.params) request.fields.emplace_back(k, v);
    if (!corpo.empty() && Lower(req.get_header_value("Content-Type")).starts_with("application/x-www-form-urlencoded")) {
      httplib::Params campos;
      httplib::detail::parse_query_text(corpo, campos);
      for (const auto& [k, v] : campos) request.fields.emplace_back(k, v);
    }
    for (const auto& [k, v] : req.headers) request.headers[Lower(k)] = v;
    WebResponse resposta;
    try {
      resposta = route->handler(request);
    } catch (const std::exception& e) {
      resposta = WebResponse::Text(500, e.what());
    }
    res.status = resposta.status;
    for (const auto& [k, v] : resposta.headers) res.set_header(k, v);
    res.set_content(resposta.body, resposta.content_type.c_str());
  };
  svr.Get(".*", [permitido, dispatch](const httplib::Request& req, httplib::Response& res) {
    if (permitido(req, res)) dispatch(req, res, "");
  });
  // The body of a change is read here, counted as it arrives whatever its transfer coding
  // (chunked and compressed bodies too) and refused as soon as it passes the limit, before
  // any handler looks at it.
  svr.Post(".*", [permitido, dispatch](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& leitor) {
    if (!permitido(req, res)) {
      res.set_header("Connection", "close");
      return;
    }
    if (req.is_multipart_form_data()) {
      res.status = 415;
      res.set_header("Connection", "close");
      res.set_content("Formato de formulário não aceito", "text/plain; charset=utf-8");
      return;
    }
    std::string corpo;
    bool excedeu = false;
    const bool lido = leitor([&](const char* dados, size_t n) {
      if (corpo.size() + n > kLimiteCorpo) {
        excedeu = true;
        return false;
      }
      corpo.append(dados, n);
      return true;
    });
    if (excedeu || res.status == 413) {
      res.status = 413;
      res.set_header("Connection", "close");
      res.set_content(kMensagemCorpoGrande, "text/plain; charset=utf-8");
      return;
    }
    if (!lido) {
      res.status = 400;
      res.set_header("Connection", "close");
      res.set_content("Requisição incompleta", "text/plain; charset=utf-8");
      return;
    }
    dispatch(req, res, corpo);
  });
  const int bound = port == 0 ? svr.bind_to_any_port(kLoopback) : (svr.bind_to_port(kLoopback, port) ? port : -1);
  if (bound < 0)
    throw std::runtime_error("Não foi possível abrir a porta " + std::to_string(port) + " em " + kLoopback);
  FPort = bound;
  FImpl->thread = std::thread([&svr] { svr.listen_after_bind(); });
  // A stop asked before the server runs would be lost: Start returns once it serves.
  while (!svr.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return FPort;
}

void WebServer::Stop() {
  if (!FImpl->thread.joinable()) return;
  FImpl->server.stop();
  FImpl->thread.join();
  // A stopped server cannot listen again: the next Start begins with a fresh one.
  auto routes = std::move(FImpl->routes);
  FImpl = std::make_unique<Impl>();
  FImpl->routes = std::move(routes);
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;  // never closes a script block it is written into
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string EscapeUrl(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace orvo::web
