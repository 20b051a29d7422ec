#include "platform/http/http_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "platform/net/socket_error.h"
#include "tests/support/loopback_http.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::http {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpProxy;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

std::string Pki(const char* name) { return (testing::TestPkiDir() / name).string(); }

std::string HostLine(const LoopbackHttpServer& server, LoopbackPort port) {
  return "Host: 127.0.0.1:" + std::to_string(server.port(port));
}

HttpRequest Request(std::string method, std::string url, std::vector<std::string> headers = {}, std::string body = {}) {
  HttpRequest r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.body = std::move(body);
  return r;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HttpEngine, RequestsReachTheServerExactlyAsWritten) {
  LoopbackHttpServer server;
  server.Route("/ws", CannedResponse::Text("resposta", "text/xml; charset=utf-8"));
  const std::string body("<a>ação\0fim</a>", 17);
  struct Case {
    const char* name;
    HttpVersion version;
    HttpRequest request;
    std::string request_line;
    std::vector<std::string> lines;  // after the Host line the engine writes when the caller gives none
  } cases[] = {
      {"POST with a body",
       HttpVersion::Http11,
       Request("POST", server.Url(LoopbackPort::Http, "/ws?a=1&b=%20"),
               {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"urn:consulta\"",
                "Accept-Encoding:gzip, deflate", "X-Vazio:"},
               body),
       "POST /ws?a=1&b=%20 HTTP/1.1",
       {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"urn:consulta\"", "Accept-Encoding:gzip, deflate",
        "X-Vazio:", "Content-Length: 17"}},
      {"GET over HTTP/1.0", HttpVersion::Http10,
       Request("GET", server.Url(LoopbackPort::Http, "/ws"), {"User-Agent: Mozilla/4.0 (compatible; Orvo)"}),
       "GET /ws HTTP/1.0", {"User-Agent: Mozilla/4.0 (compatible; Orvo)"}},
      {"POST without a body", HttpVersion::Http11, Request("POST", server.Url(LoopbackPort::Http, "/ws")),
       "POST /ws HTTP/1.1", {"Content-Length: 0"}},
      {"DELETE", HttpVersion::Http11, Request("DELETE", server.Url(LoopbackPort::Http, "/ws")), "DELETE /ws HTTP/1.1",
       {}},
      {"PUT with a body and its own type", HttpVersion::Http11,
       Request("PUT", server.Url(LoopbackPort::Http, "/ws"), {"Content-Type: application/json"}, "{}"),
       "PUT /ws HTTP/1.1", {"Content-Type: application/json", "Content-Length: 2"}},
      {"caller's Host", HttpVersion::Http11, Request("GET", server.Url(LoopbackPort::Http, "/ws"), {"Host: servico"}),
       "GET /ws HTTP/1.1", {"Host: servico"}},
  };
  for (const Case& c : cases) {
    server.ClearRequests();
    HttpEngine engine;
    engine.options.version = c.version;
    HttpResponse r = engine.Execute(c.request);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error_description << " " << r.error_detail;
    EXPECT_EQ(r.status, 200) << c.name;
    EXPECT_EQ(r.reason, "OK") << c.name;
    EXPECT_EQ(r.body, "resposta") << c.name;
    EXPECT_EQ(r.Header("content-type"), "text/xml; charset=utf-8") << c.name;
    EXPECT_EQ(r.headers.front(), "HTTP/1.1 200 OK") << c.name;
    std::vector<RecordedRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].request_line, c.request_line) << c.name;
    std::vector<std::string> expected = c.lines;
    bool own_host = !c.request.headers.empty() && c.request.headers[0] == "Host: servico";
    if (!own_host) expected.insert(expected.begin(), HostLine(server, LoopbackPort::Http));
    EXPECT_EQ(seen[0].header_lines, expected) << c.name;
    EXPECT_EQ(seen[0].body, c.request.body) << c.name;
  }
}

