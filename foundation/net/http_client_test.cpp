#include "foundation/net/http_client.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/crypto/openssl_utils.h"
#include "platform/http/http_engine.h"
#include "platform/net/wait_interrupt.h"
#include "tests/support/loopback_http.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::foundation {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

bool HasLine(const RecordedRequest& r, const std::string& line) {
  for (const auto& l : r.header_lines)
    if (l == line) return true;
  return false;
}

std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EOrvoHTTPError& e) {
    return e.what();
  }
  return "";
}

// A client that trusts the test CA.
// A client that trusts the test CA alone: the loopback servers' certificates are all it checks,
// and each connection does not first read the whole system store (over a second in the
// sanitizer build on a loaded machine, counted in the connection's time-out).
struct Client {
  Client() {
    http.HTTPSend().TLS.ca_file = (testing::TestPkiDir() / "ca.pem").string();
    http.HTTPSend().TLS.use_system_store = false;
  }
  TOrvoHTTP http;
};

TEST(UrlText, EncodingAndDecoding) {
  EXPECT_EQ(CodificarParaUrl(" /é~a-Z_9."), "%20%2F%E9~a-Z_9.");
  EXPECT_EQ(CodificarParaUrl("€"), "%20AC");  // a code above 255 keeps all its digits
  EXPECT_EQ(DecodificarDeUrl("%4a%zz%4"), "J%zz%4");
  EXPECT_EQ(DecodificarDeUrl("caf%E9"), "café");
  EXPECT_EQ(DecodificarEntidadesHtml("&lt;&#65;&#x42;&zz; & x"), "<AB&zz; & x");
  EXPECT_EQ(DecodificarEntidadesHtml("&#xZZ;&#;a&amp;b"), "&#xZZ;&#;a&b");
  EXPECT_EQ(CodificarElementoDeUrl("a b\"#%&+/:;<=>?@[\\]^`{|}!$'()*,-._~"),
            "a%20b%22%23%25%26%2B%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D!$'()*,-._~");
}

TEST(TOrvoHTTPQueryParams, AsUrl) {
  TOrvoHTTPQueryParams q;
  for (const char* line : {"a=1", "=x", "chave", "b=c d", "n=1", "n=2", "uf=SÃO"}) q.Add(line);
  // Every line keeps its own value, also for a repeated name.
  EXPECT_EQ(q.AsURL(), "a=1&b=c%20d&n=1&n=2&uf=S%C3O");

  q.SetAsURL(" ?a=1&b=x%26y&c=%E9+ ");
  ASSERT_EQ(q.Count(), 4);
  EXPECT_EQ(q[0], "a=1");
  EXPECT_EQ(q[1], "b=x");
  EXPECT_EQ(q[2], "y");
  EXPECT_EQ(q[3], "c=é+");
  q.SetAsURL("");
  EXPECT_EQ(q.Count(), 0);
}

TEST(TOrvoHTTP, GetWithPathQueryAndHeaders) {
  LoopbackHttpServer server;
  server.Route("/api/itens/a%2Fb", CannedResponse::Text("{\"ok\":true}", "application/json; charset=utf-8"));
  Client c;
  c.http.ContentsEncodingCompress = ecGzip | ecDeflate;
  c.http.URLPathParams().Add("itens");
  c.http.URLPathParams().Add("a/b");
  c.http.URLQueryParams().Add("cnpj=11222333000181");
  c.http.URLQueryParams().Add("nome=José Silva");
  std::string seen;
  c.http.OnAntesAbrirHTTP = [&](std::string& url) { seen = url; };

  c.http.HTTPGet(server.Url(LoopbackPort::Http, "/api"));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/api/itens/a%2Fb?cnpj=11222333000181&nome=Jos%E9%20Silva") << r.target;
  EXPECT_EQ(seen, c.http.URL());
  EXPECT_TRUE(HasLine(r, "Accept-Encoding:gzip, deflate"));
  EXPECT_TRUE(HasLine(r, "Accept-Charset: utf-8;q=*;q=0.7"));
  EXPECT_TRUE(HasLine(r, "User-Agent: Mozilla/4.0 (compatible; Synapse)"));
  EXPECT_EQ(r.version, "HTTP/1.0");
  EXPECT_EQ(c.http.HTTPResultCode(), 200);
  EXPECT_EQ(c.http.HTTPResponse(), "{\"ok\":true}");
  EXPECT_TRUE(c.http.RespIsUTF8());

  // A URL that already holds a query gets the parameters after "&".
  c.http.URLPathParams().Clear();
  c.http.HTTPGet(server.Url(LoopbackPort::Http, "/api/itens/a%2Fb?x=1"));
  EXPECT_EQ(server.Requests().at(1).target, "/api/itens/a%2Fb?x=1&cnpj=11222333000181&nome=Jos%E9%20Silva");
}

