// ecf/fiscnet/orvo_ecf_fiscnet_rz_test.cpp — the FiscNET printer's last reduction Z: the texts of
// both layouts, written here field by field at the printer's positions, decoded into the Z record.
#include <gtest/gtest.h>

#include "ecf/ecf_dados_rz.h"
#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaFiscNET;

// A text of `tamanho` zeros with the fields written at their positions (counted from 1).
std::string TextoRZ(size_t tamanho, const std::vector<std::pair<size_t, std::string>>& campos) {
  std::string t(tamanho, '0');
  for (const auto& [posicao, valor] : campos) t.replace(posicao - 1, valor.size(), valor);
  return t;
}

// The bench with two tax rates (indexes 0 and 3) and two non-fiscal receipt types.
struct BancadaRZ : BancadaFiscNET {
  BancadaRZ() {
    impressora.Entrada("Aliquota", 0, {{"PercentualAliquota", "18,00"}, {"AliquotaICMS", "T"}});
    impressora.Entrada("Aliquota", 3, {{"PercentualAliquota", "5,00"}, {"AliquotaICMS", "F"}});
    impressora.Entrada("NaoFiscal", 0, {{"NomeNaoFiscal", "Sangria"}});
    impressora.Entrada("NaoFiscal", 1, {{"NomeNaoFiscal", "Suprimento"}});
    impressora.Inteiro("CRZ", "42");
    impressora.Inteiro("CRO", "3");
    impressora.Moeda("VendaBrutaReducao[42]", "1.500,00");
    impressora.Data("DataReducao[42]", "13/12/2026");
    impressora.Hora("HoraReducao[42]", "23:10:05");
    Ativar();
  }
  const TOrvoECFDadosRZ& RZ(const std::string& texto) {
    impressora.Texto("DadosUltimaReducaoZ", texto);
    D().DadosUltimaReducaoZ();
    return D().DadosReducaoZClass();
  }
};

TEST(FiscNETReducaoZ, The468CharacterLayout) {
  BancadaRZ b;
  const auto& rz = b.RZ(TextoRZ(468, {{3, "000000000001234567"},
                                      {21, "00000000000100"},
                                      {35, "00000000000050"},
                                      {63, "00000000000025"},
                                      {77, "00000000012345"},
                                      {155, "00000000010000"},
                                      {169, "00000000002000"},
                                      {395, "00000000000300"},
                                      {409, "              "},
                                      {423, "00000000000700"},
                                      {451, "000012"},
                                      {463, "141226"}}));
  EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 12345.67);
  EXPECT_DOUBLE_EQ(rz.CancelamentoICMS, 1);
  EXPECT_DOUBLE_EQ(rz.DescontoICMS, 0.5);
  EXPECT_DOUBLE_EQ(rz.AcrescimoICMS, 0.25);
  EXPECT_DOUBLE_EQ(rz.ValorVendaBruta, 123.45);
  EXPECT_DOUBLE_EQ(rz.VendaLiquida, 123.45 - 0.5 - 1);
  EXPECT_DOUBLE_EQ(rz.SubstituicaoTributariaICMS, 3);
  EXPECT_DOUBLE_EQ(rz.IsentoICMS, -0.01);
  EXPECT_DOUBLE_EQ(rz.NaoTributadoICMS, 7);
  EXPECT_EQ(rz.COO, 12);
  EXPECT_EQ(rz.CRZ, 42);
  EXPECT_EQ(rz.CRO, 3);
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", rz.DataDoMovimento()), "14/12/2026");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn", rz.DataHoraEmissao), "14/12/2026 00:00");
  ASSERT_EQ(rz.TodasAliquotas.Count(), 2);
  EXPECT_DOUBLE_EQ(rz.TodasAliquotas[0]->Total, 100);
  EXPECT_DOUBLE_EQ(rz.TodasAliquotas[1]->Total, 20);
  EXPECT_EQ(rz.TodasAliquotas[1]->Tipo(), 'S');
  EXPECT_EQ(rz.TotalizadoresNaoFiscais.Count(), 0);
}

