// boleto/bancos/banco_caixa_test.cpp — Caixa Econômica Federal: the modality and the nosso-número
// and beneficiary digits judged by an independent modulo-11 rule, the barcode and typed line judged
// by the interbank checker, the CNAB 400 remittance written to a real file and compared byte for
// byte with records laid out by hand, the CNAB 400 return read from hand-made files, and the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/banco_caixa.h"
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
using teste::Linha;
using teste::Pos;

// The bank's modulo 11: weights 9, 8, ..., 2 from the rightmost digit, starting again at 9; the
// digit is the remainder, and a remainder of 10 gives 0.
char DigitoModulo11Caixa(const std::string& digitos) {
  int soma = 0, peso = 9;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 2 ? 9 : peso - 1;
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto == 10 ? 0 : resto));
}

const std::string kMensagemCarteira = "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"";

class Caixa : public ::testing::Test {
 protected:
  Caixa() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobCaixaEconomica);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("04321");
    c.CodigoCedente = "654321";
    c.SetConta("123456");
    c.ContaDigito = "0";
    c.ResponEmissao = tbCliEmite;
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "RG") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoCaixaEconomica& Banco() { return dynamic_cast<TOrvoCaixaEconomica&>(boleto.Banco().BancoClass()); }
  std::vector<std::string> Gerar() { return teste::GerarEmArquivo(boleto, 3, 400); }
  TOrvoBoleto boleto;
};

TEST_F(Caixa, SlipOfCarteiraRgSentByTheBeneficiary) {
  TOrvoTitulo& t = Titulo("25");
  t.SetVencimento(rtl::EncodeDate(2025, 3, 10));
  t.SetValorDocumento(150.00);
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "14000000000000025-1");
  EXPECT_EQ(std::string(1, DigitoModulo11Caixa("14000000000000025")), "1");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "4321/654321-9");
  EXPECT_EQ(std::string(1, DigitoModulo11Caixa("654321")), "9");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras, "10494101600000150006543219000100040000000254");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  // The free field by hand: beneficiary 654321 and its digit 9; title digits 1-3 "000"; carteira
  // "1"; title digits 4-6 "000"; emission "4"; title digits 7-15 "000000025"; its own digit.
  const std::string livre = "6543219" "000" "1" "000" "4" "000000025";
  EXPECT_EQ(barras.substr(19), livre + DigitoModulo11Caixa(livre));
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 10));
  const std::string linha = boleto.Banco().MontarLinhaDigitavel(barras, &t);
  EXPECT_EQ(linha, "10496.54328 19000.100040 00000.002543 4 10160000015000");
  EXPECT_EQ(foundation::FiltrarDigitos(linha), teste::LinhaDigitavelFebraban(barras));
}

TEST_F(Caixa, ModalityNumberAndDigitsByCarteiraAndSender) {
  struct Caso {
    const char* carteira;
    TOrvoCarteiraEnvio envio;
    const char* numero;
    const char* com_modalidade;
  };
  const Caso casos[] = {
      {"RG", tceBanco, "1", "11000000000000001"},
      {"RG", tceBancoEmail, "1", "11000000000000001"},
      {"RG", tceCedente, "1", "14000000000000001"},
      {"SR", tceBanco, "987654321", "21000000987654321"},
      {"SR", tceCedente, "123456789012345", "24123456789012345"},
  };
  for (const Caso& c : casos) {
    TOrvoTitulo& t = Titulo(c.numero, c.carteira);
    t.CarteiraEnvio = c.envio;
    EXPECT_EQ(Banco().MontarNossoNumeroComModalidade(t), c.com_modalidade) << c.carteira << c.numero;
    const std::string digito(1, DigitoModulo11Caixa(c.com_modalidade));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), digito) << c.com_modalidade;
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), std::string(c.com_modalidade) + "-" + digito);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  }
  EXPECT_EQ(Banco().CarteiraDaModalidade(14), "RG");
  EXPECT_EQ(Banco().CarteiraDaModalidade(21), "SR");
  EXPECT_EQ(ExceptionMessage([&] { Banco().CarteiraDaModalidade(33); }),
            "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
  // no beneficiary code is no 000000: the slip would credit no one
  boleto.Cedente().CodigoCedente.clear();
  EXPECT_EQ(ExceptionMessage([&] { Banco().CalcularDVCedente(Titulo("1")); }),
            "Caixa Economica Federal: o c\xC3\xB3" "digo do benefici\xC3\xA1rio (CodigoCedente) \xC3\xA9 obrigat\xC3\xB3rio");
}

