// boleto/ws/ws_inter_api_test.cpp — Banco Inter's charge API against a stand-in that demands
// the client certificate: the token request, versions 2 and 3 of each request, the chained
// detail after a version-3 registration, the refusals before any request, and the replies.
#include "boleto/ws/ws_inter_api.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kTokenInter = "/prod/oauth/v2/token";

std::string JsonInter(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

// A reply naming the title (its number and, for version 3, its request code and situation).
constexpr const char* kTituloInter =
    R"({"nossoNumero":"00000004567","codigoSolicitacao":"abc-123","situacao":"A_RECEBER"})";

CannedResponse RespostaInter(int status, std::string corpo) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = status < 300 ? "OK" : "Erro";
  return r;
}

struct InterAPIFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoInterAPI antes = EnderecoInterAPI();
  testing::TempDir pasta;
  TOrvoBoleto boleto;
  std::vector<RecordedRequest> pedidosToken;

  InterAPIFixture() {
    EnderecoInterAPI().HostProducao = server.Url(LoopbackPort::HttpsClientCert, "/prod");
    EnderecoInterAPI().HostSandBox = server.Url(LoopbackPort::HttpsClientCert, "/sandbox");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoInter);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa Exemplo";
    c.SetAgencia("0001");
    c.AgenciaDigito = "9";
    c.SetConta("123456789");
    c.ContaDigito = "0";
    c.CedenteWS().ClientID = "INTER-ID";
    c.CedenteWS().ClientSecret = "SEGREDO-INTER";
    c.CedenteWS().Scope = "boleto-cobranca.read boleto-cobranca.write";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsProducao;
    w.UseCertificateHTTP = true;
    w.ArquivoCRT = (testing::TestPkiDir() / "company.pem").string();
    w.ArquivoKEY = (testing::TestPkiDir() / "company.key").string();
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
    boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
    server.Route(kTokenInter, [this](const RecordedRequest& r) {
      pedidosToken.push_back(r);
      return RespostaInter(200, R"({"access_token":"TK-INTER-9","expires_in":3600})");
    });
  }
  ~InterAPIFixture() override { EnderecoInterAPI() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero("4567");
    t.SeuNumero = "S1";
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.5);
    t.Sacado().NomeSacado = "Pagador Exemplo";
    t.Sacado().CNPJCPF = "123.456.789-09";
    t.Sacado().Logradouro = "Av. Paulista";
    t.Sacado().Numero = "1000";
    t.Sacado().Complemento = "Sala 1";
    t.Sacado().Bairro = "Bela Vista";
    t.Sacado().CEP = "01310-100";
    t.Sacado().Cidade = "Sao Paulo";
    t.Sacado().UF = "SP";
    t.Sacado().Email = "p@exemplo.com";
    t.Sacado().Fone = "(11) 98765-4321";
    return t;
  }

  std::vector<RecordedRequest> Negocio() const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : server.Requests())
      if (p.Path().find("/cobranca/") != std::string::npos) r.push_back(p);
    return r;
  }

  std::string Log() const {
    std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(InterAPIFixture, Version2CancelWithCertificateOnTokenAndCall) {
  server.Route("/prod/cobranca/v2/boletos/00000004567/cancelar", RespostaInter(204, ""));
  Titulo();
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  ASSERT_TRUE(boleto.Enviar());

  ASSERT_EQ(pedidosToken.size(), 1u);
  const RecordedRequest& token = pedidosToken[0];
  EXPECT_EQ(token.method, "POST");
  EXPECT_EQ(token.body,
            "client_id=INTER-ID&client_secret=SEGREDO-INTER&scope=boleto-cobranca.read%20boleto-cobranca.write"
            "&grant_type=client_credentials");
  EXPECT_EQ(token.Header("Authorization"), "Basic " + foundation::EncodeBase64("INTER-ID:SEGREDO-INTER"));
  EXPECT_NE(token.client_certificate_subject, "");

  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].target, "/prod/cobranca/v2/boletos/00000004567/cancelar");
  EXPECT_EQ(pedidos[0].body, R"({"motivoCancelamento":"PAGODIRETOAOCLIENTE"})");
  EXPECT_EQ(pedidos[0].Header("Authorization"), "Bearer TK-INTER-9");
  EXPECT_NE(pedidos[0].client_certificate_subject, "");

  std::string log = Log();
  EXPECT_EQ(log.find("SEGREDO-INTER"), std::string::npos) << log;
  EXPECT_EQ(log.find("TK-INTER-9"), std::string::npos) << log;
  EXPECT_EQ(log.find(foundation::EncodeBase64("INTER-ID:SEGREDO-INTER")), std::string::npos) << log;
}

