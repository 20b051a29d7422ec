// boleto/ws/ws_sicoob_v2_test.cpp — Sicoob's version 2 API against a stand-in bank over HTTPS:
// the choice of version, bodies as one-object arrays with the machine's offset (pinned here),
// instructions, refusals before any request, and the replies.
#include "boleto/ws/ws_sicoob_v2.h"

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
#include "boleto/retorno_ws.h"
#include "boleto/ws/ws_sicoob_v3.h"
#include "platform/rtl/date_time.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kRaizSandBoxSicoobV2 = "/sand/sicoob/sandbox/cobranca-bancaria/v2";

std::string JSONOrdenadoSicoobV2(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

struct SicoobV2Fixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoSicoob antes = EnderecoSicoob();
  TOrvoBoleto boleto;

  SicoobV2Fixture() {
    EnderecoSicoob().URLProducao = server.Url(LoopbackPort::Https, "/prod");
    EnderecoSicoob().URLSandBox = server.Url(LoopbackPort::Https, "/sand");
    EnderecoSicoob().URLAutenticacao = server.Url(LoopbackPort::Https, "/auth");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoob);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Cooperado";
    c.SetAgencia("4321");
    c.AgenciaDigito = "0";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "123467";
    c.Modalidade = "1";
    c.CedenteWS().ClientID = "cli-sicoob";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.VersaoDF = "V2";
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    Responder(R"({"resultado":[{"status":{"codigo":200,"mensagem":"OK"},"boleto":{"nossoNumero":125}}]})");
  }
  ~SicoobV2Fixture() override { EnderecoSicoob() = antes; }

  void Responder(const std::string& corpo, int status = 200) {
    CannedResponse r = CannedResponse::Text(corpo, "application/json");
    r.status = status;
    server.Route(std::string(kRaizSandBoxSicoobV2), r);
    server.Route(std::string(kRaizSandBoxSicoobV2) + "/*", r);
  }

  TOrvoTitulo& Titulo(const char* nn = "12") {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("1");
    t.SetNossoNumero(nn);
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.DataDocumento = rtl::EncodeDate(2025, 2, 20);
    t.SetValorDocumento(150.5);
    t.NumeroDocumento = " 123 ";
    t.SeuNumero = "";
    TOrvoSacado& s = t.Sacado();
    s.NomeSacado = "Pagador Teste";
    s.CNPJCPF = "123.456.789-09";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Bairro = "Centro";
    s.Cidade = "Recife";
    s.CEP = "50000-000";
    s.UF = "PE";
    s.Email = "p@x.com";
    return t;
  }

  // A send through the dispatcher on a machine three hours behind UTC.
  bool Enviar() {
    TBoletoWS ws(boleto);
    ws.SetRelogio({}, [](rtl::TDateTime) { return -180; });
    boleto.ListaConsultaRetornoWeb().Clear();
    return ws.Enviar();
  }
};

TEST(SicoobV2Versao, VersionThreeOnlyWhenAskedForIt) {
  struct Caso {
    const char* versao;
    const char* escritor;
  } casos[] = {{"v3", "TBoletoW_Sicoob_V3"}, {"3", "TBoletoW_Sicoob_V3"}, {"2", "TBoletoW_Sicoob"},
               {"V2", "TBoletoW_Sicoob"},    {"", "TBoletoW_Sicoob"},   {"V1", "TBoletoW_Sicoob"},
               {"1.2", "TBoletoW_Sicoob"},   {"V3.0", "TBoletoW_Sicoob"}};
  for (TOrvoTipoCobranca banco : {TOrvoTipoCobranca::cobBancoob, TOrvoTipoCobranca::cobBancoSicoob})
    for (const Caso& c : casos) {
      TOrvoBoleto boleto;
      boleto.Configuracoes().WebService().VersaoDF = c.versao;
      TBoletoWS ws(boleto);
      ws.SelecionarBanco(banco);
      EXPECT_EQ(ws.BoletoWSClass().NomeClasse(), c.escritor) << c.versao;
      ASSERT_NE(ws.RetornoBanco(), nullptr);
      EXPECT_EQ(ws.RetornoBanco()->NomeClasse(), std::string(c.escritor) == "TBoletoW_Sicoob" ? "TRetornoEnvio_Sicoob"
                                                                                              : "TRetornoEnvio_Sicoob_V3");
    }
}

