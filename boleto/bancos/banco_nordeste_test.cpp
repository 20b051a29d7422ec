// boleto/bancos/banco_nordeste_test.cpp — Banco do Nordeste: the nosso-número digit judged by an
// independent modulo-11 checker (weights 2 to 8), the barcode judged by the interbank checker, the
// CNAB 400 remittance written to a real file and compared byte for byte with records laid out by
// hand, CNAB 240 refused, the return with its flag columns fed hand-made files, and the tables.
#include "boleto/bancos/banco_nordeste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// The bank's modulo 11: weights 2 to 8 from the rightmost digit, starting again at 2; 11 minus
// the remainder, remainders 0 and 1 giving 0.
std::string DigitoNordeste(const std::string& digitos) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 8 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return std::to_string(resto <= 1 ? 0 : 11 - resto);
}

class Nordeste : public ::testing::Test {
 protected:
  Nordeste() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBancoDoNordeste);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "0";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, carteira 01, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "1") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoBancoNordeste& Banco() { return dynamic_cast<TOrvoBancoNordeste&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Nordeste, NossoNumeroDigitAndPrintedFields) {
  const struct {
    const char* numero;
    const char* impresso;
  } casos[] = {{"4567", "0004567-5"}, {"23", "0000023-0"}, {"1", "0000001-9"}, {"9999999", ""}, {"42", ""}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.numero);
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoNordeste(t.NossoNumero())) << c.numero;
    if (*c.impresso) {
      EXPECT_EQ(Banco().MontarCampoNossoNumero(t), c.impresso);
    }
  }
  TOrvoTitulo& t = Titulo("42");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234 / 1234567-8");
  EXPECT_EQ(ExceptionMessage([&] { t.SetNossoNumero("12345678"); }), "Tamanho Máximo do Nosso Número é: 7");
}

TEST_F(Nordeste, OperationTypeAndBarcode) {
  const struct {
    const char* carteira;
    const char* operacao;
  } casos[] = {{"1", "21"}, {"4", "21"}, {"2", "41"}, {"5", "41"}, {"6", "31"}, {"I", "51"}, {"77", "77"}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo("42", c.carteira);
    EXPECT_EQ(Banco().MontarCampoCarteira(t), c.operacao) << c.carteira;
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), "0049");
    EXPECT_EQ(barras.substr(5, 14), teste::FatorFebraban(2025, 3, 5) + "0000015050");
    // agency, account and its digit, nosso número and its digit, operation type, "000"
    EXPECT_EQ(barras.substr(19), std::string("1234" "1234567" "8" "0000042") + DigitoNordeste("0000042") +
                                     c.operacao + "000");
    EXPECT_EQ(foundation::FiltrarDigitos(boleto.Banco().MontarLinhaDigitavel(barras, &t)),
              teste::LinhaDigitavelFebraban(barras));
  }
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