TEST_F(InterAPIFixture, Version2RegistrationBodyAndReply) {
  server.Route("/prod/cobranca/v2/boletos",
               RespostaInter(200, R"({"seuNumero":"S1","nossoNumero":"00000004567","codigoBarras":"07791BARRAS",)"
                                  R"("linhaDigitavel":"07790.LINHA"})"));
  TOrvoTitulo& t = Titulo();
  t.DataLimitePagto = rtl::EncodeDate(2025, 3, 15);
  t.CodigoMoraJuros = cjTaxaMensal;
  t.ValorMoraJuros = 2;
  t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  t.PercentualMulta = 2;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 5;
  t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
  t.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
  t.Sacado().SacadoAvalista().CEP = "01310-100";
  ASSERT_TRUE(boleto.Enviar());

  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_EQ(JsonInter(pedidos[0].body),
            JsonInter(R"({"seuNumero":"S1","valorNominal":150.5,"dataVencimento":"2025-03-05","numDiasAgenda":10,)"
                      R"("desconto":{"codigo":"VALORFIXODATAINFORMADA","valor":5,"quantidadeDias":4},)"
                      R"("mora":{"codigoMora":"TAXAMENSAL","data":"2025-03-06","taxa":2,"valor":0},)"
                      R"("multa":{"codigoMulta":"PERCENTUAL","data":"2025-03-06","taxa":2,"valor":0},)"
                      R"("pagador":{"cpfCnpj":"12345678909","tipoPessoa":"FISICA","nome":"Pagador Exemplo",)"
                      R"("endereco":"Av. Paulista","numero":"1000","complemento":"Sala 1","bairro":"Bela Vista",)"
                      R"("cep":"01310100","cidade":"Sao Paulo","uf":"SP","ddd":"11","telefone":"987654321",)"
                      R"("email":"p@exemplo.com"},)"
                      R"("beneficiarioFinal":{"nome":"Avalista","cpfCnpj":"11222333000181","tipoPessoa":"JURIDICA",)"
                      R"("cep":"01310-100","endereco":"","bairro":"","cidade":"","uf":""}})"));
  EXPECT_EQ(t.CodigoMora(), "2");
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, "07791BARRAS");
  EXPECT_EQ(r.DadosRet().TituloRet().LinhaDig, "07790.LINHA");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, "00000004567");
  EXPECT_EQ(r.DadosRet().TituloRet().SeuNumero, "S1");
}

TEST_F(InterAPIFixture, PayerPhoneAndOptionalGroups) {
  server.Route("/prod/cobranca/v2/boletos", RespostaInter(200, kTituloInter));
  struct Caso {
    const char* fone;
    std::string telefone;  // the phone members as written
  } casos[] = {
      {"(11) 98765-4321", R"("ddd":"11","telefone":"987654321")"},
      {"3333-4444", R"("telefone":"33334444")"},
      {"", R"("telefone":"0")"},
  };
  for (const Caso& c : casos) {
    server.ClearRequests();
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.Sacado().Fone = c.fone;
    t.PercentualMulta = 2;  // without a fine date: no fine group
    t.CodigoMoraJuros = cjTaxaMensal;
    ASSERT_TRUE(boleto.Enviar());
    auto corpo = nlohmann::ordered_json::parse(Negocio().at(0).body);
    EXPECT_NE(corpo["pagador"].dump().find(R"("uf":"SP",)" + c.telefone + R"(,"email")"), std::string::npos)
        << corpo.dump();
    EXPECT_FALSE(corpo.contains("mora"));
    EXPECT_FALSE(corpo.contains("multa"));
    EXPECT_FALSE(corpo.contains("desconto"));
    EXPECT_FALSE(corpo.contains("beneficiarioFinal"));
    // Without a payment limit the slip has no days after its due date.
    EXPECT_EQ(corpo["numDiasAgenda"], 0);
    EXPECT_EQ(t.CodigoMora(), "");
  }
}

