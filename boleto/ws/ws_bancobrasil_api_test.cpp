// boleto/ws/ws_bancobrasil_api_test.cpp — Banco do Brasil's collection API against stand-in token
// and API services over HTTPS with a client certificate: request bodies compared with bodies
// written by hand, paths, queries and headers per operation, refusals before any request, the
// replies read into the reply model, and the log without secrets.
#include "boleto/ws/ws_bancobrasil_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "boleto/ws_log.h"
#include "foundation/util_bytes.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kChaveAppBB = "ChaveAppBB987";
constexpr const char* kSegredoBB = "bb-segredo-42";
constexpr const char* kTokenBB = "T1-token-bb";
constexpr const char* kNossoNumeroBB = "00012345670000000042";

// Both texts parsed and written again: the same members, values and member order.
std::string JsonOrdenadoBB(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

CannedResponse RespostaBB(int status, std::string corpo) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

struct BancoBrasilAPIFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoBancoBrasilAPI antes = EnderecoBancoBrasilAPI();
  TOrvoBoleto boleto;
  int tokens = 0;
  std::string erroToken;
  // A reply naming the slip (its number, its contract and its state), as each operation's does.
  CannedResponse resposta = RespostaBB(
      200, R"({"numero":"00012345670000000042","id":"00012345670000000042","numeroContratoCobranca":"19581316",)"
           R"("codigoEstadoTituloCobranca":1})");

  BancoBrasilAPIFixture() {
    EnderecoBancoBrasilAPI().URLOAuthSandBox = server.Url(LoopbackPort::HttpsClientCert, "");
    EnderecoBancoBrasilAPI().URLHomologacao = server.Url(LoopbackPort::HttpsClientCert, "");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoDoBrasilAPI);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa";
    c.SetAgencia("0452");
    c.AgenciaDigito = "5";
    c.SetConta("123456");
    c.ContaDigito = "6";
    c.Convenio = "1234567";
    c.Modalidade = "19";
    c.CedenteWS().ClientID = "bb-cli";
    c.CedenteWS().ClientSecret = kSegredoBB;
    c.CedenteWS().Scope = "cobrancas.boletos-requisicao cobrancas.boletos-info";
    c.CedenteWS().KeyUser = kChaveAppBB;
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.UseCertificateHTTP = true;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.ArquivoCRT = (testing::TestPkiDir() / "plain.pem").string();
    w.ArquivoKEY = (testing::TestPkiDir() / "plain.key").string();
    server.Route("/oauth/token", [this](const RecordedRequest& r) {
      ++tokens;
      std::string basic = "Basic " + foundation::EncodeBase64(std::string("bb-cli:") + kSegredoBB);
      if (r.method != "POST") erroToken += "método " + r.method + "; ";
      if (r.Header("Content-Type") != "application/x-www-form-urlencoded") erroToken += "tipo " + r.Header("Content-Type") + "; ";
      // The form as the token service reads it: the scope's blank percent-encoded.
      if (r.body != "grant_type=client_credentials&scope=cobrancas.boletos-requisicao%20cobrancas.boletos-info" ||
          r.FormField("scope") != "cobrancas.boletos-requisicao cobrancas.boletos-info")
        erroToken += "corpo " + r.body + "; ";
      if (r.Header("Authorization") != basic) erroToken += "basic " + r.Header("Authorization") + "; ";
      if (r.client_certificate_subject.empty()) erroToken += "sem certificado; ";
      if (!erroToken.empty()) return RespostaBB(400, R"({"error_description":"pedido de token inesperado"})");
      return RespostaBB(200, std::string(R"({"access_token":")") + kTokenBB + R"(","expires_in":3600})");
    });
    server.Route("/cobrancas/v2/*", [this](const RecordedRequest&) { return resposta; });
  }
  ~BancoBrasilAPIFixture() override { EnderecoBancoBrasilAPI() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("17");
    t.SetNossoNumero("42");
    t.NumeroDocumento = "NF1";
    t.SetVencimento(rtl::EncodeDate(2025, 3, 10));
    t.SetValorDocumento(98.07);
    t.Sacado().NomeSacado = "Pagador";
    t.Sacado().CNPJCPF = "111.444.777-35";
    return t;
  }
  void Operacao(TOperacao op) { boleto.Configuracoes().WebService().Operacao = op; }
  // The business requests (the token requests left out).
  std::vector<RecordedRequest> PedidosAPI() const {
    std::vector<RecordedRequest> api;
    for (const RecordedRequest& r : server.Requests())
      if (r.Path() != "/oauth/token") api.push_back(r);
    return api;
  }
  // The body the writer builds for the current operation and the title, without sending.
  std::string Corpo(TOrvoTitulo& t) {
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(boleto.Banco().TipoCobranca());
    ws.BoletoWSClass().FTitulo = &t;
    return ws.BoletoWSClass().GerarRemessa();
  }
};

