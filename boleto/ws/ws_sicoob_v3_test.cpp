// boleto/ws/ws_sicoob_v3_test.cpp — Sicoob's version 3 API against a stand-in bank over HTTPS:
// the sandbox bearer and the production token, the registration body against one written by
// hand, instructions, refusals before any request, the three steps of the movement list with a
// zipped file built here, and the replies.
#include "boleto/ws/ws_sicoob_v3.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <fstream>
#include <functional>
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

constexpr const char* kTokenProducaoSicoob = "TK-SICOOB-PRODUCAO";
constexpr const char* kCaminhoTokenSicoob = "/auth/auth/realms/cooperado/protocol/openid-connect/token";
constexpr const char* kRaizSandBoxSicoob = "/sand/sicoob/sandbox/cobranca-bancaria/v3";
constexpr const char* kRaizProducaoSicoob = "/prod/cobranca-bancaria/v3";

std::string JSONOrdenadoSicoob(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

// A ZIP archive holding one file, as the bank packs the movements.
std::string ZipSicoob(const std::string& nome, const std::string& conteudo) {
  testing::TempDir pasta;
  std::string caminho = (pasta.path() / "movimentos.zip").string();
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!z) throw std::runtime_error("zip_open");
  zip_source_t* fonte = zip_source_buffer(z, conteudo.data(), conteudo.size(), 0);
  zip_file_add(z, nome.c_str(), fonte, ZIP_FL_OVERWRITE);
  zip_close(z);
  std::ifstream f(caminho, std::ios::binary);
  std::stringstream bytes;
  bytes << f.rdbuf();
  return bytes.str();
}

struct SicoobV3Fixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoSicoob antes = EnderecoSicoob();
  testing::TempDir pasta;
  TOrvoBoleto boleto;
  int tokens = 0;
  std::vector<std::string> corposToken;

  SicoobV3Fixture() {
    EnderecoSicoob().URLProducao = server.Url(LoopbackPort::Https, "/prod");
    EnderecoSicoob().URLSandBox = server.Url(LoopbackPort::Https, "/sand");
    EnderecoSicoob().URLAutenticacao = server.Url(LoopbackPort::Https, "/auth");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoSicoob);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Cooperado";
    c.SetAgencia("4321");
    c.AgenciaDigito = "0";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "123467";
    c.Modalidade = "1";
    c.CedenteWS().ClientID = "cli-sicoob";
    c.CedenteWS().Scope = "cobranca_boletos_incluir";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.VersaoDF = "V3";
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    TOrvoArquivos& arq = boleto.Configuracoes().Arquivos();
    arq.LogNivel = logParanoico;
    arq.PathGravarRegistro = pasta.path().string();
    server.Route(kCaminhoTokenSicoob, [this](const RecordedRequest& r) {
      ++tokens;
      corposToken.push_back(r.body);
      return CannedResponse::Text(std::string(R"({"access_token":")") + kTokenProducaoSicoob + R"(","expires_in":3600})",
                                  "application/json");
    });
    Responder(R"({"resultado":{"nossoNumero":125}})");
  }
  ~SicoobV3Fixture() override { EnderecoSicoob() = antes; }

  void Responder(const std::string& corpo, int status = 200) {
    CannedResponse r = CannedResponse::Text(corpo, "application/json");
    r.status = status;
    server.Route(std::string(kRaizSandBoxSicoob) + "/*", r);
    server.Route(std::string(kRaizProducaoSicoob) + "/*", r);
  }

  TOrvoTitulo& Titulo(const char* nn = "12") {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("1");
    t.SetNossoNumero(nn);
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.DataDocumento = rtl::EncodeDate(2025, 2, 20);
    t.SetValorDocumento(150.5);
    t.NumeroDocumento = "123";
    t.SeuNumero = "ABC";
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

  std::vector<RecordedRequest> Negocio() const {
    std::vector<RecordedRequest> pedidos;
    for (const RecordedRequest& r : server.Requests())
      if (r.Path() != kCaminhoTokenSicoob) pedidos.push_back(r);
    return pedidos;
  }

  std::string Log() const {
    std::ifstream f(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
    std::stringstream log;
    log << f.rdbuf();
    return log.str();
  }
};

TEST_F(SicoobV3Fixture, HomologationSendsTheSandboxBearerWithoutTokenAndTheRegistrationBody) {
  TOrvoTitulo& t = Titulo();
  t.SetDataProtesto(t.Vencimento() + 10.5);
  t.Instrucao1 = "Nao receber apos vencimento";
  t.Instrucao3 = "Linha 3";
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista SA";
  t.Sacado().SacadoAvalista().CNPJCPF = "12.345.678/0001-95";
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(tokens, 0);
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 1u);
  const RecordedRequest& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, std::string(kRaizSandBoxSicoob) + "/boletos");
  EXPECT_EQ(p.Header("Authorization"), "Bearer " + antes.TokenSandBox);
  EXPECT_EQ(p.Header("Accept"), "application/json");
  EXPECT_EQ(p.Header("client_id"), "cli-sicoob");
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  EXPECT_EQ(JSONOrdenadoSicoob(p.body), JSONOrdenadoSicoob(R"({
    "numeroCliente": 123467, "codigoModalidade": 1, "numeroContaCorrente": 123456,
    "codigoEspecieDocumento": "DM", "dataEmissao": "2025-02-20", "nossoNumero": 125,
    "seuNumero": "123", "identificacaoBoletoEmpresa": "ABC",
    "identificacaoEmissaoBoleto": 2, "identificacaoDistribuicaoBoleto": 2,
    "valor": 150.5, "dataVencimento": "2025-03-05", "numeroParcela": 1, "aceite": false,
    "codigoProtesto": 1, "numeroDiasProtesto": 10,
    "tipoDesconto": 0,
    "tipoJurosMora": 3, "valorJurosMora": 0,
    "tipoMulta": 0, "valorMulta": 0,
    "pagador": {"numeroCpfCnpj": "12345678909", "nome": "Pagador Teste", "endereco": "Rua A 10",
                "bairro": "Centro", "cidade": "Recife", "cep": "50000000", "uf": "PE", "email": "p@x.com"},
    "beneficiarioFinal": {"nome": "Avalista SA", "numeroCpfCnpj": "12345678000195"},
    "mensagensInstrucao": ["Nao receber apos vencimento", "Linha 3"],
    "gerarPdf": false, "codigoCadastrarPIX": 0})"));
  // The exempt interest is written back to the title as its code.
  EXPECT_EQ(t.CodigoMora(), "3");
  std::string log = Log();
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos);
  EXPECT_EQ(log.find(antes.TokenSandBox), std::string::npos);
}

