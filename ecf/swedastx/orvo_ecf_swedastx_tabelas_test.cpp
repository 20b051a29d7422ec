// ecf/swedastx/orvo_ecf_swedastx_tabelas_test.cpp — the Sweda STX driver's tables against a
// printer on a pseudo-terminal: tax rates, non-taxed totalizers, payment methods, managerial
// reports and non-fiscal receipt types cut from its registers, their totals and programming, and
// the record of the last Z reduction.
#include <gtest/gtest.h>

#include "ecf/ecf_tabelas.h"
#include "ecf/orvo_ecf.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "ecf/swedastx/swedastx_test_support.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaSwedaSTX;
using orvo::ecf::testing::ImpressoraSwedaSTX;
using orvo::ecf::testing::ProximaSequenciaSwedaSTX;

// A register of fixed-width records.
std::string RegistrosSTX(std::initializer_list<std::string> campos) {
  std::string r;
  for (const auto& c : campos) r += c;
  return r;
}

std::string Centavos13(const std::string& n) { return std::string(13 - n.size(), '0') + n; }

TEST(SwedaSTXTabelas, TaxRatesFromD4AndE4WithTheirTotals) {
  const struct {
    const char* nome;
    std::string d4, e4;
    std::vector<std::string> esperado;  // index type rate
  } casos[] = {
      {"two ICMS, one ISSQN", "18000700", "0500", {"T01 T 18.00", "T02 T 7.00", "S01 S 5.00"}},
      {"a loose tail is left out", "1800070", "", {"T01 T 18.00"}},
      {"NULs read as blanks", std::string("1200") + '\0' + '\0' + '\0' + '\0', "", {"T01 T 12.00", "T02 T 0.00"}},
      {"none", "", "", {}},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.impressora.Registrador("D4", c.d4);
    b.impressora.Registrador("E4", c.e4);
    b.Ativar();
    b.D().CarregaAliquotas();
    std::vector<std::string> lidas;
    for (const TOrvoECFAliquota* a : b.D().Aliquotas())
      lidas.push_back(a->Indice + " " + a->Tipo() + " " + rtl::FormatFloatDecimals(a->Aliquota, 2, "."));
    EXPECT_EQ(lidas, c.esperado) << c.nome;
  }

  BancadaSwedaSTX b;
  b.impressora.Registrador("D4", "18000700");
  b.impressora.Registrador("E4", "0500");
  b.impressora.Registrador("D2", Centavos13("12345") + Centavos13("700"));
  b.impressora.Registrador("E2", Centavos13("0") + Centavos13("99"));
  b.Ativar();
  b.D().LerTotaisAliquota();
  const TOrvoECFAliquotas& lista = b.D().Aliquotas();
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_DOUBLE_EQ(lista[0]->Total, 123.45);
  EXPECT_DOUBLE_EQ(lista[1]->Total, 7);
  EXPECT_DOUBLE_EQ(lista[2]->Total, 0);
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"34|D4", "34|E4", "34|D2", "34|E2"}));
  // A total that is no number is an error naming its text, never 0.
  BancadaSwedaSTX ruim;
  ruim.impressora.Registrador("D4", "18000700");
  ruim.impressora.Registrador("E4", "0500");
  ruim.impressora.Registrador("D2", Centavos13("12345") + Centavos13("700"));
  ruim.impressora.Registrador("E2", Centavos13("x") + Centavos13("99"));
  ruim.Ativar();
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ruim.D().LerTotaisAliquota(); }),
            "Resposta da impressora ilegível: conteúdo inválido: \"000000000000x\"");
  // No rate took a total from the answer that did not read.
  for (const TOrvoECFAliquota* a : ruim.D().Aliquotas()) EXPECT_DOUBLE_EQ(a->Total, 0) << a->Indice;

  // A rate that does not read leaves no half table behind: the next use reads it again.
  BancadaSwedaSTX meia;
  meia.impressora.Registrador("D4", "18000?00");
  meia.impressora.Registrador("E4", "");
  meia.Ativar();
  for (int vez = 0; vez < 2; ++vez)
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { meia.D().Aliquotas(); }),
              "Resposta da impressora ilegível: conteúdo inválido: \"0?00\"")
        << vez;
}

