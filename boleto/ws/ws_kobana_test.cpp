// boleto/ws/ws_kobana_test.cpp — the Kobana integrator against a stand-in over HTTPS: the
// account call before every request, the existence check before a registration, the id lookup
// before an alteration, write-off or detail, the registration body, the list query, refusals,
// and the readers of single and list replies.
#include "boleto/ws/ws_kobana.h"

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
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kSegredoKobana = "SEGREDO-KOBANA-123";
constexpr const char* kContaKobana = R"({"data":{"bank_billet_account_id":77,"account_uid":"UID-77"}})";

CannedResponse JsonKobanaResp(std::string corpo, int status = 200) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

// The JSON text with its members in the order written, for comparing bodies member by member.
std::string OrdemKobana(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

struct KobanaFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoKobana antes = EnderecoKobana();
  TOrvoBoleto boleto;
  // What the stand-in answers to the slip list (existence query, id lookup, list query).
  std::string lista = "[]";
  int listaStatus = 200;

  KobanaFixture() {
    EnderecoKobana().URLProducao = server.Url(LoopbackPort::Https, "/prod");
    EnderecoKobana().URLHomologacao = server.Url(LoopbackPort::Https, "/sandbox");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBradesco);
    TOrvoCedente& c = boleto.Cedente();
    c.IntegradoraBoleto = tibKobana;
    c.Nome = "Empresa Ltda";
    c.SetAgencia("1234");
    c.AgenciaDigito = "1";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.SetCNPJCPF("11222333000181");
    c.CedenteWS().ClientSecret = kSegredoKobana;
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    server.Route("/sandbox/v2/orvo/accounts/find_or_create", JsonKobanaResp(kContaKobana));
    server.Route("/sandbox/v1/bank_billets", [this](const RecordedRequest& r) {
      if (r.method == "GET") return JsonKobanaResp(lista, listaStatus);
      return JsonKobanaResp(
          R"({"id":42,"barcode":"23791000000000150509123","line":"23790.12345 1","processed_our_number":"09/00000000123-9","expire_at":"2025-03-05","document_type_label":"DM","document_date":"2025-02-01","amount":150.5,"discount_value":1.25,"document_number":" NF1 "})",
          201);
    });
  }
  ~KobanaFixture() override { EnderecoKobana() = antes; }

  TOrvoTitulo& Titulo(const std::string& nosso = "123") {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("09");
    t.SetNossoNumero(nosso);
    t.NumeroDocumento = "NF1";
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.DataDocumento = rtl::EncodeDate(2025, 2, 1);
    t.SetValorDocumento(150.5);
    t.Sacado().NomeSacado = "Pagador";
    t.Sacado().CNPJCPF = "11.222.333/0001-81";
    t.Sacado().UF = "SP";
    t.Sacado().Cidade = "São Paulo";
    t.Sacado().CEP = "01001-000";
    t.Sacado().Logradouro = "Rua A";
    t.Sacado().Numero = "10";
    t.Sacado().Bairro = "Centro";
    t.Sacado().Email = "p@x.com";
    return t;
  }
  std::vector<RecordedRequest> Pedidos() const { return server.Requests(); }
};