TEST_F(BancoBrasilAPIFixture, RegistrationBodyPathHeadersAndOneTokenForTwoTitles) {
  boleto.KeySoftwareHouse = "11222333000181";
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  TOrvoTitulo& t = Titulo();
  t.EspecieDoc = "DM";
  t.NumeroDocumento = "nf-123/ação";
  t.DataLimitePagto = rtl::EncodeDate(2025, 4, 9);
  t.Mensagem().Add("pagar ate o vencimento");
  t.Mensagem().Add("obrigado");
  t.DataDesconto = rtl::EncodeDate(2025, 3, 5);
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 5.5;
  t.DataDesconto2 = rtl::EncodeDate(2025, 3, 7);
  t.TipoDesconto2 = tdPercentualAteDataInformada;
  t.ValorDesconto2 = 2.5;
  t.ValorMoraJuros = 1.5;
  t.CodigoMoraJuros = cjTaxaMensal;
  t.DataMulta = rtl::EncodeDate(2025, 3, 11);
  t.PercentualMulta = 2;
  t.Sacado().Logradouro = "Rua A";
  t.Sacado().Numero = "100";
  t.Sacado().CEP = "01310-100";
  t.Sacado().Cidade = "São Paulo";
  t.Sacado().Bairro = "Centro";
  t.Sacado().UF = "SP";
  t.Sacado().SacadoAvalista().CNPJCPF = "12.345.678/0001-95";
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
  Titulo();
  resposta = RespostaBB(
      200,
      R"({"numero":"00012345670000000042","numeroCarteira":17,"numeroVariacaoCarteira":19,"codigoCliente":704950143,)"
      R"("linhaDigitavel":"00190000090123456700000000042178100000009807","codigoBarraNumerico":"00191100000009807000000001234567000000004217",)"
      R"("numeroContratoCobranca":19581316,"qrCode":{"url":"qrcodepix.bb.com.br/x","txId":"TX1","emv":"000201"}})");

  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(erroToken, "");
  EXPECT_EQ(tokens, 1);
  std::vector<RecordedRequest> pedidos = PedidosAPI();
  ASSERT_EQ(pedidos.size(), 2u);
  for (const RecordedRequest& p : pedidos) {
    EXPECT_EQ(p.method, "POST");
    EXPECT_EQ(p.target, std::string("/cobrancas/v2/boletos?gw-dev-app-key=") + kChaveAppBB);
    EXPECT_EQ(p.Header("Authorization"), std::string("Bearer ") + kTokenBB);
    EXPECT_EQ(p.Header("Accept"), "application/json");
    EXPECT_EQ(p.Header("Content-Type"), "application/json");
    EXPECT_EQ(p.Header("KeyUser"), "");
    EXPECT_NE(p.client_certificate_subject, "");
    int parceiro = 0;
    for (const std::string& linha : p.header_lines)
      if (linha.rfind("x-bb-portal-devx-cnpj-parceiro:", 0) == 0) ++parceiro;
    EXPECT_EQ(parceiro, 1);
    EXPECT_EQ(p.Header("x-bb-portal-devx-cnpj-parceiro"), "11222333000181");
  }
  EXPECT_EQ(JsonOrdenadoBB(pedidos[0].body), JsonOrdenadoBB(R"({
    "numeroConvenio": 1234567, "numeroCarteira": 17, "numeroVariacaoCarteira": 19, "codigoModalidade": 1,
    "dataEmissao": "30.12.1899", "dataVencimento": "10.03.2025", "valorOriginal": 98.07, "valorAbatimento": 0,
    "quantidadeDiasProtesto": 0, "indicadorAceiteTituloVencido": "S", "numeroDiasLimiteRecebimento": 30,
    "codigoAceite": "N", "codigoTipoTitulo": 2, "descricaoTipoTitulo": "DM",
    "indicadorPermissaoRecebimentoParcial": "N", "campoUtilizacaoBeneficiario": "NF-123AÃO",
    "numeroTituloBeneficiario": "NF-123/AçãO", "numeroTituloCliente": "00012345670000000042",
    "mensagemBloquetoOcorrencia": "PAGAR ATE O VENCIMENTO\r\nOBRIGA",
    "desconto": {"tipo": 1, "dataExpiracao": "05.03.2025", "valor": 5.5},
    "segundoDesconto": {"tipo": 2, "dataExpiracao": "07.03.2025", "porcentagem": 2.5},
    "jurosMora": {"tipo": 2, "porcentagem": 1.5},
    "multa": {"tipo": 2, "data": "11.03.2025", "porcentagem": 2.0},
    "pagador": {"tipoInscricao": 1, "numeroInscricao": 11144477735, "nome": "Pagador", "endereco": "Rua A 100",
                "cep": 1310100, "cidade": "São Paulo", "bairro": "Centro", "uf": "SP"},
    "beneficiarioFinal": {"tipoInscricao": 2, "numeroInscricao": 12345678000195, "nome": "Avalista"},
    "indicadorPix": "S"})"));
  // The amount goes out as the decimal of the fixed-point value.
  EXPECT_NE(pedidos[0].body.find("\"valorOriginal\":98.07,"), std::string::npos) << pedidos[0].body;
  // The interest code the bank needs is left on the title.
  EXPECT_EQ(t.CodigoMora(), "2");

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.HTTPResultCode, 200);
  EXPECT_EQ(r.JSONEnvio, pedidos[0].body);
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, kNossoNumeroBB);
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, "00191100000009807000000001234567000000004217");
  const TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  EXPECT_EQ(tr.LinhaDig, "00190000090123456700000000042178100000009807");
  EXPECT_EQ(tr.NossoNumero, kNossoNumeroBB);
  EXPECT_EQ(tr.NossoNumeroCorrespondente, "42");
  EXPECT_EQ(tr.Carteira, "17");
  EXPECT_EQ(tr.Modalidade, 19);
  EXPECT_EQ(tr.CodigoCliente, "704950143");
  EXPECT_EQ(tr.Contrato, "19581316");
  EXPECT_EQ(tr.TxId, "TX1");
  EXPECT_EQ(t.QrCode().emv, "000201");
}

TEST_F(BancoBrasilAPIFixture, ProtestDaysWorkingThreeToFiveAnyTypeSixToTwentyNineAndFixedSteps) {
  const std::string recusa = "Erro: TBoletoW_BancoBrasil_API TipoDiasProtesto ou DataProtesto inválido.\r\n"
                             "Para DiasUteis: deve ser entre 3 e 5.\r\n"
                             "Para DiasCorridos: deve ser 6..29, 35, 40 ou 45.\r\n" +
                             EnderecoBancoBrasilAPI().URLDocumentacao;
  struct Caso {
    TOrvoTipoDiasIntrucao tipo;
    int dias;
    bool aceito;
  } casos[] = {{diUteis, 4, true},     {diCorridos, 4, false}, {diUteis, 10, true},  {diCorridos, 10, true},
               {diCorridos, 30, false}, {diUteis, 2, false},   {diCorridos, 29, true}, {diCorridos, 35, true},
               {diUteis, 45, true},     {diCorridos, 46, false}};
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    t.SetTipoDiasProtesto(c.tipo);
    t.SetDiasDeProtesto(c.dias);
    ASSERT_GT(t.DataProtesto(), 0);
    if (c.aceito) {
      ASSERT_TRUE(boleto.Enviar()) << c.dias;
      EXPECT_EQ(nlohmann::json::parse(PedidosAPI().at(0).body)["quantidadeDiasProtesto"], c.dias);
    } else {
      EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), recusa) << c.dias;
      EXPECT_TRUE(server.Requests().empty()) << c.dias;
    }
  }
}