constexpr const char* kDetalheV3Inter =
    R"({"cobranca":{"codigoSolicitacao":"abc-123","seuNumero":"S1","dataEmissao":"2025-03-01","dataVencimento":"2025-03-05",)"
    R"("valorNominal":150.5,"valorTotalRecebido":0,"situacao":"A_RECEBER","dataSituacao":"2025-03-01",)"
    R"("pagador":{"nome":"Pagador Exemplo","cpfCnpj":"12345678909","endereco":"Av. Paulista","cidade":"Sao Paulo"}},)"
    R"("boleto":{"nossoNumero":"00000004567","codigoBarras":"07791V3","linhaDigitavel":"07790.V3"},)"
    R"("pix":{"txid":"TX-V3","pixCopiaECola":"000201V3"}})";

TEST_F(InterAPIFixture, Version3RegistrationAsksForTheNewChargesDetail) {
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  server.Route("/prod/cobranca/v3/cobrancas", RespostaInter(200, R"({"codigoSolicitacao":"abc-123"})"));
  server.Route("/prod/cobranca/v3/cobrancas/abc-123", RespostaInter(200, kDetalheV3Inter));
  TOrvoTitulo& t = Titulo();
  t.CodigoMoraJuros = cjTaxaMensal;
  t.ValorMoraJuros = 2;
  t.PercentualMulta = 2;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  ASSERT_TRUE(boleto.Enviar());

  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].target, "/prod/cobranca/v3/cobrancas");
  auto corpo = nlohmann::ordered_json::parse(pedidos[0].body);
  EXPECT_EQ(corpo["mora"].dump(), JsonInter(R"({"codigo":"TAXAMENSAL","taxa":2})"));
  EXPECT_EQ(corpo["multa"].dump(), JsonInter(R"({"codigo":"PERCENTUAL","taxa":2})"));
  EXPECT_EQ(pedidos[1].method, "GET");
  EXPECT_EQ(pedidos[1].target, "/prod/cobranca/v3/cobrancas/abc-123");
  EXPECT_EQ(pedidos[1].body, "");
  EXPECT_EQ(t.NossoNumeroCorrespondente, "abc-123");
  EXPECT_EQ(boleto.Configuracoes().WebService().Operacao, tpInclui);

  const TOrvoBoletoTituloRet& r = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(r.NossoNumeroCorrespondente, "abc-123");
  EXPECT_EQ(r.LinhaDig, "07790.V3");
  EXPECT_EQ(r.CodBarras, "07791V3");
  EXPECT_EQ(r.NossoNumero, "00000004567");
  EXPECT_EQ(r.EMV, "000201V3");
  EXPECT_EQ(r.ValorDocumento, rtl::Currency(150.5));
  EXPECT_EQ(r.DataRegistro, rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(r.EstadoTituloCobranca, "A_RECEBER");
  EXPECT_EQ(r.DataBaixa, 0);
  EXPECT_EQ(r.Sacado().Logradouro, "Av. Paulista");
  EXPECT_EQ(t.QrCode().emv, "000201V3");

  // The operation comes back also when the detail request fails: the token had no validity
  // and the bank refuses the second one.
  int chamadas = 0;
  server.Route(kTokenInter, [&](const RecordedRequest&) {
    return ++chamadas == 1 ? RespostaInter(200, R"({"access_token":"TK-CURTO"})")
                           : RespostaInter(401, R"({"error_description":"negado"})");
  });
  t.NossoNumeroCorrespondente.clear();
  std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
  EXPECT_NE(erro.find("Falha na Autenticação"), std::string::npos) << erro;
  EXPECT_EQ(chamadas, 2);
  EXPECT_EQ(boleto.Configuracoes().WebService().Operacao, tpInclui);
  EXPECT_EQ(t.NossoNumeroCorrespondente, "abc-123");
}

