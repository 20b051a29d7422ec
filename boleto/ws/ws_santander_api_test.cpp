// boleto/ws/ws_santander_api_test.cpp — Santander's slip API against a stand-in over HTTPS: the
// token request, headers and bodies of each operation, the refusals before any request, the
// chained detail queries, the list query, and the reading of each reply shape.
#include "boleto/ws/ws_santander_api.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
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

constexpr const char* kApiSantander = "/prod/collection_bill_management/v2";
constexpr const char* kTokenSantander = "/prod/auth/oauth/v2/token";

// Both texts parsed and written again: equal members in equal order.
std::string JsonSantander(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

// A slip in the bank's reply shape, named by its number and typed line.
constexpr const char* kBoletoSantander =
    R"({"bankNumber":"000000000123","digitableLine":"03399000000000000000000000000000000000000000000"})";

CannedResponse JsonRespostaSantander(int status, std::string corpo) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  r.reason = status < 300 ? "OK" : "Erro";
  return r;
}

struct SantanderAPIFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoSantanderAPI antes = EnderecoSantanderAPI();
  testing::TempDir pasta;
  TOrvoBoleto boleto;
  int tokens = 0;
  std::vector<std::string> corposToken;

  SantanderAPIFixture() {
    EnderecoSantanderAPI().HostProducao = server.Url(LoopbackPort::Https, "/prod");
    EnderecoSantanderAPI().HostSandBox = server.Url(LoopbackPort::Https, "/sandbox");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobSantander);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa Exemplo";
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.Convenio = "1234567";
    c.CedenteWS().ClientID = "APP-ID-77";
    c.CedenteWS().ClientSecret = "SEGREDO-SANT";
    c.CedenteWS().KeyUser = "WS-1";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.VersaoDF = "V1";
    w.Ambiente = tawsHomologacao;
    w.UseCertificateHTTP = false;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
    boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
    RotaToken("/prod");
    RotaToken("/sandbox");
  }
  ~SantanderAPIFixture() override { EnderecoSantanderAPI() = antes; }

  void RotaToken(const std::string& host) {
    server.Route(host + "/auth/oauth/v2/token", [this](const RecordedRequest& r) {
      ++tokens;
      corposToken.push_back(r.body);
      return JsonRespostaSantander(200, R"({"access_token":"TK-SANT-123","expires_in":3600})");
    });
  }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero("123");
    t.NumeroDocumento = "NF-1";
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.5);
    t.EspecieDoc = "dm";
    t.CodigoMoraJuros = cjTaxaMensal;
    t.ValorMoraJuros = 1.5;
    t.Sacado().NomeSacado = "Pagador Exemplo";
    t.Sacado().CNPJCPF = "12.345.678/0001-95";
    t.Sacado().Logradouro = "Rua A";
    t.Sacado().Numero = "10";
    t.Sacado().Bairro = "Centro";
    t.Sacado().Cidade = "Santos";
    t.Sacado().UF = "SP";
    t.Sacado().CEP = "5678-90";
    return t;
  }

  std::vector<RecordedRequest> Negocio() const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : server.Requests())
      if (p.Path().find("/collection_bill_management/") != std::string::npos) r.push_back(p);
    return r;
  }

  std::string Log() const {
    std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

int PosicaoCabecalhoSantander(const RecordedRequest& r, const std::string& nome) {
  for (size_t i = 0; i < r.header_lines.size(); ++i)
    if (r.header_lines[i].rfind(nome + ":", 0) == 0) return static_cast<int>(i);
  return -1;
}

TEST_F(SantanderAPIFixture, RegistrationTokenHeadersBodyAndGzipReply) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 2;
  t.DataMulta = t.Vencimento() + 1;
  t.SetDiasDeProtesto(5);
  t.DataBaixa = t.Vencimento() + 30;
  t.Mensagem().Add("Linha 1");
  t.Mensagem().Add("Linha 2");
  CannedResponse resposta = JsonRespostaSantander(
      201,
      R"({"barCode":"03391000000150500","digitableLine":"03399.12345","bankNumber":"000000000123","dueDate":"2025-03-05",)"
      R"("clientNumber":"NF-1","entryDate":"2025-03-01","issueDate":"2025-03-02","nominalValue":"150.50",)"
      R"("qrCodePix":"000201PIX","qrCodeUrl":"https://pix/1","txId":"TX-1",)"
      R"("payer":{"documentNumber":"12345678000195","name":"Pagador Exemplo","zipCode":"00567-890"}})");
  resposta.gzip = true;
  server.Route(std::string(kApiSantander) + "/workspaces/WS-1/bank_slips", resposta);

  ASSERT_TRUE(boleto.Enviar());

  ASSERT_EQ(tokens, 1);
  EXPECT_EQ(corposToken[0], "grant_type=client_credentials&client_id=APP-ID-77&client_secret=SEGREDO-SANT");
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 1u);
  const RecordedRequest& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.Header("Authorization"), "Bearer TK-SANT-123");
  EXPECT_EQ(p.Header("X-Application-Key"), "APP-ID-77");
  EXPECT_EQ(p.Header("Accept-Encoding"), "gzip, deflate, compress");
  EXPECT_EQ(p.Header("Accept"), "");
  EXPECT_EQ(p.Header("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_LT(PosicaoCabecalhoSantander(p, "Authorization"), PosicaoCabecalhoSantander(p, "X-Application-Key"));
  EXPECT_LT(PosicaoCabecalhoSantander(p, "X-Application-Key"), PosicaoCabecalhoSantander(p, "Accept-Encoding"));
  std::string hoje = rtl::FormatDateTime("yyyy-mm-dd", rtl::Date());
  EXPECT_EQ(JsonSantander(p.body),
            JsonSantander(R"({"nsuCode":"TST000000000123","environment":"TESTE","nsuDate":")" + hoje +
                          R"(","covenantCode":"1234567","bankNumber":"000000000123","clientNumber":"NF-1",)"
                          R"("dueDate":"2025-03-05","issueDate":")" + hoje +
                          R"(","nominalValue":"150.50","writeOffQuantityDays":"30",)"
                          R"("payer":{"name":"Pagador Exemplo","documentType":"CNPJ","documentNumber":"12345678000195",)"
                          R"("address":"Rua A 10","neighborhood":"Centro","city":"Santos","state":"SP","zipCode":"00567-890"},)"
                          R"("documentKind":"DUPLICATA_MERCANTIL","finePercentage":"2.00","fineQuantityDays":"1",)"
                          R"("interestPercentage":"1.50","protestType":"DIAS_CORRIDOS","protestQuantityDays":"5",)"
                          R"("paymentType":"REGISTRO","messages":["Linha 1","Linha 2"]})"));

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.HTTPResultCode, 201);
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, "03391000000150500");
  EXPECT_EQ(r.DadosRet().TituloRet().CodBarras, "03391000000150500");
  EXPECT_EQ(r.DadosRet().IDBoleto().LinhaDig, "03399.12345");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, "000000000123");
  EXPECT_EQ(r.DadosRet().TituloRet().ValorDocumento, rtl::Currency(150.5));
  EXPECT_EQ(r.DadosRet().TituloRet().DataProcessamento, rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(r.DadosRet().TituloRet().DataDocumento, rtl::EncodeDate(2025, 3, 2));
  EXPECT_EQ(r.DadosRet().TituloRet().Sacado().CEP, "00567-890");
  EXPECT_EQ(t.QrCode().emv, "000201PIX");

  // Neither the secret, nor the token, nor the application key reaches the log.
  std::string log = Log();
  EXPECT_NE(log.find("X-Application-Key: ***"), std::string::npos) << log;
  EXPECT_EQ(log.find("SEGREDO-SANT"), std::string::npos) << log;
  EXPECT_EQ(log.find("TK-SANT-123"), std::string::npos) << log;
  EXPECT_EQ(log.find(foundation::EncodeBase64("APP-ID-77:SEGREDO-SANT")), std::string::npos) << log;
}

