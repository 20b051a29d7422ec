// boleto/ws/ws_sicredi_v2_test.cpp — Sicredi's partner API against a stand-in over HTTPS: the
// password-grant token request, the headers, the request bodies written by hand from the API's
// member lists, the refusals before any request, the replies and the log without secrets.
#include "boleto/ws/ws_sicredi_v2.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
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

// The nosso número of the fixture's title as the bank's layout builds it: year 24, byte 2,
// sequence 00123 and its digit.
constexpr const char* kNossoNumeroSicrediV2 = "242001237";

// Both texts parsed and written again: equal members in equal order.
std::string JsonOrdenadoSicrediV2(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

// The registration reply in the bank's shape, naming the slip sent (its printed nosso número).
constexpr const char* kBoletoSicrediV2 =
    R"({"linhaDigitavel":"74891000000000000000000000000000000000000000000","nossoNumero":"242001237"})";

CannedResponse RespostaSicrediV2(int status, std::string corpo, std::string tipo = "application/json") {
  CannedResponse r = CannedResponse::Text(std::move(corpo), std::move(tipo));
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

struct SicrediV2Fixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoSicrediV2 antes = EnderecoSicrediV2();
  TOrvoBoleto boleto;
  int tokens = 0;
  std::string corpoToken;

  SicrediV2Fixture() {
    RegistrarBancos();
    EnderecoSicrediV2().Host = server.Url(LoopbackPort::Https, "");
    boleto.Banco().SetTipoCobranca(cobSicred);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Cooperado";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("0100");
    c.AgenciaDigito = "02";
    c.SetConta("54321");
    c.ContaDigito = "0";
    c.CodigoCedente = "12345";
    c.CedenteWS().ClientID = "cli-sicredi";
    c.CedenteWS().ClientSecret = "SEGREDO-V2";
    c.CedenteWS().Scope = "cobranca";
    c.CedenteWS().KeyUser = "CHAVE-API-V2";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.VersaoDF = "V2";
    w.Ambiente = tawsHomologacao;
    w.UseCertificateHTTP = false;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    // The token route checks the password grant exactly and counts its requests.
    auto token = [this](const RecordedRequest& r) {
      ++tokens;
      corpoToken = r.body;
      bool certo = r.method == "POST" && r.Header("Content-Type") == "application/x-www-form-urlencoded" &&
                   r.body.rfind("username=", 0) == 0 && r.FormField("username") == "cli-sicredi" &&
                   r.FormField("password") == boleto.Cedente().CedenteWS().ClientSecret &&
                   r.FormField("scope") == "cobranca" && r.FormField("grant_type") == "password" &&
                   r.Header("context") == "COBRANCA" && r.Header("x-api-key") == "CHAVE-API-V2" &&
                   r.Header("Authorization").empty();
      return certo ? RespostaSicrediV2(200, R"({"access_token":"TOKEN-V2-XYZ","expires_in":3600})")
                   : RespostaSicrediV2(400, R"({"error":"invalid_request"})");
    };
    server.Route("/sb/auth/openapi/token", token);
    server.Route("/auth/openapi/token", token);
  }
  ~SicrediV2Fixture() override { EnderecoSicrediV2() = antes; }

  TOrvoWebService& WS() { return boleto.Configuracoes().WebService(); }

  // A title of 1234.56 due 15/01/2025, issued 10/03/2024, sequence 123.
  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("1");
    t.DataDocumento = rtl::EncodeDate(2024, 3, 10);
    t.SetNossoNumero("123");
    t.SetVencimento(rtl::EncodeDate(2025, 1, 15));
    t.SetValorDocumento(1234.56);
    t.NumeroDocumento = "DOC1";
    t.SeuNumero = "SEU1";
    t.EspecieDoc = "NP";
    TOrvoSacado& s = t.Sacado();
    s.CNPJCPF = "123.456.789-09";
    s.NomeSacado = "José da Silva";
    s.Logradouro = "Rua das Flores";
    s.Numero = "10";
    s.Cidade = "Porto Alegre";
    s.UF = "RS";
    s.CEP = "90000-000";
    return t;
  }

  std::vector<RecordedRequest> Negocio() const {
    std::vector<RecordedRequest> pedidos;
    for (const RecordedRequest& r : server.Requests())
      if (r.Path().find("/token") == std::string::npos) pedidos.push_back(r);
    return pedidos;
  }
};

