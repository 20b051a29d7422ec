// boleto/bancos/banco_santander_test.cpp — Santander: the nosso-número digit judged by an
// independent modulo-11 checker, the barcode and typed line judged by the interbank checker, the
// CNAB 400 and CNAB 240 remittances written to a real file and compared byte for byte with records
// laid out by hand, the return readers of both layouts fed hand-made files, and the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/banco_santander.h"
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

// The bank's modulo 11 as published: weights 2 to 9 from the rightmost digit, starting again at
// 2; the digit is 11 minus the remainder, and remainders 0 and 1 give 0.
char DigitoSantander(const std::string& digitos) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto <= 1 ? 0 : 11 - resto));
}

class Santander : public ::testing::Test {
 protected:
  Santander() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobSantander);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("123456789");
    c.ContaDigito = "0";
    c.CodigoCedente = "1234567";
    c.CodigoTransmissao = "123456789012345";
    c.Modalidade = "101";
    c.ResponEmissao = tbCliEmite;
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, carteira 101, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "101") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoBancoSantander& Banco() { return dynamic_cast<TOrvoBancoSantander&>(boleto.Banco().BancoClass()); }
  std::vector<std::string> Gerar400() { return teste::GerarEmArquivo(boleto, 3, 400); }
  std::vector<std::string> Gerar240() {
    boleto.LayoutRemessa = c240;
    return teste::GerarEmArquivo(boleto, 3, 240);
  }
  TOrvoBoleto boleto;
};

TEST_F(Santander, NossoNumeroDigitAndBarcode) {
  TOrvoTitulo& t = Titulo("789");
  t.SetVencimento(rtl::EncodeDate(2025, 3, 10));
  t.SetValorDocumento(150.00);
  EXPECT_EQ(DigitoSantander("0000789"), '7');
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "000000000789 7");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras, "03391101600000150009123456700000000078970101");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  EXPECT_EQ(barras.substr(19), std::string("9" "1234567" "000000000789") + DigitoSantander("0000789") + "0" "101");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 10));
  EXPECT_EQ(foundation::FiltrarDigitos(boleto.Banco().MontarLinhaDigitavel(barras, &t)),
            teste::LinhaDigitavelFebraban(barras));
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "1234-5/1234567");

  boleto.Configuracoes().WebService().VersaoDF = "V1";  // no digit: a leading zero and 12 digits
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "000000000789");
  const std::string sem_digito = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(sem_digito.substr(19), "9" "1234567" "0000000000789" "0" "101");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(sem_digito), "");
}

TEST_F(Santander, DigitBaseFollowsTheLayout) {
  // CNAB 400 weighs the last 7 digits, CNAB 240 all 12: numbers differing only in their first five
  // digits share a digit under CNAB 400 alone.
  const char* numeros[] = {"123450000789", "987650000789", "1", "5", "27", "999999999999", "100000000000"};
  for (const char* numero : numeros) {
    TOrvoTitulo& t = Titulo(numero);
    const std::string doze = t.NossoNumero();
    boleto.LayoutRemessa = c400;
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), std::string(1, DigitoSantander(doze.substr(5)))) << numero;
    boleto.LayoutRemessa = c240;
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), std::string(1, DigitoSantander(doze))) << numero;
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  }
  boleto.LayoutRemessa = c240;
  EXPECT_NE(boleto.Banco().CalcularDigitoVerificador(Titulo("123450000789")),
            boleto.Banco().CalcularDigitoVerificador(Titulo("987650000789")));
}

