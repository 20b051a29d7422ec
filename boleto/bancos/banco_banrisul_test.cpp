// boleto/bancos/banco_banrisul_test.cpp — Banrisul: the ASBACE digits judged by an independent
// checker written from the published rule, the barcode and typed line judged by the interbank
// checker, the CNAB 400 remittance written to a real file and compared byte for byte with records
// laid out by hand, the title preparation, the CNAB 400 return read from hand-made files, and the
// tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/asbace.h"
#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;
using teste::Pos;

// The ASBACE rule as published: D1 is modulo 10 with weights 2, 1, 2... from the right (products
// above 9 lose 9); D2 is modulo 11 with weights 2 to 7 over the key and D1, and a remainder of 1
// moves D1 up by one (9 to 0) before D2 is computed again.
std::string ChecadorAsbace(const std::string& chave) {
  const auto d1_de = [](const std::string& k) {
    int soma = 0;
    bool dois = true;
    for (auto it = k.rbegin(); it != k.rend(); ++it, dois = !dois) {
      const int p = (*it - '0') * (dois ? 2 : 1);
      soma += p > 9 ? p - 9 : p;
    }
    return (10 - soma % 10) % 10;
  };
  const auto resto_de = [](const std::string& k) {
    int soma = 0, peso = 2;
    for (auto it = k.rbegin(); it != k.rend(); ++it) {
      soma += (*it - '0') * peso;
      peso = peso < 7 ? peso + 1 : 2;
    }
    return soma % 11;
  };
  int d1 = d1_de(chave);
  while (resto_de(chave + std::to_string(d1)) == 1) d1 = (d1 + 1) % 10;
  const int resto = resto_de(chave + std::to_string(d1));
  return std::to_string(d1) + std::to_string(resto == 0 ? 0 : 11 - resto);
}

class Banrisul : public ::testing::Test {
 protected:
  Banrisul() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBanrisul);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.CodigoCedente = "123456789";
    c.SetConta("123456789");
    c.ContaDigito = "0";
    c.ResponEmissao = tbCliEmite;
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  TOrvoTitulo& Titulo(const std::string& numero) {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, "1");
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoBanrisul& Banco() { return dynamic_cast<TOrvoBanrisul&>(boleto.Banco().BancoClass()); }
  std::vector<std::string> Gerar() { return teste::GerarEmArquivo(boleto, 3, 400); }
  TOrvoBoleto boleto;
};

TEST(Asbace, DigitsOfTheKey) {
  struct Caso {
    const char* chave;
    const char* digitos;
  };
  const Caso casos[] = {{"2", "64"},   {"77", "81"},  {"456", "40"}, {"16", "78"},        {"1", "83"},
                        {"45", "53"}, {"123", "00"}, {"987", "87"}, {"00000456", "40"},
                        {"21123412345670000045640", "57"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(ChecadorAsbace(c.chave), c.digitos) << c.chave;
    EXPECT_EQ(CalculaDigitosChaveASBACE(c.chave), c.digitos) << c.chave;
  }
  for (int i = 0; i < 3000; i += 7) {
    const std::string chave = std::to_string(i * 7919);
    EXPECT_EQ(CalculaDigitosChaveASBACE(chave), ChecadorAsbace(chave)) << chave;
  }
  EXPECT_THROW(CalculaDigitosChaveASBACE("12A4"), EOrvoBoleto);
}

TEST_F(Banrisul, SlipFieldsAndBarcode) {
  boleto.Cedente().CodigoCedente = "1234567";
  TOrvoTitulo& t = Titulo("456");
  t.SetVencimento(rtl::EncodeDate(2025, 3, 10));
  t.SetValorDocumento(150.00);
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "00000456.40");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras, "04196101600000150002112341234567000004564057");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  const std::string chave = "2" "1" "1234" "1234567" "00000456" "40";
  EXPECT_EQ(barras.substr(19), chave + ChecadorAsbace(chave));
  EXPECT_EQ(foundation::FiltrarDigitos(boleto.Banco().MontarLinhaDigitavel(barras, &t)),
            teste::LinhaDigitavelFebraban(barras));

  boleto.Cedente().ResponEmissao = tbBancoEmite;  // product digit 1
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19, 2), "11");
  // a 13-character code under version 103: characters 5 on, first 7 digits, and printed alone
  boleto.Cedente().ResponEmissao = tbCliEmite;
  boleto.Cedente().CodigoCedente = "9999123456700";
  boleto.Banco().SetLayoutVersaoArquivo(103);
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t), barras);
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "9999123456700");
}