TEST_F(SicrediV2Fixture, RegistrationTokenHeadersBodyAndReply) {
  server.Route("/sb/cobranca/boleto/v1/boletos",
               RespostaSicrediV2(201, R"({"txid":"TX1","qrCode":"00020101PIX","linhaDigitavel":"74891.1","codigoBarras":"7489","cooperativa":"0100","posto":"02","nossoNumero":"242001237"})"));
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  TOrvoTitulo& t = Titulo();
  t.SetDiasDeProtesto(5);
  t.SetDiasDeNegativacao(10);
  t.TipoDesconto = tdPercentualAteDataInformada;
  t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
  t.ValorDesconto = 5;
  // Dated 1 January 2000: not a discount the bank takes.
  t.DataDesconto2 = rtl::EncodeDate(2000, 1, 1);
  t.ValorDesconto2 = 3;
  t.DataDesconto3 = rtl::EncodeDate(2025, 1, 12);
  t.ValorDesconto3 = 2.25;
  t.SetCodigoMora("B");
  t.ValorMoraJuros = 0.5;
  t.PercentualMulta = 2;
  TOrvoSacado& s = t.Sacado();
  s.Logradouro = "Avenida dos Trabalhadores Rurais do Vale Sul";  // 44 characters and a blank
  s.Logradouro += "X";
  s.Numero = "1234";
  s.Fone = "51999998888777";
  s.Email = "jose@example.com";
  s.SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
  s.SacadoAvalista().NomeAvalista = "Avalista SA";
  s.SacadoAvalista().Cidade = "Canoas";
  s.SacadoAvalista().CEP = "92000-000";
  t.Mensagem().SetText("  linha 1  \r\nlinha 2\r\n" + std::string(85, 'M') + "\r\nlinha 4\r\nlinha 5\r\nlinha 6");
  t.Informativo().SetText("i1\r\ni2\r\ni3\r\ni4\r\ni5\r\ni6");
  Titulo().SeuNumero = "SEU2";

  ASSERT_TRUE(boleto.Enviar());
  // One token for the whole send.
  EXPECT_EQ(tokens, 1) << corpoToken;
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 2u);
  const RecordedRequest& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/sb/cobranca/boleto/v1/boletos");
  EXPECT_EQ(p.Header("Accept"), "application/json");
  EXPECT_EQ(p.Header("Authorization"), "Bearer TOKEN-V2-XYZ");
  EXPECT_EQ(p.Header("x-api-key"), "CHAVE-API-V2");
  EXPECT_EQ(p.Header("posto"), "02");
  EXPECT_EQ(p.Header("cooperativa"), "0100");
  EXPECT_EQ(p.Header("codigoBeneficiario"), "");
  EXPECT_EQ(p.Header("Content-Type"), "application/json; charset=utf-8");
  const std::string esperado = R"({
    "tipoCobranca": "HIBRIDO", "codigoBeneficiario": "12345", "especieDocumento": "NOTA_PROMISSORIA",
    "nossoNumero": "242001237", "seuNumero": "SEU1", "dataVencimento": "2025-01-15",
    "diasProtestoAuto": 5, "diasNegativacaoAuto": 10, "valor": 1234.56,
    "tipoDesconto": "PERCENTUAL", "valorDesconto1": 5, "dataDesconto1": "2025-01-10",
    "valorDesconto3": 2.25, "dataDesconto3": "2025-01-12",
    "tipoJuros": "PERCENTUAL", "juros": 0.5, "multa": 2,
    "pagador": {"tipoPessoa": "PESSOA_FISICA", "documento": "12345678909", "nome": "José da Silva",
                "endereco": "Avenida dos Trabalhadores Rurais do,1234", "cidade": "Porto Alegre", "uf": "RS",
                "cep": "90000000", "telefone": "51999998888", "email": "jose@example.com"},
    "beneficiarioFinal": {"tipoPessoa": "PESSOA_JURIDICA", "documento": "11222333000181", "nome": "Avalista SA",
                          "cidade": "Canoas", "cep": "92000000"},
    "mensagens": ["linha 1", "linha 2", ")" + std::string(80, 'M') + R"(", "linha 4"],
    "informativos": ["i1", "i2", "i3", "i4", "i5"]})";
  EXPECT_EQ(JsonOrdenadoSicrediV2(p.body), JsonOrdenadoSicrediV2(esperado)) << p.body;
  EXPECT_EQ(nlohmann::json::parse(p.body)["pagador"]["endereco"].get<std::string>().size(), 40u);

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.HTTPResultCode, 201);
  EXPECT_EQ(r.Header().Operacao, tpInclui);
  EXPECT_EQ(r.JSONEnvio, p.body);
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, "7489");
  EXPECT_EQ(r.DadosRet().IDBoleto().LinhaDig, "74891.1");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, kNossoNumeroSicrediV2);
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "123");
  EXPECT_EQ(r.DadosRet().TituloRet().TxId, "TX1");
  EXPECT_EQ(t.QrCode().emv, "00020101PIX");
}

