// boleto/bancos/banco_sicoob_test.cpp — Sicoob: the nosso-número digit judged by an independent
// checker of the bank's weights 3, 1, 9, 7, the barcode and typed line judged by the interbank
// checker, the CNAB 400 and CNAB 240 remittances written to a real file and compared byte for byte
// with records laid out by hand, the return readers fed hand-made files, and the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/banco_sicoob.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// The bank's rule as published: agency (4), beneficiary code (10) and nosso número (7) side by
// side, each digit times the weight under it in 3197 3197..., the sum's remainder by 11 taken from
// 11; 10 and 11 give 0.
char ChecadorSicoob(const std::string& agencia, const std::string& codigo, const std::string& numero) {
  const auto zeros = [](const std::string& s, std::size_t n) { return std::string(n - s.size(), '0') + s; };
  const std::string base = zeros(agencia, 4) + zeros(codigo, 10) + zeros(numero, 7);
  const int pesos[] = {3, 1, 9, 7};
  int soma = 0;
  for (std::size_t i = 0; i < base.size(); ++i) soma += (base[i] - '0') * pesos[i % 4];
  const int digito = 11 - soma % 11;
  return static_cast<char>('0' + (digito >= 10 ? 0 : digito));
}

const std::string kMensagemCarteiraSicoob = "Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".";

class Sicoob : public ::testing::Test {
 protected:
  Sicoob() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBancoob);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("4321");
    c.AgenciaDigito = "5";
    c.CodigoCedente = "12345";
    c.SetConta("123456");
    c.ContaDigito = "7";
    c.Modalidade = "01";
    c.ResponEmissao = tbCliEmite;
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, carteira 1, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "1") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  std::vector<std::string> Gerar400() { return teste::GerarEmArquivo(boleto, 3, 400); }
  std::vector<std::string> Gerar240() {
    boleto.LayoutRemessa = c240;
    return teste::GerarEmArquivo(boleto, 3, 240);
  }
  TOrvoBoleto boleto;
};

TEST_F(Sicoob, NossoNumeroDigitByTheBanksWeights) {
  struct Caso {
    const char* agencia;
    const char* codigo;
    const char* numero;
    const char* digito;
  };
  const Caso casos[] = {
      {"4321", "12345", "28", "8"},
      {"4321", "12345", "27", "0"},  // remainder 0
      {"4321", "12345", "1", "0"},   // remainder 1
      {"3069", "84725", "1", "9"},
  };
  for (const Caso& c : casos) {
    boleto.Cedente().SetAgencia(c.agencia);
    boleto.Cedente().CodigoCedente = c.codigo;
    TOrvoTitulo& t = Titulo(c.numero);
    EXPECT_EQ(std::string(1, ChecadorSicoob(c.agencia, c.codigo, c.numero)), c.digito) << c.numero;
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), c.digito) << c.numero;
  }
  boleto.Cedente().SetAgencia("4321");
  boleto.Cedente().CodigoCedente = "12345";
  for (int i = 0; i < 3000; i += 7) {
    const std::string numero = std::to_string(i * 3331 % 9999991);
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(Titulo(numero)),
              std::string(1, ChecadorSicoob("4321", "12345", numero)))
        << numero;
  }
  EXPECT_EQ(DigitoNossoNumeroSicoob("3069", "84725", "0000001"), "9");
  EXPECT_THROW(DigitoNossoNumeroSicoob("43A1", "12345", "0000001"), EOrvoBoleto);
}

TEST_F(Sicoob, PrintedFieldsByMode) {
  TOrvoTitulo& t = Titulo("28");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "0000028-8");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "4321/1234-5");
  // the complete number: no digit, no hyphen, 8 digits
  boleto.Banco().SetLayoutVersaoArquivo(810);
  TOrvoTitulo& completo = Titulo("00000288");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(completo), "00000288");
  EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(completo), "");
  // the digit of the first six characters
  boleto.Banco().SetLayoutVersaoArquivo(-81);
  TOrvoTitulo& seis = Titulo("1234567");
  EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(seis), std::string(1, ChecadorSicoob("4321", "12345", "123456")));
  // the maximum follows the carteira
  boleto.Banco().SetLayoutVersaoArquivo(81);
  EXPECT_EQ(boleto.Banco().CalcularTamMaximoNossoNumero("9"), 9);
  EXPECT_EQ(boleto.Banco().CalcularTamMaximoNossoNumero("3"), 7);
  EXPECT_EQ(boleto.Banco().CalcularTamMaximoNossoNumero(""), 7);
  // a letter portfolio is the portfolio's error, never a width read from 0
  for (const char* carteira : {"X", "1A", "-1"})
    EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().CalcularTamMaximoNossoNumero(carteira); }),
              std::string("SICOOB: Carteira (") + carteira + ") não é um número")
        << carteira;
}

