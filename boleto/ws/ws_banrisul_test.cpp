// boleto/ws/ws_banrisul_test.cpp — Banrisul's slip API against a stand-in bank over HTTPS: token,
// bodies, paths and headers per operation, refusals before any request, and the reading of the
// replies.
#include "boleto/ws/ws_banrisul.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_bytes.h"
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

std::string OrdenadoBanrisul(const std::string& json) { return nlohmann::ordered_json::parse(json).dump(); }

// The slip in the bank's reply shape, named by its number and typed line.
constexpr const char* kTituloBanrisul =
    R"({"titulo":{"nosso_numero":"0001234552","linha_digitavel":"04192100000000000000000000000000000000000000000",)"
    R"("situacao_banrisul":"A"}})";

CannedResponse JsonBanrisul(int status, const std::string& corpo) {
  CannedResponse r = CannedResponse::Text(corpo, "application/json");
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

struct BanrisulFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoBanrisul antes = EnderecoBanrisul();
  testing::TempDir pasta;
  TOrvoBoleto boleto;

  BanrisulFixture() {
    std::string base = server.Url(LoopbackPort::Https, "/");
    base.pop_back();
    EnderecoBanrisul().URLProducao = base;
    EnderecoBanrisul().URLSandBox = base + "/sandbox";
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBanrisul);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Beneficiario";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("123456789");
    c.ContaDigito = "0";
    c.Convenio = " CONV1 ";
    c.CedenteWS().ClientID = "cli-banri";
    c.CedenteWS().ClientSecret = "segredo-banri";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.Ambiente = tawsHomologacao;
    w.UseCertificateHTTP = false;
    TOrvoArquivos& arq = boleto.Configuracoes().Arquivos();
    arq.LogNivel = logParanoico;
    arq.PathGravarRegistro = pasta.path().string();
    server.Route("/auth/oauth/v2/token", JsonBanrisul(200, R"({"access_token":"TK-BANRI","expires_in":3600})"));
  }
  ~BanrisulFixture() override { EnderecoBanrisul() = antes; }

  TOrvoTitulo& Titulo(const std::string& documento = "DOC-1") {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero("12345");
    t.NumeroDocumento = documento;
    t.SeuNumero = " abc-1 ";
    t.DataDocumento = rtl::EncodeDate(2025, 1, 10);
    t.SetVencimento(rtl::EncodeDate(2025, 1, 31));
    t.SetValorDocumento(1234.5);
    t.Sacado().NomeSacado = "Fulano de Tal";
    t.Sacado().Logradouro = "Rua A";
    t.Sacado().Numero = "100";
    t.Sacado().CEP = "90000-000";
    t.Sacado().Cidade = "Porto Alegre";
    t.Sacado().UF = "RS";
    t.Sacado().CNPJCPF = "123.456.789-09";
    return t;
  }

  std::string N(TOrvoTitulo& t) { return foundation::FiltrarDigitos(boleto.Banco().MontarCampoNossoNumero(t)); }

  std::vector<RecordedRequest> Negocio() const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : server.Requests())
      if (p.Path() != "/auth/oauth/v2/token") r.push_back(p);
    return r;
  }

  std::string Log() {
    std::ifstream f(pasta / "ArqBoletoWS.log", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(BanrisulFixture, RegistrationOneTokenGoldenBodyAndNoEnvironmentHeader) {
  int tokens = 0;
  server.Route("/auth/oauth/v2/token", [&](const RecordedRequest&) {
    ++tokens;
    return JsonBanrisul(200, R"({"access_token":"TK-BANRI","expires_in":3600})");
  });
  // The bank answers with the nosso número it was sent, or the one it gives a title sent without.
  server.Route("/cobranca/v1/boletos", [](const RecordedRequest& pedido) {
    const nlohmann::ordered_json titulo = nlohmann::ordered_json::parse(pedido.body)["titulo"];
    const std::string numero = titulo.contains("nosso_numero") ? titulo["nosso_numero"].get<std::string>() : "123";
    return JsonBanrisul(200, R"({"titulo":{"nosso_numero":")" + numero + R"(","codigo_barras":"0419",)"
                             R"("linha_digitavel":"04190.1","beneficiario":{"codigo":"C9"},)"
                             R"("hibrido":{"location":"loc","txid":"tx","copia_cola":"emv"}}})");
  });
  TOrvoTitulo& t = Titulo();
  t.CodigoMoraJuros = cjValorDia;
  t.ValorMoraJuros = 0.5;
  t.DataMoraJuros = rtl::EncodeDate(2025, 2, 1);
  t.PercentualMulta = 2.5;
  t.DataMulta = rtl::EncodeDate(2025, 2, 1);
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 3;
  t.DataDesconto = rtl::EncodeDate(2025, 1, 25);
  t.TipoPagamento = tpAceita_Valores_entre_Minimo_Maximo;
  t.QtdePagamentoParcial = 2;
  t.ValorMinPagamento = 10;
  Titulo("DOC-2").SetNossoNumero("0");
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(tokens, 1);

  RecordedRequest token = server.Requests().at(0);
  EXPECT_EQ(token.body, "grant_type=client_credentials&scope=boletos");
  EXPECT_EQ(token.Header("Authorization"), "Basic " + foundation::EncodeBase64("cli-banri:segredo-banri"));

  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 2u);
  const RecordedRequest& r = pedidos[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.Header("Accept"), "application/json");
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  EXPECT_EQ(r.Header("Authorization"), "Bearer TK-BANRI");
  EXPECT_EQ(r.Header("bergs-beneficiario"), "CONV1");
  for (const std::string& l : r.header_lines) EXPECT_EQ(l.find("bergs-ambiente"), std::string::npos) << l;
  EXPECT_EQ(OrdenadoBanrisul(r.body),
            OrdenadoBanrisul(R"({"ambiente":"T","titulo":{"nosso_numero":")" + N(t) +
                             R"(","seu_numero":"DOC-1","data_emissao":"2025-01-10","data_vencimento":"2025-01-31",)"
                             R"("valor_nominal":"1234.50","especie":"02","id_titulo_empresa":"ABC-1",)"
                             R"("pagador":{"tipo_pessoa":"F","cpf_cnpj":"12345678909","nome":"Fulano de Tal",)"
                             R"("endereco":"Rua A,100","cep":"90000000","cidade":"Porto Alegre","uf":"RS","aceite":"N"},)"
                             R"("instrucoes":{"juros":{"codigo":1,"data":"2025-02-01","valor":"0.50"},)"
                             R"("multa":{"codigo":2,"data":"2025-02-01","taxa":"2.5"},)"
                             R"("desconto":{"codigo":1,"data":"2025-01-25","valor":"3.00"},"protesto":{"codigo":3}},)"
                             R"("pag_parcial":{"autoriza":2,"codigo":2,"tipo":1,"quantidade":2,"valor_min":"10.00"}}})"));
  // A nosso número of zeros is the bank's to assign.
  EXPECT_FALSE(nlohmann::ordered_json::parse(pedidos[1].body)["titulo"].contains("nosso_numero"));

  const TOrvoBoletoRetornoWS& ret = t.RetornoWeb();
  EXPECT_EQ(ret.DadosRet().IDBoleto().NossoNum, N(t));
  EXPECT_EQ(ret.DadosRet().TituloRet().NossoNumeroCorrespondente, N(t));
  EXPECT_EQ(ret.DadosRet().TituloRet().Contrato, "C9");
  EXPECT_EQ(ret.DadosRet().TituloRet().LinhaDig, "04190.1");
  EXPECT_EQ(t.QrCode().emv, "emv");
  EXPECT_EQ(ret.DadosRet().TituloRet().TxId, "tx");

  std::string log = Log();
  ASSERT_NE(log.find("/cobranca/v1/boletos"), std::string::npos);
  for (const char* segredo : {"TK-BANRI", "segredo-banri"}) EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
}

