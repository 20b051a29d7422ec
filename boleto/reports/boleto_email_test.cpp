// boleto/reports/boleto_email_test.cpp — the slips e-mailed through the loopback SMTP server:
// every recipient of the list, the PDF inline.
#include <gtest/gtest.h>

#include <string>

#include "boleto/reports/boleto_test_support.h"
#include "foundation/net/mail.h"
#include "platform/rtl/string_list.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

struct EmailDeBoletos : ::testing::Test {
  orvo::testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  orvo::testing::TempDir pasta;
  teste::BoletoImpresso b{2};
  EmailDeBoletos() {
    mail.SetHost("127.0.0.1");
    mail.SetPort(std::to_string(smtp.port()));
    mail.From = "cobranca@orvo.test";
    mail.TimeOut = 5000;
    b.fc.SetNomeArquivo((pasta / "boletos.pdf").string());
    b.boleto.SetMAIL(&mail);
  }
};

TEST_F(EmailDeBoletos, EveryRecipientOfTheListAndThePdfInline) {
  rtl::TStringList mensagem;
  mensagem.Add("<p>Seguem os <b>boletos</b>.</p>");
  b.boleto.EnviarEmail("a@x.test;b@y.test", "Seus boletos", &mensagem, true);
  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  const std::string& envelope = recebidas[0].envelope_json;
  EXPECT_NE(envelope.find("a@x.test"), std::string::npos) << envelope;
  EXPECT_NE(envelope.find("b@y.test"), std::string::npos) << envelope;
  const std::string& m = recebidas[0].data;
  EXPECT_NE(m.find("Subject: Seus boletos"), std::string::npos);
  EXPECT_NE(m.find("Content-Disposition: inline"), std::string::npos) << m.substr(0, 2000);
  EXPECT_NE(m.find("boletos.pdf"), std::string::npos);
  // The text without its tags, in base64: "Seguem os boletos." and a line break.
  EXPECT_NE(m.find("U2VndWVtIG9zIGJvbGV0b3MuDQo="), std::string::npos);
}

TEST_F(EmailDeBoletos, OneTitleGoesUnderItsOwnName) {
  b.Titulo(1).NumeroDocumento = "NF-55/1";
  b.fc.IndiceImprimirIndividual = 1;
  b.boleto.EnviarEmail("a@x.test", "Seu boleto", nullptr, true);
  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  EXPECT_NE(recebidas[0].data.find("boletos_551.pdf"), std::string::npos);
}

TEST_F(EmailDeBoletos, WithoutPdfTheHtmlPageGoes) {
  b.boleto.EnviarEmail("a@x.test", "Seus boletos", nullptr, false);
  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  EXPECT_NE(recebidas[0].data.find("boletos.html"), std::string::npos);
}

TEST_F(EmailDeBoletos, NothingIsSentWithoutTheMailComponent) {
  b.boleto.SetMAIL(nullptr);
  try {
    b.boleto.EnviarEmail("a@x.test", "x", nullptr, true);
    FAIL();
  } catch (const EOrvoBoleto& e) {
    EXPECT_STREQ(e.what(), "Componente OrvoMail não associado");
  }
  EXPECT_TRUE(smtp.Messages().empty());
}

}  // namespace
}  // namespace orvo::boleto
