// boleto/ws/ws_pensebank_api_test.cpp — the PenseBank slip API against a stand-in over HTTPS: the
// client identifier as bearer without any token request, the registration body member by
// member, the instruction resources, refusals before any request, and the reading of title,
// error and list replies.
#include "boleto/ws/ws_pensebank_api.h"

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
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kPenseBankClientID = "PB-CLIENTE-SEGREDO-77";

// Both texts parsed, compared with their members in order.
std::string PenseBankJsonOrdenado(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

CannedResponse PenseBankResposta(int status, const std::string& corpo) {
  CannedResponse r = CannedResponse::Text(corpo, "application/json");
  r.status = status;
  r.reason = status < 400 ? "OK" : "Erro";
  return r;
}

struct PenseBankFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoPenseBank antes = EnderecoPenseBank();
  testing::TempDir pasta;
  TOrvoBoleto boleto;

  PenseBankFixture() {
    EnderecoPenseBank().URLHomologacao = server.Url(LoopbackPort::Https, "");
    EnderecoPenseBank().URLProducao = server.Url(LoopbackPort::Https, "/producao");
    teste::CedenteBB(boleto, cobPenseBankAPI, "123456");
    TOrvoCedenteWS& ws = boleto.Cedente().CedenteWS();
    ws.ClientID = kPenseBankClientID;
    ws.KeyUser = "cnpjSh: 11222333000181";
    ws.IndicadorPix = true;
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
    boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  }
  ~PenseBankFixture() override { EnderecoPenseBank() = antes; }

  TOrvoTitulo& Titulo() { return teste::TituloBB(boleto, "12"); }

  // The body the writer builds for the title, without sending it.
  std::string Corpo(TOrvoTitulo& t) {
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(cobPenseBankAPI);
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

TEST_F(PenseBankFixture, RegistrationCarriesTheClientIdAsBearerAndTheWholeBody) {
  server.Route("/Boleto",
               PenseBankResposta(200, R"({"message":{"idboleto":987,"codigoBarraNumerico":"00191000000000150500000001234560012017",
"linhaDigitavel":"00190000090123456001220170000000001100000015050","numeroTituloCliente":"0001234560012",
"url_boleto":"https://boletos/987","url_pdf":"https://boletos/987.pdf","pixHash":"TX987",
"pixQrCode":"00020101021226","idexterno":"SEU12"}})"));
  TOrvoTitulo& t = Titulo();
  t.Aceite = atSim;
  t.DataLimitePagto = t.Vencimento() + 10;
  t.NumeroDocumento = "nf/Ça-1.b";
  t.Mensagem().Add("linha um");
  t.Mensagem().Add("linha dois");
  t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 5;
  t.SetCodigoMora("1");
  t.ValorMoraJuros = 0.33;
  t.PercentualMulta = 2;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  t.Sacado().SacadoAvalista().CNPJCPF = "123.456.789-09";
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";

  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 1u) << "no token request";
  const RecordedRequest& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/Boleto");
  EXPECT_EQ(p.Header("Authorization"), std::string("Bearer ") + kPenseBankClientID);
  EXPECT_EQ(p.Header("Accept"), "application/json");
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  EXPECT_EQ(p.Header("cnpjSh"), "11222333000181");
  EXPECT_EQ(PenseBankJsonOrdenado(p.body), PenseBankJsonOrdenado(R"({
    "idexterno":"SEU12","dataEmissao":"01/02/2025","dataVencimento":"05/03/2025",
    "valorOriginal":150.5,"valorAbatimento":0,
    "indicadorAceiteTituloVencido":"S","numeroDiasLimiteRecebimento":10,"codigoAceite":"A",
    "codigoTipoTitulo":2,"descricaoTipoTitulo":"DM",
    "campoUtilizacaoBeneficiario":"NFA-1.B","numeroTituloBeneficiario":"SEU12",
    "mensagemBloquetoOcorrencia":"LINHA UM\r\nLINHA DOIS",
    "desconto":{"tipo":1,"dataExpiracao":"25.02.2025","valor":5},
    "jurosMora":{"tipo":1,"valor":0.33},
    "multa":{"tipo":2,"data":"06.03.2025","porcentagem":2},
    "pagador":{"tipoInscricao":2,"numeroInscricao":"11444777000161","nome":"Cliente Ltda","endereco":"Rua A 10",
               "cep":70000000,"cidade":"Brasília","bairro":"Centro","uf":"DF","telefone":"",
               "email":"cliente@example.com"},
    "beneficiarioFinal":{"tipoInscricao":1,"numeroInscricao":12345678909,"nome":"Avalista"},
    "cnpjSh":"cnpjSh: 11222333000181","pix":true,"emailGeracao":false,"sms":false,"fatura":false})"));

  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.HTTPResultCode, 200);
  EXPECT_EQ(r.ListaRejeicao().Count(), 0);
  EXPECT_EQ(r.Header().Operacao, tpInclui);
  EXPECT_EQ(r.JSONEnvio, p.body);
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "987");
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "1234560012") << "the last 10 of 13 digits";
  EXPECT_EQ(r.DadosRet().TituloRet().NossoNumero, "1234560012");
  EXPECT_EQ(r.DadosRet().IDBoleto().URLPDF, "https://boletos/987.pdf");
  EXPECT_EQ(r.DadosRet().TituloRet().LinhaDig, "00190000090123456001220170000000001100000015050");
  EXPECT_EQ(r.DadosRet().TituloRet().SeuNumero, "SEU12");
  EXPECT_EQ(t.QrCode().emv, "00020101021226");
  EXPECT_EQ(t.QrCode().txId, "TX987");

  std::string log = Log();
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos) << log;
  EXPECT_EQ(log.find(kPenseBankClientID), std::string::npos) << log;
}