TEST_F(SicoobV3Fixture, ProductionAsksOneTokenWithTheClientIdAndPacesTheTitles) {
  boleto.Configuracoes().WebService().Ambiente = tawsProducao;
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  boleto.Cedente().CodigoTransmissao = "987";
  for (int i = 0; i < 3; ++i) Titulo();
  TBoletoWS ws(boleto);
  std::vector<size_t> pausas;
  ws.Dormir = [&](uint32_t ms) {
    EXPECT_EQ(ms, 1000u);
    pausas.push_back(Negocio().size());
  };
  ASSERT_TRUE(ws.Enviar());
  EXPECT_EQ(tokens, 1);
  ASSERT_EQ(corposToken.size(), 1u);
  EXPECT_EQ(corposToken[0], "client_id=cli-sicoob&scope=cobranca_boletos_incluir&grant_type=client_credentials");
  RecordedRequest token = server.Requests().at(0);
  EXPECT_EQ(token.Header("Authorization"), "Basic " + foundation::EncodeBase64("cli-sicoob:"));
  EXPECT_EQ(token.Header("Content-Type"), "application/x-www-form-urlencoded");
  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[0].target, std::string(kRaizProducaoSicoob) + "/boletos");
  EXPECT_EQ(pedidos[2].Header("Authorization"), std::string("Bearer ") + kTokenProducaoSicoob);
  nlohmann::ordered_json corpo = nlohmann::ordered_json::parse(pedidos[0].body);
  EXPECT_EQ(corpo["codigoCadastrarPIX"], 1);
  EXPECT_EQ(corpo["numeroContratoCobranca"], 987);
  EXPECT_EQ(pausas, (std::vector<size_t>{3}));

  std::string log = Log();
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos);
  for (const std::string& segredo : {std::string(kTokenProducaoSicoob), foundation::EncodeBase64("cli-sicoob:")})
    EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
}

TEST_F(SicoobV3Fixture, AServerTheCertificateStoreDoesNotTrustIsNoSuccess) {
  boleto.Configuracoes().WebService().ArquivoCA = "";
  TOrvoTitulo& t = Titulo();
  EXPECT_FALSE(boleto.Enviar());
  EXPECT_TRUE(Negocio().empty());
  ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, "0");
}

