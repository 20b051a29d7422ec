// boleto/bancos/banco_caixa_sicob_test.cpp — Caixa SICOB: the nosso-número forms and digits and the
// beneficiary's digits judged by independent modulo-11 checkers, the barcode and typed line judged
// by the interbank checker, the CNAB 400 and CNAB 240 remittances written to a real file and
// compared byte for byte with records laid out by hand, both return readers fed hand-made files,
// and the code tables.
#include "boleto/bancos/banco_caixa_sicob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/boleto_texto.h"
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

// The nosso número's digit as the bank publishes it: weights 9, 8, ... 2 from the rightmost
// digit, starting again at 9; the digit is the remainder of the sum by 11, and 10 gives 0.
std::string DigitoNossoNumero(const std::string& digitos) {
  int soma = 0, peso = 9;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 2 ? 9 : peso - 1;
  }
  const int resto = soma % 11;
  return std::to_string(resto == 10 ? 0 : resto);
}

// The beneficiary's digits: weights 2 to 9 from the rightmost digit; 11 minus the remainder, and
// remainders 0 and 1 give 0.
std::string DigitoBeneficiario(const std::string& digitos) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return std::to_string(resto <= 1 ? 0 : 11 - resto);
}

class CaixaSicob : public ::testing::Test {
 protected:
  CaixaSicob() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobCaixaSicob);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.TipoInscricao = TOrvoPessoaCedente::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("45678901");
    c.ContaDigito = "2";
    // the prefix 123 and the account 45678901
    c.CodigoCedente = "12345678901";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "SR") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoCaixaEconomicaSICOB& Banco() { return dynamic_cast<TOrvoCaixaEconomicaSICOB&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(CaixaSicob, NossoNumeroFormsDigitsAndMaximum) {
  struct Caso {
    const char* carteira;
    const char* convenio;
    TOrvoTipoCarteira tipo;
    const char* numero;
    int maximo;
    const char* forma;
    int codigo;
  };
  const Caso casos[] = {
      {"SR", "", tctSimples, "12345678", 10, "8212345678", 14},
      {"SR", "8701234", tctEletronica, "1234", 15, "800000000001234", 14},
      {"SR", "8701234", tctSimples, "1234", 15, "8200001234", 14},
      {"SR", "871", tctEletronica, "1234", 10, "8200001234", 14},
      {"CS", "8701234", tctEletronica, "42", 10, "0000000042", 11},
      {"CR", "", tctSimples, "42", 10, "9000000042", 12},
      {"DE", "", tctSimples, "42", 10, "9000000042", 41},
      {"XY", "", tctSimples, "42", 10, "9000000042", 11},
  };
  for (const Caso& c : casos) {
    boleto.Cedente().Convenio = c.convenio;
    boleto.Cedente().TipoCarteira = c.tipo;
    TOrvoTitulo& t = Titulo(c.numero, c.carteira);
    EXPECT_EQ(Banco().CalcularTamMaximoNossoNumero(c.carteira, "", c.convenio), c.maximo) << c.carteira << c.convenio;
    EXPECT_EQ(static_cast<int>(t.NossoNumero().size()), c.maximo) << c.carteira << c.convenio;
    EXPECT_EQ(Banco().FormatarNossoNumeroSICOB(t), c.forma) << c.carteira << c.convenio;
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoNossoNumero(c.forma)) << c.forma;
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t), std::string(c.forma) + "-" + DigitoNossoNumero(c.forma));
    EXPECT_EQ(Banco().CodigoDaCarteira(c.carteira), c.codigo) << c.carteira;
  }
  EXPECT_EQ(DigitoNossoNumero("8212345678"), "3");
  // an eleventh digit is refused outside carteira "SR" of an agreement 870
  boleto.Cedente().Convenio = "8701234";
  EXPECT_EQ(ExceptionMessage([&] { Titulo("12345678901", "CS"); }), "Tamanho Máximo do Nosso Número é: 10");
}