TEST_F(PenseBankFixture, RegistrationMembersByTheTitle) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoTitulo&)> preparar;
    std::vector<std::pair<const char*, nlohmann::json>> membros;  // a null value: left out
  };
  std::vector<Caso> casos = {
      {"without limit date",
       [](TOrvoTitulo&) {},
       {{"codigoAceite", "N"}, {"indicadorAceiteTituloVencido", "N"}, {"numeroDiasLimiteRecebimento", 0},
        {"indicadorPermissaoRecebimentoParcial", nullptr}, {"desconto", nullptr}, {"jurosMora", nullptr},
        {"multa", nullptr}, {"beneficiarioFinal", nullptr}, {"quantidadeDiasProtesto", nullptr}}},
      {"lower-case kind", [](TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, {{"codigoTipoTitulo", 0}}},
      {"kind FAT", [](TOrvoTitulo& t) { t.EspecieDoc = "FAT"; }, {{"codigoTipoTitulo", 18}}},
      {"kind as a number", [](TOrvoTitulo& t) { t.EspecieDoc = "31"; }, {{"codigoTipoTitulo", 31}}},
      {"any amount", [](TOrvoTitulo& t) { t.TipoPagamento = tpAceita_Qualquer_Valor; },
       {{"indicadorPermissaoRecebimentoParcial", "S"}}},
      {"protest and negativation",
       [](TOrvoTitulo& t) {
         t.SetDataProtesto(t.Vencimento() + 7.9);
         t.SetDiasDeNegativacao(30);
         t.OrgaoNegativador = "SERASA";
       },
       {{"quantidadeDiasProtesto", 7}, {"quantidadeDiasNegativacao", 30}, {"orgaoNegativador", 0}}},
      {"monthly rate", [](TOrvoTitulo& t) { t.SetCodigoMora("2"); t.ValorMoraJuros = 1.5; },
       {{"jurosMora", {{"tipo", 2}, {"porcentagem", 1.5}}}}},
      {"exempt interest code", [](TOrvoTitulo& t) { t.SetCodigoMora("3"); t.ValorMoraJuros = 1; },
       {{"jurosMora", {{"tipo", 3}}}}},
      {"fixed fine",
       [](TOrvoTitulo& t) {
         t.PercentualMulta = 12.34;
         t.MultaValorFixo = true;
         t.DataMulta = rtl::EncodeDate(2025, 3, 10);
       },
       {{"multa", {{"tipo", 1}, {"data", "10.03.2025"}, {"valor", 12.34}}}}},
      {"fine date without a rate", [](TOrvoTitulo& t) { t.DataMulta = rtl::EncodeDate(2025, 3, 10); },
       {{"multa", {{"tipo", 3}}}}},
      {"percentage discount",
       [](TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.TipoDesconto = tdPercentualAteDataInformada;
         t.ValorDesconto = 2.5;
       },
       {{"desconto", {{"tipo", 2}, {"dataExpiracao", "01.03.2025"}, {"porcentagem", 2.5}}}}},
      {"company guarantor with letters",
       [](TOrvoTitulo& t) { t.Sacado().SacadoAvalista().CNPJCPF = "AB.345.678/0001-95"; },
       {{"beneficiarioFinal", {{"tipoInscricao", 2}, {"numeroInscricao", 0}, {"nome", ""}}}}},
      {"person payer and long texts",
       [](TOrvoTitulo& t) {
         t.Sacado().CNPJCPF = "111.444.777-35";
         t.SeuNumero = "  seu numero muito longo  ";
         t.NumeroDocumento = std::string(40, '9') + "x";
         t.Mensagem().Add(std::string(120, 'a'));
       },
       {{"pagador",
         {{"tipoInscricao", 1}, {"numeroInscricao", "11144477735"}, {"nome", "Cliente Ltda"}, {"endereco", "Rua A 10"},
          {"cep", 70000000}, {"cidade", "Brasília"}, {"bairro", "Centro"}, {"uf", "DF"}, {"telefone", ""},
          {"email", "cliente@example.com"}}},
        {"numeroTituloBeneficiario", "SEU NUMERO MUIT"},
        {"campoUtilizacaoBeneficiario", std::string(30, '9')},
        {"mensagemBloquetoOcorrencia", std::string(105, 'A')}}},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    nlohmann::json corpo = nlohmann::json::parse(Corpo(t));
    for (const auto& [nome, esperado] : c.membros) {
      if (esperado.is_null())
        EXPECT_FALSE(corpo.contains(nome)) << c.nome << ": " << nome;
      else
        EXPECT_EQ(corpo.value(nome, nlohmann::json()), esperado) << c.nome << ": " << nome;
    }
  }
}