TEST_F(Banrisul, PrintedBeneficiaryField) {
  TOrvoTitulo& t = Titulo("1");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "1234/1234567-89");
  boleto.Cedente().AgenciaDigito = "5";
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "1234-5/1234567-89");
  boleto.Banco().SetLayoutVersaoArquivo(103);
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "1234123456789");
}

TEST_F(Banrisul, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("456");
  t.PercentualMulta = 2.5;
  t.Instrucao1 = "05";  // no protest and no write-off: replaced by "23"
  const std::vector<std::string> linhas = Gerar();
  const std::string header = Linha(400, {{1, "01REMESSA"}, {27, "1234123456789"}, {47, "EMPRESA X"},
                                         {77, "041BANRISUL"}, {95, "100125"}, {395, "000001"}});
  const std::string detalhe =
      Linha(400, {{1, "1"}, {18, "1234123456789"}, {38, "SEU456"}, {63, "00000456" "40"}, {108, "1" "01" "DOC456"},
                  {121, "050325" "0000000015050" "041"}, {148, "08" "N" "010225" "23" "18" "0"},
                  {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10 SALA 2"},
                  {322, "025" "00" "70000000" "BRASILIA"}, {350, "DF"}, {395, "000002"}});
  const std::string trailer = Linha(400, {{1, "9"}, {28, "0000000015050"}, {395, "000003"}});
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], detalhe);
  EXPECT_EQ(linhas[2], trailer);
  EXPECT_EQ(t.Instrucao1, "23");
  EXPECT_EQ(t.Instrucao2, "18");
  EXPECT_EQ(t.CodigoMora(), "0");
}

TEST_F(Banrisul, Cnab400DetailAsTheTitleAsks) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"protest 6 days after the due date keeps its own instruction",
       [](TOrvoTitulo& t) {
         t.Instrucao1 = "06";
         t.SetDataProtesto(t.Vencimento() + 6);
       },
       157, 2, "06"},
      {"the protest days", [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 6); }, 370, 2, "06"},
      {"protest without instruction", [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 6); }, 157, 2, "09"},
      {"write-off without instruction", [](TOrvoTitulo& t) { t.DataBaixa = t.Vencimento() + 30; }, 157, 2, "15"},
      {"write-off days", [](TOrvoTitulo& t) { t.DataBaixa = t.Vencimento() + 30; }, 370, 2, "30"},
      {"a protest on the due date is none", [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento()); }, 157, 2, "23"},
      {"interest and its days",
       [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.15;
         t.DataMoraJuros = t.Vencimento() + 2;
         t.SetCodigoMora("1");
       },
       161, 13, "1000000000015"},
      {"interest days", [](TOrvoTitulo& t) { t.DataMoraJuros = t.Vencimento() + 2; }, 325, 2, "02"},
      {"IOF", [](TOrvoTitulo& t) { t.ValorIOF = 1.25; }, 193, 13, "0000000000125"},
      {"a message line", [](TOrvoTitulo& t) { t.Mensagem().Add("Pagar em dia"); }, 73, 32, "PAGAR EM DIA"},
      {"a linked title", [](TOrvoTitulo& t) { t.CaracTitulo = tcVinculada; }, 108, 1, "C"},
      {"a write-off order", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, 2, "02"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    c.preparar(Titulo("456"));
    const std::vector<std::string> linhas = Gerar();
    ASSERT_EQ(linhas.size(), 3u) << c.caso;
    std::string esperado = c.esperado;
    esperado.resize(static_cast<std::size_t>(c.n), ' ');
    EXPECT_EQ(Pos(linhas[1], c.pos, c.n), esperado) << c.caso;
  }
}