// The detail asked for after a version-3 registration names the charge the bank just gave the
// code of: the detail of another charge (a proxy's cache, a mixed-up reply) registers nothing.
TEST_F(InterAPIFixture, Version3RegistrationWhoseDetailIsAnotherChargesIsRefused) {
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  std::string outra = kDetalheV3Inter;
  outra.replace(outra.find("abc-123"), 7, "abc-999");
  server.Route("/prod/cobranca/v3/cobrancas", RespostaInter(200, R"({"codigoSolicitacao":"abc-123"})"));
  server.Route("/prod/cobranca/v3/cobrancas/abc-123", RespostaInter(200, outra));
  TOrvoTitulo& t = Titulo();
  EXPECT_FALSE(boleto.Enviar());
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  ASSERT_EQ(r.ListaRejeicao().Count(), 1);
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, "200");
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem.rfind(
                "Retorno de outro título (codigoSolicitacao abc-999, enviado abc-123), HTTP 200", 0),
            0u)
      << r.ListaRejeicao().GetObject(0)->Mensagem;
}

// A cancel (of either version) is done by a 202 or a 204 with no body; version 3's instruction by
// whatever success holds no refusal (its reply names nothing of the title). The bank's refusal in
// the members its reader reads errors from is one whatever the status; so is any other body to
// a cancel, a success with none where the bank gives a status of its own, a page or a cut reply.
TEST_F(InterAPIFixture, ACommandIsDoneOnlyByTheBanksOwnSuccess) {
  const std::string recusa = R"({"codigo":"E1","parametro":"codigoSolicitacao","mensagem":"Cobrança já cancelada"})";
  const std::string problema = R"({"title":"Bad Request","detail":"situação não permite","timestamp":"2025-03-05"})";
  const struct {
    bool pix;
    const char* caminho;
  } cancelamentos[] = {{false, "/prod/cobranca/v2/boletos/00000004567/cancelar"},
                       {true, "/prod/cobranca/v3/cobrancas/abc-123/cancelar"}};
  for (const auto& c : cancelamentos) {
    SCOPED_TRACE(c.caminho);
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    boleto.Configuracoes().WebService().Operacao = tpBaixa;
    Titulo().NossoNumeroCorrespondente = "abc-123";
    teste::ConferirComando(
        boleto, [&](const CannedResponse& r) { server.Route(c.caminho, r); },
        {{"202 sem corpo", teste::RespostaWS(202, "Accepted", ""), ""},
         {"204 sem corpo", teste::RespostaWS(204, "No Content", ""), ""},
         {"200 sem corpo", teste::RespostaWS(200, "OK", ""), "Retorno vazio do banco, HTTP 200 OK"},
         {"200 recusa", teste::RespostaWS(200, "OK", recusa), "E1|Cobrança já cancelada"},
         {"202 problema", teste::RespostaWS(202, "Accepted", problema), "Bad Request|situação não permite"},
         {"200 com corpo", teste::RespostaWS(200, "OK", kTituloInter),
          "Retorno inválido do banco (fora da forma esperada), HTTP 200 OK"}});
  }
  boleto.ListadeBoletos().Clear();
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  boleto.Configuracoes().WebService().Operacao = tpAltera;
  Titulo().OcorrenciaOriginal().Tipo = toRemessaAlteracaoValorNominal;
  teste::ConferirComando(
      boleto, [&](const CannedResponse& r) { server.Route("/prod/cobranca/v3/comandoInstrucao", r); },
      {{"204 sem corpo", teste::RespostaWS(204, "No Content", ""), ""},
       {"200 sem recusa", teste::RespostaWS(200, "OK", R"({"situacao":"A_RECEBER"})"), ""},
       {"200 recusa", teste::RespostaWS(200, "OK", recusa), "E1|Cobrança já cancelada"},
       {"200 violacoes",
        teste::RespostaWS(200, "OK", R"({"violacoes":[{"razao":"invalido","propriedade":"valorNominal","valor":"0"}]})"),
        "invalido de valorNominal Valor :0"},
       {"200 vazio", teste::RespostaWS(200, "OK", ""), "Retorno vazio do banco, HTTP 200 OK"}});
}

