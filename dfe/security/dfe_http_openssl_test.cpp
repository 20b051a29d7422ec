// Sending through the facade over each transport setting, against the tax-service stand-in that
// demands a client certificate; the PKCS#12 download with its cache.
#include "dfe/security/dfe_http_openssl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_http_win_api.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/security/win_http_req_resp.h"
#include "dfe/security/win_inet_req_resp.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::TaxServiceStandIn;
using orvo::testing::TestPkiDir;

const char* kEnvelope = "<soap12:Envelope><soap12:Body><nfeDadosMsg>ação</nfeDadosMsg></soap12:Body></soap12:Envelope>";

std::string mensagem_de(const std::function<void()>& f) {
  try {
    f();
  } catch (const EOrvoDFeException& e) {
    return e.what();
  }
  return "(nada)";
}

void configurar(TDFeSSL& ssl, TSSLHttpLib lib) {
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSSLHttpLib(lib);
  ssl.SetArquivoPFX((TestPkiDir() / "company.pfx").string());
  ssl.SetSenha("1234");
  ssl.ArquivoCA = (TestPkiDir() / "ca.pem").string();
  ssl.TimeOut = 5000;
}

class Transporte : public ::testing::TestWithParam<TSSLHttpLib> {
 protected:
  void SetUp() override { configurar(ssl, GetParam()); }
  TaxServiceStandIn sefaz;
  TDFeSSL ssl;
};

std::string NomeDoTransporte(const ::testing::TestParamInfo<TSSLHttpLib>& info) {
  static const char* nomes[] = {"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL", "httpIndy"};
  return nomes[info.param];
}

INSTANTIATE_TEST_SUITE_P(Envio, Transporte, ::testing::Values(httpOpenSSL, httpIndy, httpWinHttp, httpWinINet),
                         NomeDoTransporte);

TEST_P(Transporte, PostsTheSoapRequestWithTheClientCertificate) {
  sefaz.ReplySoap("/ws/status", "<retConsStatServ><cStat>107</cStat></retConsStatServ>");
  std::string resposta = ssl.Enviar(kEnvelope, sefaz.Url("/ws/status"), "http://portal/ws/nfeStatusServicoNF");
  EXPECT_NE(resposta.find("<cStat>107</cStat>"), std::string::npos);
  EXPECT_EQ(ssl.HTTPResultCode(), 200);
  auto pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  const auto& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.Path(), "/ws/status");
  EXPECT_EQ(p.Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(p.Header("SOAPAction"), "\"http://portal/ws/nfeStatusServicoNF\"");
  EXPECT_EQ(p.body, kEnvelope);
  EXPECT_NE(p.client_certificate_subject.find("EMPRESA TESTE LTDA"), std::string::npos) << p.client_certificate_subject;
}

TEST_P(Transporte, FaultWithValidationRaisesTheCompositeMessageElseReturnsTheBody) {
  sefaz.ReplyFault("/ws", "soap:Receiver", "Falha no servidor");
  const std::string url = sefaz.Url("/ws");
  std::string m = mensagem_de([&] { ssl.Enviar(kEnvelope, url, "acao"); });
  const std::string inicio = "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + url + "\r\n";
  EXPECT_EQ(m.substr(0, inicio.size()), inicio) << m;
  EXPECT_NE(m.find("<soap:Text xml:lang=\"pt-BR\">Falha no servidor</soap:Text>"), std::string::npos) << m;
  EXPECT_EQ(ssl.HTTPResultCode(), 500);

  std::string corpo = ssl.Enviar(kEnvelope, url, "acao", "", "", false);
  EXPECT_NE(corpo.find("Falha no servidor"), std::string::npos);
}

TEST_P(Transporte, SilentServerEndsWithTheSocketTimeOut) {
  sefaz.ReplySilence("/mudo");
  ssl.TimeOut = 1200;
  std::string m = mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/mudo"), "acao"); });
  EXPECT_EQ(ssl.InternalErrorCode(), 10060) << m;
  EXPECT_EQ(m.rfind("Erro Interno: 10060\r\n", 0), 0u) << m;
}

