// boleto/boleto_ws_test.cpp — the dispatcher's choice of writer and reader, its sending loop,
// log and pacing; the REST and SOAP bases against a stand-in bank over HTTPS; the component's
// send and token operations.
#include "boleto/boleto_ws.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/ws_rest.h"
#include "boleto/ws_soap.h"
#include "foundation/util_bytes.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

// The bank kinds the tests give their own pairs to (none has one of its own yet).
constexpr TOrvoTipoCobranca kBancoREST = TOrvoTipoCobranca::cobBanrisul;
constexpr TOrvoTipoCobranca kBancoSOAP = TOrvoTipoCobranca::cobBancoSafra;

struct Registro {
  std::string url;
  std::vector<int> lidos;       // titles whose reply was read
  int listas = 0;               // list replies read
  std::vector<std::string> respostas;
};
Registro* gRegistro = nullptr;

class TEscritorDeTeste : public TBoletoWSREST {
 public:
  using TBoletoWSREST::TBoletoWSREST;
  std::string NomeClasse() const override { return "TEscritorDeTeste"; }
  bool ComToken = false;

 protected:
  void Authorization() override {
    if (ComToken) FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth();
  }
  void DefinirURL() override {
    FPURL->URLHomologacao = gRegistro->url;
    FPURL->SetPathURI("/titulos");
  }
  void DefinirTipoConteudo() override { FPContentType = "application/json"; }
  void GerarHeader() override {
    FPAccept = "application/json";
    FPKeyUser = "KeyUser: chave";
    FPIdentificador = "Identificador: id-1";
    FPHeaders.Clear();
    FPHeaders.Add("X-Lista: 1");
    ClearHeaderParams().AddHeaderParam("X-Param", "2");
  }
  void GerarDados() override {
    std::string doc = FTitulo ? FTitulo->NumeroDocumento : "lista";
    if (doc == "falha") throw EOrvoBoleto("falhou ao montar");
    FPDadosMsg = R"({"doc":")" + doc + R"("})";
  }
};

class TLeitorDeTeste : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override {
    ARetornoWS.JSON = FRetWS;
    ARetornoWS.HTTPResultCode = FHTTPResultCode;
    gRegistro->lidos.push_back(FOrvoBoleto.ListadeBoletos().IndexOf(FOrvoTitulo));
    gRegistro->respostas.push_back(FRetWS);
    return true;
  }
  bool LerListaRetorno() override {
    ++gRegistro->listas;
    return true;
  }
};

// A pair put under a bank kind for one test, the registry's rows restored afterwards.
class ParTemporario {
 public:
  ParTemporario(std::string chave, TLinhasBoletoWS linhas) : chave_(std::move(chave)) {
    RegistrarBoletosWS();
    antes_ = RegistroBoletoWS().Substituir(chave_, std::move(linhas));
  }
  ~ParTemporario() { RegistroBoletoWS().Substituir(chave_, antes_.value_or(TLinhasBoletoWS{})); }

 private:
  std::string chave_;
  std::optional<TLinhasBoletoWS> antes_;
};

TParBoletoWS ParDeTeste(std::string* marca = nullptr, std::string nome = "") {
  return {[marca, nome](TBoletoWS& ws) {
            if (marca) *marca = nome;
            return std::make_unique<TEscritorDeTeste>(ws);
          },
          [](TOrvoBoleto& b) { return std::make_unique<TLeitorDeTeste>(b); }};
}

struct EnvioFixture : ::testing::Test {
  LoopbackHttpServer server;
  Registro registro;
  TOrvoBoleto boleto;
  ParTemporario par{ChaveBoletoWS(kBancoREST), {{"", ParDeTeste()}}};

  EnvioFixture() {
    gRegistro = &registro;
    registro.url = server.Url(LoopbackPort::Https, "/api");
    boleto.Banco().SetTipoCobranca(kBancoREST);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Beneficiario";
    c.SetAgencia("1234");
    c.AgenciaDigito = "1";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CedenteWS().ClientID = "cli";
    c.CedenteWS().ClientSecret = "sec";
    c.CedenteWS().Scope = "boletos";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.Ambiente = tawsHomologacao;
  }
  ~EnvioFixture() override { gRegistro = nullptr; }
  void Titulos(std::initializer_list<const char*> docs) {
    for (const char* d : docs) boleto.CriarTituloNaLista()->NumeroDocumento = d;
  }
  std::vector<RecordedRequest> Pedidos() const { return server.Requests(); }
};