TEST_F(Nordeste, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("42");
  t.Mensagem().Add("Nao receber apos 30 dias");
  t.Mensagem().Add("segunda linha");
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 400);
  const std::string header = Linha(400, {{1, "01REMESSA01" "COBRANCA"}, {27, "1234" "00" "1234567" "8"},
                                         {47, "EMPRESA X"}, {77, "004" "B. DO NORDESTE"}, {95, "100125"},
                                         {395, "000001"}});
  const std::string detalhe = Linha(
      400, {{1, "1"}, {18, "1234" "00" "1234567" "8" "00"}, {38, "SEU42"},
            {63, "0000042" "6" "0000000000" "000000" "0000000000000"},
            {108, "4" "01" "DOC42"},
            {121, "050325" "0000000015050" "0000000" " " "01" "N" "010225" "0000" "0000000000000" "000000"
                  "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
            {275, "RUA A 10"}, {315, "SALA 2"}, {327, "70000000" "BRASILIA"}, {350, "DF" "NAO RECEBER APOS 30 DIAS"},
            {392, "99" "0" "000002"}});
  teste::EsperarLinhas(linhas, {header, detalhe, Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(Nordeste, Cnab400DetailRules) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"a fixed fine of 3.00 on 100.00: 3%", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetValorDocumento(100);
         t.MultaValorFixo = true;
         t.PercentualMulta = 3;
       },
       32, 2, "03"},
      {"a fine of 12%", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 12; }, 32, 2, "12"},
      {"protest in 5 days", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, 392, 2, "05"},
      {"protest in 99 days", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(99); }, 392, 2, "99"},
      {"the first instruction alone", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Instrucao1 = " 5 "; }, 157, 4, "0500"},
      {"both instructions", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "9";
         t.Instrucao2 = "12";
       },
       157, 4, "0912"},
      {"linked collection emitted by the bank", [](TOrvoBoleto& b, TOrvoTitulo&) {
         b.Cedente().CaracTitulo = tcVinculada;
         b.Cedente().ResponEmissao = tbBancoEmite;
       },
       108, 1, "2"},
      {"simple collection emitted by the bank", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; },
       108, 1, "1"},
      {"a discounted collection", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CaracTitulo = tcDescontada; }, 108, 1,
       "I"},
      {"a species of the list", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 148, 2, "12"},
      {"a species outside it", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, 2, "X "},
      {"accepted", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Aceite = atSim; }, 150, 1, "S"},
      {"a discount until a date", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorDesconto = Currency(1.5);
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       },
       174, 19, "010325" "0000000000150"},
      {"a write-off", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, 2,
       "02"},
      {"a payer of no kind", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, 2, "99"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().CaracTitulo = tcSimples;
    boleto.Cedente().ResponEmissao = tbCliEmite;
    TOrvoTitulo& t = Titulo("42");
    c.preparar(boleto, t);
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, c.n), c.esperado) << c.caso;
  }
  // A fine no whole percentage gives is refused, never truncated into another fine.
  const struct {
    bool fixa;
    double multa;
    const char* mensagem;
  } recusas[] = {
      {true, 2.5, "Banco do Nordeste: multa de R$ 2,50 do título \"DOC42\" sem percentual inteiro do valor do título que "
                  "a dê: o layout leva a multa só como percentual inteiro (posições 32 a 33)."},
      {false, 2.9, "Banco do Nordeste: multa de 2,90% do título \"DOC42\" sem percentual inteiro do valor do título que "
                   "a dê: o layout leva a multa só como percentual inteiro (posições 32 a 33)."},
  };
  for (const auto& r : recusas) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("42");
    t.MultaValorFixo = r.fixa;
    t.PercentualMulta = r.multa;
    rtl::TStringList remessa;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); }), r.mensagem);
  }
}

TEST_F(Nordeste, RecordsThatWouldNotFitAreRefusedAndCnab240Too) {
  TOrvoTitulo& t = Titulo("42");
  t.SetDiasDeProtesto(100);
  rtl::TStringList remessa;
  const std::string erro = ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); });
  EXPECT_EQ(erro, "Banco do Nordeste: DiasDeProtesto do título \"DOC42\" (100) não cabe em 2 posições");
  t.SetDiasDeProtesto(0);
  t.PercentualMulta = 100;
  EXPECT_NE(ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); }).find("PercentualMulta"),
            std::string::npos);
  EXPECT_EQ(remessa.Count(), 0);

  t.PercentualMulta = 0;
  boleto.LayoutRemessa = c240;
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- return -------------------------------------------------------------------------------------

class RetornoNordeste : public Nordeste {
 protected:
  void Ler(const std::vector<std::string>& linhas) {
    rtl::TStringList retorno;
    for (const std::string& l : linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    Banco().LerRetorno400(retorno);
  }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }

  const std::string header = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234" "00" "1234567" "8"},
                                         {47, "EMPRESA X"}, {77, "004B. DO NORDESTE"}, {95, "100125"},
                                         {109, "00009"}, {120, "070325"}});
  const std::string detalhe = Linha(
      400, {{1, "1" "02" "11222333000181"}, {38, "SEU42"}, {63, "0000042"}, {108, "4" "06" "060325" "DOC42"},
            {147, "050325" "0000000015050"}, {176, "0000000000250"},
            {215, "0000000000000" "0000000000000" "0000000000000" "0000000015150" "0000000000100"},
            {296, "070325"}});
  const std::string trailer = Linha(400, {{1, "9"}});
};

