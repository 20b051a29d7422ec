// boleto/ws/ws_btgpactual_test.cpp — BTG Pactual's bank-slips API against a stand-in over HTTPS:
// the token of the identity service, the slip body (the fine's "0.00" text, instalments, CEP),
// alteration and deletion by the slip's id, the list query's parameters, and the replies.
#include "boleto/ws/ws_btgpactual.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto_ws.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "boleto/boleto.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kTokenBTG = "TK-BTG-SEGREDO";

CannedResponse JsonBTGResp(std::string corpo, int status = 200) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = "R";
  return r;
}

std::string OrdemBTG(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

struct BTGFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoBTGPactual antes = EnderecoBTGPactual();
  TOrvoBoleto boleto;
  int tokens = 0;

  BTGFixture() {
    EnderecoBTGPactual().URLProducao = server.Url(LoopbackPort::Https, "/api");
    EnderecoBTGPactual().URLSandBox = server.Url(LoopbackPort::Https, "/sandbox");
    EnderecoBTGPactual().URLTokenProducao = server.Url(LoopbackPort::Https, "/id");
    EnderecoBTGPactual().URLTokenSandBox = server.Url(LoopbackPort::Https, "/idsandbox");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBTGPactual);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa Ltda";
    c.SetAgencia("0050");
    c.AgenciaDigito = "0";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.SetCNPJCPF("11222333000181");
    c.Convenio = "C";
    c.CedenteWS().ClientID = "id-btg";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    server.Route("/idsandbox/oauth2/token", [this](const RecordedRequest&) {
      ++tokens;
      return JsonBTGResp(std::string(R"({"access_token":")") + kTokenBTG + R"(","expires_in":3600})");
    });
    CannedResponse aceito = JsonBTGResp(
        R"([{"ourNumber":"0000123","ourNumberDigit":"4","bankSlipId":"BS-1","dueDate":"2025-03-05","createdAt":"2025-02-01",
            "amount":150.5,"status":"CREATED","digitableLine":"20890.1","barCode":"2089","correlationId":"corr-1",
            "pixInfo":"000201PIX"}])",
        202);
    aceito.gzip = true;
    server.Route("/sandbox/v1/bank-slips/", aceito);
  }
  ~BTGFixture() override { EnderecoBTGPactual() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = "S1";
    t.NumeroDocumento = "NF1";
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.5);
    TOrvoSacado& s = t.Sacado();
    s.NomeSacado = " Pagador ";
    s.CNPJCPF = "111.444.777-35";
    s.CEP = "1001-000";
    s.Cidade = "São Paulo";
    s.UF = "SP";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    return t;
  }
  std::vector<RecordedRequest> Pedidos() const { return server.Requests(); }
};

TEST_F(BTGFixture, RegistrationTakesOneTokenAndSendsTheSlip) {
  TOrvoTitulo& t = Titulo();
  t.Parcela = 0;
  t.CodigoMoraJuros = cjTaxaMensal;
  t.ValorMoraJuros = 1;
  t.ValorDesconto = 2;  // no discount date: no "discounts"
  Titulo();
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> p = Pedidos();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(tokens, 1);
  EXPECT_EQ(p[0].body, "grant_type=authorization_code&response_type=code&client_id=id-btg&prompt=login HTTP/1.1");
  EXPECT_EQ(p[0].Header("Authorization"), "Basic " + foundation::EncodeBase64("id-btg:"));
  EXPECT_EQ(p[1].method, "POST");
  EXPECT_EQ(p[1].target, "/sandbox/v1/bank-slips/?accountId=C");
  EXPECT_EQ(p[1].Header("Authorization"), std::string("Bearer ") + kTokenBTG);
  EXPECT_EQ(p[1].Header("Accept"), "");
  EXPECT_EQ(p[1].Header("Accept-Encoding"), "gzip, deflate, compress");
  EXPECT_EQ(OrdemBTG(p[1].body), OrdemBTG(R"({"amount":150.5,"dueDate":"2025-03-05","referenceNumber":"S1",
      "payer":{"name":"Pagador","taxId":"11144477735","address":{"zipCode":"01001-000","city":"São Paulo","state":"SP",
               "street":"Rua A","number":"10"}},
      "installments":1,"interests":{"arrears":{"value":1.0,"type":"PERCENTAGE"},"value":"0.00","type":"PERCENTAGE"},
      "ourNumber":"S1","pixInfo":{"generateEmbeddedQrCode":false}})"));
  EXPECT_EQ(t.Parcela, 1);

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.HTTPResultCode, 202);
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, "00001234");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "corr-1");
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "corr-1");
  EXPECT_EQ(r.DadosRet().TituloRet().SeuNumero, "BS-1");
  EXPECT_EQ(r.DadosRet().TituloRet().ValorDocumento, rtl::Currency(150.5));
  EXPECT_EQ(r.DadosRet().TituloRet().EMV, "000201PIX");

  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  EXPECT_EQ(log.str().find(kTokenBTG), std::string::npos) << log.str();
}

