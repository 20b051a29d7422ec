// platform/web/web_server_test.cpp
#include "platform/web/web_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/conta_sem_privilegios.h"

namespace orvo::web {
namespace {

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Handle("GET", "/", [](const WebRequest&) { return WebResponse::Text(200, "raiz"); });
    server.Handle("GET", "/pasta/", [](const WebRequest& r) { return WebResponse::Text(200, "pasta " + r.path); });
    server.Handle("POST", "/eco", [this](const WebRequest& r) {
      ++ecos;
      std::string out;
      for (const auto& v : r.Fields("v")) out += v + ";";
      return WebResponse::Text(200, out + r.Cookie("b"));
    });
    server.Handle("GET", "/falha", [](const WebRequest&) -> WebResponse { throw std::runtime_error("quebrou"); });
    server.Handle("POST", "/pausa", [this](const WebRequest&) {
      ++pausadas;
      WebResponse r = WebResponse::Text(403, "tarde");
      r.pause = std::chrono::seconds(3);
      return r;
    });
    port = server.Start(0);
  }
  // A raw connection to the server.
  int Conectar() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return s;
  }
  // Sends the bytes (as far as the server takes them) and reads what it answers until it
  // closes the connection.
  std::string Exchange(const std::string& bytes) const { return Resposta(Enviar(bytes)); }
  // A new connection with the bytes sent on it, as far as the server takes them.
  int Enviar(const std::string& bytes) const {
    const int s = Conectar();
    timeval limite{10, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
    for (size_t enviados = 0; enviados < bytes.size();) {
      const ssize_t n = send(s, bytes.data() + enviados, bytes.size() - enviados, MSG_NOSIGNAL);
      if (n <= 0) break;
      enviados += static_cast<size_t>(n);
    }
    return s;
  }
  // What the server answers on the connection until it closes it (10 s at most); the
  // connection is closed then.
  static std::string Resposta(int s) {
    std::string resposta;
    char buf[4096];
    for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) resposta.append(buf, static_cast<size_t>(n));
    close(s);
    return resposta;
  }
  std::string Pausada() const { return "POST /pausa HTTP/1.1\r\n" + Host() + "Content-Length: 3\r\n\r\nv=1"; }
  std::string Host() const { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }
  WebServer server;
  int port = 0;
  std::atomic<int> ecos{0};
  std::atomic<int> pausadas{0};
};

std::string Linhas(size_t quantas, size_t tamanho) {
  std::string out;
  for (size_t i = 0; i < quantas; ++i) out += "X-L" + std::to_string(i) + ": " + std::string(tamanho, 'a') + "\r\n";
  return out;
}

size_t DescritoresAbertos() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(WebServerTest, ServesTheRoutesOnTheLoopbackAddress) {
  EXPECT_GT(port, 0);
  EXPECT_EQ(server.Address(), "http://127.0.0.1:" + std::to_string(port) + "/");
  httplib::Client cli("127.0.0.1", port);
  struct {
    const char* path;
    int status;
    const char* body;
  } casos[] = {{"/", 200, "raiz"}, {"/pasta/a/b", 200, "pasta /pasta/a/b"}, {"/falha", 500, "quebrou"}};
  for (const auto& c : casos) {
    auto res = cli.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    if (c.body) {
      EXPECT_EQ(res->body, c.body) << c.path;
    }
    EXPECT_EQ(res->get_header_value("X-Frame-Options"), "SAMEORIGIN") << c.path;
  }
  auto sem_rota = cli.Post("/nada", "", "text/plain");
  ASSERT_TRUE(sem_rota);
  EXPECT_EQ(sem_rota->status, 404);
  httplib::Headers cookie = {{"Cookie", "a=1; b=dois"}};
  auto res = cli.Post("/eco", cookie, "v=1&v=%C3%A7", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "1;ç;dois");
}