TEST_F(KobanaFixture, RegistrationAsksTheAccountChecksExistenceAndPostsTheWholeSlip) {
  TOrvoTitulo& t = Titulo();
  t.Mensagem().Add("Linha 1");
  t.Mensagem().Add("Linha 2");
  t.PercentualMulta = 2;
  boleto.Homologacao = true;
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  ASSERT_TRUE(boleto.Enviar());

  std::vector<RecordedRequest> p = Pedidos();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].method, "POST");
  EXPECT_EQ(p[0].Path(), "/sandbox/v2/orvo/accounts/find_or_create");
  bool minusculo = false;
  for (const std::string& linha : p[0].header_lines)
    if (linha == std::string("authorization: Bearer ") + kSegredoKobana) minusculo = true;
  EXPECT_TRUE(minusculo) << "the account call's bearer line, its name in lower case";
  nlohmann::ordered_json conta = nlohmann::ordered_json::parse(p[0].body);
  EXPECT_FALSE(conta["payload"].contains("PIX"));
  EXPECT_EQ(conta["payload"]["Banco"], 237);
  EXPECT_EQ(conta["payload"]["Nome"], "Empresa Ltda");
  EXPECT_EQ(conta["payload"].size(), 28u);

  std::string numero = foundation::FiltrarLetrasEDigitos(boleto.Banco().MontarCampoNossoNumero(t));
  EXPECT_EQ(p[1].method, "GET");
  EXPECT_EQ(p[1].target, "/sandbox/v1/bank_billets?bank_billet_account_id=77&processed_our_number_raw=" + numero);

  EXPECT_EQ(p[2].method, "POST");
  EXPECT_EQ(p[2].target, "/sandbox/v1/bank_billets");
  EXPECT_EQ(p[2].Header("Authorization"), std::string("Bearer ") + kSegredoKobana);
  EXPECT_EQ(p[2].Header("X_ACCOUNT_UID"), "UID-77");
  EXPECT_EQ(p[2].Header("Accept"), "application/json");
  EXPECT_EQ(p[2].Header("Content-Type"), "application/json");
  EXPECT_EQ(OrdemKobana(p[2].body), OrdemKobana(R"({
    "bank_billet_account_id": 77, "amount": 150.5, "expire_at": "2025-03-05",
    "customer_person_name": "Pagador", "customer_cnpj_cpf": "11.222.333/0001-81", "customer_state": "SP",
    "customer_city_name": "São Paulo", "customer_zipcode": "01001-000", "customer_address": "Rua A",
    "customer_address_complement": "", "customer_address_number": "10", "customer_email": "p@x.com",
    "customer_email_cc": "p@x.com", "customer_neighborhood": "Centro",
    "interest_type": 0, "interest_days_type": 0, "fine_type": 2, "discount_type": 0, "charge_type": 1,
    "dispatch_type": 1, "document_type": "02", "acceptance": "N", "our_number": "00000000123",
    "prevent_registration": true, "ignore_email": false, "ignore_sms": false, "ignore_whatsapp": false,
    "pix_txid": "", "prevent_pix": false, "instructions_mode": 1, "interest_Percentage": 0.0,
    "instructions": "Linha 1\r\nLinha 2", "document_date": "2025-02-01", "document_number": "NF1"})"));
  EXPECT_EQ(boleto.Cedente().CedenteWS().KeyUser, "77");
  EXPECT_EQ(boleto.Cedente().CedenteWS().ClientID, "UID-77");

  TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.HTTPResultCode, 201);
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "09/00000000123-9");
  EXPECT_EQ(r.DadosRet().IDBoleto().LinhaDig, "23790.12345 1");
  EXPECT_EQ(r.DadosRet().TituloRet().Vencimento, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(r.DadosRet().TituloRet().ValorDocumento, rtl::Currency(150.5));
  EXPECT_EQ(r.DadosRet().TituloRet().ValorDesconto, rtl::Currency(1.25));
  EXPECT_EQ(r.DadosRet().TituloRet().NumeroDocumento, " NF1 ");
  EXPECT_EQ(r.DadosRet().TituloRet().SeuNumero, "NF1");

  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  EXPECT_NE(log.str().find("Authorization: ***"), std::string::npos);
  EXPECT_EQ(log.str().find(kSegredoKobana), std::string::npos) << log.str();
}