TEST_F(SantanderAPIFixture, EnvironmentSetsNsuCodeEnvironmentAndHost) {
  struct Caso {
    TTipoAmbienteWS ambiente;
    const char* nsu;
    const char* ambienteTexto;
    const char* host;
  } casos[] = {
      {tawsHomologacao, "TST000000000123", "TESTE", "/prod"},
      {tawsProducao, "000000000123", "PRODUCAO", "/prod"},
      {tawsSandBox, "000000000123", "PRODUCAO", "/sandbox"},
  };
  server.Route("/prod/collection_bill_management/v2/workspaces/WS-1/bank_slips", JsonRespostaSantander(201, kBoletoSantander));
  server.Route("/sandbox/collection_bill_management/v2/workspaces/WS-1/bank_slips", JsonRespostaSantander(201, kBoletoSantander));
  Titulo();
  for (const Caso& c : casos) {
    server.ClearRequests();
    boleto.Configuracoes().WebService().Ambiente = c.ambiente;
    ASSERT_TRUE(boleto.Enviar()) << c.ambienteTexto;
    std::vector<RecordedRequest> pedidos = Negocio();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Path(), std::string(c.host) + "/collection_bill_management/v2/workspaces/WS-1/bank_slips");
    EXPECT_EQ(server.Requests().front().Path(), std::string(c.host) + "/auth/oauth/v2/token");
    auto corpo = nlohmann::ordered_json::parse(pedidos[0].body);
    EXPECT_EQ(corpo["nsuCode"], c.nsu);
    EXPECT_EQ(corpo["environment"], c.ambienteTexto);
  }
}