// Interest goes as a rate only for code "B"; a discount per day of early payment replaces the
// dated discounts; without interest no interest member is sent.
// The grant is a form body: a password holding "&", "+", "=" or a blank reaches the token service
// as typed (sent as it stands, the service would read another password).
TEST_F(SicrediV2Fixture, APasswordWithFormCharactersReachesTheTokenServiceAsTyped) {
  server.Route("/sb/cobranca/boleto/v1/boletos", RespostaSicrediV2(201, R"({"txid":"TX1","nossoNumero":"242001237"})"));
  boleto.Cedente().CedenteWS().ClientSecret = "a&b+c=d %e";
  Titulo();
  ASSERT_TRUE(boleto.Enviar()) << corpoToken;
  EXPECT_EQ(tokens, 1) << corpoToken;
  EXPECT_EQ(corpoToken, "username=cli-sicredi&password=a%26b%2Bc%3Dd%20%25e&scope=cobranca&grant_type=password");
}

TEST_F(SicrediV2Fixture, InterestTypeAndEarlyPaymentDiscount) {
  server.Route("/sb/cobranca/boleto/v1/boletos", RespostaSicrediV2(201, kBoletoSicrediV2));
  struct Caso {
    const char* codigoMora;
    double juros;
    double descontoAntDia;
    const char* tipoJuros;  // "" when not sent
    bool descontos;
  } casos[] = {{"A", 1.0, 0, "VALOR", true},
               {"", 1.0, 0, "VALOR", true},
               {"B", 1.0, 0, "PERCENTUAL", true},
               {"B", 0, 0, "", true},
               {"A", 1.0, 0.3, "VALOR", false}};
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    if (*c.codigoMora) t.SetCodigoMora(c.codigoMora);
    t.ValorMoraJuros = c.juros;
    t.ValorDescontoAntDia = c.descontoAntDia;
    t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
    t.ValorDesconto = 5;
    ASSERT_TRUE(boleto.Enviar()) << c.codigoMora;
    nlohmann::json corpo = nlohmann::json::parse(Negocio().at(0).body);
    std::string rotulo = std::string(c.codigoMora) + "/" + std::to_string(c.juros) + "/" + std::to_string(c.descontoAntDia);
    if (*c.tipoJuros) {
      EXPECT_EQ(corpo["tipoJuros"], c.tipoJuros) << rotulo;
    } else {
      EXPECT_FALSE(corpo.contains("tipoJuros")) << rotulo;
      EXPECT_FALSE(corpo.contains("juros")) << rotulo;
    }
    EXPECT_EQ(corpo.contains("valorDesconto1"), c.descontos) << rotulo;
    EXPECT_EQ(corpo.contains("tipoDesconto"), c.descontos) << rotulo;
    EXPECT_EQ(corpo.contains("descontoAtencipado"), !c.descontos) << rotulo;
    if (!c.descontos) {
      EXPECT_EQ(corpo["descontoAtencipado"], 0.3) << rotulo;
    }
    EXPECT_EQ(corpo["tipoCobranca"], "NORMAL");
    EXPECT_FALSE(corpo.contains("beneficiarioFinal"));
    EXPECT_FALSE(corpo.contains("mensagens"));
    EXPECT_FALSE(corpo["pagador"].contains("telefone"));
  }
}

