// boleto/bancos/banco_bradesco_test.cpp — Bradesco: the nosso número digit, the barcode judged by
// the independent interbank checker, the CNAB 400 and CNAB 240 remittances written to real files
// and compared byte for byte with records laid out by hand, the CNAB 400 return with the widened
// nosso número, and the occurrence and reason tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_bradesco.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;
using teste::Pos;

class Bradesco : public ::testing::Test {
 protected:
  Bradesco() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBradesco);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("56789");
    c.ContaDigito = "0";
    c.CodigoCedente = "4567890";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025 in carteira 09, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero) {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, "09");
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoBancoBradesco& Banco() { return dynamic_cast<TOrvoBancoBradesco&>(boleto.Banco().BancoClass()); }
  std::vector<std::string> Gerar(std::size_t largura) { return teste::GerarEmArquivo(boleto, 7, largura); }
  TOrvoBoleto boleto;
};

TEST_F(Bradesco, NossoNumeroDigitWithItsLetterP) {
  struct Caso {
    const char* numero;
    const char* digito;
  };
  // carteira 09 + the number, weights 2 to 7 from the right: 9 × 7 = 63 plus the number's part
  for (const Caso& c : {Caso{"27", "5"}, Caso{"16", "P"}, Caso{"1", "1"}, Caso{"2", "P"}}) {
    TOrvoTitulo& t = Titulo(c.numero);
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), c.digito) << c.numero;
  }
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("16")), "09/00000000016-P");
  EXPECT_EQ(ExceptionMessage([&] { Titulo("123456789012"); }), "Tamanho Máximo do Nosso Número é: 11");
}

TEST_F(Bradesco, BarcodeKeepsTheInterbankRule) {
  for (const char* numero : {"16", "27", "99999999999"}) {
    TOrvoTitulo& t = Titulo(numero);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << numero;
    EXPECT_EQ(barras.substr(0, 3), "237");
    EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
    EXPECT_EQ(barras.substr(9, 10), "0000015050");
    // agency, carteira, nosso número, the account's last seven digits, "0"
    EXPECT_EQ(barras.substr(19), "1234" "09" + t.NossoNumero() + "0056789" "0");
    std::string digitos;
    for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
      if (c >= '0' && c <= '9') digitos += c;
    EXPECT_EQ(digitos, teste::LinhaDigitavelFebraban(barras));
  }
}

TEST_F(Bradesco, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("16");
  t.PercentualMulta = 2;
  t.Mensagem().Add("Nao receber apos 30 dias");
  t.Mensagem().Add("Juros de 1% ao mês");
  TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
  a.NomeAvalista = "Avalista Sa";
  a.Logradouro = "Rua B";
  a.Numero = "20";
  a.Bairro = "Bairro B";
  a.CEP = "01310-100";
  a.Cidade = "Sao Paulo";
  a.UF = "SP";
  const std::vector<std::string> linhas = Gerar(400);
  const std::string header =
      Linha(400, {{1, "01REMESSA01"}, {12, "COBRANCA"}, {27, "00000000000004567890"}, {47, "EMPRESA X"},
                  {77, "237BRADESCO"}, {95, "100125"}, {109, "MX0000007"}, {395, "000001"}});
  const std::string registro1 =
      Linha(400, {{1, "1" "0000000000000000000" "0" "009" "01234" "0056789" "0"}, {38, "SEU16"},
                  {63, "000" "2" "0200" "00000000016" "P" "0000000000" "2"}, {106, "2"},
                  {109, "01" "DOC16"}, {121, "050325" "0000000015050" "00000000" "01" "N" "010225" "0000"},
                  {161, "0000000000000" "000000" "0000000000000" "0000000000000" "0000000000000" "02"
                        "11444777000161" "CLIENTE LTDA"},
                  {275, "RUA A 10 SALA 2 CENTRO"}, {327, "70000000" "NAO RECEBER APOS 30 DIAS"}, {395, "000002"}});
  const std::string registro2 =
      Linha(400, {{1, "2" "JUROS DE 1% AO MES"},
                  {322, "000000" "0000000000000" "000000" "0000000000000"},
                  {367, "009" "01234" "0056789" "0" "00000000016" "P" "000003"}});
  const std::string registro7 =
      Linha(400, {{1, "7" "RUA B 20 BAIRRO B"}, {47, "01310100" "SAO PAULO"}, {75, "SP"},
                  {367, "009" "01234" "0056789" "0" "00000000016" "P" "000004"}});
  const std::string trailer = Linha(400, {{1, "9"}, {395, "000005"}});
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], registro1);
  EXPECT_EQ(linhas[2], registro2);
  EXPECT_EQ(linhas[3], registro7);
  EXPECT_EQ(linhas[4], trailer);
  // the printed slip keeps the message as typed
  EXPECT_EQ(t.Mensagem()[1], "Juros de 1% ao mês");
}