// The places a form gives to its prefix hold the prefix or zeros: a number typed with the prefix
// keeps its form; digits of its own there would be replaced by the prefix, giving another title's
// number, in the barcode and the printed field alike.
TEST_F(CaixaSicob, NossoNumeroWithDigitsWhereItsPrefixGoesIsRefused) {
  const struct {
    const char* carteira;
    const char* convenio;
    TOrvoTipoCarteira tipo;
    const char* numero;
    const char* forma;  // empty: refused
    int largura;
  } casos[] = {
      {"SR", "", tctSimples, "8212345678", "8212345678", 8},
      {"SR", "", tctSimples, "1212345678", "", 8},
      {"SR", "", tctSimples, "0212345678", "", 8},
      {"SR", "8701234", tctSimples, "000008212345678", "8212345678", 8},
      {"SR", "8701234", tctEletronica, "812345678901234", "812345678901234", 14},
      {"SR", "8701234", tctEletronica, "912345678901234", "", 14},
      {"CR", "", tctSimples, "9123456789", "9123456789", 9},
      {"CR", "", tctSimples, "1123456789", "", 9},
      {"CS", "", tctSimples, "1234567890", "1234567890", 10},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.carteira) + " " + c.numero);
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().Convenio = c.convenio;
    boleto.Cedente().TipoCarteira = c.tipo;
    TOrvoTitulo& t = Titulo(c.numero, c.carteira);
    if (*c.forma) {
      EXPECT_EQ(Banco().FormatarNossoNumeroSICOB(t), c.forma);
      EXPECT_EQ(teste::ErroDoCodigoDeBarras(boleto.Banco().MontarCodigoBarras(t)), "");
      continue;
    }
    for (const auto& montar : {+[](TOrvoBoleto& b, TOrvoTitulo& u) { b.Banco().MontarCodigoBarras(u); },
                               +[](TOrvoBoleto& b, TOrvoTitulo& u) { b.Banco().MontarCampoNossoNumero(u); }}) {
      try {
        montar(boleto, t);
        ADD_FAILURE() << "the prefix took the place of the number's own digits";
      } catch (const EOrvoCampoNaoCabe& e) {
        EXPECT_EQ(e.Banco(), "Caixa Economica Federal");
        EXPECT_EQ(e.Campo().rfind("NossoNumero do título \"" + t.NumeroDocumento + "\"", 0), 0u) << e.Campo();
        EXPECT_EQ(e.Valor(), c.numero);
        EXPECT_EQ(e.Largura(), c.largura);
      }
    }
  }
}

TEST_F(CaixaSicob, BeneficiaryDigitsAndPrintedField) {
  TOrvoTitulo& t = Titulo("12345678");
  EXPECT_EQ(Banco().CalcularDVCedente(t, true), DigitoBeneficiario("1234" "12345678901"));
  EXPECT_EQ(Banco().CalcularDVCedente(t, false), DigitoBeneficiario("45678901"));
  EXPECT_EQ(Banco().CalcularDVAgenciaCodigo(true), DigitoBeneficiario("01234" "45678901"));
  EXPECT_EQ(Banco().CalcularDVAgenciaCodigo(false), DigitoBeneficiario("000045678901"));
  EXPECT_EQ(DigitoBeneficiario("1234" "12345678901"), "5");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234.123.45678901-5");
  // a code of 8 characters: the three after the agency are its first
  boleto.Cedente().CodigoCedente = "45678901";
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234.456.45678901-" + DigitoBeneficiario("1234" "45678901"));
  EXPECT_EQ(Banco().GetLocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
  ASSERT_EQ(Banco().OrientacoesBanco().Count(), 1);
  EXPECT_EQ(Banco().OrientacoesBanco()[0].rfind("SAC CAIXA: 0800 726 0101", 0), 0u);
}

TEST_F(CaixaSicob, BarcodeOfBothNumberFormsAndTypedLine) {
  struct Caso {
    const char* convenio;
    TOrvoTipoCarteira tipo;
    const char* numero;
    const char* livre;
  };
  const Caso casos[] = {
      // nosso número (10), agency, beneficiary code (11)
      {"", tctSimples, "12345678", "8212345678" "1234" "12345678901"},
      // end of the code (5), agency, "87", the number's last 14 characters
      {"8701234", tctEletronica, "1234", "78901" "1234" "87" "00000000001234"},
  };
  for (const Caso& c : casos) {
    boleto.Cedente().Convenio = c.convenio;
    boleto.Cedente().TipoCarteira = c.tipo;
    TOrvoTitulo& t = Titulo(c.numero);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), "1049");
    EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
    EXPECT_EQ(barras.substr(9, 10), "0000015050");
    EXPECT_EQ(barras.substr(19), c.livre);
    EXPECT_EQ(foundation::FiltrarDigitos(boleto.Banco().MontarLinhaDigitavel(barras, &t)),
              teste::LinhaDigitavelFebraban(barras));
  }
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