TEST_F(SicrediV2Fixture, ChangesByOccurrencePathAndBody) {
  server.Route("/sb/cobranca/boleto/v1/boletos/*",
               RespostaSicrediV2(200, R"({"nossoNumero":"242001237","dataMovimento":"2024-05-10T14:03:22","situacao":"EM CARTEIRA","valorNominal":1234.56})"));
  WS().Operacao = tpAltera;
  struct Caso {
    TOrvoTipoOcorrencia tipo;
    TOrvoComplementoOcorrenciaOutrosDados complemento;
    const char* caminho;
    const char* corpo;
  } casos[] = {
      {TOrvoTipoOcorrencia::toRemessaConcederAbatimento, TCompDesconto, "/conceder-abatimento", R"({"valorAbatimento":12.5})"},
      {TOrvoTipoOcorrencia::toRemessaAlterarVencimento, TCompDesconto, "/data-vencimento", R"({"dataVencimento":"2025-01-15"})"},
      {TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados, TCompDesconto, "/desconto", R"({"valorDesconto1":5,"valorDesconto3":2})"},
      {TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados, TCompJurosDia, "/juros", R"({"valorOuPercentual":1.5})"},
      {TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados, TCompDataLimiteDesconto, "/data-desconto", R"({"data1":"2025-01-10","data3":"2025-01-12"})"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.tipo;
    t.OcorrenciaOriginal().ComplementoOutrosDados = c.complemento;
    t.ValorAbatimento = 12.5;
    t.ValorMoraJuros = 1.5;
    t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
    t.ValorDesconto = 5;
    t.DataDesconto3 = rtl::EncodeDate(2025, 1, 12);
    t.ValorDesconto3 = 2;
    ASSERT_TRUE(boleto.Enviar()) << c.caminho;
    RecordedRequest p = Negocio().at(0);
    EXPECT_EQ(p.method, "PATCH") << c.caminho;
    EXPECT_EQ(p.target, std::string("/sb/cobranca/boleto/v1/boletos/") + kNossoNumeroSicrediV2 + c.caminho);
    EXPECT_EQ(p.Header("codigoBeneficiario"), "12345") << c.caminho;
    EXPECT_EQ(JsonOrdenadoSicrediV2(p.body), JsonOrdenadoSicrediV2(c.corpo)) << c.caminho;
    const TOrvoBoletoTituloRet& r = t.RetornoWeb().DadosRet().TituloRet();
    EXPECT_EQ(r.NossoNumero, kNossoNumeroSicrediV2);
    EXPECT_EQ(r.DataMovimento, rtl::EncodeDate(2024, 5, 10));
    EXPECT_EQ(r.CodigoEstadoTituloCobranca, "1");
    EXPECT_EQ(r.ValorDocumento, Currency(1234.56));
  }
}

TEST_F(SicrediV2Fixture, WriteOffPatchesWithAnEmptyObject) {
  server.Route("/sb/cobranca/boleto/v1/boletos/*",
               RespostaSicrediV2(202, R"({"transactionId":"trx-9","statusComando":"MOVIMENTO_ENVIADO","tipoMensagem":"BAIXA","dataMovimento":"2024-05-10T14:03:22.5-03:00","nossoNumero":"242001237"})"));
  WS().Operacao = tpBaixa;
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = Negocio().at(0);
  EXPECT_EQ(p.method, "PATCH");
  EXPECT_EQ(p.target, std::string("/sb/cobranca/boleto/v1/boletos/") + kNossoNumeroSicrediV2 + "/baixa");
  EXPECT_EQ(p.body, "{}");
  EXPECT_EQ(p.Header("codigoBeneficiario"), "12345");
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "trx-9");
  EXPECT_EQ(r.DadosRet().TituloRet().CodigoEstadoTituloCobranca, "MOVIMENTO_ENVIADO");
  EXPECT_EQ(r.DadosRet().TituloRet().EstadoTituloCobranca, "BAIXA");
  EXPECT_EQ(r.DadosRet().TituloRet().DataBaixa, rtl::EncodeDate(2024, 5, 10));
  EXPECT_EQ(r.DadosRet().TituloRet().HoraBaixa, "14:03:22");
}

// Every refusal comes before any request, the token's included.
TEST_F(SicrediV2Fixture, RefusalsBeforeAnyRequest) {
  const std::string classe = "TBoletoW_Sicredi_APIV2";
  for (TOperacao op : {tpInclui, tpAltera, tpBaixa, tpConsulta, tpConsultaDetalhe}) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().AgenciaDigito = "1";
    WS().Operacao = op;
    WS().Filtro().indicadorSituacao = isbBaixado;
    if (op != tpConsulta) Titulo();
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: Agência necessidade de dois digitos!")
        << OperacaoBoletoToTexto(op);
  }
  boleto.Cedente().AgenciaDigito = "02";

  struct Caso {
    const char* caso;
    TOperacao operacao;
    TOrvoTipoOcorrencia tipo;
    TOrvoComplementoOcorrenciaOutrosDados complemento;
    bool descontos;
    const char* mensagem;
  } casos[] = {
      {"a portfolio change", tpAltera, TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados, TCompCarteiraCobranca, true,
       "Operação   RequisicaoAltera/Operação/tpAltera para ocorrência 31 - Complemento - 5 nao Implementado para este Banco"},
      {"a protest order", tpAltera, TOrvoTipoOcorrencia::toRemessaProtestar, TCompDesconto, true,
       "Operação  RequisicaoAltera/Operação/tpAltera para ocorrência 9 nao Implementado para este Banco"},
      {"a discount change without discounts", tpAltera, TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados,
       TCompDesconto, false,
       "Para requisições de alteração de desconto é necessário informar ao menos um dos campo de desconto!"},
      {"a discount-date change without discounts", tpAltera, TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados,
       TCompDataLimiteDesconto, false,
       " Para requisições de alteração de data desconto é necessário informar ao menos um dos campo de data desconto!"},
      {"a PIX charge", tpPIXCriar, TOrvoTipoOcorrencia::toRemessaRegistrar, TCompDesconto, true,
       "Operação PIX_CRIAR nao Implementado para este Banco"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    WS().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.tipo;
    t.OcorrenciaOriginal().ComplementoOutrosDados = c.complemento;
    if (c.descontos) {
      t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
      t.ValorDesconto = 5;
    }
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: " + classe + c.mensagem) << c.caso;
  }

  // The day query serves paid slips only, and both queries need the beneficiary code.
  boleto.ListadeBoletos().Clear();
  WS().Operacao = tpConsulta;
  WS().Filtro().indicadorSituacao = isbAberto;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: " + classe + " Informar somente situação baixados. ");
  WS().Filtro().indicadorSituacao = isbBaixado;
  boleto.Cedente().CodigoCedente = "";
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: " + classe + " Obrigatório informar o codigoCedente. ");
  WS().Operacao = tpConsultaDetalhe;
  Titulo();
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: Sicredi: o código do beneficiário (CodigoCedente) é obrigatório");
  EXPECT_TRUE(server.Requests().empty());
}

