// boleto/ws_oauth_test.cpp — endpoint addresses, the token client against a stand-in token
// server over HTTPS, and the web-service log with its secrets masked.
#include "boleto/ws_oauth.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/ws_jwt.h"
#include "boleto/ws_log.h"
#include "foundation/util_bytes.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

const rtl::TDateTime kAgora = rtl::EncodeDate(2025, 3, 5) + rtl::EncodeTime(10, 0, 0, 0);
constexpr double kUmaHora = 1.0 / 24.0;

CannedResponse Json(int status, std::string corpo) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = status < 300 ? "OK" : "Erro";
  return r;
}

struct TokenFixture : ::testing::Test {
  LoopbackHttpServer server;
  TOrvoBoleto boleto;
  foundation::THTTPSend http;
  rtl::TDateTime agora = kAgora;

  TokenFixture() {
    TOrvoCedenteWS& ws = boleto.Cedente().CedenteWS();
    ws.ClientID = "cliente-1";
    ws.ClientSecret = "s3cr3t-do-cliente";
    ws.Scope = "cobranca.boletos";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.UseCertificateHTTP = false;
  }

  std::unique_ptr<TOAuth> NovoOAuth() {
    auto oauth = std::make_unique<TOAuth>(&http, boleto);
    oauth->URL().URLHomologacao = server.Url(LoopbackPort::Https, "/oauth");
    oauth->URL().SetPathURI("/token");
    oauth->ParamsOAuth = "grant_type=client_credentials&scope=cobranca";
    oauth->SetRelogio([this] { return agora; }, [](rtl::TDateTime) { return -180; });
    return oauth;
  }
  std::vector<RecordedRequest> Pedidos() const { return server.Requests(); }
};

TEST_F(TokenFixture, ClientCredentialsExchangeGivesTokenAndExpiry) {
  server.Route("/oauth/token", Json(200, R"({"access_token":"T","expires_in":3600})"));
  auto oauth = NovoOAuth();
  ASSERT_TRUE(oauth->GerarToken());
  EXPECT_EQ(oauth->Token(), "T");
  EXPECT_NEAR(oauth->Expire(), kAgora + kUmaHora, 1e-9);
  std::vector<RecordedRequest> pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].target, "/oauth/token?grant_type=client_credentials&scope=cobranca");
  EXPECT_EQ(pedidos[0].Header("Authorization"), "Basic " + foundation::EncodeBase64("cliente-1:s3cr3t-do-cliente"));
  EXPECT_EQ(pedidos[0].body, "");

  // A valid token serves the next titles; one equal to now has expired.
  EXPECT_TRUE(oauth->GerarToken());
  EXPECT_EQ(Pedidos().size(), 1u);
  agora = oauth->Expire();
  EXPECT_TRUE(oauth->GerarToken());
  EXPECT_EQ(Pedidos().size(), 2u);
}

TEST_F(TokenFixture, RepliesThatAreNoTokenFailTheExchange) {
  struct Caso {
    int status;
    std::string corpo;
    std::string erro;  // empty: success
  } casos[] = {
      {201, R"({"access_token":"T2","expires_in":60})", ""},
      {205, R"({"access_token":"T3"})", ""},
      {206, R"({"access_token":"T","error_description":"parcial"})", "Falha na Autenticação: HTTP_Code=206 Erro=parcial"},
      {401, R"({"error_title":"sem acesso"})", "Falha na Autenticação: HTTP_Code=401 Erro=sem acesso"},
      // A page's words, without its tags.
      {400, "<html>erro</html>", "Falha na Autenticação: HTTP_Code=400 Erro=erro"},
      // The refusal in the bank's own words, whichever member holds them, or the reply itself.
      {403, R"({"error":"client certificate required"})",
       "Falha na Autenticação: HTTP_Code=403 Erro=client certificate required"},
      {401, R"({"message":"credenciais invalidas"})", "Falha na Autenticação: HTTP_Code=401 Erro=credenciais invalidas"},
      {401, R"({"codigo":7})", "Falha na Autenticação: HTTP_Code=401 Erro={\"codigo\":7}"},
      {200, "{}", "Falha na Autenticação: HTTP_Code=200 Erro={}"},
      {200, R"({"access_token":""})", "Falha na Autenticação: HTTP_Code=200 Erro={\"access_token\":\"\"}"},
      {200, "ok", "Falha na Autenticação: HTTP_Code=200 Erro=ok"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.corpo);
    server.Route("/oauth/token", Json(caso.status, caso.corpo));
    auto oauth = NovoOAuth();
    std::string erro = testing::ExceptionMessage([&] { EXPECT_TRUE(oauth->GerarToken()); });
    EXPECT_EQ(erro, caso.erro);
    if (!caso.erro.empty()) {
      EXPECT_EQ(oauth->Token(), "");
    }
  }
}