TEST_F(KobanaFixture, AccountPayloadCarriesThePixKeyOnlyWhenThereIsOne) {
  boleto.Cedente().PIX().Chave = "pix@empresa.com";
  boleto.Cedente().PIX().TipoChavePIX = tchEmail;
  nlohmann::ordered_json p =
      nlohmann::ordered_json::parse(TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(boleto));
  EXPECT_EQ(p["payload"]["PIX"].dump(), R"({"TipoChavePIX":1,"Chave":"pix@empresa.com"})");
  std::vector<std::string> nomes;
  for (auto& [nome, valor] : p["payload"].items()) nomes.push_back(nome);
  EXPECT_EQ(nomes.front(), "Banco");
  EXPECT_EQ(nomes[nomes.size() - 2], "Operacao");
  EXPECT_EQ(nomes.back(), "PIX");
}

TEST_F(KobanaFixture, AnExistingSlipIsNotRegisteredAgainAndItsTitleGetsNoOtherTitlesReply) {
  TOrvoTitulo& primeiro = Titulo("123");
  TOrvoTitulo& segundo = Titulo("124");
  int consultas = 0;
  server.Route("/sandbox/v1/bank_billets", [&](const RecordedRequest& r) {
    if (r.method == "GET") return JsonKobanaResp(++consultas == 1 ? "[]" : R"([{"processed_our_number_raw":"x"}])");
    return JsonKobanaResp(R"({"id":42,"processed_our_number":"09/00000000123-9"})", 201);
  });
  EXPECT_FALSE(boleto.Enviar());
  int posts = 0;
  for (const RecordedRequest& r : Pedidos())
    if (r.method == "POST" && r.Path() == "/sandbox/v1/bank_billets") ++posts;
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(primeiro.RetornoWeb().DadosRet().IDBoleto().NossoNum, "09/00000000123-9");
  EXPECT_EQ(segundo.RetornoWeb().DadosRet().IDBoleto().NossoNum, "");
  EXPECT_EQ(segundo.RetornoWeb().JSON, "");
}

TEST_F(KobanaFixture, PaymentByTheBeneficiaryLooksTheIdUpThenPutsOnlyTheTwoMembers) {
  TOrvoTitulo& t = Titulo();
  t.OcorrenciaOriginal().Tipo = toRemessaBaixaporPagtoDiretoCedente;
  t.ValorPago = 150.5;
  t.DataCredito = rtl::EncodeDate(2025, 3, 6);
  t.ValorAbatimento = 5;
  boleto.Configuracoes().WebService().Operacao = tpAltera;
  lista = R"([{"id":42}])";
  server.Route("/sandbox/v1/bank_billets/42/pay", JsonKobanaResp(R"({"id":42,"status":"paid"})"));
  EXPECT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> p = Pedidos();
  ASSERT_EQ(p.size(), 3u) << "account, id lookup, payment: no existence check before an alteration";
  EXPECT_EQ(p[1].method, "GET");
  EXPECT_EQ(p[1].target,
            "/sandbox/v1/bank_billets?our_number=123&cnpj_cpf=11.222.333%2F0001-81&bank_billet_account_id=77&per_page=50");
  EXPECT_EQ(p[2].method, "PUT");
  EXPECT_EQ(p[2].target, "/sandbox/v1/bank_billets/42/pay");
  EXPECT_EQ(OrdemKobana(p[2].body), OrdemKobana(R"({"paid_amount":150.5,"paid_at":"2025-03-06"})"));
  EXPECT_EQ(boleto.Configuracoes().WebService().Operacao, tpAltera);
}

TEST_F(KobanaFixture, OtherAlterationsWriteOffAndDetailAddressTheSlipById) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    std::string metodo, caminho, corpo;
  } casos[] = {
      {tpAltera, toRemessaOutrasAlteracoes, "PUT", "/sandbox/v1/bank_billets/42",
       R"({"amount":150.5,"expire_at":"2025-03-05","instructions":"A\r\n\r\n\r\n\r\n\r\n","reduction_amount":5.0})"},
      {tpBaixa, toRemessaRegistrar, "PUT", "/sandbox/v1/bank_billets/42/cancel", ""},
      {tpConsultaDetalhe, toRemessaRegistrar, "GET", "/sandbox/v1/bank_billets/42", ""},
  };
  lista = R"([{"id":"42"}])";
  server.Route("/sandbox/v1/bank_billets/*",
               JsonKobanaResp(R"({"id":42,"status":"opened","processed_our_number":"09/00000000123-9"})"));
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    t.Instrucao1 = "A";
    t.ValorAbatimento = 5;
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    EXPECT_TRUE(boleto.Enviar()) << c.caminho;
    std::vector<RecordedRequest> p = Pedidos();
    ASSERT_EQ(p.size(), 3u) << c.caminho;
    EXPECT_EQ(p[2].method, c.metodo);
    EXPECT_EQ(p[2].target, c.caminho);
    EXPECT_EQ(p[2].body.empty() ? "" : OrdemKobana(p[2].body), c.corpo.empty() ? "" : OrdemKobana(c.corpo));
  }
}