TEST_F(Bradesco, Cnab400Record1Fields) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"monthly rate 6 on 250 is 0.50 a day",
       [](TOrvoTitulo& t) {
         t.SetValorDocumento(250);
         t.CodigoMoraJuros = cjTaxaMensal;
         t.ValorMoraJuros = 6;
       },
       161, 13, "0000000000050"},
      {"fixed fine of 10 on 200 is 5 %",
       [](TOrvoTitulo& t) {
         t.SetValorDocumento(200);
         t.MultaValorFixo = true;
         t.PercentualMulta = 10;
       },
       66, 5, "20500"},
      {"a daily amount is written as it is",
       [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjValorDia;
         t.ValorMoraJuros = 1.25;
       },
       161, 13, "0000000000125"},
      {"an exempt title with an amount writes the amount",
       [](TOrvoTitulo& t) { t.ValorMoraJuros = 0.4; }, 161, 13, "0000000000040"},
      {"a guarantor document goes left-padded, then the name",
       [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
         t.Sacado().SacadoAvalista().NomeAvalista = "Fiador";
         t.Mensagem().Add("primeira");
       },
       335, 23, "000011144477735  FIADOR"},
      {"a discount date before 2000 is zeros",
       [](TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(1999, 12, 31); }, 174, 6, "000000"},
      {"a discount date", [](TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(2025, 3, 1); }, 174, 6, "010325"},
      {"a protest instruction", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaProtestar; }, 109, 2, "09"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("16");
    c.preparar(t);
    rtl::TStringList remessa;
    const std::string linha = Banco().MontarLinhaRegistro1(t, remessa);
    EXPECT_EQ(linha.size(), 400u) << c.caso;
    EXPECT_EQ(Pos(linha, c.pos, c.n), c.esperado) << c.caso;
  }
}

TEST_F(Bradesco, BankNumberedSlipsWithoutNumberGoAsZeros) {
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  TOrvoTitulo& t = Titulo("0");
  rtl::TStringList remessa;
  EXPECT_EQ(Pos(Banco().MontarLinhaRegistro1(t, remessa), 71, 12), "000000000000");
  t.SetNossoNumero("16");
  EXPECT_EQ(Pos(Banco().MontarLinhaRegistro1(t, remessa), 71, 12), "00000000016P");
}

// A portfolio that is no number is refused in the remittance's records, never written as 000.
TEST_F(Bradesco, APortfolioThatIsNoNumberIsRefused) {
  TOrvoTitulo& t = Titulo("31");
  t.SetCarteira("9A");
  rtl::TStringList remessa;
  EXPECT_NE(ExceptionMessage([&] { Banco().MontarLinhaRegistro1(t, remessa); }).find("Carteira (9A) não é um número"),
            std::string::npos);
}

TEST_F(Bradesco, Cnab400NfeKeyMakesRecord1Of444) {
  TOrvoTitulo& t = Titulo("27");
  t.CriarNFeNaLista()->ChaveNFe = "35250111222333000181550010000000011000000017";
  t.CriarNFeNaLista()->ChaveNFe = "35250111222333000181550010000000021000000012";
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> linhas =
      teste::LinhasCrLf(orvo::testing::ReadFileBytes(boleto.GerarRemessa(1)));
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].size(), 400u);
  ASSERT_EQ(linhas[1].size(), 444u);
  EXPECT_EQ(Pos(linhas[1], 395, 50), "000002" "35250111222333000181550010000000011000000017");
  EXPECT_EQ(linhas[2].size(), 400u);
}

class Bradesco240 : public Bradesco {
 protected:
  Bradesco240() { boleto.LayoutRemessa = c240; }
};

