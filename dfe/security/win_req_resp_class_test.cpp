// The request/response client: URL parts, the header block, error texts, redirects and the
// trace, against the loopback server.
#include "dfe/security/win_req_resp_class.h"

#include <gtest/gtest.h>

#include "dfe/security/win_http_req_resp.h"
#include "foundation/util_filesio.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::CannedResponse;
using orvo::testing::LoopbackHttpServer;
using orvo::testing::LoopbackPort;

TEST(WinReqResp, SplitsTheUrl) {
  struct {
    const char* url;
    const char* prot;
    const char* host;
    const char* port;
    int numero;
    const char* uri;
  } casos[] = {
      {"https://nfe.sefaz.go.gov.br/nfe/services/NFeAutorizacao4?wsdl", "https", "nfe.sefaz.go.gov.br", "443", 443,
       "/nfe/services/NFeAutorizacao4?wsdl"},
      {"http://exemplo.test", "http", "exemplo.test", "80", 80, "/"},
      {"https://user:pw@h.test:8443/a/b", "https", "h.test", "8443", 8443, "/a/b"},
  };
  for (const auto& c : casos) {
    TOrvoWinHTTPReqResp r;
    r.SetURL(c.url);
    EXPECT_EQ(r.Prot(), c.prot) << c.url;
    EXPECT_EQ(r.Host(), c.host) << c.url;
    EXPECT_EQ(r.Port(), c.port) << c.url;
    EXPECT_EQ(r.PortNumber(), c.numero) << c.url;
    EXPECT_EQ(r.URI(), c.uri) << c.url;
  }
}

TEST(WinReqResp, ErrorTexts) {
  TOrvoWinHTTPReqResp r;
  EXPECT_EQ(r.GetWinInetError(0), "");
  EXPECT_EQ(r.GetWinInetError(12002), "Erro: 12002 - TimeOut de Requisição");
  EXPECT_EQ(r.GetWinInetError(12186), "Erro: 12186 - Falha ao obter a Chave Privada do Certificado para comunicação segura");
  EXPECT_EQ(r.GetWinInetError(10060), "Erro: 10060 - tempo de espera esgotado");
  EXPECT_EQ(r.GetWinInetError(99999), "Erro: 99999 - ");
}

TEST(WinReqResp, SendsTheHeaderBlockAndFollowsRedirects) {
  LoopbackHttpServer servidor;
  servidor.Route("/velho", CannedResponse::Redirect(302, "novo"));
  servidor.Route("/novo", CannedResponse::Text("chegou"));
  orvo::testing::TempDir dir;
  TOrvoWinHTTPReqResp r;
  r.LogFile = (dir / "trace.log").string();
  r.SetURL(servidor.Url(LoopbackPort::Http, "/velho"));
  r.MimeType = "application/soap+xml";
  r.SOAPAction = "urn:a\"b";
  r.HeaderReq.Add("Authorization: Basic c2VncmVkbw==");
  std::string resposta;
  r.Execute("<x/>", resposta);
  EXPECT_EQ(resposta, "chegou");
  EXPECT_EQ(r.HttpResultCode, 200);
  EXPECT_EQ(r.Method(), "GET");  // a 302 to a POST turns it into a GET
  auto pedidos = servidor.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  const auto& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.Header("Host"), "127.0.0.1:" + std::to_string(servidor.port(LoopbackPort::Http)));
  EXPECT_EQ(p.Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(p.Header("Accept-Charset"), "utf-8");
  EXPECT_EQ(p.Header("SOAPAction"), "\"urn:a\"\"b\"");
  EXPECT_EQ(p.Header("User-Agent"), "WinHTTP Orvo/1.0");
  EXPECT_EQ(pedidos[1].method, "GET");
  EXPECT_EQ(pedidos[1].Path(), "/novo");
  EXPECT_EQ(pedidos[1].body, "");
  std::string trace = foundation::LerArquivoInteiro(r.LogFile);
  EXPECT_NE(trace.find("AdjustForRedirection - 1"), std::string::npos);
  EXPECT_EQ(trace.find("c2VncmVkbw=="), std::string::npos);  // the credential never reaches the trace
}

TEST(WinReqResp, TheEleventhRedirectIsNotFollowed) {
  LoopbackHttpServer servidor;
  servidor.Route("/laco", CannedResponse::Redirect(307, "laco"));
  TOrvoWinHTTPReqResp r;
  r.SetURL(servidor.Url(LoopbackPort::Http, "/laco"));
  std::string resposta;
  r.Execute(resposta);
  EXPECT_EQ(r.HttpResultCode, 307);
  EXPECT_EQ(servidor.Requests().size(), 11u);
}

TEST(WinReqResp, AMimeTypeThatNamesItsCharsetIsSentAsItIs) {
  LoopbackHttpServer servidor;
  servidor.Route("/ws", CannedResponse::Text("ok"));
  TOrvoWinHTTPReqResp r;
  r.SetURL(servidor.Url(LoopbackPort::Http, "/ws"));
  r.MimeType = "application/soap+xml; charset=utf-8";
  std::string resposta;
  r.Execute("<x/>", resposta);
  EXPECT_EQ(servidor.Requests().at(0).Header("Content-Type"), "application/soap+xml; charset=utf-8");
}

TEST(WinReqResp, AFailedSendRaisesTheStepMessage) {
  TOrvoWinHTTPReqResp r;
  r.SetURL("http://127.0.0.1:1/ws");
  std::string resposta;
  try {
    r.Execute(resposta);
    FAIL() << "sem erro";
  } catch (const EOrvoWinReqResp& e) {
    EXPECT_EQ(std::string(e.what()), "Falha Enviando a Requisição. Erro: 10061 - conexão recusada");
  }
  EXPECT_EQ(r.InternalErrorCode, 10061);
}

}  // namespace
}  // namespace orvo::dfe