TEST_F(BanrisulFixture, FineAndPartialPaymentForms) {
  struct Caso {
    const char* nome;
    bool multaFixa;
    double minimo, maximo, pctMinimo, pctMaximo;
    std::string multa, parcial;
  } casos[] = {
      {"fixa e minimo", true, 10, 0, 0, 0, R"({"codigo":1,"data":"2025-02-01","valor":"2.50"})",
       R"({"autoriza":2,"codigo":2,"tipo":1,"quantidade":0,"valor_min":"10.00"})"},
      {"so maximo", false, 0, 20, 0, 0, R"({"codigo":2,"data":"2025-02-01","taxa":"2.5"})",
       R"({"autoriza":2,"codigo":2,"tipo":1,"quantidade":0,"valor_max":"20.00"})"},
      {"os dois", false, 10, 20, 0, 0, R"({"codigo":2,"data":"2025-02-01","taxa":"2.5"})",
       R"({"autoriza":2,"codigo":2,"tipo":2,"quantidade":0,"valor_min":"10.00","valor_max":"20.00"})"},
      {"percentuais", false, 0, 0, 5, 90, R"({"codigo":2,"data":"2025-02-01","taxa":"2.5"})",
       R"({"autoriza":2,"codigo":2,"tipo":1,"quantidade":0,"percentual_min":"5.00","percentual_max":"90.00"})"},
  };
  server.Route("/cobranca/v1/boletos", JsonBanrisul(200, kTituloBanrisul));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    t.PercentualMulta = 2.5;
    t.MultaValorFixo = c.multaFixa;
    t.DataMulta = rtl::EncodeDate(2025, 2, 1);
    t.TipoPagamento = tpAceita_Valores_entre_Minimo_Maximo;
    t.ValorMinPagamento = c.minimo;
    t.ValorMaxPagamento = c.maximo;
    t.PercentualMinPagamento = c.pctMinimo;
    t.PercentualMaxPagamento = c.pctMaximo;
    ASSERT_TRUE(boleto.Enviar());
    nlohmann::ordered_json titulo = nlohmann::ordered_json::parse(Negocio().at(0).body)["titulo"];
    EXPECT_EQ(titulo["instrucoes"]["multa"].dump(), OrdenadoBanrisul(c.multa));
    EXPECT_EQ(titulo["pag_parcial"].dump(), OrdenadoBanrisul(c.parcial));
  }
}

