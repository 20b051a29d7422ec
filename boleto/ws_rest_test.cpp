// boleto/ws_rest_test.cpp — the judge of every REST bank's reply: each bank's reader, chosen as
// the dispatcher chooses it, gets the replies a bank API gives when it did not register the
// title (empty, a page, an empty object, error statuses with and without a body), and the reply
// that registers it; the text a rejection quotes from a reply.
#include "boleto/ws_rest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {
namespace {

struct BancoREST {
  const char* nome;
  TOrvoTipoCobranca banco;
  const char* versao;
  bool pix;
  TOrvoIntegradoraBoleto integradora;
  // A reply that registers the title, in the bank's shape, and its status.
  int statusRegistro;
  std::string registro;
};

const std::vector<BancoREST>& BancosREST() {
  static const std::vector<BancoREST> bancos = {
      {"Asaas", TOrvoTipoCobranca::cobBancoAsaas, "", false, tibNenhum, 200, R"({"id":"pay_1","nossoNumero":"123"})"},
      {"Banco do Brasil API", TOrvoTipoCobranca::cobBancoDoBrasilAPI, "", false, tibNenhum, 201,
       R"({"numero":"00012345670000000123","linhaDigitavel":"00190000090123456700000001230171100000000001234"})"},
      {"Banrisul", TOrvoTipoCobranca::cobBanrisul, "", false, tibNenhum, 200,
       R"({"titulo":{"nosso_numero":"0000000123","linha_digitavel":"04190000000000000000000000000000000000000000000"}})"},
      {"Bradesco", TOrvoTipoCobranca::cobBradesco, "", false, tibNenhum, 200,
       R"({"ctitloCobrCdent":"123","linhaDig10":"23790.12345 60000.000003","codStatus10":"01"})"},
      {"BTG Pactual", TOrvoTipoCobranca::cobBTGPactual, "", false, tibNenhum, 202,
       R"([{"correlationId":"corr-1","ourNumber":"123","ourNumberDigit":"4","status":"CREATED"}])"},
      {"C6", TOrvoTipoCobranca::cobBancoC6, "", false, tibNenhum, 201, R"({"id":"c6-1","our_number":"123"})"},
      {"Cora", TOrvoTipoCobranca::cobBancoCora, "", false, tibNenhum, 200,
       R"({"id":"inv_1","payment_options":{"bank_slip":{"our_number":"123","digitable":"L","barcode":"B"}}})"},
      {"Cresol", TOrvoTipoCobranca::cobBancoCresol, "", false, tibNenhum, 200, R"({"id":"1","nossoNumero":"123"})"},
      {"Inter v2", TOrvoTipoCobranca::cobBancoInter, "", false, tibNenhum, 200,
       R"({"nossoNumero":"123","linhaDigitavel":"L","codigoBarras":"B"})"},
      {"Inter v3", TOrvoTipoCobranca::cobBancoInter, "", true, tibNenhum, 200, R"({"codigoSolicitacao":"abc-123"})"},
      {"Itaú", TOrvoTipoCobranca::cobItau, "V2", false, tibNenhum, 200,
       R"({"data":{"dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":"123"}]}}})"},
      {"Kobana", TOrvoTipoCobranca::cobBradesco, "", false, tibKobana, 201,
       R"({"id":42,"our_number":"123","processed_our_number":"17/00000000123-P","line":"L"})"},
      {"PenseBank", TOrvoTipoCobranca::cobPenseBankAPI, "", false, tibNenhum, 200,
       R"({"message":{"linhaDigitavel":"L","codigoBarraNumerico":"B"}})"},
      {"Safra", TOrvoTipoCobranca::cobBancoSafra, "", false, tibNenhum, 200,
       R"({"data":{"numero":"123","codigoBarras":"B"}})"},
      {"Santander", TOrvoTipoCobranca::cobSantander, "V1", false, tibNenhum, 201,
       R"([{"bankNumber":"123","digitableLine":"L"}])"},
      {"Sicoob v2", TOrvoTipoCobranca::cobBancoob, "2", false, tibNenhum, 200,
       R"({"resultado":[{"boleto":{"nossoNumero":123,"linhaDigitavel":"L"}}]})"},
      {"Sicoob v3", TOrvoTipoCobranca::cobBancoob, "V3", false, tibNenhum, 200,
       R"({"resultado":{"nossoNumero":123,"linhaDigitavel":"L"}})"},
      {"Sicredi e-commerce", TOrvoTipoCobranca::cobSicred, "1.2", false, tibNenhum, 200,
       R"({"linhaDigitavel":"L","nossoNumero":"123"})"},
      {"Sicredi V2", TOrvoTipoCobranca::cobSicred, "V2", false, tibNenhum, 201,
       R"({"linhaDigitavel":"L","nossoNumero":"123"})"},
  };
  return bancos;
}

// The bank of the table of that name; nullptr when it has none.
const BancoREST* BancoRESTDeNome(std::string_view nome) {
  const auto b = std::find_if(BancosREST().begin(), BancosREST().end(), [&](const BancoREST& x) { return x.nome == nome; });
  return b == BancosREST().end() ? nullptr : &*b;
}

// A reply of the bank to one request: its status line and body, and what a rejection of it
// must quote (the bank's text, or the status line when there is no text).
struct RespostaBanco {
  const char* nome;
  int status;
  const char* razao;
  std::string corpo;
  std::string citado;
};

const std::vector<RespostaBanco>& RespostasSemTitulo() {
  static const std::vector<RespostaBanco> respostas = {
      {"200 vazio", 200, "OK", "", ""},
      {"200 pagina", 200, "OK",
       "<html><head><title>Manutenção</title><style>h1{}</style></head><body><h1>Voltamos logo</h1></body></html>",
       "Voltamos logo"},
      {"200 objeto vazio", 200, "OK", "{}", "{}"},
      {"200 lista vazia", 200, "OK", "[]", "[]"},
      {"200 cortado", 200, "OK", R"({"nossoNumero":"12)", R"({"nossoNumero":"12)"},
      {"401 sem corpo", 401, "Unauthorized", "", ""},
      {"401 com corpo", 401, "Unauthorized", R"({"message":"token expirado"})", "token expirado"},
      {"403 sem corpo", 403, "Forbidden", "", ""},
      {"403 com corpo", 403, "Forbidden", R"({"error":"client certificate required"})", "client certificate required"},
      {"500 sem corpo", 500, "Internal Server Error", "", ""},
      {"500 com corpo", 500, "Internal Server Error", "<html><body>Internal Server Error</body></html>",
       "Internal Server Error"},
      {"503 sem corpo", 503, "Service Unavailable", "", ""},
      {"503 com corpo", 503, "Service Unavailable", R"({"mensagem":"Serviço indisponível"})", "Serviço indisponível"},
  };
  return respostas;
}

// Bradesco's bar code (its bars, as the bank sends it) of nosso número 123 and of 999: agency 1234,
// portfolio 09, account 0001234.
const std::string kBarrasBradesco123 =
    "<NWnnwnNnWwwnNNwnnWWnnnWWnnnWWnnnWWnnnWWnnnWWnNnwwNNWnnwnnWNwnwNWnnnWWnnnWWnnnWWnNnwwNNWnnwnnWWnNnwwNNWnnwnnWNw>";
const std::string kBarrasBradesco999 =
    "<NWnnwnNnWwwnNNwnnWWnnnWWnnnWWnnnWWnnnWWnnnWWnNnwwNNWnnwnnWNwnwNWnnnWWnnnWWnnnWWnnNwWnnWnWnnnWWnNnwwNNWnnwnnWNw>";

struct JuizFixture : ::testing::Test {
  TOrvoBoleto boleto;

  TOrvoTitulo& Preparar(const BancoREST& b, TOperacao operacao) {
    boleto.ListadeBoletos().Clear();
    boleto.ListaConsultaRetornoWeb().Clear();
    boleto.Banco().SetTipoCobranca(b.banco);
    boleto.Cedente().IntegradoraBoleto = b.integradora;
    boleto.Cedente().CedenteWS().IndicadorPix = b.pix;
    boleto.Configuracoes().WebService().VersaoDF = b.versao;
    boleto.Configuracoes().WebService().Operacao = operacao;
    boleto.Cedente().Convenio = "1234567";
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("17");
    t.SetNossoNumero("123");
    t.NumeroDocumento = "DOC-1";
    t.DataDocumento = rtl::EncodeDate(2025, 1, 10);
    t.SetVencimento(rtl::EncodeDate(2025, 1, 31));
    t.SetValorDocumento(12.34);
    return t;
  }

  // The reply handed to the bank's reader as the dispatcher hands it; the judge's word.
  bool Julgar(TBoletoWS& ws, const RespostaBanco& r) {
    TRetornoEnvioClass& leitor = *ws.RetornoBanco();
    leitor.Clear();
    leitor.FHTTPResultCode = r.status;
    leitor.FHTTPResultString = r.razao;
    leitor.FCodRetorno = r.status;
    leitor.FMsg = "HTTP_Code=" + std::to_string(r.status) + " " + r.razao + " " + r.corpo;
    leitor.DefinirRetornoWS(r.corpo);
    leitor.FEnvWS = R"({"enviado":1})";
    return leitor.LerResposta(0, r.status >= 200 && r.status <= 207);
  }
};

std::string Rejeicoes(const TOrvoBoletoRetornoWS& r) {
  std::string texto;
  for (int i = 0; i < r.ListaRejeicao().Count(); ++i) {
    const TOrvoBoletoRejeicao& j = *r.ListaRejeicao().GetObject(i);
    texto += "[" + j.Codigo + "|" + j.Campo + "|" + j.Mensagem + "|" + j.Valor + "|" + j.Versao + "|" + j.Ocorrencia + "]";
  }
  return texto;
}

TEST_F(JuizFixture, NoBankTakesAReplyWithoutTheTitleAndEveryRefusalCarriesItsCodeAndText) {
  for (const BancoREST& b : BancosREST()) {
    for (const RespostaBanco& r : RespostasSemTitulo()) {
      SCOPED_TRACE(std::string(b.nome) + ": " + r.nome);
      TOrvoTitulo& t = Preparar(b, tpInclui);
      TBoletoWS ws(boleto);
      ws.SelecionarBanco(b.banco);
      bool aceito = true;
      std::string excecao;
      try {
        aceito = Julgar(ws, r);
      } catch (const std::exception& e) {
        excecao = e.what();
      }
      EXPECT_EQ(excecao, "");
      EXPECT_FALSE(aceito);
      const TOrvoBoletoRetornoWS& ret = t.RetornoWeb();
      EXPECT_EQ(ret.HTTPResultCode, r.status);
      const std::string rejeicoes = Rejeicoes(ret);
      // A rejection with the status as its code and a text: the bank's, when it sent one.
      bool comCodigoETexto = false;
      for (int i = 0; i < ret.ListaRejeicao().Count(); ++i) {
        const TOrvoBoletoRejeicao& j = *ret.ListaRejeicao().GetObject(i);
        if (j.Codigo == std::to_string(r.status) && !j.Mensagem.empty()) comCodigoETexto = true;
      }
      EXPECT_TRUE(comCodigoETexto) << rejeicoes;
      EXPECT_NE(rejeicoes.find(r.citado), std::string::npos) << rejeicoes;
    }
  }
}

TEST_F(JuizFixture, EveryBankTakesTheReplyThatNamesTheRegisteredTitle) {
  for (const BancoREST& b : BancosREST()) {
    SCOPED_TRACE(b.nome);
    TOrvoTitulo& t = Preparar(b, tpInclui);
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(b.banco);
    EXPECT_TRUE(Julgar(ws, {"registro", b.statusRegistro, "OK", b.registro, ""}));
    EXPECT_EQ(Rejeicoes(t.RetornoWeb()), "");
  }
}

// A detail reply whose amount member holds what is no number is no detail: the title is
// rejected naming the member, never given an amount of 0.
TEST_F(JuizFixture, AReplyMemberThatIsNoNumberIsARejectionNamingIt) {
  const BancoREST& inter = BancosREST()[8];
  ASSERT_STREQ(inter.nome, "Inter v2");
  TOrvoTitulo& t = Preparar(inter, tpConsultaDetalhe);
  TBoletoWS ws(boleto);
  ws.SelecionarBanco(inter.banco);
  EXPECT_FALSE(Julgar(ws, {"detalhe", 200, "OK",
                           R"({"nossoNumero":"123","linhaDigitavel":"L","codigoBarras":"B","situacao":"Pago",)"
                           R"("valorNominal":"cento e cinquenta"})",
                           ""}));
  EXPECT_NE(Rejeicoes(t.RetornoWeb()).find("Retorno inválido do banco (Campo valorNominal com conteúdo inválido: "
                                           "\"cento e cinquenta\"), HTTP 200 OK"),
            std::string::npos)
      << Rejeicoes(t.RetornoWeb());
}

// A registration reply names the title it registered: where the bank gives the nosso número
// back, a reply without it (absent, empty, null, zeros) is no registration of the number sent.
// When none was sent (the bank numbers the slip) the same reply registers it.
TEST_F(JuizFixture, ARegistrationReplyWithoutTheNossoNumeroSentIsNoRegistration) {
  const struct {
    const char* banco;
    const char* membro;
    std::string semNumero;
  } casos[] = {
      {"Banco do Brasil API", "numero", R"({"linhaDigitavel":"00190000090123456700000001230171100000000001234"})"},
      {"Banrisul", "nosso_numero", R"({"titulo":{"nosso_numero":"","linha_digitavel":"04190000000000000000000"}})"},
      {"Bradesco", "ctitloCobrCdent", R"({"linhaDig10":"23790.12345 60000.000003","codStatus10":"01"})"},
      {"Itaú", "numero_nosso_numero",
       R"({"data":{"dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":null,"codigo_barras":"B"}]}}})"},
      {"Kobana", "processed_our_number", R"({"id":42,"our_number":"123","line":"L"})"},
      {"Santander", "bankNumber", R"([{"bankNumber":"000","digitableLine":"L"}])"},
      {"Sicoob v2", "nossoNumero", R"({"resultado":[{"boleto":{"linhaDigitavel":"L"}}]})"},
      {"Sicoob v3", "nossoNumero", R"({"resultado":{"nossoNumero":0,"linhaDigitavel":"L"}})"},
      {"Sicredi e-commerce", "nossoNumero", R"({"linhaDigitavel":"L"})"},
      {"Sicredi V2", "nossoNumero", R"({"linhaDigitavel":"L","codigoBarras":"B"})"},
      {"Cresol", "nossoNumero", R"({"id":"1","linhaDigitavel":"L"})"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.banco);
    const BancoREST* b = BancoRESTDeNome(c.banco);
    ASSERT_NE(b, nullptr);
    const std::string linha = " HTTP " + std::to_string(b->statusRegistro) + " OK";
    for (const bool comNumero : {true, false}) {
      SCOPED_TRACE(comNumero ? "com o numero do titulo" : "sem o numero do titulo");
      {
        TOrvoTitulo& t = Preparar(*b, tpInclui);
        TBoletoWS ws(boleto);
        ws.SelecionarBanco(b->banco);
        EXPECT_TRUE(Julgar(ws, {"registro", b->statusRegistro, "OK", b->registro, ""}));
        EXPECT_EQ(Rejeicoes(t.RetornoWeb()), "");
      }
      TOrvoTitulo& t = Preparar(*b, tpInclui);
      if (!comNumero) t.SetNossoNumero("");
      TBoletoWS ws(boleto);
      ws.SelecionarBanco(b->banco);
      const bool aceito = Julgar(ws, {"registro sem o numero", b->statusRegistro, "OK", c.semNumero, ""});
      const std::string rejeicoes = Rejeicoes(t.RetornoWeb());
      if (comNumero) {
        EXPECT_FALSE(aceito);
        EXPECT_NE(rejeicoes.find("|Retorno inválido do banco (sem " + std::string(c.membro) + ")," + linha),
                  std::string::npos)
            << rejeicoes;
      } else {
        EXPECT_TRUE(aceito);
        EXPECT_EQ(rejeicoes, "");
      }
    }
  }
}

// Every reply about a title names the title asked for, by what the request named it with or
// the bank gives back: the nosso número (a detail query, a write-off that gives the title back),
// the bank's id of the slip, the seu número it was registered with, a request code. A reply
// without it (absent, empty, null, zeros) or with another one is no answer about it. The title
// has nosso número 123, the bank's id "id-1" and seu número "SEU-1".
TEST_F(JuizFixture, AReplyAboutATitleThatNamesNoneOrAnotherIsRefused) {
  const struct {
    const char* banco;
    TOperacao operacao;
    const char* membro;
    // The bank's reply with the title's own, the same reply without it, and with another (given
    // back by the rejection as `devolvido`, the title's being `enviado`).
    std::string comNumero, semNumero, outro;
    const char* devolvido = "999";
    const char* enviado = "123";
  } casos[] = {
      {"Banrisul", tpConsultaDetalhe, "nosso_numero",
       R"({"titulo":{"nosso_numero":"0000000123","situacao_banrisul":"A"}})",
       R"({"titulo":{"nosso_numero":"0000000000","situacao_banrisul":"A"}})",
       R"({"titulo":{"nosso_numero":"0000000999","situacao_banrisul":"A"}})"},
      {"Banrisul", tpBaixa, "nosso_numero", R"({"titulo":{"nosso_numero":"0000000123"}})",
       R"({"titulo":{"nosso_numero":"0000000000"}})", R"({"titulo":{"nosso_numero":"0000000999"}})"},
      {"Cresol", tpConsultaDetalhe, "nossoNumero", R"({"id":"1","nossoNumero":"123","status":"EM_ABERTO"})",
       R"({"id":"1","status":"EM_ABERTO"})", R"({"id":"1","nossoNumero":"999","status":"EM_ABERTO"})"},
      {"Inter v2", tpConsultaDetalhe, "nossoNumero", R"({"nossoNumero":"123","situacao":"A_RECEBER"})",
       R"({"linhaDigitavel":"L","situacao":"A_RECEBER"})", R"({"nossoNumero":"999","situacao":"A_RECEBER"})"},
      {"Itaú", tpConsultaDetalhe, "numero_nosso_numero",
       R"({"data":[{"id_boleto":"b1","dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":"123","situacao_geral_boleto":"Em Aberto"}]}}]})",
       R"({"data":[{"id_boleto":"b1","dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":null,"situacao_geral_boleto":"Em Aberto"}]}}]})",
       R"({"data":[{"id_boleto":"b1","dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":"999","situacao_geral_boleto":"Em Aberto"}]}}]})"},
      {"Kobana", tpConsultaDetalhe, "processed_our_number",
       R"({"id":42,"processed_our_number":"17/00000000123-P","status":"opened"})", R"({"id":42,"status":"opened"})",
       R"({"id":42,"processed_our_number":"17/00000000999-P","status":"opened"})", "1700000000999"},
      {"Santander", tpConsultaDetalhe, "bankNumber", R"([{"bankNumber":"123","status":"ATIVO"}])",
       R"([{"bankNumber":"","status":"ATIVO"}])", R"([{"bankNumber":"999","status":"ATIVO"}])"},
      {"Sicoob v2", tpConsultaDetalhe, "nossoNumero",
       R"({"resultado":{"nossoNumero":123,"situacaoBoleto":"Em Aberto"}})",
       R"({"resultado":{"linhaDigitavel":"L","situacaoBoleto":"Em Aberto"}})",
       R"({"resultado":{"nossoNumero":999,"situacaoBoleto":"Em Aberto"}})"},
      {"Sicoob v3", tpConsultaDetalhe, "nossoNumero",
       R"({"resultado":{"nossoNumero":123,"situacaoBoleto":"Em Aberto"}})",
       R"({"resultado":{"nossoNumero":0,"situacaoBoleto":"Em Aberto"}})",
       R"({"resultado":{"nossoNumero":999,"situacaoBoleto":"Em Aberto"}})"},
      {"Sicredi e-commerce", tpConsultaDetalhe, "nossoNumero", R"([{"nossoNumero":"123","situacao":"EM CARTEIRA"}])",
       R"([{"situacao":"EM CARTEIRA"}])", R"([{"nossoNumero":"999","situacao":"EM CARTEIRA"}])"},
      {"Sicredi V2", tpConsultaDetalhe, "nossoNumero", R"({"nossoNumero":"123","situacao":"EM CARTEIRA"})",
       R"({"nossoNumero":"","situacao":"EM CARTEIRA"})", R"({"nossoNumero":"999","situacao":"EM CARTEIRA"})"},
      {"Sicredi V2", tpAltera, "nossoNumero", R"({"nossoNumero":"123","dataMovimento":"2024-05-10T14:03:22"})",
       R"({"dataMovimento":"2024-05-10T14:03:22"})", R"({"nossoNumero":"999","dataMovimento":"2024-05-10T14:03:22"})"},
      {"Sicredi V2", tpBaixa, "nossoNumero",
       R"({"transactionId":"t-1","statusComando":"MOVIMENTO_ENVIADO","nossoNumero":"123"})",
       R"({"transactionId":"t-1","statusComando":"MOVIMENTO_ENVIADO"})",
       R"({"transactionId":"t-1","statusComando":"MOVIMENTO_ENVIADO","nossoNumero":"999"})"},
      {"Banco do Brasil API", tpConsultaDetalhe, "id", R"({"id":"00012345670000000123","codigoEstadoTituloCobranca":1})",
       R"({"codigoLinhaDigitavel":"L","codigoEstadoTituloCobranca":1})",
       R"({"id":"00012345670000000999","codigoEstadoTituloCobranca":1})", "12345670000000999"},
      // without the id, the number is in the bar code (its characters 26 to 42)
      {"Banco do Brasil API", tpConsultaDetalhe, "id",
       R"({"textoCodigoBarrasTituloCobranca":"00191100000009807000000001234567000000012317"})",
       R"({"textoCodigoBarrasTituloCobranca":"0019","codigoEstadoTituloCobranca":1})",
       R"({"textoCodigoBarrasTituloCobranca":"00191100000009807000000001234567000000099917"})", "12345670000000999"},
      {"Bradesco", tpConsultaDetalhe, "codBarras",
       R"({"codBarras":")" + kBarrasBradesco123 + R"(","titulo":{"codStatus":"01"}})",
       R"({"titulo":{"codStatus":"01","linhaDig":"2379"}})",
       R"({"codBarras":")" + kBarrasBradesco999 + R"(","titulo":{"codStatus":"01"}})"},
      {"Safra", tpInclui, "numero", R"({"data":{"numero":"123","numeroCliente":"SEU-1","codigoBarras":"B"}})",
       R"({"data":{"numeroCliente":"SEU-1","codigoBarras":"B"}})",
       R"({"data":{"numero":"999","numeroCliente":"SEU-1","codigoBarras":"B"}})"},
      {"Safra", tpInclui, "numeroCliente", R"({"data":{"numero":"123","numeroCliente":"SEU-1","codigoBarras":"B"}})",
       R"({"data":{"numero":"123","codigoBarras":"B"}})",
       R"({"data":{"numero":"123","numeroCliente":"SEU-2","codigoBarras":"B"}})", "SEU-2", "SEU-1"},
      {"C6", tpConsultaDetalhe, "id", R"({"id":"id-1","status":"PAID"})", R"({"our_number":"123","status":"PAID"})",
       R"({"id":"id-2","status":"PAID"})", "id-2", "id-1"},
      {"C6", tpAltera, "id", R"({"id":"id-1","due_date":"2025-04-01"})", R"({"due_date":"2025-04-01"})",
       R"({"id":"id-2","due_date":"2025-04-01"})", "id-2", "id-1"},
      {"Asaas", tpInclui, "externalReference", R"({"id":"pay_1","externalReference":"SEU-1"})",
       R"({"id":"pay_1","externalReference":null})", R"({"id":"pay_1","externalReference":"SEU-2"})", "SEU-2", "SEU-1"},
      {"Asaas", tpConsultaDetalhe, "id",
       R"({"id":"id-1","status":"PENDING","fine":{"value":0},"interest":{"value":0},"discount":{"value":0}})",
       R"({"status":"PENDING","fine":{"value":0},"interest":{"value":0},"discount":{"value":0}})",
       R"({"id":"id-2","status":"PENDING","fine":{"value":0},"interest":{"value":0},"discount":{"value":0}})", "id-2",
       "id-1"},
      {"Asaas", tpBaixa, "id", R"({"deleted":true,"id":"id-1"})", R"({"deleted":true})",
       R"({"deleted":true,"id":"id-2"})", "id-2", "id-1"},
      {"Cora", tpInclui, "code", R"({"id":"inv_1","code":"SEU-1"})", R"({"id":"inv_1"})",
       R"({"id":"inv_1","code":"SEU-2"})", "SEU-2", "SEU-1"},
      {"Cora", tpConsultaDetalhe, "id", R"({"id":"id-1","status":"OPEN"})", R"({"status":"OPEN"})",
       R"({"id":"id-2","status":"OPEN"})", "id-2", "id-1"},
      {"Inter v3", tpInclui, "codigoSolicitacao", R"({"codigoSolicitacao":"id-1"})",
       R"({"boleto":{"linhaDigitavel":"L"}})", R"({"codigoSolicitacao":"id-2"})", "id-2", "id-1"},
      {"Inter v3", tpConsultaDetalhe, "codigoSolicitacao",
       R"({"cobranca":{"codigoSolicitacao":"id-1","situacao":"A_RECEBER"}})",
       R"({"cobranca":{"situacao":"A_RECEBER"}})", R"({"cobranca":{"codigoSolicitacao":"id-2","situacao":"A_RECEBER"}})",
       "id-2", "id-1"},
      {"PenseBank", tpInclui, "idexterno", R"({"message":{"idexterno":"SEU-1","linhaDigitavel":"L"}})",
       R"({"message":{"linhaDigitavel":"L"}})", R"({"message":{"idexterno":"SEU-2","linhaDigitavel":"L"}})", "SEU-2",
       "SEU-1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.banco) + " " + OperacaoBoletoToTexto(c.operacao));
    const BancoREST* b = BancoRESTDeNome(c.banco);
    ASSERT_NE(b, nullptr);
    const std::string membro = c.membro;
    const struct {
      const std::string& corpo;
      std::string rejeicao;
    } respostas[] = {
        {c.comNumero, ""},
        {c.semNumero, "|Retorno inválido do banco (sem " + membro + "), HTTP 200 OK"},
        {c.outro, "|Retorno de outro título (" + membro + " " + c.devolvido + ", enviado " + c.enviado + "), HTTP 200 OK"},
    };
    for (const auto& r : respostas) {
      SCOPED_TRACE(r.corpo);
      TOrvoTitulo& t = Preparar(*b, c.operacao);
      t.NossoNumeroCorrespondente = "id-1";
      t.SeuNumero = "SEU-1";
      TBoletoWS ws(boleto);
      ws.SelecionarBanco(b->banco);
      const bool aceito = Julgar(ws, {"resposta", 200, "OK", r.corpo, ""});
      const std::string rejeicoes = Rejeicoes(t.RetornoWeb());
      EXPECT_EQ(aceito, r.rejeicao.empty()) << rejeicoes;
      if (r.rejeicao.empty()) EXPECT_EQ(rejeicoes, "");
      else EXPECT_NE(rejeicoes.find(r.rejeicao), std::string::npos) << rejeicoes;
    }
  }
}

// The member that names the title is read where the bank's reply has it (its top, or the object
// the bank's layout puts the slip in), never as a member of that name elsewhere: a payer's, a
// discount's or a beneficiary's id or number equal to what was sent names no title, whether the
// reply's own member is missing or another title's. The title has nosso número 123, the bank's id
// "id-1" and seu número "SEU-1".
TEST_F(JuizFixture, AMemberOfThatNameElsewhereInTheReplyNamesNoTitle) {
  const struct {
    const char* banco;
    TOperacao operacao;
    std::string corpo;
    std::string rejeicao;
  } casos[] = {
      {"Banco do Brasil API", tpInclui, R"({"beneficiario":{"numero":"123"},"numero":"00012345670000000999"})",
       "Retorno de outro título (numero 12345670000000999, enviado 123)"},
      {"Banco do Brasil API", tpInclui, R"({"beneficiario":{"numero":"123"},"linhaDigitavel":"L"})",
       "Retorno inválido do banco (sem numero)"},
      {"Banrisul", tpInclui, R"({"pagador":{"nosso_numero":"0000000123"},"titulo":{"linha_digitavel":"L"}})",
       "Retorno inválido do banco (sem nosso_numero)"},
      {"Banrisul", tpConsultaDetalhe,
       R"({"titulo":{"desconto":{"nosso_numero":"123"},"nosso_numero":"0000000999","situacao_banrisul":"A"}})",
       "Retorno de outro título (nosso_numero 999, enviado 123)"},
      {"Banrisul", tpBaixa, R"({"nosso_numero":"0000000123","titulo":{"nosso_numero":"0000000999"}})",
       "Retorno de outro título (nosso_numero 999, enviado 123)"},
      {"Bradesco", tpInclui, R"({"beneficiario":{"ctitloCobrCdent":"123"},"ctitloCobrCdent":"999","linhaDig10":"L"})",
       "Retorno de outro título (ctitloCobrCdent 999, enviado 123)"},
      {"Cresol", tpInclui, R"({"boleto":{"nossoNumero":"123"},"id":"1","nossoNumero":"999"})",
       "Retorno de outro título (nossoNumero 999, enviado 123)"},
      {"Cresol", tpConsultaDetalhe, R"({"boleto":{"nossoNumero":"123"},"id":"1","status":"EM_ABERTO"})",
       "Retorno inválido do banco (sem nossoNumero)"},
      {"Inter v2", tpConsultaDetalhe, R"({"desconto":{"nossoNumero":"123"},"situacao":"A_RECEBER"})",
       "Retorno inválido do banco (sem nossoNumero)"},
      {"Itaú", tpInclui,
       R"({"data":{"dado_boleto":{"beneficiario":{"numero_nosso_numero":"123"},)"
       R"("dados_individuais_boleto":[{"numero_nosso_numero":"999"}]}}})",
       "Retorno de outro título (numero_nosso_numero 999, enviado 123)"},
      {"Itaú", tpConsultaDetalhe,
       R"({"data":[{"beneficiario":{"numero_nosso_numero":"123"},"id_boleto":"b1","dado_boleto":)"
       R"({"dados_individuais_boleto":[{"situacao_geral_boleto":"Em Aberto"}]}}]})",
       "Retorno inválido do banco (sem numero_nosso_numero)"},
      {"Kobana", tpConsultaDetalhe,
       R"({"bank":{"processed_our_number":"17/00000000123-P"},"id":42,"processed_our_number":"17/00000000999-P",)"
       R"("status":"opened"})",
       "Retorno de outro título (processed_our_number 1700000000999, enviado 123)"},
      {"Safra", tpInclui, R"({"aviso":{"numero":"123"},"data":{"numeroCliente":"SEU-1","codigoBarras":"B"}})",
       "Retorno inválido do banco (sem numero)"},
      {"Safra", tpInclui, R"({"aviso":{"numeroCliente":"SEU-1"},"data":{"numero":"123","codigoBarras":"B"}})",
       "Retorno inválido do banco (sem numeroCliente)"},
      {"Santander", tpInclui, R"([{"acquirer":{"bankNumber":"123"},"bankNumber":"999","digitableLine":"L"}])",
       "Retorno de outro título (bankNumber 999, enviado 123)"},
      {"Santander", tpConsultaDetalhe, R"([{"acquirer":{"bankNumber":"123"},"status":"ATIVO"}])",
       "Retorno inválido do banco (sem bankNumber)"},
      {"Sicoob v2", tpInclui,
       R"({"resultado":[{"beneficiario":{"nossoNumero":123},"boleto":{"linhaDigitavel":"L"}}]})",
       "Retorno inválido do banco (sem nossoNumero)"},
      {"Sicoob v3", tpInclui, R"({"resultado":{"beneficiario":{"nossoNumero":123},"nossoNumero":999}})",
       "Retorno de outro título (nossoNumero 999, enviado 123)"},
      {"Sicoob v3", tpConsultaDetalhe,
       R"({"nossoNumero":123,"resultado":{"situacaoBoleto":"Em Aberto"}})", "Retorno inválido do banco (sem nossoNumero)"},
      {"Sicredi e-commerce", tpInclui, R"({"beneficiario":{"nossoNumero":"123"},"linhaDigitavel":"L"})",
       "Retorno inválido do banco (sem nossoNumero)"},
      {"Sicredi e-commerce", tpConsultaDetalhe, R"([{"beneficiario":{"nossoNumero":"123"},"situacao":"EM CARTEIRA"}])",
       "Retorno inválido do banco (sem nossoNumero)"},
      {"Sicredi V2", tpBaixa, R"({"beneficiario":{"nossoNumero":"123"},"nossoNumero":"999","statusComando":"X"})",
       "Retorno de outro título (nossoNumero 999, enviado 123)"},
      {"Asaas", tpInclui, R"({"customer":{"externalReference":"SEU-1"},"id":"pay_1"})",
       "Retorno inválido do banco (sem externalReference)"},
      {"Asaas", tpBaixa, R"({"customer":{"id":"id-1"},"deleted":true,"id":"id-2"})",
       "Retorno de outro título (id id-2, enviado id-1)"},
      {"C6", tpConsultaDetalhe, R"({"discount":{"id":"id-1"},"status":"PAID"})", "Retorno inválido do banco (sem id)"},
      {"C6", tpAltera, R"({"discount":{"id":"id-1"},"id":"id-2"})", "Retorno de outro título (id id-2, enviado id-1)"},
      {"Cora", tpInclui, R"({"customer":{"code":"SEU-1"},"id":"inv_1"})", "Retorno inválido do banco (sem code)"},
      {"Cora", tpConsultaDetalhe, R"({"customer":{"id":"id-1"},"status":"OPEN"})", "Retorno inválido do banco (sem id)"},
      {"Inter v3", tpInclui, R"({"boleto":{"codigoSolicitacao":"id-1","linhaDigitavel":"L"}})",
       "Retorno inválido do banco (sem codigoSolicitacao)"},
      {"Inter v3", tpConsultaDetalhe,
       R"({"codigoSolicitacao":"id-1","cobranca":{"codigoSolicitacao":"id-2","situacao":"A_RECEBER"}})",
       "Retorno de outro título (codigoSolicitacao id-2, enviado id-1)"},
      {"PenseBank", tpInclui, R"({"cliente":{"idexterno":"SEU-1"},"message":{"linhaDigitavel":"L"}})",
       "Retorno inválido do banco (sem idexterno)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.banco) + " " + OperacaoBoletoToTexto(c.operacao) + " " + c.corpo);
    const BancoREST* b = BancoRESTDeNome(c.banco);
    ASSERT_NE(b, nullptr);
    TOrvoTitulo& t = Preparar(*b, c.operacao);
    t.NossoNumeroCorrespondente = "id-1";
    t.SeuNumero = "SEU-1";
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(b->banco);
    EXPECT_FALSE(Julgar(ws, {"resposta", 200, "OK", c.corpo, ""}));
    const std::string rejeicoes = Rejeicoes(t.RetornoWeb());
    EXPECT_NE(rejeicoes.find("|" + c.rejeicao + ", HTTP 200 OK"), std::string::npos) << rejeicoes;
  }
}

// What a reply must hold for the bank to have done the operation is looked for where the bank's
// layout puts it: the same member inside a payer, a discount, a customer or an error object is
// not the reply's, and a reply with it only there is refused naming the members missing. Each row
// has the bank's own reply (taken) and one with the members only nested (refused). The title has
// nosso número 123, the bank's id "id-1" and seu número "SEU-1".
TEST_F(JuizFixture, AnExpectedMemberOnlyInsideAnotherObjectIsNotTheReplys) {
  const struct {
    const char* banco;
    TOperacao operacao;
    std::string doBanco, aninhado;
    const char* membros;
  } casos[] = {
      {"BTG Pactual", tpInclui, R"([{"correlationId":"corr-1","ourNumber":"123","status":"CREATED"}])",
       R"([{"payer":{"ourNumber":"123","digitableLine":"L"},"status":"CREATED"}])",
       "ourNumber, digitableLine, barCode, correlationId"},
      {"C6", tpInclui, R"({"id":"c6-1","our_number":"123"})",
       R"({"errors":[{"id":"E-1","our_number":"123","message":"invalid"}]})", "id, our_number, digitable_line, bar_code"},
      {"Cora", tpInclui, R"({"id":"inv_1","code":"SEU-1","payment_options":{"bank_slip":{"digitable":"L"}}})",
       R"({"code":"SEU-1","customer":{"id":"cus_1"},"payment_options":{"pix":{"digitable":"L"}}})",
       "id, digitable, barcode"},
      {"Cora", tpInclui, R"({"id":"inv_1","code":"SEU-1","payment_options":{"bank_slip":{"barcode":"B"}}})",
       R"({"code":"SEU-1","digitable":"L","barcode":"B"})", "id, digitable, barcode"},
      {"Inter v2", tpInclui, R"({"nossoNumero":"123","linhaDigitavel":"L"})",
       R"({"pagador":{"nossoNumero":"123"},"desconto":{"codigoBarras":"B"}})", "nossoNumero, linhaDigitavel, codigoBarras"},
      {"Inter v3", tpConsultaDetalhe, R"({"cobranca":{"codigoSolicitacao":"id-1","situacao":"A_RECEBER"}})",
       R"({"pagador":{"codigoSolicitacao":"id-1","situacao":"ATIVO"}})",
       "codigoSolicitacao, situacao, nossoNumero, linhaDigitavel, codigoBarras"},
      {"Banco do Brasil API", tpAltera, R"({"numeroContratoCobranca":"19581316","dataAtualizacao":"05.03.2025"})",
       R"({"erro":{"numeroContratoCobranca":"19581316","dataAtualizacao":"05.03.2025"}})",
       "numeroContratoCobranca, dataAtualizacao"},
      {"Banco do Brasil API", tpBaixa, R"({"numeroContratoCobranca":"19581316","dataBaixa":"06.03.2025"})",
       R"({"beneficiario":{"numeroContratoCobranca":"19581316"},"pagador":{"dataBaixa":"06.03.2025"}})",
       "numeroContratoCobranca, dataBaixa"},
      {"Asaas", tpPIXConsultar, R"({"pix":{"payload":"000201PIX"},"bankSlip":{"nossoNumero":"123"}})",
       R"({"customer":{"payload":"000201PIX","nossoNumero":"123"},"bankSlip":{"payload":"000201PIX"}})",
       "payload, identificationField, barCode, nossoNumero"},
      {"PenseBank", tpConsultaDetalhe, R"({"message":{"codigoLinhaDigitavel":"L","situacaoEstadoTituloCobranca":"A"}})",
       R"({"message":{"pagador":{"linhaDigitavel":"L"}},"erro":{"situacaoEstadoTituloCobranca":"X"}})",
       "linhaDigitavel, codigoLinhaDigitavel, codigoBarraNumerico, situacaoEstadoTituloCobranca"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.banco) + " " + OperacaoBoletoToTexto(c.operacao));
    const BancoREST* b = BancoRESTDeNome(c.banco);
    ASSERT_NE(b, nullptr);
    for (const bool doBanco : {true, false}) {
      const std::string& corpo = doBanco ? c.doBanco : c.aninhado;
      SCOPED_TRACE(corpo);
      TOrvoTitulo& t = Preparar(*b, c.operacao);
      t.NossoNumeroCorrespondente = "id-1";
      t.SeuNumero = "SEU-1";
      TBoletoWS ws(boleto);
      ws.SelecionarBanco(b->banco);
      const bool aceito = Julgar(ws, {"resposta", 200, "OK", corpo, ""});
      const std::string rejeicoes = Rejeicoes(t.RetornoWeb());
      if (doBanco) {
        EXPECT_TRUE(aceito) << rejeicoes;
        EXPECT_EQ(rejeicoes, "");
      } else {
        EXPECT_FALSE(aceito);
        EXPECT_NE(rejeicoes.find(std::string("|Retorno inválido do banco (sem ") + c.membros + "), HTTP 200 OK"),
                  std::string::npos)
            << rejeicoes;
      }
    }
  }
}

// A change, write-off or cancel is refused by the bank's refusal in the members its reader reads
// errors from, where the bank puts them (the reply's top, or each item of a list reply): the same
// member inside a payer, a title or a customer is no refusal, and the bank's success that holds
// one is done. The title has nosso número 123 and the bank's id "id-1".
TEST_F(JuizFixture, AnErrorMemberOnlyInsideAnotherObjectRefusesNoCommand) {
  const struct {
    const char* banco;
    TOperacao operacao;
    std::string aninhado, noLugar;
  } casos[] = {
      {"Asaas", tpBaixa, R"({"deleted":true,"id":"id-1","customer":{"errors":[{"code":"E1","description":"x"}]}})",
       R"({"deleted":true,"id":"id-1","errors":[{"code":"E1","description":"removida"}]})"},
      {"Banco do Brasil API", tpAltera,
       R"({"numeroContratoCobranca":"1","dataAtualizacao":"05.03.2025","pagador":{"erros":[{"codigo":"9"}],"error":"x"}})",
       R"({"numeroContratoCobranca":"1","dataAtualizacao":"05.03.2025","erros":[{"codigo":"9","mensagem":"invalido"}]})"},
      {"Banrisul", tpBaixa, R"({"titulo":{"nosso_numero":"0000000123","ocorrencias":[{"codigo":"B1","mensagem":"x"}]}})",
       R"({"titulo":{"nosso_numero":"0000000123"},"ocorrencias":[{"codigo":"B1","mensagem":"baixado"}]})"},
      {"Bradesco", tpBaixa, R"({"status":"BAIXADO","titulo":{"code":"C1","message":"x"}})",
       R"({"status":"BAIXADO","code":"C1","message":"ja baixado"})"},
      {"BTG Pactual", tpBaixa, R"([{"correlationId":"c-1","payer":{"_errors":[{"_code":"X"}]}}])",
       R"([{"correlationId":"c-1","_errors":[{"_code":"X","_message":"nao encontrado"}]}])"},
      {"C6", tpAltera, R"({"id":"id-1","payer":{"title":"Sr.","detail":"x"}})",
       R"({"id":"id-1","status":422,"title":"Unprocessable","detail":"cancelado"})"},
      {"Cresol", tpAltera, R"({"id":"1","pagador":{"code":"C1","message":"x"}})", R"({"code":"C1","message":"baixado"})"},
      {"Inter v3", tpAltera, R"({"situacao":"A_RECEBER","cobranca":{"codigo":"X","title":"y"}})",
       R"({"codigo":"X","mensagem":"cancelada"})"},
      {"Itaú", tpBaixa, R"({"data":{"codigo":"1","mensagem":"x","error":{"codigo":"2"}}})",
       R"({"codigo":"1","mensagem":"ja baixado"})"},
      {"Kobana", tpBaixa, R"({"id":42,"customer":{"errors":[{"code":"K1"}],"error":"x"}})",
       R"({"id":42,"errors":[{"code":"K1","title":"t","detail":"cancelado"}]})"},
      {"PenseBank", tpBaixa, R"({"message":{"erros":[{"codigo":"P1"}],"error":"x"}})",
       R"({"erros":[{"codigo":"P1","mensagem":"baixado"}]})"},
      {"Santander", tpBaixa, R"([{"bankNumber":"123","payer":{"_errors":[{"_code":"S1"}]}}])",
       R"([{"bankNumber":"123","_errors":[{"_code":"S1","_message":"nao encontrado"}]}])"},
      {"Sicoob v2", tpBaixa, R"({"resultado":[{"status":{"codigo":200}}],"pagador":{"httpCode":"401"}})",
       R"({"httpCode":"401","httpMessage":"Unauthorized","moreInformation":"token"})"},
      {"Sicoob v3", tpBaixa, R"({"resultado":{"mensagens":[{"codigo":"M1","mensagem":"x"}]}})",
       R"({"mensagens":[{"codigo":"M1","mensagem":"baixado"}]})"},
      {"Sicredi e-commerce", tpBaixa, R"({"status":"OK","beneficiario":{"codigo":"E1"}})",
       R"({"codigo":"E1","mensagem":"baixado"})"},
      {"Sicredi V2", tpBaixa, R"({"nossoNumero":"123","statusComando":"OK","pagador":{"error":"x","erros":[{"status":"1"}]}})",
       R"({"nossoNumero":"123","error":"Bad Request","status":"400","message":"baixado"})"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.banco) + " " + OperacaoBoletoToTexto(c.operacao));
    const BancoREST* b = BancoRESTDeNome(c.banco);
    ASSERT_NE(b, nullptr);
    for (const bool aninhado : {true, false}) {
      const std::string& corpo = aninhado ? c.aninhado : c.noLugar;
      SCOPED_TRACE(corpo);
      TOrvoTitulo& t = Preparar(*b, c.operacao);
      t.NossoNumeroCorrespondente = "id-1";
      t.OcorrenciaOriginal().Tipo = toRemessaAlterarVencimento;
      TBoletoWS ws(boleto);
      ws.SelecionarBanco(b->banco);
      const bool aceito = Julgar(ws, {"resposta", 200, "OK", corpo, ""});
      const std::string rejeicoes = Rejeicoes(t.RetornoWeb());
      EXPECT_EQ(aceito, aninhado) << rejeicoes;
      if (aninhado) EXPECT_EQ(rejeicoes, "");
      else EXPECT_NE(rejeicoes, "");
    }
  }
}

TEST_F(JuizFixture, QueriesListsChangesAndWriteOffsAreJudgedToo) {
  const BancoREST& bradesco = BancosREST()[3];
  const BancoREST& inter = BancosREST()[8];
  const BancoREST& interPix = BancosREST()[9];
  ASSERT_STREQ(bradesco.nome, "Bradesco");
  ASSERT_STREQ(inter.nome, "Inter v2");
  ASSERT_STREQ(interPix.nome, "Inter v3");
  struct Caso {
    const BancoREST& banco;
    TOperacao operacao;
    RespostaBanco resposta;
    bool aceito;
  } casos[] = {
      {bradesco, tpInclui, {"registro de outro titulo", 200, "OK", R"({"ctitloCobrCdent":"999","linhaDig10":"2379"})",
                            "Retorno de outro título (ctitloCobrCdent 999, enviado 123)"},
       false},
      // an empty number where the bank gives it, another title's number inside another member
      {bradesco, tpInclui, {"registro sem numero com o de outro titulo em outro membro", 200, "OK",
                            R"({"ctitloCobrCdent":"","titulo":{"ctitloCobrCdent":"999"},"linhaDig10":"2379"})",
                            "Retorno inválido do banco (sem ctitloCobrCdent)"},
       false},
      {bradesco, tpInclui, {"registro com o digito", 200, "OK", R"({"ctitloCobrCdent":"00000001230"})", ""}, true},
      // The title's digits inside another number are another title's (1234, 1123, 0123 with two
      // digits after it).
      {bradesco, tpInclui, {"registro de um numero que contem o do titulo", 200, "OK", R"({"ctitloCobrCdent":"1234"})",
                            "Retorno de outro título (ctitloCobrCdent 1234, enviado 123)"},
       false},
      {bradesco, tpInclui, {"registro de um numero que termina no do titulo", 200, "OK",
                            R"({"ctitloCobrCdent":"00000001123"})", "Retorno de outro título (ctitloCobrCdent 1123, enviado 123)"},
       false},
      {bradesco, tpInclui, {"registro do titulo com dois digitos a mais", 200, "OK", R"({"ctitloCobrCdent":"12345"})",
                            "Retorno de outro título (ctitloCobrCdent 12345, enviado 123)"},
       false},
      {bradesco, tpConsultaDetalhe,
       {"detalhe", 200, "OK", R"({"codBarras":")" + kBarrasBradesco123 + R"(","titulo":{"codStatus":"01"}})", ""}, true},
      {bradesco, tpConsultaDetalhe, {"detalhe sem o titulo", 200, "OK", R"({"outro":{"x":1}})", R"({"outro":{"x":1}})"},
       false},
      {bradesco, tpConsultaDetalhe, {"detalhe sem conteudo", 204, "No Content", "", "Retorno vazio do banco"}, false},
      {bradesco, tpBaixa, {"baixa", 200, "OK", R"({"status":"BAIXADO"})", ""}, true},
      {bradesco, tpBaixa, {"baixa sem conteudo", 204, "No Content", "", ""}, true},
      {bradesco, tpBaixa, {"baixa vazia com 200", 200, "OK", "", "Retorno vazio do banco"}, false},
      {bradesco, tpBaixa, {"baixa objeto vazio", 200, "OK", "{}", "{}"}, false},
      {bradesco, tpAltera, {"alteracao pagina", 200, "OK", "<html>ok</html>", "ok"}, false},
      {bradesco, tpAltera, {"alteracao recusada", 403, "Forbidden", "", "403"}, false},
      // Inter accepts a cancel with no body.
      {interPix, tpBaixa, {"cancelamento aceito", 202, "Accepted", "", ""}, true},
      {interPix, tpBaixa, {"cancelamento recusado", 400, "Bad Request", "", "400"}, false},
      // A list without titles: an empty page is a list, nothing at all is none.
      {inter, tpConsulta, {"lista vazia", 200, "OK", R"({"content":[],"last":true})", ""}, true},
      {inter, tpConsulta, {"lista objeto vazio", 200, "OK", "{}", "{}"}, false},
      {inter, tpConsulta, {"lista vazia sem corpo", 200, "OK", "", "Retorno vazio do banco"}, false},
      {inter, tpConsulta, {"lista pagina", 502, "Bad Gateway", "<html>Bad Gateway</html>", "HTTP 502 Bad Gateway: Bad Gateway"},
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta.nome);
    TOrvoTitulo& t = Preparar(c.banco, c.operacao);
    t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
    const bool lista = c.operacao == tpConsulta;
    if (lista) boleto.ListadeBoletos().Clear();
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(c.banco.banco);
    EXPECT_EQ(Julgar(ws, c.resposta), c.aceito);
    if (lista) {
      ASSERT_GE(boleto.ListaConsultaRetornoWeb().Count(), 1);
    }
    const std::string rejeicoes =
        Rejeicoes(lista ? *boleto.ListaConsultaRetornoWeb().GetObject(0) : boleto.ListadeBoletos().GetObject(0)->RetornoWeb());
    if (c.aceito) EXPECT_EQ(rejeicoes, "");
    else EXPECT_NE(rejeicoes.find(c.resposta.citado), std::string::npos) << rejeicoes;
  }
}

// A page or no body at all, with a success status, is no registration, change, write-off, cancel,
// reading or PIX data query of the title by any bank: refused, a page saying it is no JSON,
// nothing with the status as the rejection's code and a text (the bank reader's word for an empty
// reply, or the judge's). Only Cora, which cancels with a success status and no body, takes an
// empty 200 or 201 for a cancel (Inter's are a 202 or a 204, C6's a 204).
TEST_F(JuizFixture, APageOrNothingWithASuccessStatusIsNoAnswerToAnyOperation) {
  const std::string pagina = "<html><body><h1>Voltamos logo</h1></body></html>";
  for (const BancoREST& b : BancosREST()) {
    for (const TOperacao operacao : {tpInclui, tpAltera, tpBaixa, tpCancelar, tpConsultaDetalhe, tpPIXConsultar}) {
      const std::string nome = b.nome;
      const bool semCorpo = nome == "Cora" && (operacao == tpBaixa || operacao == tpCancelar);
      for (const auto& [status, razao] : {std::pair{200, "OK"}, std::pair{201, "Created"}}) {
        const std::string linha = "HTTP " + std::to_string(status) + " " + razao;
        const struct {
          std::string corpo;
          std::string rejeicao;
        } respostas[] = {
            {pagina, "|Retorno inválido do banco (não é JSON), " + linha + ": Voltamos logo|"},
            {"", semCorpo ? "" : std::to_string(status) + "|"},
        };
        for (const auto& r : respostas) {
          SCOPED_TRACE(nome + " " + OperacaoBoletoToTexto(operacao) + " " + linha + " " + r.corpo);
          TOrvoTitulo& t = Preparar(b, operacao);
          t.NossoNumeroCorrespondente = "id-1";
          t.SeuNumero = "SEU-1";
          TBoletoWS ws(boleto);
          ws.SelecionarBanco(b.banco);
          bool aceito = false;
          std::string excecao;
          try {
            aceito = Julgar(ws, {"resposta", status, razao, r.corpo, ""});
          } catch (const std::exception& e) {
            excecao = e.what();
          }
          EXPECT_EQ(excecao, "");
          const std::string rejeicoes = Rejeicoes(t.RetornoWeb());
          EXPECT_EQ(aceito, r.rejeicao.empty()) << rejeicoes;
          if (r.rejeicao.empty()) {
            EXPECT_EQ(rejeicoes, "");
          } else if (r.corpo.empty()) {
            bool comTexto = false;
            for (int i = 0; i < t.RetornoWeb().ListaRejeicao().Count(); ++i) {
              const TOrvoBoletoRejeicao& j = *t.RetornoWeb().ListaRejeicao().GetObject(i);
              comTexto = comTexto || (j.Codigo == std::to_string(status) && !j.Mensagem.empty());
            }
            EXPECT_TRUE(comTexto) << rejeicoes;
          } else {
            EXPECT_NE(rejeicoes.find(r.rejeicao), std::string::npos) << rejeicoes;
          }
        }
      }
    }
  }
}

TEST(TextoRespostaWS, PagesLoseTheirTagsAndLongTextsAreCut) {
  EXPECT_EQ(TextoRespostaWS("  {\"a\":\n 1}  "), "{\"a\": 1}");
  EXPECT_EQ(TextoRespostaWS("<html><script>var x = '<b>';</script><body><p>Erro</p>\n<p>interno</p></body></html>"),
            "Erro interno");
  std::string longo(400, 'x');
  EXPECT_EQ(TextoRespostaWS(longo), std::string(300, 'x') + "...");
  // Never inside a character: "ç" is two bytes, the cut falls on its second.
  std::string acentos = std::string(299, 'a') + "çz";
  EXPECT_EQ(TextoRespostaWS(acentos), std::string(299, 'a') + "...");
  EXPECT_EQ(TextoRespostaWS(""), "");
}

}  // namespace
}  // namespace orvo::boleto
