// boleto/ws/ws_safra_test.cpp — Banco Safra's collection API against a stand-in gateway over
// HTTPS: the password-grant token, the registration body and the query, the refusals, and the
// reading of the gateway's replies.
#include "boleto/ws/ws_safra.h"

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
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

CannedResponse JsonRespostaSafra(int status, std::string corpo) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  return r;
}

struct SafraFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoSafra antes = EnderecoSafra();
  TOrvoBoleto boleto;
  int tokens = 0;
  std::vector<std::string> tokenCorpos, tokenBasic;

  SafraFixture() {
    std::string host = server.Url(LoopbackPort::Https, "");
    EnderecoSafra().HostProducao = host;
    EnderecoSafra().HostHomologacao = host + "/hml";
    for (const char* caminho : {"/gateway/v1/oauth2/token", "/hml/gateway/v1/oauth2/token"})
      server.Route(caminho, [this](const RecordedRequest& r) {
        ++tokens;
        tokenCorpos.push_back(r.method + " " + r.Header("Content-Type") + " " + r.body);
        tokenBasic.push_back(r.Header("Authorization"));
        return JsonRespostaSafra(200, R"({"access_token":"T1","expires_in":3600})");
      });
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoSafra);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Beneficiario Safra";
    c.SetAgencia("01234");
    c.SetConta("0012345");
    c.ContaDigito = "6";
    c.AgenciaDigito = "0";
    c.CedenteWS().ClientID = "cli-safra";
    c.CedenteWS().KeyUser = "usuario-safra";
    c.CedenteWS().ClientSecret = "senha-safra";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsProducao;
    w.Operacao = tpInclui;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.UseCertificateHTTP = false;
  }
  ~SafraFixture() override { EnderecoSafra() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero("1234");
    t.SeuNumero = "SEU-12345678901";
    t.SetVencimento(rtl::EncodeDate(2025, 6, 10));
    t.SetValorDocumento(200);
    TOrvoSacado& s = t.Sacado();
    s.NomeSacado = "Joao da Silva Comercio de Alimentos e Bebidas Ltda";
    s.CNPJCPF = "12.345.678/0001-95";
    s.Email = "joao@example.com";
    s.Logradouro = "Avenida Brasil";
    s.Numero = "1500";
    s.Complemento = "Sala 2";
    s.Bairro = "Jardim America";
    s.Cidade = "Sao Jose dos Campos";
    s.UF = "SP";
    s.CEP = "12.345-678";
    return t;
  }

  // The request body the writer builds for the title, without sending it.
  nlohmann::ordered_json Corpo(TOrvoTitulo& t) {
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(TOrvoTipoCobranca::cobBancoSafra);
    ws.BoletoWSClass().FTitulo = &t;
    return nlohmann::ordered_json::parse(ws.BoletoWSClass().GerarRemessa());
  }
};

TEST_F(SafraFixture, RegistrationSendsTheBodyAfterThePasswordGrant) {
  server.Route("/gateway/cobrancas/v1/boletos",
               JsonRespostaSafra(200, R"({"data":{"codigoBarras":"42291000","numero":"000001234","numeroCliente":"SEU-123456"}})"));
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 10;
  t.MultaValorFixo = true;
  t.DataMulta = rtl::EncodeDate(2025, 6, 11);
  t.ValorMoraJuros = 0.5;
  t.DataMoraJuros = rtl::EncodeDate(2025, 6, 11);
  t.DataDesconto = rtl::EncodeDate(2025, 6, 1);
  t.ValorDesconto = 5;
  t.DataDesconto2 = rtl::EncodeDate(2025, 6, 5);
  t.ValorDesconto2 = 2.345;
  Titulo();
  ASSERT_TRUE(boleto.Enviar());

  EXPECT_EQ(tokens, 1);
  EXPECT_EQ(tokenCorpos.at(0),
            "POST application/x-www-form-urlencoded "
            "client_id=cli-safra&username=usuario-safra&password=senha-safra&refresh_token=&grant_type=password");
  EXPECT_EQ(tokenBasic.at(0), "Basic " + foundation::EncodeBase64("cli-safra:senha-safra"));
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 3u);
  const RecordedRequest& p = pedidos[1];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/gateway/cobrancas/v1/boletos");
  EXPECT_EQ(p.Header("Authorization"), "Bearer T1");
  EXPECT_EQ(p.Header("Accept"), "application/json");
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  EXPECT_EQ(p.Header("Safra-Correlation-ID"), EnderecoSafra().CorrelationID);
  EXPECT_EQ(pedidos[2].Header("Safra-Correlation-ID"), EnderecoSafra().CorrelationID);
  EXPECT_EQ(nlohmann::ordered_json::parse(p.body).dump(),
            nlohmann::ordered_json::parse(R"({"agencia":"01234","conta":"123456","documento":{"numero":"000001234",
      "numeroCliente":"SEU-123456","diasDevolucao":90,"especie":"01","dataVencimento":"2025-06-10","valor":200,
      "codigoMoeda":9,"quantidadeDiasProtesto":0,"campoLivre":"","fidc":0,"danfe":"","valorAbatimento":0,
      "desconto":{"data":"2025-06-01","valor":5,"data2":"2025-06-05","valor2":2.34,"tipoDesconto ":1},
      "multa":{"dataMulta":"2025-06-11","taxaMulta":5,"dataJuros":"2025-06-11","taxaJuros":0.5},
      "pagador":{"nome":"Joao da Silva Comercio de Alimentos e Be","tipoPessoa":"J",
        "numeroDocumento":"12345678000195","email":"joao@example.com",
        "endereco":{"logradouro":"Avenida Brasil, 1500, Sala 2","bairro":"Jardim Ame","cidade":"Sao Jose dos Ca",
          "uf":"SP","cep":"12345678"}},
      "mensagem":{"posicao":1,"mensagem":""}}})")
                .dump())
      << p.body;

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.DadosRet().IDBoleto().CodBarras, "42291000");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, "000001234");
  EXPECT_EQ(r.DadosRet().TituloRet().SeuNumero, "SEU-123456");
  EXPECT_EQ(r.HTTPResultCode, 200);

  std::ifstream arq(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << arq.rdbuf();
  EXPECT_NE(log.str().find("password=***"), std::string::npos) << log.str();
  for (const char* segredo : {"senha-safra", "usuario-safra", "T1\""})
    EXPECT_EQ(log.str().find(segredo), std::string::npos) << segredo;
}