TEST_F(TokenFixture, ATokenWithoutExpiryIsFetchedAgainEachTime) {
  server.Route("/oauth/token", Json(200, R"({"access_token":"T"})"));
  auto oauth = NovoOAuth();
  EXPECT_TRUE(oauth->GerarToken());
  EXPECT_EQ(oauth->Expire(), 0);
  EXPECT_TRUE(oauth->GerarToken());
  EXPECT_EQ(Pedidos().size(), 2u);
}

TEST_F(TokenFixture, ARefusedConnectionAndMissingSettingsRaise) {
  testing::RefusingPort recusa;
  auto oauth = NovoOAuth();
  oauth->URL().URLHomologacao = recusa.Url("https", "/oauth");
  EXPECT_EQ(testing::ExceptionMessage([&] { oauth->GerarToken(); }), "Falha na Autenticação: HTTP_Code=0 Erro=");

  oauth = NovoOAuth();
  oauth->URL().URLHomologacao = "  ";
  EXPECT_EQ(testing::ExceptionMessage([&] { oauth->GerarToken(); }),
            "A URL Homologação não foi definida para o metodo");

  boleto.Configuracoes().WebService().Ambiente = tawsSandBox;
  EXPECT_EQ(testing::ExceptionMessage([&] { NovoOAuth()->URL().GetURL(); }),
            "A URL SandBox não foi definida para o metodo");
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;

  boleto.Cedente().CedenteWS().ClientSecret.clear();
  EXPECT_EQ(testing::ExceptionMessage([&] { NovoOAuth()->GerarToken(); }), "Client_Secret não Informado");
  boleto.Cedente().CedenteWS().ClientID.clear();
  EXPECT_EQ(testing::ExceptionMessage([&] { NovoOAuth()->GerarToken(); }), "Client_ID não Informado");
  boleto.Cedente().CedenteWS().Scope.clear();
  EXPECT_EQ(testing::ExceptionMessage([&] { NovoOAuth()->Scope(); }), "Scope não Informado");

  boleto.Cedente().CedenteWS().ClientID = "x";
  boleto.Cedente().CedenteWS().ClientSecret = "y";
  TOAuth semCliente(nullptr, boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { semCliente.GerarToken(); }), "TOAuthMetodo DFeSSL nao Implementado ");
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(TokenFixture, WithoutRequiredSecretBasicCarriesTheIdAndAColon) {
  server.Route("/oauth/token", Json(200, R"({"access_token":"T","expires_in":60})"));
  boleto.Cedente().CedenteWS().ClientSecret.clear();
  auto oauth = NovoOAuth();
  oauth->ExigirClientSecret = false;
  ASSERT_TRUE(oauth->GerarToken());
  EXPECT_EQ(Pedidos().at(0).Header("Authorization"), "Basic " + foundation::EncodeBase64("cliente-1:"));
}

