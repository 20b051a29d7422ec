// boleto/bancos/banco_abc_brasil_test.cpp — Banco ABC Brasil: the nosso-número digit against an
// independent modulo-10 checker, the barcode judged by the interbank checker, the CNAB 400 and CNAB
// 240 remittances laid out by hand from the bank's position tables (guarantor, message and NF-e
// records, segments R, S and Y-52, the counters by collection kind, what a detail changes in the
// beneficiary and the title), both returns read from hand-made files, and the code tables.
#include "boleto/bancos/banco_abc_brasil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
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

// Modulo 10 with weights 2 and 1 from the rightmost digit, the digits of a product above 9 summed;
// 10 minus the remainder, 0 for a multiple of 10.
std::string DigitoMod10ABC(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) {
    const int produto = (numero[numero.size() - 1 - i] - '0') * (i % 2 == 0 ? 2 : 1);
    soma += produto / 10 + produto % 10;
  }
  return std::to_string((10 - soma % 10) % 10);
}

class ABCBrasil : public ::testing::Test {
 protected:
  ABCBrasil() { Preparar(boleto); }
  // Agency 0001-5, account 12345678-9, beneficiary code 123456, transmission code 00011101234567,
  // convênio 987654, operation 1234567, modality 121.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoABCBrasil, "1", "5", "12345678", "9");
    c.CodigoCedente = "123456";
    c.CodigoTransmissao = "00011101234567";
    c.Convenio = "987654";
    c.Operacao = "1234567";
    c.Modalidade = "121";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "1", double valor = 150.50) {
    return teste::TituloSimplesDM(b, "110", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "1", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBoleto boleto;
};

TEST_F(ABCBrasil, NossoNumeroDigitPrintedFieldsAndBarcode) {
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n * 7919));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), DigitoMod10ABC("0001" "110" + t.NossoNumero())) << n;
  }
  TOrvoTitulo& t = Titulo("1");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "00015/110/0000000001-4");
  boleto.Cedente().AgenciaDigito.clear();
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "0001/110/0000000001-4");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "0001/123456");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagavel em toda rede bancaria");
  const std::vector<std::string> barras =
      teste::ConferirSlips(boleto.Banco().BancoClass(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "2469");
  EXPECT_EQ(barras[0].substr(19), "0001" "110" "1234567" "0000000001" "4");
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

const std::string kHeader400ABC = Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00011101234567"}, {47, "EMPRESA X"},
                                             {77, "246ABC BRASIL"}, {95, "100125"}, {395, "000001"}});