TEST_F(InterAPIFixture, PathsByVersionAndRefusalsBeforeAnyRequest) {
  server.Route("/prod/cobranca/*", RespostaInter(200, kTituloInter));
  struct Caso {
    bool pix;
    TOperacao operacao;
    std::string codigo;
    std::string esperado;  // method and target, or the message of the refusal
  } casos[] = {
      {false, tpConsultaDetalhe, "", "GET /prod/cobranca/v2/boletos/00000004567"},
      {true, tpConsultaDetalhe, "a b/c", "GET /prod/cobranca/v3/cobrancas/a%20b%2Fc"},
      {true, tpBaixa, "abc-123", "POST /prod/cobranca/v3/cobrancas/abc-123/cancelar"},
      {true, tpConsultaDetalhe, "",
       "Erro: Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n"
       "NossoNumeroCorrespondente := \"183e982a-34e5-4bc0-9643-def5432a\""},
      {true, tpBaixa, "",
       "Erro: Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n"
       "NossoNumeroCorrespondente := \"183e982a-34e5-4bc0-9643-def5432a\""},
      {false, tpPIXCriar, "",
       "Erro: TBoletoW_Inter_APIOperação " + OperacaoBoletoToTexto(tpPIXCriar) + " nao Implementado para este Banco"},
      // Version 2 has no instruction to send: an empty one would read as accepted.
      {false, tpAltera, "",
       "Erro: TBoletoW_Inter_APIOperação " + OperacaoBoletoToTexto(tpAltera) + " nao Implementado para este Banco"},
  };
  for (const Caso& c : casos) {
    server.ClearRequests();
    pedidosToken.clear();
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    Titulo().NossoNumeroCorrespondente = c.codigo;
    std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
    std::vector<RecordedRequest> pedidos = Negocio();
    if (erro.empty()) {
      ASSERT_EQ(pedidos.size(), 1u) << c.esperado;
      EXPECT_EQ(pedidos[0].method + " " + pedidos[0].target, c.esperado);
    } else {
      EXPECT_EQ(erro, c.esperado);
      EXPECT_TRUE(server.Requests().empty()) << c.esperado;
    }
  }
  // Version 3 sends the instructions it knows.
  server.ClearRequests();
  boleto.ListadeBoletos().Clear();
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  boleto.Configuracoes().WebService().Operacao = tpAltera;
  TOrvoTitulo& t = Titulo();
  t.OcorrenciaOriginal().Tipo = toRemessaAlteracaoValorNominal;
  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(Negocio().size(), 1u);
  EXPECT_EQ(Negocio()[0].method, "PATCH");
  EXPECT_EQ(Negocio()[0].target, "/prod/cobranca/v3/comandoInstrucao");
  EXPECT_EQ(Negocio()[0].body, R"({"valorNominal":"150.5"})");
}