TEST_F(TokenFixture, PayloadGoesInTheBodyWithHeaderParamsInOrder) {
  server.Route("/oauth/token", Json(200, R"({"access_token":"T","expires_in":60})"));
  auto oauth = NovoOAuth();
  oauth->Payload = true;
  oauth->SetContentType("application/json");
  oauth->AddHeaderParam("X-Um", "1").AddHeaderParam("X-Dois", "2");
  ASSERT_TRUE(oauth->GerarToken());
  RecordedRequest p = Pedidos().at(0);
  EXPECT_EQ(p.target, "/oauth/token");
  EXPECT_EQ(p.body, "grant_type=client_credentials&scope=cobranca");
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  std::string linhas;
  for (const std::string& l : p.header_lines) linhas += l + "\n";
  size_t auth = linhas.find("Authorization:"), um = linhas.find("X-Um: 1"), dois = linhas.find("X-Dois: 2");
  ASSERT_NE(um, std::string::npos);
  EXPECT_LT(auth, um);
  EXPECT_LT(um, dois);
}

TEST_F(TokenFixture, ScopeTravelsPercentEncodedUnlessInTheBody) {
  for (const char* guardado : {"a b", "a%20b"}) {
    boleto.Cedente().CedenteWS().Scope = guardado;
    auto oauth = NovoOAuth();
    EXPECT_EQ(oauth->Scope(), "a%20b") << guardado;
    oauth->Payload = true;
    EXPECT_EQ(oauth->Scope(), "a b") << guardado;
  }
}

TEST_F(TokenFixture, HostEventsSupplyTheTokenAndForceNewTokenOverridesThem) {
  server.Route("/oauth/token", Json(200, R"({"access_token":"NOVO","expires_in":3600})"));
  int precisou = 0;
  std::vector<std::string> depois;
  boleto.OnPrecisaAutenticar = [&](std::string&, rtl::TDateTime&) { ++precisou; };
  boleto.OnDepoisAutenticar = [&](const std::string& t, rtl::TDateTime) { depois.push_back(t); };
  auto oauth = NovoOAuth();
  EXPECT_FALSE(oauth->GerarToken());
  EXPECT_EQ(precisou, 1);
  EXPECT_TRUE(Pedidos().empty());

  oauth->ForceNewToken();
  EXPECT_TRUE(oauth->GerarToken());
  EXPECT_EQ(precisou, 1);
  EXPECT_EQ(Pedidos().size(), 1u);
  // The flag lasts one call only.
  EXPECT_TRUE(oauth->GerarToken());
  EXPECT_EQ(Pedidos().size(), 1u);
  EXPECT_EQ(depois, (std::vector<std::string>{"", "NOVO", "NOVO"}));

  // A token restored before any check is used as it is.
  boleto.OnAntesAutenticar = [&](std::string& t, rtl::TDateTime& v) {
    t = "GUARDADO";
    v = agora + kUmaHora;
  };
  auto outro = NovoOAuth();
  EXPECT_TRUE(outro->GerarToken());
  EXPECT_EQ(outro->Token(), "GUARDADO");
  EXPECT_EQ(Pedidos().size(), 1u);
}

TEST_F(TokenFixture, JwtAssertionGoesWithoutBasicAndWithoutClientCertificate) {
  // The client's key signs the assertion.
  std::string arqChave = (testing::TestPkiDir() / "company.key").string();
  boleto.Configuracoes().WebService().ArquivoKEY = arqChave;
  server.Route("/oauth/token", Json(200, R"({"access_token":"J","expires_in":60})"));
  auto oauth = NovoOAuth();
  oauth->AuthorizationType = atJWT;
  oauth->SetGrantType("urn:ietf:params:oauth:grant-type:jwt-bearer");
  oauth->Payload = true;
  oauth->ParamsOAuth = R"({"iss":"cliente-1"})";
  ASSERT_TRUE(oauth->GerarToken());
  RecordedRequest p = Pedidos().at(0);
  EXPECT_EQ(p.Header("Authorization"), "");
  EXPECT_EQ(p.client_certificate_subject, "");
  const std::string prefixo = "grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&assertion=";
  ASSERT_EQ(p.body.rfind(prefixo, 0), 0u) << p.body;
  std::ifstream arq(arqChave);
  std::stringstream chave;
  chave << arq.rdbuf();
  EXPECT_TRUE(TOrvoJWTAuth(chave.str()).ValidateJWT(p.body.substr(prefixo.size())));
}