TEST_F(SicoobV3Fixture, RegistrationMembersByTheTitle) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoTitulo&)> preparar;
    const char* esperado;           // the members looked at, in the body's order
    std::vector<std::string> fora;  // members the body must not carry
  } casos[] = {
      {"without document and own number both carry the printed nosso numero",
       [](TOrvoTitulo& t) { t.NumeroDocumento = t.SeuNumero = ""; },
       R"({"seuNumero":"00000125","identificacaoBoletoEmpresa":"00000125"})",
       {}},
      {"no discount leaves the second one out",
       [](TOrvoTitulo& t) {
         t.DataDesconto2 = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto2 = 3;
       },
       R"({"tipoDesconto":0})",
       {"dataPrimeiroDesconto", "dataSegundoDesconto", "valorSegundoDesconto"}},
      {"a discount up to a date and a second one",
       [](TOrvoTitulo& t) {
         t.TipoDesconto = tdValorFixoAteDataInformada;
         t.DataDesconto = rtl::EncodeDate(2025, 2, 28);
         t.ValorDesconto = 5.25;
         t.DataDesconto2 = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto2 = 3;
       },
       R"({"tipoDesconto":1,"dataPrimeiroDesconto":"2025-02-28","valorPrimeiroDesconto":5.25,
           "dataSegundoDesconto":"2025-03-01","valorSegundoDesconto":3})",
       {"dataTerceiroDesconto"}},
      {"a percentage fine without its own date takes the interest date",
       [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       },
       R"({"tipoMulta":2,"dataMulta":"2025-03-06","valorMulta":2})",
       {}},
      {"a monthly interest rate",
       [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjTaxaMensal;
         t.ValorMoraJuros = 1.5;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       },
       R"({"tipoJurosMora":2,"dataJurosMora":"2025-03-06","valorJurosMora":1.5})",
       {}},
      {"a nosso numero of zeros lets the bank number the slip", [](TOrvoTitulo& t) { t.SetNossoNumero("0"); },
       R"({})", {"nossoNumero"}},
      {"negativation, abatement, payment limit and the bank issuing",
       [](TOrvoTitulo& t) {
         t.SetDiasDeNegativacao(15);
         t.ValorAbatimento = 10;
         t.DataLimitePagto = rtl::EncodeDate(2025, 4, 5);
         t.Parcela = 0;
         t.Aceite = atSim;
         t.OrvoBoleto().Cedente().ResponEmissao = tbBancoEmite;
       },
       R"({"identificacaoEmissaoBoleto":1,"identificacaoDistribuicaoBoleto":1,"dataLimitePagamento":"2025-04-05",
           "numeroParcela":1,"aceite":true,"codigoNegativacao":2,"numeroDiasNegativacao":15,"valorAbatimento":10})",
       {}},
      // it was refused with an English conversion text
      {"without nosso numero the bank numbers the slip", [](TOrvoTitulo& t) { t.SetNossoNumero(""); },
       R"({"identificacaoEmissaoBoleto":2})", {"nossoNumero"}},
  };
  const std::vector<std::string> membros = {
      "nossoNumero",        "seuNumero",           "identificacaoBoletoEmpresa", "identificacaoEmissaoBoleto",
      "identificacaoDistribuicaoBoleto", "dataLimitePagamento", "numeroParcela", "aceite", "codigoNegativacao",
      "numeroDiasNegativacao", "tipoDesconto", "dataPrimeiroDesconto", "valorPrimeiroDesconto", "dataSegundoDesconto",
      "valorSegundoDesconto", "valorAbatimento", "tipoJurosMora", "dataJurosMora", "valorJurosMora", "tipoMulta",
      "dataMulta", "valorMulta"};
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().ResponEmissao = tbCliEmite;
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    ASSERT_TRUE(boleto.Enviar()) << c.nome;
    nlohmann::ordered_json corpo = nlohmann::ordered_json::parse(Negocio().at(0).body);
    nlohmann::ordered_json esperado = nlohmann::ordered_json::parse(c.esperado);
    nlohmann::ordered_json visto = nlohmann::ordered_json::object();
    for (const std::string& m : membros)
      if (esperado.contains(m) && corpo.contains(m)) visto[m] = corpo[m];
    EXPECT_EQ(visto.dump(), esperado.dump()) << c.nome;
    for (const std::string& m : c.fora) EXPECT_FALSE(corpo.contains(m)) << c.nome << ": " << m;
  }
}

