// boleto/ws/ws_asaas_test.cpp — Asaas's payments API against a stand-in over HTTPS: the
// customer looked up and created before a registration, the payment body, refusals before any
// request, write-off, detail, PIX data and the paged list.
#include "boleto/ws/ws_asaas.h"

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
#include "platform/rtl/date_time.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kChaveAsaas = "CHAVE-ASAAS-SEGREDO-9";

CannedResponse JsonAsaasResp(std::string corpo, int status = 200) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

std::string OrdemAsaas(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

int ContarLinhasAsaas(const RecordedRequest& r, const std::string& linha) {
  int n = 0;
  for (const std::string& l : r.header_lines) n += l == linha;
  return n;
}

constexpr const char* kPagamentoAsaas =
    R"({"id":"pay_1","customer":"cus_1","dateCreated":"2025-01-10","dueDate":"2025-01-31","value":150.5,
        "originalValue":null,"netValue":148.51,"description":"Linha","externalReference":"S1",
        "nossoNumero":"123456789","bankSlipUrl":"https://x/b.pdf","status":"CONFIRMED","deleted":false,
        "clientPaymentDate":"2025-02-01","fine":{"value":2},"interest":{"value":0},
        "discount":{"value":1.5,"type":"FIXED"}})";

struct AsaasFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoAsaas antes = EnderecoAsaas();
  TOrvoBoleto boleto;
  std::string clientes = R"({"data":[]})";

  AsaasFixture() {
    EnderecoAsaas().URLProducao = server.Url(LoopbackPort::Https, "/prod");
    EnderecoAsaas().URLSandBox = server.Url(LoopbackPort::Https, "/sandbox");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoAsaas);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa Ltda";
    c.SetAgencia("0001");
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.SetCNPJCPF("11222333000181");
    c.CedenteWS().KeyUser = kChaveAsaas;
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    server.Route("/sandbox/v3/customers", [this](const RecordedRequest& r) {
      if (r.method == "GET") return JsonAsaasResp(clientes);
      return JsonAsaasResp(R"({"id":"cus_1"})");
    });
    server.Route("/sandbox/v3/payments", JsonAsaasResp(kPagamentoAsaas));
  }
  ~AsaasFixture() override { EnderecoAsaas() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("01");
    t.SeuNumero = " S1 ";
    t.SetVencimento(rtl::EncodeDate(2025, 1, 31));
    t.SetValorDocumento(150.5);
    t.Mensagem().Add("Linha");
    TOrvoSacado& s = t.Sacado();
    s.NomeSacado = "Pagador";
    s.CNPJCPF = "11.222.333/0001-81";
    s.Email = "p@x.com";
    s.Fone = "11 99999-0000";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Bairro = "Centro";
    s.CEP = "01001-000";
    return t;
  }
  std::vector<RecordedRequest> Pedidos() const { return server.Requests(); }
};

