// boleto/bancos/banco_sicredi_test.cpp — Sicredi: the nosso número and its digit, the barcode free
// field checked by a modulo-11 checker of the test and the interbank checker, the printed fields,
// the remittance file names, the CNAB 400 remittance written to a real file and compared byte for
// byte with records laid out by hand, and the occurrence tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/banco_sicredi.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/boleto_texto.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 2 to 9 from the right, remainders 0 and 1 giving 0, as the bank
// publishes it for the nosso número and the free field.
char Modulo11Sicredi(const std::string& texto) {
  int soma = 0, peso = 2;
  for (auto c = texto.rbegin(); c != texto.rend(); ++c) {
    soma += (*c - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

class Sicredi : public ::testing::Test {
 protected:
  // Cooperative 0100, post 02, beneficiary code 12345.
  Sicredi() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobSicred);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("0100");
    c.AgenciaDigito = "02";
    c.SetConta("54321");
    c.ContaDigito = "0";
    c.CodigoCedente = "12345";
    boleto.DataArquivo = rtl::EncodeDate(2024, 12, 12);
  }
  // A title of 100.00 due 15/01/2025, issued 10/03/2024, sequence 123, paid by a person.
  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("1");
    t.DataDocumento = rtl::EncodeDate(2024, 3, 10);
    t.SetNossoNumero("123");
    t.SetVencimento(rtl::EncodeDate(2025, 1, 15));
    t.SetValorDocumento(100.00);
    t.NumeroDocumento = "DOC1";
    t.SeuNumero = "SEU1";
    t.EspecieDoc = "DMI";
    t.Aceite = atSim;
    TOrvoSacado& s = t.Sacado();
    s.Pessoa = pFisica;
    s.CNPJCPF = "123.456.789-09";
    s.NomeSacado = "José da Silva";
    s.Logradouro = "Rua das Flores";
    s.Numero = "10";
    s.Bairro = "Centro";
    s.Cidade = "Porto Alegre";
    s.UF = "RS";
    s.CEP = "90000-000";
    return t;
  }
  TOrvoBancoSicredi& Banco() { return dynamic_cast<TOrvoBancoSicredi&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Sicredi, NossoNumeroYearByteSequenceAndDigit) {
  struct Caso {
    const char* caso;
    TOrvoResponEmissao emissao;
    const char* agencia_digito;
    const char* byte;
    const char* base_digito;  // cooperative + post + code + year + byte + sequence
    const char* impresso;     // without its digit
    const char* cedente_impresso;
  };
  const Caso casos[] = {
      {"beneficiary issues, byte 2", tbCliEmite, "02", "2", "0100" "02" "12345" "24" "2" "00123", "24/200123-",
       "0100.02.12345"},
      {"bank issues, byte 249 carries its year", tbBancoEmite, "02", "249", "0100" "02" "12345" "24" "9" "00123",
       "24/900123-", "0100.02.12345"},
      {"a post of one digit is zero-filled", tbCliEmite, "2", "2", "0100" "02" "12345" "24" "2" "00123", "24/200123-",
       "0100.02.12345"},
      {"no post is 00", tbCliEmite, "", "2", "0100" "00" "12345" "24" "2" "00123", "24/200123-", "0100.00.12345"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().ResponEmissao = c.emissao;
    boleto.Cedente().AgenciaDigito = c.agencia_digito;
    TOrvoTitulo& t = Titulo();
    if (c.emissao == tbBancoEmite) t.DataDocumento = rtl::EncodeDate(2020, 1, 1);
    t.SetCodigoGeracao(c.byte);
    const char digito = Modulo11Sicredi(c.base_digito);
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), std::string(1, digito)) << c.caso;
    const std::string impresso = std::string(c.impresso) + digito;
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), impresso) << c.caso;
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), c.cedente_impresso) << c.caso;

    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << c.caso;
    EXPECT_EQ(barras.substr(0, 3), "748");
    EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 1, 15));
    EXPECT_EQ(barras.substr(9, 10), "0000010000");
    const std::string posto = std::string(c.base_digito).substr(4, 2);
    const std::string livre = "1" "1" + std::string(c.base_digito).substr(11, 8) + digito + "0100" + posto + "12345" "10";
    EXPECT_EQ(barras.substr(19), livre + Modulo11Sicredi(livre)) << c.caso;
    std::string digitos;
    for (char d : boleto.Banco().MontarLinhaDigitavel(barras, &t))
      if (d >= '0' && d <= '9') digitos += d;
    EXPECT_EQ(digitos, teste::LinhaDigitavelFebraban(barras)) << c.caso;
  }
}