TEST_F(Sicoob, BarcodeByCarteira) {
  TOrvoTitulo& t = Titulo("28");
  t.SetVencimento(rtl::EncodeDate(2025, 3, 10));
  t.SetValorDocumento(150.00);
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras, "75694101600000150001432101001234500000288001");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 10));
  EXPECT_EQ(foundation::FiltrarDigitos(boleto.Banco().MontarLinhaDigitavel(barras, &t)),
            teste::LinhaDigitavelFebraban(barras));
  struct Caso {
    const char* caso;
    const char* carteira;
    const char* transmissao;
    int parcela;
    const char* campo;  // barcode positions 20 to 44
  };
  const Caso casos[] = {
      {"a parcel of 0 is the first", "1", "", 0, "1" "4321" "01" "0012345" "00000288" "001"},
      {"carteira 3, parcel 12", "3", "", 12, "3" "4321" "01" "0012345" "00000288" "012"},
      {"carteira 9 with the beneficiary code", "9", "", 1, "9" "4321" "000012345" "000000288" "01"},
      {"carteira 9 with the transmission code", "9", "777", 1, "9" "4321" "000000777" "000000288" "01"},
  };
  for (const Caso& c : casos) {
    boleto.Cedente().CodigoTransmissao = c.transmissao;
    TOrvoTitulo& titulo = Titulo("28", c.carteira);
    titulo.Parcela = c.parcela;
    const std::string b = boleto.Banco().MontarCodigoBarras(titulo);
    EXPECT_EQ(b.substr(19), c.campo) << c.caso;
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(b), "") << c.caso;
  }
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(Titulo("28", "2")); }), kMensagemCarteiraSicoob);
  // No modality given: simple collection, "01", in the bar code and at 107-108 of the CNAB 400
  // record; "00" is no modality of Sicoob's.
  boleto.Cedente().CodigoTransmissao.clear();
  boleto.Cedente().Modalidade.clear();
  TOrvoTitulo& sem_modalidade = Titulo("28", "1");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(sem_modalidade).substr(19), "1" "4321" "01" "0012345" "00000288" "001");
  boleto.ListadeBoletos().Clear();
  Titulo("28", "1");
  EXPECT_EQ(Pos(Gerar400()[1], 107, 2), "01");
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

std::string DetalheSicoob400(const std::string& mensagem, const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "4321" "5" "00123456" "7" "000000" "SEU28"},
                     {63, "000000000288" "01" "00"}, {86, "000" "0" "00000" "0" "000000"},
                     {106, "2" "01" "01" "DOC28"},
                     {121, "050325" "0000000015050" "756" "4321" "5" "01" "0" "010225" "00" "00" "000000"
                           "000000" "2" "000000" "0000000000000" "9" "000000000000" "0000000000000" "02"
                           "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {312, "CENTRO"}, {327, "70000000" "BRASILIA"}, {350, "DF" + mensagem},
                     {392, "00"}, {395, sequencia}});
}

TEST_F(Sicoob, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("28");
  t.Mensagem().Add(" Não receber após ");
  t.Mensagem().Add("30 dias do vencimento, protestar em seguida");
  const std::vector<std::string> linhas = Gerar400();
  // "COBRANÇA" is 8 characters: one Windows-1252 byte for the Ç
  const std::string header = Linha(400, {{1, "01REMESSA01" "COBRAN\xC7" "A"}, {27, "4321" "5" "000012345"},
                                         {68, "EMPRESA X" "756BANCOOBCED"}, {95, "100125" "0000003"},
                                         {395, "000001"}});
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], header);
  // the lines joined without separator and cut at 40; only ASCII letters are upper-cased
  EXPECT_EQ(linhas[1], DetalheSicoob400("N\xE3O RECEBER AP\xF3S30 DIAS DO VENCIMENTO, P", "000002"));
  EXPECT_EQ(linhas[2], Linha(400, {{1, "9"}, {395, "000003"}}));

  boleto.RemoveAcentosArqRemessa = true;
  const std::vector<std::string> sem_acentos = Gerar400();
  EXPECT_EQ(Pos(sem_acentos[0], 12, 8), "COBRANCA");
}