TEST_F(InterAPIFixture, ListQueriesByVersionAndSituation) {
  // An empty page in the shape of either version.
  server.Route("/prod/cobranca/*", RespostaInter(200, R"({"content":[],"last":true,"cobrancas":[],"ultimaPagina":true})"));
  TOrvoBoletoWSFiltroConsulta& f = boleto.Configuracoes().WebService().Filtro();
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  struct Caso {
    bool pix;
    TOrvoIndicadorSituacaoBoleto situacao;
    bool vencimento, registro;
    TOrvoIndicadorBoletoVencido vencido;
    double indice;
    std::string alvo;
  } casos[] = {
      {true, isbAberto, false, true, ibvNenhum, 0,
       "/prod/cobranca/v3/cobrancas?paginacao.itensPorPagina=1000&filtrarDataPor=EMISSAO&situacao=A_RECEBER"
       "&dataInicial=2024-02-01&dataFinal=2024-02-29&ordenarPor=DATA_VENCIMENTO"},
      {false, isbBaixado, false, false, ibvNenhum, 2,
       "/prod/cobranca/v2/boletos?itensPorPagina=1000&paginaAtual=2&filtrarDataPor=SITUACAO"
       "&situacao=PAGO,CANCELADO&dataInicial=2024-03-01&dataFinal=2024-03-31&ordenarPor=DATASITUACAO"},
      {true, isbAberto, true, true, ibvSim, 1,
       "/prod/cobranca/v3/cobrancas?paginacao.itensPorPagina=1000&paginacao.paginaAtual=1&filtrarDataPor=VENCIMENTO"
       "&situacao=ATRASADO&dataInicial=2024-01-01&dataFinal=2024-01-31&ordenarPor=DATA_VENCIMENTO"
       "&filtrarDataPor=EMISSAO&situacao=A_RECEBER&dataInicial=2024-02-01&dataFinal=2024-02-29"
       "&ordenarPor=DATA_VENCIMENTO"},
      {false, isbCancelado, false, false, ibvNenhum, 0,
       "/prod/cobranca/v2/boletos?itensPorPagina=1000&filtrarDataPor=EMISSAO&situacao=CANCELADO"
       "&dataInicial=2024-03-01&dataFinal=2024-03-31&ordenarPor=DATASITUACAO"},
      {false, isbNenhum, false, false, ibvNenhum, 0, "/prod/cobranca/v2/boletos?itensPorPagina=1000"},
  };
  for (const Caso& c : casos) {
    server.ClearRequests();
    f.Clear();
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    f.indicadorSituacao = c.situacao;
    f.boletoVencido = c.vencido;
    f.indiceContinuidade = c.indice;
    if (c.vencimento) {
      f.dataVencimento().DataInicio = rtl::EncodeDate(2024, 1, 1);
      f.dataVencimento().DataFinal = rtl::EncodeDate(2024, 1, 31);
    }
    if (c.registro) {
      f.dataRegistro().DataInicio = rtl::EncodeDate(2024, 2, 1);
      f.dataRegistro().DataFinal = rtl::EncodeDate(2024, 2, 29);
    }
    f.dataMovimento().DataInicio = rtl::EncodeDate(2024, 3, 1);
    f.dataMovimento().DataFinal = rtl::EncodeDate(2024, 3, 31);
    ASSERT_TRUE(boleto.Enviar());
    ASSERT_EQ(Negocio().size(), 1u);
    EXPECT_EQ(Negocio()[0].method, "GET");
    EXPECT_EQ(Negocio()[0].target, c.alvo);
  }
}

// The reader alone, with the reply and status the writer would hand it.
struct InterLeitorFixture : ::testing::Test {
  TOrvoBoleto boleto;
  TRetornoEnvio_Inter_API leitor{boleto};

  InterLeitorFixture() { boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoInter); }

  bool Ler(TOperacao operacao, int status, const std::string& resposta) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    leitor.FRetWS = resposta;
    leitor.FHTTPResultCode = status;
    return leitor.RetornoEnvio(0);
  }
  const TOrvoBoletoRetornoWS& Retorno() { return boleto.ListadeBoletos().GetObject(0)->RetornoWeb(); }
};