TEST_F(SantanderAPIFixture, PayerGuarantorDiscountAndMemberRules) {
  TOrvoTitulo& t = Titulo();
  t.SeuNumero = "SEU-9";
  t.Sacado().CNPJCPF = "123.456.789-01";
  t.Sacado().CEP = "1234-5";
  t.Sacado().NomeSacado = std::string(45, 'N');
  t.Sacado().Logradouro = std::string(38, 'L');
  t.Sacado().Numero = "77";
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
  t.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
  t.EspecieDoc = "XX";
  t.CodigoMoraJuros = cjIsento;
  t.ValorMoraJuros = 0;
  t.ValorDesconto = 10;
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  t.ValorDesconto2 = 5;
  t.TipoDesconto2 = tdNaoConcederDesconto;
  t.DataDesconto2 = rtl::EncodeDate(2025, 3, 3);
  t.ValorAbatimento = 1.005;
  t.DataBaixa = t.Vencimento();  // not after the due date: no write-off days
  boleto.Cedente().PIX().TipoChavePIX = tchAleatoria;
  boleto.Cedente().PIX().Chave = "chave-aleatoria";
  server.Route(std::string(kApiSantander) + "/workspaces/WS-1/bank_slips", JsonRespostaSantander(201, kBoletoSantander));
  ASSERT_TRUE(boleto.Enviar());
  auto corpo = nlohmann::ordered_json::parse(Negocio().at(0).body);
  EXPECT_EQ(corpo["clientNumber"], "SEU-9");
  EXPECT_FALSE(corpo.contains("writeOffQuantityDays"));
  EXPECT_EQ(corpo["payer"].dump(),
            JsonSantander(R"({"name":")" + std::string(40, 'N') +
                          R"(","documentType":"CPF","documentNumber":"12345678901","address":")" +
                          std::string(38, 'L') +
                          R"( 7","neighborhood":"Centro","city":"Santos","state":"SP","zipCode":"00012-345"})"));
  EXPECT_EQ(corpo["beneficiary"].dump(),
            JsonSantander(R"({"name":"Avalista","documentType":"CNPJ","documentNumber":"11222333000181"})"));
  EXPECT_EQ(corpo["documentKind"], "OUTROS");
  EXPECT_EQ(corpo["discount"].dump(),
            JsonSantander(R"({"type":"VALOR_DATA_FIXA","discountOne":{"value":"10.00","limitDate":"2025-03-01"},)"
                          R"("discountTwo":{"value":"0.00","limitDate":"2025-03-03"}})"));
  EXPECT_EQ(corpo["finePercentage"], "0.00");
  EXPECT_EQ(corpo["fineQuantityDays"], "0");
  EXPECT_EQ(corpo["interestPercentage"], "0.00");
  EXPECT_EQ(corpo["deductionValue"], "1.01");
  EXPECT_EQ(corpo["protestType"], "SEM_PROTESTO");
  EXPECT_EQ(corpo["key"].dump(), JsonSantander(R"({"type":"EVP","dictKey":"chave-aleatoria"})"));
  EXPECT_FALSE(corpo.contains("messages"));
  // Member order around the optional ones.
  std::vector<std::string> nomes;
  for (auto it = corpo.begin(); it != corpo.end(); ++it) nomes.push_back(it.key());
  EXPECT_EQ(nomes, (std::vector<std::string>{"nsuCode", "environment", "nsuDate", "covenantCode", "bankNumber",
                                             "clientNumber", "dueDate", "issueDate", "nominalValue", "payer",
                                             "beneficiary", "documentKind", "discount", "finePercentage",
                                             "fineQuantityDays", "interestPercentage", "deductionValue",
                                             "protestType", "paymentType", "key"}));
}