TEST_F(EnvioFixture, OneRequestPerTitleEveryReplyReadAndOneRefusalFailsTheSend) {
  server.Route("/api/titulos", [](const RecordedRequest& r) {
    CannedResponse resp = CannedResponse::Text(R"({"nossoNumero":"1","eco":)" + r.body + "}", "application/json");
    if (r.body.find("\"2\"") != std::string::npos) {
      resp.status = 400;
      resp.reason = "Bad Request";
    }
    return resp;
  });
  Titulos({"1", "2", "3"});
  TBoletoWS ws(boleto);
  // The second title was refused: the send failed, though the last one went through.
  EXPECT_FALSE(ws.Enviar());
  std::vector<RecordedRequest> pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[1].body, R"({"doc":"2"})");
  EXPECT_EQ(registro.lidos, (std::vector<int>{0, 1, 2}));
  const TOrvoBoletoRetornoWS& recusado = boleto.ListadeBoletos().GetObject(1)->RetornoWeb();
  EXPECT_EQ(recusado.HTTPResultCode, 400);
  ASSERT_EQ(recusado.ListaRejeicao().Count(), 1);
  EXPECT_EQ(recusado.ListaRejeicao().GetObject(0)->Codigo, "400");
  EXPECT_EQ(recusado.ListaRejeicao().GetObject(0)->Mensagem,
            R"(HTTP 400 Bad Request: {"nossoNumero":"1","eco":{"doc":"2"}})");
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->RetornoWeb().ListaRejeicao().Count(), 0);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(2)->RetornoWeb().JSON, R"({"nossoNumero":"1","eco":{"doc":"3"}})");
  // The request's own lines, in order.
  std::vector<std::string> esperadas = {"Accept: application/json", "KeyUser: chave", "Identificador: id-1",
                                        "X-Lista: 1", "X-Param: 2"};
  std::vector<std::string> vistas;
  for (const std::string& l : pedidos[0].header_lines)
    for (const std::string& e : esperadas)
      if (l == e) vistas.push_back(l);
  EXPECT_EQ(vistas, esperadas);
  EXPECT_EQ(pedidos[0].Header("Content-Type"), "application/json");
}

TEST_F(EnvioFixture, AnEmptyListSendsOnlyAListQuery) {
  server.Route("/api/titulos", CannedResponse::Text("[]", "application/json"));
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  TBoletoWS inclui(boleto);
  EXPECT_FALSE(inclui.Enviar());
  EXPECT_TRUE(Pedidos().empty());

  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  TBoletoWS consulta(boleto);
  EXPECT_TRUE(consulta.Enviar());
  ASSERT_EQ(Pedidos().size(), 1u);
  EXPECT_EQ(Pedidos()[0].body, R"({"doc":"lista"})");
  EXPECT_EQ(registro.listas, 1);
}

TEST_F(EnvioFixture, AFailureIsLoggedAndRaisedEarlierRepliesKept) {
  testing::TempDir pasta;
  TOrvoArquivos& arq = boleto.Configuracoes().Arquivos();
  arq.LogNivel = logSimples;
  arq.PathGravarRegistro = pasta.path().string();
  server.Route("/api/titulos", CannedResponse::Text("{\"ok\":1}", "application/json"));
  Titulos({"1", "falha", "3"});
  TBoletoWS ws(boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), "falhou ao montar");
  EXPECT_EQ(Pedidos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->RetornoWeb().JSON, "{\"ok\":1}");
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(2)->RetornoWeb().JSON, "");
  std::ifstream f(ws.ArqLOG());
  std::stringstream log;
  log << f.rdbuf();
  EXPECT_NE(log.str().find(" - Falha Envio: TBoletoWS"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("falhou ao montar"), std::string::npos) << log.str();
}