TEST_F(Sicoob, Cnab400DetailAsTheTitleAsks) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"species DMI written as its first two letters", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DMI"; }, 148, 2,
       "DM"},
      {"a parcel of 0 is the first", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Parcela = 0; }, 75, 2, "01"},
      {"interest and fine in ten-thousandths",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 1.5;
         t.PercentualMulta = 2;
       },
       161, 12, "015000" "020000"},
      {"a discount with its date",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorDesconto = 5;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       },
       174, 19, "010325" "0000000000500"},
      {"protest in 30 days", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(30); }, 392, 2, "30"},
      {"the bank issues, sent by the bank",
       [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().ResponEmissao = tbBancoEmite;
         t.CarteiraEnvio = tceBanco;
       },
       106, 1, "1"},
      {"a write-off", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, 2, "02"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().ResponEmissao = tbCliEmite;
    TOrvoTitulo& t = Titulo("28");
    c.preparar(boleto, t);
    const std::vector<std::string> linhas = Gerar400();
    ASSERT_EQ(linhas.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(linhas[1], c.pos, c.n), c.esperado) << c.caso;
  }
  // the beneficiary's name keeps its first 30 characters
  boleto.Cedente().Nome = "Comercio de Materiais de Construcao Ltda";
  EXPECT_EQ(Pos(Gerar400()[0], 47, 30), "COMERCIO DE MATERIAIS DE CONST");

  TOrvoTitulo& sem_carteira = Titulo("29");
  sem_carteira.SetCarteira("");
  rtl::TStringList remessa;
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().BancoClass().GerarRegistroTransacao400(sem_carteira, remessa); }),
            "Carteira Inválida.\r\n");
  TOrvoTitulo& longe = Titulo("30");
  longe.SetDiasDeProtesto(120);  // refused, not cut to "12"
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().BancoClass().GerarRegistroTransacao400(longe, remessa); })
                .find("DiasDeProtesto"),
            std::string::npos);
  EXPECT_EQ(remessa.Count(), 0);
}

// ---- CNAB 240 -----------------------------------------------------------------------------------

TEST_F(Sicoob, Cnab240FileByteForByte) {
  TOrvoTitulo& t = Titulo("28");
  t.Mensagem().Add("um");
  t.Mensagem().Add("dois");
  const std::vector<std::string> linhas = Gerar240();
  const std::string header = Linha(240, {{1, "75600000"}, {18, "2" "11222333000181"},
                                         {53, "0" "4321" "5" "000000123456" "7" "0" "Empresa x"}, {103, "SICOOB"},
                                         {143, "1" "10012025" "000000" "000003" "081" "00000"}});
  const std::string lote = Linha(240, {{1, "75600011R01" "  " "040" " " "2" "011222333000181"},
                                       {54, "0" "4321" "5" "000000123456" "7" " " "Empresa x"},
                                       {184, "00000003" "10012025" "00000000"}});
  const std::string p = Linha(
      240, {{1, "75600013" "00001" "P" " " "01" "0" "4321" "5" "000000123456" "7" " " "0000000288" "01" "01" "4"},
            {58, "1" "0" " " "2" "2" "DOC28"},
            {78, "05032025" "000000000015050" "00000" " " "02" "N" "01022025" "0" "00000000" "000000000000000" "0"
                 "00000000" "000000000000000" "000000000000000" "000000000000000" "SEU28"},
            {221, "3" "00" "0" "   " "09" "0000000000"}});
  const std::string q = Linha(240, {{1, "75600013" "00002" "Q" " " "01" "2" "011444777000161" "Cliente Ltda"},
                                    {74, "Rua A 10 Sala 2"}, {114, "Centro"}, {129, "70000000" "Brasilia"},
                                    {152, "DF" "0" "000000000000000"}, {210, "000"}});
  const std::string r = Linha(240, {{1, "75600013" "00003" "R" " " "01" "0" "00000000" "000000000000000" "0"
                                        "00000000" "000000000000000" "0" "00000000" "000000000000000"},
                                    {200, "00000000" "000" "00000"}, {217, "000000000000"}, {231, "0"}});
  const std::string s = Linha(240, {{1, "75600013" "00004" "S" " " "01" "3" "umdois"}});
  const std::string trailer_lote =
      Linha(240, {{1, "75600015"}, {18, "000006" "000001" "00000000000015050" + std::string(69, '0')}});
  const std::string trailer = Linha(240, {{1, "75699999"}, {18, "000001" "000008" "000000"}});
  teste::EsperarLinhas(linhas, {header, lote, p, q, r, s, trailer_lote, trailer});
}