// The carteira defaults a caller may rely on: they change the title once and stay.
TEST_F(Santander, CarteiraDefaultsStayOnTheTitle) {
  struct Caso {
    const char* carteira;
    const char* depois;
  };
  for (const Caso& c : {Caso{"4", "102"}, Caso{"5", "101"}, Caso{"6", "201"}, Caso{"101", "101"}, Caso{"7", "007"}}) {
    TOrvoTitulo& t = Titulo("1", c.carteira);
    const std::string primeira = boleto.Banco().MontarCampoNossoNumero(t);
    EXPECT_EQ(t.Carteira(), c.depois) << c.carteira;
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), primeira) << c.carteira;
    EXPECT_EQ(t.Carteira(), c.depois) << c.carteira;
  }
  struct CasoRemessa {
    const char* carteira;
    TOrvoResponEmissao emissao;
    const char* codigo;
    const char* agencia;
  };
  const CasoRemessa casos[] = {
      {"005", tbBancoEmite, "1", "00000"}, {"005", tbCliEmite, "5", "12345"}, {"101", tbBancoEmite, "1", "00000"},
      {"201", tbCliEmite, "6", "00000"},   {"004", tbCliEmite, "4", "00000"}, {"008", tbCliEmite, "0", "00000"},
  };
  for (const CasoRemessa& c : casos) {
    boleto.Cedente().ResponEmissao = c.emissao;
    TOrvoTitulo& t = Titulo("1", c.carteira);
    EXPECT_EQ(Banco().DefineCodigoCarteiraRemessa(t), c.codigo) << c.carteira;
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    EXPECT_EQ(Pos(remessa[0], 108, 1) + Pos(remessa[0], 143, 5), std::string(c.codigo) + c.agencia) << c.carteira;
  }
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

const std::string kHeaderSantander400 = Linha(400, {{1, "01REMESSA01" "COBRANCA"}, {27, "00000123456789012345" "EMPRESA X"},
                                           {77, "033" "SANTANDER"}, {95, "100125" "0000000000000000"},
                                           {392, "000" "000001"}});

// The detail of title 789 as laid out from the record's positions.
std::string DetalheSantander400(const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "12345678901234500000" "SEU789"},
                     {63, "0000789" "7" "000000" " " "0" "0000" "00" "0000000000000"},
                     {102, "000000" "5" "01" "DOC789"},
                     {121, "050325" "0000000015050" "033" "12345" "01" "N" "010225" "00" "00" "0000000000000"
                           "000000" "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161"
                           "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "70000000" "BRASILIA"}, {350, "DF"},
                     {382, " I" "9" "0"}, {392, "00"}, {395, sequencia}});
}

std::string MensagemSantander400(const std::string& l1, const std::string& l2, const std::string& l3,
                        const std::string& sequencia) {
  return Linha(400, {{1, "2"}, {18, "00000123456789012345"}, {48, "01" + l1}, {100, "02" + l2}, {152, "02" + l3},
                     {383, "I" "9" "0"}, {395, sequencia}});
}

TEST_F(Santander, Cnab400FileByteForByte) {
  Titulo("789");
  const std::vector<std::string> linhas = Gerar400();
  const std::string trailer = Linha(400, {{1, "9" "000004" "0000000015050" + std::string(374, '0') + "000004"}});
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], kHeaderSantander400);
  EXPECT_EQ(linhas[1], DetalheSantander400("000002"));
  EXPECT_EQ(linhas[2], MensagemSantander400("", "", "", "000003"));
  EXPECT_EQ(linhas[3], trailer);
}

TEST_F(Santander, Cnab400RecordsOfATitle) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    std::vector<std::string> tipos;  // first character of each line, header and trailer included
  };
  const Caso casos[] = {
      {"no PIX key, no message", [](TOrvoBoleto&, TOrvoTitulo&) {}, {"0", "1", "2", "9"}},
      {"a PIX key without message",
       [](TOrvoBoleto& b, TOrvoTitulo&) {
         b.Cedente().PIX().TipoChavePIX = tchCNPJ;
         b.Cedente().PIX().Chave = "11222333000181";
       },
       {"0", "1", "8", "2", "9"}},
      {"seven message lines: two records, the seventh line left out",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         for (const char* m : {"m1", "m2", "m3", "m4", "m5", "m6", "m7"}) t.Mensagem().Add(m);
       },
       {"0", "1", "2", "2", "9"}},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().PIX().TipoChavePIX = tchNenhuma;
    c.preparar(boleto, Titulo("789"));
    const std::vector<std::string> linhas = Gerar400();
    std::vector<std::string> tipos;
    for (const std::string& l : linhas) tipos.push_back(l.substr(0, 1));
    EXPECT_EQ(tipos, c.tipos) << c.caso;
    for (std::size_t i = 0; i < linhas.size(); ++i)
      EXPECT_EQ(Pos(linhas[i], 395, 6), foundation::InteiroComZeros(static_cast<int64_t>(i) + 1, 6)) << c.caso;
  }
  // the last case: lines 1-3 and 4-6, upper-cased
  const std::vector<std::string> linhas = Gerar400();
  EXPECT_EQ(linhas[2], MensagemSantander400("M1", "M2", "M3", "000003"));
  EXPECT_EQ(linhas[3], MensagemSantander400("M4", "M5", "M6", "000004"));
}