TEST_F(SafraFixture, BodyMembersFollowTheTitleAndTheEnvironment) {
  struct Caso {
    const char* nome;
    TTipoAmbienteWS ambiente;
    std::function<void(TOrvoTitulo&)> preparar;
    const char* caminho;  // JSON pointer
    const char* esperado;
  } casos[] = {
      {"account in production", tawsProducao, [](TOrvoTitulo&) {}, "/conta", R"("123456")"},
      {"account in homologation", tawsHomologacao, [](TOrvoTitulo&) {}, "/conta", R"("12345")"},
      {"percentage fine", tawsProducao,
       [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento() + 1;
       },
       "/documento/multa", R"({"dataMulta":"2025-06-11","taxaMulta":2,"dataJuros":"1899-12-30","taxaJuros":0})"},
      {"interest without a fine", tawsProducao,
       [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 1.25;
         t.DataMoraJuros = t.Vencimento() + 1;
       },
       "/documento/multa", R"({"dataJuros":"2025-06-11","taxaJuros":1.25})"},
      {"third discount only", tawsProducao,
       [](TOrvoTitulo& t) {
         t.ValorDesconto3 = 1.005;
         t.DataDesconto3 = t.Vencimento() - 1;
       },
       "/documento/desconto", R"({"data3":"2025-06-09","valor3":1,"tipoDesconto ":1})"},
      {"person", tawsProducao, [](TOrvoTitulo& t) { t.Sacado().CNPJCPF = "111.444.777-35"; },
       "/documento/pagador/tipoPessoa", R"("F")"},
      {"protest days", tawsProducao, [](TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, "/documento/quantidadeDiasProtesto",
       "5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Ambiente = c.ambiente;
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    nlohmann::ordered_json corpo = Corpo(t);
    nlohmann::ordered_json::json_pointer ponteiro(c.caminho);
    ASSERT_TRUE(corpo.contains(ponteiro)) << corpo.dump();
    EXPECT_EQ(corpo[ponteiro], nlohmann::ordered_json::parse(c.esperado));
    EXPECT_EQ(corpo[ponteiro].dump(), nlohmann::ordered_json::parse(c.esperado).dump());
  }
  boleto.ListadeBoletos().Clear();
  nlohmann::ordered_json semExtras = Corpo(Titulo());
  EXPECT_FALSE(semExtras["documento"].contains("desconto"));
  EXPECT_FALSE(semExtras["documento"].contains("multa"));
}

TEST_F(SafraFixture, RefusalsComeBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    TTipoAmbienteWS ambiente;
    std::function<void(TOrvoTitulo&)> preparar;
    std::string mensagem;
  } casos[] = {
      {tpAltera, tawsProducao, [](TOrvoTitulo&) {}, "TBoletoW_SafraOperação ALTERA_BOLETO nao Implementado para este Banco"},
      {tpBaixa, tawsProducao, [](TOrvoTitulo&) {}, "TBoletoW_SafraOperação BAIXA_BOLETO nao Implementado para este Banco"},
      {tpConsultaDetalhe, tawsProducao, [](TOrvoTitulo&) {},
       "TBoletoW_SafraOperação CONSULTA_BOLETO_DETALHE nao Implementado para este Banco"},
      {tpInclui, tawsProducao,
       [](TOrvoTitulo& t) {
         t.SetValorDocumento(0);
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
       },
       "TBoletoW_SafraMulta em valor fixo exige ValorDocumento maior que zero: a taxa da multa é calculada sobre o "
       "valor do título."},
      {tpInclui, tawsSandBox, [](TOrvoTitulo&) {}, "A URL SandBox não foi definida para o metodo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    boleto.Configuracoes().WebService().Ambiente = c.ambiente;
    c.preparar(Titulo());
    TBoletoWS ws(boleto);
    EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), c.mensagem);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SafraFixture, QueryCarriesTheBeneficiaryAndTheTitlesNumbers) {
  server.Route("/hml/gateway/cobrancas/v1/boletos", JsonRespostaSafra(200, R"({"content":[]})"));
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  w.Ambiente = tawsHomologacao;
  ASSERT_TRUE(boleto.Enviar());
  TOrvoTitulo& t = Titulo();
  t.SeuNumero = "A&B 1";
  ASSERT_TRUE(boleto.Enviar());
  std::vector<std::string> alvos;
  for (const RecordedRequest& p : server.Requests())
    if (p.Path() == "/hml/gateway/cobrancas/v1/boletos") {
      EXPECT_EQ(p.method, "GET");
      EXPECT_EQ(p.body, "");
      alvos.push_back(p.target);
    }
  EXPECT_EQ(alvos, (std::vector<std::string>{
                       "/hml/gateway/cobrancas/v1/boletos?agencia=&conta=",
                       "/hml/gateway/cobrancas/v1/boletos?agencia=01234&conta=00012345&numero=000001234&"
                       "numeroCliente=A%26B%201"}));
}

struct SafraRespostaFixture : SafraFixture {
  bool LerTitulo(TOrvoTitulo& t, int status, const std::string& corpo) {
    TRetornoEnvio_Safra leitor(boleto);
    leitor.FOrvoTitulo = &t;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerRetorno(t.RetornoWeb());
  }
  bool LerLista(int status, const std::string& corpo) {
    boleto.Configuracoes().WebService().Operacao = tpConsulta;
    boleto.ListaConsultaRetornoWeb().Clear();
    TRetornoEnvio_Safra leitor(boleto);
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerListaRetorno();
  }
  TOrvoBoletoRetornoWS& Lista(int i) { return *boleto.ListaConsultaRetornoWeb().GetObject(i); }
};

TEST_F(SafraRespostaFixture, ErrorRepliesBecomeRejections) {
  struct Caso {
    int status;
    const char* corpo;
    std::vector<std::string> rejeicoes;  // "code|version|message"
  } casos[] = {
      {400, R"({"violacoes":[{"codigo":"V1","parametro":"documento.valor","razao":"inválido","propriedade":"valor",
          "valor":"-1"},{"codigo":"V2","parametro":"p","razao":"r","propriedade":"q","valor":"v"}]})",
       {"V1|documento.valor|inválido de valor Valor :-1", "V2|p|r de q Valor :v"}},
      {415, R"({"violacoes":[{"codigo":"V3"}]})", {"V3|| de  Valor :"}},
      {404, R"({"codigo":"N1","parametro":"numero","mensagem":"não encontrado"})", {"N1|numero|não encontrado"}},
      {422, R"({"code":"U1","message":"duplicado"})", {"U1||duplicado"}},
      {422, R"({"codigo":"U1","message":"duplicado"})", {}},
      {500, "<html>erro</html>", {"500||Resposta do Webservices não é um JSON Válido"}},
      {200, R"({"data":"texto"})", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    LerTitulo(t, c.status, c.corpo);
    std::vector<std::string> obtidas;
    const TOrvoBoletoListaRejeicao& lista = t.RetornoWeb().ListaRejeicao();
    for (int i = 0; i < lista.Count(); ++i)
      obtidas.push_back(lista.GetObject(i)->Codigo + "|" + lista.GetObject(i)->Versao + "|" + lista.GetObject(i)->Mensagem);
    EXPECT_EQ(obtidas, c.rejeicoes);
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, c.status);
    EXPECT_EQ(t.RetornoWeb().DadosRet().IDBoleto().CodBarras, "");
  }
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& vazio = Titulo();
  EXPECT_TRUE(LerTitulo(vazio, 201, ""));
}

