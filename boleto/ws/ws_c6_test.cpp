// boleto/ws/ws_c6_test.cpp — the C6 slip API against a stand-in over HTTPS: the client-credentials
// token and the partner header, the registration body member by member, the checks that refuse a
// title before any request, the change and cancel requests on the bank's identifier, the reading
// of registration, detail and problem replies, and the pieces of a typed line.
#include "boleto/ws/ws_c6.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto_ws.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_bytes.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kC6Cliente = "c6-cliente";
constexpr const char* kC6Segredo = "C6-SEGREDO-99";
constexpr const char* kC6Token = "TK-C6-SEGREDO";

std::string C6JsonOrdenado(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

CannedResponse C6Resposta(int status, const std::string& corpo) {
  CannedResponse r = CannedResponse::Text(corpo, "application/json");
  r.status = status;
  r.reason = status < 400 ? "OK" : "Erro";
  return r;
}

// The slip the bank answers a request on its identifier with: the identifier of the path,
// decoded, as the bank gives it back.
CannedResponse C6SlipDoCaminho(const RecordedRequest& r) {
  std::string id = r.Path().substr(r.Path().find("/bank_slips/") + 12);
  if (id.size() > 7 && id.compare(id.size() - 7, 7, "/cancel") == 0) id.resize(id.size() - 7);
  std::string decodificado;
  for (size_t i = 0; i < id.size(); ++i) {
    if (id[i] == '%' && i + 2 < id.size()) {
      decodificado.push_back(static_cast<char>(std::stoi(id.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      decodificado.push_back(id[i]);
    }
  }
  return C6Resposta(200, nlohmann::json{{"id", decodificado}}.dump());
}

struct C6Fixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoC6 antes = EnderecoC6();
  testing::TempDir pasta;
  TOrvoBoleto boleto;
  std::vector<RecordedRequest> tokens;

  C6Fixture() {
    EnderecoC6().URLHomologacao = server.Url(LoopbackPort::Https, "/sandbox");
    EnderecoC6().URLProducao = server.Url(LoopbackPort::Https, "/producao");
    teste::CedenteDeTeste(boleto, cobBancoC6, "0001", "0", "1234567", "8");
    TOrvoCedenteWS& ws = boleto.Cedente().CedenteWS();
    ws.ClientID = kC6Cliente;
    ws.ClientSecret = kC6Segredo;
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
    boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
    for (const char* raiz : {"/sandbox", "/producao"})
      server.Route(std::string(raiz) + "/v1/auth", [this](const RecordedRequest& r) {
        tokens.push_back(r);
        return C6Resposta(200, std::string(R"({"access_token":")") + kC6Token + R"(","expires_in":600})");
      });
    server.Route("/sandbox/v1/bank_slips/*", C6SlipDoCaminho);
  }
  ~C6Fixture() override { EnderecoC6() = antes; }

  // A title the checks accept: carteira 15, no nosso número, a valid CPF payer.
  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("15");
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.5);
    t.SeuNumero = "ABC123";
    t.NumeroDocumento = "DOC1";
    TOrvoSacado& s = t.Sacado();
    s.CNPJCPF = "111.444.777-35";
    s.NomeSacado = "Cliente Pessoa Fisica de Nome Bem Comprido";
    s.Logradouro = "Avenida Paulista";
    s.Numero = "1500";
    s.Complemento = "Conjunto 12";
    s.Bairro = "Bela Vista";
    s.CEP = "01310-100";
    s.Cidade = "Sao Paulo";
    s.UF = " sp ";
    s.Email = "cliente@example.com";
    return t;
  }

  std::string Corpo(TOrvoTitulo& t) {
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(cobBancoC6);
    ws.BoletoWSClass().FTitulo = &t;
    return ws.BoletoWSClass().GerarRemessa();
  }

  std::string Log() {
    std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(C6Fixture, RegistrationWithTokenPartnerHeaderAndWholeBody) {
  server.Route("/sandbox/v1/bank_slips/", C6Resposta(201, R"({"id":"c6-slip-77","our_number":"0000000123",
"bar_code":"33691.2345 6789","digitable_line":"33690.00005 01234.567890 12345.678901 1 99990000015050",
"billing_scheme":"3","due_date":"2025-03-05","amount":150.5})"));
  TOrvoTitulo& t = Titulo();
  for (int i = 1; i <= 6; ++i) t.Mensagem().Add(i == 2 ? std::string(100, 'x') : "  linha " + std::to_string(i));
  t.ValorMoraJuros = 0.2;
  t.CodigoMoraJuros = cjTaxaDiaria;
  t.PercentualMulta = 2;
  t.ValorDesconto2 = 3;
  t.DataDesconto2 = rtl::EncodeDate(2025, 3, 1);

  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].method, "POST");
  EXPECT_EQ(tokens[0].body, std::string("client_id=") + kC6Cliente + "&client_secret=" + kC6Segredo +
                                "&grant_type=client_credentials");
  EXPECT_EQ(tokens[0].Header("Authorization"),
            "Basic " + foundation::EncodeBase64(std::string(kC6Cliente) + ":" + kC6Segredo));
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  const RecordedRequest& p = pedidos[1];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/sandbox/v1/bank_slips/");
  EXPECT_EQ(p.Header("Authorization"), std::string("Bearer ") + kC6Token);
  EXPECT_EQ(p.Header("partner-software-name"), "ProjetoOrvo");
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  EXPECT_EQ(C6JsonOrdenado(p.body), C6JsonOrdenado(R"({
    "external_reference_id":"ABC123","amount":150.5,"due_date":"2025-03-05",
    "instructions":["linha 1",")" + std::string(80, 'x') + R"(","linha 3","linha 4"],
    "discount":{"discount_type":"P","second":{"value":3,"dead_line":4}},
    "interest":{"type":"P","value":6,"dead_line":1},
    "fine":{"type":"P","value":2,"dead_line":1},
    "payer":{"name":"Cliente Pessoa Fisica de Nome Bem","tax_id":"11144477735",
             "address":{"street":"Avenida Paulista","number":1500,"complement":"Conjunto 12","city":"Sao Paulo",
                        "state":"SP","zip_code":"01310100"},
             "email":"cliente@example.com"}})"));
  EXPECT_EQ(t.NossoNumero(), "0000000123") << "an empty nosso número goes as zeros; the bank's comes back";

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "c6-slip-77");
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, "3369123456789") << "digits only";
  EXPECT_EQ(r.DadosRet().TituloRet().LinhaDig, "33690000050123456789012345678901199990000015050");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "c6-slip-77");
  EXPECT_EQ(r.DadosRet().TituloRet().ResponsavelPelaEmissao, tbBancoEmite);
  EXPECT_EQ(r.DadosRet().TituloRet().Carteira, "3");
  EXPECT_EQ(r.DadosRet().TituloRet().Vencimento, rtl::EncodeDate(2025, 3, 5));

  std::string log = Log();
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos) << log;
  for (std::string segredo : {std::string(kC6Segredo), std::string(kC6Token),
                              foundation::EncodeBase64(std::string(kC6Cliente) + ":" + kC6Segredo)})
    EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
}