// A reply cut short or stalled in the middle of its body is a failed exchange, never a 200 with
// part of the envelope; a reply that keeps coming within the time-out is whole.
TEST_P(Transporte, ReplyThatDoesNotCompleteIsAFailedExchange) {
  const std::string envelope = TaxServiceStandIn::SoapEnvelope("<retConsStatServ>" + std::string(400, 'x') +
                                                              "</retConsStatServ>");
  orvo::testing::CannedResponse cortada = orvo::testing::CannedResponse::Text(envelope, "application/soap+xml");
  cortada.send_only = 100;
  sefaz.Reply("/cortada", cortada);
  orvo::testing::CannedResponse parada = cortada;
  parada.stall = true;
  sefaz.Reply("/parada", parada);
  // The time-out covers the connection's set-up too (the client reads the whole system
  // certificate store before its first byte: up to two and a half seconds under the sanitizers on
  // a loaded machine). The cut ends its exchange by itself, so it keeps the fixture's time-out; the
  // stall is ended by the time-out alone.
  const struct {
    const char* nome;
    const char* caminho;
    int erro;
    int time_out;
  } casos[] = {
      {"peer closes after 100 bytes", "/cortada", 10054, 5000},
      {"peer stalls after 100 bytes", "/parada", 10060, 1000},
  };
  for (const auto& c : casos) {
    ssl.TimeOut = c.time_out;
    std::string m = mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url(c.caminho), "acao"); });
    EXPECT_EQ(ssl.InternalErrorCode(), c.erro) << c.nome << ": " << m;
    EXPECT_EQ(ssl.HTTPResultCode(), 0) << c.nome;
    EXPECT_EQ(m.rfind("Erro Interno: " + std::to_string(c.erro) + "\r\nErro HTTP: 0\r\n", 0), 0u) << c.nome << ": " << m;
  }

  orvo::testing::CannedResponse devagar = orvo::testing::CannedResponse::Text(envelope, "application/soap+xml");
  devagar.piece_size = envelope.size() / 5 + 1;
  devagar.piece_delay_ms = 300;  // about 1.5 seconds in all
  sefaz.Reply("/devagar", devagar);
  ssl.TimeOut = 5000;
  EXPECT_EQ(ssl.Enviar(kEnvelope, sefaz.Url("/devagar"), "acao"), envelope);
  EXPECT_EQ(ssl.HTTPResultCode(), 200);
}

// TimeOut bounds the whole exchange: a server that trickles its reply a byte at a time, never
// silent for long, is left at TimeOut as a silent one is (10060), not after its last byte.
TEST_P(Transporte, TricklingServerEndsAtTheTimeOut) {
  orvo::testing::CannedResponse gota = orvo::testing::CannedResponse::Text(
      TaxServiceStandIn::SoapEnvelope("<retConsStatServ>" + std::string(400, 'x') + "</retConsStatServ>"),
      "application/soap+xml");
  gota.piece_size = 1;
  gota.piece_delay_ms = 200;  // about 100 seconds in all, never more than 0.2 s of silence
  sefaz.Reply("/gota", gota);
  ssl.TimeOut = 4000;
  const auto inicio = std::chrono::steady_clock::now();
  std::string m = mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/gota"), "acao"); });
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(15));
  EXPECT_EQ(ssl.InternalErrorCode(), 10060) << m;
  EXPECT_EQ(m.rfind("Erro Interno: 10060\r\n", 0), 0u) << m;
}

TEST_P(Transporte, SilentServerInThreadModeGivesUpAtTheDeadline) {
  sefaz.ReplySilence("/mudo");
  ssl.TimeOut = 1500;
  ssl.TimeOutPorThread = true;
  EXPECT_EQ(mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/mudo"), "acao"); }),
            "Timeout - Não foi possível obter a resposta do servidor");
  // The thread's own transport was used: the facade's codes did not move.
  EXPECT_EQ(ssl.InternalErrorCode(), 0);
}

// A stop of the program ends an exchange under way in either mode, long before its TimeOut.
TEST_P(Transporte, AStopEndsTheExchangeInEitherMode) {
  orvo::testing::CannedResponse gota = orvo::testing::CannedResponse::Text(std::string(400, 'x'), "application/soap+xml");
  gota.piece_size = 1;
  gota.piece_delay_ms = 200;
  sefaz.Reply("/gota", gota);
  ssl.TimeOut = 60000;
  for (const bool thread : {false, true}) {
    SCOPED_TRACE(thread ? "thread" : "facade");
    ssl.TimeOutPorThread = thread;
    std::string m;
    std::chrono::steady_clock::duration levou{};
    {
      orvo::testing::PedidoDeParada parada(std::chrono::milliseconds(700));
      ASSERT_TRUE(parada.Valido());
      const auto inicio = std::chrono::steady_clock::now();
      m = mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/gota"), "acao"); });
      levou = std::chrono::steady_clock::now() - inicio;
    }
    EXPECT_LT(levou, std::chrono::seconds(8)) << m;
    if (thread)
      // The thread's own failure, or the wait given up before the thread said it.
      EXPECT_TRUE(m.starts_with("Erro na thread de envio: Erro Interno: 10004\r\n") ||
                  m == "Timeout - Não foi possível obter a resposta do servidor")
          << m;
    else
      EXPECT_EQ(m.rfind("Erro Interno: 10004\r\n", 0), 0u) << m;
  }
}