std::string Detalhe400ABC(const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "00011101234567"}, {38, "S1"}, {63, "0000000001" "4"},
                     {90, "0" "0000000000000" "00"}, {108, "4" "01" "DOC1"},
                     {121, "050325" "0000000015050" "246" "00000" "01" "N" "010225" "10" "00" + std::string(13, '0') +
                               "000000" + std::string(39, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO      " "SP"}, {392, "00" "0" + sequencia}});
}

TEST_F(ABCBrasil, Cnab400FileByteForByte) {
  Titulo();
  boleto.LayoutRemessa = c400;
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 400),
                       {kHeader400ABC, Detalhe400ABC("000002"), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(ABCBrasil, Cnab400DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"multa de valor fixo: o valor, em centavos", [](TOrvoTitulo& t) {
         t.SetValorDocumento(200.00);
         t.MultaValorFixo = true;
         t.PercentualMulta = 2;
       }, 90, "1" "0000000000200" "01"},
      {"multa percentual", [](TOrvoTitulo& t) { t.PercentualMulta = 2.5; }, 90, "2" "0000000025000" "01"},
      {"carteira 121", [](TOrvoTitulo& t) { t.SetCarteira("121"); }, 108, "6"},
      {"carteira 4", [](TOrvoTitulo& t) { t.SetCarteira("4"); }, 108, "4"},
      {"NP", [](TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 148, "02"},
      {"DS", [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 148, "12"},
      {"espécie fora da tabela: suas duas primeiras letras", [](TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; }, 147, "0XYN"},
      {"aceite", [](TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 157, "00"},
      {"dias de protesto", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 392, "10"},
      {"protesto em 99 dias, o mais que duas posições levam", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(99); }, 392, "99"},
      {"sustar protesto", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaSustarProtesto; }, 109, "18"},
      {"conceder desconto vai como registro", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaConcederDesconto;
       }, 109, "01"},
      {"alterar valor", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; }, 109, "47"},
      {"desconto com data", [](TOrvoTitulo& t) {
         t.ValorDesconto = 5.00;
         t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
       }, 174, "250225" "0000000000500"},
      {"juros", [](TOrvoTitulo& t) { t.ValorMoraJuros = 0.15; }, 161, "0000000000015"},
      {"pagador pessoa física", [](TOrvoTitulo& t) {
         t.Sacado().Pessoa = pFisica;
         t.Sacado().CNPJCPF = "529.982.247-25";
       }, 219, "01" "00052998224725"},
      {"avalista com CPF: emitente 03 e o registro 5", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
         t.Sacado().SacadoAvalista().NomeAvalista = "Maria";
       }, 2, "03" "00011144477735"},
      {"avalista alinhado à direita", [](TOrvoTitulo& t) { t.Sacado().SacadoAvalista().NomeAvalista = "Maria"; }, 352,
       "                         MARIA"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c400;
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(ABCBrasil, Cnab400GuarantorMessageAndNFeRecords) {
  TOrvoTitulo& t = teste::TituloCompleto(boleto, "110", "1");
  // (two places for the protest days: the rich title's 120 would be refused)
  t.SetDiasDeProtesto(12);
  for (int i = 1; i <= 4; ++i) {
    TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
    nfe.NumNFe = teste::NumeroNFeDeTeste(i);
    nfe.ValorNFe = 100.00 * i;
    nfe.EmissaoNFe = rtl::EncodeDate(2025, 2, i);
    nfe.ChaveNFe = teste::ChaveNFeDeTeste(i);
  }
  boleto.LayoutRemessa = c400;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 7u);
  // record 1: the guarantor issues; the payer's name and address without accents
  EXPECT_EQ(Pos(l[1], 2, 16), "03" "00011144477735");
  EXPECT_EQ(Pos(l[1], 235, 30), "JOSE DA CONCEICAO             ");
  EXPECT_EQ(Pos(l[1], 275, 52), "RUA DAS FLORES 123 APTO 4" + std::string(15, ' ') + "JARDIM      ");
  EXPECT_EQ(Pos(l[1], 327, 8), "12345678");
  EXPECT_EQ(Pos(l[1], 352, 30), std::string(16, ' ') + "MARIA AVALISTA");
  EXPECT_EQ(Pos(l[1], 392, 9), "12" "0" "000002");
  EXPECT_EQ(l[2], Linha(400, {{1, "5"}, {122, "03" "00011144477735" "RUA B 20"}, {178, "VILA NOVA"},
                              {190, "13010000" "CAMPINAS"}, {213, "SP"}, {395, "000003"}}));
  // the message record: its first five lines
  EXPECT_EQ(l[3], Linha(400, {{1, "20" "MENSAGEM 1"}, {72, "MENSAGEM 2"}, {141, "MENSAGEM 3"}, {210, "MENSAGEM 4"},
                              {279, "MENSAGEM 5"}, {395, "000004"}}));
  // the NF-e, three to a record, as given (not upper-cased); the second record one NF-e and two fillers
  const auto grupo = [](int i) {
    return teste::NumeroNFeDeTeste(i) + std::string(12, ' ') + "00000000" + std::to_string(i) + "0000" "0" +
           std::to_string(i) + "022025" + teste::ChaveNFeDeTeste(i);
  };
  EXPECT_EQ(l[4], Linha(400, {{1, "4" + grupo(1) + grupo(2) + grupo(3)}, {395, "000005"}}));
  const std::string enchimento = std::string(15, ' ') + std::string(65, '0');
  EXPECT_EQ(l[5], Linha(400, {{1, "4" + grupo(4) + enchimento + enchimento}, {395, "000006"}}));
  EXPECT_EQ(l[6], Linha(400, {{1, "9"}, {395, "000007"}}));

  // the informative text goes in place of the message
  TOrvoBoleto b;
  Preparar(b);
  TOrvoTitulo& outro = Titulo(b);
  outro.Mensagem().Add("mensagem");
  outro.Informativo().Add("informativo");
  b.LayoutRemessa = c400;
  const std::vector<std::string> m = teste::GerarEmArquivo(b, 1, 400);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(Pos(m[2], 1, 13), "20INFORMATIVO");
}