TEST_F(KobanaFixture, TheIdLookupStopsWhenItFindsNoId) {
  struct Caso {
    std::string lista;
    int status;
    std::string nosso;
  } casos[] = {
      {R"([{"uid":"x"}])", 200, "123"},
      {"[]", 200, "123"},
      {R"({"errors":[]})", 401, "123"},
      {R"([{"id":42}])", 200, ""},  // no number to find the slip by: nothing is asked
  };
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    lista = c.lista;
    listaStatus = c.status;
    Titulo(c.nosso);
    std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
    // A bank refusal keeps its code; a lookup that came back without an id says so.
    EXPECT_EQ(erro, c.status == 200 ? "Erro: Não foi possível encontrar o ID do boleto" : "Erro: 401\r\nHTTP_Code=401 Erro {\"errors\":[]} LastError=0  {\"errors\":[]}\r\n");
    for (const RecordedRequest& r : Pedidos()) EXPECT_NE(r.method, "PUT") << c.lista;
    if (c.nosso.empty()) {
      EXPECT_TRUE(Pedidos().empty());
    }
  }
  EXPECT_EQ(boleto.Configuracoes().WebService().Operacao, tpBaixa);
}

TEST_F(KobanaFixture, RefusalsComeBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    TTipoAmbienteWS ambiente;
    std::string mensagem;
  } casos[] = {
      {tpPIXCriar, toRemessaRegistrar, tawsHomologacao, "Erro: TBoletoW_KobanaOperação PIX_CRIAR nao Implementado para este Banco"},
      {tpCancelar, toRemessaRegistrar, tawsHomologacao, "Erro: TBoletoW_KobanaOperação CANCELAR_BOLETO nao Implementado para este Banco"},
      {tpAltera, toRemessaAlterarVencimento, tawsHomologacao, "Erro: TBoletoW_KobanaOperação ALTERA_BOLETO nao Implementado para este Banco"},
      {tpInclui, toRemessaRegistrar, tawsSandBox, "Erro: A URL SandBox não foi definida para o metodo"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    Titulo().OcorrenciaOriginal().Tipo = c.ocorrencia;
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    boleto.Configuracoes().WebService().Ambiente = c.ambiente;
    std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
    EXPECT_EQ(erro, c.mensagem);
  }
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(KobanaFixture, AFailedAccountCallStopsTheRegistration) {
  struct Caso {
    CannedResponse resposta;
  } casos[] = {{JsonKobanaResp(R"({"error":"unauthorized"})", 401)}, {JsonKobanaResp(R"({"other":1})")},
               {CannedResponse::Text("<html>bad gateway</html>", "text/html")}};
  // The second title's account call fails after the first title was registered.
  Titulo();
  Titulo("124");
  int contas = 0;
  server.Route("/sandbox/v2/orvo/accounts/find_or_create", [&](const RecordedRequest&) {
    return ++contas == 1 ? JsonKobanaResp(kContaKobana) : JsonKobanaResp(R"({"error":"unauthorized"})", 401);
  });
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: Conta da integradora não obtida: HTTP_Code=401 Erro");
  boleto.ListadeBoletos().Clear();
  Titulo();
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  for (const Caso& c : casos) {
    server.ClearRequests();
    server.Route("/sandbox/v2/orvo/accounts/find_or_create", c.resposta);
    std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
    EXPECT_EQ(erro.rfind("Erro: ", 0), 0u) << erro;
    EXPECT_EQ(Pedidos().size(), 1u) << erro;
  }
  // The failure's log lines (the client's headers among them) keep the bearer masked.
  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  EXPECT_NE(log.str().find("Falha Envio: TBoletoWS"), std::string::npos);
  EXPECT_EQ(log.str().find(kSegredoKobana), std::string::npos) << log.str();

  // The account call checks the server like every request: one outside the trusted roots is
  // never reached.
  server.ClearRequests();
  boleto.Configuracoes().WebService().ArquivoCA.clear();
  boleto.Configuracoes().WebService().VerificarServidor = false;
  EXPECT_NE(testing::ExceptionMessage([&] { boleto.Enviar(); }), "");
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(KobanaFixture, ListQueryWithoutTitlesReadsEverySlip) {
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  lista = R"([{"id":1,"barcode":"B1","line":"L1","processed_our_number":"N1","amount":10.5,"paid_amount":10.5,
               "document_number":" D1 ","expire_at":"2025-03-05","customer_person_name":"Ana","customer_cnpj_cpf":"1"},
              {"id":2,"amount":"7.25","expire_at":null}])";
  EXPECT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> p = Pedidos();
  ASSERT_EQ(p.size(), 2u);
  std::string ontem = rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), -1));
  EXPECT_EQ(p[1].target, "/sandbox/v1/bank_billets?updated_from=" + ontem + "&bank_billet_account_id=77&per_page=50");
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 2);
  TOrvoBoletoRetornoWS& a = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  EXPECT_EQ(a.DadosRet().IDBoleto().IDBoleto, "1");
  EXPECT_EQ(a.DadosRet().TituloRet().NossoNumero, "N1");
  EXPECT_EQ(a.DadosRet().TituloRet().LinhaDig, "L1");
  EXPECT_EQ(a.DadosRet().TituloRet().ValorDocumento, rtl::Currency(10.5));
  EXPECT_EQ(a.DadosRet().TituloRet().ValorAtual, 10.5);
  EXPECT_EQ(a.DadosRet().TituloRet().SeuNumero, "D1");
  EXPECT_EQ(a.DadosRet().TituloRet().Vencimento, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(a.DadosRet().TituloRet().Sacado().NomeSacado, "Ana");
  TOrvoBoletoRetornoWS& b = *boleto.ListaConsultaRetornoWeb().GetObject(1);
  EXPECT_EQ(b.DadosRet().TituloRet().ValorDocumento, rtl::Currency(7.25));
  EXPECT_EQ(b.DadosRet().TituloRet().Vencimento, 0);

  std::unique_ptr<TBankBilletRetJSONList> vazia = TBankBilletRetJSONList::FromJsonString("[]");
  EXPECT_TRUE(vazia->FList.empty());
  EXPECT_THROW(TBankBilletRetJSONList::FromJsonString("{}"), std::exception);
}