TEST_F(Caixa, OtherCarteirasAreRefusedEverywhere) {
  TOrvoTitulo& t = Titulo("25", "XX");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }), kMensagemCarteira);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCampoNossoNumero(t); }), kMensagemCarteira);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().CalcularDigitoVerificador(t); }), kMensagemCarteira);
  t.SetCarteira("rg");  // the case counts
  EXPECT_EQ(ExceptionMessage([&] { Banco().MontarCampoModalidade(t); }), kMensagemCarteira);
  rtl::TStringList remessa;
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().BancoClass().GerarRegistroTransacao400(t, remessa); }),
            kMensagemCarteira);
  EXPECT_EQ(remessa.Count(), 0);
}

TEST_F(Caixa, Cnab400FileByteForByte) {
  TOrvoTitulo& primeiro = Titulo("25");
  primeiro.Mensagem().Add("Linha um");
  primeiro.Mensagem().Add("Linha dois");
  TOrvoTitulo& segundo = Titulo("26");
  segundo.CarteiraEnvio = tceBanco;  // modality 11: no title number in the file
  segundo.ValorMoraJuros = 0.5;
  segundo.SetCodigoMora("1");
  segundo.CodigoMoraJuros = cjValorDia;
  segundo.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  segundo.PercentualMulta = 2;  // no DataMulta: the interest date is repeated
  segundo.ValorDesconto = 5;
  segundo.DataDesconto = rtl::EncodeDate(1999, 12, 31);
  segundo.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
  const std::vector<std::string> linhas = Gerar();

  const std::string header = Linha(400, {{1, "01REMESSA01" "COBRANCA"}, {27, "4321" "654321"}, {47, "EMPRESA X"},
                                         {77, "104" "C ECON FEDERAL"}, {95, "100125"}, {390, "00003" "000001"}});
  const auto detalhe = [](const std::string& seu, const std::string& modalidade_numero,
                          const std::string& juros, const std::string& instrucoes, const std::string& mora_desconto,
                          const std::string& multa_dias, const std::string& sequencia) {
    return Linha(400, {{1, "1" "02" "11222333000181" "4321654321" "20" "00"}, {32, seu}, {57, modalidade_numero},
                       {77, juros}, {107, "01" "01"}, {111, "DOC" + seu.substr(3)},
                       {121, "050325" "0000000015050" "104" "00000" "01" "N" "010225"}, {157, instrucoes},
                       {161, mora_desconto},
                       {193, "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
                       {275, "RUA A, 10 SALA 2"}, {315, "CENTRO"}, {327, "70000000" "BRASILIA"}, {350, "DF"},
                       {352, multa_dias}, {395, sequencia}});
  };
  const std::string registro1 = detalhe("SEU25", "14" "000000000000025", "5" "000000" "0", "02" "00",
                                        "0000000000000" "000000" "0000000000000",
                                        "000000" "0000000000", "000002");
  std::string registro1_fim = registro1;
  registro1_fim.replace(389, 5, "00" "99" "1");
  const std::string registro2 = Linha(400, {{1, "2" "02" "11222333000181" "4321" "654321"},
                                            {57, "14" "000000000000025"}, {107, "01" "01"},
                                            {140, "104" "LINHA UM"}, {183, "LINHA DOIS"}, {395, "000003"}});
  std::string segundo_registro = detalhe("SEU26", "11" "000000000000000", "1" "060325" "1", "01" "00",
                                         "0000000000050" "777777" "0000000000500", "060325" "0000000301", "000004");
  segundo_registro.replace(389, 5, "00" "10" "1");
  const std::string trailer = Linha(400, {{1, "9"}, {395, "000005"}});
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], registro1_fim);
  EXPECT_EQ(linhas[2], registro2);
  EXPECT_EQ(linhas[3], segundo_registro);
  EXPECT_EQ(linhas[4], trailer);
  EXPECT_EQ(primeiro.Instrucao1, "02");
  EXPECT_EQ(segundo.Instrucao1, "01");
}