TEST(FiscNETReducaoZ, TheLongLayoutByRateIndexWithReceipts) {
  const struct {
    size_t tamanho;
    int32_t coo;
    std::string movimento;
    double acrescimo;
  } casos[] = {
      {600, 120, "15/03/2024", 9.99},
      // Too short for the counter, the date and the increase: they keep what the record had.
      {560, -1, "30/12/1899", -1},
  };
  for (const auto& c : casos) {
    BancadaRZ b;
    std::vector<std::pair<size_t, std::string>> campos = {{3, "000000000000100000"},
                                                          {113, "00000000001000"},
                                                          {113 + 14 * 3, "00000000000500"},
                                                          {337, "00000000000100"},
                                                          {407, "00000000000200"},
                                                          {421, "00000000000300"},
                                                          {533, "0002"},
                                                          {537, "0003"}};
    if (c.tamanho >= 600) {
      campos.push_back({569, "000120"});
      campos.push_back({583, "150324"});
      campos.push_back({589, "00000000000999"});
    }
    const auto& rz = b.RZ(TextoRZ(c.tamanho, campos));
    EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 1000) << c.tamanho;
    // The gross sales are the printer's register for the reduction.
    EXPECT_DOUBLE_EQ(rz.ValorVendaBruta, 1500);
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rz.DataHoraEmissao), "13/12/2026 23:10:05");
    ASSERT_EQ(rz.TodasAliquotas.Count(), 2);
    EXPECT_DOUBLE_EQ(rz.TodasAliquotas[0]->Total, 10);
    EXPECT_DOUBLE_EQ(rz.TodasAliquotas[1]->Total, 5);
    EXPECT_DOUBLE_EQ(rz.SubstituicaoTributariaICMS, 1);
    ASSERT_EQ(rz.TotalizadoresNaoFiscais.Count(), 2);
    EXPECT_DOUBLE_EQ(rz.TotalizadoresNaoFiscais[1]->Total, 3);
    EXPECT_EQ(rz.TotalizadoresNaoFiscais[1]->Contador, 3);
    EXPECT_EQ(rz.TotalizadoresNaoFiscais[0]->Descricao, "Sangria");
    EXPECT_EQ(rz.COO, c.coo);
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", rz.DataDoMovimento()), c.movimento);
    EXPECT_DOUBLE_EQ(rz.AcrescimoICMS, c.acrescimo);
  }
}

TEST(FiscNETReducaoZ, FieldsThatDoNotReadAreErrorsAndLeaveNoRecord) {
  const auto erro = orvo::ecf::testing::RespostaIlegivelEsperada;
  const struct {
    const char* nome;
    size_t tamanho, posicao;
    std::string valor, esperado;
  } casos[] = {
      {"grande total", 468, 3, "0000000000012345x7", erro("GrandeTotal", "0000000000012345x7")},
      {"isento", 468, 409, "          ABCD", erro("IsentoICMS", "ABCD")},
      {"COO", 468, 451, "0000-2", erro("COO", "0000-2")},
      {"data", 468, 463, "311326", erro("DataDoMovimento", "31/13/26")},
      {"total da taxa", 600, 113, "0000000000100O", erro("Total 0", "0000000000100O")},
      {"contador", 600, 537, "00?3", erro("Contador 1", "00?3")},
      {"COO longo", 600, 569, "00012O", erro("COO", "00012O")},
  };
  for (const auto& c : casos) {
    BancadaRZ b;
    b.impressora.Texto("DadosUltimaReducaoZ", TextoRZ(c.tamanho, {{c.posicao, c.valor}}));
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.D().DadosUltimaReducaoZ(); }), c.esperado) << c.nome;
    // The record is left as a cleared one: nothing informed.
    EXPECT_EQ(b.D().DadosReducaoZClass().CRZ, -1) << c.nome;
  }
  // A counter register that does not read is no counter the printer lacks.
  BancadaRZ b;
  b.impressora.Inteiro("CRO", "3x");
  b.impressora.Texto("DadosUltimaReducaoZ", TextoRZ(468, {}));
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.D().DadosUltimaReducaoZ(); }), erro("CRO", "3x"));
}

TEST(FiscNETReducaoZ, FieldsPastTheEndAreEmpty) {
  BancadaRZ b;
  const auto& rz = b.RZ(TextoRZ(40, {{3, "000000000000100000"}}));
  EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 1000);
  ASSERT_EQ(rz.TodasAliquotas.Count(), 2);
  EXPECT_DOUBLE_EQ(rz.TodasAliquotas[0]->Total, 0);
  ASSERT_EQ(rz.TotalizadoresNaoFiscais.Count(), 2);
  EXPECT_DOUBLE_EQ(rz.TotalizadoresNaoFiscais[0]->Total, 0);
  EXPECT_EQ(rz.TotalizadoresNaoFiscais[0]->Contador, 0);
  EXPECT_EQ(rz.COO, -1);
}

}  // namespace
}  // namespace orvo::ecf