// A portfolio or variation with anything but digits is refused before any request: its digits
// alone were sent, another portfolio ("1A" went as 1).
TEST_F(BancoBrasilAPIFixture, APortfolioOrVariationThatIsNoNumberSendsNothing) {
  const struct {
    const char* carteira;
    const char* modalidade;
    const char* erro;
  } casos[] = {{"1A", "19", "Carteira (1A) não é um número"}, {"17", "19-A", "Modalidade (19-A) não é um número"}};
  for (const auto& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    Titulo().SetCarteira(c.carteira);
    boleto.Cedente().Modalidade = c.modalidade;
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: " + boleto.Banco().Nome() + ": " + c.erro);
    EXPECT_TRUE(PedidosAPI().empty()) << c.carteira;
  }
}

TEST_F(BancoBrasilAPIFixture, EachOperationItsMethodPathQueryAndBody) {
  const std::string k = std::string("?gw-dev-app-key=") + kChaveAppBB;
  const std::string n = std::string("/cobrancas/v2/boletos/") + kNossoNumeroBB;
  const std::string convenio = R"({"numeroConvenio":1234567})";
  struct Caso {
    TOperacao op;
    std::string metodo, alvo, corpo;
  } casos[] = {
      {tpBaixa, "POST", n + "/baixar" + k, convenio},
      {tpConsultaDetalhe, "GET", n + k + "&numeroConvenio=1234567", ""},
      {tpPIXCriar, "POST", n + "/gerar-pix" + k, convenio},
      {tpPIXCancelar, "POST", n + "/cancelar-pix" + k, convenio},
      {tpPIXConsultar, "GET", n + "/pix" + k + "&numeroConvenio=1234567", ""},
      {tpAltera, "PATCH", n + k,
       R"({"numeroConvenio":1234567,"indicadorNovaDataVencimento":"S","alteracaoData":{"novaDataVencimento":"10.03.2025"}})"},
  };
  TOrvoTitulo& t = Titulo();
  t.OcorrenciaOriginal().Tipo = toRemessaAlterarVencimento;
  for (const Caso& c : casos) {
    server.ClearRequests();
    Operacao(c.op);
    ASSERT_TRUE(boleto.Enviar()) << c.alvo;
    RecordedRequest p = PedidosAPI().at(0);
    EXPECT_EQ(p.method, c.metodo) << c.alvo;
    EXPECT_EQ(p.target, c.alvo);
    if (c.corpo.empty())
      EXPECT_EQ(p.body, "") << c.alvo;
    else
      EXPECT_EQ(JsonOrdenadoBB(p.body), JsonOrdenadoBB(c.corpo)) << c.alvo;
  }

  // A key typed with query characters cannot add parameters of its own.
  server.ClearRequests();
  boleto.Cedente().CedenteWS().KeyUser = "k&x=1 /";
  Operacao(tpConsultaDetalhe);
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(PedidosAPI().at(0).target, n + "?gw-dev-app-key=k%26x%3D1%20%2F&numeroConvenio=1234567");
}