TEST_F(TokenFixture, ClientCertificateGoesWhenTheSettingsAskForIt) {
  server.Route("/oauth/token", Json(200, R"({"access_token":"T","expires_in":60})"));
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.UseCertificateHTTP = true;
  w.ArquivoCRT = (testing::TestPkiDir() / "company.pem").string();
  w.ArquivoKEY = (testing::TestPkiDir() / "company.key").string();
  auto oauth = NovoOAuth();
  oauth->URL().URLHomologacao = server.Url(LoopbackPort::HttpsClientCert, "/oauth");
  ASSERT_TRUE(oauth->GerarToken());
  EXPECT_NE(Pedidos().at(0).client_certificate_subject, "");
}

TEST_F(TokenFixture, AServerOutsideTheTrustedRootsIsRefused) {
  server.Route("/oauth/token", Json(200, R"({"access_token":"T","expires_in":60})"));
  boleto.Configuracoes().WebService().ArquivoCA.clear();
  boleto.Configuracoes().WebService().VerificarServidor = false;
  auto oauth = NovoOAuth();
  EXPECT_EQ(testing::ExceptionMessage([&] { oauth->GerarToken(); }).rfind("Falha na Autenticação: HTTP_Code=0", 0), 0u);
  EXPECT_TRUE(Pedidos().empty());
}

// Even the most detailed log never holds a credential: names stay, values are masked.
TEST_F(TokenFixture, TheLogNeverHoldsSecrets) {
  testing::TempDir pasta;
  TOrvoArquivos& arquivos = boleto.Configuracoes().Arquivos();
  arquivos.LogNivel = logParanoico;
  arquivos.PathGravarRegistro = pasta.path().string();
  arquivos.NomeArquivoLog = "boleto.log";
  std::vector<std::string> doHost;
  arquivos.OnGravarLog = [&](const std::string& linha, bool&) { doHost.push_back(linha); };
  server.Route("/oauth/token", Json(200, R"({"access_token":"tok-SEGREDO","refresh_token":"ref-SEGREDO","expires_in":60})"));
  auto oauth = NovoOAuth();
  oauth->ParamsOAuth = "grant_type=client_credentials&client_id=cliente-1&client_secret=s3cr3t-do-cliente";
  ASSERT_TRUE(oauth->GerarToken());
  EXPECT_EQ(oauth->ArqLOG(), (pasta.path() / "boleto.log").string());
  std::ifstream arq(oauth->ArqLOG(), std::ios::binary);
  std::stringstream conteudo;
  conteudo << arq.rdbuf();
  std::string log = conteudo.str();
  for (const std::string& linha : doHost) log += linha;
  // The client id is a secret too (for some banks the credential itself).
  for (const std::string& segredo : {std::string("s3cr3t-do-cliente"), std::string("tok-SEGREDO"),
                                     std::string("ref-SEGREDO"), std::string("cliente-1"),
                                     foundation::EncodeBase64("cliente-1:s3cr3t-do-cliente")})
    EXPECT_EQ(log.find(segredo), std::string::npos) << segredo << "\n" << log;
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos) << log;
  EXPECT_NE(log.find("client_secret=***"), std::string::npos) << log;
  EXPECT_NE(log.find("\"access_token\":\"***\""), std::string::npos) << log;
  EXPECT_NE(log.find("client_id=***"), std::string::npos) << log;
  EXPECT_NE(log.find("05/03/25 10:00:00:000 -03:00 - Comando Enviar: TOAuth"), std::string::npos) << log;
}