TEST_P(Transporte, ThreadModeReturnsTheReplyAndReportsTransportErrors) {
  ssl.TimeOutPorThread = true;
  sefaz.ReplySoap("/ok", "<ok/>");
  EXPECT_NE(ssl.Enviar(kEnvelope, sefaz.Url("/ok"), "acao").find("<ok/>"), std::string::npos);
  sefaz.ReplyFault("/falha", "soap:Receiver", "x");
  EXPECT_EQ(mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/falha"), "acao"); })
                .rfind("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500", 0),
            0u);
}

// The authorization and the other header lines a service gives reach the server, on the facade's
// own exchange and on the send thread's alike (the SOAP component's back end sends none of them).
TEST_P(Transporte, TheHeaderLinesGoOutInEitherMode) {
  if (GetParam() == httpIndy) GTEST_SKIP() << "httpIndy sends only its own header lines";
  sefaz.ReplySoap("/ok", "<ok/>");
  for (const bool thread : {false, true}) {
    SCOPED_TRACE(thread ? "thread" : "facade");
    sefaz.ClearRequests();
    ssl.TimeOutPorThread = thread;
    ssl.Enviar(kEnvelope, sefaz.Url("/ok"), "acao", "", "123-chave", true, {"postman-token: chave"});
    const auto pedidos = sefaz.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Header("Authorization"), "123-chave");
    EXPECT_EQ(pedidos[0].Header("postman-token"), "chave");
  }
}

TEST_P(Transporte, ServerCertificateIsCheckedUnlessTurnedOffWhichIsLogged) {
  sefaz.ReplySoap("/ws", "<ok/>");
  std::vector<std::string> log;
  ssl.OnGerarLog = [&](const std::string& linha) { log.push_back(linha); };
  ssl.ArquivoCA.clear();  // the test CA is not among the system's roots
  std::string m = mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/ws"), "acao"); });
  EXPECT_EQ(ssl.InternalErrorCode(), 12045) << m;
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_TRUE(log.empty());

  ssl.VerificarServidor = false;
  EXPECT_NE(ssl.Enviar(kEnvelope, sefaz.Url("/ws"), "acao").find("<ok/>"), std::string::npos);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "AVISO: certificado do servidor não verificado: " + sefaz.Url("/ws"));
  for (const auto& linha : log) EXPECT_EQ(linha.find("1234"), std::string::npos) << linha;
}

TEST_P(Transporte, WithoutUseCertificateHttpNoClientCertificateIsPresented) {
  sefaz.server().Route("/ws", orvo::testing::CannedResponse::Text("ok"));
  ssl.Enviar(kEnvelope, sefaz.server().Url(orvo::testing::LoopbackPort::Https, "/ws"), "acao");
  ssl.UseCertificateHTTP = false;
  ssl.Enviar(kEnvelope, sefaz.server().Url(orvo::testing::LoopbackPort::Https, "/ws"), "acao");
  auto pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_TRUE(pedidos[1].client_certificate_subject.empty());
}