const std::string kHeader400 = Linha(400, {{1, "01REMESSA01" "COBRANCA"}, {27, "1234123456789015"},
                                           {47, "EMPRESA X"}, {77, "104" "C ECON FEDERAL"}, {95, "100125"},
                                           {390, "00003" "000001"}});

// The detail of title 12345678 in carteira "SR" as laid out from the record's positions.
std::string Detalhe400(const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "1234123456789015" "  " "00" "SEU12345678"},
                     {63, "8212345678" "3"},
                     {107, "14" "01" "DOC1234567" "050325" "0000000015050" "104" "00000" "01" "N" "010225" "07" "00"
                           "0000000000000" "000000" "0000000000000" "0000000000000" "0000000000000" "02"
                           "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A, 10 SALA 2"}, {315, "CENTRO"}, {327, "70000000" "BRASILIA"}, {350, "DF" "000000"},
                     {358, "0000000000" "CLIENTE LTDA"}, {390, "00" "00" "1"}, {395, sequencia}});
}

TEST_F(CaixaSicob, Cnab400FileByteForByte) {
  Titulo("12345678");
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 400);
  teste::EsperarLinhas(linhas, {kHeader400, Detalhe400("000002"), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(CaixaSicob, Cnab400DetailByCarteiraAndTitle) {
  struct Caso {
    const char* caso;
    const char* carteira;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"CS: the bank numbers the slip", "CS", [](TOrvoBoleto&, TOrvoTitulo&) {}, 63, 11, "0000000000 "},
      {"an unlisted carteira as CS", "XY", [](TOrvoBoleto&, TOrvoTitulo&) {}, 63, 11, "0000000000 "},
      {"CR emitted by the bank", "CR", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; },
       63, 11, "0000000000 "},
      {"CR emitted by the beneficiary", "CR", [](TOrvoBoleto&, TOrvoTitulo&) {}, 63, 11, "9012345678" "4"},
      {"DE", "DE", [](TOrvoBoleto&, TOrvoTitulo&) {}, 107, 2, "41"},
      {"a convênio of 7 characters: record 7", "SR", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = " 1234567 "; },
       1, 1, "7"},
      {"a convênio of 6 characters: record 1", "SR", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "123456"; },
       1, 1, "1"},
      {"protest 10 days after the due date keeps the instruction", "SR",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "9";
         t.SetDataProtesto(t.Vencimento() + 10);
       },
       157, 2, "09"},
      {"protest days", "SR", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 10); }, 392, 3, "101"},
      {"fine of 2% on 150.50", "SR", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2; }, 358, 10,
       "0000000301"},
      {"a discount with a date before 2000", "SR",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorDesconto = Currency(1.25); }, 174, 19,
       "777777" "0000000000125"},
      {"interest from a date", "SR",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.05;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       },
       352, 6, "060325"},
      {"a physical person, a CEP of five digits", "SR",
       [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().TipoInscricao = TOrvoPessoaCedente::pFisica;
         t.Sacado().CEP = "70000";
       },
       327, 8, "   70000"},
      {"the first message line", "SR", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add("Nao receber"); }, 77, 12,
       "NAO RECEBER "},
      {"a write-off", "SR", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109,
       2, "02"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().ResponEmissao = tbCliEmite;
    boleto.Cedente().Convenio.clear();
    TOrvoTitulo& t = Titulo("12345678", c.carteira);
    c.preparar(boleto, t);
    rtl::TStringList remessa;
    remessa.Add("header");
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 2) << c.caso;
    EXPECT_EQ(remessa[1].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[1], c.pos, c.n), c.esperado) << c.caso;
    EXPECT_EQ(Pos(remessa[1], 395, 6), "000002") << c.caso;
  }
}