// Another address of the machine is not served, and a page that reaches the port through a
// name of its own (another Host) is refused.
TEST_F(WebServerTest, RefusesOtherAddressesAndHosts) {
  httplib::Client outro("127.0.0.2", port);
  outro.set_connection_timeout(1);
  EXPECT_FALSE(outro.Get("/"));
  httplib::Client cli("127.0.0.1", port);
  for (const char* host : {"example.com", "evil.example:80", "127.0.0.1:1"}) {
    auto res = cli.Get("/", {{"Host", host}});
    ASSERT_TRUE(res) << host;
    EXPECT_EQ(res->status, 403) << host;
  }
  auto res = cli.Get("/", {{"Host", "localhost:" + std::to_string(port)}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(WebServerTest, StopsAndStartsAgain) {
  server.Stop();
  httplib::Client cli("127.0.0.1", port);
  cli.set_connection_timeout(1);
  EXPECT_FALSE(cli.Get("/"));
  const int nova = server.Start(0);
  httplib::Client cli2("127.0.0.1", nova);
  auto res = cli2.Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "raiz");
}

// A server bound but not yet serving holds its port and runs no thread: the client that
// connects meanwhile waits in the system's queue, its socket becomes readable for whoever
// watches it, and it is answered once the server serves. Stopping a server that never served
// lets its port go.
TEST_F(WebServerTest, ABoundServerAnswersTheClientThatCameBeforeItServed) {
  server.Stop();
  port = server.Bind(0);
  ASSERT_GT(port, 0);
  EXPECT_FALSE(server.Serving());
  const int s = Conectar();
  const std::string pedido = "GET / HTTP/1.1\r\n" + Host() + "Connection: close\r\n\r\n";
  ASSERT_EQ(send(s, pedido.data(), pedido.size(), MSG_NOSIGNAL), static_cast<ssize_t>(pedido.size()));
  pollfd escuta{server.ListeningSocket(), POLLIN, 0};
  ASSERT_EQ(poll(&escuta, 1, 10000), 1);
  server.Serve();
  EXPECT_TRUE(server.Serving());
  timeval limite{10, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
  std::string resposta;
  char buf[4096];
  for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) resposta.append(buf, static_cast<size_t>(n));
  close(s);
  EXPECT_TRUE(resposta.starts_with("HTTP/1.1 200")) << resposta;
  EXPECT_TRUE(resposta.ends_with("raiz")) << resposta;

  server.Stop();
  port = server.Bind(0);
  server.Stop();
  EXPECT_FALSE(server.Serving());
  EXPECT_EQ(server.ListeningSocket(), -1);
  httplib::Client cli("127.0.0.1", port);
  cli.set_connection_timeout(1);
  EXPECT_FALSE(cli.Get("/"));
}

// A body larger than the limit is refused while it arrives, whatever its transfer coding: the
// handler never sees it, and the client that goes on sending is told why with 413 before the
// connection closes. A connection the server simply cuts off tells the client nothing, so it
// fails the case. A chunked body cut off before its last chunk is no request. A form up to the
// limit is heard.
TEST_F(WebServerTest, BodiesAreCountedAgainstTheLimitAsTheyArrive) {
  const int s = Conectar();
  timeval limite{10, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
  const std::string cabecalho = "POST /eco HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n";
  ASSERT_EQ(send(s, cabecalho.data(), cabecalho.size(), MSG_NOSIGNAL), static_cast<ssize_t>(cabecalho.size()));
  // Chunks of 64 KiB, 4 MiB in all, as a client sends them: it stops once the server answers.
  const std::string pedaco = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
  size_t enviados = 0;
  for (int i = 0; i < 64; ++i) {
    pollfd resposta_chegou{s, POLLIN, 0};
    if (poll(&resposta_chegou, 1, 0) == 1) break;
    const ssize_t n = send(s, pedaco.data(), pedaco.size(), MSG_NOSIGNAL);
    if (n != static_cast<ssize_t>(pedaco.size())) break;
    enviados += pedaco.size();
  }
  std::string resposta;
  char buf[4096];
  for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) resposta.append(buf, static_cast<size_t>(n));
  close(s);
  EXPECT_EQ(ecos, 0);
  ASSERT_FALSE(resposta.empty()) << "the connection was cut off without an answer after " << enviados << " bytes of body";
  EXPECT_TRUE(resposta.starts_with("HTTP/1.1 413")) << resposta.substr(0, 200);
  EXPECT_NE(resposta.find("Requisição maior que o limite de 1 MiB"), std::string::npos) << resposta.substr(0, 200);
  EXPECT_GE(enviados, kMaxBody) << "refused before the limit was reached";

  // Chunks cut off before the last one (the client ends its side of the connection): the body
  // is not whole, so no handler hears it and nothing is answered as a success.
  for (const std::string& corpo : {std::string("3\r\nv=1\r\n"), std::string("3\r\nv=1"), std::string("3\r\nv=1\r\n0\r\n")}) {
    const int c = Conectar();
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    const std::string pedido = cabecalho + corpo;
    ASSERT_EQ(send(c, pedido.data(), pedido.size(), MSG_NOSIGNAL), static_cast<ssize_t>(pedido.size()));
    shutdown(c, SHUT_WR);
    std::string cortada;
    for (ssize_t n; (n = recv(c, buf, sizeof buf, 0)) > 0;) cortada.append(buf, static_cast<size_t>(n));
    close(c);
    EXPECT_FALSE(cortada.starts_with("HTTP/1.1 200")) << corpo << ": " << cortada;
    EXPECT_EQ(ecos, 0) << corpo;
  }

  httplib::Client cli("127.0.0.1", port);
  struct {
    size_t tamanho;
    int status;
  } casos[] = {{100 * 1024, 200}, {(1u << 20) - 2, 200}, {(1u << 20) + 10, 413}};
  for (const auto& c : casos) {
    auto res = cli.Post("/eco", "v=" + std::string(c.tamanho - 2, 'b'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << c.tamanho;
    EXPECT_EQ(res->status, c.status) << c.tamanho;
    EXPECT_FALSE(res->body.empty()) << c.tamanho;
    if (c.status == 200) {
      EXPECT_EQ(res->body.size(), c.tamanho - 1) << c.tamanho;
    }
  }
}

// Clients that send their request a byte at a time do not keep the page from its user: the
// server goes on answering while they trickle.
TEST_F(WebServerTest, SlowClientsDoNotStallThePage) {
  std::vector<int> lentas;
  for (int i = 0; i < 8; ++i) lentas.push_back(Conectar());
  std::atomic<bool> fim{false};
  std::thread gotejar([&] {
    for (int passo = 0; passo < 40 && !fim; ++passo) {
      for (int s : lentas) send(s, passo == 0 ? "GET / HTTP/1.1\r\nX-Lento: " : "a", passo == 0 ? 26 : 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  httplib::Client cli("127.0.0.1", port);
  cli.set_read_timeout(4, 0);
  auto res = cli.Get("/");
  fim = true;
  gotejar.join();
  for (int s : lentas) close(s);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "raiz");
}

// A head over a limit (its request line, its number of lines, its bytes) or malformed is
// refused with its status before it is stored whole; one within every limit is heard.
TEST_F(WebServerTest, HeadsOverTheirLimitsAreRefused) {
  struct {
    const char* caso;
    std::string pedido;
    const char* status;
  } casos[] = {
      {"within the limits", "GET / HTTP/1.1\r\n" + Host() + Linhas(kMaxHeaderLines - 1, 20) + "\r\n", "HTTP/1.1 200"},
      {"request line too long", "GET /" + std::string(kMaxRequestLine, 'a') + " HTTP/1.1\r\n" + Host() + "\r\n", "HTTP/1.1 414"},
      {"too many header lines", "GET / HTTP/1.1\r\n" + Host() + Linhas(kMaxHeaderLines + 1, 1) + "\r\n", "HTTP/1.1 431"},
      {"a flood of tiny headers", "GET / HTTP/1.1\r\n" + Host() + Linhas(200000, 1) + "\r\n", "HTTP/1.1 431"},
      {"too many header bytes", "GET / HTTP/1.1\r\n" + Host() + Linhas(3, kMaxHeaderBytes / 2) + "\r\n", "HTTP/1.1 431"},
      {"a flood of long header lines", "GET / HTTP/1.1\r\n" + Host() + Linhas(4000, 8000), "HTTP/1.1 431"},
      {"no version", "GET /\r\n" + Host() + "\r\n", "HTTP/1.1 400"},
      {"a folded header", "GET / HTTP/1.1\r\n" + Host() + " dobrada\r\n\r\n", "HTTP/1.1 400"},
      {"another method", "DELETE / HTTP/1.1\r\n" + Host() + "\r\n", "HTTP/1.1 405"},
  };
  for (const auto& c : casos) {
    const std::string resposta = Exchange(c.pedido);
    EXPECT_TRUE(resposta.starts_with(c.status) || (resposta.empty() && std::string(c.status) != "HTTP/1.1 200"))
        << c.caso << ": " << resposta.substr(0, 100);
  }
  EXPECT_EQ(Exchange("GET / HTTP/1.1\r\n" + Host() + "\r\n").substr(0, 12), "HTTP/1.1 200");
}

// A client that has not sent its whole head in time is dropped; the time counts from its
// connection, however steadily it trickles.
TEST_F(WebServerTest, HeadsThatTakeTooLongAreDropped) {
  const int s = Conectar();
  const auto inicio = std::chrono::steady_clock::now();
  std::string resposta;
  char buf[4096];
  timeval limite{1, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
  for (int i = 0; i < 30; ++i) {  // a header line a second, for up to 30 s
    const std::string linha = i == 0 ? "GET / HTTP/1.1\r\n" : "X-L" + std::to_string(i) + ": a\r\n";
    if (send(s, linha.data(), linha.size(), MSG_NOSIGNAL) <= 0) break;
    const ssize_t n = recv(s, buf, sizeof buf, 0);
    if (n > 0) resposta.append(buf, static_cast<size_t>(n));
    if (n == 0) break;
  }
  close(s);
  EXPECT_TRUE(resposta.starts_with("HTTP/1.1 408")) << resposta;
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, kHeaderTime + std::chrono::seconds(10));
}

// A flood of connections holds no more than the cap of the server's descriptors, and a
// prompt client is still heard while the flood's connections wait.
TEST_F(WebServerTest, AConnectionFloodHoldsAtMostTheCapAndAPromptClientIsHeard) {
  const size_t antes = DescritoresAbertos();
  std::vector<int> inundacao;
  for (int i = 0; i < 300; ++i) inundacao.push_back(Conectar());
  for (int s : inundacao) send(s, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const size_t durante = DescritoresAbertos();
  httplib::Client cli("127.0.0.1", port);
  cli.set_read_timeout(4, 0);
  auto res = cli.Get("/");
  for (int s : inundacao) close(s);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "raiz");
  EXPECT_LE(durante, antes + inundacao.size() + kMaxConnections + 2);
}

// Clients that send a whole head and then their body a byte at a time, more of them than the
// server holds and than it has workers, keep neither the workers nor a new connection from a
// prompt client: bodies are read by the server's own thread, and the oldest of the trickling
// connections makes room for the new one.
TEST_F(WebServerTest, SlowBodiesHoldNoWorkerAndNeverKeepANewClientOut) {
  const std::string cabecalho = "POST /eco HTTP/1.1\r\n" + Host() +
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\nv=";
  std::vector<int> lentas;
  for (size_t i = 0; i < kMaxConnections + 8; ++i) {
    lentas.push_back(Conectar());
    ASSERT_EQ(send(lentas.back(), cabecalho.data(), cabecalho.size(), MSG_NOSIGNAL), static_cast<ssize_t>(cabecalho.size()));
  }
  for (int vez = 0; vez < 3; ++vez) {
    httplib::Client cli("127.0.0.1", port);
    cli.set_read_timeout(4, 0);
    auto res = cli.Post("/eco", "v=" + std::to_string(vez), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << vez;
    EXPECT_EQ(res->body, std::to_string(vez) + ";") << vez;
    for (int s : lentas) send(s, "a", 1, MSG_NOSIGNAL);
  }
  // The oldest trickling connections were dropped to make room.
  size_t fechadas = 0;
  for (int s : lentas) {
    pollfd p{s, POLLIN, 0};
    char c;
    if (poll(&p, 1, 0) == 1 && recv(s, &c, 1, MSG_DONTWAIT) == 0) ++fechadas;
    close(s);
  }
  EXPECT_GE(fechadas, 8u);
  EXPECT_EQ(ecos, 3);
}

// Answers held back for a pause hold no worker: more of them than there are workers wait
// together while a prompt request is answered, and each arrives whole after its pause.
TEST_F(WebServerTest, AnswersHeldForAPauseHoldNoWorker) {
  std::atomic<int> tardias{0};
  std::vector<std::thread> clientes;
  std::vector<std::string> respostas(20);
  std::vector<std::chrono::steady_clock::time_point> chegadas(respostas.size());
  for (size_t i = 0; i < respostas.size(); ++i)
    clientes.emplace_back([&, i] {
      respostas[i] = Exchange("POST /pausa HTTP/1.1\r\n" + Host() + "Content-Length: 3\r\n\r\nv=1");
      chegadas[i] = std::chrono::steady_clock::now();
      ++tardias;
    });
  // Every paused request has been heard before the prompt one is sent.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pausadas < static_cast<int>(respostas.size()) && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
  EXPECT_EQ(pausadas, static_cast<int>(respostas.size()));
  httplib::Client cli("127.0.0.1", port);
  auto res = cli.Post("/eco", "v=x", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "x;");
  EXPECT_EQ(tardias, 0) << "a paused answer came before the prompt one";
  for (auto& t : clientes) t.join();
  for (const auto& r : respostas) {
    EXPECT_TRUE(r.starts_with("HTTP/1.1 403")) << r;
    EXPECT_TRUE(r.ends_with("tarde")) << r;
  }
  // One account's held answers go out 125 ms apart at the least, however many came at once: 19
  // gaps between
  // the first and the last. A late wake-up of the server only widens them, but the clients note
  // each arrival when they next run, which on a busy machine may narrow the first gaps: half the
  // span still tells them from answers that all go out together.
  const auto [primeira, ultima] = std::minmax_element(chegadas.begin(), chegadas.end());
  EXPECT_GE(*ultima - *primeira, std::chrono::milliseconds(19 * 125 / 2));
}

// A held answer is never what makes room: with the cap full of half-sent heads, a paused request
// and a new connection after it, the new one closes the oldest half-head, and the paused request
// gets its whole answer no sooner than its pause, never a closed connection.
TEST_F(WebServerTest, AHeldAnswerIsNeverClosedToMakeRoom) {
  std::vector<int> meias;
  for (size_t i = 0; i + 1 < kMaxConnections; ++i) {
    meias.push_back(Conectar());
    send(meias.back(), "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
  }
  const auto enviado = std::chrono::steady_clock::now();
  std::string pausada;
  std::thread cliente([&] { pausada = Exchange("POST /pausa HTTP/1.1\r\n" + Host() + "Content-Length: 3\r\n\r\nv=1"); });
  const auto limite = enviado + std::chrono::seconds(2);
  while (pausadas < 1 && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
  ASSERT_EQ(pausadas, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The 33rd connection and a few more, each making room.
  for (int i = 0; i < 4; ++i) {
    httplib::Client cli("127.0.0.1", port);
    cli.set_read_timeout(2, 0);
    auto res = cli.Get("/");
    ASSERT_TRUE(res) << i;
    EXPECT_EQ(res->body, "raiz");
  }
  cliente.join();
  const auto passado = std::chrono::steady_clock::now() - enviado;
  EXPECT_TRUE(pausada.starts_with("HTTP/1.1 403")) << pausada;
  EXPECT_TRUE(pausada.ends_with("tarde")) << pausada;
  EXPECT_GE(passado, std::chrono::seconds(3));
  for (int s : meias) close(s);
}

// Whether the condition came true within the limit, looked at every 10 ms.
template <typename Condicao>
bool Aguardar(Condicao condicao, std::chrono::milliseconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (!condicao()) {
    if (std::chrono::steady_clock::now() >= fim) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// One account's requests whose answers are held are bounded: past its share its next requests
// are refused 429 at once and no handler hears them. A held answer whose client closes its
// connection gives the server's descriptor back at once, but not the account's share: the pause
// runs on without it. A client that only ends its side of the connection still gets its answer,
// after its pause, never a closed connection. (Every client here is this test's own account.)
TEST_F(WebServerTest, HeldAnswersAreBoundedByTheirAccountAndLetGoWhenTheirClientCloses) {
  using namespace std::chrono_literals;
  const size_t antes = DescritoresAbertos();
  std::vector<int> clientes;
  for (size_t i = 0; i < kMaxRequestsPerAccount; ++i) clientes.push_back(Enviar(Pausada()));
  ASSERT_TRUE(Aguardar([&] { return pausadas == static_cast<int>(kMaxRequestsPerAccount); }, 10s)) << pausadas;
  const auto ouvidas = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; ++i) {
    const std::string recusa = Exchange(Pausada());
    EXPECT_TRUE(recusa.starts_with("HTTP/1.1 429")) << recusa;
    EXPECT_NE(recusa.find("\r\nRetry-After: 1\r\n"), std::string::npos) << recusa;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - ouvidas, 3s) << "the refusals waited for a pause";
  EXPECT_EQ(pausadas, static_cast<int>(kMaxRequestsPerAccount)) << "a request past the share was heard";

  // The clients close: the server's descriptors go before any pause is over.
  for (int s : clientes) close(s);
  const auto fechadas = std::chrono::steady_clock::now();
  EXPECT_TRUE(Aguardar([&] { return DescritoresAbertos() <= antes; }, 2500ms))
      << DescritoresAbertos() - antes << " descriptors still held";
  EXPECT_LT(std::chrono::steady_clock::now() - fechadas, 3s);
  // Their pauses run on: the account is refused until they are over, then heard again.
  EXPECT_TRUE(Exchange("GET / HTTP/1.1\r\n" + Host() + "\r\n").starts_with("HTTP/1.1 429"));
  EXPECT_TRUE(Aguardar([&] { return Exchange("GET / HTTP/1.1\r\n" + Host() + "\r\n").ends_with("raiz"); }, 20s));

  const int s = Enviar(Pausada());
  shutdown(s, SHUT_WR);
  const auto enviada = std::chrono::steady_clock::now();
  const std::string resposta = Resposta(s);
  EXPECT_TRUE(resposta.starts_with("HTTP/1.1 403")) << (resposta.empty() ? "closed without an answer" : resposta);
  EXPECT_TRUE(resposta.ends_with("tarde")) << resposta;
  EXPECT_GE(std::chrono::steady_clock::now() - enviada, 3s);
}

// Whether a byte came on the descriptor within 10 s: the byte, or 0.
char Sinal(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  return poll(&p, 1, 10000) == 1 && read(fd, &c, 1) == 1 ? c : 0;
}

// A client that connected but has not sent its request yet (a busy machine has not run it
// since) is never what another account's new connection closes to make room: with the cap full
// of that account's trickling bodies and the client's connection, the account's next connection
// closes one of its own, and the client's request, sent after it, is answered. Another account is
// played by a child that gives up root; without root the case cannot be made.
TEST_F(WebServerTest, AnotherAccountsNewConnectionNeverClosesAClientThatHasNotSentYet) {
  if (geteuid() != 0) GTEST_SKIP() << "another account is played by a child that gives up root; not root here";
  const auto conta = orvo::testing::ContaSemPrivilegios();
  ASSERT_TRUE(conta) << "the unprivileged test account could not be had";
  // What the child sends and where, made before it is forked (it allocates nothing).
  const std::string cabecalho = "POST /eco HTTP/1.1\r\n" + Host() +
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\nv=";
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &endereco.sin_addr);
  constexpr size_t kLentas = kMaxConnections - 1;
  // This process's descriptors with the two ends of the pipes it keeps.
  const size_t antes = DescritoresAbertos() + 2;
  int ordens[2];
  int avisos[2];
  ASSERT_EQ(pipe(ordens), 0);
  ASSERT_EQ(pipe(avisos), 0);
  const pid_t outra = fork();
  ASSERT_GE(outra, 0);
  if (outra == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(conta->gid) != 0 || setuid(conta->uid) != 0 || getuid() == 0) _exit(64);
    auto conectar = [&] {
      const int s = socket(AF_INET, SOCK_STREAM, 0);
      if (s < 0 || connect(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0 ||
          send(s, cabecalho.data(), cabecalho.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(cabecalho.size()))
        _exit(65);
      return s;
    };
    pollfd lentas[kLentas];
    for (auto& p : lentas) p = {conectar(), POLLIN | POLLRDHUP, 0};
    (void)!write(avisos[1], "r", 1);
    if (Sinal(ordens[0]) != 'n') _exit(66);
    const int nova = conectar();
    (void)!write(avisos[1], "n", 1);
    // One of its own closed to make room: 'e'.
    if (poll(lentas, kLentas, 10000) > 0) (void)!write(avisos[1], "e", 1);
    (void)Sinal(ordens[0]);
    close(nova);
    _exit(0);
  }
  close(ordens[0]);
  close(avisos[1]);
  // The child ended and its pipes closed however the case ends.
  struct Filho {
    pid_t pid;
    int ordens, avisos;
    ~Filho() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      close(ordens);
      close(avisos);
    }
  } const filho{outra, ordens[1], avisos[0]};
  ASSERT_EQ(Sinal(avisos[0]), 'r') << "the other account's trickling bodies were not sent";
  // Every trickling body taken by the server, then this client's connection (its own end and the
  // server's) with nothing sent on it.
  EXPECT_TRUE(Aguardar([&] { return DescritoresAbertos() >= antes + kLentas; }, std::chrono::seconds(10)))
      << "the server took " << DescritoresAbertos() - antes << " of the " << kLentas << " trickling bodies";
  const int cliente = Conectar();
  EXPECT_TRUE(Aguardar([&] { return DescritoresAbertos() >= antes + kLentas + 2; }, std::chrono::seconds(10)))
      << "the server did not take the client's connection";
  // The other account's next connection, and what it closed: one of its own, or this client's.
  (void)!write(ordens[1], "n", 1);
  EXPECT_EQ(Sinal(avisos[0]), 'n') << "the other account's new connection was not made";
  pollfd aguardados[] = {{cliente, POLLIN | POLLRDHUP, 0}, {avisos[0], POLLIN, 0}};
  EXPECT_EQ(poll(aguardados, 2, 10000), 1) << "nothing made room for the new connection within 10 s";
  const std::string pedido = "GET / HTTP/1.1\r\n" + Host() + "\r\n";
  timeval limite{10, 0};
  setsockopt(cliente, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
  (void)send(cliente, pedido.data(), pedido.size(), MSG_NOSIGNAL);
  const std::string resposta = Resposta(cliente);
  EXPECT_TRUE(resposta.ends_with("raiz")) << (resposta.empty() ? "closed without an answer" : resposta);
  EXPECT_NE(aguardados[1].revents, 0) << "none of the other account's connections made room";
}

TEST(WebText, EscapesJsonAndUrl) {
  EXPECT_EQ(JsonString("a\"b\\c\n</script>\x01"), "\"a\\\"b\\\\c\\n\\u003c/script>\\u0001\"");
  EXPECT_EQ(EscapeUrl("/a b/ç&x"), "/a%20b/%C3%A7%26x");
}

}  // namespace
}  // namespace orvo::web
