// boleto/bancos/banco_original_test.cpp — Banco Original: the nosso-número digit against an
// independent modulo-10 checker, the barcode judged by the interbank checker, the CNAB 400
// remittance laid out by hand, the refused records and CNAB 240 remittance, the return read from
// hand-made files and the code tables.
#include "boleto/bancos/banco_original.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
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

class RelogioFixoOriginal {
 public:
  RelogioFixoOriginal()
      : anterior_(rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 10) + rtl::EncodeTime(10, 0, 0, 0); })) {}
  ~RelogioFixoOriginal() { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

// Agency 4321-5, account 1234567-8, operação 7654321, company code 12345; titles in carteira 112.
class Original : public ::testing::Test {
 protected:
  Original() { Preparar(boleto); }
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoOriginal, "4321", "5", "1234567", "8");
    c.CodigoCedente = "12345";
    c.Operacao = "7654321";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "123") {
    return teste::TituloPaulista(b, "112", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.00);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "123") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  RelogioFixoOriginal relogio;
  TOrvoBoleto boleto;
};

std::string Mod10Original(const std::string& base) { return std::string(1, teste::DigitoModulo10Febraban(base)); }

TEST_F(Original, NossoNumeroDigitAgainstTheIndependentChecker) {
  for (int n : {1, 123, 12345, 9999999, 1234567890}) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), Mod10Original("4321" "112" + t.NossoNumero())) << n;
  }
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("123")), "7");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("123")), "43215/112/0000000123-7");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "43215/12345");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagavel em qualquer banco até o vencimento.");
}

TEST_F(Original, BarcodeKeepsTheInterbankRuleAndFitsItsFields) {
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "2129");
  EXPECT_EQ(barras.substr(19), "4321" "112" "7654321" "0000000123" "7");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  // no nosso número: no barcode
  TOrvoTitulo& zero = Titulo("0");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(zero); }),
            "Banco ORIGINAL:: Nosso Número não Informado");
  // a short operação is zero-filled; a long one refused instead of pushing the number out
  boleto.Cedente().Operacao = "321";
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(26, 7), "0000321");
  boleto.Cedente().Operacao = "87654321";
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "ORIGINAL: Operacao do título \"DOC123\" (87654321) não cabe em 7 posições");
}

TEST_F(Original, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  t.Informativo().Add("Informação um");
  t.Informativo().Add("dois");
  t.Sacado().NomeSacado = "Cliente Ação Ltda";
  t.MultaValorFixo = true;
  t.PercentualMulta = 2;
  t.SetDataProtesto(rtl::EncodeDate(2025, 3, 10));
  TOrvoTitulo& u = Titulo("456");
  u.SeuNumero = "SEU456";
  const auto detalhe = [](const std::string& nn, const std::string& seu, const std::string& multa,
                          const std::string& nome, const std::string& protesto, const std::string& dias,
                          const std::string& sequencia) {
    return Linha(400, {{1, "102" "11222333000181" "090432157654321"}, {38, seu}, {63, nn}, {90, multa},
                       {108, "D" "01" + seu}, {121, "050325" "0000000015000" "212" "00000" "01" "N" "010225" + protesto + "00"},
                       {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                       {219, "02" "11444777000161" + nome}, {275, "RUA A 10 "},
                       {315, "CENTRO      " "01310100" "SAO PAULO      " "SP"}, {392, dias + "0" + sequencia}});
  };
  teste::EsperarLinhas(
      teste::GerarEmArquivo(boleto, 7, 400),
      {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "090432157654321"}, {47, "EMPRESA X"}, {77, "212BANCO ORIGINAL"},
                   {95, "100125"}, {395, "000001"}}),
       detalhe("0000000123" "7", "S123", "1" "0000000000200" "01", "CLIENTE ACAO LTDA", "00", "05", "000002"),
       Linha(400, {{1, "20" "INFORMACAO UM"}, {72, "DOIS"}, {395, "000003"}}),
       detalhe("0000000456" + Mod10Original("4321" "112" "0000000456"), "SEU456", "0" "0000000000000" "00", "CLIENTE LTDA", "10",
               "00", "000004"),
       Linha(400, {{1, "9"}, {395, "000005"}})});
}