TEST_F(SicoobV3Fixture, InstructionsByTheirOccurrence) {
  struct Caso {
    TOrvoTipoOcorrencia tipo;
    const char* metodo;
    const char* sufixo;
    const char* corpo;
  } casos[] = {
      {toRemessaBaixar, "POST", "/baixar", R"({"numeroCliente":123467,"codigoModalidade":1})"},
      {toRemessaProtestar, "POST", "/protestos", R"({"numeroCliente":123467,"codigoModalidade":1})"},
      {toRemessaSustarProtesto, "PATCH", "/protestos", R"({"numeroCliente":123467,"codigoModalidade":1})"},
      {toRemessaExcluirNegativacaoSerasaBaixar, "DELETE", "/negativacoes", R"({"numeroCliente":123467,"codigoModalidade":1})"},
      {toRemessaPedidoNegativacao, "POST", "/negativacoes", R"({"numeroCliente":123467,"codigoModalidade":1})"},
      {toRemessaConcederAbatimento, "PATCH", "",
       R"({"numeroCliente":123467,"codigoModalidade":1,"abatimento":{"valorAbatimento":7.5}})"},
      {toRemessaAlterarVencimento, "PATCH", "",
       R"({"numeroCliente":123467,"codigoModalidade":1,"prorrogacaoVencimento":{"dataVencimento":"2025-03-05"}})"},
      {toRemessaAlterarDesconto, "PATCH", "",
       R"({"numeroCliente":123467,"codigoModalidade":1,"desconto":{"tipoDesconto":2,"dataPrimeiroDesconto":"2025-02-28","valorPrimeiroDesconto":1.5}})"},
      {toRemessaAlterarSeuNumero, "PATCH", "",
       R"({"numeroCliente":123467,"codigoModalidade":1,"seuNumero":{"seuNumero":"123","identificacaoBoletoEmpresa":"ABC"}})"},
      {toRemessaAlterarJurosMora, "PATCH", "",
       R"({"numeroCliente":123467,"codigoModalidade":1,"jurosMora":{"tipoJurosMora":1,"dataJurosMora":"2025-03-06","valorJurosMora":0.33}})"},
      {toRemessaAlterarMulta, "PATCH", "",
       R"({"numeroCliente":123467,"codigoModalidade":1,"multa":{"tipoMulta":1,"dataMulta":"2025-03-07","valorMulta":4}})"},
  };
  boleto.Configuracoes().WebService().Operacao = tpAltera;
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.tipo;
    t.ValorAbatimento = 7.5;
    t.TipoDesconto = tdPercentualAteDataInformada;
    t.DataDesconto = rtl::EncodeDate(2025, 2, 28);
    t.ValorDesconto = 1.5;
    t.CodigoMoraJuros = cjValorDia;
    t.ValorMoraJuros = 0.33;
    t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
    t.PercentualMulta = 4;
    t.MultaValorFixo = true;
    t.DataMulta = rtl::EncodeDate(2025, 3, 7);
    ASSERT_TRUE(boleto.Enviar()) << c.sufixo;
    RecordedRequest p = Negocio().at(0);
    EXPECT_EQ(p.method, c.metodo) << static_cast<int>(c.tipo);
    EXPECT_EQ(p.target, std::string(kRaizSandBoxSicoob) + "/boletos/125" + c.sufixo);
    EXPECT_EQ(JSONOrdenadoSicoob(p.body), JSONOrdenadoSicoob(c.corpo)) << static_cast<int>(c.tipo);
  }
}

