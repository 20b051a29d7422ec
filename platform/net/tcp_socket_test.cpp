#include "platform/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/net/socket_error.h"
#include "platform/net/tls_context.h"
#include "tests/support/test_support.h"

namespace orvo::net {
namespace {

std::string Pki(const char* name) { return (testing::TestPkiDir() / name).string(); }

TlsSettings ServerSettings(bool demand_client_certificate) {
  TlsSettings s;
  s.verify_peer = demand_client_certificate;
  s.use_system_store = false;
  s.ca_file = Pki("ca.pem");
  s.credential.certificate_file = Pki("server.pem");
  s.credential.private_key_file = Pki("server.key");
  return s;
}

TlsSettings TrustingClient() {
  TlsSettings s;
  s.ca_file = Pki("ca.pem");
  return s;
}

// A listening socket on 127.0.0.1 whose peer side runs in a thread.
class PeerServer {
 public:
  explicit PeerServer(std::function<void(TcpSocket&)> peer) {
    EXPECT_TRUE(listener_.Bind("127.0.0.1", 0)) << listener_.LastErrorDesc();
    thread_ = std::thread([this, peer] {
      TcpSocket s = listener_.Accept(10000);
      if (s.IsOpen()) peer(s);
    });
  }
  ~PeerServer() { thread_.join(); }
  uint16_t port() const { return listener_.LocalPort(); }