TEST_F(EnvioFixture, PacingSleepsAfterEveryGroup) {
  server.Route("/api/titulos", CannedResponse::Text(R"({"nossoNumero":"1"})", "application/json"));
  Titulos({"1", "2", "3", "4", "5"});
  TBoletoWS ws(boleto);
  ws.SelecionarBanco(kBancoREST);
  ws.BoletoWSClass().FQuantidadeMaximoEnvioIntervalo = 2;
  ws.BoletoWSClass().FIntervaloEnvio = 1000;
  std::vector<size_t> pausas;
  ws.Dormir = [&](uint32_t ms) {
    EXPECT_EQ(ms, 1000u);
    pausas.push_back(server.Requests().size());
  };
  EXPECT_TRUE(ws.Enviar());
  EXPECT_EQ(pausas, (std::vector<size_t>{3, 5}));
}

TEST_F(EnvioFixture, RestSuccessRangeCompressedRepliesAndRefusal) {
  struct Caso {
    CannedResponse resposta;
    bool ok;
    std::string texto;
  };
  CannedResponse gz = CannedResponse::Text("{\"nossoNumero\":1}", "application/json");
  gz.gzip = true;
  // Taken raw, and then no JSON: a reply that cannot be read is no success.
  CannedResponse falsoGzip = CannedResponse::Text(std::string("\x1f\x8b\x08" "cru", 6), "application/octet-stream");
  CannedResponse s207 = CannedResponse::Text("{\"nossoNumero\":7}", "application/json");
  s207.status = 207;
  CannedResponse s208 = CannedResponse::Text("{\"nossoNumero\":8}", "application/json");
  s208.status = 208;
  Caso casos[] = {{s207, true, "{\"nossoNumero\":7}"}, {s208, false, "{\"nossoNumero\":8}"},
                  {gz, true, "{\"nossoNumero\":1}"}, {falsoGzip, false, std::string("\x1f\x8b\x08" "cru", 6)}};
  Titulos({"1"});
  for (Caso& c : casos) {
    server.Route("/api/titulos", c.resposta);
    TBoletoWS ws(boleto);
    EXPECT_EQ(ws.Enviar(), c.ok) << c.texto;
    EXPECT_EQ(ws.RetornoWS(), c.texto);
  }
  testing::RefusingPort recusa;
  registro.url = recusa.Url("https", "/api");
  TBoletoWS ws(boleto);
  EXPECT_FALSE(ws.Enviar());
  EXPECT_EQ(ws.RetornoBanco()->CodRetorno(), 10061);
}