// The post is two digits of the bar code and of the number's digit: one with a letter is no post
// (written as "00" it would name another post's beneficiary) and one of three digits would be cut.
TEST_F(Sicredi, APostWithALetterOrWiderThanTwoDigitsIsRefused) {
  const std::pair<const char*, const char*> casos[] = {
      {"1X", "Sicredi: posto (AgenciaDigito) \"1X\" do título \"DOC1\" não é um número"},
      {"X", "Sicredi: posto (AgenciaDigito) \"X\" do título \"DOC1\" não é um número"},
      {"123", "Sicredi: AgenciaDigito do título \"DOC1\" (123) não cabe em 2 posições"},
  };
  for (const auto& [posto, erro] : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().AgenciaDigito = posto;
    TOrvoTitulo& t = Titulo();
    EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }), erro);
    rtl::TStringList remessa;
    EXPECT_EQ(ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); }), erro);
    EXPECT_EQ(remessa.Count(), 0) << posto;
  }
  // leading zeros hold no place
  boleto.ListadeBoletos().Clear();
  boleto.Cedente().AgenciaDigito = "002";
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(Titulo()).substr(34, 2), "02");
}

TEST_F(Sicredi, ModalidadeGivesBarcodeCharacterAndCollectionKind) {
  struct Caso {
    const char* modalidade;
    const char* posicao20;
    const char* tipo;
  };
  for (const Caso& c : {Caso{"", "1", "A"}, Caso{" ", "1", "A"}, Caso{"1", "1", "A"}, Caso{"3", "3", "C"}}) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().Modalidade = c.modalidade;
    TOrvoTitulo& t = Titulo();
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << c.modalidade;
    EXPECT_EQ(barras.substr(19, 1), c.posicao20) << c.modalidade;
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_GE(remessa.Count(), 1);
    EXPECT_EQ(remessa[0].size(), 400u);
    EXPECT_EQ(Pos(remessa[0], 2, 1), c.tipo) << c.modalidade;
  }
}

// The bank's bar code layout (Sicredi, "Manual de Cobrança – código de barras", campo livre):
// position 42 is "1" when the amount field holds a value and "0" for a slip without one.
TEST_F(Sicredi, Position42TellsWhetherTheBarcodeCarriesAnAmount) {
  for (const auto& [valor, posicao42] : {std::pair{100.0, "1"}, std::pair{0.0, "0"}}) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.SetValorDocumento(valor);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << valor;
    EXPECT_EQ(barras.substr(41, 1), posicao42) << valor;
    EXPECT_EQ(barras.substr(42, 1), "0") << valor;
    EXPECT_EQ(barras.substr(43, 1), std::string(1, Modulo11Sicredi(barras.substr(19, 24)))) << valor;
  }
}

// The CNAB 400 position 19 holds one letter; "AB", which the list of accepted codes lets through,
// is refused instead of cut to "A".
TEST_F(Sicredi, Cnab400InterestCodeOfTwoLettersIsRefused) {
  TOrvoTitulo& t = Titulo();
  t.SetCodigoMora("AB");
  rtl::TStringList remessa;
  EXPECT_EQ(ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); }),
            "Sicredi: código de mora \"AB\" do título \"" + t.NumeroDocumento + "\" não cabe na posição 19 (A ou B).");
  EXPECT_EQ(remessa.Count(), 0);
  t.SetCodigoMora("B");
  Banco().GerarRegistroTransacao400(t, remessa);
  ASSERT_GE(remessa.Count(), 1);
  EXPECT_EQ(Pos(remessa[0], 19, 1), "B");
}

TEST_F(Sicredi, BankIssuedTitleWithoutNumberHasNoBarcode) {
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  for (const char* numero : {"", "0"}) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.SetNossoNumero(numero);
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "") << numero;
    const std::string erro = ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); });
    EXPECT_NE(erro.find("DOC1"), std::string::npos) << erro;
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    EXPECT_EQ(Pos(remessa[0], 48, 9), "000000000") << numero;
  }
}

TEST_F(Sicredi, RemittanceNameByMonthLetterAndCounter) {
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string base = (pasta.path() / "12345D12").string();
  EXPECT_EQ(boleto.Banco().CalcularNomeArquivoRemessa(), base + ".crm");
  orvo::testing::WriteFileBytes(base + ".crm", "x");
  EXPECT_EQ(boleto.Banco().CalcularNomeArquivoRemessa(), base + ".rm1");
  for (int n = 1; n <= 9; ++n) orvo::testing::WriteFileBytes(base + ".rm" + std::to_string(n), "x");
  EXPECT_EQ(boleto.Banco().CalcularNomeArquivoRemessa(), base + ".m10");
  for (int n = 10; n <= 99; ++n) orvo::testing::WriteFileBytes(base + ".m" + std::to_string(n), "x");
  EXPECT_EQ(boleto.Banco().CalcularNomeArquivoRemessa(), base + ".100");
  for (int n = 100; n <= 999; ++n) orvo::testing::WriteFileBytes(base + "." + std::to_string(n), "x");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().CalcularNomeArquivoRemessa(); }),
            "Não há nome livre para o arquivo de remessa: de " + base + ".crm a " + base + ".999 já existem.");

  struct Caso {
    int mes;
    const char* nome;
  };
  for (const Caso& c : {Caso{1, "123451"}, Caso{9, "123459"}, Caso{10, "12345O"}, Caso{11, "12345N"}}) {
    boleto.DataArquivo = rtl::EncodeDate(2024, c.mes, 5);
    EXPECT_EQ(boleto.Banco().CalcularNomeArquivoRemessa(), (pasta.path() / c.nome).string() + "05.crm");
  }
}