TEST_F(Bradesco240, SegmentsPAndQByteForByte) {
  TOrvoTitulo& t = Titulo("16");
  t.Sacado().SacadoAvalista().CNPJCPF = "11144477735";
  t.Sacado().SacadoAvalista().NomeAvalista = "Fiador";
  t.SetDataProtesto(t.Vencimento());  // protest date without days
  t.SeuNumero.clear();
  const std::vector<std::string> linhas = Gerar(240);
  ASSERT_EQ(linhas.size(), 6u);
  EXPECT_EQ(Pos(linhas[0], 164, 8), "08406250");
  EXPECT_EQ(Pos(linhas[1], 14, 3), "042");
  const std::string p =
      Linha(240, {{1, "23700013" "00001" "P" " " "01" "01234" "5" "000000056789" "0" " " "009" "00000"
                      "00000000016" "P" "1" "11" "22" "DOC16"},
                  {78, "05032025" "000000000015050" "00000" "0" "02" "N" "01022025" "3" "00000000"
                       "000000000000000" "0" "00000000" "000000000000000" "000000000000000" "000000000000000" "DOC16"},
                  {221, "300" "2000" "09" "0000000000"}});
  const std::string q =
      Linha(240, {{1, "23700013" "00002" "Q" " " "01" "2" "011444777000161" "Cliente Ltda"},
                  {74, "Rua A 10 Sala 2 Centro"}, {114, "Centro"}, {129, "70000000" "Brasilia"}, {152, "DF" "0"
                       "000011144477735" "Fiador"},
                  {210, "000"}});
  EXPECT_EQ(linhas[2], p);
  EXPECT_EQ(linhas[3], q);
  // batch: headers and the two segments; file: plus the file header and trailer
  EXPECT_EQ(Pos(linhas[4], 18, 6), "000004");
  EXPECT_EQ(Pos(linhas[5], 24, 6), "000006");
}

TEST_F(Bradesco240, FineAddsSegmentR) {
  TOrvoTitulo& t = Titulo("16");
  t.PercentualMulta = 2;
  t.DataBaixa = t.Vencimento() + 30;
  const std::vector<std::string> linhas = Gerar(240);
  ASSERT_EQ(linhas.size(), 7u);
  EXPECT_EQ(Pos(linhas[2], 224, 4), "1030");
  const std::string r =
      Linha(240, {{1, "23700013" "00003" "R" " " "01" "0" "00000000" "000000000000000" "0" "00000000"
                      "000000000000000" "2" "06032025" "000000000000200"},
                  {128, "00000000"}, {200, "00000000" "000" "00000"}, {217, "000000000000"}, {231, "3"}});
  EXPECT_EQ(linhas[4], r);
  EXPECT_EQ(Pos(linhas[5], 18, 6), "000005");
}

// ---- return ----------------------------------------------------------------------------------

class RetornoBradesco : public Bradesco {
 protected:
  void Ler(const std::vector<std::string>& linhas) { teste::LerRetornoDasLinhas(boleto, linhas); }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  const std::string header = Linha(400, {{1, "02RETORNO"}, {27, "00000000000004567890"}, {47, "EMPRESA X"},
                                         {77, "237"}, {95, "100125"}, {109, "00007"}});
  std::string Detalhe(const std::string& ocorrencia, const std::string& motivo) {
    return Linha(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, "1234"}, {30, "0056789"}, {37, "0"},
                       {71, "00000000016P"}, {109, ocorrencia}, {111, "060325"}, {117, "DOC16"}, {147, "050325"},
                       {153, "0000000015050"}, {319, motivo}});
  }
  const std::string trailer = Linha(400, {{1, "9"}});
};