TEST(SwedaSTXTabelas, RateTextsNameTypeAndIndexTogether) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("D4", "18000700");
  b.impressora.Registrador("E4", "0500");
  b.Ativar();
  // The text becomes the letter twice and two digits ("t2" gives TT02), which the base reads as the
  // type and the driver's index; the text ends as the index found.
  const struct {
    std::string texto, indice;
  } casos[] = {
      {"t2", "T02"},
      {"T1", "T01"},
      {"S01", "S01"},
      {"s1", "S01"},
      {"T9", ""},
  };
  for (const auto& c : casos) {
    std::string t = c.texto;
    const TOrvoECFAliquota* a = b.D().AchaICMSAliquota(t);
    EXPECT_EQ(a ? a->Indice : std::string(), c.indice) << c.texto;
    if (a) {
      EXPECT_EQ(t, c.indice) << c.texto;
    }
  }
}

TEST(SwedaSTXTabelas, NonTaxedTotalizersFromH8AndTheirTotals) {
  const struct {
    std::string h8;
    std::vector<std::string> esperado;
  } casos[] = {
      {"231100", {"F1 T", "F2 T", "I1 T", "I2 T", "I3 T", "N1 T", "FS1 S"}},
      {"2", {"F1 T", "F2 T", "I1 T", "N1 T"}},
      {" 2", {"F1 T", "I1 T", "I2 T", "N1 T"}},
      {"000111", {"FS1 S", "IS1 S", "NS1 S"}},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.impressora.Registrador("H8", c.h8);
    b.Ativar();
    b.D().CarregaTotalizadoresNaoTributados();
    std::vector<std::string> lidos;
    for (const TOrvoECFTotalizadorNaoTributado* t : b.D().TotalizadoresNaoTributados())
      lidos.push_back(t->Indice + " " + t->Tipo());
    EXPECT_EQ(lidos, c.esperado) << c.h8;
  }
  // A count that is no number is an error, never the default count.
  for (const char* h8 : {"X", "21?100"}) {
    BancadaSwedaSTX b;
    b.impressora.Registrador("H8", h8);
    b.Ativar();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.D().CarregaTotalizadoresNaoTributados(); }),
              std::string("Resposta da impressora ilegível: Campo H8 ") + (h8[0] == 'X' ? "F" : "N") +
                  " com conteúdo inválido: \"" + (h8[0] == 'X' ? "X" : "?") + "\"")
        << h8;
  }

  // D1 and E1 hold nine values each from position 40: F1..F3, N1..N3, I1..I3 (and the ISSQN ones).
  BancadaSwedaSTX b;
  b.impressora.Registrador("H8", "211111");
  b.impressora.Registrador("D1", std::string(39, '0') + Centavos13("100") + Centavos13("250") + Centavos13("999") +
                                     Centavos13("300") + std::string(13 * 2, '0') + Centavos13("1234"));
  b.impressora.Registrador("E1", std::string(39, '0') + Centavos13("500") + std::string(13 * 2, '0') + Centavos13("77") +
                                     std::string(13 * 2, '0') + Centavos13("11"));
  b.Ativar();
  EXPECT_DOUBLE_EQ(b.D().TotalSubstituicaoTributaria(), 3.5);  // F1 + F2; F3 is not one of them
  EXPECT_DOUBLE_EQ(b.D().TotalNaoTributado(), 3);
  EXPECT_DOUBLE_EQ(b.D().TotalIsencao(), 12.34);
  EXPECT_DOUBLE_EQ(b.D().TotalSubstituicaoTributariaISSQN(), 5);
  EXPECT_DOUBLE_EQ(b.D().TotalNaoTributadoISSQN(), 0.77);
  EXPECT_DOUBLE_EQ(b.D().TotalIsencaoISSQN(), 0.11);
}