TEST(TOrvoHTTP, PathSegmentsGetOneSlashEach) {
  LoopbackHttpServer server;
  server.Route("/base/api/itens", CannedResponse::Text("x"));
  for (const char* base : {"/base", "/base/"}) {
    Client c;
    c.http.URLPathParams().Add("api");
    c.http.URLPathParams().Add("itens");
    c.http.HTTPGet(server.Url(LoopbackPort::Http, base));
    EXPECT_EQ(c.http.URL(), server.Url(LoopbackPort::Http, "/base/api/itens")) << base;
  }
}

TEST(TOrvoHTTP, PostSendsTheBodyAndGetClearsIt) {
  LoopbackHttpServer server;
  server.Route("/ws", CannedResponse::Text("<ok/>", "text/xml"));
  Client c;
  c.http.HTTPSend().Headers.Add("SOAPAction: consultar");
  c.http.HTTPPost(server.Url(LoopbackPort::Http, "/ws"), "<consulta/>");
  auto r = server.Requests().at(0);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, "<consulta/>");
  EXPECT_TRUE(HasLine(r, "Content-Type: text/html"));
  EXPECT_FALSE(HasLine(r, "SOAPAction: consultar"));  // the two-argument post starts clean
  EXPECT_FALSE(c.http.RespIsUTF8());

  // A caller's own headers and body go with the one-argument post.
  c.http.LimparHTTP();
  c.http.HTTPSend().Headers.Add("SOAPAction: consultar");
  c.http.HTTPSend().MimeType = "application/soap+xml";
  c.http.HTTPSend().Document = "<a/>";
  c.http.HTTPPost(server.Url(LoopbackPort::Http, "/ws"));
  r = server.Requests().at(1);
  EXPECT_TRUE(HasLine(r, "SOAPAction: consultar"));
  EXPECT_TRUE(HasLine(r, "Content-Type: application/soap+xml"));
  EXPECT_EQ(r.body, "<a/>");
}