TEST_F(SantanderAPIFixture, RefusalsComeBeforeAnyRequest) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoTitulo*)> preparar;
    std::string mensagem;
  } casos[] = {
      {"multa fixa",
       [](TOrvoTitulo* t) {
         t->PercentualMulta = 2;
         t->MultaValorFixo = true;
       },
       "Erro: Permitido multa apenas como percentual!"},
      {"juros por dia", [](TOrvoTitulo* t) { t->CodigoMoraJuros = cjValorDia; },
       "Erro: Permitido apenas taxa mensal de juros"},
      {"desconto percentual",
       [](TOrvoTitulo* t) {
         t->ValorDesconto = 1;
         t->TipoDesconto = tdPercentualAteDataInformada;
         t->DataDesconto = rtl::EncodeDate(2025, 3, 1);
       },
       "Erro: Modalidade de desconto não permitida"},
      {"PIX criar", [this](TOrvoTitulo*) { boleto.Configuracoes().WebService().Operacao = tpPIXCriar; },
       "Erro: TBoletoW_Santander_APIOperação " + OperacaoBoletoToTexto(tpPIXCriar) + " nao Implementado para este Banco"},
      {"lista em aberto",
       [this](TOrvoTitulo*) {
         boleto.ListadeBoletos().Clear();
         boleto.Configuracoes().WebService().Operacao = tpConsulta;
         boleto.Configuracoes().WebService().Filtro().indicadorSituacao = isbNenhum;
       },
       "Erro: TBoletoW_Santander_APIConsulta e Lista apenas para situação isbBaixado(Liquidados)"},
      {"lista sem datas",
       [this](TOrvoTitulo*) {
         boleto.ListadeBoletos().Clear();
         boleto.Configuracoes().WebService().Operacao = tpConsulta;
         boleto.Configuracoes().WebService().Filtro().indicadorSituacao = isbBaixado;
       },
       "Erro: TBoletoW_Santander_APIInforme a data inicial e final do MOVIMENTO"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = tpInclui;
    c.preparar(&Titulo());
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.mensagem) << c.nome;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SantanderAPIFixture, AlterationAndWriteOffBodies) {
  struct Caso {
    TOrvoTipoOcorrencia tipo;
    std::string membros;  // after covenantCode and bankNumber
  } casos[] = {
      {toRemessaConcederAbatimento, R"("deductionValue":"3.25")"},
      {toRemessaCancelarAbatimento, R"("deductionValue":"0.00")"},
      {toRemessaNaoConcederDesconto,
       R"("discount":{"type":"ISENTO","discountOne":{"value":"0.00","limitDate":"2025-03-01"}})"},
      {toRemessaAlterarVencimento, R"("dueDate":"2025-03-05")"},
      {toRemessaProtestar, R"("operation":"PROTESTAR")"},
      {toRemessaSustarProtesto, R"("operation":"BAIXAR")"},
      {toRemessaCancelarInstrucaoProtesto, R"("operation":"CANCELAR_PROTESTO")"},
      {toRemessaDispensarJuros, R"("interestPercentage":"0.00")"},
      {toRemessaAlterarSeuNumero, R"("clientNumber":"NF-1")"},
      {toRemessaAlterarMulta, R"("finePercentage":"2.50","FineDate":"2025-03-06")"},
      {toRemessaDispensarMulta, R"("finePercentage":"0.00")"},
      {toRemessaAlterarNomeEnderecoSacado, ""},
  };
  server.Route(std::string(kApiSantander) + "/workspaces/WS-1/bank_slips", JsonRespostaSantander(200, kBoletoSantander));
  TOrvoTitulo& t = Titulo();
  t.ValorAbatimento = 3.25;
  t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  t.ValorDesconto = 4;
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.PercentualMulta = 2.5;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  boleto.Configuracoes().WebService().Operacao = tpAltera;
  for (const Caso& c : casos) {
    server.ClearRequests();
    t.OcorrenciaOriginal().Tipo = c.tipo;
    ASSERT_TRUE(boleto.Enviar());
    std::vector<RecordedRequest> pedidos = Negocio();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, "PATCH");
    EXPECT_EQ(JsonSantander(pedidos[0].body),
              JsonSantander(R"({"covenantCode":"1234567","bankNumber":"000000000123")" +
                            (c.membros.empty() ? "" : "," + c.membros) + "}"))
        << static_cast<int>(c.tipo);
  }
  server.ClearRequests();
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(Negocio().size(), 1u);
  EXPECT_EQ(Negocio()[0].method, "PATCH");
  EXPECT_EQ(JsonSantander(Negocio()[0].body),
            JsonSantander(R"({"covenantCode":"1234567","bankNumber":"000000000123","operation":"BAIXAR"})"));
}