TEST_F(EnvioFixture, TheComponentSendsWithOneTokenPerSendAndRewrapsFailures) {
  int tokens = 0;
  server.Route("/oauth", [&](const RecordedRequest&) {
    ++tokens;
    return CannedResponse::Text(R"({"access_token":"TK-SEGREDO","expires_in":3600})", "application/json");
  });
  server.Route("/api/titulos", CannedResponse::Text(R"({"nossoNumero":"1"})", "application/json"));
  ParTemporario comToken(ChaveBoletoWS(kBancoREST),
                         {{"", {[&](TBoletoWS& ws) {
                                  auto w = std::make_unique<TEscritorDeTeste>(ws);
                                  w->ComToken = true;
                                  w->OAuth().URL().URLHomologacao = server.Url(LoopbackPort::Https, "/oauth");
                                  return w;
                                },
                                [](TOrvoBoleto& b) { return std::make_unique<TLeitorDeTeste>(b); }}}});
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  Titulos({"1", "2", "3"});
  EXPECT_TRUE(boleto.EnviarBoleto());
  EXPECT_EQ(tokens, 1);
  {
    std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
    std::stringstream log;
    log << f.rdbuf();
    EXPECT_NE(log.str().find("Authorization: ***"), std::string::npos);
    EXPECT_EQ(log.str().find("TK-SEGREDO"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find(foundation::EncodeBase64("cli:sec")), std::string::npos);
  }
  EXPECT_TRUE(boleto.EnviarBoleto());
  EXPECT_EQ(tokens, 2);
  for (const RecordedRequest& r : Pedidos())
    if (r.Path() == "/api/titulos") {
      EXPECT_EQ(r.Header("Authorization"), "Bearer TK-SEGREDO");
    }

  std::string token;
  rtl::TDateTime validade = 0;
  EXPECT_TRUE(boleto.GerarTokenAutenticacao(token, validade));
  EXPECT_EQ(token, "TK-SEGREDO");
  EXPECT_GT(validade, rtl::Now());

  // A failure after the bank answered carries its code and message.
  server.Route("/api/titulos", [](const RecordedRequest&) {
    CannedResponse r = CannedResponse::Text("X", "text/plain");
    r.status = 401;
    r.reason = "";
    return r;
  });
  boleto.ListadeBoletos().GetObject(1)->NumeroDocumento = "falha";
  std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
  EXPECT_EQ(erro.rfind("Erro: 401\r\nHTTP_Code=401", 0), 0u) << erro;
  EXPECT_EQ(erro.substr(erro.size() - 2), "\r\n");
}

TEST_F(EnvioFixture, TheComponentRefusesAnEmptyListUnlessItIsAQuery) {
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Lista de Boletos está vazia");
}

TEST_F(EnvioFixture, TheDispatcherTakesTheComponentsProxy) {
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.ProxyHost = "proxy.local";
  w.ProxyPort = "3128";
  TBoletoWS ws(boleto);
  EXPECT_EQ(ws.ProxyHost, "proxy.local");
  EXPECT_EQ(ws.ProxyPort, "3128");
}

class TEscritorSOAPDeTeste : public TBoletoWSSOAP {
 public:
  explicit TEscritorSOAPDeTeste(TBoletoWS& ws) : TBoletoWSSOAP(ws) { Iniciar(); }
  std::string NomeClasse() const override { return "TEscritorSOAPDeTeste"; }
  bool ComAutorizacao = false;

 protected:
  std::string DefinirAtributosEnvelope() override { return R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/")"; }
  void DefinirURL() override {
    FPURL->URLHomologacao = gRegistro->url;
    FPURL->SetPathURI("/soap");
  }
  void RootElement() override {
    FPRootElement = "ns:RAIZ";
    FPCloseRootElement = "ns:RAIZ";
  }
  void GerarHeader() override { FGerador.wTexto("<H>1</H>"); }
  void GerarDados() override { FGerador.wTexto("<D>2</D>"); }
  void DefinirEnvelopeSoap() override {
    if (ComAutorizacao) FPAuthorization = "Authorization: Bearer SOAPTK";
    FPEnvelopeSoap = "<" + FPSoapVersion + ":Envelope " + FPSoapEnvelopeAtributtes + "><" + FPSoapVersion + ":Body>" +
                     FPDadosMsg + "</" + FPSoapVersion + ":Body></" + FPSoapVersion + ":Envelope>";
  }
};

class TLeitorSOAPDeTeste : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override {
    ARetornoWS.JSON = FLeitor.Arquivo;
    return true;
  }
};