TEST_F(BancoBrasilAPIFixture, OperationsOutsideTheApiAreRefusedBeforeAnyRequest) {
  Titulo();
  for (auto [op, texto] : {std::pair{tpCancelar, "CANCELAR_BOLETO"}, std::pair{tpTicket, "GERA_TICKET"}}) {
    Operacao(op);
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
              std::string("Erro: TBoletoW_BancoBrasil_APIOperação ") + texto + " nao Implementado para este Banco");
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BancoBrasilAPIFixture, ChangeBodiesByOccurrence) {
  Operacao(tpAltera);
  struct Caso {
    TOrvoTipoOcorrencia tipo;
    std::function<void(TOrvoTitulo&)> prepara;
    std::string corpo;
  } casos[] = {
      {toRemessaConcederAbatimento, [](TOrvoTitulo& t) { t.ValorAbatimento = 10.25; },
       R"({"numeroConvenio":1234567,"indicadorIncluirAbatimento":"S","abatimento":{"valorAbatimento":10.25}})"},
      {toRemessaCancelarAbatimento, [](TOrvoTitulo&) {},
       R"({"numeroConvenio":1234567,"indicadorAlterarAbatimento":"S"})"},
      {toRemessaConcederDesconto,
       [](TOrvoTitulo& t) {
         t.TipoDesconto = tdValorFixoAteDataInformada;
         t.ValorDesconto = 3;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.TipoDesconto3 = tdPercentualAteDataInformada;
         t.ValorDesconto3 = 1.5;
         t.DataDesconto3 = rtl::EncodeDate(2025, 3, 8);
       },
       R"({"numeroConvenio":1234567,"indicadorAtribuirDesconto":"S","desconto":{"tipoPrimeiroDesconto":1,)"
       R"("valorPrimeiroDesconto":3,"dataPrimeiroDesconto":"01.03.2025","tipoTerceiroDesconto":2,)"
       R"("percentualTerceiroDesconto":1.5,"dataTerceiroDesconto":"08.03.2025"}})"},
      {toRemessaAlterarDesconto,
       [](TOrvoTitulo& t) {
         t.TipoDesconto2 = tdValorFixoAteDataInformada;
         t.ValorDesconto2 = 4.4;
         t.DataDesconto2 = rtl::EncodeDate(2025, 3, 2);
       },
       R"({"numeroConvenio":1234567,"indicadorAlterarDesconto":"S","alteracaoDesconto":{"tipoSegundoDesconto":1,)"
       R"("novoValorSegundoDesconto":4.4,"novaDataLimiteSegundoDesconto":"02.03.2025"}})"},
      {toRemessaNaoConcederDesconto, [](TOrvoTitulo& t) { t.DataDesconto2 = rtl::EncodeDate(2025, 3, 2); },
       R"({"numeroConvenio":1234567,"indicadorAlterarDataDesconto":"S",)"
       R"("alteracaoDataDesconto":{"novaDataLimiteSegundoDesconto":"02.03.2025"}})"},
      {toRemessaProtestar, [](TOrvoTitulo& t) { t.SetDiasDeProtesto(12); },
       R"({"numeroConvenio":1234567,"indicadorProtestar":"S","protesto":{"quantidadeDiasProtesto":12}})"},
      {toRemessaSustarProtesto, [](TOrvoTitulo&) {}, R"({"numeroConvenio":1234567,"indicadorSustacaoProtesto":"S"})"},
      {toRemessaAlterarNomeEnderecoSacado,
       [](TOrvoTitulo& t) {
         t.Sacado().Logradouro = "Rua B, 5";
         t.Sacado().Bairro = "Centro";
         t.Sacado().Cidade = "Recife";
         t.Sacado().UF = "PE";
         t.Sacado().CEP = "50000-000";
       },
       R"({"numeroConvenio":1234567,"indicadorAlterarEnderecoPagador":"S","alteracaoEndereco":{"enderecoPagador":)"
       R"("Rua B, 5","bairroPagador":"Centro","cidadePagador":"Recife","UFPagador":"PE","CEPPagador":"50000-000"}})"},
      {toRemessaAlterarSeuNumero, [](TOrvoTitulo& t) { t.SeuNumero = "S-9"; },
       R"({"numeroConvenio":1234567,"indicadorAlterarSeuNumero":"S","alteracaoSeuNumero":{"codigoSeuNumero":"S-9"}})"},
      {toRemessaCobrarJurosMora,
       [](TOrvoTitulo& t) {
         t.SetCodigoMora("1");
         t.ValorMoraJuros = 0.33;
       },
       R"({"numeroConvenio":1234567,"indicadorCobrarJuros":"S","juros":{"tipoJuros":1,"valorJuros":0.33}})"},
      {toRemessaAlterarMulta, [](TOrvoTitulo& t) { t.DataMulta = rtl::EncodeDate(2025, 3, 11); },
       R"({"numeroConvenio":1234567,"indicadorCobrarMulta":"S","multa":{"tipoMulta":3,"dataInicioMulta":"11.03.2025"}})"},
      {toRemessaAlterarMulta,
       [](TOrvoTitulo& t) {
         t.DataMulta = rtl::EncodeDate(2025, 3, 11);
         t.PercentualMulta = 7.5;
         t.MultaValorFixo = true;
       },
       R"({"numeroConvenio":1234567,"indicadorCobrarMulta":"S","multa":{"tipoMulta":1,"dataInicioMulta":"11.03.2025",)"
       R"("valorMulta":7.5}})"},
      {toRemessaAlterarPrazoLimiteRecebimento, [](TOrvoTitulo& t) { t.DataLimitePagto = rtl::EncodeDate(2025, 3, 25); },
       R"({"numeroConvenio":1234567,"indicadorAlterarPrazoBoletoVencido":"S","alteracaoPrazo":{"quantidadeDiasAceite":15}})"},
      {toRemessaExcluirNegativacaoSerasaBaixar, [](TOrvoTitulo& t) { t.OrgaoNegativador = "10"; },
       R"({"numeroConvenio":1234567,"indicadorNegativar":"S","negativacao":{"tipoNegativacao":4,"orgaoNegativador":"10"}})"},
      {toRemessaExcluirNegativacaoBaixar, [](TOrvoTitulo&) {},
       R"({"numeroConvenio":1234567,"indicadorNegativar":"S","negativacao":{"tipoNegativacao":3}})"},
      {toRemessaPedidoNegativacao,
       [](TOrvoTitulo& t) {
         t.SetDiasDeNegativacao(20);
         t.OrgaoNegativador = "10";
       },
       R"({"numeroConvenio":1234567,"indicadorNegativar":"S","negativacao":{"quantidadeDiasNegativacao":20,)"
       R"("tipoNegativacao":1,"orgaoNegativador":10}})"},
      {toRemessaNegativacaoSemProtesto, [](TOrvoTitulo&) {}, R"({"numeroConvenio":1234567,"indicadorNegativar":"S"})"},
      {toRemessaAlteracaoValorNominal, [](TOrvoTitulo&) {},
       R"({"numeroConvenio":1234567,"indicadorNovoValorNominal":"S","alteracaoValor":{"novoValorNominal":98.07}})"},
      {toRemessaBaixar, [](TOrvoTitulo&) {}, R"({"numeroConvenio":1234567})"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.tipo;
    c.prepara(t);
    EXPECT_EQ(JsonOrdenadoBB(Corpo(t)), JsonOrdenadoBB(c.corpo)) << c.corpo;
  }
}

TEST_F(BancoBrasilAPIFixture, ListQueryParametersFromTheFilter) {
  Operacao(tpConsulta);
  TOrvoBoletoWSFiltroConsulta& f = boleto.Configuracoes().WebService().Filtro();
  const std::string base = std::string("/cobrancas/v2/boletos?gw-dev-app-key=") + kChaveAppBB +
                           "&indicadorSituacao=A&agenciaBeneficiario=452&contaBeneficiario=123456";
  struct Caso {
    std::function<void()> prepara;
    std::string alvo;
  } casos[] = {
      // No overdue flag and index 0: neither parameter.
      {[&] { f.indicadorSituacao = isbAberto; }, base},
      {[&] {
         f.indicadorSituacao = isbAberto;
         f.cnpjCpfPagador = "12.345.678/0001-95";
       },
       base + "&cnpjPagador=123456780001&digitoCNPJPagador=95"},
      {[&] {
         f.indicadorSituacao = isbAberto;
         f.cnpjCpfPagador = "1234567800019";
       },
       base},
      {[&] {
         f.indicadorSituacao = isbAberto;
         f.cnpjCpfPagador = "111.444.777-35";
       },
       base + "&cpfPagador=111444777&digitoCPFPagador=35"},
      {[&] {
         f.indicadorSituacao = isbBaixado;
         f.contaCaucao = 7;
         f.carteira = 17;
         f.carteiraVariacao = 19;
         f.modalidadeCobranca = 4;
         f.dataVencimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
         f.dataVencimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
         f.dataMovimento().DataFinal = rtl::EncodeDate(2025, 2, 3);
         f.codigoEstadoTituloCobranca = 6;
         f.boletoVencido = ibvSim;
         f.indiceContinuidade = 300;
       },
       std::string("/cobrancas/v2/boletos?gw-dev-app-key=") + kChaveAppBB +
           "&indicadorSituacao=B&contaCaucao=7&agenciaBeneficiario=452&contaBeneficiario=123456&carteiraConvenio=17"
           "&variacaoCarteiraConvenio=19&modalidadeCobranca=4&dataInicioVencimento=01.01.2025"
           "&dataFimVencimento=31.01.2025&dataFimMovimento=03.02.2025&codigoEstadoTituloCobranca=6&boletoVencido=S"
           "&indice=300"},
      {[&] {
         f.indicadorSituacao = isbAberto;
         f.boletoVencido = ibvNao;
       },
       base + "&boletoVencido=N"},
  };
  resposta = RespostaBB(200, R"({"indicadorContinuidade":"N","boletos":[]})");
  for (const Caso& c : casos) {
    server.ClearRequests();
    f.Clear();
    c.prepara();
    ASSERT_TRUE(boleto.Enviar());
    RecordedRequest p = PedidosAPI().at(0);
    EXPECT_EQ(p.method, "GET");
    EXPECT_EQ(p.target, c.alvo);
    EXPECT_EQ(p.body, "");
  }
}

TEST_F(BancoBrasilAPIFixture, ListQueryMissingDataRefusedBeforeAnyRequest) {
  Operacao(tpConsulta);
  TOrvoBoletoWSFiltroConsulta& f = boleto.Configuracoes().WebService().Filtro();
  f.indicadorSituacao = isbNenhum;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: TBoletoW_BancoBrasil_API Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
  f.indicadorSituacao = isbAberto;
  boleto.Cedente().SetConta("");
  EXPECT_EQ(testing::ExceptionMessage([&] {
              TBoletoWS ws(boleto);
              ws.Enviar();
            }),
            "TBoletoW_BancoBrasil_API Obrigatório informar o contaBeneficiario. ");
  boleto.Cedente().SetAgencia("");
  EXPECT_EQ(testing::ExceptionMessage([&] {
              TBoletoWS ws(boleto);
              ws.Enviar();
            }),
            "TBoletoW_BancoBrasil_API Obrigatório informar o agenciaBeneficiario. ");
  EXPECT_TRUE(server.Requests().empty());
}

struct RejeicaoEsperadaBB {
  std::string codigo, versao, mensagem, ocorrencia;
};

TEST_F(BancoBrasilAPIFixture, SingleRepliesErrorShapesBecomeRejections) {
  struct Caso {
    int status;
    std::string corpo;
    std::vector<RejeicaoEsperadaBB> rejeicoes;
    std::string msgRetorno;
    bool dadosLidos;
  } casos[] = {
      {401, R"({"error":"Unauthorized","statusCode":401,"message":"x"})", {{"401", "Unauthorized", "x", ""}}, "", false},
      {400,
       R"({"erros":[{"codigoMensagem":"4874915","versaoMensagem":"1","textoMensagem":"Convênio inválido","codigoRetorno":"9"}],)"
       R"("codigoBarraNumerico":"001"})",
       {{"4874915", "1", "Convênio inválido", ""}},
       "",
       false},
      {400, R"({"erros":[{"codigo":"C1","versao":"2","mensagem":"M","ocorrencia":"O"}]})", {{"C1", "2", "M", "O"}}, "",
       false},
      {422, R"({"errors":[{"code":"a","message":"m1"},{"code":"b","message":"m2"}]})",
       {{"a", "", "m1", ""}, {"b", "", "m2", ""}},
       "m1, m2",
       false},
      {404, "", {{"404", "", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.", ""}}, "", false},
      {503, "",
       {{"503", "ERRO INTERNO BB",
         "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.",
         "ERRO INTERNO nos servidores do Banco do Brasil."}},
       "",
       false},
      // An error status in a shape the bank does not document is a rejection all the same.
      {403, R"({"message":"Forbidden","codigoBarraNumerico":"001"})",
       {{"403", "", R"({"message":"Forbidden","codigoBarraNumerico":"001"})", ""}},
       "",
       false},
      // A success status without a body brought nothing: that is said, never taken for a registration.
      {200, "", {{"200", "", "Resposta vazia do servidor: nenhum dado foi devolvido.", ""}}, "", false},
      // Without "erros" and "errors" the slip data is read, whatever else the body carries.
      {200, R"({"outro":1,"codigoBarraNumerico":"001","numero":"00012345670000000042"})", {}, "", true},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    resposta = RespostaBB(c.status, c.corpo);
    EXPECT_EQ(boleto.Enviar(), c.rejeicoes.empty()) << c.corpo;
    const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, c.status);
    ASSERT_EQ(r.ListaRejeicao().Count(), static_cast<int>(c.rejeicoes.size())) << c.corpo;
    for (size_t i = 0; i < c.rejeicoes.size(); ++i) {
      const TOrvoBoletoRejeicao& rej = *r.ListaRejeicao().GetObject(static_cast<int>(i));
      EXPECT_EQ(rej.Codigo, c.rejeicoes[i].codigo) << c.corpo;
      EXPECT_EQ(rej.Versao, c.rejeicoes[i].versao) << c.corpo;
      EXPECT_EQ(rej.Mensagem, c.rejeicoes[i].mensagem) << c.corpo;
      EXPECT_EQ(rej.Ocorrencia, c.rejeicoes[i].ocorrencia) << c.corpo;
    }
    EXPECT_EQ(r.MsgRetorno, c.msgRetorno);
    EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, c.dadosLidos ? "001" : "") << c.corpo;
  }

  // A reply without "numero" (or one with no digits in it) names no title: the slip sent with its
  // number is not registered.
  for (const char* corpo : {R"({"linhaDigitavel":"0019"})", R"({"linhaDigitavel":"0019","numero":"x"})"}) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    resposta = RespostaBB(201, corpo);
    EXPECT_FALSE(boleto.Enviar()) << corpo;
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1) << corpo;
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem.rfind(
                  "Retorno inválido do banco (sem numero), HTTP 201 ", 0),
              0u)
        << t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem;
  }
  // Where the bank numbers the slip (none sent), that reply keeps the title's own number and has
  // no correspondent.
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& t = Titulo();
  t.SetNossoNumero("");
  resposta = RespostaBB(201, R"({"linhaDigitavel":"0019"})");
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(t.RetornoWeb().DadosRet().IDBoleto().NossoNum, t.NossoNumero());
  EXPECT_EQ(t.RetornoWeb().DadosRet().TituloRet().NossoNumeroCorrespondente, "");
}