// The token request is a form body: a secret holding "&", "+", "=" or a blank reaches the token
// service as typed.
TEST_F(C6Fixture, ASecretWithFormCharactersReachesTheTokenServiceAsTyped) {
  server.Route("/sandbox/v1/bank_slips/", C6Resposta(201, R"({"id":"c6-slip-78"})"));
  boleto.Cedente().CedenteWS().ClientSecret = "a&b+c=d %e";
  Titulo();
  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].FormField("client_secret"), "a&b+c=d %e");
  EXPECT_EQ(tokens[0].FormField("client_id"), kC6Cliente);
  EXPECT_EQ(tokens[0].FormField("grant_type"), "client_credentials");
}

TEST_F(C6Fixture, InterestFineAndDiscountMembers) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoTitulo&)> preparar;
    const char* membro;
    nlohmann::json esperado;  // null: left out
  };
  std::vector<Caso> casos = {
      {"daily rate", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaDiaria; t.ValorMoraJuros = 0.1; }, "interest",
       {{"type", "P"}, {"value", 3}, {"dead_line", 1}}},
      {"monthly amount", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjValorMensal; t.ValorMoraJuros = 30; }, "interest",
       {{"type", "V"}, {"value", 1}, {"dead_line", 1}}},
      {"monthly rate from a date",
       [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjTaxaMensal;
         t.ValorMoraJuros = 1.5;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 8);
       },
       "interest", {{"type", "P"}, {"value", 1.5}, {"dead_line", 3}}},
      {"daily amount", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjValorDia; t.ValorMoraJuros = 0.05; }, "interest",
       {{"type", "V"}, {"value", 0.05}, {"dead_line", 1}}},
      {"exempt", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjIsento; t.ValorMoraJuros = 2; }, "interest",
       {{"type", "V"}, {"value", 0}, {"dead_line", 1}}},
      {"no interest", [](TOrvoTitulo&) {}, "interest", nullptr},
      {"fixed fine from a date",
       [](TOrvoTitulo& t) {
         t.PercentualMulta = 5.5;
         t.MultaValorFixo = true;
         t.DataMulta = rtl::EncodeDate(2025, 3, 15);
       },
       "fine", {{"type", "V"}, {"value", 5.5}, {"dead_line", 10}}},
      {"three discounts",
       [](TOrvoTitulo& t) {
         t.CodigoDesconto = cdValorFixo;
         t.ValorDesconto = 9;
         t.DataDesconto = rtl::EncodeDate(2025, 2, 23);
         t.ValorDesconto2 = 6;
         t.DataDesconto2 = rtl::EncodeDate(2025, 2, 28);
         t.ValorDesconto3 = 3;
         t.DataDesconto3 = rtl::EncodeDate(2025, 3, 5);
       },
       "discount",
       {{"discount_type", "V"},
        {"first", {{"value", 9}, {"dead_line", 10}}},
        {"second", {{"value", 6}, {"dead_line", 5}}},
        {"third", {{"value", 3}, {"dead_line", 0}}}}},
      {"blank message", [](TOrvoTitulo& t) { t.Mensagem().Add("   "); }, "instructions", nullptr},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    nlohmann::json corpo = nlohmann::json::parse(Corpo(t));
    if (c.esperado.is_null())
      EXPECT_FALSE(corpo.contains(c.membro)) << c.nome;
    else
      EXPECT_EQ(corpo.value(c.membro, nlohmann::json()), c.esperado) << c.nome;
  }
}

