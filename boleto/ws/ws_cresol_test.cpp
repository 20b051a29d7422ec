// boleto/ws/ws_cresol_test.cpp — the Cresol slip API against a stand-in over HTTPS: the password
// grant with the API's own client, the key line and bearer, the registration array member by
// member, the requests on the slip's id and the paged list query, refusals before any request,
// and the reading of registration, detail and list replies.
#include "boleto/ws/ws_cresol.h"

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

constexpr const char* kCresolUsuario = "usuario.cresol";
constexpr const char* kCresolSenha = "SENHA-CRESOL-55";
constexpr const char* kCresolToken = "TK-CRESOL-SEGREDO";
constexpr const char* kCresolChave = "CHAVE-CRESOL-31";

std::string CresolJsonOrdenado(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

CannedResponse CresolResposta(int status, const std::string& corpo) {
  CannedResponse r = CannedResponse::Text(corpo, "application/json");
  r.status = status;
  r.reason = status < 400 ? "OK" : "Erro";
  return r;
}

const char* kCresolTitulo = R"({"id":"98765","codigoBarras":"13391000000000150500000000077","linhaDigitavel":"13390.00009",
"nossoNumero":"00000000077-9","dtVencimento":"2025-03-05","NumeroDocumento":"","idEspecie":2,"dtDocumento":"2025-02-01",
"valorNominal":150.5,"valorDesconto":1.25,"cdTipoMulta":"VALOR_PERCENTUAL","valorMulta":2,"cdTipoJuros":"VALOR_FIXO",
"valorJuros":0.5,"status":"LIQUIDADO","pagadorNome":"Cliente","pagadorCidade":"Chapeco","pagadorUf":"SC",
"pagadorBairro":"Centro","pagadorCep":89800000,"pagadorEnderecoNumero":"10","pagadorEndereco":"Rua A",
"docPagador":"11144477735","ocorrencias":[
 {"tipo":"C","dtOcorrencia":"2025-03-06","dtCredito":"2025-03-07","valor":150.5},
 {"tipo":"D","dtOcorrencia":"2025-03-08","dtCredito":"2025-03-08","valor":1},
 {"tipo":"C","dtOcorrencia":"2025-03-10","dtCredito":"2025-03-11","valor":151.75}]})";