TEST_F(Caixa, Cnab400RecordsAsTheTitleAsks) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoTitulo&);
    int pos, n;
    const char* esperado;  // in the last detail line
  };
  const Caso casos[] = {
      {"seven message lines: six written",
       [](TOrvoTitulo& t) {
         for (const char* m : {"m1", "m2", "m3", "m4", "m5", "m6", "m7"}) t.Mensagem().Add(m);
       },
       343, 52, "M6"},
      {"a write-off 30 days after the due date", [](TOrvoTitulo& t) { t.DataBaixa = t.Vencimento() + 30; }, 392, 2, "30"},
      {"a recent discount date", [](TOrvoTitulo& t) {
         t.ValorDesconto = 1;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.TipoDesconto = tdPercentualAteDataInformada;
       },
       174, 6, "010325"},
      {"a percentage discount", [](TOrvoTitulo& t) {
         t.ValorDesconto = 1;
         t.TipoDesconto = tdPercentualAteDataInformada;
       },
       84, 1, "2"},
      {"fine with its own date",
       [](TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMulta = rtl::EncodeDate(2025, 3, 7);
       },
       352, 16, "070325" "0000000376"},
      {"carteira SR sent by the bank", [](TOrvoTitulo& t) {
         t.SetCarteira("SR");
         t.CarteiraEnvio = tceBanco;
       },
       57, 17, "21" "000000000000001"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("1");
    c.preparar(t);
    const std::vector<std::string> linhas = Gerar();
    ASSERT_GE(linhas.size(), 3u) << c.caso;
    std::string esperado = c.esperado;
    esperado.resize(static_cast<std::size_t>(c.n), ' ');
    EXPECT_EQ(Pos(linhas[linhas.size() - 2], c.pos, c.n), esperado) << c.caso;
  }
}

TEST_F(Caixa, DayCountsOfMoreThanTwoDigitsAreRefused) {
  TOrvoTitulo& t = Titulo("1");
  t.SetDataProtesto(t.Vencimento() + 120);
  rtl::TStringList remessa;
  const std::string erro = ExceptionMessage([&] { boleto.Banco().BancoClass().GerarRegistroTransacao400(t, remessa); });
  EXPECT_NE(erro.find("DiasDeProtesto"), std::string::npos) << erro;
  EXPECT_EQ(remessa.Count(), 0);
  t.SetDataProtesto(t.Vencimento() + 99);
  boleto.Banco().BancoClass().GerarRegistroTransacao400(t, remessa);
  EXPECT_EQ(Pos(remessa[0], 392, 2), "99");
}

TEST_F(Caixa, AmountWiderThanItsFieldIsRefused) {
  TOrvoTitulo& t = Titulo("1");
  t.PercentualMulta = 100;
  t.SetValorDocumento(200000000.00);  // a fine of 200 million reais does not fit 10 digits of cents
  rtl::TStringList remessa;
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().BancoClass().GerarRegistroTransacao400(t, remessa); })
                .find("PercentualMulta"),
            std::string::npos);
  EXPECT_EQ(remessa.Count(), 0);
}

// ---- CNAB 240 ---------------------------------------------------------------------------------

TEST_F(Caixa, Cnab240FileByteForByte) {
  Titulo("25");
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 240);
  const std::string header =
      Linha(240, {{1, "10400000"}, {18, "2" "11222333000181" "00000000000000000000" "04321" "0" "6543210" "000000" "0"
                                   "Empresa x"},
                  {103, "CAIXA ECONOMICA FEDERAL"}, {143, "1" "10012025" "000000" "000003" "050" "00000"},
                  {192, "REMESSA-PRODUCAO"}});
  const std::string lote =
      Linha(240, {{1, "10400011R0100030"}, {18, "2" "011222333000181" "6543210" "0000000000000" "04321" "0" "654321"
                                          "0000000" "0" "Empresa x"},
                  {184, "00000003" "10012025" "00000000"}});
  const std::string p = Linha(
      240, {{1, "10400013" "00001" "P" " " "01" "04321" "0" "6543210" "0000000000" "14" "000000000000025" "112" "20"
                "DOC25"},
            {78, "05032025" "000000000015050" "00000" "0" "02" "N" "01022025" "3" "00000000" "000000000000000" "0"
                 "00000000" "000000000000000" "000000000000000" "000000000000000" "SEU25"},
            {221, "3" "00" "1" "000" "09" "0000000000"}});
  const std::string q =
      Linha(240, {{1, "10400013" "00002" "Q" " " "01" "2" "011444777000161" "Cliente Ltda"}, {74, "Rua A 10 Sala 2"},
                  {114, "Centro"}, {129, "70000000" "Brasilia"}, {152, "DF" "0" "000000000000000"}});
  const std::string r = Linha(240, {{1, "10400013" "00003" "R" " " "01" + std::string(48, '0') + "0" "00000000" +
                                            std::string(15, '0')},
                                    {180, "cliente@example.com"}});
  const std::string trailer_lote =
      Linha(240, {{1, "10400015"}, {18, "000005" "000001" "00000000000015050" + std::string(46, '0')}});
  const std::string trailer = Linha(240, {{1, "10499999"}, {18, "000001" "000007"}});
  ASSERT_EQ(linhas.size(), 7u);
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], lote);
  EXPECT_EQ(linhas[2], p);
  EXPECT_EQ(linhas[3], q);
  EXPECT_EQ(linhas[4], r);
  EXPECT_EQ(linhas[5], trailer_lote);
  EXPECT_EQ(linhas[6], trailer);
}