TEST_F(BancoBrasilAPIFixture, UnreadableRepliesFailAndCompressedRepliesAreRead) {
  TOrvoTitulo& t = Titulo();
  struct Caso {
    CannedResponse resposta;
    std::string mensagem;
  } casos[] = {
      {RespostaBB(502, "<html><body>Bad Gateway</body></html>"), "HTTP 502 Erro: Bad Gateway"},
      {RespostaBB(200, "[1,2]"), "Retorno inválido do banco (fora da forma esperada), HTTP 200 OK: [1,2]"},
      {RespostaBB(200, R"({"numero":"0001)"), R"(Retorno inválido do banco (não é JSON), HTTP 200 OK: {"numero":"0001)"},
  };
  for (const Caso& c : casos) {
    resposta = c.resposta;
    EXPECT_FALSE(boleto.Enviar()) << c.mensagem;
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1) << c.mensagem;
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, std::to_string(c.resposta.status));
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem, c.mensagem);
  }
  resposta = RespostaBB(200, R"({"numero":"00012345670000000042","linhaDigitavel":"0019"})");
  resposta.gzip = true;
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(t.RetornoWeb().DadosRet().TituloRet().NossoNumeroCorrespondente, "42");
  // A registration answered with another title's number registered none of this one, also when
  // that number ends in this one's digits.
  for (const std::string numero : {"00012345670000001234", "00012345670000000142", "00012345670000004200"}) {
    resposta = RespostaBB(200, R"({"numero":")" + numero + R"(","linhaDigitavel":"0019"})");
    EXPECT_FALSE(boleto.Enviar()) << numero;
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1) << numero;
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem.rfind(
                  "Retorno de outro título (numero " + numero.substr(3) + ", enviado 42), HTTP 200 OK", 0),
              0u)
        << t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem;
  }
}