// The loopback server of a program that runs for days keeps only its last requests.
TEST(HttpEngine, TheLoopbackServerCanKeepOnlyItsLastRequests) {
  LoopbackHttpServer server;
  server.Route("/ws", CannedResponse::Text("ok"));
  HttpEngine engine;
  for (const char* corpo : {"1", "2", "3"})
    ASSERT_TRUE(engine.Execute(Request("POST", server.Url(LoopbackPort::Http, "/ws"), {}, corpo)).ok());
  server.KeepLastRequests(2);
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests().front().body, "2");
  ASSERT_TRUE(engine.Execute(Request("POST", server.Url(LoopbackPort::Http, "/ws"), {}, "4")).ok());
  const std::vector<RecordedRequest> vistos = server.Requests();
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos.front().body, "3");
  EXPECT_EQ(vistos.back().body, "4");
}

TEST(HttpEngine, RepliesComeBackAsSent) {
  LoopbackHttpServer server;
  server.Route("/gzip", [] {
    CannedResponse r = CannedResponse::Text("conteúdo comprimido");
    r.gzip = true;
    return r;
  }());
  server.Route("/mudou", CannedResponse::Redirect(302, "/novo"));
  server.Route("/falha", CannedResponse::SoapFault("soap:Receiver", "Rejeição: erro interno"));

  HttpEngine engine;
  HttpResponse gz = engine.Execute(Request("GET", server.Url(LoopbackPort::Http, "/gzip")));
  EXPECT_EQ(gz.Header("Content-Encoding"), "gzip");
  EXPECT_EQ(gz.body.substr(0, 2), "\x1f\x8b") << "the engine leaves decompression to its callers";

  HttpResponse moved = engine.Execute(Request("POST", server.Url(LoopbackPort::Http, "/mudou"), {}, "x"));
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(moved.reason, "Found");
  EXPECT_EQ(moved.Header("Location"), "/novo");
  EXPECT_EQ(server.Requests().size(), 2u) << "the engine never follows a redirect itself";

  HttpResponse fault = engine.Execute(Request("POST", server.Url(LoopbackPort::Http, "/falha"), {}, "<x/>"));
  EXPECT_TRUE(fault.ok()) << "an error status is a reply, not a failure";
  EXPECT_EQ(fault.status, 500);
  EXPECT_NE(fault.body.find("Rejeição: erro interno"), std::string::npos);
  EXPECT_EQ(fault.HeaderText().substr(0, 36), "HTTP/1.1 500 Internal Server Error\r\n");
}

TEST(HttpEngine, FailuresGiveTheWindowsSocketNumbers) {
  LoopbackHttpServer server;
  CannedResponse silent;
  silent.silent = true;
  server.Route("/mudo", silent);
  CannedResponse drop;
  drop.drop = true;
  server.Route("/derruba", drop);
  CannedResponse slow = CannedResponse::Text("tarde demais");
  slow.delay_ms = 5000;
  server.Route("/lento", slow);
  orvo::testing::RefusingPort refusing;
  const std::string closed_url = refusing.Url("http");
  // A 64-letter label is no valid DNS name: the resolver fails at once, without asking any server.
  const std::string unknown_url = "http://" + std::string(64, 'x') + ".invalid/";

  struct Case {
    const char* name;
    std::string url;
    int error;
    const char* description;
  } cases[] = {
      {"silent server", server.Url(LoopbackPort::Http, "/mudo"), 10060, "tempo de espera esgotado"},
      {"slow server", server.Url(LoopbackPort::Http, "/lento"), 10060, "tempo de espera esgotado"},
      {"nobody listening", closed_url, 10061, "conexão recusada"},
      {"unknown host", unknown_url, 11001, "servidor não encontrado"},
      {"connection dropped", server.Url(LoopbackPort::Http, "/derruba"), 10054, "conexão reiniciada pelo outro lado"},
  };
  for (const Case& c : cases) {
    HttpEngine engine;
    engine.options.timeout_ms = 300;
    HttpResponse r = engine.Execute(Request("GET", c.url));
    EXPECT_EQ(r.error, c.error) << c.name << ": " << r.error_detail;
    EXPECT_EQ(r.error_description, c.description) << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
  }
}