TEST_F(SicoobV3Fixture, WriteOffAndDetailQueryPaths) {
  struct Caso {
    TOperacao operacao;
    const char* metodo;
    const char* alvo;
    const char* corpo;
  } casos[] = {
      {tpBaixa, "POST", "/boletos/125/baixar", R"({"numeroCliente":123467,"codigoModalidade":1})"},
      {tpConsultaDetalhe, "GET", "/boletos?numeroCliente=123467&codigoModalidade=1&nossoNumero=125", ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    server.ClearRequests();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    Titulo();
    boleto.Enviar();
    RecordedRequest p = Negocio().at(0);
    EXPECT_EQ(p.method, c.metodo);
    EXPECT_EQ(p.target, std::string(kRaizSandBoxSicoob) + c.alvo);
    EXPECT_EQ(p.body, c.corpo);
  }
}

TEST_F(SicoobV3Fixture, RefusedBeforeAnyRequest) {
  struct Caso {
    TOperacao operacao;
    const char* nn;  // nullptr: no nosso numero at all
    std::string mensagem;
  } casos[] = {
      {tpPIXCriar, "12", "Erro: TBoletoW_Sicoob_V3Operação PIX_CRIAR nao Implementado para este Banco"},
      {tpCancelar, "12", "Erro: TBoletoW_Sicoob_V3Operação CANCELAR_BOLETO nao Implementado para este Banco"},
      {tpBaixa, "0", "Erro: TBoletoW_Sicoob_V3Não foi informado o Nosso Número em Titulo.NossoNumero"},
      {tpAltera, "0", "Erro: TBoletoW_Sicoob_V3Não foi informado o Nosso Número em Titulo.NossoNumero"},
      {tpConsultaDetalhe, "0", "Erro: TBoletoW_Sicoob_V3Não foi informado o Nosso Número em Titulo.NossoNumero"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo(c.nn ? c.nn : "1");
    if (!c.nn) {
      const auto vencimento = t.Vencimento();
      boleto.ListadeBoletos().Clear();
      TOrvoTitulo& vazio = *boleto.CriarTituloNaLista();
      vazio.SetVencimento(vencimento);
    }
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.mensagem);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SicoobV3Fixture, AModalityThatIsNoNumberIsRefusedBeforeAnyRequest) {
  // sent as modality 1 the slip would be registered in another modality
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  Titulo("12");
  boleto.Cedente().Modalidade = "1-A";
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: Sicoob: Modalidade \"1-A\" não é um número");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SicoobV3Fixture, MovementListInThreeSteps) {
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  TOrvoBoletoWSFiltroConsulta& f = w.Filtro();
  f.indicadorSituacao = isbAberto;
  f.boletoVencido = ibvSim;
  f.dataMovimento().DataInicio = rtl::EncodeDate(2025, 3, 1);
  f.dataMovimento().DataFinal = rtl::EncodeDate(2025, 3, 31);

  // Out of order: a file without its solicitation.
  f.NumeroProtocolo = 0;
  f.Identificador = "7";
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: Para sicoob seguir a ordem para o processo de consulta em lista");
  EXPECT_TRUE(server.Requests().empty());

  // 1: the request.
  f.Identificador = "";
  Responder(R"({"resultado":{"mensagem":"Solicitação recebida","codigoSolicitacao":12}})");
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = Negocio().at(0);
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, std::string(kRaizSandBoxSicoob) + "/boletos/movimentacoes");
  EXPECT_EQ(JSONOrdenadoSicoob(p.body),
            JSONOrdenadoSicoob(R"({"numeroCliente":123467,"tipoMovimento":4,"dataInicial":"2025-03-01","dataFinal":"2025-03-31"})"));
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(0)->DadosRet().TituloRet().NossoNumeroCorrespondente, "12");
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(0)->MsgRetorno, "Solicitação recebida");

  // 2: the identifiers of the prepared files.
  f.NumeroProtocolo = 12;
  server.ClearRequests();
  Responder(R"({"resultado":{"mensagem":"Arquivos prontos","quantidadeArquivo":3,"idArquivos":["31","32","33"]}})");
  ASSERT_TRUE(boleto.Enviar());
  p = Negocio().at(0);
  EXPECT_EQ(p.method, "GET");
  EXPECT_EQ(p.target, std::string(kRaizSandBoxSicoob) + "/boletos/movimentacoes?numeroCliente=123467&codigoSolicitacao=12");
  EXPECT_EQ(p.body, "");
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 3);
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(0)->MsgRetorno, "Arquivos prontos-Quantidade de arquivos :3");
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(k)->DadosRet().TituloRet().NossoNumeroCorrespondente,
              std::to_string(31 + k));

  // 3: one file, its movements zipped and in Base64.
  f.Identificador = "32";
  server.ClearRequests();
  std::string movimentos = R"([
    {"numeroContaCorrente":"1234567","codigoBarras":"75691000000000150501432101000000012500101",
     "dataVencimentoTitulo":"2025-03-05T00:00:00-03:00","dataInicioMovimento":"2025-03-06","valorTitulo":150.5,
     "valorLiquido":149.0,"valorMora":0.5,"valorTarifaMovimento":2.0,"valorDesconto":0,"valorAbatimento":0,
     "seuNumero":"123","numeroTitulo":125,"dataLiquidacao":"2025-03-06","dataPrevisaoCredito":"2025-03-07",
     "qrCode":"000201pix","siglaMovimento":"LIQUI","tipoOpFinanceira":"6"},
    {"numeroContaCorrente":"","codigoBarras":"75691","dataVencimentoTitulo":"2025-04-05","valorTitulo":80,
     "numeroTitulo":"126","siglaMovimento":"PROR","tipoOpFinanceira":"9"}])";
  Responder(std::string(R"({"resultado":{"arquivo":")") + foundation::EncodeBase64(ZipSicoob("mov.json", movimentos)) +
            R"("}})");
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(Negocio().at(0).target, std::string(kRaizSandBoxSicoob) +
                                        "/boletos/movimentacoes/download?numeroCliente=123467&codigoSolicitacao=12&idArquivo=32");
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 2);
  const TOrvoBoletoRetornoWS& r1 = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  const TOrvoBoletoTituloRet& t1 = r1.DadosRet().TituloRet();
  EXPECT_EQ(t1.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(t1.CodigoEstadoTituloCobranca, "6");
  EXPECT_EQ(t1.NossoNumero, "125");
  EXPECT_EQ(r1.DadosRet().IDBoleto().NossoNum, "125");
  EXPECT_EQ(r1.Header().ContaCorrente(), "1234567");
  EXPECT_EQ(t1.Vencimento, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t1.DataBaixa, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t1.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(t1.ValorPago, Currency(149.0));
  EXPECT_EQ(t1.ValorOutrasDespesas, Currency(2.0));
  EXPECT_EQ(t1.EMV, "000201pix");
  const TOrvoBoletoTituloRet& t2 = boleto.ListaConsultaRetornoWeb().GetObject(1)->DadosRet().TituloRet();
  EXPECT_EQ(t2.EstadoTituloCobranca, "PRORROGADO");
  EXPECT_EQ(t2.CodigoEstadoTituloCobranca, "");
  EXPECT_EQ(t2.ValorDocumento, Currency(80));
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(1)->Header().Operacao, tpConsulta);
}