struct CresolFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoCresol antes = EnderecoCresol();
  testing::TempDir pasta;
  TOrvoBoleto boleto;
  std::vector<RecordedRequest> tokens;

  CresolFixture() {
    EnderecoCresol().URLHomologacao = server.Url(LoopbackPort::Https, "/api-dev");
    EnderecoCresol().URLAutenticacaoHomologacao = server.Url(LoopbackPort::Https, "/auth-dev");
    EnderecoCresol().URLProducao = server.Url(LoopbackPort::Https, "/api");
    EnderecoCresol().URLAutenticacaoProducao = server.Url(LoopbackPort::Https, "/auth");
    teste::CedenteDeTeste(boleto, cobBancoCresol, "1234", "5", "12345", "6");
    TOrvoCedenteWS& ws = boleto.Cedente().CedenteWS();
    ws.ClientID = kCresolUsuario;
    ws.ClientSecret = kCresolSenha;
    ws.Scope = "cobranca";
    ws.KeyUser = std::string("x-api-key: ") + kCresolChave;
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
    boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
    for (const char* raiz : {"/auth-dev", "/auth"})
      server.Route(std::string(raiz) + "/auth/realms/cresol/protocol/openid-connect/token",
                   [this](const RecordedRequest& r) {
                     tokens.push_back(r);
                     return CresolResposta(
                         200, std::string(R"({"access_token":")") + kCresolToken + R"(","expires_in":300})");
                   });
    server.Route("/api-dev/titulos/*", CresolResposta(200, kCresolTitulo));
  }
  ~CresolFixture() override { EnderecoCresol() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero("77");
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.DataDocumento = rtl::EncodeDate(2025, 2, 1);
    t.SetValorDocumento(150.5);
    t.NumeroDocumento = "NF77";
    t.EspecieDoc = "DM";
    TOrvoSacado& s = t.Sacado();
    s.CNPJCPF = "111.444.777-35";
    s.NomeSacado = "Cliente Pessoa Fisica";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Bairro = "Centro";
    s.CEP = "89800-000";
    s.Cidade = "Chapeco";
    s.UF = "SC";
    return t;
  }

  std::string Corpo(TOrvoTitulo& t) {
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(cobBancoCresol);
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

TEST_F(CresolFixture, RegistrationByPasswordGrantKeyLineAndWholeBody) {
  server.Route("/api-dev/titulos/", CresolResposta(200, std::string("[") + kCresolTitulo + "]"));
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].body, std::string("client_id=cresolApi&scope=cobranca&client_secret=t7v2q9m4k&username=") +
                                kCresolUsuario + "&password=" + kCresolSenha + "&grant_type=password");
  EXPECT_EQ(tokens[0].Header("Authorization"),
            "Basic " + foundation::EncodeBase64(std::string(kCresolUsuario) + ":" + kCresolSenha));
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  const RecordedRequest& p = pedidos[1];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/api-dev/titulos/");
  EXPECT_EQ(p.Header("Authorization"), std::string("Bearer ") + kCresolToken);
  EXPECT_EQ(p.Header("x-api-key"), kCresolChave);
  EXPECT_EQ(CresolJsonOrdenado(p.body), CresolJsonOrdenado(R"([{"idEmissao":2,"idEspecie":2,"tipoPagador":"0",
    "docPagador":"11144477735","pagadorNome":"Cliente Pessoa Fisica","pagadorEndereco":"Rua A",
    "pagadorEnderecoNumero":"10","pagadorBairro":"Centro","pagadorCep":89800000,"pagadorCidade":"Chapeco",
    "pagadorUf":"SC","numeroDocumento":"NF77","dtVencimento":"2025-03-05","dtDocumento":"2025-02-01",
    "valorNominal":150.5,"nossoNumero":")" + t.NossoNumero() + R"(","cdTipoJuros":"ISENTO","valorJuros":0,
    "cdTipoMulta":"ISENTO","valorMulta":0}])"));

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.JSON, nlohmann::ordered_json::parse(kCresolTitulo).dump());
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "98765");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "98765");
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, "00000000077-9");
  EXPECT_EQ(r.DadosRet().TituloRet().SeuNumero, "000000000779") << "the digits of the nosso número";
  EXPECT_EQ(r.DadosRet().TituloRet().EspecieDoc, "2");
  EXPECT_EQ(r.DadosRet().TituloRet().Vencimento, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(r.DadosRet().TituloRet().ValorDesconto, rtl::Currency(1.25));

  std::string log = Log();
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos) << log;
  for (std::string segredo : {std::string("t7v2q9m4k"), std::string(kCresolSenha), std::string(kCresolToken),
                              std::string(kCresolChave),
                              foundation::EncodeBase64(std::string(kCresolUsuario) + ":" + kCresolSenha)})
    EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
}

// The password grant is a form body: a password holding "&", "+", "=" or a blank reaches the
// token service as typed.
TEST_F(CresolFixture, APasswordWithFormCharactersReachesTheTokenServiceAsTyped) {
  server.Route("/api-dev/titulos/", CresolResposta(200, std::string("[") + kCresolTitulo + "]"));
  boleto.Cedente().CedenteWS().ClientSecret = "a&b+c=d %e";
  Titulo();
  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].FormField("password"), "a&b+c=d %e");
  EXPECT_EQ(tokens[0].FormField("username"), kCresolUsuario);
  EXPECT_EQ(tokens[0].FormField("grant_type"), "password");
}