// A transfer that stops before the announced end of the body is a failure, whatever status line
// came first: a peer that closes early, one that stalls in the middle of the body (the inactivity
// time-out ends it), over plain HTTP and TLS; the status is not kept, the bytes that came are.
TEST(HttpEngine, TransferThatDoesNotCompleteIsAFailure) {
  LoopbackHttpServer server;
  CannedResponse cut = CannedResponse::Text(std::string(1200, 'a'));
  cut.send_only = 500;
  server.Route("/curto", cut);
  CannedResponse stalled = cut;
  stalled.stall = true;
  server.Route("/parado", stalled);
  CannedResponse head_only = cut;
  head_only.send_only = 0;
  head_only.stall = true;
  server.Route("/so-cabecalho", head_only);
  struct Case {
    const char* name;
    LoopbackPort port;
    const char* path;
    int error;
  } cases[] = {
      {"peer closes after 500 of 1200 bytes", LoopbackPort::Http, "/curto", net::kErrorConnectionReset},
      {"peer closes after 500 of 1200 bytes, TLS", LoopbackPort::Https, "/curto", net::kErrorConnectionReset},
      {"peer stalls after 500 of 1200 bytes", LoopbackPort::Http, "/parado", net::kErrorTimedOut},
      {"peer stalls after 500 of 1200 bytes, TLS", LoopbackPort::Https, "/parado", net::kErrorTimedOut},
      {"peer stalls after the header lines", LoopbackPort::Http, "/so-cabecalho", net::kErrorTimedOut},
  };
  for (const Case& c : cases) {
    HttpEngine engine;
    engine.options.tls.ca_file = Pki("ca.pem");
    engine.options.idle_timeout_ms = 1000;
    HttpResponse r = engine.Execute(Request("GET", server.Url(c.port, c.path)));
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name << ": " << r.error_detail;
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.reason, "") << c.name;
    ASSERT_FALSE(r.headers.empty()) << c.name;
    EXPECT_EQ(r.headers.front(), "HTTP/1.1 200 OK") << c.name << ": the header lines still show what came";
    EXPECT_EQ(r.body, std::string(c.path == std::string("/so-cabecalho") ? 0 : 500, 'a')) << c.name;
  }
}

// The inactivity time-out counts silence, not the length of the exchange: a reply that keeps
// coming completes however long it takes; a server that accepts and never answers is left after
// the time-out.
TEST(HttpEngine, InactivityTimeOutSparesASlowSteadyReply) {
  LoopbackHttpServer server;
  CannedResponse slow = CannedResponse::Text(std::string(15, 'b'));
  slow.piece_size = 1;
  slow.piece_delay_ms = 100;  // 1.5 seconds in all, never more than 0.1 s of silence
  server.Route("/devagar", slow);
  CannedResponse silent;
  silent.silent = true;
  server.Route("/mudo", silent);
  for (LoopbackPort port : {LoopbackPort::Http, LoopbackPort::Https}) {
    HttpEngine engine;
    engine.options.tls.ca_file = Pki("ca.pem");
    engine.options.idle_timeout_ms = 800;
    HttpResponse r = engine.Execute(Request("GET", server.Url(port, "/devagar")));
    EXPECT_TRUE(r.ok()) << r.error_detail;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, std::string(15, 'b'));

    r = engine.Execute(Request("POST", server.Url(port, "/mudo"), {}, "<pedido/>"));
    EXPECT_EQ(r.error, net::kErrorTimedOut) << r.error_detail;
  }
}