TEST_F(SicoobV3Fixture, ListQueryErrorsBecomeRejections) {
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  struct Caso {
    int status;
    std::string corpo;
    std::vector<std::string> rejeicoes;  // code|message
  } casos[] = {
      {400, R"({"mensagens":[{"codigo":"4001","mensagem":"Periodo invalido"}],"resultado":{"codigoSolicitacao":9}})",
       {"4001|Periodo invalido"}},
      {500, "", {"500|HTTP_Code=500 sem conteúdo na resposta"}},
      {401, R"({"erro":"sem acesso"})", {R"(401|{"erro":"sem acesso"})"}},
      {200, R"({"outro":1})", {R"(200|{"outro":1})"}},
  };
  for (const Caso& c : casos) {
    Responder(c.corpo, c.status);
    boleto.Enviar();
    ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1) << c.status;
    const TOrvoBoletoRetornoWS& r = *boleto.ListaConsultaRetornoWeb().GetObject(0);
    std::vector<std::string> vistas;
    for (int i = 0; i < r.ListaRejeicao().Count(); ++i)
      vistas.push_back(r.ListaRejeicao().GetObject(i)->Codigo + "|" + r.ListaRejeicao().GetObject(i)->Mensagem);
    EXPECT_EQ(vistas, c.rejeicoes) << c.status;
    EXPECT_EQ(r.DadosRet().TituloRet().NossoNumeroCorrespondente, "");
  }
  // A page is no list: a rejection with the status and the page's text.
  Responder("<html>erro</html>", 502);
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  const TOrvoBoletoRetornoWS& pagina = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  ASSERT_EQ(pagina.ListaRejeicao().Count(), 1);
  EXPECT_EQ(pagina.ListaRejeicao().GetObject(0)->Codigo, "502");
  EXPECT_NE(pagina.ListaRejeicao().GetObject(0)->Mensagem.find(": erro"), std::string::npos)
      << pagina.ListaRejeicao().GetObject(0)->Mensagem;
}

TEST_F(SicoobV3Fixture, RegistrationReplyIsRead) {
  Responder(R"({"resultado":{"numeroCliente":123467,"codigoEspecieDocumento":"DM","dataEmissao":"2025-02-20",
    "nossoNumero":125,"seuNumero":"123","identificacaoBoletoEmpresa":" ABC ","codigoBarras":"75691000",
    "linhaDigitavel":"75690.00","valor":150.5,"dataVencimento":"2025-03-05","valorPrimeiroDesconto":1.25,
    "qrCode":"000201brcode","pdfBoleto":"JVBERi0="}})");
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.HTTPResultCode, 200);
  EXPECT_EQ(r.Header().Operacao, tpInclui);
  const TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "125");
  EXPECT_EQ(r.DadosRet().IDBoleto().URLPDF, "JVBERi0=");
  EXPECT_EQ(tr.NossoNumero, "125");
  EXPECT_EQ(tr.Contrato, "123467");
  EXPECT_EQ(tr.LinhaDig, "75690.00");
  EXPECT_EQ(tr.SeuNumero, "ABC");
  EXPECT_EQ(tr.NumeroDocumento, "123");
  EXPECT_EQ(tr.ValorDocumento, Currency(150.5));
  EXPECT_EQ(tr.ValorDesconto, Currency(1.25));
  EXPECT_EQ(tr.DataDocumento, rtl::EncodeDate(2025, 2, 20));
  EXPECT_EQ(t.QrCode().emv, "000201brcode");

  // Without "nossoNumero" the reply names no title: the slip sent with its number is not registered.
  boleto.ListadeBoletos().Clear();
  Responder(R"({"resultado":{"codigoBarras":"75691000"}})");
  TOrvoTitulo& t2 = Titulo();
  EXPECT_FALSE(boleto.Enviar());
  ASSERT_EQ(t2.RetornoWeb().ListaRejeicao().Count(), 1);
  EXPECT_EQ(t2.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem.rfind(
                "Retorno inválido do banco (sem nossoNumero), HTTP 200 OK: ", 0),
            0u)
      << t2.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem;
  // A slip the bank numbers (none sent): the reported title stays without one, the slip keeps the title's.
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& t3 = Titulo("");
  ASSERT_TRUE(boleto.Enviar());
  EXPECT_EQ(t3.RetornoWeb().DadosRet().TituloRet().NossoNumero, "");
  EXPECT_EQ(t3.RetornoWeb().DadosRet().IDBoleto().NossoNum, t3.NossoNumero());
}