// The tax service refuses an exchange without the company's certificate on the secure channel:
// the failure says so (a secure-channel error), not a reset connection, and no request gets in.
TEST_P(Transporte, RefusalOfAMissingClientCertificateIsASecureChannelError) {
  sefaz.ReplySoap("/ws", "<ok/>");
  ssl.UseCertificateHTTP = false;
  std::string m = mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/ws"), "acao"); });
  EXPECT_EQ(ssl.InternalErrorCode(), 12157) << m;
  EXPECT_EQ(ssl.HTTPResultCode(), 0) << m;
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST(TransporteOpenSSL, SendsTheAuthorizationLineAndRefusesRetiredProtocols) {
  TaxServiceStandIn sefaz;
  sefaz.ReplySoap("/ws", "<ok/>");
  TDFeSSL ssl;
  configurar(ssl, httpOpenSSL);
  ssl.Enviar(kEnvelope, sefaz.Url("/ws"), "", "text/xml", "Bearer abc");
  auto p = sefaz.Requests().at(0);
  EXPECT_EQ(p.Header("Authorization"), "Bearer abc");
  EXPECT_EQ(p.Header("Content-Type"), "text/xml");
  EXPECT_EQ(p.Header("SOAPAction"), "");  // an empty action adds no line
  EXPECT_EQ(p.Header("User-Agent"), "Orvo/1.0");

  for (TSSLType t : {LT_SSLv2, LT_SSLv3}) {
    ssl.SSLType = t;
    std::string m = mensagem_de([&] { ssl.Enviar(kEnvelope, sefaz.Url("/ws"), "a"); });
    EXPECT_NE(m.find(", não suporta " + SSLTypeParaTexto(t)), std::string::npos) << m;
  }
  EXPECT_EQ(sefaz.Requests().size(), 1u);
  for (TSSLType t : {LT_all, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2}) EXPECT_EQ(VerificarMetodoTls(t), "") << t;
}

TEST(TransporteIndy, LeavesTheCallersHeaderLinesOut) {
  TaxServiceStandIn sefaz;
  sefaz.ReplySoap("/ws", "");
  TDFeSSL ssl;
  configurar(ssl, httpIndy);
  ssl.Enviar(kEnvelope, sefaz.Url("/ws"), "acao", "", "Bearer abc", false);
  EXPECT_EQ(sefaz.Requests().at(0).Header("Authorization"), "");
  EXPECT_EQ(ssl.HTTPResultCode(), 200);
}

TEST(TransporteWinHttp, ReplacingTheLibraryPicksTheOtherClient) {
  TDFeSSL ssl;
  ssl.SetSSLHttpLib(httpWinINet);
  auto* inet = dynamic_cast<TDFeHttpWinHttp*>(&ssl.SSLHttpClass());
  ASSERT_NE(inet, nullptr);
  EXPECT_NE(dynamic_cast<TOrvoWinINetReqResp*>(&inet->WinHTTPReqResp()), nullptr);
  ssl.SetSSLHttpLib(httpWinHttp);
  auto* http = dynamic_cast<TDFeHttpWinHttp*>(&ssl.SSLHttpClass());
  ASSERT_NE(http, nullptr);
  EXPECT_NE(dynamic_cast<TOrvoWinHTTPReqResp*>(&http->WinHTTPReqResp()), nullptr);
}

// ---- PKCS#12 download -------------------------------------------------------------------------

class DownloadPFX : public ::testing::Test {
 protected:
  void Preparar(TDFeSSL& ssl, const std::string& caminho) {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLHttpLib(httpOpenSSL);
    ssl.SetURLPFX(sefaz.HttpUrl(caminho));
    ssl.SetArquivoPFX(cache.string());
    ssl.SetSenha("1234");
  }
  TaxServiceStandIn sefaz;
  orvo::testing::TempDir dir;
  std::filesystem::path cache = dir / "certificados" / "empresa.pfx";
};

TEST_F(DownloadPFX, DownloadsOnceAndKeepsAFreshCache) {
  sefaz.ServeFile("/cert.pfx", TestPkiDir() / "company.pfx");
  {
    TDFeSSL ssl;
    Preparar(ssl, "/cert.pfx");
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
    EXPECT_TRUE(ssl.UseCertificateHTTP);
  }
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(orvo::testing::ReadFileBytes(cache), orvo::testing::ReadFileBytes(TestPkiDir() / "company.pfx"));
  // A certificate valid for far more than 15 days: the cache serves, nothing is fetched.
  TDFeSSL ssl;
  Preparar(ssl, "/cert.pfx");
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_EQ(sefaz.Requests().size(), 1u);
}

TEST_F(DownloadPFX, NotFoundRaisesAndRestoresTheSetting) {
  TDFeSSL ssl;
  Preparar(ssl, "/nada.pfx");
  ssl.UseCertificateHTTP = true;
  EXPECT_EQ(mensagem_de([&] { ssl.CarregarCertificado(); }),
            "Http erro 404, baixando Certificado de " + sefaz.HttpUrl("/nada.pfx"));
  EXPECT_TRUE(ssl.UseCertificateHTTP);
  EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
}  // namespace orvo::dfe