TEST_F(RetornoBradesco, ReadsTitlesReasonsAndTheWidenedNossoNumero) {
  Ler({header, Detalhe("02", "P5"), Detalhe("06", "00"), trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(Lido(0).OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(Lido(0).NossoNumero(), "00000000016");
  ASSERT_EQ(Lido(0).DescricaoMotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(rtl::Trim(Lido(0).DescricaoMotivoRejeicaoComando()[0]),
            "P5-Chave Pix não Compatível CNPJ/CPF ou Agência/Conta Informada");
  EXPECT_EQ(Lido(1).OcorrenciaOriginal().Tipo, toRetornoLiquidado);

  // with the whole number asked for, one character more is read; the width comes back after
  boleto.LerNossoNumeroCompleto = true;
  Ler({header, Detalhe("02", "00"), trailer});
  EXPECT_EQ(Lido(0).NossoNumero(), "000000000016");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 11);
}

TEST_F(RetornoBradesco, RefusedFileRestoresTheWidthAndShortLinesAreNamed) {
  boleto.LerNossoNumeroCompleto = true;
  std::string curta = Detalhe("02", "00").substr(0, 120);
  EXPECT_EQ(ExceptionMessage([&] { Ler({header, curta, trailer}); }),
            "Linha 2 do arquivo de retorno com 120 caracteres, esperados 400.");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 11);
  // later barcodes keep the bank's width
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(boleto.Banco().MontarCodigoBarras(Titulo("16"))), "");
}

TEST_F(RetornoBradesco, PixRecordStoresLocationAndTransaction) {
  const std::string pix = Linha(400, {{1, "4"}, {29, "pix.bradesco.example/qr/v2/abc"}, {106, "TX123"}});
  const std::string so_url = Linha(400, {{1, "4"}, {29, "pix.bradesco.example/qr/v2/zzz"}});
  Ler({header, Detalhe("02", "P1"), pix, Detalhe("02", "P1"), so_url, trailer});
  EXPECT_EQ(Lido(0).QrCode().url, "pix.bradesco.example/qr/v2/abc");
  EXPECT_EQ(Lido(0).QrCode().txId, "TX123");
  EXPECT_NE(Lido(0).QrCode().emv.find("pix.bradesco.example/qr/v2/abc"), std::string::npos);
  EXPECT_EQ(Lido(1).QrCode().url, "");
}

// ---- tables ----------------------------------------------------------------------------------

TEST_F(Bradesco, OccurrenceCodesDifferBetweenLayouts) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 25, toRetornoProtestoImediatoFalencia, "25", "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
      {c240, 25, toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
      {c400, 66, toRetornoLiquidado, "06", "06-Liquidação Normal"},
      {c240, 6, toRetornoLiquidado, "06", "06-Liquidação Normal"},
      {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c240, 46, toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
      {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "20",
       "20-Confirmação Recebimento Instrução Sustação de Protesto"},
      {c400, 74, toRetornoConfirmacaoPedidoExclNegativacao, "74", "74-Confirmação Pedido de Exclusão de Negatativação"},
      {c240, 48, toRemessaTransferenciaCarteira, "48",
       "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
  });
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRemessaTransferenciaCarteira), "02");
}

TEST_F(Bradesco, RemittanceCodesByLayout) {
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaBaixar, "02", "02"},
                                          {toRemessaConcederDesconto, "07", "01"},
                                          {toRemessaCancelarInstrucaoProtesto, "11", "19"},
                                          {toRemessaOutrasOcorrencias, "01", "31"},
                                          {toRemessaAlterarValorTitulo, "01", "20"},
                                          {toRemessaBaixaTituloNegativadoSemProtesto, "46", "01"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), toRemessaProtestoFinsFalimentares);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(50), toRemessaRegistrar);
}

TEST_F(Bradesco, ReasonTextsAreKeyedByTextCodes) {
  teste::VerificarMotivos(Banco(), {
      {toRetornoRegistroConfirmado, "P5", "P5-Chave Pix não Compatível CNPJ/CPF ou Agência/Conta Informada"},
      {toRetornoRegistroConfirmado, "05", "05 - Outros Motivos"},
      {toRetornoRegistroConfirmado, "00", "00-Ocorrencia aceita"},
      {toRetornoRegistroConfirmado, "PX", "PX - Outros Motivos"},
      {toRetornoLiquidado, "00", "00-Titulo pago com dinheiro"},
      {toRetornoBaixadoViaArquivo, "10", "10=Baixa comandada pelo cliente"},
      {toRetornoTituloEmSer, "12", "12 - Outros Motivos"},
      {toRetornoAbatimentoConcedido, "P8", "P8-Alteração não Permitida - QR CODE Pago ou Cancelado"},
      {toRetornoVencimentoAlterado, "08", "08 - Outros Motivos"},
      {toRetornoRegistroRecusado, "09", "Nosso numero duplicado"},
      {toRetornoRegistroRecusado, "05", "05-Codigo de Ocorrencia nao numerico"},
      {toRetornoComandoRecusado, "94", "94-Título Penhorado – Instrução Não Liberada pela Agência"},
      {toRetornoDebitoTarifas, "110", "110-Tarifa reg/pagto Bradesco Expresso"},
      {toRetornoLiquidadoEmCartorio, "15", "15-Pago com cheque"},
      {toRetornoOcorrenciasDoSacado, "116", "116-Pagador aceita/reconhece o faturamento"},
  });
  // the integer form stays the base's
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 0), "");
}

}  // namespace
}  // namespace orvo::boleto