TEST_F(SicoobV3Fixture, RepliesThatAreNoSuccessBecomeRejections) {
  struct Caso {
    TOperacao operacao;
    int status;
    std::string corpo;
    std::vector<std::string> rejeicoes;  // code|occurrence|message
  } casos[] = {
      {tpInclui, 400, R"({"mensagens":[{"codigo":"5001","mensagem":"Nosso numero invalido"},{"codigo":"5002","mensagem":"Valor"}]})",
       {"5001||Nosso numero invalido", "5002||Valor"}},
      {tpConsultaDetalhe, 204, "", {"400|204|A requisição foi processada com êxito e não está retornando conteúdo."}},
      {tpBaixa, 401, "", {"401||HTTP_Code=401 sem conteúdo na resposta"}},
      {tpBaixa, 204, "", {}},
      {tpBaixa, 403, R"({"httpCode":"403"})", {R"(403||{"httpCode":"403"})"}},
      // A rejection the bank gave no code has the status as its code; a page or a cut JSON with
      // a success status is said to be none of the bank's replies.
      {tpInclui, 200, "<html>proxy</html>",
       {"200||<html>proxy</html>", "200||Retorno inválido do banco (não é JSON), HTTP 200 OK: proxy"}},
      {tpInclui, 200, R"({"resultado":{"nossoNumero":125)",
       {R"(200||{"resultado":{"nossoNumero":125)",
        R"(200||Retorno inválido do banco (não é JSON), HTTP 200 OK: {"resultado":{"nossoNumero":125)"}},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    Responder(c.corpo, c.status);
    TOrvoTitulo& t = Titulo();
    boleto.Enviar();
    const TOrvoBoletoListaRejeicao& lista = t.RetornoWeb().ListaRejeicao();
    std::vector<std::string> vistas;
    for (int i = 0; i < lista.Count(); ++i)
      vistas.push_back(lista.GetObject(i)->Codigo + "|" + lista.GetObject(i)->Ocorrencia + "|" + lista.GetObject(i)->Mensagem);
    EXPECT_EQ(vistas, c.rejeicoes) << c.status << " " << c.corpo;
    EXPECT_EQ(t.RetornoWeb().DadosRet().TituloRet().CodBarras, "");
  }
}

TEST_F(SicoobV3Fixture, DetailReplyWithStateFineInterestAndHistory) {
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  struct Caso {
    const char* situacao;
    const char* codigo;
    const char* multa;      // "tipoMulta" and its members
    double pago;
    rtl::TDateTime baixa;
    double despesa;
  } casos[] = {
      {"LiQuIdAdO", "6", R"("tipoMulta":3,"valorMulta":2)", 0, rtl::EncodeDate(2025, 3, 6), 1.5},
      {"Em Aberto", "1", R"("tipoMulta":2,"valorMulta":2.5,"dataMulta":"2025-03-06")", 0, 0, 0},
      {"Baixado", "7", R"("tipoMulta":1,"valorMulta":4,"dataMulta":"2025-03-07")", 0, rtl::EncodeDate(2025, 3, 6), 1.5},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    Responder(std::string(R"({"resultado":{"numeroCliente":123467,"codigoEspecieDocumento":"DM","nossoNumero":125,
      "valor":150.5,"dataVencimento":"2025-03-05","dataEmissao":"2025-02-20","situacaoBoleto":")") +
              c.situacao + R"(",)" + c.multa + R"(,"tipoJurosMora":2,"valorJurosMora":1.25,"dataJurosMora":"2025-03-06",
      "valorAbatimento":3,"valorPrimeiroDesconto":2,"dataPrimeiroDesconto":"2025-02-28","qrCode":"000201x",
      "pagador":{"nome":"Pagador Teste","numeroCpfCnpj":"12345678909","cidade":"Recife","uf":"PE","cep":"50000000",
                 "endereco":"Rua A","numero":"10","bairro":"Centro"},
      "listaHistorico":[{"tipoHistorico":6,"dataHistorico":"2025-03-06","descricaoHistorico":"Liquidacao sem valor"},
                        {"tipoHistorico":4,"dataHistorico":"2025-03-06","descricaoHistorico":"Tarifa R$ 1,50"}]}})");
    TOrvoTitulo& t = Titulo();
    ASSERT_TRUE(boleto.Enviar()) << c.situacao;
    const TOrvoBoletoTituloRet& tr = t.RetornoWeb().DadosRet().TituloRet();
    EXPECT_EQ(tr.CodigoEstadoTituloCobranca, c.codigo) << c.situacao;
    EXPECT_EQ(tr.EstadoTituloCobranca, c.situacao);
    EXPECT_EQ(tr.ValorPago, Currency(c.pago)) << c.situacao;
    EXPECT_EQ(tr.DataBaixa, c.baixa) << c.situacao;
    EXPECT_EQ(tr.ValorDespesaCobranca, Currency(c.despesa)) << c.situacao;
    EXPECT_EQ(tr.CodigoMoraJuros, cjTaxaMensal);
    EXPECT_EQ(tr.ValorMoraJuros, Currency(1.25));
    EXPECT_EQ(tr.DataMoraJuros, rtl::EncodeDate(2025, 3, 6));
    EXPECT_EQ(tr.ValorAbatimento, Currency(3));
    EXPECT_EQ(tr.DataDesconto, rtl::EncodeDate(2025, 2, 28));
    EXPECT_EQ(tr.Sacado().NomeSacado, "Pagador Teste");
    EXPECT_EQ(tr.Sacado().Numero, "10");
    EXPECT_EQ(tr.DataRegistro, rtl::EncodeDate(2025, 2, 20));
  }
  const TOrvoBoletoTituloRet& ultimo = boleto.ListadeBoletos().GetObject(0)->RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(ultimo.CodigoMulta, cmValorFixo);
  EXPECT_TRUE(ultimo.MultaValorFixo);
  EXPECT_EQ(ultimo.PercentualMulta, 4);
  EXPECT_EQ(ultimo.ValorMulta, Currency(4));
  EXPECT_EQ(ultimo.DataMulta, rtl::EncodeDate(2025, 3, 7));
}