TEST_F(Sicoob, Cnab240CountsRestartWithEachRemittance) {
  Titulo("28");
  Titulo("29").SetValorDocumento(49.49);
  for (int vez = 0; vez < 2; ++vez) {  // the same object writes two files in a row
    const std::vector<std::string> linhas = Gerar240();
    ASSERT_EQ(linhas.size(), 12u);
    std::vector<std::string> sequencias;
    for (std::size_t i = 2; i < 10; ++i) sequencias.push_back(Pos(linhas[i], 9, 6));
    EXPECT_EQ(sequencias, (std::vector<std::string>{"00001P", "00002Q", "00003R", "00004S", "00005P", "00006Q",
                                                     "00007R", "00008S"}));
    EXPECT_EQ(Pos(linhas[10], 18, 29), "000010" "000002" "00000000000019999");
    EXPECT_EQ(Pos(linhas[11], 18, 12), "000001" "000012");
  }
}

TEST_F(Sicoob, Cnab240SegmentsAsTheTitleAsks) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int segmento;  // 0 P, 1 Q, 2 R, 3 S
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"version 810 is written as 081, the number without digit",
       [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Banco().SetLayoutVersaoArquivo(810);
         t.SetNossoNumero("288");
       },
       0, 38, 10, "0000000288"},
      {"a number of zeros is written as it is", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetNossoNumero("0"); }, 0, 38, 10,
       "0000000000"},
      {"carteira 9 is written as 1", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("9"); }, 0, 58, 1, "1"},
      {"a CEP with its hyphen keeps all its digits", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "70040-900"; },
       1, 129, 8, "70040900"},
      {"a payer of 11 digits is a person",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().CNPJCPF = "123.456.789-09";
         t.Sacado().Pessoa = pJuridica;
       },
       1, 18, 16, "1" "000012345678909"},
      {"negativation without days", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CodigoNegativacao = cnNegativar; }, 0, 221, 3,
       "300"},
      {"protest in 5 working days",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.CodigoNegativacao = cnProtestarUteis;
         t.SetDiasDeProtesto(5);
       },
       0, 221, 3, "205"},
      {"interest code given without interest",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCodigoMora("2"); }, 0, 118, 24, "0" "00000000" "000000000000000"},
      {"interest of 1.5 a day",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 1.5;
         t.CodigoMoraJuros = cjValorDia;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       },
       0, 118, 24, "1" "06032025" "000000000000150"},
      {"a fine of 2 percent from the next day",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = rtl::EncodeDate(2025, 3, 6);
       },
       2, 66, 24, "2" "06032025" "000000000000200"},
      {"a message of 90 characters in three pieces",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add(std::string(40, 'a') + std::string(40, 'b') + "0123456789"); },
       3, 19, 200, ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Banco().SetLayoutVersaoArquivo(81);
    TOrvoTitulo& t = Titulo("28");
    c.preparar(boleto, t);
    const std::vector<std::string> linhas = Gerar240();
    ASSERT_EQ(linhas.size(), 8u) << c.caso;
    std::string esperado = c.esperado;
    if (c.segmento == 3) esperado = std::string(40, 'a') + std::string(40, 'b') + "0123456789";
    esperado.resize(static_cast<std::size_t>(c.n), ' ');
    EXPECT_EQ(Pos(linhas[2 + static_cast<std::size_t>(c.segmento)], c.pos, c.n), esperado) << c.caso;
    if (std::string(c.caso).rfind("version 810", 0) == 0) {
      EXPECT_EQ(Pos(linhas[0], 164, 3), "081");
    }
  }
  boleto.Banco().SetLayoutVersaoArquivo(-81);
  EXPECT_EQ(Pos(Gerar240()[0], 164, 3), "081");
  // protest days over 99 are refused, naming the field, not cut to their first two digits
  boleto.Banco().SetLayoutVersaoArquivo(81);
  boleto.ListadeBoletos().Clear();
  Titulo("28").SetDiasDeProtesto(120);
  boleto.LayoutRemessa = c240;
  const std::string erro = ExceptionMessage([&] { boleto.Banco().BancoClass().GerarRegistroTransacao240(*boleto.ListadeBoletos().GetObject(0)); });
  EXPECT_NE(erro.find("DiasDeProtesto"), std::string::npos) << erro;
}

