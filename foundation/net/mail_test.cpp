#include "foundation/net/mail.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>
#include <vector>

#include "platform/net/wait_interrupt.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/main_loop.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::foundation {
namespace {

using namespace std::chrono_literals;
using testing::SmtpServerOptions;
using testing::SmtpTestServer;

// Whether the texts occur in the message in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& parts, std::string& missing) {
  size_t pos = 0;
  for (const auto& p : parts) {
    size_t at = text.find(p, pos);
    if (at == std::string::npos) {
      missing = p;
      return false;
    }
    pos = at + p.size();
  }
  return true;
}

std::string Built(TOrvoMail& mail) {
  mail.BuildMimeMess();
  std::string bytes;
  mail.SaveToStream(bytes);
  return bytes;
}

void PrepareSender(TOrvoMail& mail, const SmtpTestServer& server) {
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(server.port()));
  mail.From = "loja@orvo.test";
  mail.FromName = "Loja Exemplo";
  mail.TimeOut = 5000;
  mail.TLS().ca_file = (testing::TestPkiDir() / "ca.pem").string();
}

std::string ErrorOfSend(TOrvoMail& mail) {
  try {
    mail.Send(false);
  } catch (const rtl::EAbort&) {
    return "EAbort";
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

bool Eventually(const std::function<bool()>& condition) {
  auto limit = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < limit) {
    rtl::ProcessMainThreadCalls();
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

// One try, a one-second time-out and one recipient, to a server of the test's own on `porta`.
void PrepareOneTryToLocalServer(TOrvoMail& mail, int porta) {
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(porta));
  mail.From = "loja@orvo.test";
  mail.TimeOut = 1000;
  mail.SetAttempts(1);
  mail.AddAddress("um@orvo.test");
}

TEST(TOrvoMail, HtmlWithTextAlternativeAndInlineImage) {
  TOrvoMail mail;
  mail.From = "loja@orvo.test";
  mail.IsHTML = true;
  mail.Subject = "Nota fiscal";
  mail.Body().SetText("<html><body><img src=\"cid:logo.png\">Olá</body></html>");
  mail.AltBody().SetText("Olá, segue a nota.");
  std::string png = "\x89PNG\r\n\x1a\n-image-";
  mail.AddAttachment(&png, "Logo.png", adInline);
  std::string xml = "<nfe/>";
  mail.AddAttachment(&xml, "nota.xml", adAttachment);

  std::string msg = Built(mail);
  std::string missing;
  EXPECT_TRUE(InOrder(msg, {"Content-Type: multipart/alternative;",
                            "Content-Type: text/plain; charset=\"utf-8\"", "Content-Description: Message text",
                            "Content-Type: multipart/related;",
                            "Content-Type: text/html; charset=\"utf-8\"", "Content-Description: HTML text",
                            "Content-Type: image/png; name=\"Logo.png\"", "Content-Disposition: inline; filename=\"Logo.png\"",
                            "Content-ID: <Logo.png>",
                            "Content-Type: text/xml; charset=\"windows-1252\"; name=\"nota.xml\"", "Content-Disposition: attachment; filename=\"nota.xml\""},
                      missing))
      << "missing in order: " << missing << "\n" << msg;
  // Only the referenced attachment gets a content id; texts and attachments are Base64.
  EXPECT_EQ(msg.find("Content-ID: <nota.xml>"), std::string::npos);
  EXPECT_NE(msg.find(Base64EmLinhas("Olá, segue a nota.\r\n")), std::string::npos);
  EXPECT_NE(msg.find("X-Mailer: Synapse - OrvoMail"), std::string::npos);
  EXPECT_NE(msg.find("MIME-Version: 1.0"), std::string::npos);
}

TEST(TOrvoMail, PlainMessageSendsAltBodyOnly) {
  TOrvoMail mail;
  mail.Body().SetText("texto só no Body");
  std::string msg = Built(mail);
  EXPECT_NE(msg.find("multipart/mixed"), std::string::npos);
  EXPECT_EQ(msg.find("Content-Type: text/"), std::string::npos) << msg;

  mail.AltBody().SetText("texto");
  msg = Built(mail);
  EXPECT_NE(msg.find("multipart/mixed"), std::string::npos);
  EXPECT_NE(msg.find("Content-Type: text/plain"), std::string::npos);
  EXPECT_EQ(msg.find("text/html"), std::string::npos);
}

TEST(TOrvoMail, RecipientsAndHeaders) {
  TOrvoMail mail;
  mail.AddAddress("a@x.com;b@x.com");
  mail.AddAddress("c@x.com;d@x.com", "Ana");
  mail.AddCC("e@x.com, f@x.com");
  mail.AddBCC("g@x.com|h@x.com");
  auto& to = mail.MIMEMess().Header.ToList;
  ASSERT_EQ(to.Count(), 3);
  EXPECT_EQ(to[0], "a@x.com");
  EXPECT_EQ(to[1], "b@x.com");
  EXPECT_EQ(to[2], "\"Ana\" <c@x.com;d@x.com>");
  EXPECT_EQ(mail.MIMEMess().Header.CCList.Count(), 2);
  EXPECT_EQ(mail.BCC().Count(), 2);

  mail.SetAttempts(0);
  EXPECT_EQ(mail.Attempts(), 1);
  mail.From = "loja@orvo.test";
  mail.FromName = "Loja São João";
  mail.Subject = "Cobrança de março";
  mail.ReadingConfirmation = true;
  mail.DeliveryConfirmation = true;
  Built(mail);
  std::string msg = Built(mail);  // building twice does not repeat the receipt lines
  auto& custom = mail.MIMEMess().Header.CustomHeaders;
  ASSERT_EQ(custom.Count(), 2);
  EXPECT_EQ(custom[0], "Return-Receipt-To: \"Loja São João\" <loja@orvo.test>");
  EXPECT_EQ(custom[1], "Disposition-Notification-To: \"Loja São João\" <loja@orvo.test>");
  // Texts outside ASCII go out as encoded words; blind copies never appear in the header.
  EXPECT_NE(msg.find("Subject: =?utf-8?B?"), std::string::npos) << msg;
  EXPECT_NE(msg.find("From: =?utf-8?B?"), std::string::npos);
  EXPECT_EQ(msg.find("g@x.com"), std::string::npos);
}

TEST(TOrvoMail, AttachmentsAndTheirErrors) {
  TOrvoMail mail;
  std::string stream;
  EXPECT_TRUE(mail.SaveToStream(stream));  // nothing built yet: nothing written
  EXPECT_EQ(stream, "");

  std::string bytes = "conteudo";
  mail.AddAttachment(&bytes);
  ASSERT_EQ(mail.Attachments().Count(), 1);
  EXPECT_TRUE(std::regex_match(mail.Attachments()[0]->Description, std::regex("file_[0-9]{9}")))
      << mail.Attachments()[0]->Description;
  EXPECT_EQ(mail.Attachments()[0]->FileName, mail.Attachments()[0]->Description);

  testing::TempDir dir;
  testing::WriteFileBytes(dir / "danfe.pdf", "%PDF-1.4");
  mail.AddAttachment((dir / "danfe.pdf").string());
  EXPECT_EQ(mail.Attachments()[1]->Description, "danfe.pdf");
  EXPECT_EQ(mail.Attachments()[1]->Stream, "%PDF-1.4");
  EXPECT_EQ(mail.Attachments()[1]->Disposition, adInline);

  try {
    mail.AddAttachment((dir / "falta.pdf").string());
    FAIL() << "missing file accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Add Attachment: File not Exists.");
  }
  EXPECT_THROW(mail.AddAttachment(static_cast<const std::string*>(nullptr)), std::runtime_error);
  // A handler that drops the error ends the operation silently.
  mail.OnMailException = [](const TOrvoMail&, const std::exception& e, bool& throwIt) {
    EXPECT_STREQ(e.what(), "Add Attachment: Access Violation.");
    throwIt = false;
  };
  EXPECT_THROW(mail.AddAttachment(static_cast<const std::string*>(nullptr)), rtl::EAbort);
  EXPECT_EQ(mail.Attachments().Count(), 2);
}

TEST(TOrvoMail, AssignRefusesOtherComponents) {
  TOrvoMail mail;
  TOrvoComponent other;
  try {
    mail.Assign(&other);
    FAIL() << "assigned from another kind of component";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Source must be TOrvoMail");
  }
}

TEST(TOrvoMail, SendsOverPlainSmtpWithEveryStep) {
  SmtpTestServer server;
  TOrvoMail mail;
  PrepareSender(mail, server);
  mail.Subject = "Nota fiscal nº 12";
  mail.AltBody().SetText("Segue a nota.\r\n.linha com ponto");
  mail.AddAddress("cliente@orvo.test");
  mail.AddAddress("\"Outro\" <outro@orvo.test>\r\nBcc: intruso@orvo.test");
  mail.AddCC("copia@orvo.test");
  mail.AddBCC("oculto@orvo.test");
  std::vector<TMailStatus> steps;
  mail.OnMailProcess = [&](const TOrvoMail&, TMailStatus s) { steps.push_back(s); };
  bool after = false;
  mail.OnAfterMailProcess = [&](TOrvoMail&) { after = true; };

  EXPECT_EQ(ErrorOfSend(mail), "");
  EXPECT_TRUE(after);
  EXPECT_EQ(steps, (std::vector<TMailStatus>{pmsStartProcess, pmsConfigHeaders, pmsAddingMimeParts, pmsLoginSMTP,
                                              pmsStartSends, pmsSendTo, pmsSendCC, pmsSendBCC, pmsSendData,
                                              pmsLogoutSMTP, pmsDone}));
  auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const auto& env = mails[0].envelope_json;
  EXPECT_NE(env.find("\"mail_from\": \"loja@orvo.test\""), std::string::npos) << env;
  EXPECT_NE(env.find("[\"cliente@orvo.test\", \"outro@orvo.test\", \"copia@orvo.test\", \"oculto@orvo.test\"]"),
            std::string::npos)
      << env;
  const std::string& data = mails[0].data;
  EXPECT_NE(data.find("Subject: =?utf-8?B?"), std::string::npos);
  EXPECT_EQ(data.find("\nBcc:"), std::string::npos) << data;
  EXPECT_EQ(data.find("oculto@orvo.test"), std::string::npos);
  EXPECT_NE(data.find(Base64EmLinhas("Segue a nota.\r\n.linha com ponto\r\n")), std::string::npos);
  // A successful send empties the message; settings and sender stay.
  EXPECT_EQ(mail.MIMEMess().Header.ToList.Count(), 0);
  EXPECT_EQ(mail.AltBody().Count(), 0);
  EXPECT_EQ(mail.From, "loja@orvo.test");
}

TEST(TOrvoMail, StartTlsWithLoginAndServerCheck) {
  SmtpServerOptions options;
  options.starttls = true;
  options.user = "loja";
  options.password = "s3nh@";
  SmtpTestServer server(options);
  TOrvoMail mail;
  PrepareSender(mail, server);
  mail.SetSetTLS(true);
  mail.SetUsername("loja");
  mail.SetPassword("s3nh@");
  mail.AddAddress("cliente@orvo.test");
  mail.AltBody().SetText("x");
  EXPECT_EQ(ErrorOfSend(mail), "");
  auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].envelope_json.find("\"tls\": true"), std::string::npos) << mails[0].envelope_json;
  EXPECT_NE(mails[0].envelope_json.find("\"auth\": true"), std::string::npos);

  // Without the test CA the server's certificate is not trusted and nothing is sent.
  TOrvoMail unchecked;
  PrepareSender(unchecked, server);
  unchecked.TLS().ca_file.clear();
  unchecked.SetSetTLS(true);
  unchecked.SetUsername("loja");
  unchecked.SetPassword("s3nh@");
  unchecked.SetAttempts(1);
  unchecked.AddAddress("cliente@orvo.test");
  std::string error = ErrorOfSend(unchecked);
  EXPECT_EQ(error.rfind("SMTP Error: Unable to Login.\r\n", 0), 0u) << error;
  EXPECT_NE(error.find("12045 - "), std::string::npos) << error;
  EXPECT_EQ(server.Messages().size(), 1u);
}