TEST_F(Caixa, Cnab240SegmentsAsTheTitleAsks) {
  TOrvoTitulo& t = Titulo("25");
  for (const char* m : {"um", "dois", "tres"}) t.Mensagem().Add(m);
  t.SetDataProtesto(t.Vencimento() + 10);
  t.SetDiasDeProtesto(10);
  t.PercentualMulta = 2;
  Titulo("26").SetDataProtesto(rtl::EncodeDate(2025, 3, 5));  // protest date on the due date: no days
  boleto.LayoutRemessa = c240;
  boleto.Homologacao = true;
  boleto.Banco().SetLayoutVersaoArquivo(51);
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 240);
  ASSERT_EQ(linhas.size(), 11u);
  EXPECT_EQ(Pos(linhas[0], 192, 20), "REMESSA-TESTE       ");
  EXPECT_EQ(Pos(linhas[0], 164, 3), "051");
  std::vector<std::string> segmentos;
  for (std::size_t i = 2; i < 9; ++i) segmentos.push_back(Pos(linhas[i], 9, 6));
  EXPECT_EQ(segmentos, (std::vector<std::string>{"00001P", "00002Q", "00003R", "00004S", "00005P", "00006Q", "00007R"}));
  EXPECT_EQ(Pos(linhas[2], 221, 7), "1" "10" "2" "000");  // protest in 10 days, no write-off
  EXPECT_EQ(Pos(linhas[6], 221, 7), "3" "00" "1" "000");  // a protest date without days is no protest
  EXPECT_EQ(Pos(linhas[3], 210, 3), "000");
  EXPECT_EQ(Pos(linhas[4], 66, 24), "2" "06032025" "000000000000200");
  EXPECT_EQ(Pos(linhas[4], 100, 80), teste::Linha(80, {{1, "um"}, {41, "dois"}}));
  EXPECT_EQ(Pos(linhas[5], 18, 201), teste::Linha(201, {{1, "3" "tres"}}));
  EXPECT_EQ(Pos(linhas[9], 18, 29), "000009" "000002" "00000000000030100");
  EXPECT_EQ(Pos(linhas[10], 18, 12), "000001" "000011");
}

TEST_F(Caixa, Cnab240CountersStartAtTheHeaderAndRefusedTitlesAreNotCounted) {
  TOrvoBancoClass& banco = boleto.Banco().BancoClass();
  TOrvoTitulo& bom = Titulo("1");
  TOrvoTitulo& ruim = Titulo("2", "XX");
  banco.GerarRegistroHeader240(1);
  banco.GerarRegistroTransacao240(bom);  // a remittance abandoned after one title
  banco.GerarRegistroHeader240(2);
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroTransacao240(ruim); }), kMensagemCarteira);
  EXPECT_EQ(Pos(banco.GerarRegistroTransacao240(bom), 9, 6), "00001P");
  rtl::TStringList remessa;
  remessa.Add("header");
  remessa.Add("titulo");
  const std::string trailers = banco.GerarRegistroTrailler240(remessa);
  EXPECT_EQ(Pos(trailers, 18, 29), "000005" "000001" "00000000000015050");
}

// ---- return ----------------------------------------------------------------------------------