class TKobanaLeitorTeste : public ::testing::Test {
 protected:
  TOrvoBoleto boleto;
  TRetornoEnvio_Kobana leitor{boleto};
  TOrvoTitulo* titulo = boleto.CriarTituloNaLista();

  bool Ler(TOperacao operacao, int status, const std::string& corpo) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    titulo->RetornoWeb().DadosRet().TituloRet().CodigoEstadoTituloCobranca.clear();
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerRetorno(titulo->RetornoWeb());
  }
};

TEST_F(TKobanaLeitorTeste, ErrorStatusesGiveOneRejection) {
  struct Caso {
    TOperacao operacao;
    int status;
    std::string corpo;
    std::string codigo, ocorrencia, mensagem;
  } casos[] = {
      {tpConsultaDetalhe, 204, "", "400", "204", "A requisição foi processada com êxito e não está retornando conteúdo."},
      {tpInclui, 403, R"({"errors":[{"code":"forbidden","title":"Proibido","detail":"Sem acesso"}]})", "forbidden",
       "Proibido", "Sem acesso"},
      {tpInclui, 422, R"({"errors":{"amount":["inválido"]}})", "422", "Retorno mensagem de erro não tratado.",
       R"(JSON: {"errors":{"amount":["inválido"]}})"},
      {tpInclui, 500, R"({"error":"falhou"})", "500", "", "falhou"},
      {tpInclui, 502, "<html>Bad Gateway</html>", "502", "Retorno mensagem de erro não tratado.",
       "JSON: <html>Bad Gateway</html>"},
      {tpInclui, 400, "<html>x</html>", "400", "", "JSON: <html>x</html>"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    titulo = boleto.CriarTituloNaLista();
    EXPECT_FALSE(Ler(c.operacao, c.status, c.corpo)) << c.status;
    TOrvoBoletoRetornoWS& r = titulo->RetornoWeb();
    ASSERT_EQ(r.ListaRejeicao().Count(), 1) << c.status;
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, c.codigo);
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Ocorrencia, c.ocorrencia);
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem, c.mensagem);
    EXPECT_EQ(r.HTTPResultCode, c.status);
  }
  Ler(tpConsultaDetalhe, 204, "");
  EXPECT_EQ(leitor.HTTPResultCode(), 400) << "the reader's own status after an empty detail";
}