constexpr const char* kDetalheBoletoPixSantander =
    R"({"bankNumber":"123","clientNumber":"NF-1","dueDate":"2025-03-05","issueDate":"2025-03-01","nominalValue":150.5,)"
    R"("status":"ATIVO","bankSlipData":{"processingDate":"2025-03-02","entryDate":"2025-03-01","protestQuantityDays":5,)"
    R"("digitableLine":"03399.LINHA","barcode":"0339BARRAS","interestPercentage":1.5},)"
    R"("payerData":{"payerName":"Pagador Exemplo","payerDocumentNumber":"12345678000195","payerCounty":"Santos"},)"
    R"("qrCodeData":{"qrCode":"000201EMV"}})";
constexpr const char* kDetalheListaSantander =
    R"({"_content":[{"bankNumber":"000000000123","clientNumber":"OUTRO","status":"ATIVO"}]})";

TEST_F(SantanderAPIFixture, PixDetailAddsTheListQueryAndJoinsBothReplies) {
  server.Route(std::string(kApiSantander) + "/bills/1234567.123", JsonRespostaSantander(200, kDetalheBoletoPixSantander));
  server.Route(std::string(kApiSantander) + "/bills", JsonRespostaSantander(200, kDetalheListaSantander));
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  TOrvoTitulo& t = Titulo();
  TBoletoWS ws(boleto);
  ASSERT_TRUE(ws.Enviar());

  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].target, std::string(kApiSantander) + "/bills/1234567.123?tipoConsulta=bankslip");
  EXPECT_EQ(pedidos[1].target, std::string(kApiSantander) + "/bills?beneficiaryCode=1234567&bankNumber=000000000123");
  EXPECT_EQ(ws.RetornoWS(), std::string("[ ") + kDetalheBoletoPixSantander + "," + kDetalheListaSantander + "  ]");
  EXPECT_TRUE(boleto.Cedente().CedenteWS().IndicadorPix);

  const TOrvoBoletoTituloRet& r = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(r.LinhaDig, "03399.LINHA");
  EXPECT_EQ(r.CodBarras, "0339BARRAS");
  EXPECT_EQ(r.DiasDeProtesto, 5);
  EXPECT_EQ(r.DataRegistro, rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(r.ValorMoraJuros, rtl::Currency(1.5));
  EXPECT_EQ(r.Sacado().Cidade, "Santos");
  EXPECT_EQ(r.EMV, "000201EMV");
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "02");
  // The second reply (the list form) is not at the position the list item is read from.
  EXPECT_EQ(r.SeuNumero, "NF-1");

  // A failure during the chained send still gives the PIX indicator back: the second send
  // needs a new token (the first had no validity) and the token request is refused.
  int chamadas = 0;
  server.Route(kTokenSantander, [&](const RecordedRequest&) {
    return ++chamadas == 1 ? JsonRespostaSantander(200, R"({"access_token":"TK-CURTO"})")
                           : JsonRespostaSantander(401, R"({"error_description":"negado"})");
  });
  TBoletoWS novo(boleto);
  std::string erro = testing::ExceptionMessage([&] { novo.Enviar(); });
  EXPECT_NE(erro.find("Falha na Autenticação"), std::string::npos) << erro;
  EXPECT_EQ(chamadas, 2);
  EXPECT_TRUE(boleto.Cedente().CedenteWS().IndicadorPix);
}