TEST(TOrvoHTTP, Redirections) {
  LoopbackHttpServer server;
  server.Route("/post302", CannedResponse::Redirect(302, "/novo;x"));
  server.Route("/post307", CannedResponse::Redirect(307, "/novo"));
  server.Route("/post303", CannedResponse::Redirect(303, server.Url(LoopbackPort::Http, "/novo")));
  server.Route("/a/b", CannedResponse::Redirect(301, "c"));
  server.Route("/a/c", CannedResponse::Text("relativo"));
  server.Route("/novo", CannedResponse::Text("novo"));
  server.Route("/laco", CannedResponse::Redirect(302, "/laco"));

  struct {
    const char* path;
    const char* method;
    const char* finalMethod;
    const char* finalPath;
    const char* finalBody;
  } casos[] = {
      {"/post302", "POST", "GET", "/novo", ""},
      {"/post303", "POST", "GET", "/novo", ""},
      {"/post307", "POST", "POST", "/novo", "dados"},
      {"/a/b", "GET", "GET", "/a/c", ""},
  };
  for (const auto& k : casos) {
    server.ClearRequests();
    Client c;
    if (std::string(k.method) == "POST")
      c.http.HTTPPost(server.Url(LoopbackPort::Http, k.path), "dados");
    else
      c.http.HTTPGet(server.Url(LoopbackPort::Http, k.path));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << k.path;
    EXPECT_EQ(requests[1].method, k.finalMethod) << k.path;
    EXPECT_EQ(requests[1].target, k.finalPath) << k.path;
    EXPECT_EQ(requests[1].body, k.finalBody) << k.path;
    EXPECT_EQ(c.http.URL(), server.Url(LoopbackPort::Http, k.finalPath)) << k.path;
    EXPECT_EQ(c.http.HTTPResultCode(), 200) << k.path;
  }

  // The chain stops after 11 redirections with the last redirect answer.
  server.ClearRequests();
  Client c;
  std::string error = ErrorOf([&] { c.http.HTTPGet(server.Url(LoopbackPort::Http, "/laco")); });
  EXPECT_EQ(error.rfind("Erro HTTP: 302 Found\r\n", 0), 0u) << error;
  EXPECT_EQ(server.Requests().size(), 12u);
  EXPECT_EQ(c.http.HTTPResultCode(), 302);
}

TEST(TOrvoHTTP, RedirectionsKeepCredentialsAtHome) {
  LoopbackHttpServer server;
  server.Route("/casa", CannedResponse::Redirect(302, "/outra"));
  server.Route("/outra", CannedResponse::Text("ok"));
  // 127.0.0.1 and localhost are different origins.
  server.Route("/fora", CannedResponse::Redirect(302, server.Url(LoopbackPort::Http, "/outra", "localhost")));
  server.Route("/rebaixa", CannedResponse::Redirect(302, server.Url(LoopbackPort::Http, "/outra")));

  Client c;
  c.http.HTTPSend().UserName = "loja";
  c.http.HTTPSend().Password = "segredo";
  c.http.HTTPSend().Headers.Add("Authorization: Bearer abc");
  c.http.HTTPMethod("GET", server.Url(LoopbackPort::Http, "/casa"));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Authorization"), requests[0].Header("Authorization"));
  EXPECT_NE(requests[1].Header("Authorization"), "");

  server.ClearRequests();
  c.http.HTTPSend().Clear();
  c.http.HTTPSend().Headers.Add("Authorization: Bearer abc");
  c.http.HTTPMethod("GET", server.Url(LoopbackPort::Http, "/fora"));
  requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].Header("Authorization"), "");
  for (const auto& line : requests[1].header_lines) EXPECT_EQ(line.find("Authorization"), std::string::npos) << line;
  EXPECT_EQ(c.http.HTTPSend().UserName, "loja");  // kept for the next request

  // From https to http the request does not go on.
  server.ClearRequests();
  std::string error = ErrorOf([&] { c.http.HTTPGet(server.Url(LoopbackPort::Https, "/rebaixa")); });
  EXPECT_EQ(error.rfind("Erro HTTP: 302", 0), 0u) << error;
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(TOrvoHTTP, CompressedAnswers) {
  LoopbackHttpServer server;
  CannedResponse gz = CannedResponse::Text("conteúdo comprimido", "text/plain; charset=utf-8");
  gz.gzip = true;
  server.Route("/gz", gz);
  Client c;
  c.http.HTTPGet(server.Url(LoopbackPort::Http, "/gz"));
  EXPECT_EQ(server.Requests().at(0).Header("Accept-Encoding"), "");  // none offered
  EXPECT_EQ(c.http.HTTPResponse(), "conteúdo comprimido");
}

