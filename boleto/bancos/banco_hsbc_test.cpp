// boleto/bancos/banco_hsbc_test.cpp — HSBC: the CSB digit and the CNR check field judged by
// independent modulo-11 checkers, the barcodes of both collections judged by the interbank
// checker, the CNAB 400 remittance written to a real file and compared byte for byte with records
// laid out by hand, CNAB 240 refused, both return readers fed hand-made files, and the tables.
#include "boleto/bancos/banco_hsbc.h"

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
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 11 as the bank publishes it: weights 2 up to `maior` from the rightmost digit, starting
// again at 2; 11 minus the remainder, remainders 0 and 1 giving 0.
int Modulo11(const std::string& digitos, int maior = 9) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == maior ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto <= 1 ? 0 : 11 - resto;
}

// The CNR check field: the number's digit, "4", and the digit of the sum of number-digit-4,
// beneficiary code and due date (ddmmyy) read as numbers.
std::string CampoCNR(const std::string& numero13, const std::string& codigo, const std::string& ddmmyy) {
  const int d1 = Modulo11(numero13);
  const long long soma = std::stoll(numero13 + std::to_string(d1) + "4") + std::stoll(codigo) + std::stoll(ddmmyy);
  return std::to_string(d1) + "4" + std::to_string(Modulo11(std::to_string(soma)));
}

class HSBC : public ::testing::Test {
 protected:
  HSBC() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobHSBC);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("4321");
    c.AgenciaDigito = "0";
    c.SetConta("54321");
    c.ContaDigito = "7";
    c.Convenio = "67890";
    c.CodigoCedente = "1234567";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "CSB") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoBancoHSBC& Banco() { return dynamic_cast<TOrvoBancoHSBC&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(HSBC, CsbNumberDigitAndBarcode) {
  TOrvoTitulo& t = Titulo("42");
  EXPECT_EQ(t.NossoNumero(), "00042");
  EXPECT_EQ(Modulo11("6789000042", 7), 5);
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "6789000042" + std::to_string(Modulo11("6789000042", 7)));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "4321-1234567");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "3999");
  EXPECT_EQ(barras.substr(5, 14), teste::FatorFebraban(2025, 3, 5) + "0000015050");
  // printed number, agency, account, its digit in two places, "00" and the product
  EXPECT_EQ(barras.substr(19), "6789000042543215432107001");
  EXPECT_EQ(foundation::FiltrarDigitos(boleto.Banco().MontarLinhaDigitavel(barras, &t)),
            teste::LinhaDigitavelFebraban(barras));
  // a number of more than 5 digits is refused in carteira CSB
  EXPECT_EQ(ExceptionMessage([&] { t.SetNossoNumero("123456"); }), "Tamanho Máximo do Nosso Número é: 5");
}

TEST_F(HSBC, CnrCheckFieldJulianDateAndBarcode) {
  // a CSB title first: the maximum of the next CNR title is still 13
  Titulo("42");
  TOrvoTitulo& t = Titulo("1234567890123", "CNR");
  EXPECT_EQ(t.NossoNumero(), "1234567890123");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(t), CampoCNR("1234567890123", "1234567", "050325"));
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "1234567890123-" + CampoCNR("1234567890123", "1234567", "050325"));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234567");
  EXPECT_EQ(Banco().MontarDataJuliana(rtl::EncodeDate(2025, 3, 5)), "0645");
  EXPECT_EQ(Banco().MontarDataJuliana(rtl::EncodeDate(2024, 12, 31)), "3664");
  EXPECT_EQ(Banco().MontarDataJuliana(0), "0000");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(19), "1234567" "1234567890123" "0645" "2");
  // a title without due date: julian "0000"
  t.SetVencimento(0);
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "1234567" "1234567890123" "0000" "2");
}

TEST_F(HSBC, CarteiraRefusals) {
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  EXPECT_EQ(ExceptionMessage([&] { t.SetNossoNumero("1"); }),
            "Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
  t.SetCarteira("XYZ");
  t.SetNossoNumero("1");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
  // a code of more than 7 digits does not fit the CNR bar code
  TOrvoTitulo& cnr = Titulo("1", "CNR");
  boleto.Cedente().CodigoCedente = "123456789";
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(cnr); }).find("CodigoCedente"), std::string::npos);
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