TEST_F(Original, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"multa percentual", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2; }, 90, "2" "0000000000200" "01"},
      {"dias de protesto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(7); }, 392, "07"},
      {"espécie dm", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "99"},
      {"espécie AP", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "AP"; }, 148, "08"},
      {"o banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 108, "1"},
      {"o banco reemite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoReemite; }, 108, "1"},
      {"aceite", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"beneficiário pessoa física", [](TOrvoBoleto& b, TOrvoTitulo&) {
         b.Cedente().TipoInscricao = TOrvoPessoaCedente::pFisica;
       }, 2, "01"},
      {"abatimento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorAbatimento = Currency(2); }, 193,
       "0000000000000" "0000000000200"},
      {"CEP curto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "1310-100"; }, 327, "01310100"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  // seven lines of Informativo: the first five
  TOrvoTitulo& t = Titulo();
  for (const char* m : {"um", "dois", "tres", "quatro", "cinco", "seis", "sete"}) t.Informativo().Add(m);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Pos(l[2], 279, 122), Linha(69, {{1, "CINCO"}}) + std::string(47, ' ') + "000003");
}

TEST_F(Original, RefusedRemittances) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    std::string mensagem;
  } recusas[] = {
      // a protest of 120 days is not written as 12
      {"protesto em 120 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(120); },
       "ORIGINAL: DiasDeProtesto do título \"DOC123\" (120) não cabe em 2 posições"},
      {"dígito da agência de dois caracteres", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().AgenciaDigito = "12"; },
       "ORIGINAL: AgenciaDigito (12) não cabe em 1 posição"},
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "ORIGINAL: CEP do título \"DOC123\" (013101000) não cabe em 8 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  Titulo();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB 240 não implementado para esse Banco!");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoOriginal =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "090432157654321"}, {47, "EMPRESA X"}, {77, "212BANCO ORIGINAL"},
                {95, "150325"}, {395, "000001"}});
const std::string kDetalheRetornoOriginal =
    Linha(400, {{1, "102" "11222333000181"}, {26, "000007654321"}, {38, "DOC123"}, {63, "0000000123"}, {83, "112"},
                {108, "1" "06" "140325" "S123"}, {147, "050325" "0000000015000"}, {174, "12" "0000000000150"},
                {228, "0000000000002" "0000000000003" "0000000014900" "0000000000004"}, {386, "170325"},
                {395, "000002"}});
const std::string kTrailerRetornoOriginal = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Original, Return400ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoOriginal, kDetalheRetornoOriginal,
                                      ComCampos(kDetalheRetornoOriginal, {{108, "3" "03"}, {378, "0400AA"}}),
                                      ComCampos(kDetalheRetornoOriginal, {{108, "7" "16"}, {378, "ZZ    "}, {147, "000000"}}),
                                      kTrailerRetornoOriginal});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.SeuNumero, "S123      ");
  EXPECT_EQ(t.NumeroDocumento, Linha(25, {{1, "DOC123"}}));
  EXPECT_EQ(t.Carteira(), "112");
  EXPECT_EQ(t.NossoNumero(), "0000000123");
  EXPECT_EQ(t.EspecieDoc, "DS");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.ValorDocumento(), Currency(150.00));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorRecebido, Currency(149.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.CaracTitulo, tcCaucionada);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "04\r\nAA\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(),
            "04 - Sigla do Estado inválida\r\nAA - Serviço de cobrança inválido\r\n");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.CaracTitulo, tcSimples);
  EXPECT_EQ(v.Vencimento(), 0) << "a zero due date is not read";
  EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Text(), "ZZ - Outros motivos\r\n");
  // the beneficiary is not replaced without LeCedenteRetorno
  EXPECT_EQ(boleto.Cedente().Operacao, "7654321");
  EXPECT_EQ(boleto.Cedente().Nome, "Empresa x");
}