// ---- CNAB 240 remittance -------------------------------------------------------------------------

const std::string kHeader240ABC =
    Linha(240, {{1, "24600000         2" "11222333000181" "987654"}, {53, "987654"}, {73, "EMPRESA X"},
                {103, "BANCO ABC BRASIL"}, {143, "1" "10012025" "000000" "000007" "040" "00000"}});
const std::string kLote240ABC =
    Linha(240, {{1, "24600011R01  030 2" "011222333000181" "987654"}, {54, "987654"}, {74, "EMPRESA X"},
                {184, "00000007" "10012025" "00000000"}});

std::vector<std::string> Segmentos240ABC(int primeiro, const std::string& nosso_numero, const std::string& digito,
                                         const std::string& seu_numero, const std::string& centavos) {
  const auto seq = [primeiro](int i) {
    const std::string n = std::to_string(primeiro + i);
    return "24600013" + std::string(5 - n.size(), '0') + n;
  };
  return {Linha(240, {{1, seq(0) + "P 01" "987654"}, {38, "5" "00000" "121" + nosso_numero + digito + "1" "122" "2" + seu_numero},
                      {78, "05032025" + centavos + "00000" "0" "02" "N" "01022025" "3" "00000000" + std::string(15, '0') +
                               "0" "00000000" + std::string(45, '0') + nosso_numero + digito},
                      {221, "3" "00" "2" "000" "09" "0000000000"}}),
          Linha(240, {{1, seq(1) + "Q 01" "2" "011444777000161" "Cliente Ltda"}, {74, "Rua A 10"}, {114, "Centro"},
                      {129, "01310" "100" "Sao Paulo"}, {152, "SP" "0" + std::string(15, '0')}, {210, "000"}}),
          Linha(240, {{1, seq(2) + "R 01" + std::string(48, '0') + "0" "00000000" + std::string(15, '0')}}),
          Linha(240, {{1, seq(3) + "S 01" "1" "01"}, {161, "01"}})};
}

TEST_F(ABCBrasil, Cnab240FileByteForByteWithTheCountersByKind) {
  Titulo("1", 150.50);
  Titulo("2", 10.00);
  Titulo("3", 0.01);
  boleto.LayoutRemessa = c240;
  std::vector<std::string> esperadas = {kHeader240ABC, kLote240ABC};
  for (const std::vector<std::string>& s : {Segmentos240ABC(1, "0000000001", "4", "S1", "000000000015050"),
                                             Segmentos240ABC(5, "0000000002", "2", "S2", "000000000001000"),
                                             Segmentos240ABC(9, "0000000003", "0", "S3", "000000000000001")})
    esperadas.insert(esperadas.end(), s.begin(), s.end());
  esperadas.push_back(Linha(240, {{1, "24600015         000014" "000003" "00000000000016051" + std::string(69, '0')}}));
  esperadas.push_back(Linha(240, {{1, "24699999         000001" "000016" "000000"}}));
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 240), esperadas);

  // the next remittance starts its sequence and counters again; each kind has its own pair
  boleto.ListadeBoletos().Clear();
  Titulo("4", 2.00).CaracTitulo = tcVinculada;
  Titulo("5", 3.00).CaracTitulo = tcCaucionada;
  Titulo("6", 4.00).CaracTitulo = tcDescontada;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 8, 240);
  ASSERT_EQ(l.size(), 16u);
  EXPECT_EQ(Pos(l[2], 9, 6) + Pos(l[2], 58, 1), "00001P" "5");
  EXPECT_EQ(Pos(l[6], 58, 1) + Pos(l[10], 58, 1), "3" "4");
  EXPECT_EQ(Pos(l[14], 18, 98), "000014" "000000" + std::string(17, '0') + "000001" "00000000000000200" "000001"
                                "00000000000000300" "000001" "00000000000000400");
  // a kind the bank does not count is refused, no file written
  TOrvoBoleto b;
  Preparar(b);
  Titulo(b).CaracTitulo = tcVendor;
  b.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(b), "ABC Brasil: característica do título sem código no banco do título \"DOC1\"");
}