TEST_F(Sicredi, Cnab400FileByteForByteAndTheSameTheSecondTime) {
  boleto.Cedente().PIX().Chave = "pix@empresa.com";
  TOrvoTitulo& t = Titulo();
  t.SetCodigoMora("2");
  t.CodigoMoraJuros = cjValorDia;
  t.ValorMoraJuros = 0.50;
  t.MultaValorFixo = true;
  t.PercentualMulta = 2.00;
  t.SetDataProtesto(rtl::EncodeDate(2025, 1, 20));
  t.ValorDesconto2 = 5.00;
  t.DataDesconto2 = rtl::EncodeDate(2025, 1, 10);
  t.Mensagem().Add("Nao receber apos vencimento");
  for (const char* l : {"Linha 1", "Linha 2", "Linha 3", "Linha 4", "Linha 5"}) t.Informativo().Add(l);
  auto qr = std::make_unique<TOrvoBoletoPIXQRCode>();
  qr->emv = "00020101021226";
  qr->txId = "TX123";
  t.SetQrCode(std::move(qr));
  TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
  a.NomeAvalista = "Fiador Ltda";
  a.CNPJCPF = "11.444.777/0001-61";
  a.Logradouro = "Av B";
  a.Numero = "5";
  a.Bairro = "Sul";
  a.Cidade = "Canoas";
  a.CEP = "92000-000";
  a.UF = "RS";

  const std::string nn = "24200123" + std::string(1, Modulo11Sicredi("0100" "02" "12345" "24" "2" "00123"));
  const std::vector<std::string> esperadas = {
      Linha(400, {{1, "01REMESSA01"}, {12, "COBRANCA"}, {27, "12345" "11222333000181"}, {77, "748SICREDI"},
                  {95, "20241212"}, {111, "0000007"}, {391, "2.00000001"}}),
      Linha(400, {{1, "1AAA H"}, {17, "AAB"}, {48, nn}, {63, "20241212"}, {72, "N B"}, {83, "0000000000" "0200"},
                  {109, "01" "SEU1      " "150125" "0000000010000"},
                  {149, "AS" "100324" "0605" "0000000000050" "000000" "0000000000000" "0000" "000000000"
                        "0000000000000" "1" "0" "00012345678909" "JOSE DA SILVA"},
                  {275, "RUA DAS FLORES,10,CENTRO,PORTO ALEGRE,RS"}, {315, "00000" "000000"},
                  {327, "90000000" "00000" "11444777000161" "FIADOR LTDA"}, {395, "000002"}}),
      Linha(400, {{1, "2"}, {13, nn + "NAO RECEBER APOS VENCIMENTO"}, {342, "SEU1"}, {395, "000003"}}),
      Linha(400, {{1, "5E12345SEU1       A01LINHA 1"}, {102, "02LINHA 2"}, {184, "03LINHA 3"}, {266, "04LINHA 4"},
                  {395, "000004"}}),
      Linha(400, {{1, "5E12345SEU1       A05LINHA 5"}, {102, "06"}, {184, "07"}, {266, "08"}, {395, "000005"}}),
      Linha(400, {{1, "6      " + nn + "SEU1      00000" "11444777000161" "FIADOR LTDA"}, {87, "AV B,5,SUL,"},
                  {132, "CANOAS"}, {152, "92000000RS"}, {395, "000006"}}),
      Linha(400, {{1, "7      " + nn + "SEU1      " "00012345678909" "11444777000161" "100125" "0000000000500"
                       "000000" "0000000000000"},
                  {395, "000007"}}),
      Linha(400, {{1, "8" + nn + "       H"}, {31, "SEU1"}, {71, "TX123"}, {395, "000008"}}),
      Linha(400, {{1, "9174812345"}, {395, "000009"}}),
  };
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string primeiro = boleto.GerarRemessa(7);
  EXPECT_EQ(primeiro, (pasta.path() / "12345D12.crm").string());
  const std::vector<std::string> linhas = teste::LinhasCrLf(orvo::testing::ReadFileBytes(primeiro));
  teste::EsperarLargura(linhas, 400);
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], esperadas[i]) << "line " << i + 1;
  // The title keeps its species: the same title written again gives the same records.
  EXPECT_EQ(t.EspecieDoc, "DMI");
  const std::string segundo = boleto.GerarRemessa(7);
  EXPECT_EQ(segundo, (pasta.path() / "12345D12.rm1").string());
  EXPECT_EQ(orvo::testing::ReadFileBytes(segundo), orvo::testing::ReadFileBytes(primeiro));
}