TEST(TOrvoHTTP, ErrorsCarryTheAnswerAndTheSocketError) {
  LoopbackHttpServer server;
  server.Route("/404", CannedResponse{404, "Not Found", {}, std::string(3000, 'x')});
  CannedResponse silent;
  silent.silent = true;
  server.Route("/mudo", silent);

  Client c;
  std::string error = ErrorOf([&] { c.http.HTTPGet(server.Url(LoopbackPort::Http, "/404")); });
  std::string expectedStart = "Erro HTTP: 404 Not Found\r\nSocket Error: 0 \r\nURL: " +
                              server.Url(LoopbackPort::Http, "/404") + "\r\n\r\nResposta HTTP:\r\n";
  ASSERT_EQ(error.substr(0, expectedStart.size()), expectedStart);
  std::string lines = error.substr(expectedStart.size());
  std::string line80 = std::string(80, 'x') + "\n";
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += line80;
  EXPECT_EQ(lines, twenty);
  EXPECT_EQ(c.http.HTTPResultCode(), 404);
  EXPECT_EQ(c.http.HTTPResponse().size(), 3000u);

  c.http.TimeOut = 300;
  error = ErrorOf([&] { c.http.HTTPGet(server.Url(LoopbackPort::Http, "/mudo")); });
  EXPECT_NE(error.find("Socket Error: 10060 tempo de espera esgotado"), std::string::npos) << error;
}

// A transfer that did not complete raises, with the socket error in the message, whatever
// status line came first; the time-out counts silence, so a slow answer that keeps coming is
// whole; a server that never answers is left after the time-out.
TEST(TOrvoHTTP, TransfersThatDoNotCompleteRaise) {
  LoopbackHttpServer server;
  CannedResponse cut = CannedResponse::Text(std::string(1200, 'a'));
  cut.send_only = 500;
  server.Route("/curto", cut);
  CannedResponse stalled = cut;
  stalled.stall = true;
  server.Route("/parado", stalled);
  CannedResponse gzipped = cut;
  gzipped.gzip = true;
  gzipped.body = std::string(20000, 'z') + "fim";
  gzipped.send_only = 10;
  server.Route("/gzip-curto", gzipped);
  CannedResponse silent;
  silent.silent = true;
  server.Route("/mudo", silent);
  struct Case {
    const char* name;
    const char* path;
    const char* socket_error;
    size_t bytes_kept;
  } cases[] = {
      {"body cut after 500 of 1200 bytes", "/curto", "Socket Error: 10054 conexão reiniciada pelo outro lado", 500},
      {"body stalls after 500 of 1200 bytes", "/parado", "Socket Error: 10060 tempo de espera esgotado", 500},
      {"compressed body cut short", "/gzip-curto", "Socket Error: 10054 conexão reiniciada pelo outro lado", 10},
      {"no answer at all", "/mudo", "Socket Error: 10060 tempo de espera esgotado", 0},
  };
  for (const Case& c : cases) {
    for (LoopbackPort port : {LoopbackPort::Http, LoopbackPort::Https}) {
      Client client;
      client.http.TimeOut = 1000;
      const std::string url = server.Url(port, c.path);
      std::string error = ErrorOf([&] { client.http.HTTPGet(url); });
      EXPECT_EQ(error.rfind("Erro HTTP: 0 \r\n" + std::string(c.socket_error) + "\r\nURL: " + url + "\r\n", 0), 0u)
          << c.name << ": " << error;
      EXPECT_EQ(client.http.HTTPResultCode(), 0) << c.name;
      EXPECT_EQ(client.http.HTTPResponse().size(), c.bytes_kept) << c.name;
    }
  }

  CannedResponse slow = CannedResponse::Text(std::string(15, 'b'));
  slow.piece_size = 1;
  slow.piece_delay_ms = 100;  // 1.5 seconds in all, never more than 0.1 s of silence
  server.Route("/devagar", slow);
  Client client;
  client.http.TimeOut = 3000;
  client.http.HTTPGet(server.Url(LoopbackPort::Http, "/devagar"));
  EXPECT_EQ(client.http.HTTPResultCode(), 200);
  EXPECT_EQ(client.http.HTTPResponse(), std::string(15, 'b'));
}