TEST_F(C6Fixture, TitlesTheApiCannotTakeAreRefusedBeforeAnyRequest) {
  struct Caso {
    std::function<void(TOrvoTitulo&)> preparar;
    std::string erro;
  };
  std::vector<Caso> casos = {
      {[](TOrvoTitulo& t) { t.SeuNumero = "ABCDEFGHIJK"; }, "Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"},
      {[](TOrvoTitulo& t) { t.SeuNumero = "ABC-1"; }, "Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"},
      {[](TOrvoTitulo& t) { t.SeuNumero = ""; }, "Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"},
      {[](TOrvoTitulo& t) { t.SetNossoNumero("123"); },
       "Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!"},
      {[](TOrvoTitulo& t) { t.SetCarteira("09"); },
       "Campo Carteira é inválido obrigatóriamente deve ser informado valor 15. Não previsto outra carteira na API!"},
      {[](TOrvoTitulo& t) { t.Sacado().CNPJCPF = "111.444.777-36"; }, "Campo CNPJCPF (CPF) do Pagador é inválido!"},
      {[](TOrvoTitulo& t) { t.Sacado().CNPJCPF = "11.444.777/0001-62"; },
       "Campo CNPJCPF (CNPJ) do Pagador é inválido!"},
      {[](TOrvoTitulo& t) { t.Sacado().Email = "sem-arroba"; }, "Campo Email do Pagador é inválido!"},
      {[&](TOrvoTitulo&) { boleto.Configuracoes().WebService().Operacao = tpConsulta; },
       "TBoletoW_C6Operação " + OperacaoBoletoToTexto(tpConsulta) + " nao Implementado para este Banco"},
      {[&](TOrvoTitulo&) { boleto.Configuracoes().WebService().Operacao = tpBaixa; },
       "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"},
      {[&](TOrvoTitulo& t) {
         boleto.Configuracoes().WebService().Operacao = tpAltera;
         t.NossoNumeroCorrespondente = "  ";
       },
       "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = tpInclui;
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: " + c.erro);
  }
  EXPECT_TRUE(server.Requests().empty()) << "not even a token";

  // A document of another length is not checked.
  boleto.ListadeBoletos().Clear();
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  TOrvoTitulo& t = Titulo();
  t.Sacado().CNPJCPF = "1234567890123";
  EXPECT_EQ(nlohmann::json::parse(Corpo(t))["payer"]["tax_id"], "1234567890123");
}

TEST_F(C6Fixture, ChangesAndCancelsGoToTheSlipsIdentifier) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    std::function<void(TOrvoTitulo&)> preparar;
    const char* metodo;
    const char* caminho;
    const char* corpo;
  };
  std::vector<Caso> casos = {
      {tpAltera, toRemessaAlterarVencimento, [](TOrvoTitulo& t) { t.SetVencimento(rtl::EncodeDate(2025, 4, 1)); },
       "PUT", "/sandbox/v1/bank_slips/c6-slip-77", R"({"due_date":"2025-04-01"})"},
      {tpAltera, toRemessaAlterarValorTitulo, [](TOrvoTitulo& t) { t.SetValorDocumento(99.9); }, "PUT",
       "/sandbox/v1/bank_slips/c6-slip-77", R"({"amount":99.9})"},
      {tpAltera, toRemessaAlterarJurosMora, [](TOrvoTitulo&) {}, "PUT", "/sandbox/v1/bank_slips/c6-slip-77", "{}"},
      {tpAltera, toRemessaAlterarMulta, [](TOrvoTitulo& t) { t.PercentualMulta = 1; }, "PUT",
       "/sandbox/v1/bank_slips/c6-slip-77", R"({"fine":{"type":"P","value":1,"dead_line":1}})"},
      {tpAltera, toRemessaAlterarDesconto,
       [](TOrvoTitulo& t) {
         t.ValorDesconto = 2;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 3);
       },
       "PUT", "/sandbox/v1/bank_slips/c6-slip-77",
       R"({"discount":{"discount_type":"P","first":{"value":2,"dead_line":2}}})"},
      {tpAltera, toRemessaProtestar, [](TOrvoTitulo&) {}, "PUT", "/sandbox/v1/bank_slips/c6-slip-77", "{}"},
      {tpBaixa, toRemessaBaixar, [](TOrvoTitulo&) {}, "PUT", "/sandbox/v1/bank_slips/c6-slip-77/cancel", ""},
      {tpCancelar, toRemessaBaixar, [](TOrvoTitulo&) {}, "PUT", "/sandbox/v1/bank_slips/c6-slip-77/cancel", ""},
      {tpConsultaDetalhe, toRemessaRegistrar, [](TOrvoTitulo&) {}, "GET", "/sandbox/v1/bank_slips/c6-slip-77", ""},
      {tpConsultaDetalhe, toRemessaRegistrar, [](TOrvoTitulo& t) { t.NossoNumeroCorrespondente = "a/b c?d"; }, "GET",
       "/sandbox/v1/bank_slips/a%2Fb%20c%3Fd", ""},
  };
  for (const Caso& c : casos) {
    server.ClearRequests();
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.NossoNumeroCorrespondente = "c6-slip-77";
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    c.preparar(t);
    std::string rotulo = std::string(c.caminho) + " " + c.corpo;
    ASSERT_TRUE(boleto.Enviar()) << rotulo;
    std::vector<RecordedRequest> pedidos = server.Requests();
    ASSERT_EQ(pedidos.size(), 2u) << rotulo;
    EXPECT_EQ(pedidos[1].method, c.metodo) << rotulo;
    EXPECT_EQ(pedidos[1].target, c.caminho) << rotulo;
    EXPECT_EQ(pedidos[1].Header("partner-software-name"), "ProjetoOrvo") << rotulo;
    if (std::string(c.corpo).empty())
      EXPECT_EQ(pedidos[1].body, "") << rotulo;
    else
      EXPECT_EQ(C6JsonOrdenado(pedidos[1].body), C6JsonOrdenado(c.corpo)) << rotulo;
  }
}