TEST_F(HSBC, Cnab400FileByteForByte) {
  Titulo("42");
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 400);
  const std::string header = Linha(400, {{1, "01REMESSA01" "COBRANCA"}, {27, "0" "4321" "55" "4321" "0543217"},
                                         {47, "EMPRESA X"}, {77, "399" "HSBC"}, {95, "100125" "01600" "BPI"},
                                         {111, "LANCV08"}, {395, "000001"}});
  const std::string detalhe = Linha(
      400, {{1, "102" "11222333000181" "0" "4321" "55" "4321" "0543217"}, {38, "SEU42"},
            {63, "67890000425" "000000" "00000000000" "000000" "00000000000" "1" "01" "DOC42"},
            {121, "050325" "0000000015050" "399" "00000" "DM" "N" "010225" "00" "00" "0000000000000" "000000"
                  "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
            {275, "RUA A10SALA 2"}, {315, "CENTRO"}, {327, "70000" "000" "BRASILIA"}, {350, "DF"},
            {394, "9" "000002"}});
  teste::EsperarLinhas(linhas, {header, detalhe, Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(HSBC, Cnab400FineRebateAndDates) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"a rebate with instruction 04", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaConcederAbatimento;
         t.ValorAbatimento = Currency(3.25);
       },
       206, 13, "0000000000325"},
      {"instruction 04 without rebate falls to the fine rules", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaConcederAbatimento;
         t.Instrucao1 = "24";
         t.PercentualMulta = 2;
       },
       206, 13, "0000000301" "000"},
      {"fine from a date (15)", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "15";
         t.PercentualMulta = 2.5;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 8);
       },
       206, 13, "080325" "0250" "   "},
      {"instruction 15 without a fine", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Instrucao1 = "15"; }, 206, 13,
       "0000000000000"},
      {"fine amount and days (22)", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "22";
         t.PercentualMulta = 2;
         t.DataMoraJuros = t.Vencimento() + 3;
       },
       206, 13, "0000000301" "003"},
      {"percentage and days (73)", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "73";
         t.PercentualMulta = 1;
         t.DataMoraJuros = t.Vencimento() + 5;
       },
       206, 13, "      " "0100" "005"},
      {"a discount date: three times", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = Currency(1);
       },
       74, 34, "010325" "00000000100" "010325" "00000000100"},
      {"protest in 10 days, the bank emits", [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().ResponEmissao = tbBancoEmite;
         t.SetDataProtesto(t.Vencimento() + 10);
       },
       391, 3, "S10"},
      {"no issue date: zeros, not the calendar's day 0", [](TOrvoBoleto&, TOrvoTitulo& t) { t.DataDocumento = 0; },
       151, 6, "000000"},
      {"a species of the list", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = " DS "; }, 148, 2, "10"},
      {"a physical person", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 219, 2, "01"},
      {"a payer of no kind", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, 2, "99"},
      {"a hyphenated CEP: its digits", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "01310-100"; }, 327, 8,
       "01310100"},
      {"protest undone", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtesto; },
       109, 2, "19"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().ResponEmissao = tbCliEmite;
    TOrvoTitulo& t = Titulo("42");
    c.preparar(boleto, t);
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, c.n), c.esperado) << c.caso;
  }
}

TEST_F(HSBC, RecordsThatWouldNotFitAreRefused) {
  struct Caso {
    const char* caso;
    const char* carteira;
    void (*preparar)(TOrvoTitulo&);
    const char* campo;
  };
  const Caso casos[] = {
      {"a CNR title: 16 digits for 11 places", "CNR", [](TOrvoTitulo&) {}, "NossoNumero do título \"DOC42\""},
      {"protest 100 days after the due date", "CSB",
       [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 100); }, "DiasDeProtesto"},
      {"protest before the due date", "CSB", [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() - 1); },
       "DiasDeProtesto"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("42", c.carteira);
    c.preparar(t);
    rtl::TStringList remessa;
    const std::string erro = ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); });
    EXPECT_EQ(erro.rfind("HSBC: ", 0), 0u) << c.caso << ": " << erro;
    EXPECT_NE(erro.find(c.campo), std::string::npos) << c.caso << ": " << erro;
    EXPECT_EQ(remessa.Count(), 0) << c.caso;
  }
}