TEST_F(Sicredi, Cnab400DetailFields) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"interest code 1 is A", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCodigoMora("1"); }, 19, 1, "A"},
      {"no interest code with a monthly rate is B",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaMensal; }, 19, 1, "B"},
      {"a monthly amount is split over 30 days",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjValorMensal;
         t.ValorMoraJuros = 3;
       },
       161, 13, "0000000000010"},
      {"a percentage discount is B",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.TipoDesconto = tdPercentualAteDataInformada; }, 18, 1, "B"},
      {"protest two days after the due date is not sent",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 1, 17)); }, 157, 4, "0000"},
      {"negativation after ten days",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataNegativacao(rtl::EncodeDate(2025, 1, 25)); }, 193, 4, "0610"},
      {"species DR is B, exact", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DR"; }, 149, 1, "B"},
      {"species dr is not DR", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dr"; }, 149, 1, "A"},
      {"a company payer", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CNPJCPF = "11.444.777/0001-61"; }, 219, 16,
       "2" "0" "11444777000161"},
      {"a carnê with its installments",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.TipoImpressao = tipCarne;
         t.Parcela = 2;
         t.TotalParcelas = 10;
       },
       75, 4, "0210"},
      {"change of other data carries its complement",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias;
         t.OcorrenciaOriginal().ComplementoOutrosDados = TCompCarteiraCobranca;
       },
       71, 1, "F"},
      {"the bank sends the slip", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CarteiraEnvio = tceBanco; }, 72, 3, "S A"},
      {"kind C: blank, B and blanks",
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Modalidade = "3"; }, 1, 7, "1C A   "},
      {"kind C keeps 57-71 for its B", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Modalidade = "3"; }, 57, 18,
       " B             N  "},
      {"kind C writes the city and state at the end",
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Modalidade = "3"; }, 327, 40,
       "90000000PORTO ALEGRE             RS00000"},
      {"kind C address without city", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Modalidade = "3"; }, 275, 25,
       "RUA DAS FLORES,10,CENTRO "},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().Modalidade.clear();
    TOrvoTitulo& t = Titulo();
    c.preparar(boleto, t);
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_GE(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, c.n), c.esperado) << c.caso;
  }
}

TEST_F(Sicredi, Cnab400OptionalRecords) {
  TOrvoTitulo& t = Titulo();
  rtl::TStringList remessa;
  Banco().GerarRegistroTransacao400(t, remessa);
  EXPECT_EQ(remessa.Count(), 1) << "no message, informative line, guarantor, second discount or PIX key";
  t.Mensagem().Add("uma mensagem");
  t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
  TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
  a.NomeAvalista = "Fiador";
  a.CNPJCPF = "11144477735";
  a.Logradouro = "Rua C";
  a.Cidade = "Canoas";
  a.UF = "RS";  // no CEP
  remessa.Clear();
  Banco().GerarRegistroTransacao400(t, remessa);
  EXPECT_EQ(remessa.Count(), 1) << "a write-off sends no message; a guarantor without CEP no record 6";
  t.Informativo().Add("uma linha");
  remessa.Clear();
  Banco().GerarRegistroTransacao400(t, remessa);
  ASSERT_EQ(remessa.Count(), 2);
  EXPECT_EQ(Pos(remessa[1], 1, 2), "5E");
  EXPECT_EQ(Pos(remessa[1], 102, 2), "02");
}

TEST_F(Sicredi, OccurrenceTablesByLayout) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c240, 6, toRetornoLiquidado, "06", "06-Liquidação"},
               {c240, 7, toRetornoRecebimentoInstrucaoConcederDesconto, "07",
                "07-Confirmação do Recebimento da Instrução de desconto"},
               {c400, 7, toRetornoIntensaoPagamento, "07", "07-Intenção de pagamento"},
               {c240, 91, toRetornoIntensaoPagamento, "91", "07-Intenção de pagamento"},
               {c400, 9, toRetornoBaixadoViaArquivo, "09", "09-Baixa"},
               {c400, 10, toRetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
               {c240, 10, toRetornoBaixadoInstAgencia, "02", "02-Entrada Confirmada"},
               {c240, 24, toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
               {c400, 24, toRetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada Rejeitada Por Cep Irregular"},
               {c400, 85, toRetornoOcorrenciaInfOutrosMotivos, "85", "85-Ocorrência Informacional por Outros Motivos"},
               {c240, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
               {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  for (TOrvoLayoutRemessa layout : {c240, c400}) {
    boleto.LayoutRemessa = layout;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoBaixado), "09");
  }
}

TEST_F(Sicredi, RemittanceCodesComplementsAndDiscountKinds) {
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaBaixar, "02", "02"},
                                          {toRemessaProtestar, "09", "09"},
                                          {toRemessaOutrasOcorrencias, "31", "31"},
                                          {toRemessaExcluirNegativacaoSerasaBaixar, "76", "76"}});
  struct CasoVolta {
    int codigo;
    TOrvoTipoOcorrencia tipo;
  };
  for (const CasoVolta& c : {CasoVolta{2, toRemessaBaixar}, CasoVolta{31, toRemessaOutrasOcorrencias},
                             CasoVolta{45, toRemessaRegistrar}, CasoVolta{76, toRemessaRegistrar},
                             CasoVolta{50, toRemessaRegistrar}})
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(c.codigo), c.tipo) << c.codigo;

  TOrvoBancoClass& banco = boleto.Banco().BancoClass();
  EXPECT_EQ(banco.CompOcorrenciaOutrosDadosToCodigo(TCompDescontoDiasAntecipacao), "C");
  EXPECT_EQ(banco.CompOcorrenciaOutrosDadosToDescricao(TCompDescontoDiasAntecipacao), "Desconto por dia de antecipação ");
  EXPECT_EQ(banco.CompOcorrenciaOutrosDadosToCodigo(TCompCancelaNegativacaoAutomatica), "G");

  boleto.LayoutRemessa = c400;
  EXPECT_EQ(banco.TipoDescontoToString(tdPercentualSobreValorNominalDiaUtil), "B");
  EXPECT_EQ(banco.TipoDescontoToString(tdValorFixoAteDataInformada), "A");
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(banco.TipoDescontoToString(tdPercentualAteDataInformada), "2");
  EXPECT_EQ(banco.GetLocalPagamento(), "Pagável preferencialmente nas cooperativas de crédito do Sicredi");
}