TEST_F(CresolFixture, RegistrationMembersByTheTitle) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoTitulo&)> preparar;
    std::vector<std::pair<const char*, nlohmann::json>> membros;  // a null value: left out
  };
  std::vector<Caso> casos = {
      {"company payer and written CEP",
       [](TOrvoTitulo& t) {
         t.Sacado().CNPJCPF = "11.444.777/0001-61";
         t.Sacado().CEP = "sem cep";
       },
       {{"tipoPagador", "1"}, {"docPagador", "11444777000161"}, {"pagadorCep", 0}}},
      {"fixed interest code", [](TOrvoTitulo& t) { t.SetCodigoMora("1"); t.ValorMoraJuros = 0.5; },
       {{"cdTipoJuros", "VALOR_FIXO"}, {"valorJuros", 0.5}}},
      {"monthly rate without a code", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaMensal; t.ValorMoraJuros = 2; },
       {{"cdTipoJuros", "VALOR_PERCENTUAL"}, {"valorJuros", 2}}},
      {"exempt code 0", [](TOrvoTitulo& t) { t.SetCodigoMora("0"); t.ValorMoraJuros = 2; },
       {{"cdTipoJuros", "ISENTO"}, {"valorJuros", 0}}},
      {"fixed fine", [](TOrvoTitulo& t) { t.PercentualMulta = 10; t.MultaValorFixo = true; },
       {{"cdTipoMulta", "VALOR_FIXO"}, {"valorMulta", 10}}},
      {"percentage fine", [](TOrvoTitulo& t) { t.PercentualMulta = 2.5; },
       {{"cdTipoMulta", "VALOR_PERCENTUAL"}, {"valorMulta", 2.5}}},
      {"discount, protest and negativation",
       [](TOrvoTitulo& t) {
         t.ValorDesconto = 5;
         t.SetDiasDeProtesto(5);
         t.SetDiasDeNegativacao(30);
       },
       {{"valorDesconto", 5}, {"nrProtestoDias", 5}, {"nrDiasNegativacaoSerasa", 30}}},
      {"numbered kind and no nosso número",
       [](TOrvoTitulo& t) {
         t.EspecieDoc = "04";
         t.SetNossoNumero("");
         t.Sacado().NomeSacado = std::string(60, 'N');
       },
       {{"idEspecie", 4}, {"nossoNumero", nullptr}, {"valorDesconto", nullptr}, {"pagadorNome", std::string(50, 'N')}}},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    std::string texto = Corpo(t);
    ASSERT_EQ(texto.front(), '[') << c.nome;
    nlohmann::json corpo = nlohmann::json::parse(texto).at(0);
    for (const auto& [nome, esperado] : c.membros) {
      if (esperado.is_null())
        EXPECT_FALSE(corpo.contains(nome)) << c.nome << ": " << nome;
      else
        EXPECT_EQ(corpo.value(nome, nlohmann::json()), esperado) << c.nome << ": " << nome;
    }
  }
  // The monthly rate's code went back to the title.
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& t = Titulo();
  t.CodigoMoraJuros = cjTaxaMensal;
  Corpo(t);
  EXPECT_EQ(t.CodigoMora(), "2");
}

TEST_F(CresolFixture, RequestsOnTheSlipsId) {
  struct Caso {
    TOperacao operacao;
    std::string id;
    const char* metodo;
    const char* caminho;
    const char* corpo;
  };
  std::vector<Caso> casos = {
      {tpAltera, "98765", "PUT", "/api-dev/titulos/98765", R"({"dtVencimento":"2025-04-01"})"},
      {tpBaixa, "98765", "PUT", "/api-dev/titulos/98765/operacao/baixar", ""},
      {tpConsultaDetalhe, "id: 98-765", "GET", "/api-dev/titulos/98765", ""},
  };
  for (const Caso& c : casos) {
    server.ClearRequests();
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.NossoNumeroCorrespondente = c.id;
    t.OcorrenciaOriginal().Tipo = toRemessaAlterarVencimento;
    t.SetVencimento(rtl::EncodeDate(2025, 4, 1));
    ASSERT_TRUE(boleto.Enviar()) << c.caminho;
    std::vector<RecordedRequest> pedidos = server.Requests();
    ASSERT_EQ(pedidos.size(), 2u) << c.caminho;
    EXPECT_EQ(pedidos[1].method, c.metodo) << c.caminho;
    EXPECT_EQ(pedidos[1].target, c.caminho);
    if (std::string(c.corpo).empty())
      EXPECT_EQ(pedidos[1].body, "") << c.caminho;
    else
      EXPECT_EQ(CresolJsonOrdenado(pedidos[1].body), CresolJsonOrdenado(c.corpo)) << c.caminho;
  }
  const TOrvoBoletoTituloRet& r = boleto.ListadeBoletos().GetObject(0)->RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "6");
  EXPECT_EQ(r.DataBaixa, rtl::EncodeDate(2025, 3, 10)) << "the second credit occurrence";
  EXPECT_EQ(r.DataCredito, rtl::EncodeDate(2025, 3, 11));
  EXPECT_EQ(r.ValorPago, rtl::Currency(151.75));
  EXPECT_EQ(r.CodigoMoraJuros, cjValorDia);
  EXPECT_EQ(r.ValorMoraJuros, rtl::Currency(0.5));
  EXPECT_EQ(r.PercentualMulta, 2);
  EXPECT_EQ(r.Sacado().CEP, "89800000");
  EXPECT_EQ(r.DataRegistro, rtl::EncodeDate(2025, 2, 1));
}