// A server on 127.0.0.1 that takes one request slowly (a few kilobytes at a time, never silent
// for long: a slow line) and then answers "ok" at once.
class LeitorVagaroso {
 public:
  // `bloco` bytes taken every `pausa`: a few kilobytes every 20 ms by default; one byte at a time
  // for a peer that never falls silent and yet never finishes.
  explicit LeitorVagaroso(size_t bloco = 4096, std::chrono::milliseconds pausa = std::chrono::milliseconds(20))
      : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), bloco_(bloco), pausa_(pausa) {
    const int pequeno = 4096;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    porta_ = ntohs(a.sin_port);
    linha_ = std::thread([this] { Atender(); });
  }
  ~LeitorVagaroso() {
    // (what the client left in the line when it gave up is not read to its end)
    parar_ = true;
    shutdown(fd_, SHUT_RDWR);
    if (linha_.joinable()) linha_.join();
    close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(porta_) + "/arquivos"; }
  size_t Recebidos() const { return recebidos_; }

 private:
  void Atender() {
    const int c = accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    std::string pedido;
    char bloco[4096];
    size_t esperado = std::string::npos;
    while (!parar_ && (esperado == std::string::npos || pedido.size() < esperado)) {
      const ssize_t n = read(c, bloco, std::min(sizeof bloco, bloco_));
      if (n <= 0) break;
      pedido.append(bloco, static_cast<size_t>(n));
      const size_t fim = pedido.find("\r\n\r\n");
      const size_t campo = pedido.find("Content-Length: ");
      if (esperado == std::string::npos && fim != std::string::npos && campo != std::string::npos)
        esperado = fim + 4 + std::stoul(pedido.substr(campo + 16));
      recebidos_ = pedido.size();
      std::this_thread::sleep_for(pausa_);
    }
    recebidos_ = pedido.size();
    const std::string resposta = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    [[maybe_unused]] ssize_t w = write(c, resposta.data(), resposta.size());
    close(c);
  }

  int fd_;
  size_t bloco_;
  std::chrono::milliseconds pausa_;
  uint16_t porta_ = 0;
  std::atomic<size_t> recebidos_{0};
  std::atomic<bool> parar_{false};
  std::thread linha_;
};

// The time-out bounds each silence while the request goes, however long a slow line takes with
// it, and the reply once it has gone, plus each byte of it at 1 KiB a second: a server that
// trickles its answer a byte at a time, never silent for long, is left soon after the time-out,
// not when it has finished, while a large answer coming faster than that (a PDF on a slow line)
// completes however long past the time-out it takes.
TEST(THTTPSend, TheReplyIsBoundedByItsPaceAndTheUploadBySilence) {
  LoopbackHttpServer server;
  CannedResponse trickle = CannedResponse::Text(std::string(400, 'b'));
  trickle.piece_size = 1;
  trickle.piece_delay_ms = 100;  // 40 seconds in all, never more than 0.1 s of silence
  server.Route("/gota", trickle);
  CannedResponse pdf = CannedResponse::Text(std::string(4096, 'p'), "application/pdf");
  pdf.piece_size = 256;
  pdf.piece_delay_ms = 100;  // 2.5 KiB a second: 1.6 s in all
  server.Route("/pdf", pdf);
  {
    THTTPSend http;
    http.Timeout = 500;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(http.HTTPMethod("GET", server.Url(LoopbackPort::Http, "/pdf"))) << http.LastErrorDesc;
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000))
        << "the reply is meant to outlast the time-out";
    EXPECT_EQ(http.ResultCode, 200);
    EXPECT_EQ(http.OutputStream.size(), pdf.body.size());
  }
  for (LoopbackPort port : {LoopbackPort::Http, LoopbackPort::Https}) {
    THTTPSend http;
    http.TLS.ca_file = (testing::TestPkiDir() / "ca.pem").string();
    http.TLS.use_system_store = false;
    http.Timeout = 1000;
    http.Document = "{}";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(http.HTTPMethod("POST", server.Url(port, "/gota")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(http.LastError, 10060);
    EXPECT_EQ(http.ResultCode, 0);
  }

  LeitorVagaroso lento;
  THTTPSend http;
  http.Timeout = 1000;
  http.Document = std::string(600 * 1024, 'x');
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(http.HTTPMethod("POST", lento.Url())) << http.LastErrorDesc;
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500))
      << "the upload is meant to outlast the time-out";
  EXPECT_EQ(http.ResultCode, 200);
  EXPECT_EQ(http.OutputStream, "ok");
  EXPECT_GT(lento.Recebidos(), 600u * 1024);
}