TEST_F(Santander, Cnab400FineProtestAndTotal) {
  TOrvoTitulo& t = Titulo("789");
  t.PercentualMulta = 2.5;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  t.SetDataProtesto(t.Vencimento() + 10);
  TOrvoTitulo& segundo = Titulo("790");
  segundo.SetValorDocumento(49.49);
  segundo.Instrucao1 = "02";
  segundo.SetDataProtesto(segundo.Vencimento() + 5);
  const std::vector<std::string> linhas = Gerar400();
  ASSERT_EQ(linhas.size(), 6u);
  EXPECT_EQ(Pos(linhas[1], 78, 5), "4" "0250");
  EXPECT_EQ(Pos(linhas[1], 102, 6), "060325");
  EXPECT_EQ(Pos(linhas[1], 157, 4), "06" "00");
  EXPECT_EQ(Pos(linhas[1], 392, 2), "10");
  EXPECT_EQ(t.Instrucao1, "06");
  EXPECT_EQ(Pos(linhas[3], 157, 4), "02" "06");
  EXPECT_EQ(segundo.Instrucao2, "06");
  // the total of the faces, 150.50 + 49.49, and the last sequence plus one
  EXPECT_EQ(Pos(linhas[5], 1, 20), "9" "000006" "0000000019999");
  // writing again gives the same file: the instructions are not moved a second time, and the
  // header starts the total afresh
  EXPECT_EQ(Gerar400(), linhas);
  // a protest too far for its two digits is refused, not cut
  t.SetDataProtesto(t.Vencimento() + 120);
  rtl::TStringList remessa;
  EXPECT_NE(ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); }).find("DiasDeProtesto"),
            std::string::npos);
  EXPECT_EQ(remessa.Count(), 0);
}

TEST_F(Santander, PixRecordOfEveryPaymentKind) {
  boleto.Cedente().PIX().TipoChavePIX = tchEmail;
  boleto.Cedente().PIX().Chave = "pix@empresa.com.br";
  struct Caso {
    TTipo_Pagamento tipo;
    const char* codigo;
  };
  for (const Caso& c : {Caso{tpAceita_Qualquer_Valor, "01"}, Caso{tpAceita_Valores_entre_Minimo_Maximo, "02"},
                        Caso{tpNao_Aceita_Valor_Divergente, "03"}, Caso{tpSomente_Valor_Minimo, "04"}}) {
    TOrvoTitulo& t = Titulo("789");
    t.TipoPagamento = c.tipo;
    t.QtdeParcelas = 2;
    t.QrCode().emv = "000201";  // a charge of its own, so the transaction id is the title's
    t.QrCode().txId = "TX1";
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 3);
    EXPECT_EQ(remessa[1], Linha(400, {{1, "8" + std::string(c.codigo) + "02" "2" "0000000015050" "00000"
                                               "0000000015050" "00000" "4" "PIX@EMPRESA.COM.BR"},
                                      {121, "TX1"}, {395, "000002"}}))
        << c.codigo;
  }
}

// ---- CNAB 240 -----------------------------------------------------------------------------------

TEST_F(Santander, Cnab240FileByteForByte) {
  TOrvoTitulo& t = Titulo("789");
  t.PercentualMulta = 2;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  for (const char* m : {"um", "dois", "tres"}) t.Mensagem().Add(m);
  const std::vector<std::string> linhas = Gerar240();
  const std::string header = Linha(240, {{1, "03300000"}, {17, "2" "011222333000181" "123456789012345"},
                                         {73, "Empresa x"}, {103, "BANCO SANTANDER"},
                                         {143, "1" "10012025"}, {158, "000003" "040"}});
  const std::string lote = Linha(240, {{1, "03300011R01" "  " "030" " " "2" "011222333000181"},
                                       {54, "123456789012345"}, {74, "Empresa x"}, {184, "00000003" "10012025"}});
  const std::string p = Linha(
      240, {{1, "03300013" "00001" "P" " " "01" "1234" "5" "1234567890" "1234567890" "  " "0000000007897" "1" "2" "1"},
            {63, "DOC789"},
            {78, "05032025" "000000000015050" "00000" " " "02" "N" "01022025" "3" "00000000" "000000000000000"
                 "0" "00000000" "000000000000000" "000000000000000" "000000000000000" "SEU789"},
            {221, "0002" "0" "00" "00"}});
  const std::string q = Linha(240, {{1, "03300013" "00002" "Q" " " "01" "2" "011444777000161" "Cliente Ltda"},
                                    {74, "Rua A 10 Sala 2"}, {114, "Centro"}, {129, "70000" "000" "Brasilia"},
                                    {152, "DF" "1" "000000000000000"}, {210, "000000000000"}});
  const std::string r = Linha(240, {{1, "03300013" "00003" "R" " " "01" "0" "00000000" "000000000000000" "0"
                                        "00000000" "000000000000000" "2" "06032025" "000000000000200"},
                                    {100, "um"}, {140, "dois"}});
  const std::string s = Linha(240, {{1, "03300013" "00004" "S" " " "01" "2" "tres"}});
  const std::string trailer_lote = Linha(240, {{1, "03300015"}, {18, "000006"}});
  const std::string trailer = Linha(240, {{1, "03399999"}, {18, "000001" "000008"}});
  teste::EsperarLinhas(linhas, {header, lote, p, q, r, s, trailer_lote, trailer});
}