 private:
  TcpSocket listener_;
  std::thread thread_;
};

TEST(TcpSocket, TlsEchoCarriesTheClientCertificateToAServerThatDemandsIt) {
  TlsContext server_tls;
  ASSERT_TRUE(server_tls.Init(ServerSettings(true), TlsRole::Server)) << server_tls.error();
  std::string seen_subject, seen_line;
  PeerServer server([&](TcpSocket& s) {
    ASSERT_TRUE(s.StartTls(server_tls, "", 5000)) << s.LastErrorDesc();
    seen_subject = s.PeerCertificateSubject();
    seen_line = s.RecvLine(5000);
    s.Send("eco: " + seen_line + "\r\n", 5000);
  });

  TlsSettings client = TrustingClient();
  client.credential.pkcs12 = testing::ReadFileBytes(testing::TestPkiDir() / "company.pfx");
  client.credential.password = "1234";
  TlsContext client_tls;
  ASSERT_TRUE(client_tls.Init(client, TlsRole::Client)) << client_tls.error();
  TcpSocket s;
  ASSERT_TRUE(s.Connect("localhost", server.port(), 5000)) << s.LastErrorDesc();
  ASSERT_TRUE(s.StartTls(client_tls, "localhost", 5000)) << s.LastErrorDesc();
  ASSERT_TRUE(s.Send("olá\r\n"));
  EXPECT_EQ(s.RecvLine(5000), "eco: olá");
  EXPECT_EQ(s.LastError(), 0);
  s.Close();
  EXPECT_NE(seen_subject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos) << seen_subject;
}

TEST(TcpSocket, StartTlsUpgradesAPlainDialogueAndDropsBytesSentBeforeTheSwitch) {
  TlsContext server_tls;
  ASSERT_TRUE(server_tls.Init(ServerSettings(false), TlsRole::Server)) << server_tls.error();
  std::string command, after_upgrade;
  PeerServer server([&](TcpSocket& s) {
    s.Send("220 pronto\r\n");
    command = s.RecvLine(5000);
    s.Send("220 vai\r\n");
    ASSERT_TRUE(s.StartTls(server_tls, "", 5000)) << s.LastErrorDesc();
    after_upgrade = s.RecvLine(5000);
    s.Send("250 ok\r\n");
  });

  TlsContext client_tls;
  ASSERT_TRUE(client_tls.Init(TrustingClient(), TlsRole::Client)) << client_tls.error();
  TcpSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", server.port(), 5000));
  EXPECT_EQ(s.RecvLine(5000), "220 pronto");
  // A line slipped in behind the command in the same packet must not reach the TLS dialogue.
  s.Send("STARTTLS\r\nRCPT TO:<injetado@x>\r\n");
  EXPECT_EQ(s.RecvLine(5000), "220 vai");
  ASSERT_TRUE(s.StartTls(client_tls, "127.0.0.1", 5000)) << s.LastErrorDesc();
  EXPECT_TRUE(s.IsTls());
  s.Send("EHLO caixa\r\n");
  EXPECT_EQ(s.RecvLine(5000), "250 ok");
  s.Close();
  EXPECT_EQ(command, "STARTTLS");
  EXPECT_EQ(after_upgrade, "EHLO caixa");
}

TEST(TcpSocket, ServerCertificateChecksGiveTheirNumbers) {
  TlsContext server_tls;
  ASSERT_TRUE(server_tls.Init(ServerSettings(false), TlsRole::Server));
  TlsSettings pinned_client = TrustingClient();
  pinned_client.version = TlsVersion::TLSv1_2;
  TlsSettings pinned_server = ServerSettings(false);
  pinned_server.version = TlsVersion::TLSv1_3;
  TlsContext pinned_server_tls;
  ASSERT_TRUE(pinned_server_tls.Init(pinned_server, TlsRole::Server));
  TlsSettings not_checking;
  not_checking.verify_peer = false;

  struct Case {
    const char* name;
    TlsSettings client;
    const TlsContext* server;
    std::string peer_name;
    int expected;
  } cases[] = {
      {"system store only: the test CA is unknown", TlsSettings{}, &server_tls, "localhost", kErrorTlsUntrustedRoot},
      {"trusted CA, other name", TrustingClient(), &server_tls, "outro.exemplo", kErrorTlsServerCertificate},
      {"trusted CA, its IP", TrustingClient(), &server_tls, "127.0.0.1", 0},
      {"checking turned off", not_checking, &server_tls, "outro.exemplo", 0},
      {"TLS 1.2 against a TLS 1.3 server", pinned_client, &pinned_server_tls, "localhost", kErrorTlsChannel},
  };
  for (const Case& c : cases) {
    PeerServer server([&](TcpSocket& s) {
      s.StartTls(*c.server, "", 5000);
      s.Send("ok\r\n");
    });
    TlsContext client_tls;
    ASSERT_TRUE(client_tls.Init(c.client, TlsRole::Client)) << c.name << ": " << client_tls.error();
    TcpSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", server.port(), 5000)) << c.name;
    bool started = s.StartTls(client_tls, c.peer_name, 5000);
    EXPECT_EQ(s.LastError(), c.expected) << c.name << ": " << s.LastErrorDesc();
    EXPECT_EQ(started, c.expected == 0) << c.name;
    if (started) {
      EXPECT_EQ(s.RecvLine(5000), "ok") << c.name;
    }
    s.Close();
  }
}

TEST(TcpSocket, ConnectionFailuresUseTheWindowsSocketNumbers) {
  TcpSocket probe;
  ASSERT_TRUE(probe.Bind("127.0.0.1", 0));
  uint16_t closed_port = probe.LocalPort();
  probe.Close();
  // A 64-letter label is no valid DNS name: the resolver fails at once, without asking any server.
  const std::string unknown_host = std::string(64, 'x') + ".invalid";

  TcpSocket s;
  EXPECT_FALSE(s.Connect("127.0.0.1", closed_port, 5000));
  EXPECT_EQ(s.LastError(), kErrorConnectionRefused);
  EXPECT_EQ(s.LastErrorDesc(), "conexão recusada");
  EXPECT_FALSE(s.Connect(unknown_host, 80, 5000));
  EXPECT_EQ(s.LastError(), kErrorHostNotFound);
  EXPECT_EQ(s.LastErrorDesc(), "servidor não encontrado");
  EXPECT_FALSE(s.IsOpen());
}

TEST(TcpSocket, ReceivingTimesOutKeepsPartialDataAndSeesThePeerLeave) {
  std::atomic<bool> send_rest{false};
  PeerServer server([&](TcpSocket& s) {
    s.Send("parte");
    while (!send_rest) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s.Send(" final|sobra");
  });
  TcpSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", server.port(), 5000));
  EXPECT_FALSE(s.WaitReadable(0) && s.RecvTerminated("|", 0) != "");
  EXPECT_EQ(s.RecvTerminated("|", 100), "");
  EXPECT_EQ(s.LastError(), kErrorTimedOut);
  EXPECT_EQ(s.LastErrorDesc(), "tempo de espera esgotado");
  send_rest = true;
  EXPECT_EQ(s.RecvTerminated("|", 5000), "parte final");
  EXPECT_EQ(s.RecvPacket(5000), "sobra");
  EXPECT_EQ(s.RecvPacket(5000), "");
  EXPECT_EQ(s.LastError(), kErrorConnectionReset);
}

// A peer that hangs up after its first byte resets the connection when the rest arrives: the
// wait for it to take what was sent ends then with that error, not at the deadline.
TEST(TcpSocket, WaitingForAPeerToTakeTheBytesEndsWhenItResetsTheConnection) {
  PeerServer server([](TcpSocket& s) { s.RecvBytes(1, 5000); });
  TcpSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", server.port(), 5000));
  ASSERT_TRUE(s.Send("x"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(s.Send(std::string(1000, 'y'), 5000)) << s.LastErrorDesc();
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_FALSE(s.WaitSent(10000));
  EXPECT_EQ(s.LastError(), kErrorConnectionReset) << s.LastErrorDesc();
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
}

TEST(TcpSocket, ShutdownFromAnotherThreadEndsAWaitingReceive) {
  std::atomic<bool> done{false};
  PeerServer server([&](TcpSocket&) {
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  TcpSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", server.port(), 5000));
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.Shutdown();
  });
  EXPECT_EQ(s.RecvLine(kWaitForever), "");
  EXPECT_NE(s.LastError(), 0);
  EXPECT_FALSE(s.IsOpen());
  stopper.join();
  done = true;
}

TEST(TcpSocket, BindFailures) {
  TcpSocket first, second, bad;
  ASSERT_TRUE(first.Bind("127.0.0.1", 0));
  EXPECT_FALSE(second.Bind("127.0.0.1", first.LocalPort()));
  EXPECT_EQ(second.LastError(), kErrorAddressInUse);
  EXPECT_FALSE(bad.Bind("999.1.1.1", 0));
  EXPECT_EQ(bad.LastError(), kErrorAddressNotAvailable);
}

TlsCredential Credential(std::string TlsCredential::*field1, std::string value1,
                         std::string TlsCredential::*field2 = nullptr, std::string value2 = {}) {
  TlsCredential c;
  c.*field1 = std::move(value1);
  if (field2) c.*field2 = std::move(value2);
  return c;
}

TEST(TlsContext, CredentialsThatDoNotOpenAreReported) {
  struct Case {
    const char* name;
    TlsCredential credential;
    const char* reason;
  } cases[] = {
      {"wrong PKCS#12 password",
       Credential(&TlsCredential::pkcs12_file, Pki("company.pfx"), &TlsCredential::password, "errada"),
       "wrong password"},
      {"missing file", Credential(&TlsCredential::certificate_file, Pki("nao-existe.pem")), "cannot read the file"},
      {"key of another certificate",
       Credential(&TlsCredential::certificate_file, Pki("company.pem"), &TlsCredential::private_key_file,
                  Pki("person.key")),
       "does not match"},
  };
  for (const Case& c : cases) {
    TlsSettings s;
    s.credential = c.credential;
    TlsContext ctx;
    EXPECT_FALSE(ctx.Init(s, TlsRole::Client)) << c.name;
    EXPECT_NE(ctx.error().find(c.reason), std::string::npos) << c.name << ": " << ctx.error();
  }
}

TEST(TlsContext, OpensEveryFormOfTheClientCertificate) {
  auto bytes = [](const char* name) { return testing::ReadFileBytes(testing::TestPkiDir() / name); };
  struct Case {
    const char* name;
    TlsCredential credential;
  } cases[] = {
      {"PKCS#12 bytes", Credential(&TlsCredential::pkcs12, bytes("company.pfx"), &TlsCredential::password, "1234")},
      {"PKCS#12 with RC2/3DES",
       Credential(&TlsCredential::pkcs12_file, Pki("legacy.pfx"), &TlsCredential::password, "1234")},
      {"PEM files", Credential(&TlsCredential::certificate_file, Pki("company.pem"), &TlsCredential::private_key_file,
                               Pki("company.key"))},
      {"PEM texts",
       Credential(&TlsCredential::certificate, bytes("company.pem"), &TlsCredential::private_key, bytes("company.key"))},
  };
  for (const Case& c : cases) {
    TlsSettings s;
    s.credential = c.credential;
    TlsContext ctx;
    EXPECT_TRUE(ctx.Init(s, TlsRole::Client)) << c.name << ": " << ctx.error();
  }
}

// A device that keeps sending without ever ending its answer is cut off at the deadline, by
// terminator and by count alike.
TEST(TcpSocket, APeerThatKeepsSendingIsCutOffAtTheDeadline) {
  for (const bool contados : {false, true}) {
    std::atomic<bool> parar{false};
    PeerServer server([&](TcpSocket& s) {
      while (!parar && s.Send("I", 1000)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    TcpSocket client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port(), 5000)) << client.LastErrorDesc();
    if (contados)
      client.RecvBytes(1 << 20, 200);
    else
      client.RecvTerminated("\x03", 200);
    parar = true;
    EXPECT_EQ(client.LastError(), kErrorTimedOut) << contados;
  }
}

}  // namespace
}  // namespace orvo::net