TEST(TOrvoMail, RefusedLoginIsTriedAttemptsTimes) {
  SmtpServerOptions options;
  options.refuse_login = true;
  options.auth_plain = true;
  SmtpTestServer server(options);
  TOrvoMail mail;
  PrepareSender(mail, server);
  mail.SetUsername("loja");
  mail.SetPassword("errada");
  mail.AddAddress("cliente@orvo.test");
  std::vector<TMailStatus> steps;
  mail.OnMailProcess = [&](const TOrvoMail&, TMailStatus s) { steps.push_back(s); };

  std::string error = ErrorOfSend(mail);
  EXPECT_EQ(error, "SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid");
  EXPECT_EQ(mail.GetLastSmtpError(), error);
  EXPECT_EQ(steps.back(), pmsError);
  int opens = 0;
  for (const auto& line : server.Log()) opens += line.rfind("open", 0) == 0;
  EXPECT_EQ(opens, 3);
  EXPECT_EQ(mail.MIMEMess().Header.ToList.Count(), 0);  // cleared after the failure too
  EXPECT_TRUE(server.Messages().empty());
}

TEST(TOrvoMail, ConnectionFailuresAndMissingServer) {
  TOrvoMail mail;
  mail.AddAddress("cliente@orvo.test");
  EXPECT_EQ(ErrorOfSend(mail), "SMTP Error: Server not informed");

  // A port bound but never listening refuses connections, and no other test can take it
  // meanwhile (a server's freed port could be taken by a test running beside this one).
  const int soquete = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(soquete, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof(endereco);
  ASSERT_EQ(::bind(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)), 0);
  ASSERT_EQ(::getsockname(soquete, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
  const uint16_t closedPort = ntohs(endereco.sin_port);
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(closedPort));
  mail.SetAttempts(2);
  EXPECT_EQ(ErrorOfSend(mail), "SMTP Error: Unable to Login.\r\n10061 - conexão recusada");
  ::close(soquete);
}

TEST(TOrvoMail, DeliveryStatusNotification) {
  SmtpTestServer withoutDsn;
  TOrvoMail mail;
  PrepareSender(mail, withoutDsn);
  mail.DeliveryConfirmation = true;
  mail.AddAddress("cliente@orvo.test");
  EXPECT_EQ(ErrorOfSend(mail), "SMTP Error: The SMTP Server does not support Delivery Status Notification");
  EXPECT_TRUE(withoutDsn.Messages().empty());

  SmtpServerOptions options;
  options.dsn = true;
  SmtpTestServer withDsn(options);
  PrepareSender(mail, withDsn);
  mail.AddAddress("cliente@orvo.test");
  mail.AltBody().SetText("x");
  EXPECT_EQ(ErrorOfSend(mail), "");
  auto mails = withDsn.Messages();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].envelope_json.find("NOTIFY=SUCCESS,FAILURE"), std::string::npos) << mails[0].envelope_json;
  EXPECT_NE(mails[0].data.find("Return-Receipt-To: \"Loja Exemplo\" <loja@orvo.test>"), std::string::npos);
}