TEST_F(HSBC, Cnab240IsRefusedAndNoFileIsWritten) {
  Titulo("42");
  boleto.LayoutRemessa = c240;
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- returns ------------------------------------------------------------------------------------

class RetornoHSBC : public HSBC {
 protected:
  void Ler(const std::vector<std::string>& linhas, void (TOrvoBancoClass::*leitor)(rtl::TStringList&)) {
    rtl::TStringList retorno;
    for (const std::string& l : linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    (boleto.Banco().BancoClass().*leitor)(retorno);
  }
  void Ler400(const std::vector<std::string>& linhas) { Ler(linhas, &TOrvoBancoClass::LerRetorno400); }
  void Ler240(const std::vector<std::string>& linhas) { Ler(linhas, &TOrvoBancoClass::LerRetorno240); }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }

  const std::string header400 = Linha(400, {{1, "02RETORNO01COBRANCA"}, {28, "4321"}, {38, "54321" "7 "},
                                            {47, "EMPRESA X"}, {77, "399HSBC"}, {95, "100125"},
                                            {109, "00001234567" "070325"}, {389, "00009"}});
  const std::string detalhe400 = Linha(
      400, {{1, "1" "14" "11222333000181"}, {38, "SEU42"}, {108, "1" "06" "060325" "DOC42"},
            {127, "67890000425"}, {147, "050325" "0000000015050"}, {176, "0000000000250"},
            {228, "0000000000000" "0000000000000" "0000000015150" "0000000000100"}, {319, "00"}});
  const std::string trailer400 = Linha(400, {{1, "9"}});

  const std::string header240 = Linha(240, {{1, "39900000"}, {53, "04321" " " "000000054321" "7" " " "EMPRESA X"},
                                            {143, "2" "10012025"}, {158, "000009"}});
  const std::string lote240 = Linha(240, {{1, "39900011T01"}, {18, "2" "011222333000181"}, {200, "07032025"}});
  const std::string t240 = Linha(240, {{1, "39900013" "00001" "T" " " "06"}, {38, "0000001234567"}, {58, "2" "DOC42"},
                                       {74, "05032025" "000000000015050" "000" "00000"},
                                       {199, "000000000000250" "00" "  " "15"}});
  const std::string u240 = Linha(240, {{1, "39900013" "00002" "U" " " "06" "000000000000100"},
                                       {78, "000000000015050" "000000000015150"}, {138, "06032025" "07032025"}});
  const std::string trailer_lote240 = Linha(240, {{1, "39900015"}});
  const std::string trailer240 = Linha(240, {{1, "39999999"}});
};

TEST_F(RetornoHSBC, Cnab400Liquidation) {
  Ler400({header400, detalhe400, trailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.Carteira(), "001");
  EXPECT_EQ(t.NossoNumero(), "0067890000425");
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU42");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.ValorMoraJuros, 1.0);
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);  // a liquidation always carries its first reason
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "00-Titulo pago com dinheiro");
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(boleto.Cedente().ContaDigito, "7 ");
}