TEST_F(CaixaSicob, Cnab400NumbersThatWouldBeCutAreRefused) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* campo;
  };
  const Caso casos[] = {
      {"the 15-character nosso número of an agreement 870",
       [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().Convenio = "8701234";
         b.Cedente().TipoCarteira = tctEletronica;
         t.SetNossoNumero("823456789012345");
       },
       "NossoNumero do título \"DOC1\" (823456789012345) não cabe em 10 posições"},
      {"protest 100 days after the due date", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 100); },
       "DiasDeProtesto"},
      {"a value of eleven digits before the cents",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetValorDocumento(123456789012.0); }, "ValorDocumento"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().Convenio.clear();
    TOrvoTitulo& t = Titulo("1");
    c.preparar(boleto, t);
    rtl::TStringList remessa;
    const std::string erro = ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); });
    EXPECT_NE(erro.find("Caixa Economica Federal"), std::string::npos) << c.caso << ": " << erro;
    EXPECT_NE(erro.find(c.campo), std::string::npos) << c.caso << ": " << erro;
    EXPECT_EQ(remessa.Count(), 0) << c.caso;
  }
}

// ---- CNAB 240 -----------------------------------------------------------------------------------

TEST_F(CaixaSicob, Cnab240FileByteForByteAndNumberedFromThePlaceOfEachTitle) {
  Titulo("12345678");
  Titulo("2");
  Titulo("3");
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 240);
  ASSERT_EQ(linhas.size(), 13u);
  const std::string header = Linha(240, {{1, "10400000"}, {18, "2" "11222333000181" "1234" "12345678901" "5"},
                                         {53, "01234" "5" "000045678901" "4" "7" "EMPRESA X"},
                                         {103, "CAIXA ECONOMICA FEDERAL"},
                                         {143, "1" "10012025" "000000" "000003" "030" "00000"},
                                         {192, "REMESSA-PRODUCAO"}});
  const std::string lote = Linha(240, {{1, "10400011R0100020 2" "011222333000181" "1234" "12345678901" "5"},
                                       {54, "01234" "5" "000045678901" "4" "7" "EMPRESA X"},
                                       {184, "00000003" "10012025" "00000000"}});
  const std::string p = Linha(
      240, {{1, "10400013" "00001" "P" " " "01" "01234" "5" "000045678901" "4" "4"},
            {47, "82123456783" "112" "22" "DOC12345678"},
            {78, "05032025" "000000000015050" "00000" "0" "02" "N" "01022025" "0" "00000000" "000000000000000" "0"
                 "00000000" "000000000000000" "000000000000000" "000000000000000" "SEU12345678"},
            {221, "3" "00" "2" "000" "09"}});
  const std::string q = Linha(240, {{1, "10400013" "00002" "Q" " " "01" "2" "011444777000161" "CLIENTE LTDA"},
                                    {74, "RUA A 10 SALA 2"}, {114, "CENTRO"}, {129, "70000000" "BRASILIA"},
                                    {152, "DF" "1" "000000000000000"}});
  const std::string r = Linha(240, {{1, "10400013" "00003" "R" " " "01"}, {66, "0" "00000000" "000000000000000"}});
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], lote);
  EXPECT_EQ(linhas[2], p);
  EXPECT_EQ(linhas[3], q);
  EXPECT_EQ(linhas[4], r);
  for (std::size_t i = 2; i < 11; ++i)
    EXPECT_EQ(Pos(linhas[i], 9, 6), foundation::InteiroComZeros(static_cast<int64_t>(i) - 1, 5) + "PQR"[(i - 2) % 3])
        << i;
  EXPECT_EQ(linhas[11], Linha(240, {{1, "10400015"}, {18, "000011" + std::string(23, '0')},
                                    {70, std::string(23, '0')}}));
  EXPECT_EQ(linhas[12], Linha(240, {{1, "10499999"}, {18, "000001" "000013"}}));
  // nothing is carried from one file to the next
  EXPECT_EQ(teste::GerarEmArquivo(boleto, 3, 240), linhas);
}