TEST(TOrvoMail, ThreadedSendsRunOneAfterTheOther) {
  SmtpTestServer server;
  int done = 0;
  std::vector<const TOrvoMail*> eventMails;
  TOrvoMail mail;
  PrepareSender(mail, server);
  mail.OnAfterMailProcess = [&](TOrvoMail& m) {
    eventMails.push_back(&m);
    ++done;
  };
  for (const char* to : {"um@orvo.test", "dois@orvo.test"}) {
    mail.AddAddress(to);
    mail.AltBody().SetText(to);
    mail.Send(true);
    // The caller's component keeps its message; only the copy is cleared.
    EXPECT_EQ(mail.MIMEMess().Header.ToList.Count(), 1);
    mail.Clear();
  }
  ASSERT_TRUE(Eventually([&] { return done == 2; }));
  EXPECT_NE(eventMails[0], &mail);  // the events see the copy

  auto log = server.Log();
  ASSERT_TRUE(Eventually([&] { return (log = server.Log()).size() == 6; }));
  // Each dialogue ends before the next begins.
  EXPECT_EQ(log[0].substr(0, 4), "open");
  EXPECT_EQ(log[1].substr(0, 4), "data");
  EXPECT_EQ(log[2].substr(0, 5), "close");
  EXPECT_EQ(log[3].substr(0, 4), "open");
  EXPECT_EQ(server.Messages().size(), 2u);
}

