// boleto/ws/ws_cora_test.cpp — Cora's invoice API against a stand-in over mutual TLS: the token
// asked with the client id alone, one idempotency key per invoice, the invoice body, refusals
// before any request, cancellation, detail and the paged list.
#include "boleto/ws/ws_cora.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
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

constexpr const char* kTokenCora = "TK-CORA-SEGREDO";

CannedResponse JsonCoraResp(std::string corpo, int status = 200) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

std::string OrdemCora(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

constexpr const char* kFaturaCora =
    R"({"id":"inv_1","code":"S1","status":"OPEN","payment_options":{"bank_slip":{"barcode":"40391000000000150500000000000000000000000001",
        "digitable":"40390.00000 1","our_number":"12345678901234","url":"https://x/b.pdf"}},"pix":{"emv":"000201PIX"}})";

struct CoraFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoCora antes = EnderecoCora();
  TOrvoBoleto boleto;
  int tokens = 0;

  CoraFixture() {
    EnderecoCora().URLProducao = server.Url(LoopbackPort::HttpsClientCert, "/prod");
    EnderecoCora().URLHomologacao = server.Url(LoopbackPort::HttpsClientCert, "/stage");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoCora);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa Ltda";
    c.SetAgencia("0001");
    c.AgenciaDigito = "0";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.SetCNPJCPF("11222333000181");
    c.CedenteWS().ClientID = "cli-1";
    c.CedenteWS().IndicadorPix = true;
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.UseCertificateHTTP = true;
    w.ArquivoCRT = (testing::TestPkiDir() / "company.pem").string();
    w.ArquivoKEY = (testing::TestPkiDir() / "company.key").string();
    server.Route("/stage/token", [this](const RecordedRequest&) {
      ++tokens;
      return JsonCoraResp(std::string(R"({"access_token":")") + kTokenCora + R"(","expires_in":3600})");
    });
    server.Route("/stage/v2/invoices", JsonCoraResp(kFaturaCora));
  }
  ~CoraFixture() override { EnderecoCora() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero("0");
    t.NumeroDocumento = "NF1";
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.5);
    TOrvoSacado& s = t.Sacado();
    s.NomeSacado = "Pagador";
    s.Email = "p@x.com";
    s.CNPJCPF = "111.444.777-35";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Bairro = "Centro";
    s.CEP = "01001-000";
    s.Cidade = "São Paulo";
    s.UF = "SP";
    return t;
  }
  std::vector<RecordedRequest> Pedidos() const { return server.Requests(); }
};

