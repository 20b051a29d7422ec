#include "foundation/net/tcp_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/socket_error.h"
#include "platform/net/tcp_socket.h"
#include "platform/rtl/main_loop.h"

namespace orvo::foundation {
namespace {

using namespace std::chrono_literals;

// Waits (running the main thread's posted calls) until the condition holds or 5 s pass.
bool Eventually(const std::function<bool()>& condition) {
  auto limit = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < limit) {
    rtl::ProcessMainThreadCalls();
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

struct Ending {
  net::TcpSocket* socket;
  int32_t erro;
  std::string desc;
};

// A server on a free loopback port that records what its events see.
struct RecordingServer {
  RecordingServer() {
    server.SetWaitInterval(20);
    server.OnDesConecta = [this](net::TcpSocket* s, int32_t erro, const std::string& desc) {
      std::lock_guard lock(mutex);
      endings.push_back({s, erro, desc});
    };
    server.OnRecebeDados = [this](net::TcpSocket*, const std::string& recebido, std::string& enviar) {
      {
        std::lock_guard lock(mutex);
        received.push_back(recebido);
        threads.push_back(std::this_thread::get_id());
      }
      enviar = "OK:" + recebido + "\x03";
    };
  }
  void Start() {
    server.Ativar();
    port = server.TCPBlockSocket()->LocalPort();
  }
  net::TcpSocket Connect() {
    net::TcpSocket client;
    EXPECT_TRUE(client.Connect("127.0.0.1", port, 2000)) << client.LastErrorDesc();
    return client;
  }
  std::vector<Ending> Endings() {
    std::lock_guard lock(mutex);
    return endings;
  }
  std::vector<std::string> Received() {
    std::lock_guard lock(mutex);
    return received;
  }

  std::mutex mutex;
  std::vector<Ending> endings;
  std::vector<std::string> received;
  std::vector<std::thread::id> threads;
  uint16_t port = 0;
  // Last, so that it goes first and its threads never see the records gone.
  TOrvoTCPServer server;
};

TEST(TOrvoTCPServer, TerminatorSettings) {
  struct {
    const char* valor;
    const char* terminador;
    std::string bytes;
  } casos[] = {
      {"#13,#10 | CR LF", "#13,#10 | CR LF", "\r\n"},
      {"#3", "#3", "\x03"},
      {" ", "#32", " "},
      {"", "", ""},
  };
  for (const auto& c : casos) {
    TOrvoTCPServer server;
    server.SetTerminador(c.valor);
    EXPECT_EQ(server.Terminador(), c.terminador) << c.valor;
    EXPECT_EQ(server.StrTerminador(), c.bytes) << c.valor;
  }
}

TEST(TOrvoTCPServer, SettingsAndDefaults) {
  TOrvoTCPServer server;
  EXPECT_EQ(server.IP(), "127.0.0.1");
  EXPECT_EQ(server.Port(), "0");
  EXPECT_EQ(server.TimeOut(), 5000);
  EXPECT_TRUE(server.UsaSynchronize());
  server.SetWaitInterval(5);
  EXPECT_EQ(server.WaitInterval(), 10);
  server.SetWaitInterval(60000);
  EXPECT_EQ(server.WaitInterval(), 5000);

  server.SetUsaSynchronize(false);
  server.Ativar();
  EXPECT_TRUE(server.Ativo());
  EXPECT_EQ(server.TCPBlockSocket()->LocalAddress(), "127.0.0.1");
  const char* ativo = "Não é possível modificar as propriedades com o componente Ativo";
  EXPECT_NO_THROW(server.SetPort("0"));  // its current value
  try {
    server.SetPort("1");
    FAIL() << "Port changed while active";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), ativo);
  }
  EXPECT_THROW(server.SetIP("127.0.0.1"), std::runtime_error);  // even its current value
  EXPECT_THROW(server.SetTerminador("#3"), std::runtime_error);
  server.SetTimeOut(100);  // allowed at any time
  server.SetAtivo(false);
  EXPECT_FALSE(server.Ativo());
  EXPECT_NO_THROW(server.SetIP("0.0.0.0"));
}

TEST(TOrvoTCPServer, PortInUseRaisesAndStaysInactive) {
  net::TcpSocket taken;
  ASSERT_TRUE(taken.Bind("127.0.0.1", 0));
  TOrvoTCPServer server;
  server.SetPort(std::to_string(taken.LocalPort()));
  try {
    server.Ativar();
    FAIL() << "bound a port in use";
  } catch (const std::runtime_error& e) {
    std::string msg = e.what();
    EXPECT_EQ(msg.rfind("Erro: 10048 - endereço já em uso", 0), 0u) << msg;
    std::string fim = "\r\nNão foi possível criar serviço na porta: " + server.Port();
    EXPECT_TRUE(msg.ends_with(fim)) << msg;
  }
  EXPECT_FALSE(server.Ativo());
}

// The listening threads of this process (by their name, "/proc/self/task/<tid>/comm").
int ThreadsDeEscuta() {
  int n = 0;
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(t.path() / "comm");
    std::string nome;
    if (std::getline(comm, nome) && nome == "tcp-escuta") ++n;
  }
  return n;
}