TEST_F(Banrisul, DayCountsOfMoreThanTwoDigitsAreRefused) {
  TOrvoTitulo& t = Titulo("456");
  t.SetDataProtesto(t.Vencimento() + 120);
  rtl::TStringList remessa;
  const std::string erro = ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); });
  EXPECT_NE(erro.find("DiasDeProtesto"), std::string::npos) << erro;
  EXPECT_EQ(remessa.Count(), 0);
}

TEST_F(Banrisul, EachObjectKeepsItsOwnTotal) {
  TOrvoBoleto outro;
  outro.Banco().SetTipoCobranca(cobBanrisul);
  outro.Cedente().SetAgencia("1234");
  TOrvoTitulo& t = Titulo("456");
  rtl::TStringList a, b;
  Banco().GerarRegistroHeader400(1, a);
  outro.Banco().BancoClass().GerarRegistroHeader400(1, b);
  Banco().GerarRegistroTransacao400(t, a);
  outro.Banco().BancoClass().GerarRegistroTrailler400(b);  // the other writes no title
  Banco().GerarRegistroTrailler400(a);
  EXPECT_EQ(Pos(b[1], 28, 13), "0000000000000");
  EXPECT_EQ(Pos(a[2], 28, 13), "0000000015050");
  // a new header starts the total again
  Banco().GerarRegistroHeader400(2, a);
  Banco().GerarRegistroTrailler400(a);
  EXPECT_EQ(Pos(a[4], 28, 13), "0000000000000");
}

// ---- CNAB 240 ---------------------------------------------------------------------------------

TEST_F(Banrisul, Cnab240SegmentsAreNumberedThroughTheBatch) {
  boleto.Cedente().PIX().Chave = "pix@example.com";
  for (const char* n : {"456", "457", "458"}) {
    TOrvoTitulo& t = Titulo(n);
    t.PercentualMulta = 2.5;
    t.DataProcessamento = 0;
  }
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 240);
  ASSERT_EQ(linhas.size(), 16u);
  std::string sequencias;
  for (std::size_t i = 2; i < 14; ++i) sequencias += Pos(linhas[i], 9, 6) + " ";
  EXPECT_EQ(sequencias,
            "00001P 00002Q 00003R 00004Y 00005P 00006Q 00007R 00008Y 00009P 00010Q 00011R 00012Y ");
  EXPECT_EQ(Pos(linhas[14], 18, 29), "000014" "000003" "00000000000045150");
  EXPECT_EQ(Pos(linhas[15], 18, 12), "000001" "000016");
  const std::string& p = linhas[2];
  EXPECT_EQ(Pos(p, 38, 10), "0000045640");
  EXPECT_EQ(Pos(p, 86, 15), "000000000015050");
  EXPECT_EQ(Pos(p, 110, 8), "00000000");  // no processing date: zeros, not 30/12/1899
  EXPECT_EQ(Pos(p, 221, 7), "000" "    ");  // no protest, no write-off
  EXPECT_EQ(Pos(linhas[4], 66, 24), "2" "00000000" "000000000000250");  // fine without its date: zeros
  EXPECT_EQ(Pos(linhas[5], 18, 2) + Pos(linhas[5], 81, 1), "04" "5");
  // a second remittance of the same object starts its counts again
  boleto.ListadeBoletos().Clear();
  boleto.Cedente().PIX().Chave.clear();
  Titulo("459");
  const std::vector<std::string> outra = teste::GerarEmArquivo(boleto, 4, 240);
  ASSERT_EQ(outra.size(), 6u);
  EXPECT_EQ(Pos(outra[4], 18, 12), "000004" "000001");
}