TEST_F(EnvioFixture, SoapSuccessRangeAndTheAuthorizationLineAlone) {
  bool comAutorizacao = true;
  ParTemporario soap(ChaveBoletoWS(kBancoREST),
                     {{"", {[&](TBoletoWS& ws) {
                              auto w = std::make_unique<TEscritorSOAPDeTeste>(ws);
                              w->ComAutorizacao = comAutorizacao;
                              return w;
                            },
                            [](TOrvoBoleto& b) { return std::make_unique<TLeitorSOAPDeTeste>(b); }}}});
  Titulos({"1"});
  for (int status : {202, 203}) {
    CannedResponse r = CannedResponse::Text("<s:Envelope><s:Body><r>ok &amp; feito</r></s:Body></s:Envelope>", "text/xml");
    r.status = status;
    server.Route("/api/soap", r);
    server.ClearRequests();
    TBoletoWS ws(boleto);
    EXPECT_EQ(ws.Enviar(), status == 202);
    RecordedRequest p = Pedidos().at(0);
    EXPECT_EQ(p.body,
              R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body><ns:RAIZ><H>1</H><D>2</D></ns:RAIZ></soapenv:Body></soapenv:Envelope>)");
    std::vector<std::string> proprias;
    for (const std::string& l : p.header_lines)
      if (l.rfind("Host:", 0) != 0 && l.rfind("Content-Length:", 0) != 0 && l.rfind("Connection:", 0) != 0)
        proprias.push_back(l);
    EXPECT_EQ(proprias, (std::vector<std::string>{"Authorization: Bearer SOAPTK", "Content-Type: text/xml; charset=utf-8"}));
    if (status == 202) {
      EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->RetornoWeb().JSON,
                "<s:Envelope><s:Body><r>ok & feito</r></s:Body></s:Envelope>");
    }
  }

  // Without an authorization line the facade posts with the SOAP action and refuses a 203.
  comAutorizacao = false;
  boleto.Configuracoes().WebService().UseCertificateHTTP = false;
  server.ClearRequests();
  TBoletoWS ws(boleto);
  std::string erroFachada = testing::ExceptionMessage([&] { ws.Enviar(); });
  EXPECT_NE(erroFachada, "");
  ASSERT_EQ(Pedidos().size(), 1u) << erroFachada;
  RecordedRequest p = Pedidos().at(0);
  EXPECT_NE(p.Header("SOAPAction").find("INCLUI_BOLETO"), std::string::npos);
  EXPECT_EQ(p.Header("Authorization"), "");
  EXPECT_EQ(ws.RetornoBanco()->Msg(), "HTTP_Code=203");

  comAutorizacao = true;
  // A reply that is no SOAP message, empty or refused is no success: a rejection with the
  // status and the reply's words.
  struct Caso {
    int status;
    std::string corpo;
    std::string mensagem;
  } recusas[] = {
      {200, "", "Retorno vazio do banco, HTTP 200"},
      {200, "<html><body>Portal</body></html>", "Retorno inválido do banco (não é uma mensagem SOAP), HTTP 200: Portal"},
      {200, "<s:Envelope><s:Bo", "Retorno inválido do banco (não é uma mensagem SOAP), HTTP 200: <s:Envelope><s:Bo"},
      {500, "<s:Envelope><s:Body><s:Fault><faultstring>Convenio invalido</faultstring></s:Fault></s:Body></s:Envelope>",
       "HTTP 500: Convenio invalido"},
  };
  for (const Caso& c : recusas) {
    CannedResponse r = CannedResponse::Text(c.corpo, "text/xml");
    r.status = c.status;
    server.Route("/api/soap", r);
    TBoletoWS envio(boleto);
    EXPECT_FALSE(envio.Enviar()) << c.mensagem;
    const TOrvoBoletoRetornoWS& ret = boleto.ListadeBoletos().GetObject(0)->RetornoWeb();
    ASSERT_EQ(ret.ListaRejeicao().Count(), 1) << c.mensagem;
    EXPECT_EQ(ret.ListaRejeicao().GetObject(0)->Codigo, std::to_string(c.status));
    EXPECT_EQ(ret.ListaRejeicao().GetObject(0)->Mensagem, c.mensagem);
  }
}

TEST_F(EnvioFixture, AbstractSoapStepsNameThemselves) {
  ParTemporario soap(ChaveBoletoWS(kBancoREST),
                     {{"", {[](TBoletoWS& ws) { return std::make_unique<TBoletoWSSOAP>(ws); },
                            [](TOrvoBoleto& b) { return std::make_unique<TRetornoEnvioSOAP>(b); }}}});
  Titulos({"1"});
  TBoletoWS ws(boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), "TBoletoWSSOAPMetodo RootElement nao Implementado ");
}