TEST(TOrvoMail, ThreadedCopyKeepsDeliveryConfirmation) {
  SmtpTestServer withoutDsn;
  TOrvoMail mail;
  PrepareSender(mail, withoutDsn);
  mail.DeliveryConfirmation = true;
  mail.AddAddress("cliente@orvo.test");
  std::string reported;
  mail.OnMailException = [&](const TOrvoMail&, const std::exception& e, bool& throwIt) {
    EXPECT_FALSE(throwIt);
    reported = e.what();
  };
  mail.Send(true);
  ASSERT_TRUE(Eventually([&] { return !reported.empty(); }));
  EXPECT_EQ(reported, "SMTP Error: The SMTP Server does not support Delivery Status Notification");
}

TEST(TOrvoMail, WaitingForBackgroundSendsRunsTheirEventsUntilTheyEnd) {
  EXPECT_TRUE(TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::milliseconds(0)));
  SmtpTestServer server;
  TOrvoMail mail;
  PrepareSender(mail, server);
  int after = 0;
  mail.OnAfterMailProcess = [&](TOrvoMail&) { ++after; };
  for (const char* to : {"um@orvo.test", "dois@orvo.test"}) {
    mail.AddAddress(to);
    mail.AltBody().SetText(to);
    mail.Send(true);
    mail.Clear();
  }
  // The sends wait for the main thread to run their events: the wait runs them.
  EXPECT_TRUE(TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::seconds(30)));
  EXPECT_EQ(after, 2);
  EXPECT_EQ(server.Messages().size(), 2u);
}