TEST_F(AsaasFixture, AnUnknownPayerIsCreatedThenThePaymentRegistered) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 2;
  t.ValorMoraJuros = 0.05;
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 1.5;
  t.DataDesconto = rtl::EncodeDate(2025, 1, 26);
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  ASSERT_TRUE(boleto.Enviar());

  std::vector<RecordedRequest> p = Pedidos();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].method, "GET");
  EXPECT_EQ(p[0].target, "/sandbox/v3/customers?cpfCnpj=11.222.333%2F0001-81");
  EXPECT_EQ(p[0].Header("access_token"), kChaveAsaas);
  EXPECT_EQ(p[1].method, "POST");
  EXPECT_EQ(p[1].target, "/sandbox/v3/customers");
  EXPECT_EQ(OrdemAsaas(p[1].body), OrdemAsaas(R"({"name":"Pagador","cpfCnpj":"11222333000181","email":"p@x.com",
      "phone":"11 99999-0000","address":"Rua A","addressNumber":"10","complement":"","province":"Centro",
      "postalCode":"01001000"})"));
  EXPECT_EQ(p[2].method, "POST");
  EXPECT_EQ(p[2].target, "/sandbox/v3/payments");
  EXPECT_EQ(ContarLinhasAsaas(p[2], std::string("access_token: ") + kChaveAsaas), 2);
  EXPECT_EQ(p[2].Header("Accept"), "application/json");
  // Due on 31 January without a write-off date: the end of February, 28 days later.
  EXPECT_EQ(OrdemAsaas(p[2].body), OrdemAsaas(R"({"customer":"cus_1","billingType":"BOLETO","value":150.5,
      "dueDate":"2025-01-31","description":"Linha","daysAfterDueDateToRegistrationCancellation":28,
      "externalReference":"S1","discount":{"value":1.5,"dueDateLimitDays":5,"type":"FIXED"},
      "fine":{"value":2.0,"type":"PERCENTAGE"},"interest":{"value":0.05}})"));
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2025, 2, 28));

  TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "pay_1");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "pay_1");
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "123456789");
  EXPECT_EQ(r.DadosRet().IDBoleto().URLPDF, "https://x/b.pdf");
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras.size(), 44u);
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras.substr(0, 3), "461");
  EXPECT_EQ(r.DadosRet().IDBoleto().LinhaDig.size(), 47u);
  EXPECT_EQ(r.DadosRet().TituloRet().Vencimento, rtl::EncodeDate(2025, 1, 31));

  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  EXPECT_NE(log.str().find("access_token: ***"), std::string::npos);
  EXPECT_EQ(log.str().find(kChaveAsaas), std::string::npos) << log.str();
}

TEST_F(AsaasFixture, AKnownPayerIsNotCreatedAgainAndAFailedLookupCreatesNone) {
  struct Caso {
    std::string clientes;
    int status;
    std::string cliente;  // the customer the payment goes out with
  } casos[] = {{R"({"data":[{"id":"cus_9"}]})", 200, "cus_9"}, {R"({"errors":[]})", 500, ""}};
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    server.Route("/sandbox/v3/customers", JsonAsaasResp(c.clientes, c.status));
    Titulo();
    boleto.Enviar();
    std::vector<RecordedRequest> p = Pedidos();
    ASSERT_EQ(p.size(), 2u) << c.clientes;
    EXPECT_EQ(p[1].target, "/sandbox/v3/payments");
    EXPECT_EQ(nlohmann::json::parse(p[1].body)["customer"], c.cliente);
  }
  // The customer lookup checks the server like every request.
  boleto.ListadeBoletos().Clear();
  server.ClearRequests();
  Titulo();
  boleto.Configuracoes().WebService().ArquivoCA.clear();
  boleto.Configuracoes().WebService().VerificarServidor = false;
  EXPECT_FALSE(boleto.Enviar());
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(AsaasFixture, RefusalsComeBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    std::string nosso, id;
    TOrvoTipoDesconto desconto;
    std::string mensagem;
  } casos[] = {
      {tpInclui, "", "", tdValorAntecipacaoDiaCorrido, "Erro: Tipo de Desconto não permitido"},
      {tpInclui, "123", "", tdNaoConcederDesconto,
       "Erro: Campo NossoNumero é inválido obrigatoriamente deve ser informado valor 0!"},
      {tpBaixa, "", "", tdNaoConcederDesconto, "Erro: Id Asaas não informado na propriedade Nosso Número Correspondente"},
      {tpPIXConsultar, "", " ", tdNaoConcederDesconto,
       "Erro: Id Asaas não informado na propriedade Nosso Número Correspondente"},
      {tpAltera, "", "pay_1", tdNaoConcederDesconto, "Erro: TBoletoW_AsaasOperação ALTERA_BOLETO nao Implementado para este Banco"},
      {tpPIXCriar, "", "pay_1", tdNaoConcederDesconto, "Erro: TBoletoW_AsaasOperação PIX_CRIAR nao Implementado para este Banco"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.SetNossoNumero(c.nosso);
    t.NossoNumeroCorrespondente = c.id;
    t.TipoDesconto = c.desconto;
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.mensagem);
  }
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(AsaasFixture, WriteOffDeletesThePaymentAndReadsDeleted) {
  TOrvoTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "pay/1";
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  server.Route("/sandbox/v3/payments/*", JsonAsaasResp(R"({"deleted":true,"id":"pay/1"})"));
  EXPECT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> p = Pedidos();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].method, "DELETE");
  EXPECT_EQ(p[0].target, "/sandbox/v3/payments/pay%2F1");
  EXPECT_TRUE(p[0].body.empty());
  EXPECT_EQ(t.RetornoWeb().DadosRet().ControleNegocial().Retorno, "-1");
  EXPECT_EQ(t.RetornoWeb().DadosRet().ControleNegocial().CodRetorno, "200");
  EXPECT_EQ(t.RetornoWeb().DadosRet().TituloRet().NossoNumeroCorrespondente, "pay/1");

  // A reply that the payment was not deleted is no write-off: the one rejection says why.
  for (const char* naoExcluido : {R"({"deleted":false,"id":"pay/1"})", R"({"deleted":"false","id":"pay/1"})"}) {
    SCOPED_TRACE(naoExcluido);
    server.Route("/sandbox/v3/payments/*", JsonAsaasResp(naoExcluido));
    EXPECT_FALSE(boleto.Enviar());
    const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
    ASSERT_EQ(r.ListaRejeicao().Count(), 1);
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, "200");
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem.rfind("Cobrança não excluída pelo banco (deleted ", 0), 0u)
        << r.ListaRejeicao().GetObject(0)->Mensagem;
  }
}