TEST_F(BanrisulFixture, PathsMethodsAndEnvironmentHeaderPerOperation) {
  server.Route("/cobranca/v1/boletos/*", JsonBanrisul(200, kTituloBanrisul));
  TOrvoTitulo& t = Titulo();
  t.ValorAbatimento = 5;
  std::string n = N(t);
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    TTipoAmbienteWS ambiente;
    std::string metodo, alvo, ambienteCabecalho, corpo;
  } casos[] = {
      {tpBaixa, toRemessaRegistrar, tawsHomologacao, "POST", "/cobranca/v1/boletos/" + n + "/baixar", "T", ""},
      {tpBaixa, toRemessaRegistrar, tawsProducao, "POST", "/cobranca/v1/boletos/" + n + "/baixar", "P", ""},
      {tpAltera, toRemessaAlterarVencimento, tawsHomologacao, "PATCH",
       "/cobranca/v1/boletos/" + n + "?tipo_id=NOSSO_NUMERO&tipo_alteracao=06", "T",
       R"({"titulo":{"data_vencimento":"2025-01-31"}})"},
      {tpAltera, toRemessaAlterarValorAbatimento, tawsHomologacao, "PATCH",
       "/cobranca/v1/boletos/" + n + "?tipo_id=NOSSO_NUMERO&tipo_alteracao=04", "T",
       R"({"titulo":{"instrucoes":{"abatimento":{"valor":"5.00"}}}})"},
      {tpConsultaDetalhe, toRemessaRegistrar, tawsHomologacao, "GET", "/cobranca/v1/boletos/" + n, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.alvo);
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Operacao = c.operacao;
    w.Ambiente = c.ambiente;
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    server.ClearRequests();
    ASSERT_TRUE(boleto.Enviar());
    std::vector<RecordedRequest> pedidos = Negocio();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, c.metodo);
    EXPECT_EQ(pedidos[0].target, c.alvo);
    EXPECT_EQ(pedidos[0].Header("bergs-ambiente"), c.ambienteCabecalho);
    EXPECT_EQ(pedidos[0].Header("bergs-beneficiario"), "CONV1");
    if (c.corpo.empty()) EXPECT_EQ(pedidos[0].body, "");
    else EXPECT_EQ(OrdenadoBanrisul(pedidos[0].body), OrdenadoBanrisul(c.corpo));
  }
}