TEST_F(SicoobV2Fixture, RegistrationIsAnArrayWithDatesAtTheMachineOffset) {
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  TOrvoTitulo& t = Titulo();
  t.SeuNumero = "ABC";
  t.SetDataProtesto(t.Vencimento() + 10);
  t.ValorAbatimento = 2;
  t.Instrucao1 = "Linha 1";
  t.Instrucao2 = "Linha 2";
  t.CodigoMoraJuros = cjValorDia;
  t.ValorMoraJuros = 0.5;
  t.DataMoraJuros = rtl::EncodeDateTime(2025, 3, 6, 8, 30, 0, 0);
  boleto.Cedente().CodigoTransmissao = "987";
  ASSERT_TRUE(Enviar());
  ASSERT_EQ(server.Requests().size(), 1u);
  RecordedRequest p = server.Requests()[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, std::string(kRaizSandBoxSicoobV2) + "/boletos");
  EXPECT_EQ(p.Header("Authorization"), "Bearer " + antes.TokenSandBox);
  EXPECT_EQ(p.Header("client_id"), "cli-sicoob");
  EXPECT_EQ(p.body.front(), '[');
  EXPECT_EQ(p.body.back(), ']');
  EXPECT_EQ(JSONOrdenadoSicoobV2(p.body), JSONOrdenadoSicoobV2(R"([{
    "numeroContrato": 123467, "modalidade": 1, "numeroContaCorrente": 123456,
    "especieDocumento": "DM", "dataEmissao": "2025-02-20T00:00:00-03:00", "nossoNumero": 125,
    "seuNumero": " 123 ", "identificacaoBoletoEmpresa": "ABC",
    "identificacaoEmissaoBoleto": 2, "identificacaoDistribuicaoBoleto": 2,
    "valor": 150.5, "dataVencimento": "2025-03-05T00:00:00-03:00", "numeroParcela": 1, "aceite": false,
    "codigoProtesto": 1, "numeroDiasProtesto": 10,
    "tipoDesconto": 0,
    "valorAbatimento": 2,
    "tipoJurosMora": 1, "dataJurosMora": "2025-03-06T08:30:00-03:00", "valorJurosMora": 0.5,
    "tipoMulta": 0, "valorMulta": 0,
    "pagador": {"numeroCpfCnpj": "12345678909", "nome": "Pagador Teste", "endereco": "Rua A 10",
                "bairro": "Centro", "cidade": "Recife", "cep": "50000000", "uf": "PE", "email": ["p@x.com"]},
    "mensagensInstrucao": {"tipoInstrucao": 1, "mensagens": ["Linha 1", "Linha 2"]},
    "gerarPdf": false, "codigoCadastrarPIX": 0}])"));
  // The registration reply's slip.
  EXPECT_EQ(t.RetornoWeb().DadosRet().TituloRet().NossoNumero, "125");
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);
  std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << f.rdbuf();
  EXPECT_NE(log.str().find("Authorization: ***"), std::string::npos);
  EXPECT_EQ(log.str().find(antes.TokenSandBox), std::string::npos);
}

