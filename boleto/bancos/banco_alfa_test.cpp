// boleto/bancos/banco_alfa_test.cpp — Banco Alfa: the nosso-número digit against the independent
// modulo-11 checker over Alfa's base, the barcode judged by the interbank checker, the CNAB 400
// remittance laid out by hand (base header and trailer, Alfa's detail and message record), the
// refused records and CNAB 240 remittance, the return through the base reader and the tables.
#include "boleto/bancos/banco_alfa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Agency 01234-5, account 0056789-0, operação 7654321, company code 4567890; titles in carteira 21.
class Alfa : public ::testing::Test {
 protected:
  Alfa() { Preparar(boleto); }
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoAlfa, "1234", "5", "56789", "0");
    c.CodigoCedente = "4567890";
    c.Operacao = "7654321";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& carteira = "21", const std::string& nosso_numero = "777") {
    return teste::TituloPaulista(b, carteira, rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
  }
  TOrvoTitulo& Titulo(const std::string& carteira = "21", const std::string& nosso_numero = "777") {
    return Titulo(boleto, carteira, nosso_numero);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(Alfa, NossoNumeroDigitAgainstTheIndependentChecker) {
  bool zero = false;
  for (const char* carteira : {"11", "21", "31", "41", "22", "12"}) {
    const bool zeros = std::string("11 21 31 41").find(carteira) != std::string::npos;
    for (int n = 1; n <= 30; ++n) {
      TOrvoTitulo& t = Titulo(carteira, std::to_string(n * 37));
      const std::string esperado = teste::DigitoMod11Zero((zeros ? std::string("00") : std::string(carteira)) + t.NossoNumero(), 7);
      EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << carteira << "/" << n;
      zero = zero || esperado == "0";
    }
  }
  EXPECT_TRUE(zero);
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("21", "777")), "3");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("22", "777")), "7");
  // the worked examples
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("11", "12345")), "5");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("12", "12345")), "0");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("21", "777")), "0000000777-3");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "1234/00567890");
}

TEST_F(Alfa, BarcodeKeepsTheInterbankRule) {
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0259");
  EXPECT_EQ(barras.substr(19), "1234" "21" "0000000777" "3" "0567890" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  // the bank numbers the title: zeros and "0"
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(25, 11), "00000000000");
  // an 11-digit number is read whole (never as a 32-bit number gone to zeros) and has no place in
  // the barcode's 10 digits: refused, not cut
  boleto.Cedente().ResponEmissao = tbCliEmite;
  TOrvoTitulo& longo = Titulo("21", "12345678901");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(longo); }),
            "BANCO ALFA S.A.: NossoNumero do título \"DOC12345678901\" (12345678901) não cabe em 10 posições");
  EXPECT_EQ(ExceptionMessage([&] { Banco().MontarCampoNossoNumero(longo); }),
            "BANCO ALFA S.A.: NossoNumero do título \"DOC12345678901\" (12345678901) não cabe em 10 posições");
  // an agency of five significant digits has no place in the barcode's four
  boleto.Cedente().SetAgencia("54321");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "BANCO ALFA S.A.: Agencia do título \"DOC777\" (54321) não cabe em 4 posições");
}

TEST_F(Alfa, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  t.Sacado().Complemento = "Sala 2";
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista Sa";
  t.Sacado().SacadoAvalista().CNPJCPF = "123.456.789-09";
  t.Mensagem().Add("Linha um");
  t.Mensagem().Add("Não receber após 30 dias");
  teste::EsperarLinhas(
      teste::GerarEmArquivo(boleto, 7, 400),
      {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "025BANCO ALFA S.A."},
                   {95, "100125"}, {108, " 320000007"}, {395, "000001"}}),
       Linha(400, {{1, "1"}, {21, "0" "021" "01234" "0056789" "0" "S777"}, {63, "025" "00000" "00000000777" "3"},
                   {83, "0000000000" "2" " " "7654321"}, {109, "01" "DOC777"},
                   {121, "050325" "0000000015050" "000" "00000" "01" "N" "010225" "0000"},
                   {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                   {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10 SALA 2"},
                   {327, "01310100" "000012345678909"}, {352, "AVALISTA SA"}, {395, "000002"}}),
       Linha(400, {{1, "2" "NAO RECEBER APOS 30 DIAS"}, {367, "021" "01234" "0056789" "0" "00000000777" "3" "000003"}}),
       Linha(400, {{1, "9"}, {395, "000004"}})});
}

TEST_F(Alfa, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"o banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 71,
       "00000000000" "0"},
      {"espécie NP com brancos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = " NP "; }, 148, "02"},
      {"espécie dm", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "99"},
      {"espécie CH", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "CH"; }, 148, "05"},
      {"aceite", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"protesto em 10 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15)); }, 157,
       "0610"},
      {"instruções", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "5";
         t.Instrucao2 = "12";
       }, 157, "0512"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"sustar protesto e manter", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaSustarProtestoManterCarteira;
       }, 109, "19"},
      {"pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 219, "01"},
      {"outra pessoa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "99"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorDesconto = Currency(1);
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 174, "010325" "0000000000100"},
      // the CEP's digits, zeros on the left: no dash reaches the file
      {"CEP curto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "1310-100"; }, 327, "01310100"},
      {"banco distribui", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CarteiraEnvio = tceBanco; }, 93, "1"},
      {"uma linha de mensagem", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add("um"); }, 395, "000002"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso << ": no message record";
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  // two lines: the second in 2-81, the other slots blank
  TOrvoTitulo& t = Titulo();
  t.Mensagem().Add("um");
  t.Mensagem().Add("dois");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Pos(l[2], 1, 366), "2" + Linha(80, {{1, "DOIS"}}) + std::string(285, ' '));
}