TEST(SelecaoBoletoWS, IntegratorFirstThenBankAndVersion) {
  std::string escolhido;
  ParTemporario itau(ChaveBoletoWS(TOrvoTipoCobranca::cobItau),
                     {{"V2", ParDeTeste(&escolhido, "itau-api")}, {"", {}}});
  ParTemporario santander(ChaveBoletoWS(TOrvoTipoCobranca::cobSantander),
                          {{"V1", ParDeTeste(&escolhido, "santander-rest")}, {"", ParDeTeste(&escolhido, "santander-soap")}});
  ParTemporario kobana(ChaveIntegradoraWS(TOrvoIntegradoraBoleto::tibKobana), {{"", ParDeTeste(&escolhido, "kobana")}});
  struct Caso {
    TOrvoTipoCobranca banco;
    const char* versao;
    TOrvoIntegradoraBoleto integradora;
    std::string esperado;  // the pair made, or the message
  } casos[] = {
      {TOrvoTipoCobranca::cobItau, "v2", tibNenhum, "itau-api"},
      {TOrvoTipoCobranca::cobItau, "2", tibNenhum, "itau-api"},
      {TOrvoTipoCobranca::cobItau, "V2.0", tibNenhum, "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar."},
      {TOrvoTipoCobranca::cobItau, "1.2", tibNenhum, "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar."},
      {TOrvoTipoCobranca::cobItau, "", tibNenhum, "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar."},
      {TOrvoTipoCobranca::cobSantander, "1", tibNenhum, "santander-rest"},
      {TOrvoTipoCobranca::cobSantander, "1.2", tibNenhum, "santander-soap"},
      {TOrvoTipoCobranca::cobItau, "1.2", tibKobana, "kobana"},
  };
  for (const Caso& c : casos) {
    TOrvoBoleto boleto;
    boleto.Configuracoes().WebService().VersaoDF = c.versao;
    boleto.Cedente().IntegradoraBoleto = c.integradora;
    TBoletoWS ws(boleto);
    escolhido.clear();
    std::string erro = testing::ExceptionMessage([&] { ws.SelecionarBanco(c.banco); });
    EXPECT_EQ(erro.empty() ? escolhido : erro, c.esperado) << c.versao;
  }
  EXPECT_TRUE(VersaoCorresponde("3", "V3"));
  EXPECT_FALSE(VersaoCorresponde("03.0", "V3"));
}

