// ecf/fiscnet/orvo_ecf_fiscnet_tags_test.cpp — the FiscNET bytes of formatting tags by model and
// of barcode tags with the component's barcode settings, and a report line with tags as the
// printer receives it.
#include <gtest/gtest.h>

#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaFiscNET;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::Param;

TEST(FiscNETTags, FormattingBytesByModel) {
  const struct {
    std::string modelo, tag, bytes;
  } casos[] = {
      {"ELGIN FIT", "<n>", "1B 21 08"}, {"ELGIN FIT", "</n>", "1B 21 00"}, {"ELGIN FIT", "<e>", "1B 21 20"},
      {"ELGIN FIT", "</e>", "1B 21 00"}, {"X5", "<n>", "1B 21 08"},       {"TPF2001", "<n>", "1B 45"},
      {"TPF2001", "</n>", "1B 46"},      {"TPF2001", "<e>", "0E"},         {"TPF2001", "</e>", ""},
      {"ELGIN FIT", "<s>", ""},          {"TPF2001", "<s>", ""},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.impressora.Texto("Modelo", c.modelo);
    b.Ativar();
    EXPECT_EQ(HexaECF(b.D().TraduzirTag(c.tag)), c.bytes) << c.modelo << " " << c.tag;
  }
}

TEST(FiscNETTags, BarcodesWithTheComponentsSettings) {
  const std::string digitos = "7891234567895";
  const std::string hexDigitos = HexaECF(digitos);
  const struct {
    std::string tag;
    bool mostrar;
    int altura, largura;
    std::string bytes;
  } casos[] = {
      {"<ean13>", true, 300, 1, "1D 48 02 1D 66 00 1D 68 FF 1D 77 02 1D 6B 02 " + hexDigitos + " 00"},
      {"<ean13>", true, 0, 0, "1D 48 02 1D 66 00 1D 6B 02 " + hexDigitos + " 00"},
      {"<ean8>", false, 50, 9, "1D 48 00 1D 68 32 1D 77 06 1D 6B 03 " + hexDigitos + " 00"},
      {"<inter>", false, 0, 0, "1D 48 00 1D 6B 05 " + hexDigitos + " 00"},
      {"<code39>", false, 0, 0, "1D 48 00 1D 6B 04 " + hexDigitos + " 00"},
      {"<upca>", false, 0, 0, "1D 48 00 1D 6B 00 " + hexDigitos + " 00"},
      {"<codabar>", false, 0, 0, "1D 48 00 1D 6B 06 " + hexDigitos + " 00"},
      {"<outro>", true, 10, 3, hexDigitos},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    b.ecf.ConfigBarras().MostrarCodigo = c.mostrar;
    b.ecf.ConfigBarras().Altura = c.altura;
    b.ecf.ConfigBarras().LarguraLinha = c.largura;
    EXPECT_EQ(HexaECF(b.D().TraduzirTagBloco(c.tag, digitos)), c.bytes) << c.tag;
  }
}

TEST(FiscNETTags, AReportLineCarriesTheBytesEscaped) {
  BancadaFiscNET b;
  b.impressora.Texto("Modelo", "TPF2001");
  b.Ativar();
  b.ecf.AbreRelatorioGerencial(1);
  b.impressora.EsquecerComandos();
  b.ecf.LinhaRelatorioGerencial("<n>Total</n>");
  const auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(Param(c[0], "TextoLivre"), "\\x1BETotal\\x1BF\\x0A");
}

}  // namespace
}  // namespace orvo::ecf