// A background send to a server that takes the connection and never answers ends as soon as the
// program's waits are interrupted (the monitor's stop), long before its time-out. Run in a child:
// the interruption is for good.
// A socket listening on a free port of 127.0.0.1 (its connections taking `rcvbuf` bytes at a time
// when given, as a slow line does), or -1.
int EscutaLocal(uint16_t& porta, int rcvbuf = 0) {
  const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (escuta < 0) return -1;
  if (rcvbuf > 0) ::setsockopt(escuta, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (::bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta, 1) != 0 ||
      ::getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    ::close(escuta);
    return -1;
  }
  porta = ntohs(a.sin_port);
  return escuta;
}

// The mail client's time-out holds for a whole reply: a server whose greeting never ends, one
// continuation line every 0.2 s, is left at it, not when it stops talking.
TEST(TOrvoMail, AReplyThatNeverEndsIsLeftAtTheTimeOut) {
  uint16_t porta = 0;
  const int escuta = EscutaLocal(porta);
  ASSERT_GE(escuta, 0);
  std::thread falador([escuta] {
    const int c = ::accept(escuta, nullptr, nullptr);
    if (c < 0) return;
    const auto fim = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < fim &&
           ::send(c, "220-ainda falando\r\n", 19, MSG_NOSIGNAL) == 19)
      std::this_thread::sleep_for(200ms);
    ::close(c);
  });
  TOrvoMail mail;
  PrepareOneTryToLocalServer(mail, porta);
  mail.AltBody().SetText("arquivo do mes");
  const auto inicio = std::chrono::steady_clock::now();
  const std::string erro = ErrorOfSend(mail);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s);
  EXPECT_EQ(erro, "SMTP Error: Unable to Login.\r\n10060 - tempo de espera esgotado");
  ::shutdown(escuta, SHUT_RDWR);
  falador.join();
  ::close(escuta);
}