// The reply's deadline grows with what comes of it at the floor's rate (1 KiB a second): a large
// reply coming faster than that completes long past the deadline given, one trickling below it is
// left soon after the deadline, and one that stops coming is left at the silence's limit.
TEST(HttpEngine, ReplyDeadlineGrowsWithWhatComes) {
  LoopbackHttpServer server;
  CannedResponse steady = CannedResponse::Text(std::string(4096, 'p'));
  steady.piece_size = 256;
  steady.piece_delay_ms = 100;  // 2.5 KiB a second: 1.6 s in all
  server.Route("/pdf", steady);
  CannedResponse trickle = steady;
  trickle.piece_size = 32;  // 320 bytes a second: 13 s in all
  server.Route("/gota", trickle);
  CannedResponse stalled = CannedResponse::Text(std::string(4096, 'p'));
  stalled.send_only = 1024;
  stalled.stall = true;
  server.Route("/parado", stalled);
  const struct {
    const char* path;
    LoopbackPort port;
    int error;
    const char* detail;  // the start of the failure's explanation
  } cases[] = {
      {"/pdf", LoopbackPort::Http, 0, ""},
      {"/pdf", LoopbackPort::Https, 0, ""},
      {"/gota", LoopbackPort::Http, net::kErrorTimedOut, "the reply did not end within "},
      {"/gota", LoopbackPort::Https, net::kErrorTimedOut, "the reply did not end within "},
      // 1 KiB come gives a second more; the silence's 800 ms end it first.
      {"/parado", LoopbackPort::Http, net::kErrorTimedOut, "nothing sent or received for 800 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.port == LoopbackPort::Https ? " https" : " http"));
    HttpEngine engine;
    engine.options.tls.ca_file = Pki("ca.pem");
    engine.options.idle_timeout_ms = 800;
    engine.options.reply_timeout_ms = 400;
    const auto started = std::chrono::steady_clock::now();
    HttpResponse r = engine.Execute(Request("GET", server.Url(c.port, c.path)));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.error, c.error) << r.error_detail;
    EXPECT_EQ(r.error_detail.rfind(c.detail, 0), 0u) << r.error_detail;
    if (c.error == 0) {
      EXPECT_EQ(r.status, 200);
      EXPECT_EQ(r.body.size(), steady.body.size());
      EXPECT_TRUE(r.body == steady.body);
      EXPECT_GT(took, std::chrono::milliseconds(1000)) << "the reply is meant to outlast its deadline";
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_LT(took, std::chrono::seconds(3));
    }
  }
}

// A bounded exchange (the tax services') ends at its limit however steadily the server trickles,
// and at once when the program is asked to stop; an exchange not marked interruptible finishes
// what it is doing. Without a limit given the bound is the default's.
TEST(HttpEngine, BoundedExchangeEndsAtItsLimitAndAtAStop) {
  LoopbackHttpServer server;
  CannedResponse trickle = CannedResponse::Text(std::string(400, 'b'));
  trickle.piece_size = 1;
  trickle.piece_delay_ms = 100;  // 40 seconds in all, never more than 0.1 s of silence
  server.Route("/gota", trickle);
  CannedResponse steady = trickle;
  steady.body = std::string(8, 'c');
  server.Route("/breve", steady);

  HttpEngine engine;
  engine.options.tls.ca_file = Pki("ca.pem");
  BoundExchange(engine.options, 1500);
  EXPECT_EQ(engine.options.connect_timeout_ms, 1500);
  EXPECT_EQ(engine.options.idle_timeout_ms, 1500);
  HttpResponse r = engine.Execute(Request("GET", server.Url(LoopbackPort::Http, "/breve")));
  EXPECT_EQ(r.body, std::string(8, 'c')) << r.error_detail;
  auto started = std::chrono::steady_clock::now();
  r = engine.Execute(Request("GET", server.Url(LoopbackPort::Http, "/gota")));
  EXPECT_EQ(r.error, net::kErrorTimedOut) << r.error_detail;
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

  HttpOptions none;
  BoundExchange(none, 0);
  EXPECT_EQ(none.timeout_ms, kDefaultIdleTimeoutMs);
  EXPECT_TRUE(none.interruptible);

  // A stop: the descriptor the program names turns readable while the exchange trickles.
  testing::PedidoDeParada parada(std::chrono::milliseconds(500));
  ASSERT_TRUE(parada.Valido());
  BoundExchange(engine.options, 60000);
  started = std::chrono::steady_clock::now();
  r = engine.Execute(Request("GET", server.Url(LoopbackPort::Https, "/gota")));
  EXPECT_EQ(r.error, net::kErrorInterrupted) << r.error_detail;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // Once stopped, nothing more leaves.
  server.ClearRequests();
  r = engine.Execute(Request("GET", server.Url(LoopbackPort::Http, "/breve")));
  EXPECT_EQ(r.error, net::kErrorInterrupted);
  EXPECT_TRUE(server.Requests().empty());
  // An exchange not marked interruptible goes on.
  HttpEngine other;
  r = other.Execute(Request("GET", server.Url(LoopbackPort::Http, "/breve")));
  EXPECT_EQ(r.body, std::string(8, 'c')) << r.error_detail;
}