TEST_F(C6Fixture, ProductionTakesItsOwnTokenAndHost) {
  server.Route("/producao/v1/bank_slips/*", C6SlipDoCaminho);
  boleto.Configuracoes().WebService().Ambiente = tawsProducao;
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  Titulo().NossoNumeroCorrespondente = "c6-1";
  Titulo().NossoNumeroCorrespondente = "c6-2";
  EXPECT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 3u) << "one token for both titles";
  EXPECT_EQ(pedidos[0].target, "/producao/v1/auth");
  EXPECT_EQ(pedidos[2].target, "/producao/v1/bank_slips/c6-2");
}

// ---- Reader ---------------------------------------------------------------------------------

struct C6LeituraFixture : C6Fixture {
  TRetornoEnvio_C6 leitor{boleto};
  bool Ler(TOrvoBoletoRetornoWS& ret, TOperacao operacao, int status, const std::string& corpo) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerRetorno(ret);
  }
};

TEST_F(C6LeituraFixture, DetailReplyReadsTheSlip) {
  TOrvoBoletoRetornoWS ret;
  EXPECT_TRUE(Ler(ret, tpConsultaDetalhe, 200, R"({"id":"c6-9","our_number":"0000000009","bar_code":"3369-1",
"digitable_line":"3369.0","billing_scheme":"1","due_date":"2025-03-05","amount":200.25,
"payments":[{"date":"2025-03-07","amount":201.5},{"date":"2025-03-09","amount":1}],
"emission_date":"2025-02-01T10:00:00","status":"PAID",
"interest":{"type":"P","value":1.5,"dead_line":2},
"fine":{"type":"V","value":4.25,"dead_line":1},
"discount":{"first":{"discount_type":"V","value":5,"dead_line":3},"third":{"value":1,"dead_line":1}},
"payer":{"name":"Pagador","tax_id":"11144477735","email":"p@example.com",
         "address":{"street":"Rua B","number":42,"city":"Recife","state":"PE","zip_code":"50000000"}}})"));
  const TOrvoBoletoTituloRet& t = ret.DadosRet().TituloRet();
  EXPECT_EQ(t.NossoNumeroCorrespondente, "c6-9");
  EXPECT_EQ(t.ResponsavelPelaEmissao, tbCliEmite);
  EXPECT_EQ(t.ValorDocumento, rtl::Currency(200.25));
  EXPECT_EQ(t.ValorAtual, 200.25);
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2025, 3, 7)) << "the first payment";
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(t.ValorPago, rtl::Currency(201.5));
  EXPECT_EQ(t.ValorRecebido, rtl::Currency(201.5));
  EXPECT_EQ(t.DataRegistro, rtl::EncodeDate(2025, 2, 1));
  EXPECT_EQ(t.EstadoTituloCobranca, "PAID");
  EXPECT_EQ(t.CodigoMoraJuros, cjTaxaMensal);
  EXPECT_EQ(t.ValorMoraJuros, rtl::Currency(1.5)) << "a rate keeps its decimals";
  EXPECT_EQ(t.DataMoraJuros, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(t.PercentualMulta, 4.25);
  EXPECT_TRUE(t.MultaValorFixo);
  EXPECT_EQ(t.ValorMulta, rtl::Currency(4.25));
  EXPECT_EQ(t.DataMulta, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.CodigoDesconto, cdValorFixo);
  EXPECT_EQ(t.ValorDesconto, rtl::Currency(5));
  EXPECT_EQ(t.DataDesconto, rtl::EncodeDate(2025, 3, 8));
  EXPECT_EQ(t.ValorDesconto2, rtl::Currency(0));
  EXPECT_EQ(t.ValorDesconto3, rtl::Currency(1));
  EXPECT_EQ(t.Sacado().Numero, "42");
  EXPECT_EQ(t.Sacado().Cidade, "Recife");
  EXPECT_EQ(t.Sacado().CEP, "50000000");
  EXPECT_EQ(t.Sacado().Email, "p@example.com");

  TOrvoBoletoRetornoWS outro;
  EXPECT_TRUE(Ler(outro, tpAltera, 200,
                  R"({"id":"c6-9","due_date":"2025-13-40","interest":{"type":"X","value":3},"fine":{"type":"?"},
"discount":{"second":{"value":2,"dead_line":1}}})"));
  const TOrvoBoletoTituloRet& o = outro.DadosRet().TituloRet();
  EXPECT_EQ(o.Vencimento, 0) << "no such date";
  EXPECT_EQ(o.CodigoMoraJuros, cjIsento);
  EXPECT_EQ(o.ValorMoraJuros, rtl::Currency(0));
  EXPECT_FALSE(o.MultaValorFixo);
  EXPECT_EQ(o.CodigoDesconto, cdPercentual);
  EXPECT_EQ(o.ValorDesconto2, rtl::Currency(2));
}