TEST_F(BancoBrasilAPIFixture, DetailReplyStateAndWriteOffTexts) {
  Operacao(tpConsultaDetalhe);
  struct Caso {
    int estado, baixa;
    std::string texto;
  } casos[] = {{6, 90, "BAIXA AUTOMATICA"}, {6, 0, "LIQUIDADO"},  {7, 1, "BAIXADO POR SOLICITACAO"},
               {80, 0, "EM PROCESSAMENTO (ESTADO TRANSITÓRIO"}, {1, 51, "REGISTRADO INDEVIDAMENTE"}, {99, 3, ""}};
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.SetNossoNumero("1234");
    resposta = RespostaBB(
        200, R"({"codigoLinhaDigitavel":"00190","textoCodigoBarrasTituloCobranca":"0019",)"
             R"("id":"00012345670000001234","numeroCarteiraCobranca":17,"numeroVariacaoCarteiraCobranca":"19",)"
             R"("numeroContratoCobranca":19581316,"numeroTituloCedenteCobranca":"S1","textoCampoUtilizacaoCedente":"NF1",)"
             R"("dataRegistroTituloCobranca":"01.03.2025","dataVencimentoTituloCobranca":"10.03.2025",)"
             R"("valorOriginalTituloCobranca":98.07,"codigoEstadoTituloCobranca":)" +
                 std::to_string(c.estado) +
                 R"(,"codigoCanalPagamento":4,"dataEmissaoTituloCobranca":"28.02.2025","dataCreditoLiquidacao":"12.03.2025",)"
                 R"("dataRecebimentoTitulo":"11.03.2025","dataMultaTitulo":"00.00.0000","valorAtualTituloCobranca":99.5,)"
                 R"("valorPagoSacado":100.12,"valorCreditoCedente":99.62,"valorJuroMoraRecebido":0.5,)"
                 R"("valorMultaRecebido":1.25,"codigoTipoBaixaTitulo":)" +
                 std::to_string(c.baixa) +
                 R"(,"codigoOcorrenciaCartorio":0,"nomeSacadoCobranca":"Pagador","nomeMunicipioSacadoCobranca":"Recife"})");
    EXPECT_TRUE(boleto.Enviar());
    const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
    const TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
    EXPECT_EQ(tr.EstadoTituloCobranca, c.texto) << c.estado << "/" << c.baixa;
    EXPECT_EQ(tr.CodigoEstadoTituloCobranca, std::to_string(c.estado));
    EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "00012345670000001234");
    EXPECT_EQ(tr.NossoNumeroCorrespondente, "1234");
    EXPECT_EQ(tr.Carteira, "17");
    EXPECT_EQ(tr.Modalidade, 19);
    EXPECT_EQ(tr.Contrato, "19581316");
    EXPECT_EQ(tr.SeuNumero, "S1");
    EXPECT_EQ(tr.NumeroDocumento, "NF1");
    EXPECT_EQ(tr.DataRegistro, rtl::EncodeDate(2025, 3, 1));
    EXPECT_EQ(tr.DataMovimento, rtl::EncodeDate(2025, 3, 1));
    EXPECT_EQ(tr.Vencimento, rtl::EncodeDate(2025, 3, 10));
    EXPECT_EQ(tr.DataDocumento, rtl::EncodeDate(2025, 2, 28));
    EXPECT_EQ(tr.DataCredito, rtl::EncodeDate(2025, 3, 12));
    EXPECT_EQ(tr.DataBaixa, rtl::EncodeDate(2025, 3, 11));
    EXPECT_EQ(tr.DataMulta, 0);
    EXPECT_EQ(tr.ValorDocumento, Currency::DeEscalado(980700));
    EXPECT_EQ(tr.ValorPago, Currency::DeEscalado(1001200));
    EXPECT_EQ(tr.ValorRecebido, Currency::DeEscalado(996200));
    EXPECT_EQ(tr.ValorMoraJuros, Currency::DeEscalado(5000));
    EXPECT_EQ(tr.ValorAtual, 99.5);
    EXPECT_EQ(tr.PercentualMulta, 1.25);
    EXPECT_TRUE(tr.MultaValorFixo);
    EXPECT_EQ(tr.CodigoCanalTituloCobranca, "4");
    EXPECT_EQ(tr.CodigoOcorrenciaCartorio, "0");
    EXPECT_EQ(tr.Sacado().NomeSacado, "Pagador");
    EXPECT_EQ(tr.Sacado().Cidade, "Recife");
  }

  // A date of the reply that is no date fails the reading naming the member: a payment is never
  // read as undated.
  for (const char* data : {"aa.bb.cccc", "32.03.2025", "12.03"}) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    resposta = RespostaBB(200, R"({"id":"00012345670000001234","codigoEstadoTituloCobranca":6,"dataCreditoLiquidacao":")" +
                                   std::string(data) + R"(","valorPagoSacado":100.12})");
    EXPECT_FALSE(boleto.Enviar()) << data;
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1) << data;
    const std::string esperada = std::string("Retorno inválido do banco (Campo dataCreditoLiquidacao com conteúdo inválido: \"") +
                                 data + "\")";
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem.rfind(esperada, 0), 0u)
        << t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem;
  }

  // Without "id" the number comes from the barcode: "000" and its characters 26 to 42.
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& t = Titulo();
  resposta = RespostaBB(200, R"({"textoCodigoBarrasTituloCobranca":"00191100000009807000000001234567000000004217"})");
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(t.RetornoWeb().DadosRet().IDBoleto().NossoNum, "00012345670000000042");
}

