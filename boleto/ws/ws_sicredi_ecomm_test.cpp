// boleto/ws/ws_sicredi_ecomm_test.cpp — Sicredi's e-commerce API against a stand-in over HTTPS:
// the transaction key asked with the access code for every request, the request bodies written by
// hand from the API's member lists, the query paths, the replies and the log without secrets.
#include "boleto/ws/ws_sicredi_ecomm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto_ws.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "platform/rtl/date_time.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kBaseSicrediECOMM = "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto";
// The nosso número of the fixture's title as the bank's layout builds it.
constexpr const char* kNossoNumeroSicrediECOMM = "242001237";

std::string JsonOrdenadoSicrediECOMM(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

// The registration reply in the bank's shape, naming the slip sent (its printed nosso número).
constexpr const char* kEmissaoSicrediECOMM =
    R"({"linhaDigitavel":"74891000000000000000000000000000000000000000000","nossoNumero":"242001237"})";

CannedResponse RespostaSicrediECOMM(int status, std::string corpo, std::string tipo = "application/json") {
  CannedResponse r = CannedResponse::Text(std::move(corpo), std::move(tipo));
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

struct SicrediECOMMFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoSicrediECOMM antes = EnderecoSicrediECOMM();
  TOrvoBoleto boleto;
  int chaves = 0;

  SicrediECOMMFixture() {
    RegistrarBancos();
    EnderecoSicrediECOMM().Host = server.Url(LoopbackPort::Https, "");
    boleto.Banco().SetTipoCobranca(cobSicred);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Cooperado";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("0100");
    c.AgenciaDigito = "02";
    c.SetConta("54321");
    c.ContaDigito = "0";
    c.CodigoCedente = "12345";
    c.CedenteWS().ClientID = "ACESSO-ECOMM";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.UseCertificateHTTP = false;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    // The key route checks the request and counts it.
    server.Route(std::string(kBaseSicrediECOMM) + "/autenticacao", [this](const RecordedRequest& r) {
      ++chaves;
      bool certo = r.method == "POST" && r.Header("token") == "ACESSO-ECOMM" && r.body.empty();
      return certo ? RespostaSicrediECOMM(200, R"({"chaveTransacao":"CHAVE-TRANS-1","dataExpiracao":"2025-01-01"})")
                   : RespostaSicrediECOMM(400, R"({"codigo":"X","mensagem":"pedido errado","parametro":"token"})");
    });
  }
  ~SicrediECOMMFixture() override { EnderecoSicrediECOMM() = antes; }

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
    t.EspecieDoc = "DM";
    t.SetCodigoMora("A");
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
      if (r.Path().find("/autenticacao") == std::string::npos) pedidos.push_back(r);
    return pedidos;
  }
};