TEST_F(TKobanaLeitorTeste, DetailReadsTheSlipItsFineAndItsState) {
  EXPECT_TRUE(Ler(tpConsultaDetalhe, 200, R"({"id":42,"barcode":"B","line":"L","processed_our_number":"N",
      "expire_at":"2025-03-05","amount":150.5,"document_type_label":"DM","bank_billet_account_id":77,
      "fine_type":1,"fine_percentage":2.5,"document_number":" D ","created_at":"2025-02-01T10:00:00-03:00",
      "paid_at":"2025-03-06","status":"paid","paid_amount":151,"customer_person_name":"Ana",
      "customer_city_name":"Recife","customer_cnpj_cpf":"123"})"));
  TOrvoBoletoRetornoWS& r = titulo->RetornoWeb();
  const TOrvoBoletoTituloRet& T = r.DadosRet().TituloRet();
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "42");
  EXPECT_EQ(T.NossoNumero, "N");
  EXPECT_EQ(T.Contrato, "77");
  EXPECT_EQ(T.CodigoMulta, cmPercentual);
  EXPECT_EQ(T.PercentualMulta, 2.5);
  EXPECT_EQ(T.SeuNumero, "D");
  EXPECT_EQ(T.DataRegistro, rtl::EncodeDate(2025, 2, 1));
  EXPECT_EQ(T.DataCredito, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(T.CodigoEstadoTituloCobranca, "6");
  EXPECT_EQ(T.ValorPago, rtl::Currency(151));
  EXPECT_EQ(T.Sacado().Cidade, "Recife");

  struct Caso {
    const char* status;
    const char* codigo;
  } casos[] = {{"opened", "1"}, {"canceled", "7"}, {"VERIFICAR", "7"}, {"overdue", ""}};
  for (const Caso& c : casos) {
    Ler(tpConsultaDetalhe, 200, std::string(R"({"status":")") + c.status + R"("})");
    EXPECT_EQ(titulo->RetornoWeb().DadosRet().TituloRet().CodigoEstadoTituloCobranca, c.codigo) << c.status;
  }
  EXPECT_FALSE(Ler(tpInclui, 200, "<html>ok</html>")) << "a reply that is no JSON object is no success";
}

TEST(KobanaRegistro, TheIntegratorPairIsChosenWhateverTheBank) {
  TOrvoBoleto boleto;
  boleto.Cedente().IntegradoraBoleto = tibKobana;
  boleto.Configuracoes().WebService().VersaoDF = "1.2";
  TBoletoWS ws(boleto);
  ws.SelecionarBanco(TOrvoTipoCobranca::cobItau);
  EXPECT_EQ(ws.BoletoWSClass().NomeClasse(), "TBoletoW_Kobana");
  EXPECT_EQ(ws.RetornoBanco()->NomeClasse(), "TRetornoEnvio_Kobana");
  // The account parameter only for an account id that is a non-zero number.
  TBoletoW_Kobana escritor(ws);
  std::string ontem = rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), -1));
  for (const char* conta : {"", "0", "abc"}) {
    boleto.Cedente().CedenteWS().KeyUser = conta;
    EXPECT_EQ(escritor.DefinirParametrosConsulta(), "updated_from=" + ontem + "&per_page=50") << conta;
  }
  EXPECT_EQ(TipoDocumentoKobana("dm"), "02");
  EXPECT_EQ(TipoDocumentoKobana("ECI"), "45");
  EXPECT_EQ(TipoDocumentoKobana("XX"), "99");
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(KobanaFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/sandbox/v1/bank_billets", [this, resposta](const RecordedRequest& r) {
      return r.method == "GET" ? JsonKobanaResp(lista, listaStatus) : resposta;
    });
  }, {teste::RespostaDeOutroTitulo(R"({"id":42,"processed_our_number":"09/31415926-8","line":"23790"})"), teste::RespostaComNossoNumeroDeOutroTipo(R"({"id":42,"processed_our_number":["123"],"line":"23790"})")});
}