// A process with many files open (the monitor's folders, logs, devices) gives its sockets numbers
// past what select() covers: the upload on a slow line still counts what the line takes from the
// system's buffer as going on, and its reply's deadline starts once it has gone.
TEST(THTTPSend, ASlowUploadIsWatchedWhateverTheSocketsNumber) {
  rlimit limite{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limite), 0);
  if (limite.rlim_cur < FD_SETSIZE + 64 && limite.rlim_max >= FD_SETSIZE + 64) {
    limite.rlim_cur = FD_SETSIZE + 64;
    setrlimit(RLIMIT_NOFILE, &limite);
  }
  std::vector<int> abertos;
  while (abertos.empty() || abertos.back() < static_cast<int>(FD_SETSIZE)) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    abertos.push_back(fd);
  }
  struct Fechar {
    std::vector<int>& fds;
    ~Fechar() {
      for (int fd : fds) close(fd);
    }
  } fechar{abertos};
  if (abertos.empty() || abertos.back() < static_cast<int>(FD_SETSIZE)) GTEST_SKIP() << "too few files may be open";

  const auto abertos_agora = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  net::WaitInterruptPollFds();  // (the program's stop descriptor, made once and kept)
  const auto antes = abertos_agora();
  {
    LeitorVagaroso lento;
    THTTPSend http;
    http.Timeout = 1000;
    http.Document = std::string(600 * 1024, 'x');
    EXPECT_TRUE(http.HTTPMethod("POST", lento.Url())) << http.LastErrorDesc;
    EXPECT_EQ(http.ResultCode, 200);
    EXPECT_EQ(http.OutputStream, "ok");
  }
  EXPECT_EQ(abertos_agora(), antes) << "the exchange's sockets are closed with it";
}

// The request's sending as a whole is bounded as well as each silence: a peer that takes a little
// of the request within every silence (4 KiB every 100 ms) and would take minutes for the whole is
// left at the sending's deadline with the time-out's failure. The sender's deadline is its time-out
// plus the body at 1 KiB a second, so no real slow line is cut.
TEST(THTTPSend, TheUploadAsAWholeIsBoundedAsWellAsEachSilence) {
  LeitorVagaroso gota(4096, std::chrono::milliseconds(100));
  http::HttpEngine engine;
  engine.options.idle_timeout_ms = 1000;
  engine.options.send_timeout_ms = 2000;
  http::HttpRequest pedido;
  pedido.method = "POST";
  pedido.url = gota.Url();
  pedido.body = std::string(8 * 1024 * 1024, 'x');
  const auto started = std::chrono::steady_clock::now();
  const http::HttpResponse r = engine.Execute(pedido);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(r.error, 10060) << r.error_detail;
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error_detail, "the request was not taken whole within 2000 ms");
  EXPECT_GT(took, std::chrono::milliseconds(1900));
  EXPECT_LT(took, std::chrono::seconds(6));
  EXPECT_GT(gota.Recebidos(), 8u * 1024) << "the peer kept taking the request";

  const struct {
    int timeout_ms;
    size_t corpo;
    int limite_ms;
  } casos[] = {
      {1000, 0, 1000},
      {1000, 600 * 1024, 601000},       // 600 KiB: ten minutes more at the floor
      {0, 1024, 91000},                 // no time-out given: the 90 s of every wait
      {1000, size_t{1} << 40, 2147483647},  // never past what an int holds
  };
  for (const auto& c : casos) EXPECT_EQ(http::SendTimeoutMs(c.timeout_ms, c.corpo), c.limite_ms) << c.corpo;
}