TEST_F(Banrisul, Cnab240TitlePreparationAndCodes) {
  struct Caso {
    const char* caso;
    int versao;
    void (*preparar)(TOrvoTitulo&);
    int linha, pos, n;  // the field looked at: line of the file (0 = header)
    const char* esperado;
  };
  const Caso casos[] = {
      {"protest 10 days after the due date", 40, [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 10); }, 2,
       221, 3, "110"},
      {"version 103 without protest", 103, [](TOrvoTitulo& t) { t.CodigoNegativacao = cnNaoProtestar; }, 2, 221, 3,
       "300"},
      {"write-off 30 days after the due date", 40, [](TOrvoTitulo& t) { t.DataBaixa = t.Vencimento() + 30; }, 2, 224,
       4, "1030"},
      {"processing date", 40, [](TOrvoTitulo& t) { t.DataProcessamento = rtl::EncodeDate(2025, 2, 3); }, 2, 110, 8,
       "03022025"},
      {"interest under version 103", 103,
       [](TOrvoTitulo& t) {
         t.SetCodigoMora("2");
         t.ValorMoraJuros = 5.5;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       },
       2, 118, 24, "2" "06032025" "000000000000550"},
      {"a first NF-e of value 0 gives no Y-52", 103,
       [](TOrvoTitulo& t) {
         auto* nfe = t.ListaDadosNFe().Criar();
         nfe->NumNFe = "1";
         auto* segunda = t.ListaDadosNFe().Criar();
         segunda->NumNFe = "2";
         segunda->ValorNFe = 10;
       },
       4, 1, 8, "04100015"},
      {"an NF-e with its value", 103,
       [](TOrvoTitulo& t) {
         auto* nfe = t.ListaDadosNFe().Criar();
         nfe->NumNFe = "123";
         nfe->ValorNFe = 10;
         nfe->EmissaoNFe = rtl::EncodeDate(2025, 2, 1);
       },
       4, 14, 44, "Y 0152123            000000000001000" "01022025"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Banco().SetLayoutVersaoArquivo(c.versao);
    c.preparar(Titulo("456"));
    boleto.LayoutRemessa = c240;
    const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 240);
    ASSERT_GT(linhas.size(), static_cast<std::size_t>(c.linha)) << c.caso;
    EXPECT_EQ(Pos(linhas[static_cast<std::size_t>(c.linha)], c.pos, c.n), c.esperado) << c.caso;
  }
}

TEST_F(Banrisul, Cnab240RefusalsWriteNoSegment) {
  TOrvoTitulo& t = Titulo("456");
  TOrvoBancoClass& banco = Banco();
  banco.GerarRegistroHeader240(1);
  t.Instrucao2 = "7";
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroTransacao240(t); }),
            "Código de Baixa/Devolução informado incorretamente!");
  t.Instrucao2 = "2";
  boleto.Banco().SetLayoutVersaoArquivo(103);
  t.SetCodigoMora("2");
  t.ValorMoraJuros = 100;
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroTransacao240(t); }),
            "Percentual ValorMoraJuros não pode ser maior que 99,99% !");
  t.ValorMoraJuros = 99.99;
  EXPECT_EQ(Pos(banco.GerarRegistroTransacao240(t), 224, 1), "2");
  rtl::TStringList remessa;
  const std::string trailers = banco.GerarRegistroTrailler240(remessa);
  EXPECT_EQ(Pos(trailers, 18, 12), "000004" "000001");
}

// ---- return ----------------------------------------------------------------------------------