TEST_F(Santander, Cnab240SegmentsNumberedByOneRunningCount) {
  // A title with a fine (P Q R S), one without (P Q S), a write-off (P alone) and one with a PIX
  // key (P Q Y S): the numbers run on and the trailers count what was written.
  Titulo("1").PercentualMulta = 2;
  Titulo("2");
  Titulo("3").OcorrenciaOriginal().Tipo = toRemessaBaixar;
  const std::vector<std::string> antes_do_pix = Gerar240();
  std::vector<std::string> segmentos;
  for (std::size_t i = 2; i + 2 < antes_do_pix.size(); ++i) segmentos.push_back(Pos(antes_do_pix[i], 9, 6));
  EXPECT_EQ(segmentos, (std::vector<std::string>{"00001P", "00002Q", "00003R", "00004S", "00005P", "00006Q",
                                                  "00007S", "00008P"}));
  EXPECT_EQ(Pos(antes_do_pix[antes_do_pix.size() - 2], 18, 6), "000010");
  EXPECT_EQ(Pos(antes_do_pix.back(), 18, 12), "000001" "000012");

  boleto.Cedente().PIX().TipoChavePIX = tchAleatoria;
  boleto.Cedente().PIX().Chave = "9d36b84f-c70b-478f-b95c-12729b90ca25";
  TOrvoTitulo& quarto = Titulo("4");
  quarto.QrCode().emv = "000201";
  quarto.QrCode().txId = "TX4";
  const std::vector<std::string> linhas = Gerar240();  // a second file starts again at 1
  // 1P 2Q 3R 4Y 5S, 6P 7Q 8Y 9S, 10P, 11P 12Q 13Y 14S
  ASSERT_EQ(linhas.size(), 18u);
  EXPECT_EQ(Pos(linhas[2], 9, 6), "00001P");
  EXPECT_EQ(Pos(linhas[5], 9, 6), "00004Y");
  EXPECT_EQ(Pos(linhas[11], 9, 6), "00010P");
  EXPECT_EQ(linhas[14], Linha(240, {{1, "03300013" "00013" "Y" " " "01" "03"},
                                    {81, "5" "9d36b84f-c70b-478f-b95c-12729b90ca25"}, {159, "TX4"}}));
  EXPECT_EQ(Pos(linhas[15], 9, 6), "00014S");
  EXPECT_EQ(Pos(linhas[16], 18, 6), "000016");
  EXPECT_EQ(Pos(linhas[17], 24, 6), "000018");
}