class RetornoCaixa : public Caixa {
 protected:
  void Ler(const std::vector<std::string>& linhas) { teste::LerRetornoDasLinhas(boleto, linhas); }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  const std::string header = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "4321" "654321"}, {47, "EMPRESA X"},
                                         {77, "104C ECON FEDERAL"}, {95, "100125"}, {390, "00007"}});
  static std::string Detalhe(std::initializer_list<std::pair<int, std::string>> campos) {
    return teste::ComCampos(Linha(400, {{1, "102" "11222333000181" "4321654321"}, {32, "SEU1"},
                                        {57, "14" "000000000000001"}, {109, "23" "060325" "DOC1"},
                                        {147, "050325" "0000000010000"}, {176, "0000000000250"},
                                        {254, "0000000010000"}, {294, "070325"}}),
                            campos);
  }
  const std::string trailer = Linha(400, {{1, "9"}});
};

TEST_F(RetornoCaixa, ReadsAWriteOffOfTheBeneficiary) {
  boleto.LeCedenteRetorno = true;
  Ler({header, Detalhe({}), trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Lido(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoBaixadoPorDevolucao);
  EXPECT_EQ(t.Carteira(), "RG");
  EXPECT_EQ(t.NossoNumero(), "000000000000001");
  EXPECT_EQ(t.ValorDocumento(), Currency(100.00));
  EXPECT_EQ(t.ValorRecebido, Currency(100.00));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU1");
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "654321");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 15);
}

TEST_F(RetornoCaixa, FilesThatAreNotOursOrAreBroken) {
  struct Caso {
    const char* caso;
    bool le_cedente;
    std::vector<std::string> linhas;
    int titulos;          // titles in the list afterwards (-1: not looked at)
    const char* mensagem;  // empty: read without error
  };
  const std::string outro_banco = header.substr(0, 76) + "001" + header.substr(79);
  const std::string outro_cedente = header.substr(0, 30) + "999999" + header.substr(36);
  const Caso casos[] = {
      {"another bank", false, {outro_banco, Detalhe({}), trailer}, 0,
       "RET.TXTnão é um arquivo de retorno do Caixa Economica Federal"},
      {"another beneficiary", false, {outro_cedente, Detalhe({}), trailer}, 0,
       "Agencia: 4321 \\ Conta: 999999 do arquivo não correspondem aos dados do Cedente!"},
      {"another beneficiary read as the file says", true, {outro_cedente, Detalhe({}), trailer}, 1, ""},
      {"a modality of no carteira stops the reading", false,
       {header, Detalhe({}), Detalhe({{57, "33"}}), Detalhe({}), trailer}, 1,
       "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\""},
      {"header and trailer only", false, {header, trailer}, 0, ""},
      {"a short detail", false, {header, Detalhe({}).substr(0, 120), trailer}, 0,
       "Linha 2 do arquivo de retorno com 120 caracteres, esperados 400."},
      {"lines of other kinds are skipped; the last line is never a detail", false,
       {header, Detalhe({{1, "7"}}), Linha(400, {{1, "3"}}), Detalhe({})}, 1, ""},
  };
  for (const Caso& c : casos) {
    boleto.Cedente().CodigoCedente = "654321";
    boleto.LeCedenteRetorno = c.le_cedente;
    boleto.ListadeBoletos().Clear();
    rtl::TStringList retorno;
    for (const std::string& l : c.linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().BancoClass().LerRetorno400(retorno); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
  }
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "654321");
}