TEST_F(CresolFixture, RefusedBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    std::string id;
    std::string erro;
  };
  const std::string semId = "Erro: Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente";
  std::vector<Caso> casos = {
      {tpConsultaDetalhe, toRemessaRegistrar, "", semId},
      {tpConsultaDetalhe, toRemessaRegistrar, "sem-digitos", semId},
      {tpBaixa, toRemessaBaixar, "", semId},
      {tpAltera, toRemessaAlterarVencimento, "", semId},
      {tpAltera, toRemessaProtestar, "98765",
       "Erro: TBoletoW_CresolOperação " + OperacaoBoletoToTexto(tpAltera) + " nao Implementado para este Banco"},
      {tpCancelar, toRemessaBaixar, "98765",
       "Erro: TBoletoW_CresolOperação " + OperacaoBoletoToTexto(tpCancelar) + " nao Implementado para este Banco"},
      {tpPIXCriar, toRemessaRegistrar, "98765",
       "Erro: TBoletoW_CresolOperação " + OperacaoBoletoToTexto(tpPIXCriar) + " nao Implementado para este Banco"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    t.NossoNumeroCorrespondente = c.id;
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.erro);
  }
  EXPECT_TRUE(server.Requests().empty()) << "not even a token";
}

TEST_F(CresolFixture, ListQueryPagesByTheContinuationIndex) {
  server.Route("/api-dev/titulos", CresolResposta(200, std::string(R"({"content":[)") + kCresolTitulo +
                                                            R"(,{"id":"2","status":"em_aberto","dtVencimento":"2025-03-09",
"dtDocumento":"2025-02-02","cdTipoJuros":"ISENTO","cdTipoMulta":"ISENTO","valorMulta":3}],"last":false,"number":3})"));
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  w.Filtro().indiceContinuidade = 2.7;
  w.Filtro().indicadorSituacao = isbBaixado;
  w.Filtro().dataVencimento().DataInicio = rtl::EncodeDate(2025, 3, 1);
  w.Filtro().dataVencimento().DataFinal = rtl::EncodeDate(2025, 3, 31);
  w.Filtro().dataMovimento().DataInicio = rtl::EncodeDate(2025, 2, 1);
  w.Filtro().dataMovimento().DataFinal = rtl::EncodeDate(2025, 2, 28);
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].method, "GET");
  EXPECT_EQ(pedidos[1].target,
            "/api-dev/titulos?page=2&size=10&status=LIQUIDADO&dt_vencimento_ini=2025-03-01&dt_vencimento_fim=2025-03-31"
            "&dt_processamento_ini=2025-02-01&dt_processamento_fim=2025-02-28");
  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_TRUE(lista.GetObject(0)->indicadorContinuidade);
  EXPECT_EQ(lista.GetObject(0)->proximoIndice, 4);
  EXPECT_EQ(lista.GetObject(0)->DadosRet().TituloRet().NossoNumeroCorrespondente, "98765");
  const TOrvoBoletoTituloRet& segundo = lista.GetObject(1)->DadosRet().TituloRet();
  EXPECT_EQ(segundo.NossoNumeroCorrespondente, "2");
  EXPECT_EQ(segundo.CodigoEstadoTituloCobranca, "1");
  EXPECT_EQ(segundo.CodigoMoraJuros, cjIsento);
  EXPECT_EQ(segundo.PercentualMulta, 0);
  EXPECT_EQ(segundo.DataMovimento, rtl::EncodeDate(2025, 2, 2)) << "not settled: the document date";

  // Without a filter only the page and its size go.
  server.ClearRequests();
  w.Filtro().Clear();
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(server.Requests().at(1).target, "/api-dev/titulos?page=0&size=10");
}

// ---- Reader ---------------------------------------------------------------------------------

struct CresolLeituraFixture : CresolFixture {
  TRetornoEnvio_Cresol leitor{boleto};
  void Preparar(TOperacao operacao, int status, const std::string& corpo) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
  }
  static std::vector<std::pair<std::string, std::string>> Rejeicoes(const TOrvoBoletoRetornoWS& ret) {
    std::vector<std::pair<std::string, std::string>> v;
    for (int i = 0; i < ret.ListaRejeicao().Count(); ++i)
      v.emplace_back(ret.ListaRejeicao().GetObject(i)->Codigo, ret.ListaRejeicao().GetObject(i)->Mensagem);
    return v;
  }
};