TEST_F(ABCBrasil, Cnab240TitleFields) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int linha, pos;
    std::string esperado;
  } casos[] = {
      {"CEP de sete dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "1234567"; }, 3, 129, "12345" "067"},
      {"endereço: o complemento logo após o número", [](TOrvoTitulo& t) { t.Sacado().Complemento = " apto 4 "; }, 3, 74,
       "Rua A 10apto 4" + std::string(26, ' ')},
      {"pagador com nome acentuado", [](TOrvoTitulo& t) { t.Sacado().NomeSacado = " José da Conceição "; }, 3, 34,
       "Jos\xE9 da Concei\xE7\xE3o   "},
      {"avalista pessoa física", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
         t.Sacado().SacadoAvalista().NomeAvalista = "Maria";
       }, 3, 154, "1" "000011144477735" "Maria"},
      {"avalista sem pessoa definida", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
         t.Sacado().SacadoAvalista().Pessoa = pNenhum;
       }, 3, 154, " "},
      {"DS vai como 02", [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 2, 107, "02"},
      {"aceite", [](TOrvoTitulo& t) { t.Aceite = atSim; }, 2, 109, "S"},
      {"juros com data", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.15;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       }, 2, 118, "1" "06032025" "000000000000015"},
      {"juros sem data", [](TOrvoTitulo& t) { t.ValorMoraJuros = 0.15; }, 2, 118, "1" "00000000"},
      {"desconto com data", [](TOrvoTitulo& t) {
         t.ValorDesconto = 5.00;
         t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
       }, 2, 142, "1" "25022025" "000000000000500"},
      {"desconto sem data", [](TOrvoTitulo& t) { t.ValorDesconto = 5.00; }, 2, 142, "0" "00000000" "000000000000500"},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 2, 221, "1" "10" "2"},
      {"protesto em 99 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(99); }, 2, 221, "1" "99"},
      {"protesto com instrução 9", [](TOrvoTitulo& t) {
         t.SetDiasDeProtesto(10);
         t.Instrucao1 = " 9 ";
       }, 2, 221, "9" "10"},
      {"baixa em 30 dias com instrução 1", [](TOrvoTitulo& t) {
         t.DataBaixa = rtl::EncodeDate(2025, 4, 4);
         t.Instrucao2 = "1";
       }, 2, 224, "1" "030"},
      {"baixa", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 5, 16, "02"},
      {"sustar protesto e baixar", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaSustarProtestoBaixarTitulo;
       }, 2, 16, "10"},
      {"sustar protesto vai como registro", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaSustarProtesto; },
       2, 16, "01"},
      {"multa percentual", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = rtl::EncodeDate(2025, 3, 6);
       }, 4, 66, "2" "06032025" "000000000000200"},
      {"multa sem data", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 4, 66, "2" "00000000"},
      {"mensagem de uma linha", [](TOrvoTitulo& t) { t.Mensagem().Add("Linha 1"); }, 5, 21,
       "Linha 1" + std::string(133, ' ') + "01"},
      {"mensagem de duas linhas", [](TOrvoTitulo& t) {
         t.Mensagem().Add("Linha 1");
         t.Mensagem().Add("Linha 2");
       }, 5, 91, "Linha 2"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    ASSERT_EQ(l.size(), 8u) << c.caso;
    EXPECT_EQ(Pos(l[static_cast<std::size_t>(c.linha)], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
}

TEST_F(ABCBrasil, Cnab240NFeSegmentCarriesTheFirstTwo) {
  teste::TituloComNFe(boleto, "110", "1", 3);
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 240);
  ASSERT_EQ(l.size(), 9u);
  const auto grupo = [](int i) {
    return teste::NumeroNFeDeTeste(i) + std::string(12, ' ') + "0000000000" + std::to_string(i) + "0000" "0" +
           std::to_string(i) + "022025" + teste::ChaveNFeDeTeste(i);
  };
  EXPECT_EQ(l[6], Linha(240, {{1, "2460001300005Y 01" "52" + grupo(1) + grupo(2)}}));
  EXPECT_EQ(Pos(l[7], 18, 6), "000007");

  TOrvoBoleto b;
  Preparar(b);
  teste::TituloComNFe(b, "110", "1", 1);
  b.LayoutRemessa = c240;
  const std::vector<std::string> uma = teste::GerarEmArquivo(b, 1, 240);
  EXPECT_EQ(Pos(uma[6], 102, 82), std::string(15, ' ') + std::string(67, '0'));
}

TEST_F(ABCBrasil, Cnab240DetailChangesTheBeneficiaryAndTheInstructions) {
  TOrvoCedente& cedente = boleto.Cedente();
  cedente.ResponEmissao = tbBancoEmite;
  cedente.TipoCarteira = tctSimples;
  cedente.TipoDocumento = 1;
  TOrvoTitulo& t = Titulo();
  t.Instrucao2 = " 3 ";
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 240);
  EXPECT_EQ(Pos(l[2], 59, 3), "122");
  // the bank's only values stay with the beneficiary; the title keeps its instructions as written
  EXPECT_EQ(cedente.ResponEmissao, tbCliEmite);
  EXPECT_EQ(cedente.TipoCarteira, tctRegistrada);
  EXPECT_EQ(cedente.TipoDocumento, 2);
  EXPECT_EQ(t.Instrucao1, "3");
  EXPECT_EQ(t.Instrucao2, "3");

  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"protesto com instrução 7", [](TOrvoTitulo& x) {
         x.SetDiasDeProtesto(10);
         x.Instrucao1 = "7";
       }, "Código de protesto informado incorretamente!"},
      {"baixa com instrução 5", [](TOrvoTitulo& x) { x.Instrucao2 = "5"; }, "Código de Baixa/Devolução informado incorretamente!"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    b.Cedente().ResponEmissao = tbBancoEmite;
    c.mudar(Titulo(b));
    b.LayoutRemessa = c240;
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
    // the beneficiary's change was made before the title was refused, and stays
    EXPECT_EQ(b.Cedente().ResponEmissao, tbCliEmite) << c.caso;
  }
  // without a protest date, any first instruction becomes "3"
  TOrvoBoleto b;
  Preparar(b);
  Titulo(b).Instrucao1 = "7";
  b.LayoutRemessa = c240;
  EXPECT_EQ(Pos(teste::GerarEmArquivo(b, 1, 240)[2], 221, 3), "3" "00");
}