TEST_F(BancoBrasilAPIFixture, ChangeWriteOffAndPixReplies) {
  TOrvoTitulo& t = Titulo();
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  Operacao(tpAltera);
  resposta = RespostaBB(200, R"({"numeroContratoCobranca":"19581316","dataAtualizacao":"05.03.2025","horarioAtualizacao":"14:03:22"})");
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(r.DadosRet().TituloRet().Contrato, "19581316");
  EXPECT_EQ(r.DadosRet().Comprovante().Data, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(r.DadosRet().Comprovante().Hora, "14:03:22");
  EXPECT_EQ(r.Header().Operacao, tpAltera);

  Operacao(tpBaixa);
  resposta = RespostaBB(200, R"({"numeroContratoCobranca":"1","dataBaixa":"06.03.2025","horarioBaixa":"09:00:01"})");
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(r.DadosRet().TituloRet().DataBaixa, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(r.DadosRet().TituloRet().HoraBaixa, "09:00:01");

  Operacao(tpPIXConsultar);
  resposta = RespostaBB(200, R"({"id":"00012345670000000042","valorOriginalTituloCobranca":98.07,)"
                             R"("dataRegistroTituloCobranca":"01.03.2025","qrCode":{"url":"u","txId":"tx","emv":"e"}})");
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, kNossoNumeroBB);
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, kNossoNumeroBB);
  EXPECT_EQ(r.DadosRet().TituloRet().ValorDocumento, Currency::DeEscalado(980700));
  EXPECT_EQ(r.DadosRet().TituloRet().DataRegistro, rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(r.DadosRet().TituloRet().UrlPix, "u");
  EXPECT_EQ(r.DadosRet().TituloRet().TxId, "tx");
  EXPECT_EQ(r.DadosRet().TituloRet().EMV, "e");
}

TEST_F(BancoBrasilAPIFixture, ListRepliesPagingEmptyListAndErrors) {
  Operacao(tpConsulta);
  boleto.Configuracoes().WebService().Filtro().indicadorSituacao = isbAberto;
  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();

  resposta = RespostaBB(
      200, R"({"indicadorContinuidade":"S","quantidadeRegistros":3,"proximoIndice":300,"boletos":[)"
           R"({"numeroBoletoBB":"00012345670000000001","dataVencimento":"10.03.2025","valorOriginal":10.5,)"
           R"("carteiraConvenio":"17-x","variacaoCarteiraConvenio":19,"codigoEstadoTituloCobranca":"06",)"
           R"("estadoTituloCobranca":"Liquidado","contrato":"19","dataRegistro":"01.03.2025","dataMovimento":"02.03.2025",)"
           R"("dataCredito":"03.03.2025","valorAtual":10.5,"valorPago":10.75},)"
           R"({"numeroBoletoBB":"00012345670000000002"},{"numeroBoletoBB":"00012345670000000003"}]})");
  EXPECT_TRUE(boleto.Enviar());
  ASSERT_EQ(lista.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const TOrvoBoletoRetornoWS& r = *lista.GetObject(i);
    EXPECT_TRUE(r.indicadorContinuidade);
    EXPECT_EQ(r.proximoIndice, 300);
    EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, std::to_string(i + 1));
  }
  const TOrvoBoletoRetornoWS& p = *lista.GetObject(0);
  EXPECT_EQ(p.HTTPResultCode, 200);
  const TOrvoBoletoTituloRet& tr = p.DadosRet().TituloRet();
  EXPECT_EQ(tr.NossoNumero, "00012345670000000001");
  EXPECT_EQ(tr.Vencimento, rtl::EncodeDate(2025, 3, 10));
  EXPECT_EQ(tr.ValorDocumento, Currency::DeEscalado(105000));
  EXPECT_EQ(tr.Carteira, "17");
  EXPECT_EQ(tr.Modalidade, 19);
  EXPECT_EQ(tr.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(tr.EstadoTituloCobranca, "Liquidado");
  EXPECT_EQ(tr.DataMovimento, rtl::EncodeDate(2025, 3, 2));
  EXPECT_EQ(tr.DataCredito, rtl::EncodeDate(2025, 3, 3));
  EXPECT_EQ(tr.ValorPago, Currency::DeEscalado(107500));

  // The next page is asked for with the index the reply gave.
  boleto.Configuracoes().WebService().Filtro().indiceContinuidade = p.proximoIndice;
  resposta = RespostaBB(200, R"({"indicadorContinuidade":"N","boletos":[]})");
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_NE(PedidosAPI().back().target.find("&indice=300"), std::string::npos);
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_FALSE(lista.GetObject(0)->indicadorContinuidade);
  EXPECT_EQ(lista.GetObject(0)->DadosRet().TituloRet().NossoNumero, "");
  EXPECT_EQ(lista.GetObject(0)->ListaRejeicao().Count(), 0);

  resposta = RespostaBB(400, R"({"erros":[{"codigoMensagem":"5","versaoMensagem":"1","textoMensagem":"Filtro",)"
                             R"("codigoRetorno":"9"}],"boletos":[{"numeroBoletoBB":"1"}]})");
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(lista.Count(), 1);
  ASSERT_EQ(lista.GetObject(0)->ListaRejeicao().Count(), 1);
  const TOrvoBoletoRejeicao& rej = *lista.GetObject(0)->ListaRejeicao().GetObject(0);
  EXPECT_EQ(rej.Codigo + "|" + rej.Versao + "|" + rej.Mensagem + "|" + rej.Ocorrencia, "5|1|Filtro|9");
  EXPECT_EQ(lista.GetObject(0)->DadosRet().TituloRet().NossoNumero, "");

  resposta = RespostaBB(401, R"({"error":"Unauthorized","statusCode":401,"message":"x"})");
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(lista.GetObject(0)->ListaRejeicao().Count(), 1);
  EXPECT_EQ(lista.GetObject(0)->ListaRejeicao().GetObject(0)->Versao, "Unauthorized");
}

TEST(BancoBrasilAPINossoNumero, TwentyCharactersGiveTheLastTenWithoutLeadingZeros) {
  struct Caso {
    const char* numero;
    const char* correspondente;
  } casos[] = {{"00031285570000123456", "123456"}, {"0003128557000012345", ""}, {"00012345670000000000", "0"},
               {"000312855712345678901", ""},      {"", ""}};
  for (const Caso& c : casos)
    EXPECT_EQ(TRetornoEnvio_BancoBrasil_API::TrataNossoNumero(c.numero), c.correspondente) << c.numero;
}

TEST_F(BancoBrasilAPIFixture, TheLogKeepsNoSecretAndATokenRefusedByTheHostGoesOutEmpty) {
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  Titulo();
  Titulo();
  ASSERT_TRUE(boleto.Enviar());
  {
    std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
    std::stringstream log;
    log << f.rdbuf();
    for (const std::string& segredo : {std::string(kSegredoBB), std::string(kTokenBB), std::string(kChaveAppBB),
                                       foundation::EncodeBase64(std::string("bb-cli:") + kSegredoBB)})
      EXPECT_EQ(log.str().find(segredo), std::string::npos) << segredo << "\n" << log.str();
    EXPECT_NE(log.str().find("gw-dev-app-key=***"), std::string::npos) << log.str();
  }

  // The host supplies no token: no token request, the requests go with an empty bearer, and the
  // bank's refusal is a rejection of each title.
  server.ClearRequests();
  tokens = 0;
  boleto.OnPrecisaAutenticar = [](std::string& token, TDateTime& validade) {
    token.clear();
    validade = 0;
  };
  resposta = RespostaBB(401, R"({"error":"Unauthorized","statusCode":401,"message":"token ausente"})");
  EXPECT_FALSE(boleto.Enviar());
  EXPECT_EQ(tokens, 0);
  ASSERT_EQ(PedidosAPI().size(), 2u);
  EXPECT_EQ(PedidosAPI().at(0).Header("Authorization"), "Bearer");
  for (int i = 0; i < 2; ++i) {
    const TOrvoBoletoRetornoWS& r = boleto.ListadeBoletos().GetObject(i)->RetornoWeb();
    ASSERT_EQ(r.ListaRejeicao().Count(), 1);
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem, "token ausente");
  }
}

TEST(BancoBrasilAPIRegistro, TheApiKindAnyVersionSelectsThisPair) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoDoBrasilAPI);
  for (const char* versao : {"", "1.2", "V2", "3"}) {
    boleto.Configuracoes().WebService().VersaoDF = versao;
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(TOrvoTipoCobranca::cobBancoDoBrasilAPI);
    EXPECT_EQ(ws.BoletoWSClass().NomeClasse(), "TBoletoW_BancoBrasil_API") << versao;
    EXPECT_EQ(ws.RetornoBanco()->NomeClasse(), "TRetornoEnvio_BancoBrasil_API") << versao;
  }
  EXPECT_EQ(MascararSegredosWS("URL: [GET] https://h/boletos?gw-dev-app-key=k1&numeroConvenio=1"),
            "URL: [GET] https://h/boletos?gw-dev-app-key=***&numeroConvenio=1");
}

TEST_F(BancoBrasilAPIFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& r) { resposta = r; },
                                      {teste::RespostaComNossoNumeroDeOutroTipo(R"({"numero":{"valor":"1"},"linhaDigitavel":"00190"})")});
}

}  // namespace
}  // namespace orvo::boleto