TEST_F(CoraFixture, OneTokenWithoutAuthorizationAndOneIdempotencyKeyPerInvoice) {
  TOrvoTitulo& t1 = Titulo();
  t1.SeuNumero = " S1 ";
  t1.ValorMoraJuros = 1;
  t1.CodigoMoraJuros = cjValorDia;
  t1.DataMulta = rtl::EncodeDate(2025, 3, 6);
  t1.PercentualMulta = 2;
  t1.MultaValorFixo = true;
  t1.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  t1.TipoDesconto = tdValorFixoAteDataInformada;
  t1.ValorDesconto = 5.25;
  TOrvoTitulo& t2 = Titulo();
  t2.DataMulta = rtl::EncodeDate(2025, 3, 6);
  t2.PercentualMulta = 2;
  t2.Detalhamento().Add("Item 1");
  t2.Detalhamento().Add("Item 2");
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  ASSERT_TRUE(boleto.Enviar());

  std::vector<RecordedRequest> p = Pedidos();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(tokens, 1);
  EXPECT_EQ(p[0].method, "POST");
  EXPECT_EQ(p[0].Path(), "/stage/token");
  EXPECT_EQ(p[0].Header("Authorization"), "");
  EXPECT_EQ(p[0].body, "client_id=cli-1&grant_type=client_credentials");
  EXPECT_EQ(p[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  std::vector<std::string> chaves;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(p[i].client_certificate_subject, "") << i;
    if (i == 0) continue;
    EXPECT_EQ(p[i].target, "/stage/v2/invoices");
    EXPECT_EQ(p[i].Header("Authorization"), std::string("Bearer ") + kTokenCora);
    std::string chave = p[i].Header("Idempotency-Key");
    ASSERT_EQ(chave.size(), 36u);
    EXPECT_EQ(chave.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << chave;
    chaves.push_back(chave);
  }
  EXPECT_NE(chaves[0], chaves[1]);
  EXPECT_EQ(OrdemCora(p[1].body), OrdemCora(R"({"code":"S1",
      "customer":{"name":"Pagador","email":"p@x.com","document":{"identity":"11144477735","type":"CPF"},
        "address":{"street":"Rua A","number":"10","complement":"","district":"Centro","zip_code":"01001000",
                   "city":"São Paulo","state":"SP"}},
      "payment_terms":{"due_date":"2025-03-05","interest":{"rate":1.0},"fine":{"date":"2025-03-06","amount":200},
        "discount":{"data":"2025-03-01","type":"FIXED","value":525}},
      "services":[{"name":"NF1","description":"","amount":15050}],
      "payment_forms":["BANK_SLIP","PIX"]})"));
  nlohmann::ordered_json segundo = nlohmann::ordered_json::parse(p[2].body);
  EXPECT_FALSE(segundo.contains("code"));
  EXPECT_EQ(segundo["payment_terms"]["fine"].dump(), R"({"date":"2025-03-06","rate":2.0})");
  EXPECT_EQ(segundo["services"][0]["description"], "Item 1\r\nItem 2\r\n");

  const TOrvoBoletoRetornoWS& r = t1.RetornoWeb();
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "5678901234");
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "inv_1");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "inv_1");
  EXPECT_EQ(r.DadosRet().TituloRet().SeuNumero, "S1");
  EXPECT_EQ(r.DadosRet().TituloRet().EMV, "000201PIX");
  EXPECT_EQ(r.DadosRet().IDBoleto().URLPDF, "https://x/b.pdf");

  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  EXPECT_NE(log.str().find("Authorization: ***"), std::string::npos);
  EXPECT_EQ(log.str().find(kTokenCora), std::string::npos) << log.str();
}