TEST_F(InterLeitorFixture, ErrorShapesBecomeRejections) {
  struct Caso {
    bool pix;
    int status;
    std::string resposta;
    std::string codigo, versao, mensagem;
  } casos[] = {
      {false, 400,
       R"({"title":"Dados inválidos","violacoes":[{"razao":"invalido","propriedade":"cep","valor":1,"codigo":"V1","parametro":"pagador.cep"}]})",
       "V1", "pagador.cep", "invalido de cep Valor :1"},
      {true, 400, R"({"violacoes":[{"razao":"obrigatorio","propriedade":"nome","valor":""}]})", "", "",
       "obrigatorio de nome Valor :"},
      {false, 404, R"({"title":"Não encontrado","detail":"Boleto inexistente","timestamp":"2025-03-05T10:00:00"})",
       "Não encontrado", "", "Boleto inexistente Data e Hora: 2025-03-05T10:00:00"},
      {true, 404, R"({"codigo":"404","parametro":"codigoSolicitacao","mensagem":"Cobrança não encontrada"})", "404",
       "codigoSolicitacao", "Cobrança não encontrada"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.CriarTituloNaLista();
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    EXPECT_TRUE(Ler(tpConsultaDetalhe, c.status, c.resposta));
    ASSERT_EQ(Retorno().ListaRejeicao().Count(), 1) << c.resposta;
    const TOrvoBoletoRejeicao& r = *Retorno().ListaRejeicao().GetObject(0);
    EXPECT_EQ(r.Codigo, c.codigo);
    EXPECT_EQ(r.Versao, c.versao);
    EXPECT_EQ(r.Mensagem, c.mensagem);
  }
  // A reply that is not JSON goes on to the caller.
  boleto.ListadeBoletos().Clear();
  boleto.CriarTituloNaLista();
  EXPECT_FALSE(testing::ExceptionMessage([&] { Ler(tpConsultaDetalhe, 502, "<html>gateway</html>"); }).empty());
}

TEST_F(InterLeitorFixture, Version2DetailReadsGroupsAndSettlement) {
  boleto.CriarTituloNaLista();
  ASSERT_TRUE(Ler(tpConsultaDetalhe, 200,
                  R"({"nossoNumero":"00000004567","codigoBarras":"077B","linhaDigitavel":"077L","seuNumero":"S1",)"
                  R"("dataVencimento":"2025-03-05","valorNominal":150.5,"valorTotalRecebido":151.25,)"
                  R"("dataEmissao":"2025-03-01","situacao":"Pago","dataHoraSituacao":"2025-03-06T14:30:00",)"
                  R"("mora":{"codigo":"TAXAMENSAL","taxa":1.5,"data":"2025-03-06"},)"
                  R"("multa":{"codigo":"VALORFIXO","valor":3.5,"data":"2025-03-06"},)"
                  R"("desconto1":{"codigo":"PERCENTUALDATAINFORMADA","taxa":2,"data":"2025-03-01"},)"
                  R"("pagador":{"nome":"P","logradouro":"Rua B","cpfCnpj":"12345678909"}})"));
  const TOrvoBoletoTituloRet& t = Retorno().DadosRet().TituloRet();
  EXPECT_EQ(t.NossoNumero, "00000004567");
  EXPECT_EQ(t.LinhaDig, "077L");
  EXPECT_EQ(t.ValorPago, rtl::Currency(151.25));
  EXPECT_EQ(t.ValorRecebido, rtl::Currency(151.25));
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataMovimento, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.CodigoMoraJuros, cjTaxaMensal);
  EXPECT_EQ(t.ValorMoraJuros, rtl::Currency(1.5));
  EXPECT_EQ(t.DataMoraJuros, rtl::EncodeDate(2025, 3, 6));
  EXPECT_TRUE(t.MultaValorFixo);
  EXPECT_EQ(t.ValorMulta, rtl::Currency(3.5));
  EXPECT_EQ(t.CodigoDesconto, cdPercentual);
  EXPECT_EQ(t.ValorDesconto, rtl::Currency(2));
  EXPECT_EQ(t.Sacado().Logradouro, "Rua B");
  EXPECT_EQ(DataISOParaDataInter("2025-13-01"), 0);
  EXPECT_EQ(DataISOParaDataInter("05/03/2025"), 0);
}

TEST_F(InterLeitorFixture, Version3RegistrationReplyKeepsOnlyTheRequestCode) {
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  ASSERT_TRUE(Ler(tpInclui, 200, R"({"codigoSolicitacao":"c-1","boleto":{"linhaDigitavel":"NAO-LIDA"}})"));
  EXPECT_EQ(titulo.NossoNumeroCorrespondente, "c-1");
  EXPECT_EQ(Retorno().DadosRet().IDBoleto().IDBoleto, "c-1");
  EXPECT_EQ(Retorno().DadosRet().TituloRet().LinhaDig, "");
}