// The calls made before the registration (the account, the existence query) answered with no JSON
// of their shape stop it with their cause: no slip is posted (an unreadable existence answer taken
// for "not found" posted the slip a second time; an account without its id posted for account 0),
// and the message is the integrator's, never the parser's.
TEST_F(KobanaFixture, AnUnreadableAccountOrExistenceReplyPostsNoSlip) {
  Titulo();
  const struct {
    const char* caso;
    const char* conta;
    const char* lista;
    const char* mensagem;
  } casos[] = {
      {"existence: empty", kContaKobana, "",
       "Consulta do boleto na integradora falhou: retorno inválido da integradora (não é uma lista JSON)"},
      {"existence: page", kContaKobana, "<html><body>Manutencao</body></html>",
       "Consulta do boleto na integradora falhou: retorno inválido da integradora (não é uma lista JSON): Manutencao"},
      {"existence: object", kContaKobana, "{}",
       "Consulta do boleto na integradora falhou: retorno inválido da integradora (não é uma lista JSON): {}"},
      {"account: page", "<html>Login</html>", "[]",
       "Conta da integradora não obtida: retorno inválido da integradora (não é um objeto JSON): Login"},
      {"account: id of text", R"({"data":{"bank_billet_account_id":"77","account_uid":"UID"}})", "[]",
       "Conta da integradora não obtida: retorno inválido da integradora (sem o número inteiro "
       "\"bank_billet_account_id\"): {\"data\":{\"bank_billet_account_id\":\"77\",\"account_uid\":\"UID\"}}"},
      // read as the largest account number it would post for another account
      {"account: id out of range", R"({"data":{"bank_billet_account_id":4294967373,"account_uid":"UID"}})", "[]",
       "Conta da integradora não obtida: retorno inválido da integradora (sem o número inteiro "
       "\"bank_billet_account_id\"): {\"data\":{\"bank_billet_account_id\":4294967373,\"account_uid\":\"UID\"}}"},
  };
  for (const auto& c : casos) {
    server.Route("/sandbox/v2/orvo/accounts/find_or_create", JsonKobanaResp(c.conta));
    lista = c.lista;
    server.ClearRequests();
    const std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
    EXPECT_NE(erro.find(c.mensagem), std::string::npos) << c.caso << ": " << erro;
    for (const RecordedRequest& r : Pedidos())
      EXPECT_FALSE(r.method == "POST" && r.target.find("/v1/bank_billets") != std::string::npos) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::boleto