TEST_F(RetornoNordeste, LiquidationReadsItsCreditDateNotFlags) {
  Ler({header, detalhe, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "0000042");
  EXPECT_EQ(t.Carteira(), "04");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.ValorMoraJuros, 1.0);
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);
}

TEST_F(RetornoNordeste, FlagColumnsGiveCodeAndTextPairs) {
  const std::string flags = ComCampos(detalhe, {{109, "51"}, {280, "1"}, {296, "100000"}, {356, "1"}});
  Ler({header, flags, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 3);
  ASSERT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 3);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "01");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "01-Falta valor do IOC.");
  EXPECT_EQ(t.MotivoRejeicaoComando()[1], "17");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "17-Falta Valor do Título.");
  EXPECT_EQ(t.MotivoRejeicaoComando()[2], "77");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[2], "77-Dias vencidos superior ao prazo de devolução.");
  EXPECT_EQ(t.DataCredito, 0);
  EXPECT_EQ(Banco().MotivoRejeicaoColuna(279), "");
  EXPECT_EQ(Banco().MotivoRejeicaoColuna(357), "");
  EXPECT_EQ(Banco().MotivoRejeicaoColuna(325), "46-Proibido Taxa \xE2\x80\x93 Multa p/ Correspondente.");
}

TEST_F(RetornoNordeste, FilesRefused) {
  struct Caso {
    const char* caso;
    bool le_cedente;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"another bank", false, {ComCampos(header, {{77, "237"}}), detalhe, trailer}, 0,
       "RET.TXTnão é um arquivo de retorno do Banco do Nordeste"},
      {"another account", false, {ComCampos(header, {{33, "7654321"}}), detalhe, trailer}, 0,
       "Agencia: 1234 \\ Conta: 7654321 do arquivo não correspondem aos dados do Cedente!"},
      {"another account read as the file says", true, {ComCampos(header, {{33, "7654321"}}), detalhe, trailer}, 1, ""},
      {"an occurrence that is no number", false, {header, ComCampos(detalhe, {{109, "0X"}}), trailer}, 1,
       "código \"0X\" nas posições 109 a 110 não é um número."},
      {"an amount that is no number", false, {header, ComCampos(detalhe, {{160, "A"}}), trailer}, 1,
       "valor \"0000000A15050\" nas posições 153 a 165 não é um número."},
      {"header and trailer only", false, {header, trailer}, 0, ""},
  };
  for (const Caso& c : casos) {
    boleto.LeCedenteRetorno = c.le_cedente;
    boleto.Cedente().SetConta("1234567");
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(ExceptionMessage([&] { Ler(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
  }
  // through the component the half-read file leaves no title and names its line
  boleto.LeCedenteRetorno = false;
  boleto.Cedente().SetConta("1234567");
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(boleto, {header, ComCampos(detalhe, {{109, "0X"}}), trailer}); }),
            "Linha 2 do arquivo de retorno: código \"0X\" nas posições 109 a 110 não é um número.");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

// ---- tables -------------------------------------------------------------------------------------

TEST_F(Nordeste, OccurrenceAndReasonTables) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 6, toRetornoLiquidado, "06", "06-Liquidação normal"},
      {c400, 51, toRetornoRegistroRecusado, "51", "51-Entrada Rejeitada"},
      {c400, 22, toRetornoAlteracaoSeuNumero, "22", "22-Alteração de Seu Número"},
      {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
  });
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(19), toRemessaCancelarInstrucaoProtesto);
  // the reasons read as numbers are HSBC's
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitaCEPIrregular, 48), "48-CEP invalido");
  EXPECT_EQ(boleto.Banco().Numero(), 4);
  EXPECT_EQ(boleto.Banco().Digito(), 3);
  EXPECT_EQ(boleto.Banco().Nome(), "Banco do Nordeste");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 7);
}

}  // namespace
}  // namespace orvo::boleto