TEST_F(BTGFixture, FineAndDiscountsAndTheCep) {
  struct Caso {
    double multa;
    bool fixa;
    std::string interests;
  } casos[] = {
      {0, false, R"({"arrears":{"value":0.0,"type":"NOT_APPLICABLE"},"value":"0.00","type":"PERCENTAGE"})"},
      {0, true, R"({"arrears":{"value":0.0,"type":"NOT_APPLICABLE"},"value":"0.00","type":"FIXED_VALUE"})"},
      {2.5, false, R"({"arrears":{"value":0.0,"type":"NOT_APPLICABLE"},"value":2.5,"type":"PERCENTAGE"})"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    t.PercentualMulta = c.multa;
    t.MultaValorFixo = c.fixa;
    t.ValorDesconto = 3;
    t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
    t.ValorDesconto3 = 1;
    t.DataDesconto3 = rtl::EncodeDate(2025, 3, 3);
    ASSERT_TRUE(boleto.Enviar());
    nlohmann::ordered_json corpo = nlohmann::ordered_json::parse(Pedidos().back().body);
    EXPECT_EQ(corpo["interests"].dump(), OrdemBTG(c.interests));
    EXPECT_EQ(corpo["discounts"].dump(),
              OrdemBTG(R"([{"value":3.0,"type":"FIXED_VALUE","dueDate":"2025-03-01"},
                           {"value":1.0,"type":"FIXED_VALUE","dueDate":"2025-03-03"}])"));
  }
  EXPECT_EQ(CEPBTGPactual("1001000"), "01001-000");
  EXPECT_EQ(CEPBTGPactual("123456789"), "12345-678");
  EXPECT_EQ(CEPBTGPactual(""), "00000-000");
}

TEST_F(BTGFixture, AlterationAndDeletionAddressTheSlipById) {
  struct Caso {
    TOperacao operacao;
    std::string metodo;
  } casos[] = {{tpAltera, "PUT"}, {tpBaixa, "DELETE"}, {tpCancelar, "DELETE"}};
  // The slip in the reply, named by its correlation id.
  server.Route("/sandbox/v1/bank-slips/*", JsonBTGResp(R"([{"correlationId":"corr-1","status":"CREATED"}])"));
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    Titulo().NossoNumeroCorrespondente = "corr 1";
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    EXPECT_TRUE(boleto.Enviar());
    RecordedRequest r = Pedidos().back();
    EXPECT_EQ(r.method, c.metodo);
    EXPECT_EQ(r.target, "/sandbox/v1/bank-slips/corr%201/?accountId=C");
    if (c.operacao == tpAltera) {
      EXPECT_EQ(OrdemBTG(r.body), OrdemBTG(R"({"amount":150.5,"dueDate":"2025-03-05",
          "interests":{"arrears":{"value":0.0,"type":"NOT_APPLICABLE"},"value":"0.00","type":"PERCENTAGE"},"discounts":[]})"));
    } else {
      EXPECT_TRUE(r.body.empty());
    }
  }
}