// A write-off is done when the bank answers with the slip it wrote off; a change (whose reply
// names nothing of the title) with a 204 or any reply without a refusal. The bank's refusal in
// "ocorrencias" or "error" with a success status, another slip, no body where one comes, a page
// or a cut reply are refusals.
TEST_F(BanrisulFixture, ACommandIsDoneOnlyByTheBanksOwnSuccess) {
  const auto responder = [&](const CannedResponse& r) { server.Route("/cobranca/v1/boletos/*", r); };
  const teste::RespostaComando ocorrencias{
      "200 ocorrencias",
      teste::RespostaWS(200, "OK",
                        R"({"ocorrencias":[{"codigo":"BAN01","mensagem":"Título já baixado","complemento":"nosso_numero"}]})"),
      "BAN01|Título já baixado|nosso_numero"};
  const teste::RespostaComando erro{
      "200 error",
      teste::RespostaWS(200, "OK", R"({"error":"Forbidden","statusCode":"403","message":"sem acesso ao convenio"})"),
      "403|sem acesso ao convenio"};
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  Titulo();
  teste::ConferirComando(boleto, responder,
                         {{"200 o titulo baixado", teste::RespostaWS(200, "OK", kTituloBanrisul), ""},
                          ocorrencias,
                          erro,
                          {"200 outro titulo", teste::RespostaWS(200, "OK", R"({"titulo":{"nosso_numero":"0000099999"}})"),
                           "Retorno de outro título (nosso_numero 99999, enviado 12345), HTTP 200 OK"},
                          {"204 sem corpo", teste::RespostaWS(204, "No Content", ""),
                           "Retorno vazio do banco, HTTP 204 No Content"}});
  boleto.ListadeBoletos().Clear();
  boleto.Configuracoes().WebService().Operacao = tpAltera;
  Titulo().OcorrenciaOriginal().Tipo = toRemessaAlterarVencimento;
  teste::ConferirComando(boleto, responder,
                         {{"204 sem corpo", teste::RespostaWS(204, "No Content", ""), ""},
                          {"200 sem recusa", teste::RespostaWS(200, "OK", R"({"titulo":{"data_vencimento":"2025-01-31"}})"), ""},
                          ocorrencias,
                          erro,
                          {"200 vazio", teste::RespostaWS(200, "OK", ""), "Retorno vazio do banco, HTTP 200 OK"}});
}

TEST_F(BanrisulFixture, RefusalsBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    bool comTitulo;
    std::string mensagem;
  } casos[] = {
      {tpCancelar, toRemessaRegistrar, true, "Erro: TBoletoW_BanrisulOperação CANCELAR_BOLETO nao Implementado para este Banco"},
      {tpAltera, toRemessaBaixar, true,
       "Erro: TBoletoW_BanrisulOperação  RequisicaoAltera/Operação/tpAltera para ocorrência 1 nao Implementado para este "
       "Banco"},
      {tpConsulta, toRemessaRegistrar, false,
       "Erro: TBoletoW_Banrisul Obrigatório informar o indicadorSituacao diferente de isbNenhum. "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    boleto.ListadeBoletos().Clear();
    if (c.comTitulo) Titulo().OcorrenciaOriginal().Tipo = c.ocorrencia;
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    server.ClearRequests();
    std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
    EXPECT_EQ(erro.substr(0, c.mensagem.size()), c.mensagem);
    EXPECT_TRUE(server.Requests().empty());
  }
}