TEST_F(RetornoHSBC, Cnab400ReasonsAndCnrFiles) {
  Ler400({header400, ComCampos(detalhe400, {{109, "03"}, {319, "00" "48" "  " "02"}}),
          ComCampos(detalhe400, {{109, "19"}, {295, "A"}}), ComCampos(detalhe400, {{109, "14"}}), trailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  // a refusal: its first reason even when zero, then the others that are not zero
  ASSERT_EQ(Lido(0).MotivoRejeicaoComando().Count(), 3);
  EXPECT_EQ(Lido(0).DescricaoMotivoRejeicaoComando()[0], "Sem Motivo");
  EXPECT_EQ(Lido(0).DescricaoMotivoRejeicaoComando()[1], "CEP invalido");
  EXPECT_EQ(Lido(0).DescricaoMotivoRejeicaoComando()[2], "02-Codigo do registro detalhe invalido");
  EXPECT_EQ(Lido(1).DescricaoMotivoRejeicaoComando()[0], "A - Aceito");
  EXPECT_EQ(Lido(2).MotivoRejeicaoComando()[0], "00");
  EXPECT_EQ(Lido(2).DescricaoMotivoRejeicaoComando()[0], "Sem Motivo");

  // a CNR file: the number at 063-075, the credit date of each title
  Ler400({ComCampos(header400, {{12, "COBRANCA CNR"}}),
          ComCampos(detalhe400, {{63, "1234567890123"}, {83, "070325"}, {108, "2"}}), trailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  EXPECT_EQ(Lido(0).NossoNumero(), "1234567890123");
  EXPECT_EQ(Lido(0).SeuNumero, "DOC42 ");
  EXPECT_EQ(Lido(0).DataCredito, rtl::EncodeDate(2025, 3, 7));
}

TEST_F(RetornoHSBC, Cnab400Refusals) {
  struct Caso {
    const char* caso;
    bool le_cedente;
    std::vector<std::string> linhas;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"another bank", false, {ComCampos(header400, {{77, "237"}}), detalhe400, trailer400},
       "RET.TXTnão é um arquivo de retorno do HSBC"},
      {"another company", false, {header400, ComCampos(detalhe400, {{4, "11444777000161"}}), trailer400},
       "CNPJ\\CPF do arquivo inválido"},
      {"another code", false, {ComCampos(header400, {{109, "00007654321"}}), detalhe400, trailer400},
       "Cedente do arquivo inválido\r\rInformado = 1234567\rEsperado = 00007654321"},
      {"another agency", false, {ComCampos(header400, {{28, "1111"}}), detalhe400, trailer400},
       "Agencia do arquivo inválido\r\rInformado = 4321\rEsperado = 1111"},
      {"another account", false, {ComCampos(header400, {{38, "11111"}}), detalhe400, trailer400},
       "Conta do arquivo inválido\r\rInformado = 54321\rEsperado = 11111"},
      {"another account read as the file says", true, {ComCampos(header400, {{38, "11111"}}), detalhe400, trailer400},
       ""},
      {"a reason that is no number", false, {header400, ComCampos(detalhe400, {{321, "4X"}}), trailer400},
       "código \"4X\" nas posições 321 a 322 não é um número."},
      {"a short detail", false, {header400, detalhe400, detalhe400.substr(0, 300), trailer400},
       "Linha 3 do arquivo de retorno com 300 caracteres, esperados 400."},
  };
  for (const Caso& c : casos) {
    boleto.LeCedenteRetorno = c.le_cedente;
    boleto.Cedente().SetConta("54321");
    boleto.Cedente().SetAgencia("4321");
    boleto.Cedente().CodigoCedente = "1234567";
    boleto.Cedente().SetCNPJCPF("11222333000181");
    EXPECT_EQ(ExceptionMessage([&] { Ler400(c.linhas); }), c.mensagem) << c.caso;
  }
}

TEST_F(RetornoHSBC, Cnab240) {
  boleto.Cedente().CodigoCedente = "543217";
  Ler240({header240, lote240, t240, u240, trailer_lote240, trailer240});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.Carteira(), "002");
  EXPECT_EQ(t.NossoNumero(), "0000001234567");
  EXPECT_EQ(t.SeuNumero, "DOC42");
  EXPECT_EQ(t.ValorPago, Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(t.Liquidacao().Banco, 399);  // a bank of zeros is HSBC itself
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);  // "00" and "15"; blanks are no reason
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "00-Titulo pago com dinheiro");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "15-Titulo pago com cheque");
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 7));

  EXPECT_EQ(ExceptionMessage([&] { Ler240({ComCampos(header240, {{1, "341"}}), lote240, t240, trailer240}); }),
            "RET.TXTnão é um arquivo de retorno do HSBC");
  EXPECT_EQ(ExceptionMessage([&] { Ler240({ComCampos(header240, {{53, "01111"}}), lote240, t240, trailer240}); }),
            "Agencia: 01111 \\ Conta: 0000000543217 do arquivo não correspondem aos dados do Cedente!");
  Ler240({header240, lote240, trailer_lote240, trailer240});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

// ---- tables -------------------------------------------------------------------------------------

TEST_F(HSBC, OccurrenceAndReasonTables) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 6, toRetornoLiquidado, "06", "06-Liquidação normal"},
      {c400, 16, toRetornoLiquidado, "06", "06-Liquidação normal"},
      {c400, 33, toRetornoRecebimentoInstrucaoAlterarDados, "22", "22-Titulo com Pagamento Cancelado"},
      {c400, 34, toRetornoRetiradoDeCartorio, "02", "02-Entrada Confirmada"},
      {c400, 99, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
      {c400, 40, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c240, 38, toRetornoLiquidadoSemRegistro, "38", "38-Liquidação de título não registrado - em dinheiro"},
  });
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoTituloPagoEmCheque), "16");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoTituloPagoEmCheque),
            "16-Titulo Pago em Cheque - Vinculado");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(7), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(boleto, {
      {c400, toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
      {c400, toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
      {c400, toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
      {c400, toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
      {c400, toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
      {c400, toRetornoTituloEmSer, 7, "07 - Outros Motivos"},
      {c400, toRetornoRegistroRecusado, 99, "99 - Outros Motivos"},
  });
}

TEST_F(HSBC, IdentificationOfTheBank) {
  EXPECT_EQ(boleto.Banco().Numero(), 399);
  EXPECT_EQ(boleto.Banco().Digito(), 9);
  EXPECT_EQ(boleto.Banco().Nome(), "HSBC");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 13);
  EXPECT_EQ(boleto.Banco().TamanhoConta(), 5);
  EXPECT_EQ(boleto.Banco().TamanhoCarteira(), 3);
}

}  // namespace
}  // namespace orvo::boleto
