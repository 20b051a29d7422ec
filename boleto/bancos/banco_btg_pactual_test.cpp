// boleto/bancos/banco_btg_pactual_test.cpp — BTG Pactual (bank 208): the nosso-número digit against
// the independent modulo-11 checker, the barcode by the interbank checker, the CNAB 240 remittance
// laid out by hand (P, Q, R, the trailers with the titles' total), segment S and the detail rules
// case by case, a remittance abandoned and made again, the CNAB 240 return through the general
// reader, CNAB 400 refused, and the code tables.
#include "boleto/bancos/banco_btg_pactual.h"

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

class BTGPactual : public ::testing::Test {
 protected:
  BTGPactual() { Preparar(boleto); }
  // Agency 1234, account 1234567, no digits; beneficiary code 9876543, convênio CONV1.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBTGPactual, "1234", "", "1234567", "");
    c.CodigoCedente = "9876543";
    c.Convenio = "CONV1";
    b.LayoutRemessa = c240;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "45", double valor = 15.00) {
    return teste::TituloPaulista(b, "09", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "45", double valor = 15.00) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(BTGPactual, DigitBarcodeAndPrintedFields) {
  EXPECT_EQ(Banco().Numero(), 208);
  for (int n = 1; n <= 40; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n * 7));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), teste::DigitoMod11P("09" + t.NossoNumero())) << n;
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), "2089");
    EXPECT_EQ(barras.substr(19), "1234" "09" + t.NossoNumero() + "1234567" "0");
  }
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("45")), "009/00000000045-3");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("47")), "P");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "1234/9876543");
  TOrvoTitulo& t = Titulo();
  t.SetCarteira("X");
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("não é um número"), std::string::npos);
}

std::string SegmentoPBTG(const std::string& seq, const std::string& nn, const std::string& valor) {
  return Linha(240, {{1, "2080001300" + seq + "P 01"},
                     {18, "01234" " " "000001234567" " " " " + nn},
                     {58, "1" "2" "1" "2" "2" "DOC" + nn.substr(9)},
                     {78, "05032025" + valor + "00000" " " "02" "N" "01022025" "3" "00000000" + std::string(15, '0') +
                              "0" "00000000" + std::string(45, '0') + "S" + nn.substr(9)},
                     {221, "3" "00" "2" "000" "09" "0000000000"}});
}
std::string SegmentoQBTG(const std::string& seq) {
  return Linha(240, {{1, "2080001300" + seq + "Q 01"},
                     {18, "2" "011444777000161" "Cliente Ltda"},
                     {74, "Rua A, 10"},
                     {114, "Centro"},
                     {129, "01310" "100" "Sao Paulo"},
                     {152, "SP" "0" + std::string(15, '0')},
                     {210, "000" + std::string(20, '0')}});
}

TEST_F(BTGPactual, Cnab240FileByteForByte) {
  Titulo("45", 15.00).Mensagem().Add("Nao receber apos 30 dias");
  Titulo("46", 0.05);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  teste::EsperarLinhas(
      l, {Linha(240, {{1, "20800000"}, {18, "2" "11222333000181" "CONV1"},
                      {53, "01234" " " "000001234567" " " " " "Empresa x"}, {103, "BANCO BTG PACTUAL S.A."},
                      {143, "1" "10012025" "000000" "000007" "103" "01600"}}),
          Linha(240, {{1, "20800011R01"}, {14, "060"}, {18, "2" "011222333000181" "CONV1"},
                      {54, "01234" " " "000001234567" " " " " "Empresa x"}, {184, "00000000" "10012025" "00000000"}}),
          SegmentoPBTG("001", "00000000045", "000000000001500"), SegmentoQBTG("002"),
          Linha(240, {{1, "2080001300003R 01"},
                      {18, "0" + std::string(23, '0') + "0" + std::string(23, '0') + "0" "00000000" + std::string(15, '0')},
                      {100, "Nao receber apos 30 dias"},
                      {200, "00000000" "000" "00000" " " "000000000000" "  " "0"}}),
          SegmentoPBTG("004", "00000000046", "000000000000005"), SegmentoQBTG("005"),
          Linha(240, {{1, "20800015"},
                      {18, "000007" "000000" "00000000000001505" + std::string(69, '0')}}),
          Linha(240, {{1, "20899999"}, {18, "000001" "000009" "000000"}})});
}