TEST(SwedaSTXTabelas, PaymentMethodsReportsAndReceiptTypes) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("B4", RegistrosSTX({"DINHEIRO             ", "CARTAO               ", "CHEQUE"}));
  b.impressora.Registrador("B2", "121");
  b.impressora.Registrador("B8", Centavos13("1050") + Centavos13("20000"));
  b.impressora.Registrador("F1", RegistrosSTX({"GERAL                    X", "TEF                      Y"}));
  b.impressora.Registrador("F2", "00070012");
  b.impressora.Registrador("C4", RegistrosSTX({"+SANGRIA            ", "-SUPRIMENTO         "}));
  b.impressora.Registrador("C2", Centavos13("5000") + Centavos13(" "));
  b.impressora.Registrador("C8", "0003    ");
  b.Ativar();

  b.D().LerTotaisFormaPagamento();
  const TOrvoECFFormasPagamento& fpg = b.D().FormasPagamento();
  ASSERT_EQ(fpg.Count(), 2);
  EXPECT_EQ(fpg[0]->Indice, "01");
  EXPECT_EQ(fpg[0]->Descricao, "DINHEIRO             ");
  EXPECT_FALSE(fpg[0]->PermiteVinculado);  // flag "1"
  EXPECT_TRUE(fpg[1]->PermiteVinculado);   // flag "2"
  EXPECT_DOUBLE_EQ(fpg[0]->Total, 10.5);
  EXPECT_DOUBLE_EQ(fpg[1]->Total, 200);

  b.D().LerTotaisRelatoriosGerenciais();
  const TOrvoECFRelatoriosGerenciais& rg = b.D().RelatoriosGerenciais();
  ASSERT_EQ(rg.Count(), 2);
  EXPECT_EQ(rg[1]->Indice, "02");
  EXPECT_EQ(rtl::Trim(rg[1]->Descricao), "TEF");
  EXPECT_EQ(rg[0]->Contador, 7);
  EXPECT_EQ(rg[1]->Contador, 12);

  b.D().LerTotaisComprovanteNaoFiscal();
  const TOrvoECFComprovantesNaoFiscais& cnf = b.D().ComprovantesNaoFiscais();
  ASSERT_EQ(cnf.Count(), 2);
  EXPECT_EQ(cnf[0]->Descricao, "SANGRIA            ");
  EXPECT_EQ(cnf[1]->Indice, "02");
  EXPECT_DOUBLE_EQ(cnf[0]->Total, 50);
  EXPECT_DOUBLE_EQ(cnf[1]->Total, 0);
  EXPECT_EQ(cnf[0]->Contador, 3);
  EXPECT_EQ(cnf[1]->Contador, 0);
  BancadaSwedaSTX ruim;
  ruim.impressora.Registrador("C4", RegistrosSTX({"+SANGRIA            ", "-SUPRIMENTO         "}));
  ruim.impressora.Registrador("C2", Centavos13("5000") + Centavos13("abc"));
  ruim.impressora.Registrador("C8", "0003XXXX");
  ruim.Ativar();
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ruim.D().LerTotaisComprovanteNaoFiscal(); }),
            "Resposta da impressora ilegível: conteúdo inválido: \"0000000000abc\"");
  // A counter that is no number is an error too, and no type takes the answer's figures.
  BancadaSwedaSTX contador;
  contador.impressora.Registrador("C4", RegistrosSTX({"+SANGRIA            ", "-SUPRIMENTO         "}));
  contador.impressora.Registrador("C2", Centavos13("5000") + Centavos13("10"));
  contador.impressora.Registrador("C8", "0003XXXX");
  contador.impressora.Registrador("F1", RegistrosSTX({"GERAL                    X", "TEF                      Y"}));
  contador.impressora.Registrador("F2", "00O70012");
  contador.Ativar();
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { contador.D().LerTotaisComprovanteNaoFiscal(); }),
            "Resposta da impressora ilegível: Campo Contador com conteúdo inválido: \"XXXX\"");
  for (const TOrvoECFComprovanteNaoFiscal* c : contador.D().ComprovantesNaoFiscais()) {
    EXPECT_DOUBLE_EQ(c->Total, 0) << c->Indice;
    EXPECT_EQ(c->Contador, 0) << c->Indice;
  }
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { contador.D().LerTotaisRelatoriosGerenciais(); }),
            "Resposta da impressora ilegível: Campo Contador com conteúdo inválido: \"00O7\"");
}

TEST(SwedaSTXTabelas, ProgrammingSendsOneCommandEach) {
  BancadaSwedaSTX b;
  b.Ativar();
  std::string fpg = "VALE", rg = "CONFERENCIA", cnf = "SANGRIA";
  b.D().ProgramaAliquota(18, 'T', "05");
  b.D().ProgramaAliquota(5, 'S');
  b.D().ProgramaFormaPagamento(fpg, true, "03");
  b.D().ProgramaFormaPagamento(fpg, false);
  b.D().ProgramaRelatorioGerencial(rg);
  b.D().ProgramaComprovanteNaoFiscal(cnf, "+");
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"32|T18,00", "32|S05,00", "36|2|VALE", "36|0|VALE",
                                                               "42|CONFERENCIA", "37|+SANGRIA"}));
}