TEST_F(AsaasFixture, DetailAndPixDataOfOnePayment) {
  TOrvoTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "pay_1";
  server.Route("/sandbox/v3/payments/pay_1", JsonAsaasResp(kPagamentoAsaas));
  server.Route("/sandbox/v3/payments/pay_1/billingInfo",
               JsonAsaasResp(R"({"pix":{"payload":"000201PIX"},"bankSlip":{"nossoNumero":"NN","barCode":"BC",
                   "identificationField":"LD","bankSlipUrl":"U"}})"));
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  EXPECT_TRUE(boleto.Enviar());
  const TOrvoBoletoTituloRet& T = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(T.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(T.EstadoTituloCobranca, "CONFIRMED");
  EXPECT_EQ(T.ValorDocumento, rtl::Currency(150.5)) << "value when originalValue gives 0";
  EXPECT_EQ(T.ValorRecebido, rtl::Currency(148.51));
  EXPECT_EQ(T.ValorMulta, rtl::Currency(2));
  EXPECT_EQ(T.CodigoMoraJuros, cjIsento);
  EXPECT_EQ(T.CodigoDesconto, cdValorFixo);
  EXPECT_EQ(T.DataCredito, rtl::EncodeDate(2025, 2, 1));
  EXPECT_EQ(T.SeuNumero, "S1");

  boleto.Configuracoes().WebService().Operacao = tpPIXConsultar;
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(Pedidos().back().target, "/sandbox/v3/payments/pay_1/billingInfo");
  EXPECT_EQ(T.EMV, "000201PIX");
  EXPECT_EQ(T.LinhaDig, "LD");
  EXPECT_EQ(t.RetornoWeb().DadosRet().IDBoleto().URLPDF, "U");
}

TEST_F(AsaasFixture, ThePagedListReadsEveryPaymentAndTheNextOffset) {
  TOrvoBoletoWSFiltroConsulta& f = boleto.Configuracoes().WebService().Filtro();
  f.indiceContinuidade = 100;
  f.dataVencimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
  f.dataVencimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  std::string segundo = kPagamentoAsaas;
  segundo.replace(segundo.find("pay_1"), 5, "pay_2");
  segundo.replace(segundo.find("\"deleted\":false"), 15, "\"deleted\":true");
  server.Route("/sandbox/v3/payments", JsonAsaasResp(std::string(R"({"hasMore":true,"offset":100,"limit":100,"data":[)") +
                                                     kPagamentoAsaas + "," + segundo + "]}"));
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(Pedidos().at(0).target,
            "/sandbox/v3/payments?billingType=BOLETO&offset=100&limit=100&dueDate%5Bge%5D=2025-01-01&dueDate%5Ble%5D=2025-01-31");
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 2);
  TOrvoBoletoRetornoWS& a = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  EXPECT_TRUE(a.indicadorContinuidade);
  EXPECT_EQ(a.proximoIndice, 200) << "the offset given plus the page size";
  EXPECT_EQ(a.DadosRet().TituloRet().DataRegistro, rtl::EncodeDate(2025, 1, 10));
  TOrvoBoletoRetornoWS& b = *boleto.ListaConsultaRetornoWeb().GetObject(1);
  EXPECT_EQ(b.DadosRet().IDBoleto().IDBoleto, "pay_2");
  EXPECT_EQ(b.DadosRet().TituloRet().EstadoTituloCobranca, "REFUNDED");
  EXPECT_EQ(b.DadosRet().TituloRet().CodigoEstadoTituloCobranca, "09");
}