TEST_F(BTGPactual, Cnab240DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int linha;  // 0 P, 1 Q, 2 R, 3 S
    int pos;
    std::string esperado;
  } casos[] = {
      {"espécie dm", [](TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 0, 107, "02"},
      {"espécie com branco", [](TOrvoTitulo& t) { t.EspecieDoc = "DM "; }, 0, 107, "99"},
      {"espécie BDA", [](TOrvoTitulo& t) { t.EspecieDoc = "BDA"; }, 0, 107, "33"},
      {"protesto em 99 dias", [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 99); }, 0, 221, "199"},
      {"baixa 10 dias depois", [](TOrvoTitulo& t) { t.DataBaixa = t.Vencimento() + 10; }, 0, 224, "1010"},
      {"limite de pagamento 15 dias depois", [](TOrvoTitulo& t) { t.DataLimitePagto = t.Vencimento() + 15; }, 0, 224,
       "2015"},
      {"baixa no vencimento", [](TOrvoTitulo& t) { t.DataBaixa = t.Vencimento(); }, 0, 224, "2000"},
      {"instrução de baixa: sem dias", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
         t.DataBaixa = t.Vencimento() + 10;
       }, 0, 16, "02"},
      {"instrução de baixa: dias 000", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
         t.DataBaixa = t.Vencimento() + 10;
       }, 0, 224, "1000"},
      {"juros com data", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.33;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       }, 0, 118, "1" "06032025" "000000000000033"},
      {"desconto percentual com data", [](TOrvoTitulo& t) {
         t.ValorDesconto = 1;
         t.TipoDesconto = tdPercentualAteDataInformada;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 0, 142, "2" "01032025" "000000000000100"},
      {"desconto sem data", [](TOrvoTitulo& t) { t.ValorDesconto = 1; }, 0, 142, "3" "00000000"},
      {"avalista digitado com pontos", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
         t.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
         t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
       }, 1, 154, "2" "011222333000181" "Avalista"},
      {"avalista só de zeros", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
         t.Sacado().SacadoAvalista().CNPJCPF = "000";
       }, 1, 154, "0" "000000000000000"},
      {"multa sem data: zeros, nunca 30/12/1899", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 2, 66,
       "2" "00000000" "000000000000200"},
      {"multa em valor com data", [](TOrvoTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
         t.DataMulta = rtl::EncodeDate(2025, 3, 6);
       }, 2, 66, "1" "06032025" "000000000000500"},
      {"oito linhas: 1 e 2 no R", [](TOrvoTitulo& t) {
         for (int i = 1; i <= 8; ++i) t.Mensagem().Add("linha " + std::to_string(i));
       }, 2, 100, "linha 1" + std::string(33, ' ') + "linha 2" + std::string(33, ' ')},
      {"oito linhas: 3 a 7 no S", [](TOrvoTitulo& t) {
         for (int i = 1; i <= 8; ++i) t.Mensagem().Add("linha " + std::to_string(i));
       }, 3, 14, "S 012linha 3" + std::string(33, ' ') + "linha 4" + std::string(33, ' ') + "linha 5" +
                     std::string(33, ' ') + "linha 6" + std::string(33, ' ') + "linha 7" + std::string(33, ' ') +
                     std::string(22, ' ')},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    ASSERT_GT(l.size(), static_cast<std::size_t>(4 + c.linha)) << c.caso;
    EXPECT_EQ(Pos(l[2 + c.linha], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // no fine and no message: P and Q only
  Titulo();
  EXPECT_EQ(teste::GerarEmArquivo(boleto, 1, 240).size(), 6u);
  // CNAB 400 is refused
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "Não permitido para o layout CNAB400 deste banco.");
}