// A Z text as the printer returns it in the data of its reply to "65|9999" (the driver drops the
// block's first 16 characters: 9 of the header and 7 of the data).
std::string TextoZ() {
  std::string z(361, ' ');
  const auto por = [&](size_t posicao, const std::string& v) { z.replace(posicao - 1, v.size(), v); };
  por(51, "SW031300000000012345  ");
  por(73, "007");
  por(76, "MFD00000000000000099 ");
  por(168, "0100");
  por(172, "14/12/2026");
  por(183, "23:10:05");
  por(193, "000321");
  por(199, "14/12/2026");
  por(210, "000300");
  por(216, "0002");
  por(272, "000000000000054321");
  por(344, "000000000000001000");
  const auto rotulo = [](const std::string& r, const std::string& centavos) {
    std::string chave = r + std::string(5 - r.size(), ' ');
    return chave + std::string(18 - centavos.size(), '0') + centavos;
  };
  z += rotulo("GT", "9876543") + rotulo("VB", "60000") + rotulo("DT", "150") + rotulo("CT", "200") +
       rotulo("T1800", "30000") + rotulo("S0500", "1250") + rotulo("F1", "100") + rotulo("F2", "50") +
       rotulo("N1", "25") + rotulo("NS1", "40");
  return z;
}

TEST(SwedaSTXReducaoZ, RecordOfTheLastReduction) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("D4", "1800");
  b.impressora.Registrador("E4", "0500");
  b.impressora.Registrador("D2", Centavos13("1"));
  b.impressora.Registrador("E2", Centavos13("2"));
  b.impressora.Registrador("I8", "15/12/2026 10:30:45 ");
  b.impressora.Registrador("65|9999", "ABCDEFG" + TextoZ());
  b.Ativar();
  const std::string rz = b.D().DadosUltimaReducaoZ();
  for (const char* linha : {"NumSerie = SW031300000000012345  ", "NumECF = 007", "NumCRZ = 000100", "NumCOO = 000321",
                            "NumCRO = 000002", "NumCOOInicial = 000300", "DataMovimento = 14/12/26",
                            "DataHoraEmissao = 14/12/26 23:10:05", "GrandeTotal = 98765,43", "VendaBruta = 600,00",
                            "VendaLiquida = 543,21", "TotalDescontos = 1,50", "TotalCancelamentos = 2,00",
                            "TotalNaoFiscal = 10,00", "01T1800 = 300,00", "02S0500 = 12,50",
                            "TotalSubstituicaoTributaria = 1,50", "TotalNaoTributado = 0,25",
                            "TotalNaoTributadoISSQN = 0,40"})
    EXPECT_NE(rz.find(std::string(linha) + "\r\n"), std::string::npos) << linha << "\n" << rz;
}

TEST(SwedaSTXReducaoZ, AZTextThatDoesNotReadIsAnErrorAndLeavesNoRecord) {
  const auto erro = orvo::ecf::testing::RespostaIlegivelEsperada;
  const struct {
    const char* nome;
    size_t posicao;
    std::string valor, esperado;
  } casos[] = {
      {"CRZ", 168, "01O0", erro("CRZ", "01O0")},
      {"COO em branco", 193, "      ", erro("COO", "")},
      {"CRO", 216, "-002", erro("CRO", "-002")},
      {"emissao", 183, "23:1O:05", erro("DataHoraEmissao", "14/12/2026 23:1O:05")},
      {"movimento", 199, "31/02/2026", erro("DataDoMovimento", "31/02/2026")},
      {"cortado", 160, "", erro("CRZ", "")},
  };
  for (const auto& c : casos) {
    std::string z = TextoZ();
    if (c.valor.empty())
      z.resize(c.posicao);
    else
      z.replace(c.posicao - 1, c.valor.size(), c.valor);
    BancadaSwedaSTX b;
    b.impressora.Registrador("D4", "1800");
    b.impressora.Registrador("E4", "0500");
    b.impressora.Registrador("D2", Centavos13("1"));
    b.impressora.Registrador("E2", Centavos13("2"));
    b.impressora.Registrador("65|9999", "ABCDEFG" + z);
    b.Ativar();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.D().DadosUltimaReducaoZ(); }), c.esperado) << c.nome;
    // The record is left as a cleared one: nothing informed.
    EXPECT_EQ(b.D().DadosReducaoZClass().CRZ, -1) << c.nome;
    EXPECT_EQ(b.D().DadosReducaoZClass().NumeroDeSerie, "") << c.nome;
  }
}

TEST(SwedaSTXReducaoZ, LabelsOfTheZText) {
  const std::string z = "GT   000000000000012345NS1  000000000000000010N1   xx";
  const struct {
    const char* rotulo;
    double valor;
  } casos[] = {{"GT", 123.45}, {"NS1", 0.10}, {"NS2", 0}, {"T1800", 0}};
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(TOrvoECFSwedaSTX::ValorRZ(c.rotulo, z), c.valor) << c.rotulo;
  // A label whose value is no number is an error, never 0.
  EXPECT_THROW(TOrvoECFSwedaSTX::ValorRZ("N1", z), EOrvoECFErro);
}

}  // namespace
}  // namespace orvo::ecf