TEST_F(SafraRespostaFixture, ListReadsEveryItemAndThePaidOnesWriteOff) {
  ASSERT_TRUE(LerLista(200, R"({"content":[
      {"codigoBarras":"CB1","linhaDigitavel":"LD1","nossoNumero":"000001234","dataVencimento":"2025-06-10",
       "valorNominal":200.5,"mora":{"valor":1.5},"multa":{"taxa":2},"seuNumero":"S1","dataEmissao":"2025-06-01",
       "situacao":"ABERTO","dataHoraSituacao":"2025-06-02T10:00:00",
       "pagador":{"nome":"Joao","cidade":"Santos","uf":"SP","bairro":"Centro","cep":"11000000","numero":"10",
         "logradouro":"Rua X","cpfCnpj":"11144477735"}},
      {"codigoBarras":"CB2","nossoNumero":"000001235","valorNominal":99.9,"valorTotalRecebimento":50,
       "situacao":"PAGO","dataHoraSituacao":"2025-06-12T15:30:00"}]})"));
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 2);
  const TOrvoBoletoTituloRet& aberto = Lista(0).DadosRet().TituloRet();
  EXPECT_EQ(aberto.NossoNumero, "000001234");
  EXPECT_EQ(Lista(0).DadosRet().IDBoleto().LinhaDig, "LD1");
  EXPECT_EQ(aberto.Vencimento, rtl::EncodeDate(2025, 6, 10));
  EXPECT_EQ(aberto.ValorDocumento, Currency(200.5));
  EXPECT_DOUBLE_EQ(aberto.ValorAtual, 200.5);
  EXPECT_EQ(aberto.ValorMoraJuros, Currency(1.5));
  EXPECT_DOUBLE_EQ(aberto.PercentualMulta, 2);
  EXPECT_EQ(aberto.DataRegistro, rtl::EncodeDate(2025, 6, 1));
  EXPECT_EQ(aberto.DataCredito, rtl::EncodeDate(2025, 6, 2));
  EXPECT_EQ(aberto.Sacado().CNPJCPF, "11144477735");
  EXPECT_EQ(aberto.ValorPago, Currency());
  EXPECT_EQ(aberto.DataBaixa, 0);
  const TOrvoBoletoTituloRet& pago = Lista(1).DadosRet().TituloRet();
  EXPECT_EQ(pago.ValorPago, Currency(99.9));
  EXPECT_EQ(pago.DataBaixa, rtl::EncodeDate(2025, 6, 12));
  EXPECT_EQ(pago.EstadoTituloCobranca, "PAGO");

  ASSERT_TRUE(LerLista(404, R"({"codigo":"N1","parametro":"agencia","mensagem":"não encontrado","content":[{}]})"));
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Versao, "agencia");
  // A date that is no date fails the reading naming the member, never read as no date; an empty
  // one is no date.
  const struct {
    std::string corpo, mensagem;
  } datas[] = {
      {R"({"content":[{"dataVencimento":"2025-02-30"}]})", "Campo dataVencimento com conteúdo inválido: \"2025-02-30\""},
      {R"({"content":[{"dataEmissao":"10/06/2025"}]})", "Campo dataEmissao com conteúdo inválido: \"10/06/2025\""},
      {R"({"content":[{"situacao":"PAGO","dataHoraSituacao":"2025-06"}]})",
       "Campo dataHoraSituacao com conteúdo inválido: \"2025-06\""},
  };
  for (const auto& d : datas) {
    EXPECT_FALSE(LerLista(200, d.corpo)) << d.corpo;
    ASSERT_EQ(Lista(0).ListaRejeicao().Count(), 1) << d.corpo;
    EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Mensagem, d.mensagem);
  }
  ASSERT_TRUE(LerLista(200, R"({"content":[{"dataVencimento":"","dataEmissao":""}]})"));
  EXPECT_EQ(Lista(0).DadosRet().TituloRet().Vencimento, 0);
  EXPECT_EQ(Lista(0).DadosRet().TituloRet().DataRegistro, 0);
  ASSERT_TRUE(LerLista(503, ""));
  EXPECT_EQ(Lista(0).HTTPResultCode, 503);
  EXPECT_FALSE(LerLista(200, "<html/>"));
  EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Mensagem, "Resposta do Webservices não é um JSON Válido");
}

TEST(SafraSelecao, AnyVersionSelectsTheSafraPair) {
  for (const char* versao : {"", "1.2", "V2"}) {
    TOrvoBoleto boleto;
    boleto.Configuracoes().WebService().VersaoDF = versao;
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoSafra);
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(TOrvoTipoCobranca::cobBancoSafra);
    EXPECT_EQ(ws.BoletoWSClass().NomeClasse(), "TBoletoW_Safra") << versao;
    EXPECT_EQ(ws.RetornoBanco()->NomeClasse(), "TRetornoEnvio_Safra");
  }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(SafraFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/gateway/cobrancas/v1/boletos", resposta);
    server.Route("/hml/gateway/cobrancas/v1/boletos", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