TEST_F(SantanderAPIFixture, SettledDetailIsAskedAgainInSettlementForm) {
  server.Route(std::string(kApiSantander) + "/bills",
               JsonRespostaSantander(200, R"({"_content":[{"bankNumber":"000000000123","clientNumber":"NF-1",)"
                                          R"("status":"LIQUIDADO","nominalValue":150.5,"paidValue":0}]})"));
  int liquidacoes = 0;
  int statusLiquidacao = 200;
  server.Route(std::string(kApiSantander) + "/bills/1234567.000000000123", [&](const RecordedRequest&) {
    ++liquidacoes;
    return JsonRespostaSantander(
        statusLiquidacao,
        R"({"settlementData":[{"settlementCreditDate":"2025-03-07","settlementDate":"2025-03-06",)"
        R"("settlementCreditedValue":150.5,"status":"LIQUIDADO","settlementDutyValue":1.25,"interestValue":0.3}]})");
  });
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].target, std::string(kApiSantander) + "/bills/1234567.000000000123?tipoConsulta=settlement");
  EXPECT_EQ(boleto.Configuracoes().WebService().Filtro().indicadorSituacao, isbNenhum);
  const TOrvoBoletoTituloRet& r = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(r.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(r.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(r.DataBaixa, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(r.ValorPago, rtl::Currency(150.5));
  EXPECT_DOUBLE_EQ(r.ValorTarifa, 1.25);
  EXPECT_EQ(r.ValorMoraJuros, rtl::Currency(0.3));

  // The settlement send decides the result.
  statusLiquidacao = 500;
  EXPECT_FALSE(boleto.Enviar());
  EXPECT_EQ(liquidacoes, 2);

  // A registration whose reply mentions a settled state is not sent twice.
  server.ClearRequests();
  server.Route(std::string(kApiSantander) + "/workspaces/WS-1/bank_slips",
               JsonRespostaSantander(201, R"({"bankNumber":"000000000123","status":"LIQUIDADO"})"));
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(Negocio().size(), 1u);
}

TEST_F(SantanderAPIFixture, ListQueryAddressAndPages) {
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  w.Filtro().indicadorSituacao = isbBaixado;
  w.Filtro().dataMovimento().DataInicio = rtl::EncodeDate(2024, 1, 1);
  w.Filtro().dataMovimento().DataFinal = rtl::EncodeDate(2024, 1, 31);
  w.Filtro().indiceContinuidade = 2;
  server.Route(std::string(kApiSantander) + "/workspaces/WS-1/bank_slips",
               JsonRespostaSantander(
                   200, R"({"_pageable":{"_offset":2000,"_pageElements":1000,"_totalElements":3500},"_content":[)"
                        R"({"bankNumber":"1","covenantCode":"1234567","status":"LIQUIDADO","statusComplement":"PIX",)"
                        R"("barcode":"BAR1","digitableLine":"LIN1","clientNumber":"C1","dueDate":"2024-01-10",)"
                        R"("issueDate":"2024-01-02","nominalValue":99.9,"payment":{"date":"2024-01-09",)"
                        R"("paidValue":100.1,"interestValue":0.2,"bankCode":"033"},"payer":{"name":"P1","documentNumber":"D1"}},)"
                        R"({"bankNumber":"2","payment":{"paidValue":5}},)"
                        R"({"bankNumber":"3","payment":{"bankCode":"033"}}]})"));
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].target, std::string(kApiSantander) +
                                   "/workspaces/WS-1/bank_slips?_limit=1000&_offset=2000&paymentDateInitial=2024-01-01"
                                   "&paymentDateFinal=2024-01-31&status=LIQUIDADO");
  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  // Items without the paying bank's code are read too (no bank: 0), never dropped.
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista.GetObject(1)->DadosRet().TituloRet().ValorPago, rtl::Currency(5));
  EXPECT_EQ(lista.GetObject(1)->DadosRet().TituloRet().LiquidadoBanco, 0);
  EXPECT_EQ(lista.GetObject(2)->DadosRet().TituloRet().LiquidadoBanco, 33);
  const TOrvoBoletoRetornoWS& primeiro = *lista.GetObject(0);
  EXPECT_TRUE(primeiro.indicadorContinuidade);
  EXPECT_EQ(primeiro.proximoIndice, 3);
  const TOrvoBoletoTituloRet& t = primeiro.DadosRet().TituloRet();
  EXPECT_EQ(t.NossoNumero, "1");
  EXPECT_EQ(t.Contrato, "1234567");
  EXPECT_EQ(t.EstadoTituloCobranca, "LIQUIDADO - PIX");
  EXPECT_EQ(t.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(t.CodBarras, "BAR1");
  EXPECT_EQ(t.DataRegistro, rtl::EncodeDate(2024, 1, 2));
  EXPECT_EQ(t.ValorDocumento, rtl::Currency(99.9));
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2024, 1, 9));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2024, 1, 9));
  EXPECT_EQ(t.ValorPago, rtl::Currency(100.1));
  EXPECT_EQ(t.LiquidadoBanco, 33);
  EXPECT_EQ(t.Sacado().NomeSacado, "P1");

  // a paying bank's code that is no number refuses the reply naming it (an English conversion
  // error before)
  boleto.ListaConsultaRetornoWeb().Clear();
  server.Route(std::string(kApiSantander) + "/workspaces/WS-1/bank_slips",
               JsonRespostaSantander(200, R"({"_content":[{"bankNumber":"1","payment":{"bankCode":"O33"}}]})"));
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_GE(boleto.ListaConsultaRetornoWeb().Count(), 1);
  const TOrvoBoletoRetornoWS& recusado = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  ASSERT_EQ(recusado.ListaRejeicao().Count(), 1);
  EXPECT_NE(recusado.ListaRejeicao().GetObject(0)->Mensagem.find("Campo bankCode com conteúdo inválido: \"O33\""),
            std::string::npos)
      << recusado.ListaRejeicao().GetObject(0)->Mensagem;
}