TEST_F(SicrediECOMMFixture, RegistrationKeyHeaderBodyAndReply) {
  server.Route(std::string(kBaseSicrediECOMM) + "/emissao",
               RespostaSicrediECOMM(200, R"({"linhaDigitavel":"74891.1","codigoBarra":"7489","nossoNumero":"242001237"})"));
  TOrvoTitulo& t = Titulo();
  t.Instrucao1 = " protestar após 5 dias";
  t.Instrucao3 = "não receber ";
  t.ValorAbatimento = 10;
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
  t.ValorDesconto = 5;
  t.DataDesconto3 = rtl::EncodeDate(2025, 1, 12);
  t.ValorDesconto3 = 2.5;
  t.ValorMoraJuros = 0.5;
  t.Sacado().SacadoAvalista().CNPJCPF = "11222333000181";
  TOrvoTitulo& segundo = Titulo();
  segundo.EspecieDoc = "NP";
  segundo.PercentualMulta = 2;
  segundo.SetDiasDeNegativacao(15);
  segundo.Sacado().Fone = "5133334444";

  ASSERT_TRUE(boleto.Enviar());
  // A key for every request, always asked of the production address.
  EXPECT_EQ(chaves, 2);
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 2u);
  const RecordedRequest& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, std::string(kBaseSicrediECOMM) + "/emissao");
  EXPECT_EQ(p.Header("token"), "CHAVE-TRANS-1");
  EXPECT_EQ(p.Header("Accept"), "application/json");
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  EXPECT_EQ(p.Header("Authorization"), "");
  const std::string esperado = R"({
    "agencia": "0100", "posto": "02", "cedente": "12345", "especieDocumento": "A", "dataVencimento": "15/01/2025",
    "valor": 1234.56, "mensagem": "PROTESTAR APóS 5 DIAS  NãO RECEBER", "descontoAntecipado": 10,
    "tipoDesconto": "A", "valorDesconto1": 5, "dataDesconto1": "10/01/2025", "valorDesconto3": 2.5,
    "dataDesconto3": "12/01/2025", "tipoJuros": "A", "juros": 0.5, "tipoPessoa": 1, "cpfCnpj": "12345678909",
    "nome": "José da Silva", "endereco": "Rua das Flores 10", "cep": "90000000", "cidade": "Porto Alegre",
    "uf": "RS", "telefone": "0", "email": "", "codigoSacadorAvalista": "000", "seuNumero": "00123",
    "nossoNumero": "242001237"})";
  EXPECT_EQ(JsonOrdenadoSicrediECOMM(p.body), JsonOrdenadoSicrediECOMM(esperado)) << p.body;
  const std::string segundoEsperado = R"({
    "agencia": "0100", "posto": "02", "cedente": "12345", "especieDocumento": "C", "dataVencimento": "15/01/2025",
    "valor": 1234.56, "mensagem": "", "descontoAntecipado": 0, "tipoDesconto": "B", "tipoJuros": "A", "juros": 0,
    "multas": 2, "tipoPessoa": 1, "cpfCnpj": "12345678909", "nome": "José da Silva",
    "endereco": "Rua das Flores 10", "cep": "90000000", "cidade": "Porto Alegre", "uf": "RS",
    "telefone": "5133334444", "email": "", "numDiasNegativacaoAuto": 15, "seuNumero": "00123",
    "nossoNumero": "242001237"})";
  EXPECT_EQ(JsonOrdenadoSicrediECOMM(pedidos[1].body), JsonOrdenadoSicrediECOMM(segundoEsperado)) << pedidos[1].body;

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.HTTPResultCode, 200);
  EXPECT_EQ(r.JSONEnvio, p.body);
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, "7489");
  EXPECT_EQ(r.DadosRet().TituloRet().LinhaDig, "74891.1");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, kNossoNumeroSicrediECOMM);
}

TEST_F(SicrediECOMMFixture, InstructionsByOccurrenceAndWriteOff) {
  server.Route(std::string(kBaseSicrediECOMM) + "/comandoInstrucao", RespostaSicrediECOMM(200, R"({"status":"OK"})"));
  const std::string id = R"("agencia":"0100","posto":"02","cedente":"12345","nossoNumero":"242001237")";
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia tipo;
    std::string resto;
  } casos[] = {
      {tpAltera, TOrvoTipoOcorrencia::toRemessaConcederAbatimento,
       R"(,"instrucaoComando":"CONCESSAO_ABATIMENTO","complementoInstrucao":true,"valor1":12.5)"},
      {tpAltera, TOrvoTipoOcorrencia::toRemessaConcederDesconto,
       R"(,"instrucaoComando":"ALTERACAO_OUTROS_DADOS","complementoInstrucao":"DESCONTO","valor1":5)"},
      {tpAltera, TOrvoTipoOcorrencia::toRemessaAlterarVencimento,
       R"(,"instrucaoComando":"ALTERACAO_VENCIMENTO","complementoInstrucao":true,"tipoVencimento":"DATA_ESPECIFICA","data1":"15/01/2025")"},
      {tpAltera, TOrvoTipoOcorrencia::toRemessaAlterarSeuNumero,
       R"(,"instrucaoComando":"ALTERACAO_SEU_NUMERO","complementoInstrucao":true,"seuNumero":"SEU1")"},
      {tpAltera, TOrvoTipoOcorrencia::toRemessaCobrarJurosMora,
       R"(,"instrucaoComando":"ALTERACAO_OUTROS_DADOS","complementoInstrucao":"JUROS_DIA","valor1":1.5)"},
      {tpAltera, TOrvoTipoOcorrencia::toRemessaNaoConcederDesconto,
       R"(,"instrucaoComando":"ALTERACAO_OUTROS_DADOS","complementoInstrucao":"DATA_LIMITE_CONCESSAO_DESCONTO","data1":"10.01.2025")"},
      {tpAltera, TOrvoTipoOcorrencia::toRemessaCancelarInstrucaoProtesto,
       R"(,"instrucaoComando":"SUSTAR_PROTESTO_BAIXAR_TITULO","complementoInstrucao":true)"},
      {tpAltera, TOrvoTipoOcorrencia::toRemessaNegativacaoSemProtesto, R"(,"indicadorNegativar":"S")"},
      // A fine change has no instruction of its own: the four identifying members alone.
      {tpAltera, TOrvoTipoOcorrencia::toRemessaAlterarMulta, ""},
      {tpBaixa, TOrvoTipoOcorrencia::toRemessaRegistrar,
       R"(,"instrucaoComando":"PEDIDO_BAIXA","complementoInstrucao":true)"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    WS().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.tipo;
    t.ValorAbatimento = 12.5;
    t.ValorDesconto = 5;
    t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
    t.ValorMoraJuros = 1.5;
    ASSERT_TRUE(boleto.Enviar()) << c.resto;
    RecordedRequest p = Negocio().at(0);
    EXPECT_EQ(p.method, "POST") << c.resto;
    EXPECT_EQ(p.target, std::string(kBaseSicrediECOMM) + "/comandoInstrucao") << c.resto;
    EXPECT_EQ(JsonOrdenadoSicrediECOMM(p.body), JsonOrdenadoSicrediECOMM("{" + id + c.resto + "}")) << p.body;
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);
  }
}