TEST_F(BanrisulFixture, ListQueryStringAndPaymentRules) {
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  TOrvoBoletoWSFiltroConsulta& f = w.Filtro();
  f.indicadorSituacao = isbBaixado;
  f.codigoEstadoTituloCobranca = 5;
  f.cnpjCpfPagador = "123.456.789-09";
  f.dataMovimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
  f.dataMovimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
  f.dataVencimento().DataInicio = rtl::EncodeDate(2025, 2, 1);
  f.indiceContinuidade = 2.7;
  server.Route("/cobranca/v1/boletos",
               JsonBanrisul(200, R"({"boletos":[)"
                                 R"({"nosso_numero":"1","situacao_banrisul":"B","valor_nominal":"12.00","data_vencimento":"2025-01-31",)"
                                 R"("operacoes":{"data_baixa":"2025-02-03","data_credito":"2025-02-04","valor_pagamento":"13.00"},)"
                                 R"("pagador":{"cpf_cnpj":"123","nome":"P"}},)"
                                 R"({"nosso_numero":"2","situacao_banrisul":"D","valor_nominal":"20.00",)"
                                 R"("operacoes":{"data_baixa":"2025-02-05","valor_pagamento":0}},)"
                                 R"({"nosso_numero":"3","situacao_banrisul":"L","valor_nominal":"30.00",)"
                                 R"("operacoes":{"data_pagamento":"2025-02-06T10:00:00","valor_pagamento":28.5}},)"
                                 R"({"nosso_numero":"4","situacao_banrisul":"X"}]})"));
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].target,
            "/cobranca/v1/boletos?situacao_titulo=B&situacao_pagamento=5&pagador.cpf_cnpj=12345678909"
            "&data_baixa_inicial=01.01.2025&data_baixa_final=31.01.2025&data_vencimento_inicial=01.02.2025"
            "&paginacao.pagina_atual=2");

  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  ASSERT_EQ(lista.Count(), 4);
  const TOrvoBoletoTituloRet& b = lista.GetObject(0)->DadosRet().TituloRet();
  EXPECT_EQ(b.EstadoTituloCobranca, "BAIXADO POR PAGAMENTO");
  EXPECT_EQ(b.DataBaixa, rtl::EncodeDate(2025, 2, 3));
  EXPECT_EQ(b.DataCredito, rtl::EncodeDate(2025, 2, 4));
  EXPECT_EQ(b.ValorPago, rtl::Currency(13.0));
  EXPECT_EQ(b.ValorMoraJuros, rtl::Currency(1.0));
  EXPECT_EQ(b.NossoNumeroCorrespondente, "0000000001");
  EXPECT_EQ(b.Sacado().NomeSacado, "P");
  const TOrvoBoletoTituloRet& d = lista.GetObject(1)->DadosRet().TituloRet();
  EXPECT_EQ(d.ValorPago, rtl::Currency(20.0));  // nothing paid back: the face value
  EXPECT_EQ(d.DataBaixa, rtl::EncodeDate(2025, 2, 5));
  const TOrvoBoletoTituloRet& l = lista.GetObject(2)->DadosRet().TituloRet();
  EXPECT_EQ(l.DataBaixa, rtl::EncodeDate(2025, 2, 6));
  EXPECT_EQ(l.ValorDesconto, rtl::Currency(1.5));
  const TOrvoBoletoTituloRet& x = lista.GetObject(3)->DadosRet().TituloRet();
  EXPECT_EQ(x.EstadoTituloCobranca, "");
  EXPECT_EQ(x.CodigoEstadoTituloCobranca, "X");
}

// ---- The reader alone ----------------------------------------------------------------------