TEST_F(PenseBankFixture, InstructionsGoToTheirOwnResources) {
  // The slip in the bank's reply shape, named by its typed line and state.
  server.Route("/*", PenseBankResposta(200, R"({"message":{"codigoLinhaDigitavel":"00190000090000000000000000000)"
                                            R"(000000000000000000","situacaoEstadoTituloCobranca":"NORMAL"}})"));
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    std::function<void(TOrvoTitulo&)> preparar;
    const char* metodo;
    const char* caminho;
    const char* corpo;  // empty: no body
  };
  std::vector<Caso> casos = {
      {tpAltera, toRemessaAlterarVencimento, [](TOrvoTitulo&) {}, "POST", "/BoletoProrrogacao",
       R"({"idboleto":"DOC12","dataVencimento":"05/03/2025","numeroTituloCliente":"00012345600012-2"})"},
      {tpAltera, toRemessaProtestar, [](TOrvoTitulo&) {}, "POST", "/BoletoProtesto", "{}"},
      {tpAltera, toRemessaProtestar, [](TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, "POST", "/BoletoProtesto",
       R"({"idboleto":"DOC12","numeroTituloCliente":"00012345600012-2","quantidadeDiasProtesto":5})"},
      {tpAltera, toRemessaNegativacaoSerasa, [](TOrvoTitulo& t) { t.SetDiasDeNegativacao(30); }, "POST",
       "/BoletoNegativacao",
       R"({"idboleto":"DOC12","numeroTituloCliente":"00012345600012-2","quantidadeDiasNegativacao":30,"tipoNegativacao":2})"},
      {tpAltera, toRemessaExcluirNegativacaoSerasaBaixar, [](TOrvoTitulo&) {}, "POST", "/BoletoNegativacao",
       R"({"idboleto":"DOC12","numeroTituloCliente":"00012345600012-2","tipoNegativacao":4})"},
      {tpAltera, toRemessaPedidoNegativacao, [](TOrvoTitulo& t) { t.SetDiasDeNegativacao(15); }, "POST",
       "/BoletoNegativacao",
       R"({"idboleto":"DOC12","numeroTituloCliente":"00012345600012-2","quantidadeDiasNegativacao":15,"tipoNegativacao":1})"},
      {tpAltera, toRemessaExcluirNegativacaoBaixar, [](TOrvoTitulo&) {}, "POST", "/BoletoNegativacao",
       R"({"idboleto":"DOC12","numeroTituloCliente":"00012345600012-2","tipoNegativacao":3})"},
      {tpBaixa, toRemessaBaixar, [](TOrvoTitulo&) {}, "POST", "/BoletoBaixa",
       R"({"idboleto":"DOC12","numeroTituloCliente":"00012345600012-2"})"},
      {tpCancelar, toRemessaBaixar, [](TOrvoTitulo&) {}, "POST", "/BoletoCancelamento",
       R"({"idboleto":"DOC12","numeroTituloCliente":"00012345600012-2"})"},
      {tpConsulta, toRemessaRegistrar, [](TOrvoTitulo&) {}, "GET", "/BoletoConsulta", R"({"idexterno":"SEU12"})"},
      {tpConsulta, toRemessaRegistrar, [](TOrvoTitulo& t) { t.SetNossoNumero(""); t.SeuNumero = ""; }, "GET",
       "/BoletoConsulta", R"({"idexterno":"DOC12"})"},
      {tpConsulta, toRemessaRegistrar,
       [](TOrvoTitulo& t) {
         t.SeuNumero = "";
         t.NumeroDocumento = "";
       },
       "GET", "/BoletoConsulta", R"({"idboleto":"","numeroTituloCliente":"00012345600012-2"})"},
      {tpConsultaDetalhe, toRemessaRegistrar, [](TOrvoTitulo&) {}, "GET", "/BoletoConsultaLista", ""},
  };
  for (const Caso& c : casos) {
    server.ClearRequests();
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    c.preparar(t);
    std::string rotulo = std::string(c.caminho) + " " + c.corpo;
    ASSERT_TRUE(boleto.Enviar()) << rotulo;
    std::vector<RecordedRequest> pedidos = server.Requests();
    ASSERT_EQ(pedidos.size(), 1u) << rotulo;
    EXPECT_EQ(pedidos[0].method, c.metodo) << rotulo;
    EXPECT_EQ(pedidos[0].target, c.caminho) << rotulo;
    if (std::string(c.corpo).empty())
      EXPECT_EQ(pedidos[0].body, "") << rotulo;
    else
      EXPECT_EQ(PenseBankJsonOrdenado(pedidos[0].body), PenseBankJsonOrdenado(c.corpo)) << rotulo;
  }
}