TEST_F(Sicredi, ReasonDescriptionsByLayout) {
  struct Caso {
    TOrvoLayoutRemessa layout;
    TOrvoTipoOcorrencia tipo;
    const char* codigo;
    const char* descricao;
  };
  const Caso casos[] = {
      {c240, toRetornoRegistroRecusado, "48", "48 - CEP inválido"},
      {c240, toRetornoRegistroRecusado, "65", "65 - Outros motivos"},
      {c240, toRetornoRegistroRecusado, "ZZ", ""},
      {c240, toRetornoRegistroConfirmado, "P1", "P1 -  Confirmado COM QrCode"},
      {c240, toRetornoInstrucaoRejeitada, "A5", "A5 - Registro Rejeitado – Título já Liquidado"},
      {c240, toRetornoBaixado, "14", "14 - Protestado"},
      {c240, toRetornoLiquidado, "14", "14 - Outros motivos"},
      {c240, toRetornoLiquidado, "61", "61 - Liquidação PIX "},
      {c240, toRetornoDebitoTarifas, "S9", "S9 - Outros motivos"},
      {c240, toRetornoDebitoTarifas, "S4", "S4 - Tarifa de Inclusão Negativação"},
      {c240, toRetornoProtestado, "01", "01 - Outros motivos"},
      {c400, toRetornoRegistroConfirmado, "00", "00-Ocorrência aceita, entrada confirmada"},
      {c400, toRetornoRegistroConfirmado, "7", "07 - Outros Motivos"},
      {c400, toRetornoProtestado, "05", "05 - Motivos não identificados"},
      {c400, toRetornoEntradaNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
      {c400, toRetornoEntradaNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
      {c400, toRetornoLiquidado, "X6", "X6-Pago com cheque - bloqueado 24 horas"},
      {c400, toRetornoLiquidado, "C6", "C6-Título já Liquidado"},
      {c400, toRetornoBaixaRejeitada, "C6", "C6-Título já liquidado"},
      {c400, toRetornoAlteracaoDadosRejeitados, "15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
      {c400, toRetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
      {c400, toRetornoDebitoTarifas, "F5", "F5-Tarifa de entrada na rede SICREDI"},
      {c400, toRetornoRegistroRecusado, "48", "48-CEP inválido"},
  };
  for (const Caso& c : casos) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(boleto.Banco().BancoClass().CodMotivoRejeicaoToDescricao(c.tipo, std::string(c.codigo)), c.descricao)
        << c.codigo << (c.layout == c240 ? " (240)" : " (400)");
  }
}

// A CNAB 400 return of beneficiary 12345 (file 42 of 12/12/2024) with the details given.
std::vector<std::string> Retorno400(const std::vector<std::string>& detalhes, const char* banco = "748",
                                    const char* codigo = "12345") {
  std::vector<std::string> linhas = {Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, std::string(codigo) + "11222333000181"},
                                                 {77, banco}, {95, "20241212"}, {111, "0000042"}, {395, "000001"}})};
  linhas.insert(linhas.end(), detalhes.begin(), detalhes.end());
  linhas.push_back(Linha(400, {{1, "9"}, {395, "000009"}}));
  return linhas;
}