TEST(MascararSegredosWS, MasksValuesKeepsNames) {
  struct Caso {
    std::string entrada, saida;
  } casos[] = {
      {"Authorization: Bearer abc\r\nAccept: */*", "Authorization: ***\r\nAccept: */*"},
      {"proxy-authorization: Basic eA==", "proxy-authorization: ***"},
      {"KeyUser: k-123", "KeyUser: ***"},
      {"Header Envio:Authorization: Basic eA==\r\nX-Authorization-Mode: 1", "Header Envio:Authorization: ***\r\nX-Authorization-Mode: 1"},
      {"grant_type=x&client_secret=abc&password=p1&assertion=a.b.c", "grant_type=x&client_secret=***&password=***&assertion=***"},
      {R"({"access_token": "xyz", "token_type":"Bearer","expires_in":3})",
       R"({"access_token": "***", "token_type":"Bearer","expires_in":3})"},
      {"<ns:token>SEGREDO</ns:token><layout>default</layout>", "<ns:token>***</ns:token><layout>default</layout>"},
      {"my_password=1&xpassword=2", "my_password=1&xpassword=2"},
      {"sem segredos aqui", "sem segredos aqui"},
      {"X-Application-Key: k1\r\nx-api-key: k2\r\ntoken: t3\r\nacess-token: t4\r\naccess_token: t5\r\n"
       "X-Brad-Signature: s6\r\ncpf-cnpj: 123",
       "X-Application-Key: ***\r\nx-api-key: ***\r\ntoken: ***\r\nacess-token: ***\r\naccess_token: ***\r\n"
       "X-Brad-Signature: ***\r\ncpf-cnpj: 123"},
      {R"({"token":"abc","token_type":"x"})", R"({"token":"***","token_type":"x"})"},
  };
  for (const Caso& c : casos) EXPECT_EQ(MascararSegredosWS(c.entrada), c.saida) << c.entrada;
}

// The beneficiary's credentials are masked by value wherever a line carries them: the client id a
// bank takes as its token, the user key inside a request's address (Santander's workspace), the
// secret in a body under a name no list knows.
TEST(TDestinoLogWS, TheCredentialsValuesAreMaskedWhereverTheyStand) {
  TOrvoCedenteWS credenciais;
  credenciais.ClientID = "id-do-cliente";
  credenciais.ClientSecret = "segredo/do+cliente";
  credenciais.KeyUser = "WS 77";
  TOrvoArquivos arquivos;
  arquivos.LogNivel = logParanoico;
  std::vector<std::string> linhas;
  arquivos.OnGravarLog = [&](const std::string& linha, bool&) { linhas.push_back(linha); };
  TDestinoLogWS destino;
  destino.Arquivos = &arquivos;
  destino.Credenciais = &credenciais;
  struct {
    const char* texto;
    const char* registrado;
  } const casos[] = {
      {"GET https://h/v2/workspaces/WS%2077/bank_slips?x=1", "GET https://h/v2/workspaces/********/bank_slips?x=1"},
      {"Header Envio:X-Cliente: id-do-cliente", "Header Envio:X-Cliente: ********"},
      {R"({"chaveSecreta":"segredo\/do+cliente"})", R"({"chaveSecreta":"********"})"},
      {"id-do-clientes fica", "id-do-clientes fica"},
  };
  for (const auto& c : casos) destino.Registrar(c.texto, logSimples);
  ASSERT_EQ(linhas.size(), std::size(casos));
  for (size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], casos[i].registrado) << casos[i].texto;
}

TEST(LinhaDeLogWS, LocalTimeWithOffset) {
  rtl::TDateTime t = rtl::EncodeDate(2024, 12, 31) + rtl::EncodeTime(23, 59, 58, 7);
  EXPECT_EQ(LinhaDeLogWS(t, 120, "texto"), "31/12/24 23:59:58:007 +02:00 - texto");
  EXPECT_EQ(LinhaDeLogWS(t, -210, "x"), "31/12/24 23:59:58:007 -03:30 - x");
}

TEST(ArquivoDeLogWS, FolderOnlyWhenItExists) {
  testing::TempDir pasta;
  TOrvoArquivos a;
  EXPECT_EQ(ArquivoDeLogWS(a), "ArqBoletoWS.log");
  EXPECT_EQ(a.NomeArquivoLog, "ArqBoletoWS.log");
  a.NomeArquivoLog = "sub/ws.log";
  a.PathGravarRegistro = pasta.path().string();
  EXPECT_EQ(ArquivoDeLogWS(a), (pasta.path() / "ws.log").string());
  a.PathGravarRegistro = (pasta.path() / "nao-existe").string();
  EXPECT_EQ(ArquivoDeLogWS(a), "sub/ws.log");
}

}  // namespace
}  // namespace orvo::boleto