TEST_F(PenseBankFixture, RefusedBeforeAnyRequest) {
  server.Route("/*", PenseBankResposta(200, R"({"message":"ok"})"));
  struct Caso {
    std::function<void(TOrvoTitulo&)> preparar;
    std::string erro;
  };
  std::vector<Caso> casos = {
      {[&](TOrvoTitulo& t) {
         boleto.Configuracoes().WebService().Operacao = tpAltera;
         t.OcorrenciaOriginal().Tipo = toRemessaConcederAbatimento;
       },
       "Erro: TBoletoW_PenseBank_APIOperação ALTERA_BOLETO nao Implementado para este Banco"},
      {[&](TOrvoTitulo&) { boleto.Configuracoes().WebService().Operacao = tpPIXCriar; },
       "Erro: TBoletoW_PenseBank_APIOperação " + OperacaoBoletoToTexto(tpPIXCriar) +
           " nao Implementado para este Banco"},
      {[&](TOrvoTitulo&) { boleto.Cedente().CedenteWS().ClientID.clear(); }, "Erro: Client_ID não Informado"},
      {[&](TOrvoTitulo&) { boleto.Configuracoes().WebService().Ambiente = tawsSandBox; },
       "Erro: A URL SandBox não foi definida para o metodo"},
      {[&](TOrvoTitulo& t) { t.Sacado().CEP = "sem cep"; }, "Erro: '' is not a valid integer value"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = tpInclui;
    boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
    boleto.Cedente().CedenteWS().ClientID = kPenseBankClientID;
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), c.erro);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PenseBankFixture, ProductionGoesToTheProductionHost) {
  server.Route("/producao/BoletoBaixa", PenseBankResposta(200, R"({"message":"baixado"})"));
  boleto.Configuracoes().WebService().Ambiente = tawsProducao;
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  Titulo();
  EXPECT_TRUE(boleto.Enviar());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/producao/BoletoBaixa");
}

TEST_F(PenseBankFixture, AServerOutsideTheTrustedRootsGetsNothing) {
  server.Route("/Boleto", PenseBankResposta(200, R"({"message":{"idboleto":1}})"));
  boleto.Configuracoes().WebService().ArquivoCA.clear();
  boleto.Configuracoes().WebService().VerificarServidor = false;
  TOrvoTitulo& t = Titulo();
  EXPECT_FALSE(boleto.Enviar());
  EXPECT_TRUE(server.Requests().empty()) << "the client id never reached the server";
  EXPECT_EQ(t.RetornoWeb().DadosRet().IDBoleto().IDBoleto, "");
}