// The reader alone, with the reply and status the writer would hand it.
// The reader with the cause of its last failed reading in view.
struct LeitorSantander : TRetornoEnvio_Santander_API {
  using TRetornoEnvio_Santander_API::TRetornoEnvio_Santander_API;
  using TRetornoEnvio_Santander_API::FCausaDaLeitura;
};

struct SantanderLeitorFixture : ::testing::Test {
  TOrvoBoleto boleto;
  LeitorSantander leitor{boleto};

  bool Ler(TOperacao operacao, int status, const std::string& resposta) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    leitor.FRetWS = resposta;
    leitor.FHTTPResultCode = status;
    leitor.FMsg = "HTTP_Code=" + std::to_string(status);
    return leitor.RetornoEnvio(0);
  }
};

TEST_F(SantanderLeitorFixture, ErrorsAndEmptyReplies) {
  boleto.CriarTituloNaLista();
  TOrvoBoletoRetornoWS& r = boleto.ListadeBoletos().GetObject(0)->RetornoWeb();
  ASSERT_TRUE(Ler(tpInclui, 400,
                  R"([ {"_errorCode":"400","_message":"Erro de validação","_errors":[)"
                  R"({"_code":"E1","_field":"payer.zipCode","_message":"CEP inválido"},)"
                  R"({"_code":"E2","_field":"dueDate","_message":"Data inválida"}]}  ])"));
  EXPECT_EQ(r.CodRetorno, "400");
  EXPECT_EQ(r.MsgRetorno, "Erro de validação");
  ASSERT_EQ(r.ListaRejeicao().Count(), 2);
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, "E1");
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Campo, "payer.zipCode");
  EXPECT_EQ(r.ListaRejeicao().GetObject(1)->Mensagem, "Data inválida");

  struct Caso {
    int status;
    std::string resposta;
    std::string codigo, mensagem, ocorrencia;
  } casos[] = {
      {401, "", "401", "Não autorizado/Autenticado", "401 - Não autorizado/Autenticado"},
      // What the writer hands over when the bank sent no JSON at all.
      {401, "[   ]", "401", "Não autorizado/Autenticado", "401 - Não autorizado/Autenticado"},
      {501, "[   ]", "501", "Erro de Servidor, Aplicação está fora",
       "501 - O servidor não oferece suporte à funcionalidade necessária para atender à solicitação"},
      {502, "[   ]", "502", "HTTP_Code=502", ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.CriarTituloNaLista();
    EXPECT_TRUE(Ler(tpInclui, c.status, c.resposta));
    const TOrvoBoletoRetornoWS& rc = boleto.ListadeBoletos().GetObject(0)->RetornoWeb();
    ASSERT_EQ(rc.ListaRejeicao().Count(), 1) << c.status;
    EXPECT_EQ(rc.ListaRejeicao().GetObject(0)->Codigo, c.codigo);
    EXPECT_EQ(rc.ListaRejeicao().GetObject(0)->Mensagem, c.mensagem);
    EXPECT_EQ(rc.ListaRejeicao().GetObject(0)->Ocorrencia, c.ocorrencia);
  }
  // An alteration answered 200 with no body reads nothing and rejects nothing.
  boleto.ListadeBoletos().Clear();
  boleto.CriarTituloNaLista();
  EXPECT_TRUE(Ler(tpAltera, 200, "[   ]"));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->RetornoWeb().ListaRejeicao().Count(), 0);
}

TEST_F(SantanderLeitorFixture, RegistrationReplyWithAnAmountOrDateThatDoesNotReadFails) {
  const std::string registro = R"([{"bankNumber":"123","clientNumber":"NF-1","dueDate":"2025-03-05",)"
                               R"("entryDate":"2025-03-01","issueDate":"2025-03-02","nominalValue":"150.50"}])";
  boleto.CriarTituloNaLista();
  ASSERT_TRUE(Ler(tpInclui, 201, registro));
  const TOrvoBoletoTituloRet& lido = boleto.ListadeBoletos().GetObject(0)->RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(lido.ValorDocumento, rtl::Currency(150.5));
  EXPECT_EQ(lido.Vencimento, rtl::EncodeDate(2025, 3, 5));
  // an amount read as 0 or a date read as none would be another slip
  const struct {
    std::string antes, depois, causa;
  } casos[] = {
      {"\"150.50\"", "\"R$ 150\"", "Campo nominalValue com conteúdo inválido: \"R$ 150\""},
      {"2025-03-05", "2025-02-30", "Campo dueDate com conteúdo inválido: \"2025-02-30\""},
      {"2025-03-01", "01/03/2025", "Campo entryDate com conteúdo inválido: \"01/03/2025\""},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.CriarTituloNaLista();
    std::string texto = registro;
    texto.replace(texto.find(c.antes), c.antes.size(), c.depois);
    EXPECT_FALSE(Ler(tpInclui, 201, texto)) << c.causa;
    EXPECT_EQ(leitor.FCausaDaLeitura, c.causa);
  }
}