// ---- returns ------------------------------------------------------------------------------------

class RetornoSicoob : public Sicoob {
 protected:
  void Ler(const std::vector<std::string>& linhas, TOrvoLayoutRemessa layout) {
    boleto.LayoutRemessa = layout;
    rtl::TStringList retorno;
    for (const std::string& l : linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    if (layout == c240)
      boleto.Banco().BancoClass().LerRetorno240(retorno);
    else
      boleto.Banco().BancoClass().LerRetorno400(retorno);
  }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }

  const std::string header400 = Linha(400, {{1, "02RETORNO01COBRANCA"}, {32, "00012345"}, {47, "EMPRESA X"},
                                            {77, "756BANCOOBCED"}, {95, "100125" "0000007"}});
  const std::string detalhe400 = Linha(400, {{1, "1" "02" "11222333000181" "4321" "0" "00123456" "7"},
                                             {38, "SEU28"}, {67, "0000028" "8"}, {107, "01" "06" "060325" "DOC28"},
                                             {147, "050325" "0000000015050"}, {176, "070325" "0000250"},
                                             {254, "0000000015150" "0000000000050"}});
  const std::string trailer400 = Linha(400, {{1, "9"}});

  const std::string header240 = Linha(240, {{1, "75600000"}, {18, "2" "11222333000181"},
                                            {53, "04321" "0" "000000123456" "7"}, {73, "EMPRESA X"},
                                            {144, "10012025"}, {158, "000009"}});
  const std::string lote240 = Linha(240, {{1, "75600011T01"}, {18, "2" "011222333000181"}, {200, "11012025"}});
  static std::string T240(const std::string& numero, const std::string& valor) {
    return Linha(240, {{1, "75600013" "00001" "T" " " "06"}, {40, numero}, {58, "1" "DOC" + numero},
                       {74, "05032025" + valor}, {106, "SEU" + numero}, {133, "2" "011444777000161" "CLIENTE LTDA"},
                       {199, "000000000000250" "01" "00"}});
  }
  const std::string u240 = Linha(240, {{1, "75600013" "00002" "U" " " "06" "000000000000100"},
                                       {78, "000000000015050" "000000000015150"}, {138, "06032025" "07032025"}});
  const std::string w240 = Linha(240, {{1, "75600013" "00003" "W" " " "06"}, {29, "AB"}});
  const std::string trailer_lote240 = Linha(240, {{1, "75600015"}});
  const std::string trailer240 = Linha(240, {{1, "75699999"}});
};

TEST_F(RetornoSicoob, Cnab400Liquidation) {
  Ler({header400, detalhe400, trailer400}, c400);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.Carteira(), "1");
  EXPECT_EQ(t.NossoNumero(), "0000028");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.ValorMoraJuros, 0.5);
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 6));

  // read whole: the number with its digit
  boleto.LerNossoNumeroCompleto = true;
  Ler({header400, detalhe400, trailer400}, c400);
  EXPECT_EQ(Lido(0).NossoNumero(), "00000288");
}