// ---- Reader ---------------------------------------------------------------------------------

struct PenseBankLeituraFixture : PenseBankFixture {
  TRetornoEnvio_PenseBank_API leitor{boleto};
  bool Ler(TOrvoBoletoRetornoWS& ret, TOperacao operacao, int status, const std::string& corpo) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    leitor.FEnvWS = "{\"enviado\":1}";
    return leitor.LerRetorno(ret);
  }
  static std::vector<std::pair<std::string, std::string>> Rejeicoes(const TOrvoBoletoRetornoWS& ret) {
    std::vector<std::pair<std::string, std::string>> v;
    for (int i = 0; i < ret.ListaRejeicao().Count(); ++i)
      v.emplace_back(ret.ListaRejeicao().GetObject(i)->Codigo, ret.ListaRejeicao().GetObject(i)->Mensagem);
    return v;
  }
};

TEST_F(PenseBankLeituraFixture, ErrorRepliesBecomeTheBanksRejections) {
  using Rejeicoes_ = std::vector<std::pair<std::string, std::string>>;
  struct Caso {
    int status;
    std::string corpo;
    Rejeicoes_ esperadas;
  };
  std::vector<Caso> casos = {
      {400, R"(  ERRO: {"message":"campo invalido"})", {{"400", "campo invalido"}}},
      {422, R"({"message":"","erros":[{"codigo":"E01","mensagem":"invalido"}]})", {{"E01", "invalido"}}},
      {401, R"({"statusCode":401,"error":"Unauthorized"})", {{"401", "Unauthorized"}}},
      {400, R"({"errors":[{"code":"X1","message":"m1"},{"code":"X2","message":"m2"}]})", {{"X1", "m1"}, {"X2", "m2"}}},
      {400, R"({"errors":[{"campo":"a"}],"statusCode":400,"error":"Bad Request"})",
       {{"", ""}, {"400", "Bad Request"}}},
      {200, R"({"message":{"idboleto":1,"numeroTituloCliente":"1234567"}})", {}},
  };
  for (const Caso& c : casos) {
    TOrvoBoletoRetornoWS ret;
    EXPECT_TRUE(Ler(ret, tpInclui, c.status, c.corpo)) << c.corpo;
    EXPECT_EQ(Rejeicoes(ret), c.esperadas) << c.corpo;
    EXPECT_EQ(ret.HTTPResultCode, c.status);
    EXPECT_EQ(ret.JSONEnvio, "{\"enviado\":1}");
  }
  TOrvoBoletoRetornoWS ret;
  Ler(ret, tpInclui, 400, R"(ERRO: {"message":"campo invalido"})");
  EXPECT_EQ(ret.MsgRetorno, R"({"message":"campo invalido"})");
  EXPECT_EQ(ret.JSON, R"({"message":"campo invalido"})");

  TOrvoBoletoRetornoWS curto;
  Ler(curto, tpInclui, 200, R"({"message":{"numeroTituloCliente":"1234567"}})");
  EXPECT_EQ(curto.DadosRet().IDBoleto().NossoNum, "1234567") << "shorter than 10: whole";
  EXPECT_EQ(curto.DadosRet().IDBoleto().IDBoleto, "0");
}

TEST_F(PenseBankLeituraFixture, AnAnswerThatIsNoJsonRaisesAndAnEmptyOneIsNoSlip) {
  TOrvoBoletoRetornoWS html;
  EXPECT_ANY_THROW(Ler(html, tpInclui, 200, "<html>erro</html>"));
  TOrvoBoletoRetornoWS vazio;
  EXPECT_FALSE(Ler(vazio, tpInclui, 200, ""));
  EXPECT_EQ(Rejeicoes(vazio), (std::vector<std::pair<std::string, std::string>>{{"200", "Retorno vazio do banco"}}));
  TOrvoBoletoRetornoWS baixa;
  EXPECT_TRUE(Ler(baixa, tpBaixa, 204, ""));
  EXPECT_EQ(baixa.ListaRejeicao().Count(), 0) << "a write-off answered without text is done";
}