TEST(HttpEngine, NoInactivityTimeOutGivenMeansTheDefault) {
  const struct {
    int setting;
    int in_force;
  } cases[] = {{0, kDefaultIdleTimeoutMs}, {-1, kDefaultIdleTimeoutMs}, {1, 1}, {250, 250}};
  for (const auto& c : cases) EXPECT_EQ(EffectiveIdleTimeoutMs(c.setting), c.in_force) << c.setting;
  EXPECT_EQ(kDefaultIdleTimeoutMs, 90000);
}

TEST(HttpEngine, ServerCertificateIsVerifiedUnlessTurnedOff) {
  LoopbackHttpServer server;
  server.Route("/", CannedResponse::Text("seguro"));
  struct Case {
    const char* name;
    bool verify;
    std::string ca_file;
    std::string host;
    int error;
  } cases[] = {
      {"system store only", true, "", "localhost", net::kErrorTlsUntrustedRoot},
      {"with the test CA", true, Pki("ca.pem"), "localhost", 0},
      {"with the test CA, by IP", true, Pki("ca.pem"), "127.0.0.1", 0},
      {"checking turned off", false, "", "localhost", 0},
  };
  for (const Case& c : cases) {
    HttpEngine engine;
    engine.options.tls.verify_peer = c.verify;
    engine.options.tls.ca_file = c.ca_file;
    std::string notes;
    engine.OnTrace = [&](HttpTraceKind kind, std::string_view text) {
      if (kind == HttpTraceKind::Info) notes.append(text);
    };
    HttpResponse r = engine.Execute(Request("GET", server.Url(LoopbackPort::Https, "/", c.host)));
    EXPECT_EQ(r.error, c.error) << c.name << ": " << r.error_description << " / " << r.error_detail;
    EXPECT_EQ(notes.find("verification is turned off") != std::string::npos, !c.verify) << c.name;
    if (c.error == 0) {
      EXPECT_EQ(r.body, "seguro") << c.name;
    }
  }
}