TEST_F(Santander, Cnab240TitleFieldsAndRefusals) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoTitulo&);
    int pos, n;
    const char* esperado;  // in segment P; empty: the message expected
    const char* mensagem;
  };
  const Caso casos[] = {
      {"a species outside both lists", [](TOrvoTitulo& t) { t.EspecieDoc = "XX"; }, 0, 0, "",
       "Espécie de documento informada incorretamente!"},
      {"write-off code 4", [](TOrvoTitulo& t) { t.Instrucao2 = "4"; }, 0, 0, "",
       "Código de Baixa/Devolução informado incorretamente!"},
      {"species BCC: no due date", [](TOrvoTitulo& t) { t.EspecieDoc = "BCC"; }, 78, 8, "00000000", ""},
      {"a species code passes as it is", [](TOrvoTitulo& t) { t.EspecieDoc = "97"; }, 107, 2, "97", ""},
      {"protest in 15 working days, write-off in 30",
       [](TOrvoTitulo& t) {
         t.SetDataProtesto(t.Vencimento() + 20);
         t.SetDiasDeProtesto(15);
         t.SetTipoDiasProtesto(diUteis);
         t.Instrucao2 = " 1 ";
         t.DataBaixa = t.Vencimento() + 30;
       },
       221, 7, "2151" "0" "30", ""},
      {"interest of 1.5 a day from the next day",
       [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 1.5;
         t.CodigoMoraJuros = cjValorDia;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       },
       118, 24, "1" "06032025" "000000000000150", ""},
      {"interest code without interest", [](TOrvoTitulo& t) { t.SetCodigoMora("1"); }, 118, 24,
       "3" "00000000" "000000000000000", ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("789");
    c.preparar(t);
    boleto.LayoutRemessa = c240;
    std::string texto;
    EXPECT_EQ(ExceptionMessage([&] { texto = Banco().GerarRegistroTransacao240(t); }), c.mensagem) << c.caso;
    if (*c.mensagem) {
      EXPECT_EQ(texto, "") << c.caso;
      continue;
    }
    EXPECT_EQ(Pos(texto, c.pos, c.n), c.esperado) << c.caso;
  }
  // movement "02": segment P alone
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& baixa = Titulo("789");
  baixa.OcorrenciaOriginal().Tipo = toRemessaBaixar;
  Banco().GerarRegistroHeader240(1);
  const std::string texto = Banco().GerarRegistroTransacao240(baixa);
  EXPECT_EQ(texto.size(), 240u);
  EXPECT_EQ(Pos(texto, 9, 9), "00001P 02");
}

// ---- returns ------------------------------------------------------------------------------------

class RetornoSantander : public Santander {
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

  const std::string header400 = Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "033SANTANDER"},
                                            {95, "100125"}, {109, "123456789"}, {392, "007"}});
  const std::string detalhe400 = Linha(
      400, {{1, "1" "02" "11222333000181" "1234" "12345678"}, {38, "SEU1"}, {63, "0000789" "7"},
            {108, "5" "06" "060325" "DOC1"}, {135, "00"}, {147, "050325" "0000000015050"},
            {174, "01" "0000000000250" "0000000000000" "0000000000100"}, {254, "0000000015150" "0000000000050"},
            {294, "N" " " "070325" "CLIENTE LTDA"}, {384, "9" "0"}});
  const std::string trailer400 = Linha(400, {{1, "9"}});

  const std::string header240 = Linha(240, {{1, "03300000"}, {17, "2" "011222333000181"},
                                            {33, "1234" "5" "123456789" "0"}, {53, "123456789"},
                                            {73, "EMPRESA X"}, {144, "10012025"}, {158, "000009"}});
  const std::string lote240 = Linha(240, {{1, "03300011T01"}});
  const std::string t240 = Linha(240, {{1, "03300013" "00001" "T" " " "06"}, {41, "000000000789" "7" "5" "DOC1"},
                                       {70, "05032025" "000000000015050"}, {101, "SEU1"},
                                       {128, "2" "011444777000161" "CLIENTE LTDA"},
                                       {194, "000000000000250" "01"}});
  const std::string u240 = Linha(240, {{1, "03300013" "00002" "U" " " "06" "000000000000100"},
                                       {78, "000000000015050" "000000000015150"}, {138, "06032025" "07032025"}});
  const std::string trailer_lote240 = Linha(240, {{1, "03300015"}});
  const std::string trailer240 = Linha(240, {{1, "03399999"}});
};

TEST_F(RetornoSantander, Cnab400Liquidation) {
  Ler400({header400, detalhe400, trailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "000000000789");
  EXPECT_EQ(t.Carteira(), "005");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.ValorMoraJuros, 1.5);  // both interest fields
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.Aceite, atNao);
  EXPECT_EQ(rtl::Trim(t.Sacado().NomeSacado), "CLIENTE LTDA");
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "123456789");
}