TEST_F(Sicredi, Cnab400ReturnReader) {
  const std::string pix = Linha(400, {{1, "8"}, {21, "TX1"}, {57, "pix.example.com/qr/1"}, {135, "00020101"}});
  const std::vector<std::string> linhas = Retorno400({
      pix,  // before any title: ignored
      Linha(400, {{1, "1"}, {14, "1"}, {48, "242001237"}, {109, "06" "131224" "SEU1      "},
                  {147, "150125" "0000000010000"}, {175, "A" "0000000000150"}, {254, "0000000010000"},
                  {319, "0005000000"}, {329, "20241216"}}),
      pix,
      Linha(400, {{1, "1"}, {14, "1"}, {48, "242001245"}, {109, "19" "131224"}, {295, "A"}}),
      Linha(400, {{1, "1"}, {14, "1"}, {48, "242001253"}, {109, "19" "131224"}, {295, "X"}}),
      Linha(400, {{1, "1"}, {14, "3"}, {48, "123456789"}, {109, "03" "131224"}, {147, "999999"}, {175, "B"},
                  {319, "4805"}}),
  });
  teste::LerRetornoDasLinhas(boleto, linhas);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(DiaCivil(boleto.DataArquivo), DiaCivil(rtl::EncodeDate(2024, 12, 12)));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
  TOrvoTitulo& liquidado = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(liquidado.NossoNumero(), "024200123") << "8 characters without LerNossoNumeroCompleto";
  EXPECT_EQ(liquidado.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(liquidado.EspecieDoc, "DMI");
  EXPECT_EQ(liquidado.SeuNumero, "SEU1      ");
  EXPECT_EQ(liquidado.ValorDocumento(), Currency(100.0));
  EXPECT_EQ(liquidado.ValorDespesaCobranca, Currency(1.5));
  EXPECT_EQ(liquidado.ValorRecebido, Currency(100.0));
  EXPECT_EQ(DiaCivil(liquidado.DataCredito), DiaCivil(rtl::EncodeDate(2024, 12, 16)));
  EXPECT_EQ(liquidado.MotivoRejeicaoComando().Text(), "00\r\n05\r\n");
  EXPECT_EQ(liquidado.DescricaoMotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(liquidado.QrCode().txId, "TX1");
  EXPECT_EQ(liquidado.QrCode().url, "pix.example.com/qr/1");
  EXPECT_EQ(liquidado.QrCode().emv, "00020101");

  struct Protesto {
    int indice;
    const char* motivo;
    const char* descricao;
  };
  for (const Protesto& p : {Protesto{1, "A", "A - Aceito"}, Protesto{2, "X", "D - Desprezado"}}) {
    TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(p.indice);
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], p.motivo);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], p.descricao);
  }
  TOrvoTitulo& outra = *boleto.ListadeBoletos().GetObject(3);
  EXPECT_EQ(outra.NossoNumero(), "123456789");
  EXPECT_EQ(outra.Vencimento(), 0) << "carteira 3 reads no due date";
  EXPECT_EQ(outra.EspecieDoc, "DM");
  ASSERT_EQ(outra.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(outra.DescricaoMotivoRejeicaoComando()[0], "48-CEP inválido");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 5);

  boleto.LerNossoNumeroCompleto = true;
  teste::LerRetornoDasLinhas(boleto, linhas);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->NossoNumero(), "242001237");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 5);
  // A new title after the reading keeps the bank's five digits.
  TOrvoTitulo& novo = Titulo();
  EXPECT_EQ(novo.NossoNumero(), "00123");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(boleto.Banco().MontarCodigoBarras(novo)), "");
}

TEST_F(Sicredi, Cnab400ReturnRefusals) {
  boleto.NomeArqRetorno = "ret.crt";
  // Another bank's file is refused by the component; the reader refuses it by itself too.
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(boleto, Retorno400({}, "237")); }),
            "Arquivo de retorno de banco diferente do Cedente");
  rtl::TStringList outro_banco;
  for (const std::string& l : Retorno400({}, "237")) outro_banco.Add(l);
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(outro_banco); }),
            "ret.crtnão é um arquivo de retorno do Sicredi");
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(boleto, Retorno400({}, "748", "54321")); }),
            "Agencia\\Conta do arquivo inválido");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 5) << "back after a refused file";
  // A line cut short is a file cut short: refused, naming it, and no title of it is kept.
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, Retorno400({std::string("1") + std::string(19, ' ')}));
            }),
            "Linha 2 do arquivo de retorno com 20 caracteres, esperados 400.");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  // A header date (yyyymmdd at 95-102) that is no date: the file's line, its own positions and text.
  std::vector<std::string> data_errada = Retorno400({});
  data_errada[0].replace(94, 8, "20241399");
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(boleto, data_errada); }),
            "Linha 1 do arquivo de retorno: data \"20241399\" nas posições 95 a 102 não é uma data válida.");
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, Retorno400({}, "748", "54321"));
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "54321");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

// A CNAB 240 return: file header (inscription, document at 19-32), lot header, the lines given and
// the two trailers.
std::vector<std::string> Retorno240(const std::string& inscricao, const std::vector<std::string>& detalhes) {
  std::vector<std::string> linhas = {
      Linha(240, {{1, "74800000"}, {18, inscricao}, {33, "12345"}, {54, "0100" "2" "000000054321" "0"},
                  {73, "EMPRESA X"}, {143, "2" "12122024"}, {158, "000042"}}),
      Linha(240, {{1, "74800011T01"}, {200, "13122024"}})};
  linhas.insert(linhas.end(), detalhes.begin(), detalhes.end());
  linhas.push_back(Linha(240, {{1, "74800015"}}));
  linhas.push_back(Linha(240, {{1, "74899999"}}));
  return linhas;
}