TEST_F(SicoobV2Fixture, InstructionsWriteOffAndDetailQuery) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia tipo;
    const char* metodo;
    const char* alvo;
    const char* corpo;
  } casos[] = {
      {tpAltera, toRemessaSustarProtesto, "DELETE", "/boletos/protestos",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125}])"},
      {tpAltera, toRemessaProtestar, "POST", "/boletos/protestos",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125}])"},
      {tpAltera, toRemessaBaixar, "PATCH", "/boletos/baixa",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125,"seuNumero":"123"}])"},
      {tpAltera, toRemessaAlterarVencimento, "PATCH", "/boletos/prorrogacoes/data-vencimento",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125,"dataVencimento":"2025-03-05T00:00:00-03:00"}])"},
      {tpAltera, toRemessaAlterarValorAbatimento, "PATCH", "/boletos/abatimentos",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125,"valorAbatimento":7.5}])"},
      {tpAltera, toRemessaAlterarEspecieTitulo, "PATCH", "/boletos/especie-documento",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125,"especieDocumento":"DM"}])"},
      {tpAltera, toRemessaAlterarMulta, "PATCH", "/boletos/encargos/multas",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125,"tipoMulta":0,"valorMulta":0}])"},
      {tpAltera, toRemessaExcluirNegativacaoSerasaBaixar, "DELETE", "/boletos/negativacoes",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125}])"},
      {tpBaixa, toRemessaRegistrar, "PATCH", "/boletos/baixa",
       R"([{"numeroContrato":123467,"modalidade":1,"nossoNumero":125,"seuNumero":" 123 "}])"},
      {tpConsultaDetalhe, toRemessaRegistrar, "GET", "/boletos?numeroContrato=123467&modalidade=1&nossoNumero=125", ""},
  };
  Responder("{}");
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.tipo;
    t.ValorAbatimento = 7.5;
    Enviar();
    ASSERT_EQ(server.Requests().size(), 1u) << c.alvo;
    RecordedRequest p = server.Requests()[0];
    EXPECT_EQ(p.method, c.metodo) << c.alvo;
    EXPECT_EQ(p.target, std::string(kRaizSandBoxSicoobV2) + c.alvo);
    if (*c.corpo == '\0')
      EXPECT_EQ(p.body, "");
    else
      EXPECT_EQ(JSONOrdenadoSicoobV2(p.body), JSONOrdenadoSicoobV2(c.corpo)) << c.alvo;
  }
}

TEST_F(SicoobV2Fixture, RefusedBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia tipo;
    const char* nn;
    std::string mensagem;
  } casos[] = {
      {tpConsulta, toRemessaRegistrar, "12", "TBoletoW_SicoobOperação CONSULTA_BOLETO nao Implementado para este Banco"},
      {tpPIXCancelar, toRemessaRegistrar, "12", "TBoletoW_SicoobOperação PIX_CANCELAR nao Implementado para este Banco"},
      {tpAltera, toRemessaConcederAbatimento, "12",
       "TBoletoW_SicoobOperação toRemessaConcederAbatimento nao Implementado para este Banco"},
      {tpBaixa, toRemessaRegistrar, "0", "TBoletoW_SicoobNão foi informado o Nosso Número em Titulo.NossoNumero"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    Titulo(c.nn).OcorrenciaOriginal().Tipo = c.tipo;
    EXPECT_EQ(testing::ExceptionMessage([&] { Enviar(); }), c.mensagem);
  }
  // The list query, with no title at all.
  boleto.ListadeBoletos().Clear();
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  EXPECT_EQ(testing::ExceptionMessage([&] { Enviar(); }),
            "TBoletoW_SicoobOperação CONSULTA_BOLETO nao Implementado para este Banco");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SicoobV2Fixture, RejectionsOfTheReplies) {
  struct Caso {
    int status;
    std::string corpo;
    std::vector<std::string> rejeicoes;  // code|message
    std::string msgRetorno;
  } casos[] = {
      {401, R"({"httpCode":401,"httpMessage":"A","moreInformation":"B"})", {"401|A. B"}, "A. B"},
      {400, R"({"resultado":[{"status":{"codigo":400,"mensagem":"Nosso numero duplicado"},"boleto":{"nossoNumero":125,"codigoBarras":"756"}}]})",
       {"400|Nosso numero duplicado"}, ""},
      {400, R"({"resultado":{"mensagens":[{"codigo":"5001","mensagem":"Data invalida"}]}})", {"5001|Data invalida"}, ""},
      {500, "", {"500|HTTP_Code=500 sem conteúdo na resposta"}, ""},
      {400, R"({"mensagens":[{"codigo":"9","mensagem":"x"}]})", {R"(400|{"mensagens":[{"codigo":"9","mensagem":"x"}]})"}, ""},
      // A rejection the bank gave no code has the status as its code; a page with a success
      // status is said to be none of the bank's replies.
      {200, "<html>proxy</html>",
       {"200|<html>proxy</html>", "200|Retorno inválido do banco (não é JSON), HTTP 200 OK: proxy"}, ""},
      {200, R"({"resultado":[]})", {R"(200|{"resultado":[]})"}, ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    Responder(c.corpo, c.status);
    TOrvoTitulo& t = Titulo();
    Enviar();
    const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
    std::vector<std::string> vistas;
    for (int i = 0; i < r.ListaRejeicao().Count(); ++i)
      vistas.push_back(r.ListaRejeicao().GetObject(i)->Codigo + "|" + r.ListaRejeicao().GetObject(i)->Mensagem);
    EXPECT_EQ(vistas, c.rejeicoes) << c.corpo;
    EXPECT_EQ(r.MsgRetorno, c.msgRetorno) << c.corpo;
    EXPECT_EQ(r.DadosRet().TituloRet().CodBarras, "") << c.corpo;
    // The title's number is not taken as the bank's.
    EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "") << c.corpo;
  }
}