TEST_F(BanrisulFixture, ReaderRejectionsAndEmptyReplies) {
  TRetornoEnvio_Banrisul leitor(boleto);
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  struct Caso {
    int status;
    std::string corpo;
    bool resultado;
    std::vector<std::string> rejeicoes;  // code|message|occurrence|version
  } casos[] = {
      {404, "", true, {"404|NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.||"}},
      {503, "", true,
       {"503|SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais "
        "tarde.|ERRO INTERNO nos servidores do Banco Banrisul.|ERRO INTERNO BB"}},
      {200, "", true, {}},
      {400, R"({"ocorrencias":[{"codigo":"","mensagem":"","complemento":""},{"codigo":"E7","mensagem":"m","complemento":"c"}]})",
       true, {"E7|m|c|"}},
      {401, R"({"statusCode":"401","error":"Unauthorized","message":"token"})", true, {"401|token||Unauthorized"}},
      {200, R"({"semTitulo":1})", false, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    TOrvoBoletoRetornoWS ret;
    leitor.FHTTPResultCode = c.status;
    leitor.FRetWS = c.corpo;
    EXPECT_EQ(leitor.LerRetorno(ret), c.resultado);
    std::vector<std::string> vistas;
    for (int i = 0; i < ret.ListaRejeicao().Count(); ++i) {
      const TOrvoBoletoRejeicao& r = *ret.ListaRejeicao().GetObject(i);
      vistas.push_back(r.Codigo + "|" + r.Mensagem + "|" + r.Ocorrencia + "|" + r.Versao);
    }
    EXPECT_EQ(vistas, c.rejeicoes);
    EXPECT_EQ(ret.HTTPResultCode, c.status);
  }
  // A reply that is not JSON goes to the caller.
  TOrvoBoletoRetornoWS html;
  leitor.FHTTPResultCode = 502;
  leitor.FRetWS = "<html>Bad Gateway</html>";
  EXPECT_NE(testing::ExceptionMessage([&] { leitor.LerRetorno(html); }), "");

  EXPECT_EQ(leitor.TrataNossoNumero("123"), "0000000123");
  EXPECT_EQ(leitor.TrataNossoNumero(""), "");
  EXPECT_EQ(leitor.TrataNossoNumero("123456789012"), "1234567890");
}

TEST_F(BanrisulFixture, ReaderDetailOfASettledSlip) {
  TRetornoEnvio_Banrisul leitor(boleto);
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  TOrvoBoletoRetornoWS ret;
  leitor.FHTTPResultCode = 200;
  leitor.FRetWS = R"({"titulo":{"nosso_numero":"77","carteira":"1","seu_numero":"S","beneficiario":{"codigo":"C1"},)"
                  R"("data_emissao":"2025-01-10","data_vencimento":"2025-01-31","valor_nominal":100.00,)"
                  R"("situacao_banrisul":"L","operacoes":{"data_credito":"2025-02-02","data_pagamento":"2025-02-01",)"
                  R"("valor_pagamento":97.5,"valor_cobrado":97.5,"valor_creditado_debitado":96.0,"valor_juros_recebido":0,)"
                  R"("valor_desconto_utilizado":0},"pagador":{"cpf_cnpj":"12345678909","nome":"N","endereco":"E",)"
                  R"("cep":"90000000","cidade":"POA","uf":"RS"}}})";
  ASSERT_TRUE(leitor.LerRetorno(ret));
  const TOrvoBoletoTituloRet& t = ret.DadosRet().TituloRet();
  EXPECT_EQ(t.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(t.NossoNumeroCorrespondente, "0000000077");
  EXPECT_EQ(t.Contrato, "C1");
  EXPECT_EQ(t.NumeroDocumento, "S");
  EXPECT_EQ(t.DataDocumento, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2025, 2, 1));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 2, 2));
  EXPECT_EQ(t.ValorPago, rtl::Currency(97.5));
  EXPECT_EQ(t.ValorRecebido, rtl::Currency(96.0));
  EXPECT_EQ(t.ValorDesconto, rtl::Currency(4.0));
  EXPECT_DOUBLE_EQ(t.ValorAtual, 97.5);
  EXPECT_EQ(t.Sacado().Cidade, "POA");
  EXPECT_EQ(ret.Header().Operacao, tpConsultaDetalhe);

  // A payment or credit date that is no date fails the reading: the payment is never read as
  // undated. An empty date is no date.
  struct Leitor : TRetornoEnvio_Banrisul {
    using TRetornoEnvio_Banrisul::TRetornoEnvio_Banrisul;
    using TRetornoEnvio_Banrisul::FCausaDaLeitura;
  } estrito(boleto);
  estrito.FHTTPResultCode = 200;
  for (const char* data : {"01/02/2025", "2025-02-30", "ontem", ""}) {
    std::string texto = leitor.FRetWS;
    texto.replace(texto.find("2025-02-01"), 10, data);
    estrito.FRetWS = texto;
    TOrvoBoletoRetornoWS r;
    if (*data) {
      EXPECT_FALSE(estrito.LerRetorno(r)) << data;
      EXPECT_EQ(estrito.FCausaDaLeitura, "Campo data_pagamento com conteúdo inválido: \"" + std::string(data) + "\"");
    } else {
      EXPECT_TRUE(estrito.LerRetorno(r));
      EXPECT_EQ(r.DadosRet().TituloRet().DataBaixa, 0);
    }
  }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(BanrisulFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/cobranca/v1/boletos", resposta);
    server.Route("/cobranca/v1/boletos/*", resposta);
  }, {teste::RespostaDeOutroTitulo(R"({"titulo":{"nosso_numero":"31415926","linha_digitavel":"04191"}})"), teste::RespostaComNossoNumeroDeOutroTipo(R"({"titulo":{"nosso_numero":true,"linha_digitavel":"04191"}})")});
}

}  // namespace
}  // namespace orvo::boleto