TEST_F(SicrediECOMMFixture, TheKeyRefusedOrMissingStopsTheRequest) {
  struct Caso {
    const char* caso;
    CannedResponse resposta;
    const char* mensagem;
  } casos[] = {
      {"the bank's refusal", RespostaSicrediECOMM(401, R"({"codigo":"0001","mensagem":"Chave inválida","parametro":"token"})"),
       "Erro: TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: Código: -0001\rChave inválida\rParametro: token"},
      {"an HTML page", RespostaSicrediECOMM(502, "<html>Bad Gateway</html>", "text/html"),
       "Erro: TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: HTTP_Code=502 Erro=<html>Bad Gateway</html>"},
      {"no key", RespostaSicrediECOMM(200, R"({"dataExpiracao":"2025-01-01"})"),
       "Erro: TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: HTTP_Code=200 Erro={\"dataExpiracao\":\"2025-01-01\"}"},
      {"an empty reply", RespostaSicrediECOMM(500, ""),
       "Erro: TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: HTTP_Code=500 Erro="},
  };
  Titulo();
  for (const Caso& c : casos) {
    server.Route(std::string(kBaseSicrediECOMM) + "/autenticacao", c.resposta);
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.mensagem) << c.caso;
  }
  EXPECT_TRUE(Negocio().empty());
}

TEST_F(SicrediECOMMFixture, EveryEnvironmentAsksTheKeyAtTheSameAddress) {
  server.Route(std::string(kBaseSicrediECOMM) + "/emissao", RespostaSicrediECOMM(200, kEmissaoSicrediECOMM));
  Titulo();
  for (TTipoAmbienteWS ambiente : {tawsProducao, tawsHomologacao}) {
    server.ClearRequests();
    WS().Ambiente = ambiente;
    ASSERT_TRUE(boleto.Enviar());
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].target, std::string(kBaseSicrediECOMM) + "/autenticacao");
    EXPECT_EQ(server.Requests()[1].target, std::string(kBaseSicrediECOMM) + "/emissao");
  }
  // The sandbox has no address of its own: the key is asked, the request cannot go.
  server.ClearRequests();
  WS().Ambiente = tawsSandBox;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: A URL SandBox não foi definida para o metodo");
  EXPECT_TRUE(Negocio().empty());
}