// ---- Returns -------------------------------------------------------------------------------------

const std::string kHeader240RetABC =
    Linha(240, {{1, "24600000         2" "11222333000181" "987654"}, {73, "EMPRESA X"}, {143, "2" "15032025"},
                {158, "000009"}});
const std::string kLote240RetABC = Linha(240, {{1, "24600011T01"}});
const std::string kT240ABC =
    Linha(240, {{1, "2460001300001T 06"}, {47, "0000000001" "4" "1" "S1"}, {74, "05032025" "000000000015050"},
                {133, "2" "11444777000161 " "Cliente Ltda"}, {199, "000000000000150"}});
const std::string kU240ABC =
    Linha(240, {{1, "2460001300002U 06" "000000000000020" "000000000000030" "000000000000040" "000000000000050"
                                        "000000000014850"},
                {108, "000000000000060" "000000000000070" "14032025" "17032025"}});
const std::string kTrailer240RetABC = Linha(240, {{1, "24699999"}});

TEST_F(ABCBrasil, Return240) {
  teste::LerRetornoDasLinhas(boleto, {kHeader240RetABC, kLote240RetABC, kT240ABC, kU240ABC,
                                      Linha(240, {{1, "24600015"}}), kTrailer240RetABC});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "0000000001");
  EXPECT_EQ(t.Carteira(), "001");
  EXPECT_EQ(t.SeuNumero, "S1             ");
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.Sacado().Pessoa, pJuridica);
  EXPECT_EQ(t.Sacado().CNPJCPF, "11444777000161");
  EXPECT_EQ(t.Sacado().NomeSacado, "Cliente Ltda");
  EXPECT_EQ(t.ValorMoraJuros, 0.20);
  EXPECT_EQ(t.ValorDesconto, Currency(0.30));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.40));
  EXPECT_EQ(t.ValorIOF, Currency(0.50));
  EXPECT_EQ(t.ValorPago, Currency(148.50));
  EXPECT_EQ(t.ValorRecebido, Currency(148.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.60));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.70));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);

  const struct {
    const char* caso;
    std::string t;
    TOrvoTipoOcorrencia tipo;
    const char* motivos;
    const char* descricoes;
  } casos[] = {
      {"entrada rejeitada", ComCampos(kT240ABC, {{16, "03"}, {214, "01A2  00"}}), toRetornoRegistroRecusado,
       "01\r\nA2\r\n", "BANCO INVÁLIDO\r\nA2 - Outros Motivos\r\n"},
      {"liquidação no próprio banco", ComCampos(kT240ABC, {{214, "03"}}), toRetornoLiquidado, "03\r\n",
       "No Próprio Banco\r\n"},
      {"tarifa", ComCampos(kT240ABC, {{16, "28"}, {214, "13"}}), toRetornoDebitoTarifas, "13\r\n",
       "Tarifa Sobre Registro Cobrada na Baixa/Liquidação\r\n"},
      {"em ser, fora dos grupos", ComCampos(kT240ABC, {{16, "11"}, {214, "05"}}), toRetornoTituloEmSer, "05\r\n",
       "05 - Outros Motivos\r\n"},
      // the bank gives these types no code: read whole, their reasons described all the same
      {"baixado pela agência, com motivo", ComCampos(kT240ABC, {{16, "10"}, {214, "05"}}), toRetornoBaixadoInstAgencia,
       "05\r\n", "05 - Outros Motivos\r\n"},
      {"protestado, com motivo", ComCampos(kT240ABC, {{16, "15"}, {214, "09"}}), toRetornoProtestado, "09\r\n",
       "09 - Outros Motivos\r\n"},
      {"liquidação após baixa", ComCampos(kT240ABC, {{16, "17"}, {214, "08"}}), toRetornoLiquidadoAposBaixaOuNaoRegistro,
       "08\r\n", "Em Cartório\r\n"},
      {"DDA recusado: oito caracteres", ComCampos(kT240ABC, {{16, "53"}, {214, "ABCD1234"}}), toRetornoTituloDDARecusadoCIP,
       "ABCD1234\r\n", "ABCD1234\r\n"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {kHeader240RetABC, kLote240RetABC, c.t, kU240ABC, kTrailer240RetABC});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo, c.tipo) << c.caso;
    EXPECT_EQ(r.MotivoRejeicaoComando().Text(), c.motivos) << c.caso;
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando().Text(), c.descricoes) << c.caso;
    EXPECT_EQ(r.ValorRecebido, Currency(148.50)) << c.caso;
  }
}