// A message that takes longer than the time-out to go on a slow line, the server taking a few
// kilobytes at a time, is sent whole: only a server that stops taking it is left.
TEST(TOrvoMail, AMessageOnASlowLineIsNotCutAtTheTimeOut) {
  uint16_t porta = 0;
  const int escuta = EscutaLocal(porta, 4096);
  ASSERT_GE(escuta, 0);
  size_t recebidos = 0;
  std::thread servidor([escuta, &recebidos] {
    const int c = ::accept(escuta, nullptr, nullptr);
    if (c < 0) return;
    const auto dizer = [c](const std::string& linha) { ::send(c, linha.data(), linha.size(), MSG_NOSIGNAL); };
    dizer("220 lento\r\n");
    std::string lido;
    bool dados = false;
    char bloco[4096];
    for (;;) {
      const ssize_t r = ::read(c, bloco, sizeof bloco);
      if (r <= 0) break;
      lido.append(bloco, static_cast<size_t>(r));
      if (dados) {
        std::this_thread::sleep_for(20ms);
        if (lido.find("\r\n.\r\n") == std::string::npos) continue;
        recebidos = lido.size();
        dados = false;
        lido.clear();
        dizer("250 ok\r\n");
        continue;
      }
      for (size_t fim; (fim = lido.find("\r\n")) != std::string::npos && !dados;) {
        const std::string comando = lido.substr(0, 4);
        lido.erase(0, fim + 2);
        if (comando == "DATA") {
          dados = true;
          dizer("354 manda\r\n");
        } else if (comando == "QUIT") {
          dizer("221 tchau\r\n");
        } else {
          dizer("250 ok\r\n");
        }
      }
    }
    ::close(c);
  });
  TOrvoMail mail;
  PrepareOneTryToLocalServer(mail, porta);
  mail.AltBody().SetText(std::string(600 * 1024, 'x'));
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOfSend(mail), "");
  EXPECT_GT(std::chrono::steady_clock::now() - inicio, 1500ms) << "the message is meant to outlast the time-out";
  ::shutdown(escuta, SHUT_RDWR);
  servidor.join();
  ::close(escuta);
  EXPECT_GT(recebidos, 600u * 1024);
}

TEST(TOrvoMail, ABackgroundSendToAServerThatNeverAnswersEndsAtTheStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Listening but never accepting: the connection is made and nothing is ever said.
        const int mudo = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(mudo, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(mudo, 4) != 0 ||
            ::getsockname(mudo, reinterpret_cast<sockaddr*>(&a), &n) != 0)
          _exit(2);
        TOrvoMail mail;
        mail.SetHost("127.0.0.1");
        mail.SetPort(std::to_string(ntohs(a.sin_port)));
        mail.From = "loja@orvo.test";
        mail.TimeOut = 60000;
        mail.AddAddress("um@orvo.test");
        mail.AltBody().SetText("arquivo do mes");
        mail.Send(true);
        std::this_thread::sleep_for(300ms);  // the send waits for the server's greeting
        if (TOrvoMail::AguardarEnviosEmSegundoPlano(0ms)) _exit(3);
        net::InterruptWaits();
        _exit(TOrvoMail::AguardarEnviosEmSegundoPlano(20s) ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvo::foundation