TEST_F(CresolLeituraFixture, TitleReplies) {
  using Lista = std::vector<std::pair<std::string, std::string>>;
  struct Caso {
    TOperacao operacao;
    int status;
    std::string corpo;
    bool resultado;
    Lista rejeicoes;
  };
  std::vector<Caso> casos = {
      {tpConsultaDetalhe, 404, R"({"code":"404","message":"Titulo nao encontrado"})", true,
       {{"404", "Titulo nao encontrado"}}},
      {tpInclui, 400, R"([{"code":"E1","message":"cep invalido"}])", true, {{"E1", "cep invalido"}}},
      {tpInclui, 200, R"([{"id":"1"},{"id":"2"}])", false,
       {{"200", "Retorno inválido do banco: Retorno com mais de um título."}}},
      {tpInclui, 200, "[]", false, {{"200", "Retorno inválido do banco: Retorno sem título."}}},
      {tpInclui, 200, R"({"id":"1","dtVencimento":"2025-02-30"})", false,
       {{"200", "Retorno inválido do banco: Data inválida no retorno: 2025-02-30"}}},
      {tpInclui, 200, "", false, {{"200", "Retorno vazio do banco"}}},
      {tpBaixa, 200, "", true, {}},
      {tpConsultaDetalhe, 200, R"({"id":"","status":"LIQUIDADO"})", true, {}},
  };
  for (const Caso& c : casos) {
    TOrvoBoletoRetornoWS ret;
    Preparar(c.operacao, c.status, c.corpo);
    EXPECT_EQ(leitor.LerRetorno(ret), c.resultado) << c.corpo;
    EXPECT_EQ(Rejeicoes(ret), c.rejeicoes) << c.corpo;
    EXPECT_EQ(ret.HTTPResultCode, c.status);
  }
  TOrvoBoletoRetornoWS html;
  Preparar(tpInclui, 502, "<html>gateway</html>");
  EXPECT_FALSE(leitor.LerRetorno(html)) << "no exception leaves the reader";
  ASSERT_EQ(html.ListaRejeicao().Count(), 1);
  EXPECT_EQ(html.ListaRejeicao().GetObject(0)->Codigo, "502");
}

TEST_F(CresolLeituraFixture, ListReplies) {
  using Lista = std::vector<std::pair<std::string, std::string>>;
  struct Caso {
    int status;
    std::string corpo;
    bool resultado;
    Lista rejeicoes;
  };
  std::vector<Caso> casos = {
      {200, R"({"content":[],"last":true})", true, {{"00", "Lista de retorno vazia!"}}},
      {400, R"({"code":"P1","message":"pagina invalida"})", true, {{"P1", "pagina invalida"}}},
      {404, R"({"code":"404","message":"nada"})", true, {}},
      {200, "nao e json", false, {}},
  };
  for (const Caso& c : casos) {
    boleto.ListaConsultaRetornoWeb().Clear();
    Preparar(tpConsulta, c.status, c.corpo);
    EXPECT_EQ(leitor.LerListaRetorno(), c.resultado) << c.corpo;
    ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1) << c.corpo;
    const TOrvoBoletoRetornoWS& p = *boleto.ListaConsultaRetornoWeb().GetObject(0);
    EXPECT_EQ(p.HTTPResultCode, c.status);
    if (c.resultado)
      EXPECT_EQ(Rejeicoes(p), c.rejeicoes) << c.corpo;
    else
      EXPECT_EQ(p.ListaRejeicao().Count(), 1) << "an unreadable list is a failure the caller sees";
    EXPECT_FALSE(p.indicadorContinuidade);
  }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(CresolFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/api-dev/titulos", resposta);
    server.Route("/api-dev/titulos/*", resposta);
  }, {teste::RespostaDeOutroTitulo(R"({"id":"1","nossoNumero":"31415926","linhaDigitavel":"13391"})"), teste::RespostaComNossoNumeroDeOutroTipo(R"({"id":"1","nossoNumero":{"valor":"77"},"linhaDigitavel":"13391"})")});
}

}  // namespace
}  // namespace orvo::boleto