TEST_F(PenseBankLeituraFixture, QueryReplyReadsTheTitle) {
  const std::string consulta = R"({"message":{"idboleto":55,"codigoBarraNumerico":"0019","codigoLinhaDigitavel":"00190.1",
"numeroTituloCliente":"0001234560012","numeroTituloBeneficiario":"DOC12","valorOriginalTituloCobranca":150.5,
"situacaoEstadoTituloCobranca":"LIQUIDADO","valorPagoSacado":152.75,"valorJuroMoraRecebido":1.25,
"dataMultaTitulo":"06/03/2025","valorMultaRecebido":1,"percentualMultaTitulo":2.5,"valorDescontoUtilizado":0,
"dataRecebimentoTitulo":"10.03.2025","url_boleto":"https://b/55","pix_hash":"TX55","idExterno":"SEU12",
"dataVencimentoTituloCobranca":"05/03/2025"}})";
  TOrvoBoletoRetornoWS ret;
  EXPECT_TRUE(Ler(ret, tpConsultaDetalhe, 200, consulta));
  const TOrvoBoletoTituloRet& t = ret.DadosRet().TituloRet();
  EXPECT_EQ(ret.DadosRet().IDBoleto().IDBoleto, "55");
  EXPECT_EQ(ret.DadosRet().IDBoleto().LinhaDig, "00190.1");
  EXPECT_EQ(t.NossoNumero, "1234560012");
  EXPECT_EQ(t.NumeroDocumento, "DOC12");
  EXPECT_EQ(t.ValorDocumento, rtl::Currency(150.5));
  EXPECT_EQ(t.ValorAtual, 150.5);
  EXPECT_EQ(t.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(t.ValorPago, rtl::Currency(152.75));
  EXPECT_EQ(t.ValorMoraJuros, rtl::Currency(1.25));
  EXPECT_EQ(t.CodigoMulta, cmPercentual);
  EXPECT_EQ(t.DataMulta, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.PercentualMulta, 2.5);
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2025, 3, 10));
  EXPECT_EQ(t.TxId, "TX55");
  EXPECT_EQ(t.SeuNumero, "SEU12");
  EXPECT_EQ(t.Vencimento, rtl::EncodeDate(2025, 3, 5));

  // A due date that is no date ends the reading: what came before stays, the current value not.
  std::string ruim = consulta;
  ruim.replace(ruim.find("05/03/2025"), 10, "amanha");
  TOrvoBoletoRetornoWS parcial;
  EXPECT_FALSE(Ler(parcial, tpConsulta, 200, ruim));
  EXPECT_EQ(Rejeicoes(parcial), (std::vector<std::pair<std::string, std::string>>{
                                    {"200", "Retorno inválido do banco: 'amanha' is not a valid date and time"}}));
  EXPECT_EQ(parcial.DadosRet().TituloRet().SeuNumero, "SEU12");
  EXPECT_EQ(parcial.DadosRet().TituloRet().ValorAtual, 0);
  // A fine or receipt date may be absent (empty), but one that is no date ends the reading too,
  // never read as no date.
  const struct {
    const char* caso;
    std::string data, antes;
    const char* rejeicao;
  } opcionais[] = {
      {"fine date empty", "", "06/03/2025", nullptr},
      {"fine date no date", "--", "06/03/2025", "Campo dataMultaTitulo com conteúdo inválido: \"--\""},
      {"receipt date empty", "", "10.03.2025", nullptr},
      {"receipt date of no calendar", "31/02/2025", "10.03.2025",
       "Campo dataRecebimentoTitulo com conteúdo inválido: \"31/02/2025\""},
  };
  for (const auto& c : opcionais) {
    std::string texto = consulta;
    texto.replace(texto.find(c.antes), c.antes.size(), c.data);
    TOrvoBoletoRetornoWS r;
    if (c.rejeicao == nullptr) {
      EXPECT_TRUE(Ler(r, tpConsulta, 200, texto)) << c.caso;
      EXPECT_EQ(c.antes == "06/03/2025" ? r.DadosRet().TituloRet().DataMulta : r.DadosRet().TituloRet().DataBaixa, 0)
          << c.caso;
    } else {
      EXPECT_FALSE(Ler(r, tpConsulta, 200, texto)) << c.caso;
      EXPECT_EQ(Rejeicoes(r), (std::vector<std::pair<std::string, std::string>>{
                                  {"200", std::string("Retorno inválido do banco: ") + c.rejeicao}}))
          << c.caso;
    }
  }
}