TEST_F(BTGPactual, AnAbandonedRemittanceLeavesNothingBehind) {
  Titulo("45", 15.00);
  Titulo("46", 20.50);
  boleto.Banco().GerarRegistroHeader240(1);
  boleto.Banco().GerarRegistroTransacao240(*boleto.ListadeBoletos().GetObject(0));
  boleto.Banco().GerarRegistroTransacao240(*boleto.ListadeBoletos().GetObject(1));
  // abandoned before its trailer; the next remittance holds only its own titles
  boleto.ListadeBoletos().Clear();
  Titulo("45", 15.00);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 2, 240);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(Pos(l[2], 9, 6), "00001P");
  EXPECT_EQ(Pos(l[4], 18, 29), "000004" "000000" "00000000000001500");
  EXPECT_EQ(Pos(l[5], 24, 6), "000006");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoBTG =
    Linha(240, {{1, "20800000"}, {18, "2" "11222333000181"}, {73, "EMPRESA X"}, {143, "2" "15032025"}, {158, "000009"}});
const std::string kLoteRetornoBTG = Linha(240, {{1, "20800011"}});
const std::string kSegmentoTBTG =
    Linha(240, {{1, "2080001300001T 06"}, {38, "00000000045"}, {58, "09" "DOC45"}, {74, "05032025" "000000000001500"},
                {106, "S45"}});
const std::string kSegmentoUBTG =
    Linha(240, {{1, "2080001300002U 06"}, {78, "000000000001500"}, {138, "14032025" "15032025"}, {158, "13032025"}});
const std::string kTrailerRetornoBTG = Linha(240, {{1, "20899999"}});

TEST_F(BTGPactual, Return240) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoBTG, kLoteRetornoBTG, kSegmentoTBTG, kSegmentoUBTG,
               ComCampos(kSegmentoTBTG, {{16, "03"}, {214, "90" "16"}}), ComCampos(kSegmentoUBTG, {{158, "00000000"}}),
               ComCampos(kSegmentoTBTG, {{16, "63"}}), ComCampos(kSegmentoUBTG, {{158, "        "}}),
               ComCampos(kSegmentoTBTG, {{16, "01"}}), kSegmentoUBTG, kTrailerRetornoBTG});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000045");
  EXPECT_EQ(t.Carteira(), "09");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 13));  // the date at 158
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(),
            "XX-Outros motivos\r\n16-Data de Vencimento Inválida\r\n");
  EXPECT_EQ(u.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));  // zeros at 158: the date at 138
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.OcorrenciaOriginal().Tipo, toRetornoTituloSustadoJudicialmente);
  EXPECT_EQ(v.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(3)->OcorrenciaOriginal().Tipo, toRetornoOutrasOcorrencias);

  rtl::TStringList c400;
  c400.Add(Linha(400, {{1, "02RETORNO"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(c400); }),
            "Não permitido para o layout CNAB400 deste banco.");
}

TEST_F(BTGPactual, CodeTables) {
  teste::VerificarOcorrencias(boleto, {{c240, 2, toRetornoRegistroConfirmado, "02", "02 \u2013 Entrada confirmada"},
                                       {c240, 6, toRetornoLiquidado, "06", "06 \u2013 Liquidação"},
                                       {c240, 7, toRetornoRecebimentoInstrucaoConcederDesconto, "07", ""},
                                       {c240, 62, toRetornoTituloSustadoJudicialmente, "63", ""},
                                       {c240, 63, toRetornoTituloSustadoJudicialmente, "63", ""},
                                       {c240, 50, toRetornoChequePendenteCompensacao, "50",
                                        "50 \u2013 Título pago com cheque pendente de compensação"}});
  for (int codigo : {0, -1}) EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(codigo), toTipoOcorrenciaNenhum);
  for (int codigo : {1, 10, 16, 66}) EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(codigo), toRetornoOutrasOcorrencias);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
  teste::VerificarMotivosNumericos(
      boleto, {{c240, toRetornoRegistroRecusado, 90, "XX-Outros motivos"},
               {c240, toRetornoInstrucaoRejeitada, 1, "01-Código do Banco Inválido"},
               {c240, toRetornoAlteracaoDadosRejeitados, 99,
                "99-Rejeição da alteração do número do título dado pelo Beneficiário"},
               {c240, toRetornoRegistroConfirmado, 87, "87--mail/SMS enviado"},
               {c240, toRetornoLiquidado, 16, ""},
               {c240, toRetornoBaixaAutomatica, 37, "37-Liquidado por meio de Central de Atendimento (Telefone)"},
               {c240, toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
               {c240, toRetornoDebitoTarifas, 21, ""},
               {c240, toRetornoVencimentoAlterado, 1, ""}});
}

}  // namespace
}  // namespace orvo::boleto