TEST_F(RetornoSicoob, Cnab400FilesAndCodes) {
  struct Caso {
    const char* caso;
    bool le_cedente;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"not a return file", false, {ComCampos(header400, {{1, "01REMESSA"}}), detalhe400, trailer400}, 0,
       "RET.TXTnão é um arquivo de retorno do SICOOB"},
      {"header and trailer only", false, {header400, trailer400}, 0, ""},
      {"a short detail", false, {header400, detalhe400.substr(0, 200), trailer400}, 0,
       "Linha 2 do arquivo de retorno com 200 caracteres, esperados 400."},
      {"codes 22, 96 and 97 and lines of other kinds", false,
       {header400, ComCampos(detalhe400, {{109, "22"}}), Linha(400, {{1, "5"}}), ComCampos(detalhe400, {{109, "96"}}),
        ComCampos(detalhe400, {{109, "97"}}), trailer400},
       3, ""},
      {"the beneficiary taken from the file", true, {header400, detalhe400, trailer400}, 1, ""},
  };
  for (const Caso& c : casos) {
    boleto.LeCedenteRetorno = c.le_cedente;
    boleto.ListadeBoletos().Clear();
    for (const int versao : {81, 810}) {
      boleto.Banco().SetLayoutVersaoArquivo(versao);
      const int maximo = boleto.Banco().TamanhoMaximoNossoNum();
      EXPECT_EQ(ExceptionMessage([&] { Ler(c.linhas, c400); }), c.mensagem) << c.caso;
      EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
      // the mode and the maximum are the layout's own again, after a read and after a failure
      EXPECT_EQ(boleto.Banco().LayoutVersaoArquivo(), versao) << c.caso;
      EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), maximo) << c.caso;
    }
  }
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "00012345");
  EXPECT_EQ(boleto.Cedente().Nome, "EMPRESA X");
  // codes 22, 96 and 97 have texts but read as other occurrences
  boleto.LeCedenteRetorno = false;
  Ler({header400, ComCampos(detalhe400, {{109, "22"}}), ComCampos(detalhe400, {{109, "96"}}),
       ComCampos(detalhe400, {{109, "97"}}), trailer400},
      c400);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lido(i).OcorrenciaOriginal().Tipo, toRetornoOutrasOcorrencias) << i;
}

TEST_F(RetornoSicoob, Cnab240ThreeLiquidations) {
  Ler({header240, lote240, T240("0000028", "000000000015050"), u240, w240, T240("0000029", "000000000004949"), u240,
       T240("0000030", "000000000000100"), u240, trailer_lote240, trailer240},
      c240);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  struct Caso {
    const char* numero;
    Currency valor;
  };
  const Caso casos[] = {{"0000028", Currency(150.50)}, {"0000029", Currency(49.49)}, {"0000030", Currency(1.00)}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Lido(i).NossoNumero(), casos[i].numero);
    EXPECT_EQ(Lido(i).ValorDocumento(), casos[i].valor);
    EXPECT_EQ(Lido(i).Vencimento(), rtl::EncodeDate(2025, 3, 5));
    EXPECT_EQ(Lido(i).OcorrenciaOriginal().Tipo, toRetornoLiquidado);
    EXPECT_EQ(Lido(i).Sacado().Pessoa, pJuridica);
    EXPECT_EQ(Lido(i).CodigoLiquidacao, "01");
  }
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.SeuNumero, "SEU0000028");
  EXPECT_EQ(t.ValorPago, Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.ValorMoraJuros, 1.0);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  // reason "01" of the T (a "00" adds nothing), then the W's "AB", which is no number
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "01");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "Por Saldo");
  EXPECT_EQ(t.MotivoRejeicaoComando()[1], "AB");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "") << "a letter reason is not the reason 00";
  EXPECT_EQ(Lido(1).MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 1, 11));
  EXPECT_EQ(boleto.Banco().LayoutVersaoArquivo(), 81);
}