TEST_F(AsaasFixture, TheAlterationBodyNeedsThePaymentId) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 1;
  t.MultaValorFixo = true;
  TBoletoWS ws(boleto);
  TBoletoW_Asaas escritor(ws);
  escritor.FTitulo = &t;
  EXPECT_EQ(testing::ExceptionMessage([&] { escritor.RequisicaoAlteracao(); }),
            "Id Asaas não informado na propriedade Nosso Número Correspondente");
  EXPECT_EQ(t.NossoNumeroCorrespondente, "0");
  t.NossoNumeroCorrespondente = "pay_1";
  EXPECT_EQ(OrdemAsaas(escritor.RequisicaoAlteracao()), OrdemAsaas(R"({"id":"pay_1","billingType":"BOLETO","value":150.5,
      "dueDate":"2025-01-31","description":"Linha","daysAfterDueDateToRegistrationCancellation":28,
      "externalReference":"S1","fine":{"value":1.0,"type":"FIXED"}})"));
  EXPECT_TRUE(Pedidos().empty());
}

class TAsaasLeitorTeste : public ::testing::Test {
 protected:
  TOrvoBoleto boleto;
  TRetornoEnvio_Asaas leitor{boleto};
  TOrvoTitulo* titulo = boleto.CriarTituloNaLista();

  bool Ler(TOperacao operacao, int status, const std::string& corpo) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerRetorno(titulo->RetornoWeb());
  }
};

TEST_F(TAsaasLeitorTeste, ErrorsPaymentsWithoutTheirObjectsAndBadDates) {
  EXPECT_TRUE(Ler(tpInclui, 400, R"({"errors":[{"code":"invalid_value","description":"Valor inválido"},
                                               {"code":"x","message":"M"}]})"));
  const TOrvoBoletoListaRejeicao& rej = titulo->RetornoWeb().ListaRejeicao();
  ASSERT_EQ(rej.Count(), 2);
  EXPECT_EQ(rej.GetObject(0)->Codigo, "invalid_value");
  EXPECT_EQ(rej.GetObject(0)->Mensagem, "Valor inválido");
  EXPECT_EQ(rej.GetObject(1)->Mensagem, "M");

  std::string semMulta = kPagamentoAsaas;
  semMulta.replace(semMulta.find("\"fine\":{\"value\":2},"), 19, "");
  std::string dataRuim = kPagamentoAsaas;
  dataRuim.replace(dataRuim.find("2025-02-01"), 10, "01/02/2025");
  for (const std::string& corpo : {semMulta, dataRuim}) {
    boleto.ListadeBoletos().Clear();
    titulo = boleto.CriarTituloNaLista();
    EXPECT_FALSE(Ler(tpConsultaDetalhe, 200, corpo)) << corpo;
  }
  EXPECT_FALSE(Ler(tpTicket, 200, "{}")) << "an operation the reader does not map";
  EXPECT_EQ(TRetornoEnvio_Asaas::RetornaCodigoOcorrencia("overdue"), "02");
  EXPECT_EQ(TRetornoEnvio_Asaas::RetornaCodigoOcorrencia("RECEIVED"), "99");
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(AsaasFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/sandbox/v3/payments", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