TEST(SicoobV3Pecas, SlipKeyReplyDatesAndAmountsAfterTheCurrencySign) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoob);
  boleto.Cedente().SetAgencia("4321");
  boleto.Cedente().CodigoCedente = "123467";
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  t.SetCarteira("9");
  t.SetNossoNumero("000000012");
  ASSERT_EQ(boleto.Banco().CalcularDigitoVerificador(t), "5");
  EXPECT_EQ(ChaveTituloSicoob(boleto, &t), "125");
  EXPECT_EQ(ChaveTituloSicoob(boleto, nullptr), "");

  // A date or an amount of the reply that does not read is named, never read as no date or 0.
  struct {
    const char* texto;
    rtl::TDateTime data;
    const char* erro;
  } datas[] = {{"2025-03-05", rtl::EncodeDate(2025, 3, 5), ""},
               {"2025-03-05T10:00:00-03:00", rtl::EncodeDate(2025, 3, 5), ""},
               {"", 0, ""},
               {"2025-02-30", 0, "Campo dataVencimento com conteúdo inválido: \"2025-02-30\""},
               {"05/03/2025", 0, "Campo dataVencimento com conteúdo inválido: \"05/03/2025\""},
               {"2025-03", 0, "Campo dataVencimento com conteúdo inválido: \"2025-03\""},
               {"2025-0X-05", 0, "Campo dataVencimento com conteúdo inválido: \"2025-0X-05\""}};
  for (const auto& d : datas) {
    if (*d.erro) {
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { DataIsoDaResposta(d.texto, "dataVencimento"); }), d.erro);
    } else {
      EXPECT_EQ(DataIsoDaResposta(d.texto, "dataVencimento"), d.data) << d.texto;
    }
  }
  EXPECT_EQ(ValorAposRealSicoob("Pago R$ 1.234,56", "descricaoHistorico"), 1234.56);
  EXPECT_EQ(ValorAposRealSicoob("Pago R$150.25", "descricaoHistorico"), 150.25);
  EXPECT_EQ(ValorAposRealSicoob("Pago sem valor", "descricaoHistorico"), 0);
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { ValorAposRealSicoob("Pago R$ cento e cinquenta", "descricaoHistorico"); }),
            "Campo descricaoHistorico com conteúdo inválido: \"Pago R$ cento e cinquenta\"");
}

TEST(SicoobV3Pecas, VersionThreeOnBothBankKinds) {
  for (TOrvoTipoCobranca banco : {TOrvoTipoCobranca::cobBancoob, TOrvoTipoCobranca::cobBancoSicoob})
    for (const char* versao : {"V3", "v3", "3"}) {
      TOrvoBoleto boleto;
      boleto.Configuracoes().WebService().VersaoDF = versao;
      TBoletoWS ws(boleto);
      ws.SelecionarBanco(banco);
      EXPECT_EQ(ws.BoletoWSClass().NomeClasse(), "TBoletoW_Sicoob_V3") << versao;
      ASSERT_NE(ws.RetornoBanco(), nullptr);
      EXPECT_EQ(ws.RetornoBanco()->NomeClasse(), "TRetornoEnvio_Sicoob_V3");
    }
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(SicoobV3Fixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route(std::string(kRaizSandBoxSicoob) + "/*", resposta);
    server.Route(std::string(kRaizProducaoSicoob) + "/*", resposta);
  }, {teste::RespostaDeOutroTitulo(R"({"resultado":{"nossoNumero":31415926,"linhaDigitavel":"75691"}})"), teste::RespostaComNossoNumeroDeOutroTipo(R"({"resultado":{"nossoNumero":[12],"linhaDigitavel":"75691"}})")});
}

}  // namespace
}  // namespace orvo::boleto