class RetornoBanrisul : public Banrisul {
 protected:
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  void Ler(const std::vector<std::string>& linhas) {
    rtl::TStringList retorno;
    for (const std::string& l : linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    boleto.LayoutRemessa = c400;
    Banco().LerRetorno400(retorno);
  }
  const std::string header =
      Linha(400, {{1, "02RETORNO"}, {27, "1234123456789"}, {47, "EMPRESA X"}, {77, "041BANRISUL"}, {95, "100125"},
                  {386, "000000012"}});
  const std::string detalhe =
      Linha(400, {{1, "1"}, {38, "SEU456"}, {63, "0000045640"}, {109, "06" "060325" "DOC456"},
                  {147, "050325" "0000000015050"}, {176, "0000000000250"}, {254, "0000000015050"}, {296, "070325"}});
  const std::string trailer = Linha(400, {{1, "9"}});
};

TEST_F(RetornoBanrisul, ReadsAPaymentAndTheReasonsOfARefusal) {
  Ler({header, detalhe, teste::ComCampos(detalhe, {{109, "03"}, {383, "08" "  " "62"}}), teste::ComCampos(detalhe, {{109, "AB"}}), trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  EXPECT_EQ(Lido(0).OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(Lido(0).NossoNumero(), "0000045640");
  EXPECT_EQ(Lido(0).ValorRecebido, Currency(150.50));
  EXPECT_EQ(Lido(0).ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(Lido(0).Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(Lido(0).DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(Lido(1).OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  ASSERT_EQ(Lido(1).MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(Lido(1).MotivoRejeicaoComando()[0], "08");
  EXPECT_EQ(Lido(1).DescricaoMotivoRejeicaoComando()[0], "08-Nosso Número inválido");
  EXPECT_EQ(Lido(1).MotivoRejeicaoComando()[1], "62");
  EXPECT_EQ(Lido(1).DescricaoMotivoRejeicaoComando()[1],
            "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)");
  EXPECT_EQ(Lido(2).OcorrenciaOriginal().Tipo, toRetornoEmTransito);
  EXPECT_EQ(boleto.NumeroArquivo, 12);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
}

TEST_F(RetornoBanrisul, FilesThatAreNotOurs) {
  struct Caso {
    const char* caso;
    bool le_cedente;
    std::string header;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"another bank", false, teste::ComCampos(header, {{77, "001"}}), "\"RET.TXT\" não é um arquivo de retorno do(a) BANRISUL"},
      {"another beneficiary", false, teste::ComCampos(header, {{31, "999999999"}}), "Agência\\Conta do arquivo inválido"},
      {"another agency", false, teste::ComCampos(header, {{27, "4321"}}), "Agência\\Conta do arquivo inválido"},
      {"another beneficiary read as the file says", true, teste::ComCampos(header, {{31, "999999999"}}), ""},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.LeCedenteRetorno = c.le_cedente;
    EXPECT_EQ(ExceptionMessage([&] { Ler({c.header, detalhe, trailer}); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), *c.mensagem ? 0 : 1) << c.caso;
  }
  EXPECT_EQ(boleto.Cedente().Conta(), "000999999999");  // the account setter fills 12 digits
}

class RetornoBanrisul240 : public Banrisul {
 protected:
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  void Ler(const std::vector<std::string>& linhas) {
    rtl::TStringList retorno;
    for (const std::string& l : linhas) retorno.Add(l);
    boleto.NomeArqRetorno = "RET.TXT";
    boleto.LayoutRemessa = c240;
    Banco().LerRetorno240(retorno);
  }
  const std::string header = Linha(240, {{1, "04100000"}, {18, "2" "11222333000181"}, {73, "EMPRESA X"},
                                         {144, "10012025"}, {158, "000007"}});
  const std::string lote = Linha(240, {{1, "04100011T01"}, {18, "2" "011222333000181"},
                                       {54, "01234" " " "000123456789" "0"}, {200, "11012025"}});
  const std::string t = Linha(240, {{1, "04100013" "00001" "T" " " "06"}, {38, "0000045640"}, {58, "1" "DOC456"},
                                    {74, "05032025" "000000000015050"}, {106, "SEU456"},
                                    {133, "2" "011444777000161" "CLIENTE LTDA"}, {199, "000000000000250" "03"}});
  const std::string u = Linha(240, {{1, "04100013" "00002" "U" " " "06"}, {78, "000000000015050" "000000000015050"},
                                    {138, "06032025" "07032025"}});
  const std::string y = Linha(240, {{1, "04100013" "00003" "Y" " " "06"}, {82, "pix.example.com/qr/v2/abc"},
                                    {159, "TX0001"}});
  const std::string trailer_lote = Linha(240, {{1, "04100015"}});
  const std::string trailer = Linha(240, {{1, "04199999"}});
};

TEST_F(RetornoBanrisul240, ReadsTitlesWithTheirPixCharge) {
  Ler({header, lote, t, u, y, teste::ComCampos(t, {{16, "AB"}}), u, teste::ComCampos(t, {{16, "03"}, {214, "08" "  " "62"}}), u, trailer_lote,
       trailer, ""});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  EXPECT_EQ(Lido(0).OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(Lido(0).NossoNumero(), "00000456");
  EXPECT_EQ(Lido(0).ValorPago, Currency(150.50));
  EXPECT_EQ(Lido(0).DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(Lido(0).QrCode().url, "pix.example.com/qr/v2/abc");
  EXPECT_EQ(Lido(0).QrCode().txId, "TX0001");
  EXPECT_FALSE(Lido(0).QrCode().emv.empty());
  EXPECT_EQ(Lido(1).OcorrenciaOriginal().Tipo, toRetornoEmTransito);
  ASSERT_EQ(Lido(2).MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(Lido(2).DescricaoMotivoRejeicaoComando()[1],
            "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)");
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 1, 11));
}

// The file not read says why: the beneficiary's data that do not match, or the title's line and
// what failed in it (the file was refused with no cause at all).
TEST_F(RetornoBanrisul240, FailuresAreReportedAsTheFileNotReadWithTheirCause) {
  const std::string nao_lido = "Não foi possível realizar a leitura do arquivo de retorno \"RET.TXT\" do(a) BANRISUL: ";
  EXPECT_EQ(ExceptionMessage([&] { Ler({teste::ComCampos(header, {{1, "001"}}), lote, t, u, trailer_lote, trailer, ""}); }),
            "\"RET.TXT\" não é um arquivo de retorno do(a) BANRISUL");
  EXPECT_EQ(ExceptionMessage([&] { Ler({header, teste::ComCampos(lote, {{54, "09999"}}), t, u, trailer_lote, trailer, ""}); }),
            nao_lido + "Agencia: 09999 \\ Conta: 000123456789 do arquivo não correspondem aos dados do Cedente!");
  // a Y segment with a location and no transaction id fails its title
  EXPECT_EQ(ExceptionMessage([&] {
              Ler({header, lote, t, u, teste::ComCampos(y, {{159, "      "}}), t, u, trailer_lote, trailer, ""});
            }),
            nao_lido + "Linha 3 do arquivo de retorno: URL e TXID é obrigatório!");
}

// ---- tables ----------------------------------------------------------------------------------

TEST_F(Banrisul, OccurrenceCodesFollowTheLayout) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 6, toRetornoLiquidado, "06", "06-Liquidação Normal"},
      {c240, 6, toRetornoLiquidado, "06", "06–Liquidação"},
      {c400, 2, toRetornoRegistroConfirmado, "02", "02–Confirmação de entrada"},
      {c400, 999, toRetornoEmTransito, "999", "Outras ocorrências"},
      {c240, 7, toRetornoLiquidadoParcialmente, "02", "02–Entrada Confirmada"},
      {c400, 7, toRetornoLiquidadoParcialmente, "07", "07-Liquidação Parcial"},
      {c400, 98, toRetornoOutrasOcorrencias, "02", "02–Confirmação de entrada"},
  });
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(16), toRemessaAlterarNumeroDiasProtesto);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
}

TEST_F(Banrisul, ReasonTexts) {
  teste::VerificarMotivos(Banco(), {
      {toRetornoRegistroRecusado, "8", "08-Nosso Número inválido"},
      {toRetornoInstrucaoRejeitada, "63", "63-Entrada de título já cadastrado"},
      {toRetornoBaixado, "AA", "Baixa por pagamento"},
      {toRetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"},
      {toRetornoLiquidado, "03", "No próprio banco"},
      {toRetornoRegistroConfirmado, "A4", "Sacado DDA"},
      {toRetornoTituloEmSer, "97", "Título em cartório"},
      {toRetornoRegistroConfirmado, "05", "05 - Outros Motivos"},
      {toRetornoLiquidado, "ZZ", "ZZ - Outros Motivos"},
      {toRetornoVencimentoAlterado, "123", "12 - Outros Motivos"},
  });
}

}  // namespace
}  // namespace orvo::boleto