TEST_F(ABCBrasil, Return240BeneficiaryFromTheHeader) {
  // header and trailer only: no title, the beneficiary, the date and the number all the same
  boleto.Cedente().CodigoCedente = "outro";
  teste::LerRetornoDasLinhas(boleto, {kHeader240RetABC, kTrailer240RetABC});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "987654" + std::string(14, ' '));
  EXPECT_EQ(boleto.Cedente().Nome, "EMPRESA X" + std::string(21, ' '));
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.NumeroArquivo, 9);

  const std::string outro_cnpj = ComCampos(kHeader240RetABC, {{18, "1" "00052998224725"}});
  TOrvoBoleto b;
  Preparar(b);
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, {outro_cnpj, kTrailer240RetABC}); }),
            "CNPJ\\CPF do arquivo inválido");
  b.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(b, {outro_cnpj, kTrailer240RetABC});
  EXPECT_EQ(foundation::AlfanumericoMaiusculo(b.Cedente().CNPJCPF()), "52998224725");
  EXPECT_EQ(b.Cedente().TipoInscricao, TOrvoPessoaCedente::pFisica);

  TOrvoBoleto c;
  Preparar(c);
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(c, {kHeader240RetABC, kLote240RetABC, ComCampos(kT240ABC, {{82, "00000000000X050"}}),
                                             kTrailer240RetABC});
            }),
            "Linha 3 do arquivo de retorno: valor \"00000000000X050\" nas posições 82 a 96 não é um número.");
  EXPECT_EQ(c.ListadeBoletos().Count(), 0);
}

const std::string kHeader400RetABC =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "246ABC BRASIL"}, {95, "150325"}, {395, "000001"}});
const std::string kDetalhe400ABC =
    Linha(400, {{1, "102" "11222333000181" "123456"}, {38, "S1"}, {63, "0000000001"}, {83, "110"},
                {108, "1" "06" "140325" "DOC1"}, {147, "050325" "0000000015050"}, {174, "01" "0000000000150"},
                {215, "0000000000050" "0000000000040" "0000000000030" "0000000014850" "0000000000020"},
                {386, "170325"}, {395, "000002"}});