// A bank-issued slip still without its number has no id to put in the path: refused before
// any request instead of patching "/boletos//baixa".
TEST_F(SicrediV2Fixture, ASlipWithoutNumberIsRefused) {
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  for (TOperacao op : {tpAltera, tpBaixa, tpConsultaDetalhe}) {
    boleto.ListadeBoletos().Clear();
    WS().Operacao = op;
    Titulo().SetNossoNumero("0");
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
              "Erro: TBoletoW_Sicredi_APIV2 Obrigatório informar o nossoNumero. ")
        << OperacaoBoletoToTexto(op);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SicrediV2Fixture, AddressesByEnvironment) {
  server.Route("/cobranca/boleto/v1/boletos", RespostaSicrediV2(201, kBoletoSicrediV2));
  WS().Ambiente = tawsProducao;
  Titulo();
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(tokens, 1);
  EXPECT_EQ(Negocio().at(0).target, "/cobranca/boleto/v1/boletos");
  // The sandbox has no address: the token request cannot even be made.
  server.ClearRequests();
  WS().Ambiente = tawsSandBox;
  std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
  EXPECT_NE(erro.find("A URL SandBox não foi definida para o metodo"), std::string::npos) << erro;
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SicrediV2Fixture, OneSlipQueryReadsTheWholeSlip) {
  server.Route("/sb/cobranca/boleto/v1/boletos", RespostaSicrediV2(200, R"({
      "codigoBarras": "7489", "linhaDigitavel": "74891.1", "carteira": "SIMPLES", "seuNumero": "SEU1",
      "nossoNumero": "242001237", "pagador": {"nome": "José", "documento": "12345678909"},
      "dataEmissao": "2024-03-10", "dataVencimento": "2025-01-15", "dataPagamento": "2025-01-14T09:08:07",
      "valorNominal": 1234.56, "situacao": "Liquidado", "valorMulta": 2.5, "abatimento": 1, "juros": 0.33,
      "diasProtesto": 5, "txId": "TX9", "codigoQrCode": "0002PIX",
      "descontos": [{"valorDesconto": 1, "dataLimite": "2025-01-01"}, {"valorDesconto": 2, "dataLimite": "2025-01-02"},
                    {"valorDesconto": 3, "dataLimite": "2025-01-03"}, {"valorDesconto": 4, "dataLimite": "2025-01-04"}],
      "dadosLiquidacao": {"valor": 1240.12345, "juros": 5.5, "abatimento": 0, "data": "2025-01-14T10:11:12",
                          "desconto": 0.25, "multa": 0.1},
      "dataPrevisaoPagamento": "2025-01-16"})"));
  WS().Operacao = tpConsultaDetalhe;
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = Negocio().at(0);
  EXPECT_EQ(p.method, "GET");
  EXPECT_EQ(p.target, std::string("/sb/cobranca/boleto/v1/boletos?codigoBeneficiario=12345&nossoNumero=") +
                          kNossoNumeroSicrediV2);
  EXPECT_EQ(p.body, "");
  EXPECT_EQ(p.Header("codigoBeneficiario"), "");
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  const TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, kNossoNumeroSicrediV2);
  EXPECT_EQ(tr.NossoNumeroCorrespondente, "123");
  EXPECT_EQ(tr.Carteira, "SIMPLES");
  EXPECT_EQ(tr.Sacado().NomeSacado, "José");
  EXPECT_EQ(tr.DataRegistro, rtl::EncodeDate(2024, 3, 10));
  EXPECT_EQ(tr.Vencimento, rtl::EncodeDate(2025, 1, 15));
  EXPECT_EQ(tr.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(tr.CodigoEstadoTituloCobranca, "6");
  EXPECT_EQ(tr.PercentualMulta, 2.5);
  EXPECT_EQ(tr.DiasDeProtesto, 5);
  EXPECT_EQ(tr.EMV, "0002PIX");
  // Four discounts: the fourth has no place.
  EXPECT_EQ(tr.ValorDesconto2, Currency(2));
  EXPECT_EQ(tr.DataDesconto3, rtl::EncodeDate(2025, 1, 3));
  EXPECT_EQ(tr.ValorDesconto3, Currency(3));
  // Paid: the settlement data over the slip's own.
  EXPECT_EQ(tr.ValorPago, Currency::DeEscalado(12401234));
  EXPECT_EQ(tr.ValorMoraJuros, Currency(5.5));
  EXPECT_EQ(tr.ValorDesconto, Currency(0.25));
  EXPECT_EQ(tr.ValorMulta, Currency(0.1));
  EXPECT_EQ(tr.DataBaixa, rtl::EncodeDate(2025, 1, 14));
  EXPECT_EQ(tr.HoraBaixa, "10:11:12");
  EXPECT_EQ(tr.DataCredito, rtl::EncodeDate(2025, 1, 16));
  EXPECT_EQ(t.QrCode().emv, "0002PIX");
}