TEST_F(Alfa, RefusedRemittances) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    std::string mensagem;
  } recusas[] = {
      {"dígito da conta de dois caracteres", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ContaDigito = "12"; },
       "BANCO ALFA S.A.: ContaDigito (12) não cabe em 1 posição do título \"DOC777\""},
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "BANCO ALFA S.A.: CEP do título \"DOC777\" (013101000) não cabe em 8 posições"},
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

const std::string kHeaderRetornoAlfa =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "025BANCO ALFA S.A."},
                {95, "150325"}, {109, "00009"}, {395, "000001"}});
const std::string kDetalheRetornoAlfa =
    Linha(400, {{1, "102" "11222333000181"}, {21, "0" "021" "01234" "0056789" "0" "S777"}, {71, "00000000777" "3"},
                {109, "02" "140325" "DOC777"}, {147, "050325" "0000000015050"}, {176, "0000000000150"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004"},
                {319, "00"}, {395, "000002"}});
const std::string kTrailerRetornoAlfa = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Alfa, Return400ThroughTheBaseReader) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoAlfa, kDetalheRetornoAlfa,
                                      ComCampos(kDetalheRetornoAlfa, {{109, "25"}}),
                                      ComCampos(kDetalheRetornoAlfa, {{109, "03"}, {319, "0810"}}), kTrailerRetornoAlfa});
  EXPECT_EQ(boleto.Banco().TamanhoAgencia(), 5);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000777");
  EXPECT_EQ(t.Carteira(), "21");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  // code 25 is not the bank's: other occurrences, described as the entry
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoOutrasOcorrencias);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(u.OcorrenciaOriginal().Tipo), "02-Entrada Confirmada");
  // the base reader describes a numeric reason by Alfa's table
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.MotivoRejeicaoComando().Text(), "08\r\n10\r\n");
  EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Text(), "08– Nosso número inválido\r\n10– Carteira inválida\r\n");
  // a read that fails leaves the agency width at 5 as well
  rtl::TStringList linhas;
  linhas.Add(kHeaderRetornoAlfa);
  linhas.Add(ComCampos(kDetalheRetornoAlfa, {{26, "9999"}}));
  linhas.Add(kTrailerRetornoAlfa);
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "");
  EXPECT_EQ(boleto.Banco().TamanhoAgencia(), 5);
  linhas.Clear();
  linhas.Add(ComCampos(kHeaderRetornoAlfa, {{77, "237"}}));
  linhas.Add(kTrailerRetornoAlfa);
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "");
  EXPECT_EQ(boleto.Banco().TamanhoAgencia(), 5);
}

TEST_F(Alfa, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 11, toRetornoTituloEmSer, "11", "11-Em Ser – Arquivo de títulos pendentes"},
               {c400, 17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17",
                "17-Liquidação após baixa ou Título não registrado"},
               {c400, 69, toRetornoCancelamentoDadosRateio, "69", "69-Cancelamento dos dados do rateio"},
               {c400, 25, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  const TOrvoTipoOcorrencia tipos[] = {toRemessaBaixar, toRemessaConcederAbatimento, toRemessaCancelarAbatimento,
                                       toRemessaAlterarVencimento, toRemessaAlterarExclusivoCliente,
                                       toRemessaAlterarNumeroTituloBeneficiario, toRemessaProtestar,
                                       toRemessaNaoProtestar, toRemessaSustarProtestoBaixarTitulo,
                                       toRemessaSustarProtestoManterCarteira, toRemessaAlterarOutrosDados};
  // the two remittance directions are each other's inverse
  for (TOrvoTipoOcorrencia tipo : tipos) {
    boleto.LayoutRemessa = c400;
    const std::string codigo = boleto.Banco().TipoOcorrenciaToCodRemessa(tipo);
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(std::stoi(codigo)), tipo) << codigo;
  }
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(toRemessaRegistrar), "01");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(99), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
               {c400, toRetornoRegistroConfirmado, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
               {c400, toRetornoRegistroRecusado, 2, "02– Código do registro detalhe inválido"},
               {c400, toRetornoInstrucaoRejeitada, 86, "86- Seu número inválido"},
               {c400, toRetornoAlteracaoOutrosDadosRejeitada, 85, "85- Título com Pagamento Vinculado."},
               {c400, toRetornoBaixaRejeitada, 7, "07- Agencia\\Conta\\Digito invalidos"},
               {c400, toRetornoBaixadoInstAgencia, 20, "20- Titulo baixado e transferido para desconto"},
               {c400, toRetornoBaixadoViaArquivo, 10, "10- Baixa comandada pelo cliente"},
               {c400, toRetornoDebitoTarifas, 8, "08- Custas de protesto"},
               {c400, toRetornoDesagendamentoDebitoAutomatico, 82, "82- Tentativas esgotadas, pendente"},
               {c400, toRetornoEntradaRejeitaCEPIrregular, 48, "48- CEP invalido"},
               {c400, toRetornoLiquidado, 15, "15- Titulo pago com cheque"},
               {c400, toRetornoLiquidado, 7, "07 - Outros Motivos"},
               {c400, toRetornoLiquidadoEmCartorio, 0, "00- Pago com dinheiro"},
               {c400, toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15- Pago com cheque"},
               {c400, toRetornoVencimentoAlterado, 3, "03 - Outros Motivos"}});
  EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, std::string("08")), "");
}

}  // namespace
}  // namespace orvo::boleto
