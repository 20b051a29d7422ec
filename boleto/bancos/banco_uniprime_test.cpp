// boleto/bancos/banco_uniprime_test.cpp — Uniprime: the nosso-número digit against the independent
// modulo-11 checker, the barcode judged by the interbank checker, the CNAB 400 remittance laid out by hand,
// the refused records and the refused CNAB 240 remittance, both returns read from hand-made files,
// and the code tables.
#include "boleto/bancos/banco_uniprime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

class Uniprime : public ::testing::Test {
 protected:
  Uniprime() { Preparar(boleto); }
  // Agency 1234-5, account 56789-0, company code 4567890.
  static void Preparar(TOrvoBoleto& b) {
    RegistrarBancos();
    b.Banco().SetTipoCobranca(cobUniprime);
    TOrvoCedente& c = b.Cedente();
    c.Nome = "Empresa x";
    c.TipoInscricao = TOrvoPessoaCedente::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("56789");
    c.ContaDigito = "0";
    c.CodigoCedente = "4567890";
    b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "16", double valor = 150.50) {
    return teste::TituloPaulista(b, "09", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "16", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(Uniprime, NossoNumeroDigitAgainstTheIndependentChecker) {
  bool p = false, zero = false;
  for (int n = 1; n <= 80; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = teste::DigitoMod11P("09" + t.NossoNumero());
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    p = p || esperado == "P";
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(p && zero) << "the remainders 1 and 0 are both met";
  TOrvoTitulo& t = Titulo("16");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09/00000000016-" + teste::DigitoMod11P("0900000000016"));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/0056789-0");
}

TEST_F(Uniprime, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("16");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0999");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  // agency, carteira, nosso número, account (7) and a zero
  EXPECT_EQ(barras.substr(19), "1234" "09" "00000000016" "0056789" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(Uniprime, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 2.5;
  t.Mensagem().Add("Nao receber apos 30 dias");
  t.Mensagem().Add("Juros de 1% ao mes");
  const std::string dv = teste::DigitoMod11P("0900000000016");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "099UNIPRIME"},
                      {95, "100125"}, {109, "MX0000007"}, {395, "000001"}}),
          Linha(400, {{1, "1"}, {21, "0" "009" "01234" "0056789" "0" "S16"},
                      {63, "000" "2" "0250" "00000000016" + dv + "0000000000" "2"}, {106, "2"}, {109, "01" "DOC16"},
                      {121, "050325" "0000000015050" "00000000" "01" "N" "010225" "0000"},
                      {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                      {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10 CENTRO SAO PAULO SP"},
                      {327, "01310100" "NAO RECEBER APOS 30 DIAS"}, {395, "000002"}}),
          Linha(400, {{1, "2" "JUROS DE 1% AO MES"}, {367, "009" "01234" "0056789" "0" "00000000016" + dv + "000003"}}),
          Linha(400, {{1, "9"}, {395, "000004"}})});
}

TEST_F(Uniprime, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"sem multa", [](TOrvoBoleto&, TOrvoTitulo&) {}, 66, "00000"},
      {"o banco numera", [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().ResponEmissao = tbBancoEmite;
         t.SetNossoNumero("");
       }, 71, "000000000000"},
      {"título sem nosso número", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetNossoNumero(""); }, 71, "000000000000"},
      {"protesto em 20 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 25)); },
       157, "0620"},
      {"protesto no vencimento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 5));
         t.Instrucao1 = "5";
         t.Instrucao2 = "12";
       }, 157, "0512"},
      {"outras ocorrências", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias; },
       109, "31"},
      {"outras ocorrências: instrução", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias;
       }, 157, "9999"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"recibo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "REC"; }, 148, "05"},
      {"espécie em minúsculas", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "DM"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = Currency(5.25);
       }, 174, "010325" "0000000000525"},
      {"desconto antes de 2000", [](TOrvoBoleto&, TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(1999, 12, 31); },
       174, "000000"},
      {"CEP com pontos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "88.015-100"; }, 327, "88015100"},
      {"pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().Pessoa = pFisica;
         t.Sacado().CNPJCPF = "123.456.789-09";
       }, 219, "01" "00012345678909"},
      {"boletos enviados pelo banco", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CarteiraEnvio = tceBanco; }, 93,
       "1"},
      {"mensagem de uma linha", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add("linha um"); }, 335, "LINHA UM"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso << ": no message record";
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  // an empty message leaves its place blank; five lines fill the message record, a sixth is not written
  {
    TOrvoBoleto b;
    Preparar(b);
    Titulo(b);
    EXPECT_EQ(Pos(teste::GerarEmArquivo(b, 1, 400)[1], 335, 60), std::string(60, ' '));
  }
  TOrvoTitulo& t = Titulo();
  for (const char* m : {"um", "dois", "tres", "quatro", "cinco", "seis"}) t.Mensagem().Add(m);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Pos(l[2], 1, 321), "2" + Linha(80, {{1, "DOIS"}}) + Linha(80, {{1, "TRES"}}) + Linha(80, {{1, "QUATRO"}}) +
                                   Linha(80, {{1, "CINCO"}}));
  EXPECT_EQ(Pos(l[3], 395, 6), "000004");
}