// A server that is never switched on (a monitor in file mode) runs no thread; its listener comes
// with the first activation, a port in use makes none, and a server switched off and on again
// keeps the one it has.
TEST(TOrvoTCPServer, ListensOnAThreadOfItsOwnOnlyOnceSwitchedOn) {
  const int antes = ThreadsDeEscuta();
  TOrvoTCPServer server;
  server.SetIP("127.0.0.1");
  EXPECT_EQ(ThreadsDeEscuta(), antes);
  net::TcpSocket taken;
  ASSERT_TRUE(taken.Bind("127.0.0.1", 0));
  server.SetPort(std::to_string(taken.LocalPort()));
  EXPECT_THROW(server.Ativar(), std::runtime_error);
  EXPECT_EQ(ThreadsDeEscuta(), antes);
  EXPECT_EQ(server.TCPBlockSocket(), nullptr);
  server.SetPort("0");
  for (int vez = 0; vez < 2; ++vez) {
    server.Ativar();
    EXPECT_TRUE(server.Ativo());
    EXPECT_NE(server.TCPBlockSocket(), nullptr);
    EXPECT_EQ(ThreadsDeEscuta(), antes + 1);
    server.Desativar();
  }
}

TEST(TOrvoTCPServer, GreetingCommandsAndAnswers) {
  RecordingServer rs;
  rs.server.SetUsaSynchronize(false);
  rs.server.SetTerminador("#13,#10 | CR LF");
  rs.server.OnConecta = [](net::TcpSocket*, std::string& enviar) { enviar = "Bem-vindo\x03"; };
  rs.Start();

  net::TcpSocket client = rs.Connect();
  // The greeting comes before the client writes anything.
  EXPECT_EQ(client.RecvTerminated("\x03", 2000), "Bem-vindo");
  ASSERT_TRUE(client.Send("NFE.StatusServico\r\nSAT.Ativar\r\n"));
  EXPECT_EQ(client.RecvTerminated("\x03", 2000), "OK:NFE.StatusServico");
  EXPECT_EQ(client.RecvTerminated("\x03", 2000), "OK:SAT.Ativar");
  // The greeting is not sent again after a message.
  EXPECT_FALSE(client.WaitReadable(100));
  EXPECT_EQ(rs.Received(), (std::vector<std::string>{"NFE.StatusServico", "SAT.Ativar"}));

  // The client leaves: its connection ends with the socket's error.
  client.Close();
  ASSERT_TRUE(Eventually([&] { return rs.Endings().size() == 1; }));
  EXPECT_EQ(rs.Endings()[0].erro, net::kErrorConnectionReset);
  EXPECT_EQ(rs.server.ConnectionCount(), 0);
}

TEST(TOrvoTCPServer, EventsRunOnTheMainThreadWhenSynchronised) {
  RecordingServer rs;
  rs.Start();
  net::TcpSocket client = rs.Connect();
  ASSERT_TRUE(client.Send("abc"));
  ASSERT_TRUE(Eventually([&] { return client.WaitReadable(0); }));
  EXPECT_EQ(client.RecvPacket(1000), "OK:abc\x03");
  ASSERT_EQ(rs.threads.size(), 1u);
  EXPECT_EQ(rs.threads[0], std::this_thread::get_id());
}

TEST(TOrvoTCPServer, PartialMessageTimesOut) {
  RecordingServer rs;
  rs.server.SetUsaSynchronize(false);
  rs.server.SetTerminador("#3");
  rs.server.SetTimeOut(150);
  rs.Start();
  net::TcpSocket client = rs.Connect();
  ASSERT_TRUE(client.Send("sem fim"));
  ASSERT_TRUE(Eventually([&] { return rs.Endings().size() == 1; }));
  EXPECT_EQ(rs.Endings()[0].erro, net::kErrorTimedOut);
  EXPECT_EQ(rs.Endings()[0].desc, "tempo de espera esgotado");
  EXPECT_TRUE(rs.Received().empty());
}