const std::string kTrailer400RetABC = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(ABCBrasil, Return400) {
  teste::LerRetornoDasLinhas(boleto, {kHeader400RetABC, kDetalhe400ABC, kTrailer400RetABC});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.SeuNumero, "S1" + std::string(23, ' '));
  EXPECT_EQ(t.NossoNumero(), "0000000001");
  EXPECT_EQ(t.Carteira(), "110");
  EXPECT_EQ(t.NumeroDocumento, "DOC1      ");
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.CaracTitulo, tcSimples);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorIOF, Currency(0.50));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.40));
  EXPECT_EQ(t.ValorDesconto, Currency(0.30));
  EXPECT_EQ(t.ValorRecebido, Currency(148.50));
  EXPECT_EQ(t.ValorMoraJuros, 0.20);
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);

  // a refused entry: its three pairs, a blank one counting as a reason
  const struct {
    const char* caso;
    std::string detalhe;
    TOrvoTipoOcorrencia tipo;
    const char* motivos;
  } casos[] = {
      {"entrada rejeitada", ComCampos(kDetalhe400ABC, {{109, "03"}, {378, "21  00"}}), toRetornoRegistroRecusado,
       "21\r\n  \r\n"},
      {"liquidação em cartório", ComCampos(kDetalhe400ABC, {{109, "17"}, {378, "21"}}), toRetornoLiquidadoEmCartorio, ""},
      {"espécie 12 e cobrança vinculada", ComCampos(kDetalhe400ABC, {{108, "2"}, {174, "12"}}), toRetornoLiquidado, ""},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {kHeader400RetABC, c.detalhe, kTrailer400RetABC});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo, c.tipo) << c.caso;
    EXPECT_EQ(r.MotivoRejeicaoComando().Text(), c.motivos) << c.caso;
  }
  TOrvoBoleto v;
  Preparar(v);
  teste::LerRetornoDasLinhas(v, {kHeader400RetABC, ComCampos(kDetalhe400ABC, {{108, "2"}, {174, "12"}}), kTrailer400RetABC});
  EXPECT_EQ(v.ListadeBoletos().GetObject(0)->CaracTitulo, tcVinculada);
  EXPECT_EQ(v.ListadeBoletos().GetObject(0)->EspecieDoc, "DS");
  TOrvoBoleto r;
  Preparar(r);
  teste::LerRetornoDasLinhas(r, {kHeader400RetABC, ComCampos(kDetalhe400ABC, {{109, "03"}, {378, "21  00"}}),
                                 kTrailer400RetABC});
  EXPECT_EQ(r.ListadeBoletos().GetObject(0)->DescricaoMotivoRejeicaoComando().Text(),
            "ESPÉCIE DO TÍTULO INVÁLIDA\r\n   - Outros Motivos\r\n");

  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } recusas[] = {
      {"outro código de cedente", {kHeader400RetABC, ComCampos(kDetalhe400ABC, {{18, "654321"}}), kTrailer400RetABC},
       "O Código de cedente do arquivo 654321               não é o mesmo do componente 123456."},
      {"característica que não é número", {kHeader400RetABC, ComCampos(kDetalhe400ABC, {{108, "X"}}), kTrailer400RetABC},
       "Linha 2, coluna 108: característica do título \"X\" não é um número."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  TOrvoBoleto n;
  Preparar(n);
  n.NomeArqRetorno = "abc.ret";
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(n, {kHeader400RetABC, ComCampos(kDetalhe400ABC, {{108, "X"}}), kTrailer400RetABC});
            }),
            "Arquivo abc.ret, linha 2, coluna 108: característica do título \"X\" não é um número.");
  // header and trailer only: no title, the file's date, the beneficiary as it was
  TOrvoBoleto vazio;
  Preparar(vazio);
  vazio.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(vazio, {kHeader400RetABC, kTrailer400RetABC});
  EXPECT_EQ(vazio.ListadeBoletos().Count(), 0);
  EXPECT_EQ(vazio.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(vazio.Cedente().CodigoCedente, "123456");
  EXPECT_EQ(foundation::AlfanumericoMaiusculo(vazio.Cedente().CNPJCPF()), "11222333000181");
  // another bank's file, handed to the layout directly
  rtl::TStringList outro_banco;
  outro_banco.Add(ComCampos(kHeader400RetABC, {{77, "237"}}));
  outro_banco.Add(kTrailer400RetABC);
  vazio.NomeArqRetorno = "x.ret";
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno400(outro_banco); }),
            "x.retnão é um arquivo de retorno do ABC Brasil");
  outro_banco.Clear();
  outro_banco.Add(ComCampos(kHeader240RetABC, {{1, "237"}}));
  outro_banco.Add(kTrailer240RetABC);
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno240(outro_banco); }),
            "x.ret não é um arquivo de retorno do banco\r\nBanco ABC Brasil");
  // the beneficiary read from the file
  TOrvoBoleto b;
  Preparar(b);
  b.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(b, {kHeader400RetABC, ComCampos(kDetalhe400ABC, {{18, "654321"}}), kTrailer400RetABC});
  EXPECT_EQ(b.Cedente().CodigoCedente, "654321");
  EXPECT_EQ(b.Cedente().Nome, "EMPRESA X");
}