TEST_F(SicoobV2Fixture, DetailReplyReadsTheHistoryOnlyForTheStateAsTheBankWritesIt) {
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  struct Caso {
    const char* situacao;
    const char* codigo;
    double pago;
    rtl::TDateTime baixa;
  } casos[] = {
      {"Liquidado", "6", 149.9, rtl::EncodeDate(2025, 3, 6)},
      {"LIQUIDADO", "6", 0, 0},
      {"Baixado", "7", 0, 0},
      {"Em Aberto", "1", 0, 0},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    Responder(std::string(R"({"resultado":{"numeroContrato":123467,"numeroContaCorrente":"1234567","especieDocumento":"DM",
      "nossoNumero":125,"valor":150.5,"dataVencimento":"2025-03-05","situacaoBoleto":")") +
              c.situacao + R"(","tipoMulta":2,"valorMulta":2,"dataMulta":"2025-03-06","valorAbatimento":3,
      "valorPrimeiroDesconto":2,"pagador":{"nome":"Pagador Teste"},
      "listaHistorico":[{"tipoHistorico":4,"dataHistorico":"2025-03-06","descricaoHistorico":"Tarifa R$ 1,50"},
                        {"tipoHistorico":6,"dataHistorico":"2025-03-06","descricaoHistorico":"Liquidacao R$ 149,90"}]}})");
    TOrvoTitulo& t = Titulo();
    ASSERT_TRUE(Enviar()) << c.situacao;
    const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
    const TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
    EXPECT_EQ(tr.CodigoEstadoTituloCobranca, c.codigo) << c.situacao;
    EXPECT_EQ(tr.ValorPago, Currency(c.pago)) << c.situacao;
    EXPECT_EQ(tr.DataBaixa, c.baixa) << c.situacao;
    EXPECT_EQ(tr.ValorDespesaCobranca, Currency()) << c.situacao;
    EXPECT_EQ(tr.ValorAbatimento, Currency());
    EXPECT_EQ(tr.ValorDesconto, Currency());
    EXPECT_EQ(tr.Contrato, "123467");
    EXPECT_EQ(tr.EspecieDoc, "DM");
    EXPECT_EQ(tr.CodigoMulta, cmPercentual);
    EXPECT_EQ(tr.Sacado().NomeSacado, "Pagador Teste");
    EXPECT_EQ(r.Header().ContaCorrente(), "1234567");
    EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "125");
  }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(SicoobV2Fixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route(std::string(kRaizSandBoxSicoobV2), resposta);
    server.Route(std::string(kRaizSandBoxSicoobV2) + "/*", resposta);
  }, {teste::RespostaDeOutroTitulo(R"({"resultado":[{"boleto":{"nossoNumero":31415926,"linhaDigitavel":"75691"}}]})"), teste::RespostaComNossoNumeroDeOutroTipo(R"({"resultado":[{"boleto":{"nossoNumero":{"numero":12},"linhaDigitavel":"75691"}}]})")});
}

}  // namespace
}  // namespace orvo::boleto