TEST_F(RetornoSantander, Cnab400FilesAndLines) {
  struct Caso {
    const char* caso;
    bool le_cedente;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const std::string outro_cedente = ComCampos(detalhe400, {{4, "11444777000161"}});
  const Caso casos[] = {
      {"a header of bank 353", false, {ComCampos(header400, {{77, "353"}}), detalhe400, trailer400}, 1, ""},
      {"another bank", false, {ComCampos(header400, {{77, "341"}}), detalhe400, trailer400}, 0,
       "RET.TXTnão é um arquivo de retorno do BANCO SANTANDER"},
      {"another beneficiary", false, {header400, outro_cedente, trailer400}, 0,
       "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!"},
      {"another beneficiary read as the file says", true, {header400, outro_cedente, trailer400}, 1, ""},
      {"another account", false, {header400, ComCampos(detalhe400, {{22, "99999999"}}), trailer400}, 0,
       "Agencia: 1234 \\ Conta: 00999999999 do arquivo não correspondem aos dados do Cedente!"},
      {"header and trailer only", false, {header400, trailer400}, 0, ""},
      {"a short detail", false, {header400, detalhe400.substr(0, 150), trailer400}, 0,
       "Linha 2 do arquivo de retorno com 150 caracteres, esperados 400."},
      {"PIX data before any title, other kinds of lines; the last line is never a detail", false,
       {header400, Linha(400, {{1, "2"}, {3, "https://pix.example.com/qr/1"}, {80, "TX0"}}), Linha(400, {{1, "7"}}),
        detalhe400, detalhe400},
       1, ""},
  };
  for (const Caso& c : casos) {
    boleto.Cedente().SetCNPJCPF("11222333000181");
    boleto.LeCedenteRetorno = c.le_cedente;
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(ExceptionMessage([&] { Ler400(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
  }
  EXPECT_EQ(Lido(0).QrCode().txId, "");
}

TEST_F(RetornoSantander, Cnab400ReasonsAndPixOfATitle) {
  const std::string recusado = ComCampos(detalhe400, {{109, "03"}, {135, "01" "   " "000" "092"}});
  const std::string pix = Linha(400, {{1, "2"}, {3, "https://pix.example.com/qr/1"}, {80, "TX1"}});
  Ler400({header400, recusado, pix, trailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "000");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "000 - Outros Motivos");
  EXPECT_EQ(t.MotivoRejeicaoComando()[1], "092");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "092-NOSSO NUMERO JA CADASTRADO");
  EXPECT_EQ(t.QrCode().url, "https://pix.example.com/qr/1");
  EXPECT_EQ(t.QrCode().txId, "TX1");
  EXPECT_NE(t.QrCode().emv, "");
}

TEST_F(RetornoSantander, Cnab240Liquidation) {
  Ler240({header240, lote240, t240, u240, trailer_lote240, trailer240});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "000000000789");
  EXPECT_EQ(t.Carteira(), "005");
  EXPECT_EQ(t.NumeroDocumento, "DOC1           ");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.Sacado().Pessoa, pJuridica);
  EXPECT_EQ(t.Sacado().CNPJCPF, "011444777000161");
  EXPECT_EQ(t.ValorMoraJuros, 1.0);
  EXPECT_EQ(t.ValorPago, Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.50));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "01-Por saldo");
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "123456789");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 12);

  // the whole number with its digit, read with a maximum of 13 that is 12 again afterwards
  boleto.LerNossoNumeroCompleto = true;
  Ler240({header240, lote240, t240, u240, trailer_lote240, trailer240});
  EXPECT_EQ(Lido(0).NossoNumero(), "0000000007897");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 12);
}