TEST_F(Uniprime, RefusedRecordsAndTheCnab240Remittance) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"protesto em 120 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "Uniprime: DiasDeProtesto do título \"DOC16\" (120) não cabe em 2 posições"},
      {"dígito da conta de dois caracteres", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ContaDigito = "12"; },
       "Uniprime: ContaDigito (12) não cabe em 1 posição do título \"DOC16\""},
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "Uniprime: CEP (013101000) não cabe em 8 posições do título \"DOC16\""},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    orvo::testing::TempDir pasta;
    b.DirArqRemessa = pasta.path().string();
    EXPECT_EQ(ExceptionMessage([&] { b.GerarRemessa(1); }), c.mensagem) << c.caso;
    EXPECT_TRUE(std::filesystem::is_empty(pasta.path())) << c.caso;
  }
  // the bank takes no CNAB 240 remittance: no file of empty items
  Titulo();
  boleto.LayoutRemessa = c240;
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoUniprime =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "099UNIPRIME"},
                {95, "150325"}, {109, "00009"}, {380, "170325"}, {395, "000001"}});
const std::string kDetalheRetornoUniprime =
    Linha(400, {{1, "102" "11222333000181"}, {21, "0" "009" "01234" "0056789" "0" "S16"}, {71, "00000000016"},
                {109, "02" "140325" "DOC16"}, {147, "050325" "0000000015050"}, {176, "0000000000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004"},
                {296, "170325"}, {319, "00"}, {395, "000002"}});
const std::string kTrailerRetornoUniprime = Linha(400, {{1, "9"}, {395, "000005"}});

TEST_F(Uniprime, Return400ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoUniprime, kDetalheRetornoUniprime,
               ComCampos(kDetalheRetornoUniprime, {{109, "03"}, {319, "00  48"}}),
               ComCampos(kDetalheRetornoUniprime, {{109, "19"}, {295, "A"}, {319, "  "}}), kTrailerRetornoUniprime});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 17));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000016");
  EXPECT_EQ(t.Carteira(), "09");
  EXPECT_EQ(t.SeuNumero, Linha(25, {{1, "S16"}}));
  EXPECT_EQ(t.NumeroDocumento, "DOC16     ");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "00\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "00-Ocorrencia aceita\r\n");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  // a rejected entry: "00" is no reason, a blank pair neither; 48 is
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "00\r\n48\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "Sem Motivo\r\nCEP invalido\r\n");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.MotivoRejeicaoComando().Text(), "A\r\n");
  EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Text(), "A - Aceito\r\n");
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);
}