TEST(HttpEngine, ClientCertificateReachesTheDemandingPort) {
  LoopbackHttpServer server;
  server.Route("/nfe", CannedResponse::Text("autorizado"));
  auto with = [](auto fill) {
    net::TlsCredential c;
    fill(c);
    return c;
  };
  struct Case {
    const char* name;
    net::TlsCredential credential;
    bool accepted;
  } cases[] = {
      {"PKCS#12 bytes", with([](net::TlsCredential& c) {
         c.pkcs12 = testing::ReadFileBytes(testing::TestPkiDir() / "company.pfx");
         c.password = "1234";
       }),
       true},
      {"PEM files", with([](net::TlsCredential& c) {
         c.certificate_file = Pki("company.pem");
         c.private_key_file = Pki("company.key");
       }),
       true},
      {"no certificate", net::TlsCredential{}, false},
  };
  // TLS 1.2 refuses a missing certificate during the handshake, TLS 1.3 only after it.
  for (net::TlsVersion version : {net::TlsVersion::TLSv1_2, net::TlsVersion::TLSv1_3}) {
    for (const Case& c : cases) {
      server.ClearRequests();
      HttpEngine engine;
      engine.options.tls.ca_file = Pki("ca.pem");
      engine.options.tls.credential = c.credential;
      engine.options.tls.version = version;
      HttpResponse r = engine.Execute(Request("POST", server.Url(LoopbackPort::HttpsClientCert, "/nfe"), {}, "<nfe/>"));
      std::vector<RecordedRequest> seen = server.Requests();
      if (c.accepted) {
        EXPECT_EQ(r.error, 0) << c.name << ": " << r.error_detail;
        EXPECT_EQ(r.body, "autorizado") << c.name;
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_NE(seen[0].client_certificate_subject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos)
            << c.name << ": " << seen[0].client_certificate_subject;
      } else {
        // The refusal is the server's alert on the secure channel, not a reset connection.
        EXPECT_EQ(r.error, net::kErrorTlsChannel) << c.name << ": " << r.error_detail;
        EXPECT_NE(r.error_detail.find(version == net::TlsVersion::TLSv1_3 ? "certificate required" : "handshake failure"),
                  std::string::npos)
            << c.name << ": " << r.error_detail;
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_TRUE(seen.empty()) << c.name;
      }
    }
  }

  HttpEngine wrong_password;
  wrong_password.options.tls.ca_file = Pki("ca.pem");
  wrong_password.options.tls.credential.pkcs12_file = Pki("company.pfx");
  wrong_password.options.tls.credential.password = "4321";
  HttpResponse r = wrong_password.Execute(Request("GET", server.Url(LoopbackPort::HttpsClientCert, "/nfe")));
  EXPECT_EQ(r.error, net::kErrorTlsChannel);
  EXPECT_NE(r.error_detail.find("wrong password"), std::string::npos) << r.error_detail;
}

TEST(HttpEngine, KeptConnectionCarriesOnlyRequestsWithItsSettings) {
  LoopbackHttpServer server;
  CannedResponse kept = CannedResponse::Text("autorizado");
  kept.keep_alive = true;
  server.Route("/nfe", kept);
  CannedResponse closing = kept;
  closing.close_after = true;  // says keep-alive, then closes before the next request
  server.Route("/fecha", closing);
  server.Route("/encerra", CannedResponse::Text("encerrado"));  // "Connection: close"
  CannedResponse cortada = kept;
  cortada.send_only = 3;  // the body cut short on a connection that says keep-alive
  server.Route("/cortada", cortada);

  HttpEngine engine;
  engine.options.tls.ca_file = Pki("ca.pem");
  engine.options.tls.credential.pkcs12_file = Pki("company.pfx");
  engine.options.tls.credential.password = "1234";
  auto post = [&](const char* path) {
    HttpResponse r = engine.Execute(Request("POST", server.Url(LoopbackPort::HttpsClientCert, path), {}, "<nfe/>"));
    if (std::string_view(path) == "/cortada") {
      // A transfer cut short is a failure, and its connection is not kept for the next request.
      EXPECT_NE(r.error, 0) << path;
      EXPECT_EQ(r.status, 0) << path;
    } else {
      EXPECT_EQ(r.error, 0) << path << ": " << r.error_detail;
      EXPECT_EQ(r.status, 200) << path;
    }
    return r;
  };
  struct Step {
    const char* path;
    std::function<void()> before;  // a change of settings made before the request
    int connection;                // the connection the server saw it on
  } steps[] = {
      {"/nfe", nullptr, 1},
      {"/nfe", nullptr, 1},  // the same connection: no new handshake
      // The same certificate given another way is another setting: a new connection.
      {"/nfe", [&] { engine.options.tls.credential = {};
                     engine.options.tls.credential.certificate_file = Pki("company.pem");
                     engine.options.tls.credential.private_key_file = Pki("company.key"); }, 2},
      {"/fecha", nullptr, 2},
      // The server closed the kept connection: the request goes out once, on a new one.
      {"/nfe", nullptr, 3},
      {"/encerra", nullptr, 3},
      {"/nfe", nullptr, 4},
      {"/nfe", [&] { engine.options.tls.version = net::TlsVersion::TLSv1_2; }, 5},
      {"/cortada", nullptr, 5},
      {"/nfe", nullptr, 6},
  };
  for (const Step& step : steps) {
    if (step.before) step.before();
    post(step.path);
  }
  std::vector<RecordedRequest> seen = server.Requests();
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].connection, steps[i].connection) << "request " << i + 1 << " " << steps[i].path;
    EXPECT_NE(seen[i].client_certificate_subject.find("11222333000181"), std::string::npos) << "request " << i + 1;
  }
}