// A stop of the program ends an exchange that is still receiving, long before its time-out.
TEST(TOrvoHTTP, AStopOfTheProgramEndsTheExchange) {
  LoopbackHttpServer server;
  CannedResponse slow = CannedResponse::Text(std::string(400, 'b'));
  slow.piece_size = 1;
  slow.piece_delay_ms = 100;  // 40 seconds in all, never more than 0.1 s of silence
  server.Route("/devagar", slow);
  testing::PedidoDeParada parada(std::chrono::milliseconds(500));
  ASSERT_TRUE(parada.Valido());
  THTTPSend http;
  http.Timeout = 60000;
  const auto started = std::chrono::steady_clock::now();
  const bool whole = http.HTTPMethod("GET", server.Url(LoopbackPort::Http, "/devagar"));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(whole);
  EXPECT_EQ(http.LastError, 10004);
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(TOrvoHTTP, ClientCertificateAndServerCheck) {
  LoopbackHttpServer server;
  server.Route("/seguro", CannedResponse::Text("ok"));
  const auto pki = testing::TestPkiDir();
  {
    Client c;
    c.http.SetArquivoPFX((pki / "company.pfx").string());
    c.http.SetSenhaPFX("1234");
    c.http.HTTPGet(server.Url(LoopbackPort::HttpsClientCert, "/seguro"));
    EXPECT_NE(server.Requests().at(0).client_certificate_subject.find("EMPRESA TESTE LTDA"), std::string::npos);
  }
  {
    Client c;  // the same request without a certificate is refused by the server
    std::string error = ErrorOf([&] { c.http.HTTPGet(server.Url(LoopbackPort::HttpsClientCert, "/seguro")); });
    EXPECT_EQ(error.rfind("Erro HTTP: 0 \r\nSocket Error: 12157 falha na conexão segura\r\n", 0), 0u) << error;
    EXPECT_EQ(c.http.HTTPSend().LastError, 12157);
  }
  {
    Client c;  // certificate and key as PEM texts in memory
    c.http.SetCertificado(testing::ReadFileBytes(pki / "plain.pem"));
    c.http.SetChavePrivada(testing::ReadFileBytes(pki / "plain.key"));
    c.http.HTTPGet(server.Url(LoopbackPort::HttpsClientCert, "/seguro"));
    EXPECT_NE(server.Requests().back().client_certificate_subject.find("Cliente sem ICP"), std::string::npos);
  }
  {
    TOrvoHTTP unchecked;  // without the test CA the server is not trusted
    std::string error = ErrorOf([&] { unchecked.HTTPGet(server.Url(LoopbackPort::Https, "/seguro")); });
    EXPECT_NE(error.find("Socket Error: 12045"), std::string::npos) << error;
  }
}

TEST(TOrvoHTTP, CredentialSettings) {
  TOrvoHTTP http;
  std::string pem = testing::ReadFileBytes(testing::TestPkiDir() / "plain.pem");
  http.SetCertificado(pem);
  EXPECT_TRUE(http.CertificadoInformado());
  http.SetArquivoCertificado("  /tmp/cert.pem ");
  EXPECT_EQ(http.ArquivoCertificado(), "/tmp/cert.pem");
  EXPECT_EQ(http.Certificado(), "");
  http.SetPFX("pfx-bytes");
  EXPECT_TRUE(http.PFXInformado());
  http.SetArquivoPFX("x.pfx");
  EXPECT_EQ(http.PFX(), "");

  http.SetSenhaPFX("segredo");
  EXPECT_EQ(http.SenhaPFX(), "segredo");
  http.SetSenhaPFX("outra");
  EXPECT_EQ(http.SenhaPFX(), "outra");
  EXPECT_EQ(http.AjustaParam("  São Paulo/SP €  "), "S%E3o%20Paulo%2FSP%20%80");
  EXPECT_EQ(http.AjustaParam("   "), "");
}

TEST(TOrvoHTTP, TraceLevelsAndMasking) {
  LoopbackHttpServer server;
  server.Route("/p", CannedResponse::Text("resposta"));
  testing::TempDir dir;
  Client c;
  c.http.ArqLOG = (dir / "http.log").string();
  c.http.HTTPPost(server.Url(LoopbackPort::Http, "/p"), "corpo");
  std::string log = testing::ReadFileBytes(dir / "http.log");
  EXPECT_NE(log.find(" - Req.Body: corpo\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" - HTTPMethod( POST, URL: " + server.Url(LoopbackPort::Http, "/p") + " )\r\n"),
            std::string::npos);
  EXPECT_EQ(log.find("ResultCode"), std::string::npos);  // level 2
  EXPECT_EQ(log.find("resposta"), std::string::npos);    // level 3

  std::vector<std::string> lines;
  c.http.NivelLog = 4;
  c.http.OnQuandoGravarLog = [&](const std::string& line, bool& tratado) {
    lines.push_back(line);
    tratado = true;
  };
  c.http.HTTPSend().Clear();
  c.http.HTTPSend().Headers.Add("Authorization: Bearer muito-secreto");
  c.http.HTTPMethod("GET", server.Url(LoopbackPort::Http, "/p"));
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  EXPECT_EQ(all.find("muito-secreto"), std::string::npos) << all;
  EXPECT_NE(all.find(" - Req.Headers: "), std::string::npos);
  EXPECT_NE(all.find("  ResultCode: 200 - OK"), std::string::npos);
  EXPECT_NE(all.find("  Resp.Body: \r\nresposta"), std::string::npos);
  EXPECT_NE(all.find("  Socket Monitor, Writing:Yes"), std::string::npos);
  EXPECT_EQ(testing::ReadFileBytes(dir / "http.log"), log);  // handled lines stay out of the file
}

TEST(TOrvoHTTP, RespIsUtf8FromHeaderOrPage) {
  LoopbackHttpServer server;
  server.Route("/head", CannedResponse::Text("<html><HEAD><meta charset=\"UTF-8\"></head></html>", "text/html"));
  server.Route("/plain", CannedResponse::Text("texto", "text/plain"));
  server.Route("/xhtml", CannedResponse::Text("<?xml version=\"1.0\" encoding=\"UTF-8\"?><html/>",
                                              "application/xhtml+xml"));
  struct {
    const char* path;
    bool utf8;
  } casos[] = {{"/head", true}, {"/plain", false}, {"/xhtml", true}};
  for (const auto& k : casos) {
    Client c;
    c.http.HTTPGet(server.Url(LoopbackPort::Http, k.path));
    EXPECT_EQ(c.http.RespIsUTF8(), k.utf8) << k.path;
  }
}

TEST(TOrvoHTTP, SystemProxy) {
  const char* saved = std::getenv("http_proxy");
  setenv("http_proxy", "px:3128", 1);
  TOrvoHTTP http;
  http.LerConfiguracoesProxy();
  EXPECT_EQ(http.ProxyHost(), "px");
  EXPECT_EQ(http.ProxyPort(), "3128");
  if (saved)
    setenv("http_proxy", saved, 1);
  else
    unsetenv("http_proxy");
}

TEST(DecodificarEntidadesHtml, NumericAndNamedReferencesTable) {
  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"&lt;&#65;&#x42;&zz; & x", "<AB&zz; & x"},
      {"Jo&atilde;o &amp; Maria", "João & Maria"},
      {"&#231;&#xE7;&#XE7;", "ççç"},
      {"&#;&#x;&#abc;", "&#;&#x;&#abc;"},
      {"sem entidade", "sem entidade"},
      {"fim &amp", "fim &amp"},
      {"&#1114112;", "&#1114112;"},
  };
  for (const auto& c : casos) EXPECT_EQ(DecodificarEntidadesHtml(c.texto), c.esperado) << c.texto;
}

}  // namespace
}  // namespace orvo::foundation