TEST_F(Original, ReturnOfAnotherBankOrBeneficiary) {
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoOriginal, {{77, "237"}}));
  linhas.Add(kTrailerRetornoOriginal);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "ret.txtnão é um arquivo de retorno do ORIGINAL");
  // another beneficiary's CNPJ: refused, the beneficiary left as it was
  Titulo();
  linhas.Clear();
  linhas.Add(ComCampos(kHeaderRetornoOriginal, {{47, "OUTRA    "}}));
  linhas.Add(ComCampos(kDetalheRetornoOriginal, {{4, "11444777000161"}, {26, "000001111111"}}));
  linhas.Add(kTrailerRetornoOriginal);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!");
  EXPECT_EQ(boleto.Cedente().Nome, "Empresa x");
  EXPECT_EQ(boleto.Cedente().Operacao, "7654321");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
  // with LeCedenteRetorno the file's beneficiary is taken
  boleto.LeCedenteRetorno = true;
  boleto.Banco().LerRetorno400(linhas);
  EXPECT_EQ(boleto.Cedente().Nome, "OUTRA");
  EXPECT_EQ(boleto.Cedente().Operacao, "000001111111");
  EXPECT_EQ(foundation::FiltrarDigitos(boleto.Cedente().CNPJCPF()), "11444777000161");
  // a characteristic that is no digit stops the reading, naming the line
  boleto.LeCedenteRetorno = false;
  boleto.Cedente().SetCNPJCPF("11222333000181");
  const std::string mensagem = ExceptionMessage([&] {
    teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoOriginal, kDetalheRetornoOriginal,
                                        ComCampos(kDetalheRetornoOriginal, {{108, "X"}}), kTrailerRetornoOriginal});
  });
  EXPECT_NE(mensagem.find("3"), std::string::npos) << mensagem;
  EXPECT_NE(mensagem.find("108"), std::string::npos) << mensagem;
  // header and trailer only: the list is cleared
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoOriginal, kTrailerRetornoOriginal});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(Original, CodeTables) {
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
    const char* descricao;
  } ocorrencias[] = {
      {1, toRetornoEntradaConfirmadaNaCip, "01-Confirma Entrada Título na CIP"},
      {2, toRetornoRegistroConfirmado, "02–Entrada Confirmada"},
      {3, toRetornoRegistroRecusado, "03–Entrada Rejeitada"},
      {16, toRetornoInstrucaoRejeitada, "16-Instrução Rejeitadas"},
      {20, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "19-Confirma Recebimento de Ordem de Protesto"},
      {97, toRetornoDebitoMensalTarifasOutrasInstrucoes, "96, 97 e 98-Tarifas - Mês Anterior"},
      {99, toRetornoDebitoMensalTarifasSustacaoProtestos, "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
      {7, toTipoOcorrenciaNenhum, "Outras ocorrências"}};
  for (const auto& o : ocorrencias) {
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(o.tipo), o.descricao) << o.codigo;
  }
  teste::VerificarMotivos(
      Banco(),
      {{toRetornoBaixaRejeitada, "05", "05 - Solicitação de baixa para título já baixado ou liquidado"},
       {toRetornoBaixaRejeitada, "7", "07 - Outros motivos"},
       {toRetornoInstrucaoRejeitada, "57",
        "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
       {toRetornoInstrucaoRejeitada, "JT", "JT - Título possui Agenda de Protesto/Devolução"},
       {toRetornoInstrucaoRejeitada, "ZZ", "ZZ - Outros motivos"},
       {toRetornoRegistroRecusado, "36", "36 - Valor de permanência (mora) não numérico "},
       {toRetornoRegistroRecusado, "46", "46 - Título enviado fora da faixa de Nosso Número, es1ipulada para o cliente."},
       {toRetornoRegistroRecusado, "57",
        "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
       {toRetornoRegistroRecusado, "AB", "AB - Serviço de \"0\" ou \"5\" e banco cobrador <> zeros"},
       {toRetornoRegistroRecusado, "JI", "JI - Espécie de Documento incompatível para produto de Cartão de Crédito"},
       {toRetornoRegistroRecusado, "ab", "ab - Outros motivos"},
       {toRetornoLiquidado, "04", ""}});
  // the lists as the bank gives them: 3, 21 + 16 and 35 + 67 reasons
  EXPECT_EQ(MotivosOriginal(toRetornoBaixaRejeitada).size(), 3u);
  EXPECT_EQ(MotivosOriginal(toRetornoInstrucaoRejeitada).size(), 37u);
  EXPECT_EQ(MotivosOriginal(toRetornoRegistroRecusado).size(), 102u);
}

}  // namespace
}  // namespace orvo::boleto