TEST_F(ABCBrasil, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c240, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c240, 17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17",
                "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
               {c400, 17, toRetornoLiquidadoEmCartorio, "17", "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
               {c240, 19, toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
               {c400, 25, toRetornoRecebimentoInstrucaoProtestar, "25",
                "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
               {c240, 24, toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
               {c400, 24, toRetornoCustasCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
               {c240, 96, toRemessaAlterarSeuNumero, "96",
                "96-Confirma Recebimento de Instrução de Alteração do ‘Seu Número’"}});
  // a type the bank gives no code: no text, no reason group, and no code to write
  for (TOrvoLayoutRemessa layout : {c240, c400}) {
    boleto.LayoutRemessa = layout;
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), "");
    EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().TipoOcorrenciaToCod(toRetornoOutrasOcorrencias); }),
              "Tipo de Ocorrência de Retorno não suportada!");
  }
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoRetiradoDeCartorio), "");
  teste::VerificarMotivos(boleto.Banco().BancoClass(),
                          {{toRetornoRegistroRecusado, "41", "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
                           {toRetornoRegistroRecusado, "AB", "SERVIÇO DE \"0\" OU \"5\" E BANCO COBRADOR <> ZEROS"},
                           {toRetornoRegistroRecusado, "ab", "ab - Outros Motivos"},
                           {toRetornoDebitoTarifas, "96", "Tarifa Sobre Instruções – Mês anterior"},
                           {toRetornoBaixaAutomatica, "15", "Título Excluído"},
                           {toRetornoTituloEmSer, "01", "01 - Outros Motivos"}});

  // the lists, counted by what they answer: every code of two digits or capitals under a type of
  // each group; every type; every occurrence code
  const std::string simbolos = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const auto motivos_listados = [&](TOrvoTipoOcorrencia tipo) {
    int n = 0;
    for (char a : simbolos)
      for (char b : simbolos) {
        const std::string codigo{a, b};
        if (boleto.Banco().BancoClass().CodMotivoRejeicaoToDescricao(tipo, codigo) != codigo + " - Outros Motivos") ++n;
      }
    return n;
  };
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(motivos_listados(toRetornoRegistroRecusado), 157);
  EXPECT_EQ(motivos_listados(toRetornoDebitoTarifas), 22);
  EXPECT_EQ(motivos_listados(toRetornoLiquidado), 15);
  for (TOrvoLayoutRemessa layout : {c240, c400}) {
    boleto.LayoutRemessa = layout;
    int tipos = 0, codigos = 0;
    for (int i = 0; i < kQuantidadeTiposOcorrencia; ++i)
      if (!boleto.Banco().TipoOcorrenciaToDescricao(static_cast<TOrvoTipoOcorrencia>(i)).empty()) ++tipos;
    for (int codigo = 0; codigo < 100; ++codigo)
      if (boleto.Banco().CodOcorrenciaToTipo(codigo) != toRetornoOutrasOcorrencias) ++codigos;
    EXPECT_EQ(tipos, layout == c240 ? 28 : 26);
    EXPECT_EQ(codigos, layout == c240 ? 36 : 35);
  }
}

}  // namespace
}  // namespace orvo::boleto