TEST_F(SicrediV2Fixture, SlipStatesAndTheirCodes) {
  WS().Operacao = tpConsultaDetalhe;
  struct Caso {
    const char* situacao;
    const char* codigo;
    bool liquidacao;   // the settlement data read
    bool baixa;        // the write-off date read from "dataBaixa"
  } casos[] = {{"EM CARTEIRA", "1", false, false},        {"vencido", "1", false, false},
               {"BAIXADO POR SOLICITACAO", "7", false, true}, {"liquidado", "6", true, false},
               {"PROTESTADO", "", false, false}};
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.Route("/sb/cobranca/boleto/v1/boletos",
                 RespostaSicrediV2(200, std::string(R"({"nossoNumero":"242001237","situacao":")") + c.situacao +
                                            R"(","dataBaixa":"2025-02-01T08:00:00","dadosLiquidacao":{"valor":10}})"));
    TOrvoTitulo& t = Titulo();
    ASSERT_TRUE(boleto.Enviar()) << c.situacao;
    const TOrvoBoletoTituloRet& tr = t.RetornoWeb().DadosRet().TituloRet();
    EXPECT_EQ(tr.CodigoEstadoTituloCobranca, c.codigo) << c.situacao;
    EXPECT_EQ(tr.ValorPago, c.liquidacao ? Currency(10) : Currency()) << c.situacao;
    EXPECT_EQ(tr.DataBaixa, c.baixa ? rtl::EncodeDate(2025, 2, 1) : 0) << c.situacao;
    EXPECT_EQ(tr.HoraBaixa, c.baixa ? "08:00:00" : "") << c.situacao;
  }
}

TEST_F(SicrediV2Fixture, DayQueryPagesAndSettlementTypes) {
  server.Route("/sb/cobranca/boleto/v1/boletos/liquidados/dia", RespostaSicrediV2(200, R"({"hasNext": true, "items": [
      {"nossoNumero": "000001234", "dataPagamento": "2024-05-10T14:03:22", "seuNumero": "A", "valor": 100.5,
       "valorLiquidado": 101.75, "jurosLiquido": 1.25, "descontoLiquido": 0, "multaLiquida": 0.5,
       "abatimentoLiquido": 0, "tipoLiquidacao": "pix"},
      {"nossoNumero": "000001235", "dataPagamento": "2024-05-10", "tipoLiquidacao": "REDE"},
      {"nossoNumero": "0000012356", "tipoLiquidacao": "Cartorio"}]})"));
  WS().Operacao = tpConsulta;
  WS().Filtro().indicadorSituacao = isbBaixado;
  WS().Filtro().dataMovimento().DataInicio = rtl::EncodeDate(2024, 5, 10);
  WS().Filtro().indiceContinuidade = 2;
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = Negocio().at(0);
  EXPECT_EQ(p.method, "GET");
  EXPECT_EQ(p.target, "/sb/cobranca/boleto/v1/boletos/liquidados/dia?codigoBeneficiario=12345&dia=10/05/2024&pagina=2");

  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_TRUE(lista.GetObject(0)->indicadorContinuidade);
  EXPECT_FALSE(lista.GetObject(1)->indicadorContinuidade);
  EXPECT_FALSE(lista.GetObject(2)->indicadorContinuidade);
  const TOrvoBoletoTituloRet& a = lista.GetObject(0)->DadosRet().TituloRet();
  EXPECT_EQ(a.NossoNumero, "000001234");
  EXPECT_EQ(a.NossoNumeroCorrespondente, "123");
  EXPECT_EQ(a.DataBaixa, rtl::EncodeDate(2024, 5, 10));
  EXPECT_EQ(a.DataCredito, rtl::EncodeDate(2024, 5, 10));
  EXPECT_EQ(a.HoraBaixa, "14:03:22");
  EXPECT_EQ(a.ValorAtual, 100.5);
  EXPECT_EQ(a.ValorDocumento, Currency(100.5));
  EXPECT_EQ(a.ValorPago, Currency(101.75));
  EXPECT_EQ(a.ValorRecebido, Currency(101.75));
  EXPECT_EQ(a.ValorMoraJuros, Currency(1.25));
  EXPECT_EQ(a.ValorOutrosCreditos, Currency(0.5));
  EXPECT_EQ(a.Mensagem().Text().substr(0, 3), "pix");
  struct Caso {
    int indice;
    const char* estado;
    const char* codigo;
  } casos[] = {{0, "Liquidado via pix", "PX"}, {1, "Liquidado via rede sicredi", "06"}, {2, "CARTORIO", "99"}};
  for (const Caso& c : casos) {
    const TOrvoBoletoTituloRet& tr = lista.GetObject(c.indice)->DadosRet().TituloRet();
    EXPECT_EQ(tr.EstadoTituloCobranca, c.estado) << c.indice;
    EXPECT_EQ(tr.CodigoEstadoTituloCobranca, c.codigo) << c.indice;
  }
  EXPECT_EQ(lista.GetObject(1)->DadosRet().TituloRet().HoraBaixa, "");
  EXPECT_EQ(lista.GetObject(2)->DadosRet().TituloRet().NossoNumeroCorrespondente, "");

  // The beneficiary code is percent-encoded in the query; the first page sends no "pagina".
  server.ClearRequests();
  boleto.Cedente().CodigoCedente = "12 3/4";
  WS().Filtro().indiceContinuidade = 0;
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(Negocio().at(0).target,
            "/sb/cobranca/boleto/v1/boletos/liquidados/dia?codigoBeneficiario=12%203%2F4&dia=10/05/2024");
}