TEST_F(InterLeitorFixture, ListPagesAndItems) {
  boleto.Configuracoes().WebService().Filtro().indiceContinuidade = 2;
  ASSERT_TRUE(Ler(tpConsulta, 200,
                  R"({"last":false,"content":[)"
                  R"({"nossoNumero":"1","situacao":"Pago","valorTotalRecebimento":10,"dataHoraSituacao":"2025-03-06"},)"
                  R"({"nossoNumero":"2","situacao":"PAGO","valorTotalRecebimento":20,"dataHoraSituacao":"2025-03-07"},)"
                  R"({"nossoNumero":"3","situacao":"EMABERTO","pagador":{"nome":"P3","logradouro":"Rua C"}}]})"));
  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_TRUE(lista.GetObject(0)->indicadorContinuidade);
  EXPECT_EQ(lista.GetObject(0)->proximoIndice, 3);
  const TOrvoBoletoTituloRet& pago = lista.GetObject(0)->DadosRet().TituloRet();
  EXPECT_EQ(pago.DataBaixa, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(pago.ValorPago, rtl::Currency(10));
  EXPECT_EQ(pago.ValorRecebido, rtl::Currency());
  EXPECT_EQ(lista.GetObject(1)->DadosRet().TituloRet().ValorRecebido, rtl::Currency(20));
  EXPECT_EQ(lista.GetObject(2)->DadosRet().TituloRet().DataBaixa, 0);
  EXPECT_EQ(lista.GetObject(2)->DadosRet().TituloRet().Sacado().Logradouro, "Rua C");

  // Version 3: the last page, a received charge.
  lista.Clear();
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  ASSERT_TRUE(Ler(tpConsulta, 200,
                  R"({"ultimaPagina":true,"cobrancas":[{"cobranca":{"codigoSolicitacao":"c-9","situacao":"RECEBIDO",)"
                  R"("origemRecebimento":"PIX","valorTotalRecebido":99.9,"dataSituacao":"2025-04-01",)"
                  R"("pagador":{"nome":"P9","cpfCnpj":"1"}},"boleto":{"nossoNumero":"9","linhaDigitavel":"L9"},)"
                  R"("pix":{"pixCopiaECola":"EMV9","txid":"T9"}}]})"));
  ASSERT_EQ(lista.Count(), 1);
  const TOrvoBoletoRetornoWS& r = *lista.GetObject(0);
  EXPECT_FALSE(r.indicadorContinuidade);
  EXPECT_EQ(r.proximoIndice, 0);
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "c-9");
  EXPECT_EQ(r.DadosRet().TituloRet().CodigoEstadoTituloCobranca, "PIX");
  EXPECT_EQ(r.DadosRet().TituloRet().ValorRecebido, rtl::Currency(99.9));
  EXPECT_EQ(r.DadosRet().TituloRet().DataBaixa, rtl::EncodeDate(2025, 4, 1));
  EXPECT_EQ(r.DadosRet().TituloRet().LinhaDig, "L9");
  EXPECT_EQ(r.DadosRet().TituloRet().EMV, "EMV9");
}

TEST_F(InterLeitorFixture, AListRefusalIsARejectionNeverAPage) {
  struct Caso {
    bool pix;
    int status;
    std::string resposta, codigo, mensagem;
  } casos[] = {
      {false, 400, R"({"codigo":"400","mensagem":"Filtro inválido"})", "400", "Filtro inválido"},
      {false, 401, R"({"title":"Não autorizado","detail":"Token expirado","timestamp":"T"})", "Não autorizado",
       "Token expirado Data e Hora: T"},
      {true, 403, R"({"title":"Proibido","detail":"Escopo","timestamp":"T"})", "Proibido", "Escopo Data e Hora: T"},
  };
  for (const Caso& c : casos) {
    boleto.ListaConsultaRetornoWeb().Clear();
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    EXPECT_TRUE(Ler(tpConsulta, c.status, c.resposta));
    ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
    const TOrvoBoletoRetornoWS& r = *boleto.ListaConsultaRetornoWeb().GetObject(0);
    ASSERT_EQ(r.ListaRejeicao().Count(), 1) << c.resposta;
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, c.codigo);
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem, c.mensagem);
    EXPECT_FALSE(r.indicadorContinuidade);
  }
  // A page that does not say whether it is the last is not taken for one with more after it.
  boleto.ListaConsultaRetornoWeb().Clear();
  boleto.Cedente().CedenteWS().IndicadorPix = false;
  EXPECT_TRUE(Ler(tpConsulta, 200, R"({"content":[]})"));
  EXPECT_FALSE(boleto.ListaConsultaRetornoWeb().GetObject(0)->indicadorContinuidade);
}

TEST_F(InterAPIFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& r) { server.Route("/prod/cobranca/*", r); });
}

}  // namespace
}  // namespace orvo::boleto