TEST_F(CoraFixture, RefusalsComeBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    std::string nosso, id;
    TTipoAmbienteWS ambiente;
    std::string mensagem;
  } casos[] = {
      {tpInclui, "0000000001", "", tawsHomologacao,
       "Erro: Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!"},
      {tpAltera, "0", "inv_1", tawsHomologacao, "Erro: TBoletoW_CoraOperação ALTERA_BOLETO nao Implementado para este Banco"},
      {tpBaixa, "0", "", tawsHomologacao, "Erro: Id da fatura não informado na propriedade Nosso Número Correspondente"},
      {tpConsultaDetalhe, "0", " ", tawsHomologacao,
       "Erro: Id da fatura não informado na propriedade Nosso Número Correspondente"},
      {tpInclui, "0", "", tawsSandBox, "Erro: A URL SandBox não foi definida para o metodo"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.SetNossoNumero(c.nosso);
    t.NossoNumeroCorrespondente = c.id;
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    boleto.Configuracoes().WebService().Ambiente = c.ambiente;
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.mensagem);
  }
  boleto.ListadeBoletos().Clear();
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  boleto.Configuracoes().WebService().Filtro().indicadorSituacao = isbBaixado;
  boleto.Configuracoes().WebService().Filtro().dataVencimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
  boleto.Configuracoes().WebService().Filtro().dataVencimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: Para consulta isbBaixado, utilizar no filtro:\r\ndataMovimento.DataInicio e dataMovimento.DataFinal");
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(CoraFixture, CancellationAndDetailAddressTheInvoice) {
  TOrvoTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "inv_1";
  server.Route("/stage/v2/invoices/inv_1", [](const RecordedRequest& r) {
    if (r.method == "DELETE") return JsonCoraResp("");
    return JsonCoraResp(R"({"id":"inv_1","code":"S1","status":"PAID","total_amount":15050,"total_paid":15100,
        "occurrence_date":"2025-03-06","created_at":"2025-02-01T10:00:00Z","payment_terms":{"due_date":"2025-03-05"},
        "fine":{"amount":200,"date":"2025-03-06"},"interest":{"rate":0},"discount":{"type":"FIXED","value":525,"data":"2025-03-01"},
        "payment_options":{"bank_slip":{"our_number":"123456789","barcode":"B","digitable":"L"}},
        "customer":{"name":"Ana","document":{"identity":"11144477735"},"address":{"city":"Recife","zip_code":"50000000"}}})");
  });
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(Pedidos().back().method, "DELETE");
  EXPECT_EQ(Pedidos().back().target, "/stage/v2/invoices/inv_1");
  EXPECT_TRUE(Pedidos().back().body.empty());

  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(Pedidos().back().method, "GET");
  const TOrvoBoletoTituloRet& T = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(T.NossoNumero, "123456789") << "a number one digit short is taken whole";
  EXPECT_EQ(T.ValorDocumento, rtl::Currency(150.5));
  EXPECT_EQ(T.ValorPago, rtl::Currency(151));
  EXPECT_TRUE(T.MultaValorFixo);
  EXPECT_EQ(T.ValorMulta, rtl::Currency(200));
  EXPECT_EQ(T.ValorDesconto, rtl::Currency(5.25));
  EXPECT_EQ(T.CodigoMoraJuros, cjIsento);
  EXPECT_EQ(T.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(T.DataBaixa, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(T.DataRegistro, rtl::EncodeDate(2025, 2, 1));
  EXPECT_EQ(T.Sacado().Cidade, "Recife");
}

TEST_F(CoraFixture, TheListAsksPageAndSituationAndReadsEveryInvoice) {
  TOrvoBoletoWSFiltroConsulta& f = boleto.Configuracoes().WebService().Filtro();
  f.indicadorSituacao = isbAberto;
  f.dataVencimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
  f.dataVencimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  server.Route("/stage/v2/invoices",
               JsonCoraResp(R"({"last":false,"items":[{"id":"inv_1","status":"open","total_amount":1000,"due_date":"2025-01-10",
                   "customer_name":"Ana"},{"id":"inv_2","status":"CANCELLED","total_paid":250,"paid_at":"2025-01-12"}]})"));
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(Pedidos().back().target,
            "/stage/v2/invoices?start=2025-01-01&end=2025-01-31&state=OPEN&perPage=100&page=1");
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 2);
  TOrvoBoletoRetornoWS& a = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  EXPECT_TRUE(a.indicadorContinuidade);
  EXPECT_EQ(a.proximoIndice, 1);
  EXPECT_EQ(a.DadosRet().TituloRet().CodigoEstadoTituloCobranca, "01");
  EXPECT_EQ(a.DadosRet().TituloRet().ValorDocumento, rtl::Currency(10));
  EXPECT_EQ(a.DadosRet().TituloRet().Sacado().NomeSacado, "Ana");
  TOrvoBoletoRetornoWS& b = *boleto.ListaConsultaRetornoWeb().GetObject(1);
  EXPECT_EQ(b.DadosRet().TituloRet().NossoNumeroCorrespondente, "inv_2");
  EXPECT_EQ(b.DadosRet().TituloRet().ValorRecebido, rtl::Currency(2.5));
  EXPECT_EQ(b.DadosRet().TituloRet().DataCredito, rtl::EncodeDate(2025, 1, 12));

  f.indiceContinuidade = 3;
  boleto.ListaConsultaRetornoWeb().Clear();
  server.Route("/stage/v2/invoices", JsonCoraResp(R"({"last":true,"items":[]})"));
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(Pedidos().back().target.substr(Pedidos().back().target.size() - 6), "page=3");
  EXPECT_FALSE(boleto.ListaConsultaRetornoWeb().GetObject(0)->indicadorContinuidade);
}

class TCoraLeitorTeste : public ::testing::Test {
 protected:
  TOrvoBoleto boleto;
  TRetornoEnvio_Cora leitor{boleto};
  TOrvoTitulo* titulo = nullptr;