// The bank's errors become rejections; a reply without a body or that is no JSON says why.
TEST_F(SicrediV2Fixture, ErrorRepliesBecomeRejections) {
  struct Rejeicao {
    const char* codigo;
    const char* versao;
    const char* mensagem;
    const char* ocorrencia;
  };
  struct Caso {
    const char* caso;
    int status;
    const char* corpo;
    const char* tipo;
    std::vector<Rejeicao> rejeicoes;
  } casos[] = {
      {"error object", 400, R"({"error":"Bad Request","message":"nossoNumero invalido","status":400})",
       "application/json", {{"400", "Bad Request", "nossoNumero invalido", ""}}},
      {"list of errors", 422, R"({"erros":[{"status":"422","message":"campo a"},{"status":"422","message":"campo b"}]})",
       "application/json", {{"422", "", "campo a", ""}, {"422", "", "campo b", ""}}},
      {"empty not found", 404, "", "application/json",
       {{"404", "", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.", ""}}},
      {"empty unavailable", 503, "", "application/json",
       {{"503", "ERRO INTERNO SICREDI",
         "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.",
         "ERRO INTERNO nos servidores do Sicredi."}}},
      // The reader's account, then the page's own words with the status.
      {"html page", 502, "<html><body>Bad Gateway</body></html>", "text/html",
       {{"502", "", "Resposta do Webservices não é um JSON Válido", ""}, {"502", "", "HTTP 502 Erro: Bad Gateway", ""}}},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.Route("/sb/cobranca/boleto/v1/boletos", RespostaSicrediV2(c.status, c.corpo, c.tipo));
    TOrvoTitulo& t = Titulo();
    EXPECT_FALSE(boleto.Enviar()) << c.caso;
    const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, c.status) << c.caso;
    ASSERT_EQ(r.ListaRejeicao().Count(), static_cast<int>(c.rejeicoes.size())) << c.caso;
    for (size_t i = 0; i < c.rejeicoes.size(); ++i) {
      const TOrvoBoletoRejeicao& rej = *r.ListaRejeicao().GetObject(static_cast<int>(i));
      EXPECT_EQ(rej.Codigo, c.rejeicoes[i].codigo) << c.caso;
      EXPECT_EQ(rej.Versao, c.rejeicoes[i].versao) << c.caso;
      EXPECT_EQ(rej.Mensagem, c.rejeicoes[i].mensagem) << c.caso;
      EXPECT_EQ(rej.Ocorrencia, c.rejeicoes[i].ocorrencia) << c.caso;
    }
  }
}

TEST_F(SicrediV2Fixture, DayQueryErrors) {
  WS().Operacao = tpConsulta;
  WS().Filtro().indicadorSituacao = isbBaixado;
  // An empty 400: the transport's own account of the failure.
  server.Route("/sb/cobranca/boleto/v1/boletos/liquidados/dia", RespostaSicrediV2(400, ""));
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  const TOrvoBoletoRejeicao& vazio = *boleto.ListaConsultaRetornoWeb().GetObject(0)->ListaRejeicao().GetObject(0);
  EXPECT_EQ(vazio.Codigo, "400");
  EXPECT_EQ(vazio.Mensagem.rfind("HTTP_Code=400", 0), 0u) << vazio.Mensagem;
  // An error object names its code under "code".
  server.Route("/sb/cobranca/boleto/v1/boletos/liquidados/dia",
               RespostaSicrediV2(401, R"({"error":"Unauthorized","code":"401","message":"token expirado","items":[{}]})"));
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  const TOrvoBoletoRetornoWS& r = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  ASSERT_EQ(r.ListaRejeicao().Count(), 1);
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, "401");
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Versao, "Unauthorized");
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem, "token expirado");
}