TEST_F(RetornoSantander, Cnab240FilesAndSegments) {
  struct Caso {
    const char* caso;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const std::string recusado = ComCampos(t240, {{16, "03"}, {209, "01" "00" "  " "AB" "72"}});
  const Caso casos[] = {
      {"another bank", {ComCampos(header240, {{1, "341"}}), lote240, t240, trailer_lote240, trailer240}, 0,
       "RET.TXTnão é um arquivo de retorno do banco\r\nBANCO SANTANDER"},
      {"a Y before any T is skipped", {header240, lote240, Linha(240, {{14, "Y"}, {18, "03"}}), t240, u240, trailer_lote240, trailer240}, 1, ""},
      {"headers and trailers only", {header240, lote240, trailer_lote240, trailer240}, 0, ""},
      {"a refused entry and its reasons", {header240, lote240, recusado, u240, trailer_lote240, trailer240}, 1, ""},
      {"a short segment T", {header240, lote240, t240.substr(0, 100), trailer_lote240, trailer240}, 0,
       "Linha 3 do arquivo de retorno com 100 caracteres, esperados 240."},
      {"another beneficiary", {ComCampos(header240, {{33, "4321"}}), lote240, t240, trailer_lote240, trailer240}, 0,
       "Agencia: 4321 \\ Conta: 00123456789 do arquivo não correspondem aos dados do Cedente!"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(ExceptionMessage([&] { Ler240(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 12) << c.caso;
  }
  // the refused entry of the fourth case kept: "00", blanks and letters are no reason
  boleto.ListadeBoletos().Clear();
  Ler240({header240, lote240, recusado, u240, trailer_lote240, trailer240});
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "Codigo do banco invalido");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "Entrada de título Sem Registro");
}

// ---- tables -------------------------------------------------------------------------------------

TEST_F(Santander, OccurrenceCodesFollowTheLayout) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 6, toRetornoLiquidado, "06", "06-Liquidação"},
      {c240, 6, toRetornoLiquidado, "06", "06-Liquidação"},
      {c240, 17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
      {c400, 17, toRetornoLiquidadoEmCartorio, "17", "17-Liquidado em Cartório"},
      {c240, 22, toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório/Manutenção em Carteira"},
      {c400, 19, toRetornoRecebimentoInstrucaoProtestar, "25", "25-Protestar Título"},
      {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "26", "26-Sustar Protesto"},
      {c240, 35, toRetornoTituloDDAReconhecidoPagador, "35", ""},
      {c400, 51, toRetornoTituloDDAReconhecidoPagador, "51", ""},
      {c400, 61, toRetornoConfirmacaoAlteracaoValorNominal, "61", ""},
      {c240, 91, toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "91", ""},
      {c400, 62, toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "62", ""},
      {c240, 77, toRetornoOutrasOcorrencias, "02", "02-Entrada Tít.Confirmada"},
  });
}

TEST_F(Santander, MovementCodesAndReasonTexts) {
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaBaixar, "02", "02"},
                                          {toRemessaConcederDesconto, "10", "01"},
                                          {toRemessaAlterarOutrosDados, "31", "01"},
                                          {toRemessaNaoProtestar, "98", "98"},
                                          {toRemessaSustarProtesto, "01", "01"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(49), toRemessaAlterarValorMaximo);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(boleto, {
      {c240, toRetornoRegistroRecusado, 6, "Tipo/numero de inscricao do beneficiário invalidos"},
      {c240, toRetornoComandoRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo "},
      {c240, toRetornoRegistroRecusado, 49, "CEP sem praca de cobranca /nao localizado"},
      {c240, toRetornoRegistroRecusado, 65, "A espécie de título não permite a instrução"},
      {c240, toRetornoRegistroRecusado, 92, "Data de Desconto Inválida"},
      {c240, toRetornoRegistroRecusado, 66, ""},
      {c240, toRetornoLiquidadoSemRegistro, 9, "09-Pagamento Parcial"},
      {c240, toRetornoLiquidado, 10, ""},
      {c240, toRetornoBaixaAutomatica, 7, "07 - Outros Motivos"},
      {c400, toRetornoLiquidado, 43, "043-NAO BAIXAR,  COMPL. INFORMADO INVALIDO"},
      {c400, toRetornoLiquidado, 261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
      {c400, toRetornoLiquidado, 300, "300 - Outros Motivos"}
  });
  EXPECT_EQ(Banco().CodEspecieDocToTipo("07"), "LS");
  EXPECT_EQ(Banco().CodEspecieDocToTipo("04"), "");
}

TEST_F(Santander, IdentificationOfTheBank) {
  EXPECT_EQ(boleto.Banco().Numero(), 33);
  EXPECT_EQ(boleto.Banco().Digito(), 7);
  EXPECT_EQ(boleto.Banco().Nome(), "BANCO SANTANDER");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 12);
  EXPECT_EQ(boleto.Banco().TamanhoConta(), 11);
  EXPECT_EQ(boleto.Banco().LayoutVersaoArquivo(), 40);
  EXPECT_EQ(boleto.Banco().LayoutVersaoLote(), 30);
  EXPECT_EQ(boleto.Banco().CodigosMoraAceitos(), "123456");
}

}  // namespace
}  // namespace orvo::boleto