TEST(HttpEngine, GoesThroughAProxyWithCredentials) {
  LoopbackHttpServer server;
  server.Route("/", CannedResponse::Text("via proxy"));
  LoopbackHttpProxy proxy("usuario", "s3nh@");
  const std::string proxy_port = std::to_string(proxy.port());

  for (LoopbackPort port : {LoopbackPort::Http, LoopbackPort::Https}) {
    HttpEngine engine;
    engine.options.proxy = {"127.0.0.1", proxy_port, "usuario", "s3nh@"};
    engine.options.tls.ca_file = Pki("ca.pem");
    HttpResponse r = engine.Execute(Request("GET", server.Url(port, "/")));
    EXPECT_EQ(r.error, 0) << r.error_detail;
    EXPECT_EQ(r.body, "via proxy");
  }
  std::vector<RecordedRequest> at_proxy = proxy.Requests();
  ASSERT_EQ(at_proxy.size(), 2u);
  EXPECT_EQ(at_proxy[0].request_line, "GET " + server.Url(LoopbackPort::Http, "/") + " HTTP/1.1");
  EXPECT_EQ(at_proxy[1].method, "CONNECT");
  for (const RecordedRequest& r : at_proxy) EXPECT_EQ(r.Header("Proxy-Authorization"), "Basic dXN1YXJpbzpzM25oQA==");
  std::vector<RecordedRequest> at_server = server.Requests();
  ASSERT_EQ(at_server.size(), 2u);
  EXPECT_EQ(at_server[1].port, LoopbackPort::Https);
  for (const RecordedRequest& r : at_server) EXPECT_EQ(r.Header("Proxy-Authorization"), "");

  HttpEngine refused;
  refused.options.proxy = {"127.0.0.1", proxy_port, "usuario", "errada"};
  EXPECT_EQ(refused.Execute(Request("GET", server.Url(LoopbackPort::Http, "/"))).status, 407);
}