TEST_F(SicrediECOMMFixture, RefusalsBeforeAnyRequest) {
  Titulo();
  WS().Operacao = tpPIXCriar;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: TBoletoW_Sicredi_APIECOMMOperação PIX_CRIAR nao Implementado para este Banco");
  boleto.ListadeBoletos().Clear();
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  for (TOperacao op : {tpAltera, tpBaixa, tpConsultaDetalhe}) {
    WS().Operacao = op;
    boleto.ListadeBoletos().Clear();
    Titulo().SetNossoNumero("0");
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
              "Erro: TBoletoW_Sicredi_APIECOMM Obrigatório informar o nossoNumero. ")
        << OperacaoBoletoToTexto(op);
  }
  // The list query needs the beneficiary's branch and account (the dispatcher alone: the
  // component refuses them earlier with the bank's own messages).
  boleto.ListadeBoletos().Clear();
  WS().Operacao = tpConsulta;
  boleto.Cedente().SetConta("");
  TBoletoWS ws(boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }),
            "TBoletoW_Sicredi_APIECOMM Obrigatório informar o contaBeneficiario. ");
  boleto.Cedente().SetAgencia("");
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }),
            "TBoletoW_Sicredi_APIECOMM Obrigatório informar o agenciaBeneficiario. ");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SicrediECOMMFixture, ListQueryPathsBySituation) {
  server.Route(std::string(kBaseSicrediECOMM) + "/consulta", RespostaSicrediECOMM(200, "[]"));
  WS().Operacao = tpConsulta;
  TOrvoBoletoWSFiltroConsulta& f = WS().Filtro();
  f.dataVencimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
  f.dataVencimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
  f.dataRegistro().DataInicio = rtl::EncodeDate(2024, 12, 1);
  f.dataRegistro().DataFinal = rtl::EncodeDate(2024, 12, 31);
  f.dataMovimento().DataInicio = rtl::EncodeDate(2025, 2, 1);
  f.dataMovimento().DataFinal = rtl::EncodeDate(2025, 2, 5);
  const std::string q = std::string(kBaseSicrediECOMM) + "/consulta?agencia=0100&posto=02&cedente=12345&";
  struct Caso {
    TOrvoIndicadorSituacaoBoleto situacao;
    std::string parametros;
  } casos[] = {
      {isbAberto,
       "tipoData=DATA_VENCIMENTO&dataInicio=01/01/2025&dataFim=31/01/2025&"
       "tipoData=DATA_EMISSAO&dataInicio=01/12/2024&dataFim=31/12/2024"},
      {isbBaixado, "tipoData=DATA_LIQUIDACAO&dataInicio=01/02/2025&dataFim=05/02/2025"},
      {isbNenhum, ""},
  };
  for (const Caso& c : casos) {
    server.ClearRequests();
    f.indicadorSituacao = c.situacao;
    ASSERT_TRUE(boleto.Enviar()) << c.parametros;
    RecordedRequest p = Negocio().at(0);
    EXPECT_EQ(p.method, "GET");
    EXPECT_EQ(p.target, q + c.parametros);
    EXPECT_EQ(p.body, "");
  }
  // Only the registration period set: the due-date group is left out.
  server.ClearRequests();
  f.indicadorSituacao = isbAberto;
  f.dataVencimento().DataInicio = 0;
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(Negocio().at(0).target, q + "tipoData=DATA_EMISSAO&dataInicio=01/12/2024&dataFim=31/12/2024");
}

TEST_F(SicrediECOMMFixture, ListRepliesFillOneObjectPerSlip) {
  server.Route(std::string(kBaseSicrediECOMM) + "/consulta", RespostaSicrediECOMM(200, R"([
      {"nossoNumero": "242001237", "seuNumero": "00123", "dataVencimento": "2025-01-15", "dataemissao": "2024-03-10",
       "valor": 1234.56, "situacao": "EM ABERTO", "valorLiquidado": 99, "dataliquidacao": "2025-01-14"},
      {"nossoNumero": "242001245", "seuNumero": "00124", "dataVencimento": "2025-01-16", "dataemissao": "bad",
       "valor": 10.5, "situacao": "LIQUIDADO", "valorLiquidado": 10.75, "dataliquidacao": "2025-01-14"}])"));
  WS().Operacao = tpConsulta;
  ASSERT_TRUE(boleto.Enviar());
  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  ASSERT_EQ(lista.Count(), 2);
  const TOrvoBoletoTituloRet& aberto = lista.GetObject(0)->DadosRet().TituloRet();
  EXPECT_EQ(lista.GetObject(0)->DadosRet().IDBoleto().NossoNum, "242001237");
  EXPECT_EQ(aberto.SeuNumero, "00123");
  EXPECT_EQ(aberto.Vencimento, rtl::EncodeDate(2025, 1, 15));
  EXPECT_EQ(aberto.DataRegistro, rtl::EncodeDate(2024, 3, 10));
  EXPECT_EQ(aberto.ValorDocumento, Currency(1234.56));
  EXPECT_EQ(aberto.ValorAtual, 1234.56);
  EXPECT_EQ(aberto.EstadoTituloCobranca, "EM ABERTO");
  // An open slip keeps no payment even when the element carries one.
  EXPECT_EQ(aberto.ValorPago, Currency());
  EXPECT_EQ(aberto.DataCredito, 0);
  const TOrvoBoletoTituloRet& pago = lista.GetObject(1)->DadosRet().TituloRet();
  EXPECT_EQ(pago.ValorPago, Currency(10.75));
  EXPECT_EQ(pago.DataCredito, rtl::EncodeDate(2025, 1, 14));
  EXPECT_EQ(pago.DataRegistro, 0);
  EXPECT_EQ(lista.GetObject(1)->JSON, "");
  EXPECT_NE(lista.GetObject(0)->JSON.find("EM ABERTO"), std::string::npos);

  // The bank's refusal of a query is one rejection.
  server.Route(std::string(kBaseSicrediECOMM) + "/consulta",
               RespostaSicrediECOMM(400, R"({"codigo":"E0031","mensagem":"Data invalida","parametro":"dataInicio"})"));
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(lista.Count(), 1);
  ASSERT_EQ(lista.GetObject(0)->ListaRejeicao().Count(), 1);
  const TOrvoBoletoRejeicao& rej = *lista.GetObject(0)->ListaRejeicao().GetObject(0);
  EXPECT_EQ(rej.Codigo, "E0031");
  EXPECT_EQ(rej.Versao, "dataInicio");
  EXPECT_EQ(rej.Mensagem, "Data invalida");
}