TEST_F(CaixaSicob, Cnab240SegmentFields) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int segmento;  // 0 P, 1 Q, 2 R
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"interest without a date: from the day after the due date",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 1.5; }, 0, 118, 24,
       "1" "06032025" "000000000000150"},
      {"a discount until a date",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorDesconto = Currency(2);
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       },
       0, 142, 24, "1" "01032025" "000000000000200"},
      {"protest in 15 days, write-off in 30",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDataProtesto(t.Vencimento() + 15);
         t.DataBaixa = t.Vencimento() + 30;
       },
       0, 221, 7, "1" "15" "1" "030"},
      {"SeuNumero of blanks: the document number", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SeuNumero = "   "; }, 0, 196,
       12, "DOC12345678 "},
      {"the bank emits", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoReemite; }, 0, 61, 2,
       "41"},
      {"a species of the list", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "FAT"; }, 0, 107, 2, "18"},
      {"a species outside it", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 0, 107, 2, "99"},
      {"a protest instruction", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaProtestar; },
       2, 16, 2, "09"},
      {"a guarantor company", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
         t.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
         t.Sacado().SacadoAvalista().NomeAvalista = "Avalista SA";
       },
       1, 154, 27, "2" "011222333000181" "AVALISTA SA"},
      {"a fine of 2.5% from a date",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMulta = rtl::EncodeDate(2025, 3, 10);
       },
       2, 66, 24, "2" "10032025" "000000000000250"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().ResponEmissao = tbCliEmite;
    TOrvoTitulo& t = Titulo("12345678");
    c.preparar(boleto, t);
    boleto.LayoutRemessa = c240;
    const std::vector<std::string> segmentos = teste::LinhasCrLf(Banco().GerarRegistroTransacao240(t) + "\r\n");
    ASSERT_EQ(segmentos.size(), 3u) << c.caso;
    teste::EsperarLargura(segmentos, 240);
    EXPECT_EQ(Pos(segmentos[c.segmento], c.pos, c.n), c.esperado) << c.caso;
  }
  // the 16 characters of the long number with its digit do not fit the 11 of the field
  boleto.ListadeBoletos().Clear();
  boleto.Cedente().Convenio = "8701234";
  boleto.Cedente().TipoCarteira = tctEletronica;
  TOrvoTitulo& longo = Titulo("1234");
  EXPECT_NE(ExceptionMessage([&] { Banco().GerarRegistroTransacao240(longo); }).find("NossoNumero"),
            std::string::npos);
}

// ---- returns ------------------------------------------------------------------------------------

class RetornoCaixaSicob : public CaixaSicob {
 protected:
  void Ler400(const std::vector<std::string>& linhas) {
    boleto.LayoutRemessa = c400;
    Ler(linhas, &TOrvoBancoClass::LerRetorno400);
  }
  void Ler240(const std::vector<std::string>& linhas) {
    boleto.LayoutRemessa = c240;
    Ler(linhas, &TOrvoBancoClass::LerRetorno240);
  }
  void Ler(const std::vector<std::string>& linhas, void (TOrvoBancoClass::*leitor)(rtl::TStringList&)) {
    rtl::TStringList retorno;
    for (const std::string& l : linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    (boleto.Banco().BancoClass().*leitor)(retorno);
  }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }

  const std::string header400 = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234" "5" "45678901" "2"},
                                            {47, "EMPRESA X"}, {77, "104C ECON FEDERAL"}, {95, "100125" "0000009"},
                                            {150, "1234567"}});
  const std::string detalhe400 = Linha(
      400, {{1, "1" "02" "11222333000181"}, {39, "SEU1"}, {63, "8212345678" "3"}, {107, "14" "21" "060325" "DOC1"},
            {147, "050325" "0000000015050"}, {176, "060325" "0000250"},
            {215, "0000000000000" "0000000000000" "0000000000000" "0000000015150" "0000000000100"},
            {294, "070325"}});
  const std::string trailer400 = Linha(400, {{1, "9"}});

  const std::string header240 = Linha(240, {{1, "10400000"}, {18, "2" "11222333000181"}, {53, "01234"},
                                            {63, "45678901" " " "2" "EMPRESA X"}, {143, "2" "10012025"},
                                            {158, "000009"}});
  const std::string lote240 = Linha(240, {{1, "10400011T01"}, {18, "2" "011222333000181"}, {200, "07032025"}});
  const std::string t240 = Linha(240, {{1, "10400013" "00001" "T" " " "06"}, {47, "8212345678"}, {59, "SEU1"},
                                       {74, "05032025" "000000000015050"}, {106, "DOC1"},
                                       {199, "000000000000250" "02"}});
  const std::string u240 = Linha(240, {{1, "10400013" "00002" "U" " " "06" "000000000000100"},
                                       {78, "000000000015150"}, {138, "06032025" "07032025"}});
  const std::string trailer_lote240 = Linha(240, {{1, "10400015"}});
  const std::string trailer240 = Linha(240, {{1, "10499999"}});
};