// A message may reach the size limit, not pass it: one that passes it, whether its terminator
// came with it or it keeps coming without one, ends its connection with the socket's "no
// buffer space" error and is never handed over; the connections beside it go on.
TEST(TOrvoTCPServer, AMessagePastTheSizeLimitEndsItsConnectionUnread) {
  RecordingServer rs;
  rs.server.SetUsaSynchronize(false);
  rs.server.SetTerminador("#3");
  rs.server.SetTamanhoMaximo(1000);
  rs.Start();
  net::TcpSocket no_limite = rs.Connect(), com_fim = rs.Connect(), sem_fim = rs.Connect();
  ASSERT_TRUE(no_limite.Send(std::string(1000, 'a') + "\x03"));
  EXPECT_EQ(no_limite.RecvTerminated("\x03", 5000), "OK:" + std::string(1000, 'a'));
  ASSERT_TRUE(com_fim.Send(std::string(1001, 'b') + "\x03"));
  // (sent in pieces, as a client streaming a huge command does, within the time-out)
  for (int i = 0; i < 64; ++i) sem_fim.Send(std::string(256, 'c'));
  ASSERT_TRUE(Eventually([&] { return rs.Endings().size() == 2; }));
  for (const Ending& e : rs.Endings()) {
    EXPECT_EQ(e.erro, net::kErrorNoBufferSpace);
    EXPECT_EQ(e.desc, net::SocketErrorDescription(net::kErrorNoBufferSpace));
  }
  EXPECT_EQ(rs.Received(), std::vector<std::string>{std::string(1000, 'a')});
  ASSERT_TRUE(no_limite.Send("mais\x03"));
  EXPECT_EQ(no_limite.RecvTerminated("\x03", 5000), "OK:mais");
}

TEST(TOrvoTCPServer, DeactivatingWithTwoConnections) {
  RecordingServer rs;
  rs.server.SetUsaSynchronize(false);
  rs.Start();
  net::TcpSocket older = rs.Connect();
  ASSERT_TRUE(Eventually([&] { return rs.server.ConnectionCount() == 1; }));
  net::TcpSocket newer = rs.Connect();
  ASSERT_TRUE(Eventually([&] { return rs.server.ConnectionCount() == 2; }));
  net::TcpSocket* olderSide;
  net::TcpSocket* newerSide;
  {
    std::lock_guard lock(rs.server.ThreadListLock());
    olderSide = rs.server.ThreadList()[0]->TCPBlockSocket();
    newerSide = rs.server.ThreadList()[1]->TCPBlockSocket();
  }

  rs.server.Desativar();
  ASSERT_TRUE(Eventually([&] { return rs.Endings().size() == 5; }));
  auto endings = rs.Endings();
  EXPECT_EQ(endings[0].socket, newerSide);
  EXPECT_EQ(endings[0].erro, -5);
  EXPECT_EQ(endings[0].desc, "TOrvoTCPServer.Desativar");
  EXPECT_EQ(endings[1].socket, olderSide);
  EXPECT_EQ(endings[1].erro, -5);
  EXPECT_EQ(endings[2].socket, nullptr);
  EXPECT_EQ(endings[2].erro, -6);
  EXPECT_EQ(endings[2].desc, "TOrvoTCPServer.Desativar");
  // Then each connection thread reports its own end.
  EXPECT_EQ(endings[3].erro, -1);
  EXPECT_EQ(endings[4].erro, -1);
  // The connections are closed.
  EXPECT_EQ(older.RecvPacket(2000), "");
  EXPECT_EQ(newer.RecvPacket(2000), "");
}

TEST(TOrvoTCPServer, SendingAndClosingByConnectionNumber) {
  RecordingServer rs;
  rs.server.SetUsaSynchronize(false);
  EXPECT_THROW(
      {
        try {
          rs.server.EnviarString("x", 0);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Componente OrvoTCPServer não está ATIVO");
          throw;
        }
      },
      std::runtime_error);
  rs.Start();
  net::TcpSocket first = rs.Connect();
  ASSERT_TRUE(Eventually([&] { return rs.server.ConnectionCount() == 1; }));
  net::TcpSocket second = rs.Connect();
  ASSERT_TRUE(Eventually([&] { return rs.server.ConnectionCount() == 2; }));

  rs.server.EnviarString("todos", -1);
  EXPECT_EQ(first.RecvBytes(5, 2000), "todos");
  EXPECT_EQ(second.RecvBytes(5, 2000), "todos");
  rs.server.EnviarString("so o 2", 1);
  EXPECT_EQ(second.RecvBytes(6, 2000), "so o 2");
  try {
    rs.server.EnviarString("x", 2);
    FAIL() << "sent to a connection that does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Numero de conexão inexistente: 2");
  }
  EXPECT_THROW(rs.server.Terminar(2), std::runtime_error);

  rs.server.Terminar(0);
  EXPECT_EQ(first.RecvPacket(2000), "");
  ASSERT_TRUE(Eventually([&] { return rs.Endings().size() == 1; }));
  EXPECT_EQ(rs.Endings()[0].erro, -1);
  // The later connection moved down to number 0.
  ASSERT_TRUE(Eventually([&] { return rs.server.ConnectionCount() == 1; }));
  rs.server.EnviarString("agora 0", 0);
  EXPECT_EQ(second.RecvBytes(7, 2000), "agora 0");
}

TEST(TOrvoTCPServer, DestroyingWithOpenSynchronisedConnections) {
  net::TcpSocket client;
  {
    RecordingServer rs;
    rs.Start();
    client = rs.Connect();
    ASSERT_TRUE(Eventually([&] { return rs.server.ConnectionCount() == 1; }));
  }
  // The server waited for its connection thread, which closed the connection.
  EXPECT_EQ(client.RecvPacket(2000), "");
}

}  // namespace
}  // namespace orvo::foundation