TEST_F(BTGFixture, RefusalsComeBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    std::string id, mensagem;
  } casos[] = {
      {tpBaixa, "", "Erro: Id do boleto não informado na propriedade Nosso Número Correspondente"},
      {tpAltera, " ", "Erro: Id do boleto não informado na propriedade Nosso Número Correspondente"},
      {tpConsultaDetalhe, "corr-1", "Erro: TBoletoW_BTGPactualOperação CONSULTA_BOLETO_DETALHE nao Implementado para este Banco"},
      {tpConsulta, "corr-1", "Erro: TBoletoW_BTGPactualOperação CONSULTA_BOLETO nao Implementado para este Banco"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    Titulo().NossoNumeroCorrespondente = c.id;
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.mensagem);
  }
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(BTGFixture, TheListQueryIsSentWithItsParametersButNotRead) {
  TOrvoBoletoWSFiltroConsulta& f = boleto.Configuracoes().WebService().Filtro();
  f.indiceContinuidade = 2;
  f.indicadorSituacao = isbBaixado;
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  server.Route("/sandbox/v1/bank-slips/", JsonBTGResp("[]"));
  TBoletoWS ws(boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), "TRetornoEnvio_BTGPactualMetodo LerListaRetorno nao Implementado ");
  EXPECT_EQ(Pedidos().back().target, "/sandbox/v1/bank-slips/?accountId=C&limit=1000&limit=2&status=PAID");

  f.indiceContinuidade = 0;
  f.indicadorSituacao = isbNenhum;
  f.dataVencimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
  f.dataVencimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
  testing::ExceptionMessage([&] { TBoletoWS(boleto).Enviar(); });
  EXPECT_EQ(Pedidos().back().target,
            "/sandbox/v1/bank-slips/?accountId=C&limit=1000&startDueDate=01/01/2025&endDueDate=31/01/2025");
}

class TBTGLeitorTeste : public ::testing::Test {
 protected:
  TOrvoBoleto boleto;
  TRetornoEnvio_BTGPactual leitor{boleto};
  TOrvoTitulo* titulo = nullptr;

  bool Ler(int status, const std::string& corpo) {
    boleto.ListadeBoletos().Clear();
    titulo = boleto.CriarTituloNaLista();
    boleto.Configuracoes().WebService().Operacao = tpInclui;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerRetorno(titulo->RetornoWeb());
  }
  std::string Rejeicoes() {
    std::string t;
    const TOrvoBoletoListaRejeicao& r = titulo->RetornoWeb().ListaRejeicao();
    for (int i = 0; i < r.Count(); ++i)
      t += r.GetObject(i)->Codigo + "|" + r.GetObject(i)->Campo + "|" + r.GetObject(i)->Mensagem + "|" +
           r.GetObject(i)->Ocorrencia + ";";
    return t;
  }
};

TEST_F(TBTGLeitorTeste, ErrorsAndEmptyReplies) {
  struct Caso {
    int status;
    std::string corpo;
    bool resultado;
    std::string rejeicoes;
  } casos[] = {
      {401, "", true, "401||Não autorizado/Autenticado|401 - Não autorizado/Autenticado;"},
      {501, "", true,
       "501||Erro de Servidor, Aplicação está fora|501 - O servidor não oferece suporte à funcionalidade necessária "
       "para atender à solicitação;"},
      {409, "", true, ""},
      {400, R"([{"_errorCode":"E1","_message":"Inválido","_errors":[{"_code":"C1","_field":"amount","_message":"M1"},
                {"_code":"C2","_field":"dueDate","_message":"M2"}]}])",
       true, "C1|amount|M1|;C2|dueDate|M2|;"},
      {500, R"([{"message":"x"}])", false, R"(500||[{"message":"x"}]|;)"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Ler(c.status, c.corpo), c.resultado) << c.status;
    EXPECT_EQ(Rejeicoes(), c.rejeicoes) << c.status;
  }
  Ler(400, R"([{"_errorCode":"E1","_message":"Inválido","_errors":[{"_code":"C1"}]}])");
  EXPECT_EQ(titulo->RetornoWeb().CodRetorno, "E1");
  EXPECT_EQ(titulo->RetornoWeb().MsgRetorno, "Inválido");
  EXPECT_THROW(Ler(400, R"({"_errors":[]})"), std::exception) << "a reply that is no list";
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(BTGFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/sandbox/v1/bank-slips/", resposta);
    server.Route("/sandbox/v1/bank-slips", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