TEST_F(RetornoCaixaSicob, Cnab400Liquidation) {
  Ler400({header400, detalhe400, trailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "8212345678");
  EXPECT_EQ(t.Carteira(), "14");
  EXPECT_EQ(t.NumeroDocumento, "DOC1      ");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.ValorMoraJuros, 1.0);
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "1234567");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST_F(RetornoCaixaSicob, Cnab400FilesAndLines) {
  struct Caso {
    const char* caso;
    bool le_cedente;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const std::string outra_conta = ComCampos(header400, {{32, "99999999"}});
  const Caso casos[] = {
      {"another bank", false, {ComCampos(header400, {{77, "237"}}), detalhe400, trailer400}, 0,
       "RET.TXTnão é um arquivo de retorno do Caixa Economica Federal"},
      {"another account", false, {outra_conta, detalhe400, trailer400}, 0,
       "Agencia: 1234 \\ Conta: 99999999 do arquivo não correspondem aos dados do Cedente!"},
      {"another account read as the file says", true, {outra_conta, detalhe400, trailer400}, 1, ""},
      {"header and trailer only", false, {header400, trailer400}, 0, ""},
      {"a short detail", false, {header400, detalhe400.substr(0, 150), trailer400}, 0,
       "Linha 2 do arquivo de retorno com 150 caracteres, esperados 400."},
      {"a rejection whose reason is no number", false,
       {header400, ComCampos(detalhe400, {{87, "X1"}, {109, "02"}}), trailer400}, 0,
       "código \"X1\" nas posições 87 a 88 não é um número."},
      {"records of type 7 are details; the last line never is", false,
       {header400, ComCampos(detalhe400, {{1, "7"}}), Linha(400, {{1, "2"}}), detalhe400}, 1, ""},
  };
  for (const Caso& c : casos) {
    boleto.LeCedenteRetorno = c.le_cedente;
    boleto.Cedente().SetConta("45678901");
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(ExceptionMessage([&] { Ler400(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
  }
  // a refused change with its reason, and a blank reason that reads as no code
  boleto.LeCedenteRetorno = false;
  Ler400({header400, ComCampos(detalhe400, {{87, "08"}, {109, "99"}}), ComCampos(detalhe400, {{87, "08"}, {109, "03"}}),
          ComCampos(detalhe400, {{87, "  "}, {109, "04"}}), trailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  EXPECT_EQ(Lido(0).OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(Lido(0).MotivoRejeicaoComando().Count(), 0);  // 99 is outside the codes that carry a reason
  EXPECT_EQ(Lido(1).OcorrenciaOriginal().Tipo, toRetornoAbatimentoConcedido);
  ASSERT_EQ(Lido(1).MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(Lido(1).MotivoRejeicaoComando()[0], "08");
  EXPECT_EQ(Lido(1).DescricaoMotivoRejeicaoComando()[0], "");
  ASSERT_EQ(Lido(2).MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(Lido(2).MotivoRejeicaoComando()[0], "  ");
}

TEST_F(RetornoCaixaSicob, Cnab240Liquidation) {
  Ler240({header240, lote240, t240, u240, trailer_lote240, trailer240});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "8212345678");
  EXPECT_EQ(t.SeuNumero, "SEU1       ");
  EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "DOC1");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.ValorMoraJuros, 1.0);
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "02-Casas Lotéricas.");
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 7));
}

TEST_F(RetornoCaixaSicob, Cnab240FilesAndSegments) {
  struct Caso {
    const char* caso;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"a remittance header (1 at 143)", {ComCampos(header240, {{143, "1"}}), lote240, t240, trailer_lote240, trailer240},
       0, "RET.TXTnão é um arquivo de retorno do Caixa Economica Federal"},
      {"a title's T and U", {header240, lote240, t240, u240, trailer_lote240, trailer240}, 1, ""},
      {"headers and trailers only", {header240, lote240, trailer_lote240, trailer240}, 0, ""},
      {"a short segment T", {header240, lote240, t240.substr(0, 100), trailer_lote240, trailer240}, 0,
       "Linha 3 do arquivo de retorno com 100 caracteres, esperados 240."},
      {"another beneficiary", {header240, ComCampos(lote240, {{19, "011444777000161"}}), t240, trailer_lote240,
                               trailer240},
       0, "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!"},
      {"another account", {ComCampos(header240, {{63, "99999999"}}), lote240, t240, trailer_lote240, trailer240}, 0,
       "Agencia: 01234 \\ Conta: 99999999 do arquivo não correspondem aos dados do Cedente!"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(ExceptionMessage([&] { Ler240(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
  }
  // "00" is no reason; two blanks are a reason without text; a refusal has its text
  Ler240({header240, lote240, ComCampos(t240, {{214, "00"}}), u240, ComCampos(t240, {{214, "  "}}), u240,
          ComCampos(t240, {{16, "03"}, {214, "48"}}), u240, trailer_lote240, trailer240});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  EXPECT_EQ(Lido(0).MotivoRejeicaoComando().Count(), 0);
  ASSERT_EQ(Lido(1).MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(Lido(1).DescricaoMotivoRejeicaoComando()[0], "");
  EXPECT_EQ(Lido(2).OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(Lido(2).DescricaoMotivoRejeicaoComando()[0], "48-CEP inválido.");
}

// ---- tables -------------------------------------------------------------------------------------

TEST_F(CaixaSicob, OccurrenceMovementAndReasonTables) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 21, toRetornoLiquidado, "21", "21-Liquidação"},
      {c400, 99, toRetornoRegistroRecusado, "99", "99-Rejeição do Título"},
      {c400, 13, toTipoOcorrenciaNenhum, "", ""},
      {c240, 6, toRetornoLiquidado, "06", "06-Liquidação"},
      {c240, 53, toRetornoTituloDDARecusadoCIP, "53", "53-Título DDA recusado pela CIP"},
      {c240, 21, toTipoOcorrenciaNenhum, "", ""},
  });
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoTituloDDARecusadoCIP), "");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(32), toRemessaCancelarDesconto);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(toRemessaBaixar), "01");
  teste::VerificarMotivosNumericos(boleto, {
      {c240, toRetornoRegistroRecusado, 1, "01-Código do banco inválido"},
      {c240, toRetornoInstrucaoRejeitada, 9, "09-Nosso número duplicado."},
      {c400, toRetornoRegistroConfirmado, 77, "77-Código da remessa inválido"},
      {c240, toRetornoAlteracaoOutrosDadosRejeitada, 81,
       "81-Literal \xE2\x80\x98REMESSA-TESTE\xE2\x80\x99 válida somente para fase de testes."},
      {c240, toRetornoRegistroRecusado, 17, ""},
      {c240, toRetornoLiquidadoAposBaixaOuNaoRegistro, 10, "10-Comandada Cliente Arquivo."},
      {c240, toRetornoDebitoTarifas, 11, "11-Custas de Edital"},
      {c240, toRetornoDebitoTarifas, 12, ""},
      {c240, toRetornoTituloEmSer, 1, ""},
  });
  const std::string sessenta = boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 60);
  EXPECT_EQ(sessenta.rfind("60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n", 0), 0u);
  EXPECT_NE(sessenta.find("\r\n\xE2\x80\x9C" "Agência Cedente não cadastrada ou desativada\xE2\x80\x9D."),
            std::string::npos);
}

TEST_F(CaixaSicob, IdentificationOfTheBank) {
  EXPECT_EQ(boleto.Banco().Numero(), 104);
  EXPECT_EQ(boleto.Banco().Digito(), 0);
  EXPECT_EQ(boleto.Banco().Nome(), "Caixa Economica Federal");
  EXPECT_EQ(boleto.Banco().TamanhoAgencia(), 5);
  EXPECT_EQ(boleto.Banco().TamanhoConta(), 8);
  EXPECT_EQ(boleto.Banco().TamanhoCarteira(), 0);
}

}  // namespace
}  // namespace orvo::boleto