TEST_F(SicrediECOMMFixture, OneSlipQueryAndItsRefusal) {
  const std::string caminho = std::string(kBaseSicrediECOMM) + "/consulta";
  server.Route(caminho, RespostaSicrediECOMM(200, R"([{"nossoNumero":"242001237","valor":1234.56,"situacao":"BAIXADO POR SOLICITACAO","valorLiquidado":0,"dataliquidacao":"2025-01-20","dataVencimento":"2025-01-15"}])"));
  WS().Operacao = tpConsultaDetalhe;
  boleto.Cedente().CodigoCedente = "123/45";
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  // The beneficiary code is percent-encoded in the query (and its digits enter the number's digit).
  EXPECT_EQ(Negocio().at(0).target, caminho + "?agencia=0100&posto=02&cedente=123%2F45&nossoNumero=242001237");
  const TOrvoBoletoTituloRet& tr = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(tr.EstadoTituloCobranca, "BAIXADO POR SOLICITACAO");
  EXPECT_EQ(tr.DataCredito, rtl::EncodeDate(2025, 1, 20));
  EXPECT_EQ(tr.Vencimento, rtl::EncodeDate(2025, 1, 15));
  EXPECT_FALSE(t.RetornoWeb().indicadorContinuidade);

  server.Route(caminho, RespostaSicrediECOMM(404, R"({"codigo":"E0404","mensagem":"Boleto nao encontrado","parametro":"nossoNumero"})"));
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, "E0404");

  // A page that is no JSON is a rejection with the bank's status and text, never a success.
  server.Route(caminho, RespostaSicrediECOMM(200, "<html>manutencao</html>", "text/html"));
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, "200");
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem,
            "Retorno inválido do banco (não é JSON), HTTP 200 OK: manutencao");
}

TEST_F(SicrediECOMMFixture, TheLogHoldsNoSecret) {
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  server.Route(std::string(kBaseSicrediECOMM) + "/emissao", RespostaSicrediECOMM(200, kEmissaoSicrediECOMM));
  Titulo();
  ASSERT_TRUE(boleto.Enviar());
  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  ASSERT_NE(log.str().find("token: ***"), std::string::npos) << log.str();
  for (const char* segredo : {"ACESSO-ECOMM", "CHAVE-TRANS-1"})
    EXPECT_EQ(log.str().find(segredo), std::string::npos) << segredo << "\n" << log.str();
}

TEST(SicrediECOMMRegras, SpeciesLettersAndReplyDates) {
  struct {
    const char* especie;
    const char* letra;
  } especies[] = {{"DMI", "A"}, {"DM", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
                  {"LC", "H"},  {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}, {"np", "A"}, {"", "A"}};
  for (const auto& c : especies) EXPECT_EQ(EspecieSicrediECOMM(c.especie), c.letra) << c.especie;
  EXPECT_EQ(DataSicrediECOMM("2025-01-15"), rtl::EncodeDate(2025, 1, 15));
  EXPECT_EQ(DataSicrediECOMM(""), 0);
  EXPECT_EQ(DataSicrediECOMM("2025-02-30"), 0);
  EXPECT_EQ(DataSicrediECOMM("amanha"), 0);
}

TEST(SicrediECOMMSelecao, AnyVersionButTwoSelectsTheECommerceApi) {
  for (const char* versao : {"1.2", "", "V1", "V2.0", "3"}) {
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(cobSicred);
    boleto.Configuracoes().WebService().VersaoDF = versao;
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(cobSicred);
    EXPECT_EQ(ws.BoletoWSClass().NomeClasse(), "TBoletoW_Sicredi_APIECOMM") << versao;
    EXPECT_EQ(ws.RetornoBanco()->NomeClasse(), "TRetornoEnvio_Sicredi_APIECOMM") << versao;
  }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(SicrediECOMMFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route(std::string(kBaseSicrediECOMM) + "/emissao", resposta);
  }, {teste::RespostaDeOutroTitulo(R"({"nossoNumero":"31415926","linhaDigitavel":"74891"})"),
      teste::RespostaComNossoNumeroDeOutroTipo(R"({"nossoNumero":[123],"linhaDigitavel":"74891"})")});
}

}  // namespace
}  // namespace orvo::boleto