TEST_F(C6LeituraFixture, ErrorsAreRejectionsNeverSlips) {
  TOrvoBoletoRetornoWS problema;
  EXPECT_TRUE(Ler(problema, tpInclui, 400, R"({"status":400,"correlation_id":"corr-1","title":"Bad Request",
"type":"https://erros/validacao","detail":"due_date invalida","id":"nao-e-boleto"})"));
  ASSERT_EQ(problema.ListaRejeicao().Count(), 1);
  const TOrvoBoletoRejeicao& r = *problema.ListaRejeicao().GetObject(0);
  EXPECT_EQ(r.Codigo, "400");
  EXPECT_EQ(r.Versao, "Correlation_id:corr-1");
  EXPECT_EQ(r.Mensagem, "Bad Request");
  EXPECT_EQ(r.Campo, "https://erros/validacao");
  EXPECT_EQ(r.Ocorrencia, "due_date invalida");
  EXPECT_EQ(problema.DadosRet().TituloRet().NossoNumeroCorrespondente, "");

  TOrvoBoletoRetornoWS outroErro;
  EXPECT_TRUE(Ler(outroErro, tpInclui, 502, R"({"message":"gateway","id":"x"})"));
  ASSERT_EQ(outroErro.ListaRejeicao().Count(), 1);
  EXPECT_EQ(outroErro.ListaRejeicao().GetObject(0)->Codigo, "502");
  EXPECT_EQ(outroErro.ListaRejeicao().GetObject(0)->Mensagem, R"({"message":"gateway","id":"x"})");
  EXPECT_EQ(outroErro.DadosRet().IDBoleto().IDBoleto, "") << "an error body is not read as a slip";

  TOrvoBoletoRetornoWS vazio;
  EXPECT_FALSE(Ler(vazio, tpInclui, 201, ""));
  EXPECT_EQ(vazio.ListaRejeicao().Count(), 1);
  TOrvoBoletoRetornoWS cancelado;
  EXPECT_TRUE(Ler(cancelado, tpCancelar, 204, ""));
  EXPECT_EQ(cancelado.ListaRejeicao().Count(), 0);
  TOrvoBoletoRetornoWS html;
  EXPECT_ANY_THROW(Ler(html, tpInclui, 200, "<html></html>"));
}