TEST_F(SicrediV2Fixture, TheLogHoldsNoSecret) {
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  server.Route("/sb/cobranca/boleto/v1/boletos", RespostaSicrediV2(201, kBoletoSicrediV2));
  Titulo();
  ASSERT_TRUE(boleto.Enviar());
  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  // The token request is logged (the grant's user name masked with the rest of its credentials).
  ASSERT_NE(log.str().find("username=***&password=***&scope=cobranca"), std::string::npos) << log.str();
  for (const char* segredo : {"SEGREDO-V2", "CHAVE-API-V2", "TOKEN-V2-XYZ"})
    EXPECT_EQ(log.str().find(segredo), std::string::npos) << segredo << "\n" << log.str();
}

TEST(SicrediV2Regras, PayerAddressCorrespondentNumberAndReplyDates) {
  struct {
    const char* rua;
    const char* numero;
    const char* endereco;
  } enderecos[] = {{"  Rua A  ", " 10 ", "Rua A,10"},
                   {"Avenida dos Trabalhadores Rurais do Vale SulX", "1234", "Avenida dos Trabalhadores Rurais do,1234"},
                   {"Rua das Acácias Amarelas do Bairro Alto", "12", "Rua das Acácias Amarelas do Bairro Al,12"}};
  for (const auto& c : enderecos) EXPECT_EQ(EnderecoPagadorSicrediV2(c.rua, c.numero), c.endereco) << c.rua;

  struct {
    const char* nn;
    bool completo;
    const char* correspondente;
  } numeros[] = {{"000001234", false, "123"}, {"000001234", true, "1234"}, {"000000000", false, "0"},
                 {"0000012345", false, ""},   {"", false, ""}};
  for (const auto& c : numeros)
    EXPECT_EQ(NossoNumeroCorrespondenteSicrediV2(c.nn, c.completo), c.correspondente) << c.nn << c.completo;

  struct {
    const char* texto;
    TDateTime data;
    const char* hora;
  } datas[] = {{"2024-05-10T14:03:22", rtl::EncodeDate(2024, 5, 10), "14:03:22"},
               {"2024-05-10T14:03:22.123-03:00", rtl::EncodeDate(2024, 5, 10), "14:03:22"},
               {"2024-05-10", rtl::EncodeDate(2024, 5, 10), ""},
               {"2024-02-30", 0, ""},
               {"", 0, ""},
               {"10/05/2024", 0, ""}};
  for (const auto& c : datas) {
    EXPECT_EQ(DataSicrediV2(c.texto), c.data) << c.texto;
    EXPECT_EQ(HoraSicrediV2(c.texto), c.hora) << c.texto;
  }

  EXPECT_EQ(EspecieSicrediV2("DR"), "DUPLICATA_RURAL");
  EXPECT_EQ(EspecieSicrediV2("P"), "CARTAO_CREDITO");
  EXPECT_EQ(EspecieSicrediV2("DM"), "DUPLICATA_MERCANTIL_INDICACAO");
  EXPECT_EQ(EspecieSicrediV2("np"), "DUPLICATA_MERCANTIL_INDICACAO");
}

TEST(SicrediV2Selecao, VersionTwoSelectsThePartnerApi) {
  for (const char* versao : {"V2", "v2", "2"}) {
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(cobSicred);
    boleto.Configuracoes().WebService().VersaoDF = versao;
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(cobSicred);
    EXPECT_EQ(ws.BoletoWSClass().NomeClasse(), "TBoletoW_Sicredi_APIV2") << versao;
    EXPECT_EQ(ws.RetornoBanco()->NomeClasse(), "TRetornoEnvio_Sicredi_APIV2") << versao;
  }
}

TEST_F(SicrediV2Fixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(
      boleto, [&](const CannedResponse& r) { server.Route("/*", r); },
      {teste::RespostaDeOutroTitulo(R"({"nossoNumero":"31415926","linhaDigitavel":"74891","txid":"t"})"),
       teste::RespostaComNossoNumeroDeOutroTipo(R"({"nossoNumero":{"n":"123"},"linhaDigitavel":"74891"})")});
}

}  // namespace
}  // namespace orvo::boleto