// The shipped registry: each bank kind (or integrator) and API version reaches its own writer and
// reader, written out here by their class names; a bank without a web service keeps the bases, and
// Itaú refuses any version but 2.
TEST(SelecaoBoletoWS, EveryBankAndVersionReachesItsOwnService) {
  struct Caso {
    TOrvoTipoCobranca banco;
    TOrvoIntegradoraBoleto integradora;
    const char* versao;
    const char* escritor;  // or the refusal
    const char* leitor;
  } casos[] = {
      {TOrvoTipoCobranca::cobCrediSIS, tibNenhum, "", "TBoletoW_Credisis", "TRetornoEnvio_Credisis"},
      {TOrvoTipoCobranca::cobBancoDoBrasilWS, tibNenhum, "", "TBoletoW_BancoBrasil", "TRetornoEnvio_BancoBrasil"},
      {TOrvoTipoCobranca::cobBancoDoBrasilAPI, tibNenhum, "", "TBoletoW_BancoBrasil_API", "TRetornoEnvio_BancoBrasil_API"},
      {TOrvoTipoCobranca::cobSantander, tibNenhum, "", "TBoletoW_Santander", "TRetornoEnvio_Santander"},
      {TOrvoTipoCobranca::cobSantander, tibNenhum, "V1", "TBoletoW_Santander_API", "TRetornoEnvio_Santander_API"},
      {TOrvoTipoCobranca::cobCaixaEconomica, tibNenhum, "", "TBoletoW_Caixa", "TRetornoEnvio_Caixa"},
      {TOrvoTipoCobranca::cobSicred, tibNenhum, "", "TBoletoW_Sicredi_APIECOMM", "TRetornoEnvio_Sicredi_APIECOMM"},
      {TOrvoTipoCobranca::cobSicred, tibNenhum, "2", "TBoletoW_Sicredi_APIV2", "TRetornoEnvio_Sicredi_APIV2"},
      {TOrvoTipoCobranca::cobBancoInter, tibNenhum, "", "TBoletoW_Inter_API", "TRetornoEnvio_Inter_API"},
      {TOrvoTipoCobranca::cobBradesco, tibNenhum, "", "TBoletoW_Bradesco", "TRetornoEnvio_Bradesco"},
      {TOrvoTipoCobranca::cobBanrisul, tibNenhum, "", "TBoletoW_Banrisul", "TRetornoEnvio_Banrisul"},
      {TOrvoTipoCobranca::cobItau, tibNenhum, "V2", "TBoletoW_Itau_API", "TRetornoEnvio_Itau_API"},
      {TOrvoTipoCobranca::cobItau, tibNenhum, "1",
       "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar.", ""},
      {TOrvoTipoCobranca::cobBancoSafra, tibNenhum, "", "TBoletoW_Safra", "TRetornoEnvio_Safra"},
      {TOrvoTipoCobranca::cobBancoSicoob, tibNenhum, "", "TBoletoW_Sicoob", "TRetornoEnvio_Sicoob"},
      {TOrvoTipoCobranca::cobBancoSicoob, tibNenhum, "V3", "TBoletoW_Sicoob_V3", "TRetornoEnvio_Sicoob_V3"},
      {TOrvoTipoCobranca::cobBancoob, tibNenhum, "", "TBoletoW_Sicoob", "TRetornoEnvio_Sicoob"},
      {TOrvoTipoCobranca::cobBancoob, tibNenhum, "3", "TBoletoW_Sicoob_V3", "TRetornoEnvio_Sicoob_V3"},
      {TOrvoTipoCobranca::cobBancoAsaas, tibNenhum, "", "TBoletoW_Asaas", "TRetornoEnvio_Asaas"},
      {TOrvoTipoCobranca::cobBancoCora, tibNenhum, "", "TBoletoW_Cora", "TRetornoEnvio_Cora"},
      {TOrvoTipoCobranca::cobBTGPactual, tibNenhum, "", "TBoletoW_BTGPactual", "TRetornoEnvio_BTGPactual"},
      {TOrvoTipoCobranca::cobPenseBankAPI, tibNenhum, "", "TBoletoW_PenseBank_API", "TRetornoEnvio_PenseBank_API"},
      {TOrvoTipoCobranca::cobBancoC6, tibNenhum, "", "TBoletoW_C6", "TRetornoEnvio_C6"},
      {TOrvoTipoCobranca::cobBancoCresol, tibNenhum, "", "TBoletoW_Cresol", "TRetornoEnvio_Cresol"},
      // the integrator before the bank
      {TOrvoTipoCobranca::cobBradesco, tibKobana, "", "TBoletoW_Kobana", "TRetornoEnvio_Kobana"},
      // a bank without a web service
      {TOrvoTipoCobranca::cobBancoDoBrasil, tibNenhum, "", "TBoletoWSClass", "TRetornoEnvioClass"},
      {TOrvoTipoCobranca::cobBancoFibra, tibNenhum, "V1", "TBoletoWSClass", "TRetornoEnvioClass"},
  };
  for (const Caso& c : casos) {
    TOrvoBoleto boleto;
    boleto.Configuracoes().WebService().VersaoDF = c.versao;
    boleto.Cedente().IntegradoraBoleto = c.integradora;
    TBoletoWS ws(boleto);
    std::string leitor;
    std::string escritor = testing::ExceptionMessage([&] {
      ws.SelecionarBanco(c.banco);
      leitor = ws.RetornoBanco()->NomeClasse();
    });
    if (escritor.empty()) escritor = ws.BoletoWSClass().NomeClasse();
    EXPECT_EQ(escritor, c.escritor) << NomeTipoCobranca(c.banco) << " " << c.versao;
    EXPECT_EQ(leitor, c.leitor) << NomeTipoCobranca(c.banco) << " " << c.versao;
  }
}

TEST(SelecaoBoletoWS, ABankWithoutApiClientRaisesBeforeAnyRequest) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoDoBrasil);
  boleto.CriarTituloNaLista();
  TBoletoWS ws(boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), "TBoletoWSClassMetodo Gerar Remessa nao Implementado ");
  std::string token = "x";
  rtl::TDateTime validade = 0;
  EXPECT_FALSE(ws.NovoTokenAutenticacao(token, validade));
  EXPECT_EQ(token, "");
}

}  // namespace
}  // namespace orvo::boleto