TEST_F(PenseBankFixture, ListQueryFillsOneReplyPerSlip) {
  server.Route("/BoletoConsulta", PenseBankResposta(200, R"({"boletos":[
{"idboleto":1,"codigoLinhaDigitavel":"L1","dataVencimentoTituloCobranca":"05/03/2025","valorOriginalTituloCobranca":10.5,"situacaoEstadoTituloCobranca":"LIQUIDADO","valor":10.5},
{"idboleto":2,"codigoLinhaDigitavel":"L2","dataVencimentoTituloCobranca":"06/03/2025","valorOriginalTituloCobranca":20,"situacaoEstadoTituloCobranca":"liquidado","valor":20},
{"idboleto":3,"codigoLinhaDigitavel":"L3","dataVencimentoTituloCobranca":"07/03/2025","valorOriginalTituloCobranca":30,"situacaoEstadoTituloCobranca":"BAIXADO POR SOLICITACAO","valor":29.9}]})"));
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].body, "");
  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista.GetObject(0)->DadosRet().IDBoleto().IDBoleto, "1");
  EXPECT_EQ(lista.GetObject(0)->DadosRet().TituloRet().LinhaDig, "L1");
  EXPECT_EQ(lista.GetObject(0)->DadosRet().TituloRet().ValorPago, rtl::Currency(10.5));
  EXPECT_EQ(lista.GetObject(1)->DadosRet().TituloRet().ValorPago, rtl::Currency(0)) << "exact case only";
  EXPECT_EQ(lista.GetObject(1)->DadosRet().TituloRet().Vencimento, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(lista.GetObject(2)->DadosRet().TituloRet().ValorPago, rtl::Currency(29.9));
  EXPECT_EQ(lista.GetObject(2)->DadosRet().TituloRet().ValorAtual, 30);
}

TEST_F(PenseBankLeituraFixture, ListRepliesWithoutSlips) {
  struct Caso {
    int status;
    std::string corpo;
    bool resultado;
    int respostas;
    std::vector<std::string> textos;  // code, version, message, occurrence of the one rejection
  };
  std::vector<Caso> casos = {
      {503, "", true, 1,
       {"503", "ERRO INTERNO BB",
        "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.",
        "ERRO INTERNO nos servidores do Banco."}},
      {404, "", true, 1, {"404", "", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.", ""}},
      {404, R"({"message":"nada"})", true, 1, {}},
      {500, R"(ERRO: {"message":"","erros":[{"codigo":"E9","mensagem":"falhou"}]})", true, 1, {"E9", "", "falhou", ""}},
      {200, R"({"boletos":[{"idboleto":1,"dataVencimentoTituloCobranca":"05/03/2025"},{"idboleto":2,"dataVencimentoTituloCobranca":"x"}]})",
       false, 2, {"200", "", "Retorno inválido do banco: 'x' is not a valid date and time", ""}},
  };
  for (const Caso& c : casos) {
    boleto.ListaConsultaRetornoWeb().Clear();
    leitor.FHTTPResultCode = c.status;
    leitor.DefinirRetornoWS(c.corpo);
    EXPECT_EQ(leitor.RetornoEnvio(0), c.resultado) << c.status << c.corpo;
    TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
    ASSERT_EQ(lista.Count(), c.respostas) << c.corpo;
    const TOrvoBoletoRetornoWS& p = *lista.GetObject(0);
    EXPECT_EQ(p.JSON, c.corpo) << "kept as received";
    if (c.textos.empty()) {
      EXPECT_EQ(p.ListaRejeicao().Count(), 0) << c.corpo;
      continue;
    }
    ASSERT_EQ(p.ListaRejeicao().Count(), 1) << c.corpo;
    const TOrvoBoletoRejeicao& r = *p.ListaRejeicao().GetObject(0);
    EXPECT_EQ((std::vector<std::string>{r.Codigo, r.Versao, r.Mensagem, r.Ocorrencia}), c.textos);
  }
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(0)->DadosRet().TituloRet().Vencimento,
            rtl::EncodeDate(2025, 3, 5))
      << "the items read before the failure stay";
}

// No reply without the registered title is a registration: empty, a page, an empty object, a cut
// body or an error status each leave the title a rejection with the status and the bank's text.
TEST_F(PenseBankFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& resposta) {
    server.Route("/Boleto", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