TEST(HttpEngine, SystemProxyIsUsedOnlyWhenAsked) {
  LoopbackHttpServer server;
  server.Route("/", CannedResponse::Text("ok"));
  LoopbackHttpProxy proxy;
  ScopedEnv http_proxy("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.port()));
  ScopedEnv no_proxy("no_proxy", "");

  HttpEngine direct;
  EXPECT_EQ(direct.Execute(Request("GET", server.Url(LoopbackPort::Http, "/"))).body, "ok");
  EXPECT_TRUE(proxy.Requests().empty()) << "the environment is not consulted unless asked";

  HttpEngine system;
  system.options.use_system_proxy = true;
  EXPECT_EQ(system.Execute(Request("GET", server.Url(LoopbackPort::Http, "/"))).body, "ok");
  EXPECT_EQ(proxy.Requests().size(), 1u);

  ScopedEnv bypass("no_proxy", "localhost,127.0.0.1");
  EXPECT_EQ(system.Execute(Request("GET", server.Url(LoopbackPort::Http, "/"))).body, "ok");
  EXPECT_EQ(proxy.Requests().size(), 1u) << "no_proxy hosts go direct";
}

TEST(SystemProxy, ReadsTheEnvironment) {
  struct Case {
    const char* http_proxy;
    const char* https_proxy;
    const char* no_proxy;
    const char* url;
    HttpProxy expected;
  } cases[] = {
      {"px:3128", "", "", "http://sefaz.exemplo/ws", {"px", "3128", "", ""}},
      {"http://ana:s%40nha@px.local:8080/", "", "", "http://a/", {"px.local", "8080", "ana", "s@nha"}},
      {"px:3128", "https://seg:443", "", "https://a/", {"seg", "443", "", ""}},
      {"px:3128", "", "", "https://a/", {}},
      {"px:3128", "", "exemplo.gov.br, .interno", "http://nfe.exemplo.gov.br/x", {}},
      {"px:3128", "", "exemplo.gov.br", "http://outroexemplo.gov.br/x", {"px", "3128", "", ""}},
      {"px:3128", "", "servidor.interno:8080", "http://servidor.interno:8080/", {}},
      {"px:3128", "", "*", "http://a/", {}},
      {"http://[::1]:3128", "", "", "", {"::1", "3128", "", ""}},
  };
  ScopedEnv all("all_proxy", "");
  for (const Case& c : cases) {
    ScopedEnv h("http_proxy", c.http_proxy), hs("https_proxy", c.https_proxy), n("no_proxy", c.no_proxy);
    HttpProxy p = SystemProxy(c.url);
    std::string where = std::string(c.http_proxy) + " | " + c.https_proxy + " | " + c.no_proxy + " | " + c.url;
    EXPECT_EQ(p.host, c.expected.host) << where;
    EXPECT_EQ(p.port, c.expected.port) << where;
    EXPECT_EQ(p.user, c.expected.user) << where;
    EXPECT_EQ(p.password, c.expected.password) << where;
  }
}

TEST(HttpEngine, AbortEndsAnExchangeFromAnotherThread) {
  LoopbackHttpServer server;
  CannedResponse silent;
  silent.silent = true;
  server.Route("/lento", silent);
  HttpEngine engine;
  std::thread aborter([&] {
    while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine.Abort();
  });
  HttpResponse r = engine.Execute(Request("GET", server.Url(LoopbackPort::Http, "/lento")));
  aborter.join();
  EXPECT_EQ(r.error, net::kErrorInterrupted);

  engine.Abort();  // with nothing running: no effect on the next exchange
  server.Route("/lento", CannedResponse::Text("ok"));
  EXPECT_EQ(engine.Execute(Request("GET", server.Url(LoopbackPort::Http, "/lento"))).body, "ok");
}

TEST(HttpEngine, TraceMasksCredentials) {
  LoopbackHttpServer server;
  server.Route("/", CannedResponse::Text("ok"));
  LoopbackHttpProxy proxy("u", "segredo-do-proxy");
  HttpEngine engine;
  engine.options.proxy = {"127.0.0.1", std::to_string(proxy.port()), "u", "segredo-do-proxy"};
  std::string sent;
  engine.OnTrace = [&](HttpTraceKind kind, std::string_view text) {
    if (kind == HttpTraceKind::HeaderOut) sent.append(text);
  };
  HttpResponse r = engine.Execute(Request("GET", server.Url(LoopbackPort::Http, "/"), {"Authorization: Bearer tok3n"}));
  EXPECT_EQ(r.body, "ok");
  EXPECT_NE(sent.find("Authorization: ***\r\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("Proxy-Authorization: ***\r\n"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("tok3n"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("dTpzZWdyZWRvLWRvLXByb3h5"), std::string::npos) << sent;
  EXPECT_EQ(server.Requests().at(0).Header("Authorization"), "Bearer tok3n") << "only the trace is masked";
}

TEST(MaskSecretHeaders, HidesOnlyCredentialValues) {
  EXPECT_EQ(MaskSecretHeaders("GET / HTTP/1.1\r\nauthorization: Basic YTpi\r\nX-Authorization-Id: 7\r\n"
                              "Proxy-Authorization:Basic Zg==\nHost: a\r\n\r\n"),
            "GET / HTTP/1.1\r\nauthorization: ***\r\nX-Authorization-Id: 7\r\nProxy-Authorization: ***\n"
            "Host: a\r\n\r\n");
}

}  // namespace
}  // namespace orvo::http