TEST_F(RetornoCaixa, RejectionReasonsAndTheirTexts) {
  Ler({header, Detalhe({{109, "99"}, {80, "25"}}), Detalhe({{109, "99"}, {80, "AB"}}), Detalhe({{80, "25"}}),
       trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  ASSERT_EQ(Lido(0).MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(Lido(0).MotivoRejeicaoComando()[0], "25");
  EXPECT_EQ(Lido(0).DescricaoMotivoRejeicaoComando()[0], "Dígito do Nosso Número não confere");
  EXPECT_EQ(Lido(1).MotivoRejeicaoComando().Count(), 0);  // not a number
  EXPECT_EQ(Lido(2).MotivoRejeicaoComando().Count(), 0);  // not a rejection
}

class RetornoCaixa240 : public Caixa {
 protected:
  void Ler(const std::vector<std::string>& linhas) {
    boleto.LayoutRemessa = c240;
    rtl::TStringList retorno;
    for (const std::string& l : linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    boleto.Banco().BancoClass().LerRetorno240(retorno);
  }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  const std::string header = Linha(240, {{1, "10400000"}, {18, "2" "11222333000181"}, {53, "04321" "0" "65432" "1"},
                                         {73, "EMPRESA X"}, {158, "000009" "050"}});
  const std::string lote = Linha(240, {{1, "10400011T0100030"}, {18, "2" "011222333000181"},
                                       {192, "10012025" "11012025"}});
  const std::string t = Linha(240, {{1, "10400013" "00001" "T" " " "06"}, {40, "14" "000000000000025"},
                                    {59, "DOC25"}, {74, "05032025" "000000000015050" "000" "04321" "0" "SEU25"},
                                    {133, "2" "011444777000161" "CLIENTE LTDA"}, {199, "000000000000250" "03" "01"}});
  const std::string u = Linha(240, {{1, "10400013" "00002" "U" " " "06"}, {18, "000000000000100"},
                                    {78, "000000000015050" "000000000015150"}, {138, "06032025" "07032025"}});
  const std::string w = Linha(240, {{1, "10400013" "00003" "W" " " "03"}, {29, "AB"}});
  const std::string trailer_lote = Linha(240, {{1, "10400015"}});
  const std::string trailer = Linha(240, {{1, "10499999"}});
};

TEST_F(RetornoCaixa240, ReadsTheSegmentsOfAPayment) {
  Ler({header, lote, t, u, w, trailer_lote, trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& lido = Lido(0);
  EXPECT_EQ(lido.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(lido.Carteira(), "RG");
  EXPECT_EQ(lido.NossoNumero(), "000000000000025");
  EXPECT_EQ(lido.SeuNumero, "SEU25");
  EXPECT_EQ(lido.Sacado().Pessoa, pJuridica);
  EXPECT_EQ(lido.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(lido.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(lido.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(lido.Liquidacao().Banco, 104);  // "000": paid at the bank itself
  EXPECT_EQ(lido.Liquidacao().FormaPagto, "Dinheiro");
  EXPECT_EQ(lido.CodigoLiquidacaoDescricao, "Agências CAIXA");
  EXPECT_EQ(lido.ValorMoraJuros, 1.0);
  EXPECT_EQ(lido.ValorPago, Currency(150.50));
  EXPECT_EQ(lido.ValorRecebido, Currency(151.50));
  EXPECT_EQ(lido.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(lido.DataCredito, rtl::EncodeDate(2025, 3, 7));
  // a letter reason is kept; the bank lists none, so it has no text (never the text of reason 00)
  ASSERT_EQ(lido.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(lido.MotivoRejeicaoComando()[0], "AB");
  EXPECT_EQ(lido.DescricaoMotivoRejeicaoComando()[0], "");
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 1, 11));
}

TEST_F(RetornoCaixa240, FilesThatAreNotOursOrHoldNoTitle) {
  struct Caso {
    const char* caso;
    std::vector<std::string> linhas;
    int titulos;
    const char* mensagem;
  };
  const std::string rejeitado = teste::ComCampos(t, {{16, "03"}, {214, "08"}});
  const Caso casos[] = {
      {"another bank", {teste::ComCampos(header, {{1, "341"}}), lote, t, trailer_lote, trailer}, 0,
       "RET.TXTnão é um arquivo de retorno do Caixa Economica Federal"},
      {"headers and trailers only", {header, lote, trailer_lote, trailer}, 0, ""},
      {"a W before any T is ignored", {header, lote, w, t, u, trailer_lote, trailer}, 1, ""},
      {"a modality of no carteira stops the reading",
       {header, lote, t, teste::ComCampos(t, {{40, "33"}}), t, trailer_lote, trailer}, 1,
       "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\""},
      {"a rejected entry with its reason", {header, lote, rejeitado, u, trailer_lote, trailer}, 1, ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(ExceptionMessage([&] { Ler(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.titulos) << c.caso;
  }
  ASSERT_EQ(Lido(0).MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(Lido(0).MotivoRejeicaoComando()[0], "8");
  EXPECT_EQ(Lido(0).DescricaoMotivoRejeicaoComando()[0], "08-Nosso Número Inválido");
  // a title without its U, or with two, or a U of no title, read by the component: refused naming
  // the line, nothing kept
  const std::string retorno = teste::ComCampos(header, {{143, "2"}});
  const std::pair<std::vector<std::string>, const char*> sem_u[] = {
      {{retorno, lote, t, trailer_lote, trailer},
       "Linha 4 do arquivo de retorno: tipo de registro \"5\" na posição 8 não é o segmento U do título da linha 3."},
      {{retorno, lote, t, u, u, trailer_lote, trailer},
       "Linha 5 do arquivo de retorno: segmento \"U\" na posição 14 é um segundo segmento U do título da linha 3."},
      {{retorno, lote, u, t, u, trailer_lote, trailer},
       "Linha 3 do arquivo de retorno: segmento \"U\" na posição 14 não tem antes dele o segmento T do seu título."},
  };
  for (const auto& [linhas, mensagem] : sem_u) {
    TOrvoBoleto b;
    b.Banco().SetTipoCobranca(cobCaixaEconomica);
    b.Cedente().SetCNPJCPF("11222333000181");
    b.LeCedenteRetorno = true;
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, linhas); }), mensagem);
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << mensagem;
  }
  // another beneficiary
  boleto.Cedente().CodigoCedente = "111111";
  EXPECT_NE(ExceptionMessage([&] { Ler({header, lote, t, u, trailer_lote, trailer}); }), "");
  boleto.LeCedenteRetorno = true;
  Ler({header, lote, t, u, trailer_lote, trailer});
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "654321");
}

// ---- tables ----------------------------------------------------------------------------------

TEST_F(Caixa, OccurrenceCodesFollowTheLayout) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 21, toRetornoLiquidado, "21", "21-Liquidação"},
      {c240, 6, toRetornoLiquidado, "06", "06-Liquidação"},
      {c400, 99, toRetornoRegistroRecusado, "99", "99-Rejeição do Título"},
      {c240, 3, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
      {c400, 51, toRetornoTituloDDAReconhecidoPagador, "", ""},
      {c240, 51, toRetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Sacado"},
      {c240, 17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "", ""},
      {c400, 6, toRetornoAlteracaoUsoCedente, "06", "06-Uso da Empresa Alterado"},
      {c400, 98, toTipoOcorrenciaNenhum, "", ""},
      {c240, 98, toTipoOcorrenciaNenhum, "", ""},
  });
}

TEST_F(Caixa, MovementCodesAndReasonTexts) {
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaBaixar, "02", "02"},
                                          {toRemessaAlterarPrazoDevolucao, "31", "31"},
                                          {toRemessaAlterarValorMinimo, "01", "01"},
                                          {toRemessaAlterarValorTitulo, "47", "47"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(31), toRemessaAlterarNomeEnderecoSacado);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(48), toRemessaAlterarValorMinimo);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);

  struct Caso {
    TOrvoLayoutRemessa layout;
    TOrvoTipoOcorrencia tipo;
    int codigo;
    const char* texto;
  };
  const Caso casos[] = {
      {c240, toRetornoRegistroRecusado, 8, "08-Nosso Número Inválido"},
      {c240, toRetornoInstrucaoRejeitada, 5, "05 - Outros Motivos"},
      {c240, toRetornoLiquidado, 2, "02-Casa Lotérica"},
      {c240, toRetornoDebitoTarifas, 45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
      {c240, toRetornoTituloEmSer, 1, ""},
      {c400, toRetornoLiquidado, 7, "07-Correspondente CAIXAqui"},
      {c400, toRetornoBaixado, 5, "05 - Outros Motivos"},
      {c400, toRetornoRegistroRecusado, 53, "“USO DA EMPRESA” obrigatório"},
      {c400, toRetornoRegistroRecusado, 72, ""},
      {c400, toRetornoTarifaDeManutencaoDeTitulosVencidos, 12, "12-Alteração da opção de Devolução para Protesto"},
  };
  for (const Caso& c : casos) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), c.texto) << c.codigo;
  }
  EXPECT_EQ(Banco().CodigoLiquidacao_Descricao(3), "Agências CAIXA");
  EXPECT_EQ(Banco().CodigoLiquidacao_Descricao(1), "");
}

TEST_F(Caixa, IdentificationOfTheBank) {
  EXPECT_EQ(boleto.Banco().Numero(), 104);
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 15);
  EXPECT_EQ(boleto.Banco().LayoutVersaoArquivo(), 50);
  EXPECT_EQ(boleto.Banco().LayoutVersaoLote(), 30);
  EXPECT_EQ(boleto.Banco().BancoClass().GetLocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
  EXPECT_EQ(boleto.Banco().BancoClass().OrientacoesBanco().Count(), 1);
}

}  // namespace
}  // namespace orvo::boleto