const std::string kSegmentoT = Linha(240, {{1, "7480001300001T 06"}, {38, "242001237"}, {58, "1" "DOC1"},
                                           {74, "15012025" "000000000010000"}, {106, "SEU1"},
                                           {133, "1" "0000" "12345678909" "JOSE DA SILVA"},
                                           {214, "0000000000"}});
const std::string kSegmentoU = Linha(240, {{1, "7480001300002U 06"}, {78, "000000000010000" "000000000009900"},
                                           {138, "13122024"}});

TEST_F(Sicredi, Cnab240ReturnReader) {
  const std::string y = Linha(240, {{1, "7480001300003Y 01"}, {82, "pix.example.com/qr/1"}, {159, "TX1"}});
  teste::LerRetornoDasLinhas(boleto, Retorno240("2" "11222333000181", {kSegmentoT, kSegmentoU, y}));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(DiaCivil(boleto.DataCreditoLanc), DiaCivil(rtl::EncodeDate(2024, 12, 13)));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "024200123");
  EXPECT_EQ(t.Sacado().Pessoa, pFisica);
  EXPECT_EQ(t.Sacado().CNPJCPF, "12345678909");
  EXPECT_EQ(t.Sacado().NomeSacado, "JOSE DA SILVA");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.ValorPago, Currency(100.0));
  EXPECT_EQ(t.ValorRecebido, Currency(99.0));
  EXPECT_EQ(DiaCivil(t.DataOcorrencia), DiaCivil(rtl::EncodeDate(2024, 12, 13)));
  EXPECT_EQ(t.DataCredito, t.DataOcorrencia) << "a blank credit date is the occurrence date";
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 5) << "five 00 reasons";
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 5);
  EXPECT_EQ(t.QrCode().txId, "TX1");
  EXPECT_NE(t.QrCode().emv, "");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 5);
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);

  // A T as the last detail: the trailer is never its U, and the title without one is no payment of
  // nothing; a U before its T is no title's. The file is refused naming the line.
  for (const auto& [detalhes, mensagem] :
       {std::pair{std::vector<std::string>{kSegmentoT},
                  "Linha 4 do arquivo de retorno: tipo de registro \"5\" na posição 8 não é o segmento U do título da "
                  "linha 3."},
        std::pair{std::vector<std::string>{kSegmentoU, kSegmentoT},
                  "Linha 3 do arquivo de retorno: segmento \"U\" na posição 14 não tem antes dele o segmento T do seu "
                  "título."}}) {
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(boleto, Retorno240("2" "11222333000181", detalhes)); }),
              mensagem);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  }
}

TEST_F(Sicredi, Cnab240ReturnKeepsThePersonBeneficiary) {
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, Retorno240("1" "00012345678909", {kSegmentoT, kSegmentoU}));
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pFisica);
  EXPECT_EQ(boleto.Cedente().CNPJCPF(), "123.456.789-09");
  boleto.NomeArqRetorno = "ret.txt";
  EXPECT_EQ(ExceptionMessage([&] {
              rtl::TStringList linhas;
              for (const std::string& l : Retorno240("2" "11222333000181", {})) linhas.Add(l);
              linhas.SetStrings(0, "237" + linhas[0].substr(3));
              Banco().LerRetorno240(linhas);
            }),
            "\"ret.txt\" não é um arquivo de retorno do(a) SICREDI");
}

TEST_F(Sicredi, Cnab240FileByteForByte) {
  boleto.LayoutRemessa = c240;
  TOrvoTitulo& t = Titulo();
  t.SetDataProtesto(rtl::EncodeDate(2025, 1, 16));
  t.Sacado().CEP = "1234567";
  const std::string nn = "24200123" + std::string(1, Modulo11Sicredi("0100" "02" "12345" "24" "2" "00123"));
  const std::vector<std::string> esperadas = {
      Linha(240, {{1, "74800000"}, {18, "2" "11222333000181"}, {53, "00100"}, {59, "000000054321" "0"},
                  {73, "EMPRESA X"}, {103, "SICREDI"}, {143, "1" "12122024" "000000" "000007" "081" "01600"}}),
      Linha(240, {{1, "74800011R01"}, {14, "040"}, {18, "2" "011222333000181"}, {54, "00100"},
                  {60, "000000054321" "0"}, {74, "EMPRESA X"}, {184, "00000007" "12122024" "00000000"}}),
      Linha(240, {{1, "74800013" "00001" "P" " " "01" "00100" " " "000000054321" "0" " " + nn + "00000000000"
                       "11" "1" "22" "DOC1"},
                  {78, "15012025" "000000000010000" "00000" " " "03" "A" "10032024" "3" "00000000"
                       "000000000000000" "0" "00000000" "000000000000000" "000000000000000" "000000000000000"
                       "SEU1"},
                  {221, "101" "1000" "09" "0000000000"}}),
      Linha(240, {{1, "74800013" "00002" "Q" " " "01" "1" "000012345678909" "JOSE DA SILVA"},
                  {74, "RUA DAS FLORES, 10"}, {114, "CENTRO"}, {129, "01234" "567" "PORTO ALEGRE"},
                  {152, "RS" "1"}, {210, "000"}}),
      Linha(240, {{1, "74800013" "00003" "R" " " "01" "0" "00000000" "000000000000000" "0" "00000000"
                       "000000000000000" "2" "00000000" "000000000000000"},
                  {200, "00000000" "000" "00000" "0" "000000000000"}, {231, "0"}}),
      Linha(240, {{1, "74800015"}, {18, "000005" + std::string(92, '0')}}),
      Linha(240, {{1, "74899999"}, {18, "000001" "000007" "000000"}}),
  };
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], esperadas[i]) << "line " << i + 1;
}