TEST_F(SantanderLeitorFixture, DetailWriteOffByPixAndMissingSettlementElement) {
  boleto.CriarTituloNaLista();
  ASSERT_TRUE(Ler(tpConsultaDetalhe, 200,
                  R"([{"bankNumber":"9","status":"BAIXADO"},{"writeOffData":[{"writeOffDate":"2025-04-01",)"
                  R"("writeOffValue":10.5,"writeOffDescription":"BAIXA DE PAGAMENTO VIA PIX"}]}])"));
  const TOrvoBoletoTituloRet& t = boleto.ListadeBoletos().GetObject(0)->RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(t.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(t.CodigoEstadoTituloCobranca, "09");
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2025, 4, 1));
  EXPECT_EQ(t.ValorPago, rtl::Currency(10.5));

  // The bank-slip form alone: the settlement position lies beyond the array.
  boleto.ListadeBoletos().Clear();
  boleto.CriarTituloNaLista();
  EXPECT_FALSE(Ler(tpConsultaDetalhe, 200, std::string("[") + kDetalheBoletoPixSantander + "]"));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->RetornoWeb().DadosRet().TituloRet().LinhaDig, "03399.LINHA");
}

TEST_F(SantanderLeitorFixture, ListPagesErrorsAndEmptyReplies) {
  struct Pagina {
    int offset, elementos, total;
    double indice;
    bool continua;
    int proximo;
  } paginas[] = {
      {0, 1000, 2500, 0, true, 1},
      {1000, 1000, 2500, 1, true, 2},
      {2000, 500, 2500, 2, false, 0},
  };
  for (const Pagina& p : paginas) {
    boleto.ListaConsultaRetornoWeb().Clear();
    boleto.Configuracoes().WebService().Filtro().indiceContinuidade = p.indice;
    EXPECT_TRUE(Ler(tpConsulta, 200,
                    R"({"_pageable":{"_offset":)" + std::to_string(p.offset) + R"(,"_pageElements":)" +
                        std::to_string(p.elementos) + R"(,"_totalElements":)" + std::to_string(p.total) +
                        R"(},"_content":[]})"));
    ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
    EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(0)->indicadorContinuidade, p.continua) << p.offset;
    EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(0)->proximoIndice, p.proximo) << p.offset;
  }

  struct Erro {
    int status;
    std::string resposta, codigo, mensagem;
  } erros[] = {
      {400, R"({"_errors":[{"_code":"E9","_field":"paymentDateInitial","_message":"Data"}]})", "E9", "Data"},
      {401, R"({"Unauthorized":"Token expirado"})", "401", "Token expirado"},
      {500, R"({"Internal Server Error":"Fora"})", "500", "Fora"},
      {404, "", "404", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado."},
      {400, "", "400", "HTTP_Code=400"},
  };
  for (const Erro& e : erros) {
    boleto.ListaConsultaRetornoWeb().Clear();
    EXPECT_TRUE(Ler(tpConsulta, e.status, e.resposta));
    ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
    const TOrvoBoletoRetornoWS& r = *boleto.ListaConsultaRetornoWeb().GetObject(0);
    ASSERT_EQ(r.ListaRejeicao().Count(), 1) << e.status;
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, e.codigo);
    EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Mensagem, e.mensagem);
  }
  boleto.ListaConsultaRetornoWeb().Clear();
  EXPECT_FALSE(Ler(tpConsulta, 200, "<html>proxy</html>"));
}

TEST_F(SantanderAPIFixture, TheBanksCertificateIsChecked) {
  boleto.Configuracoes().WebService().ArquivoCA.clear();
  Titulo();
  std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
  EXPECT_NE(erro.find("Falha na Autenticação"), std::string::npos) << erro;
  EXPECT_EQ(tokens, 0);
}

TEST_F(SantanderAPIFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  RotaToken("/prod");
  RotaToken("/sandbox");
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& r) { server.Route("/*", r); },
                                      {teste::RespostaComNossoNumeroDeOutroTipo(R"({"bankNumber":{"n":1},"digitableLine":"03390"})"),
                                       teste::RespostaListaVazia()});
}

}  // namespace
}  // namespace orvo::boleto