TEST(C6LinhaDigitavel, PiecesOfTheTypedLine) {
  // 47 digits: positions 1-4 bank and currency, 5-9 and 11-17 beneficiary, 18-20 and 22-28 nosso
  // número, 29-30 carteira, 31 layout, 34-37 due-date factor, 38-47 amount.
  const std::string linha = "33691.23456 78901.234567 89015.346789 1 99990000098765";
  struct Caso {
    TLinhaDigitavelInfo info;
    const char* esperado;
  } casos[] = {{TLDNossoNumero, "4568901534"}, {TLDCodigoCarteira, "67"}, {TLDIdentificacaoLayout, "8"},
               {TLDCodigoCedente, "123457890123"}, {TLDFatorVencimento, "9999"}, {TLDValorDocumento, "987,65"}};
  for (const Caso& c : casos)
    EXPECT_EQ(TRetornoEnvio_C6::LinhaDigitavelExplodeInfo(linha, c.info), c.esperado) << static_cast<int>(c.info);
  EXPECT_EQ(TRetornoEnvio_C6::LinhaDigitavelExplodeInfo(std::string(37, '0') + "0000012345", TLDValorDocumento),
            "123,45");
}

// A typed line of other than 47 digits has no pieces where the layout puts them: every piece of it
// is refused naming the line (a cut one gave blanks and an amount of 0).
TEST(C6LinhaDigitavel, ALineOfOtherThan47DigitsIsRefused) {
  const std::string linha = "33691.23456 78901.234567 89015.346789 1 99990000098765";
  for (const std::string& errada : {linha.substr(0, linha.size() - 1), linha + "0", std::string()}) {
    for (TLinhaDigitavelInfo info : {TLDNossoNumero, TLDCodigoCarteira, TLDIdentificacaoLayout, TLDCodigoCedente,
                                     TLDFatorVencimento, TLDValorDocumento}) {
      const std::string erro =
          orvo::testing::ExceptionMessage([&] { TRetornoEnvio_C6::LinhaDigitavelExplodeInfo(errada, info); });
      EXPECT_NE(erro.find("esperados 47: \"" + errada + "\""), std::string::npos) << erro;
    }
  }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(C6Fixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/sandbox/v1/bank_slips", resposta);
    server.Route("/sandbox/v1/bank_slips/*", resposta);
  });
}

// A created status whose body has the slip's members only inside another object (an error list
// here) registered nothing: the title is left a rejection naming the members, with no bank id.
TEST_F(C6Fixture, ARegistrationReplyWithTheSlipsMembersOnlyInsideAnErrorRegistersNothing) {
  server.Route("/sandbox/v1/bank_slips/",
               C6Resposta(201, R"({"errors":[{"id":"E-17","our_number":"0000000123","message":"payer invalid"}]})"));
  TOrvoTitulo& t = Titulo();
  EXPECT_FALSE(boleto.Enviar());
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  ASSERT_EQ(r.ListaRejeicao().Count(), 1);
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, "201");
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem.rfind(
                "Retorno inválido do banco (sem id, our_number, digitable_line, bar_code), HTTP 201", 0),
            0u)
      << r.ListaRejeicao().GetObject(0)->Mensagem;
  EXPECT_EQ(t.NossoNumeroCorrespondente, "");
}

}  // namespace
}  // namespace orvo::boleto