  TCoraLeitorTeste() { boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoCora); }
  const TOrvoBoletoListaRejeicao& Ler(TOperacao operacao, int status, const std::string& corpo, bool esperado) {
    boleto.ListadeBoletos().Clear();
    titulo = boleto.CriarTituloNaLista();
    boleto.Configuracoes().WebService().Operacao = operacao;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    EXPECT_EQ(leitor.LerRetorno(titulo->RetornoWeb()), esperado) << corpo;
    return titulo->RetornoWeb().ListaRejeicao();
  }
};

TEST_F(TCoraLeitorTeste, RejectionsByStatus) {
  struct Caso {
    TOperacao operacao;
    int status;
    std::string corpo;
    bool resultado;
    std::vector<std::string> rejeicoes;  // code|message
  } casos[] = {
      {tpInclui, 400, R"({"errors":[{"code":"A","message":"MA"},{"code":"B","message":"MB"}]})", true, {"A|MA", "B|MB"}},
      {tpConsultaDetalhe, 404, R"({"code":"NF","message":"Não achou","errors":"x"})", true, {"NF|Não achou"}},
      {tpCancelar, 422, R"({"code":"C","message":"Já paga","errors":[1]})", true, {"C|Já paga"}},
      {tpConsultaDetalhe, 200, "{}", true, {"404|Nenhum registro encontrado"}},
      {tpInclui, 401, R"({"error":"unauthorized"})", false, {R"(401|{"error":"unauthorized"})"}},
      {tpInclui, 200, "<html>", false, {}},
  };
  for (const Caso& c : casos) {
    const TOrvoBoletoListaRejeicao& r = Ler(c.operacao, c.status, c.corpo, c.resultado);
    std::vector<std::string> lidas;
    for (int i = 0; i < r.Count(); ++i) lidas.push_back(r.GetObject(i)->Codigo + "|" + r.GetObject(i)->Mensagem);
    EXPECT_EQ(lidas, c.rejeicoes) << c.corpo;
  }
}

TEST(CoraNossoNumero, TheLastDigitsOfTheBanksNumber) {
  struct Caso {
    const char* numero;
    const char* esperado;
  } casos[] = {{"12345678901234", "5678901234"}, {"1234567890", "1234567890"}, {"123456789", "123456789"},
               {"1234", "1234"}, {"", ""}};
  for (const Caso& c : casos) EXPECT_EQ(TRetornoEnvio_Cora::NossoNumeroDoRetorno(c.numero, 10), c.esperado) << c.numero;
  EXPECT_EQ(TRetornoEnvio_Cora::CodigoEstado("cancelled"), "09");
  EXPECT_EQ(TRetornoEnvio_Cora::CodigoEstado("LATE"), "99");
}

// The invoice is cancelled when the bank answers with a success status and no body: its refusal
// in "errors" (a list, or a text beside the code and message), any other body, a page or a cut
// reply are refusals.
TEST_F(CoraFixture, ACancelIsDoneOnlyByASuccessWithoutBody) {
  for (const TOperacao operacao : {tpBaixa, tpCancelar}) {
    SCOPED_TRACE(OperacaoBoletoToTexto(operacao));
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = operacao;
    Titulo().NossoNumeroCorrespondente = "inv_1";
    teste::ConferirComando(
        boleto, [&](const CannedResponse& r) { server.Route("/stage/v2/invoices/inv_1", r); },
        {{"200 sem corpo", teste::RespostaWS(200, "OK", ""), ""},
         {"204 sem corpo", teste::RespostaWS(204, "No Content", ""), ""},
         {"200 lista de erros",
          teste::RespostaWS(200, "OK", R"({"errors":[{"code":"INVOICE_PAID","message":"Fatura já paga"}]})"),
          "INVOICE_PAID|Fatura já paga"},
         {"200 erro com codigo", teste::RespostaWS(200, "OK", R"({"code":"C9","message":"Já cancelada","errors":"invoice"})"),
          "C9|Já cancelada"},
         {"200 a fatura", teste::RespostaWS(200, "OK", R"({"id":"inv_1","status":"CANCELLED"})"),
          "Retorno inválido do banco (fora da forma esperada), HTTP 200 OK"}});
  }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(CoraFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/stage/v2/invoices", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