TEST_F(RetornoSicoob, Cnab240FilesOfAnotherBeneficiary) {
  struct Caso {
    const char* caso;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const std::string t = T240("0000028", "000000000015050");
  const Caso casos[] = {
      {"another bank", {ComCampos(header240, {{1, "341"}}), lote240, t, trailer_lote240, trailer240}, 0,
       "RET.TXTnão é um arquivo de retorno do SICOOB"},
      {"another company", {header240, ComCampos(lote240, {{19, "011444777000161"}}), t, trailer_lote240, trailer240}, 0,
       "CNPJ\\CPF do arquivo inválido"},
      {"another agency", {ComCampos(header240, {{53, "01234"}}), lote240, t, trailer_lote240, trailer240}, 0,
       "Agencia do arquivo 01234 inválida, config 4321"},
      {"another account", {ComCampos(header240, {{59, "000000654321"}}), lote240, t, trailer_lote240, trailer240}, 0,
       "Conta do arquivo 000000654321 inválida, config 0000001234567"},
      {"headers and trailers only", {header240, lote240, trailer_lote240, trailer240}, 0, ""},
      {"a short segment T", {header240, lote240, t.substr(0, 120), trailer_lote240, trailer240}, 0,
       "Linha 3 do arquivo de retorno com 120 caracteres, esperados 240."},
      {"a W before any T is ignored", {header240, lote240, w240, t, u240, trailer_lote240, trailer240}, 1, ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(ExceptionMessage([&] { Ler(c.linhas, c240); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
  }
  EXPECT_EQ(Lido(0).MotivoRejeicaoComando().Count(), 1);
  // read as the file says
  boleto.LeCedenteRetorno = true;
  Ler({header240, ComCampos(lote240, {{19, "011444777000161"}}), t, u240, trailer_lote240, trailer240}, c240);
  EXPECT_EQ(foundation::FiltrarDigitos(boleto.Cedente().CNPJCPF()), "11444777000161");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

// ---- tables -------------------------------------------------------------------------------------

TEST_F(Sicoob, OccurrenceAndReasonTables) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 6, toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
      {c240, 9, toRetornoBaixaSimples, "09", "09-BAIXA DE TÍTULO"},
      {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
      {c400, 21, toRetornoRecebimentoInstrucaoProtestar, "19", "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
      {c400, 22, toRetornoOutrasOcorrencias, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
      {c400, 96, toRetornoOutrasOcorrencias, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
      {c240, 97, toRetornoOutrasOcorrencias, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
      {c400, 98, toRetornoProtestado, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
      {c400, 53, toRetornoTarifaMensalBaixasBancosCorrespCarteira, "53", "53-TÍTULO DDA RECUSADO PELO CIP"},
  });
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoBaixaTransferenciaParaDesconto), "07");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoBaixaTransferenciaParaDesconto), "");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoDebitoEmConta), "20");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
  // both layouts share the reasons
  teste::VerificarMotivosNumericos(boleto, {
      {c400, toRetornoRegistroRecusado, 0, "Outros Motivos"},
      {c400, toRetornoRegistroConfirmado, 8, "Nosso Número Inválido"},
      {c400, toRetornoInstrucaoRejeitada, 90, "90 - Outros Motivos"},
      {c400, toRetornoAlteracaoDadosRejeitados, 105, "Registro Rejeitado – Título já Liquidado"},
      {c400, toRetornoRegistroRecusado, 205, "Valor Mínimo/Percentual Inválido"},
      {c240, toRetornoLiquidado, 33, "Liquidação na Internet (Home banking)"},
      {c400, toRetornoBaixaSimples, 20, "20 - Outros Motivos"},
      {c400, toRetornoDebitoTarifas, 20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
      {c240, toRetornoTituloEmSer, 1, ""}
  });
}

TEST_F(Sicoob, BothCollectionKindsAreThisBank) {
  for (TOrvoTipoCobranca tipo : {cobBancoob, cobBancoSicoob}) {
    TOrvoBoleto outro;
    outro.Banco().SetTipoCobranca(tipo);
    EXPECT_NE(dynamic_cast<TOrvoBancoSicoob*>(&outro.Banco().BancoClass()), nullptr);
    EXPECT_EQ(outro.Banco().Numero(), 756);
    EXPECT_EQ(outro.Banco().Nome(), "SICOOB");
    EXPECT_EQ(outro.Banco().TamanhoConta(), 12);
    EXPECT_EQ(outro.Banco().LayoutVersaoArquivo(), 81);
    EXPECT_EQ(outro.Banco().LayoutVersaoLote(), 40);
    EXPECT_EQ(outro.Banco().CodigosMoraAceitos(), "0123");
  }
}

}  // namespace
}  // namespace orvo::boleto