TEST_F(Sicredi, Cnab240SegmentsNumberedPerTitleWithAndWithoutPix) {
  struct Caso {
    const char* chave;
    std::vector<std::string> segmentos;
    const char* lote;
    const char* arquivo;
  };
  const Caso casos[] = {
      {"", {"00001P", "00002Q", "00003R", "00004P", "00005Q", "00006R"}, "000008", "000010"},
      {"Chave@Pix.com",
       {"00001P", "00002Q", "00003R", "00004Y", "00005P", "00006Q", "00007R", "00008Y"},
       "000010",
       "000012"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.LayoutRemessa = c240;
    boleto.Cedente().PIX().Chave = c.chave;
    Titulo();
    TOrvoTitulo& segundo = Titulo();
    auto qr = std::make_unique<TOrvoBoletoPIXQRCode>();
    qr->emv = "000201";
    qr->txId = "TxId2";
    segundo.SetQrCode(std::move(qr));
    const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 1, 240);
    ASSERT_EQ(linhas.size(), c.segmentos.size() + 4) << c.chave;
    for (std::size_t i = 0; i < c.segmentos.size(); ++i) EXPECT_EQ(Pos(linhas[i + 2], 9, 6), c.segmentos[i]) << c.chave;
    EXPECT_EQ(Pos(linhas[linhas.size() - 2], 18, 6), c.lote) << c.chave;
    EXPECT_EQ(Pos(linhas.back(), 24, 6), c.arquivo) << c.chave;
  }
  // Segment Y carries the key and the transaction id as they are.
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 1, 240);
  EXPECT_EQ(Pos(linhas[9], 16, 4), "0104");
  EXPECT_EQ(rtl::Trim(Pos(linhas[9], 82, 77)), "Chave@Pix.com");
  EXPECT_EQ(rtl::Trim(Pos(linhas[9], 159, 35)), "TxId2");
}

TEST_F(Sicredi, Cnab240ProtestDiscountAndPayerFields) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoTitulo&);
    int segmento;  // 0 P, 1 Q, 2 R
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"no protest", [](TOrvoTitulo&) {}, 0, 221, 3, "300"},
      {"protest one day after", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 1, 16)); }, 0, 221, 3,
       "101"},
      {"negativation after five days",
       [](TOrvoTitulo& t) { t.SetDataNegativacao(rtl::EncodeDate(2025, 1, 20)); }, 0, 221, 3, "805"},
      {"excluding negativation with a protest date",
       [](TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 1, 18));
         t.OcorrenciaOriginal().Tipo = toRemessaExcluirNegativacaoSerasa;
       },
       0, 221, 3, "903"},
      {"movement 75", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaExcluirNegativacaoSerasa; }, 0, 16,
       2, "75"},
      {"cancel protest and write off is 10",
       [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtestoBaixa; }, 2, 16, 2, "10"},
      {"an advance discount has no date",
       [](TOrvoTitulo& t) {
         t.TipoDesconto = tdValorAntecipacaoDiaCorrido;
         t.ValorDesconto = 1;
         t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
       },
       0, 142, 9, "300000000"},
      {"a fixed discount until a date",
       [](TOrvoTitulo& t) {
         t.TipoDesconto = tdValorFixoAteDataInformada;
         t.ValorDesconto = 1;
         t.DataDesconto = rtl::EncodeDate(2025, 1, 10);
       },
       0, 142, 9, "110012025"},
      {"species outside the list", [](TOrvoTitulo& t) { t.EspecieDoc = "dmi"; }, 0, 107, 2, "99"},
      {"CEP of seven digits", [](TOrvoTitulo& t) { t.Sacado().CEP = "1234567"; }, 1, 129, 8, "01234567"},
      {"a company guarantor", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
         t.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
       },
       1, 154, 16, "2011444777000161"},
      {"a second discount without value has no date",
       [](TOrvoTitulo& t) { t.DataDesconto2 = rtl::EncodeDate(2025, 1, 10); }, 2, 19, 23,
       "00000000000000000000000"},
      {"a fine of 2 %", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 2, 75, 15, "000000000000200"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.LayoutRemessa = c240;
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    rtl::TStringList segmentos;
    segmentos.SetText(Banco().GerarRegistroTransacao240(t));
    ASSERT_EQ(segmentos.Count(), 3) << c.caso;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(segmentos[i].size(), 240u) << c.caso;
    EXPECT_EQ(Pos(segmentos[c.segmento], c.pos, c.n), c.esperado) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::boleto