TEST_F(Uniprime, Return400Refusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"outra agência",
       {kHeaderRetornoUniprime, ComCampos(kDetalheRetornoUniprime, {{25, "09999"}}), kTrailerRetornoUniprime},
       "Agencia: 9999 \\ Conta: 0056789 do arquivo não correspondem aos dados do Cedente!"},
      {"outro código da empresa",
       {ComCampos(kHeaderRetornoUniprime, {{40, "1111111"}}), kDetalheRetornoUniprime, kTrailerRetornoUniprime},
       "Código da Empresa do arquivo inválido"},
      {"motivo que não é número",
       {kHeaderRetornoUniprime, ComCampos(kDetalheRetornoUniprime, {{321, "X1"}}), kTrailerRetornoUniprime},
       "Linha 2 do arquivo de retorno: código \"X1\" nas posições 321 a 322 não é um número."},
      {"linha curta", {kHeaderRetornoUniprime, kDetalheRetornoUniprime.substr(0, 300), kTrailerRetornoUniprime},
       "Linha 2 do arquivo de retorno com 300 caracteres, esperados 400."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
  }
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoUniprime, {{77, "237"}}));
  linhas.Add(kTrailerRetornoUniprime);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txtnão é um arquivo de retorno do Uniprime");
  // a file of one line is refused as incomplete, not read past its end
  linhas.Clear();
  linhas.Add(kHeaderRetornoUniprime);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "Arquivo de retorno incompleto: 1 linha(s), esperados o header e ao menos o trailer.");
  // with LeCedenteRetorno the file's beneficiary is taken instead of checked
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoUniprime, {{40, "1111111"}}),
                                      ComCampos(kDetalheRetornoUniprime, {{25, "09999"}}), kTrailerRetornoUniprime});
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "00000000000001111111");
  EXPECT_EQ(boleto.Cedente().Agencia(), "9999");
  EXPECT_EQ(boleto.Cedente().AgenciaDigito, "0");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

const std::string kHeaderRetorno240Uniprime =
    Linha(240, {{1, "09900000"}, {18, "2" "11222333000181" "CONV1"}, {73, "EMPRESA X"}, {143, "2" "15032025"},
                {158, "000009"}});
const std::string kLoteRetorno240Uniprime = Linha(240, {{1, "09900011"}});
const std::string kTRetornoUniprime =
    Linha(240, {{1, "0990001300001T 06"}, {38, "12345678901"}, {58, "9" "DOC16"}, {74, "05032025" "000000000015050"},
                {106, "S16"}, {199, "000000000000150" "15" "  " "42"}});
const std::string kURetornoUniprime =
    Linha(240, {{1, "0990001300002U 06"},
                {18, "000000000000004" "000000000000003" "000000000000002" "000000000000001" "000000000015000"},
                {108, "000000000000006" "000000000000005" "14032025" "17032025"}});
const std::string kTrailer240Uniprime = Linha(240, {{1, "09999999"}});

TEST_F(Uniprime, Return240ReadsTheTitlesAndKeepsTheNossoNumeroWidth) {
  boleto.LayoutRemessa = c240;
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetorno240Uniprime, kLoteRetorno240Uniprime, kTRetornoUniprime,
                                      kURetornoUniprime, kTrailer240Uniprime});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "12345678901");
  EXPECT_EQ(t.Carteira(), "09");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "15\r\n42\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "15-Titulo pago com cheque\r\n42-Rateio nao efetuado\r\n");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.06));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  // nosso números of 11 digits are still taken after the reading
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 11);
  EXPECT_EQ(Titulo("12345678902").NossoNumero(), "12345678902");
  // another CNPJ, and another bank
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetorno240Uniprime, {{19, "11444777000161"}}));
  linhas.Add(kLoteRetorno240Uniprime);
  linhas.Add(kTrailer240Uniprime);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(linhas); }), "CNPJ\\CPF do arquivo inválido");
  boleto.NomeArqRetorno = "ret.txt";
  linhas.Clear();
  linhas.Add(ComCampos(kHeaderRetorno240Uniprime, {{1, "237"}}));
  linhas.Add(kLoteRetorno240Uniprime);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(linhas); }),
            "ret.txtnão é um arquivo de retorno do Uniprime");
}

TEST_F(Uniprime, CodeTables) {
  teste::VerificarOcorrencias(
      boleto,
      {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
       {c400, 34, toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
       {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "20",
        "20-Confirmação Recebimento Instrução Sustação de Protesto"},
       {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
       {c240, 34, toRetornoCancelamentoDadosRateio, "34",
        "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
       {c240, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
       {c240, 47, toRetornoProtestoImediatoFalencia, "47",
        "47-Instrução para Protesto para Fins Falimentares Confirmada"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(20), toRemessaRegistrar);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(22), toRemessaTransfCessaoCreditoIDProd10);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoRegistroRecusado, 48, "CEP invalido"},
               {c400, toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
               {c400, toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
               {c400, toRetornoDebitoTarifas, 116, "116 - Outros Motivos"},
               {c400, toRetornoRegistroRecusado, 99, "99 - Outros Motivos"},
               {c240, toRetornoOutrasOcorrencias, 5, "05 - Outros Motivos"}});
}

}  // namespace
}  // namespace orvo::boleto
