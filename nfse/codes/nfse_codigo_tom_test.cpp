#include "nfse/codes/nfse_codigo_tom.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "nfse/codes/nfse_municipios_ibge_test_support.h"

namespace orvo::nfse {
namespace {

std::string Quatro(int32_t n) {
  std::string texto = std::to_string(n);
  return std::string(4 - std::min<size_t>(4, texto.size()), '0') + texto;
}

TEST(CodigoIBGEParaTOMNFSeX, RowsAndCodesWithoutARow) {
  const struct {
    int32_t ibge;
    const char* tom;
  } casos[] = {
      {1100015, "0033"},  // lowest code, leading zeros kept
      {1100106, "0001"},
      {5101837, "0000"},  // the only row of TOM number 0
      {5003157, "9997"},
      {4220000, "1192"},  // upper bound of the SC block
      {3509502, "6291"},
      {3550308, "7107"},
      {5300108, "9701"},
      {2201919, "2287"},  // no check-digit test
      // Without a row: small numbers echo themselves, everything else is empty.
      {33, "33"},
      {9999, "9999"},
      {10000, ""},
      {0, ""},
      {-1, ""},
      {25300, ""},
      {28800, ""},
      {33800, ""},
      {530020, ""},
      {4202500, ""},  // inside the SC block
      {1200012, ""},  // just below the AC block
      {1234567, ""},
      {5242798, ""},  // between GO and DF
      {5308334, ""},  // above DF
      {INT32_MIN, ""},
      {INT32_MAX, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoIBGEParaTOMNFSeX(c.ibge), c.tom) << c.ibge;
}

TEST(CodigoTOMParaIBGENFSeX, ReadsTheTextAsAWholeInteger) {
  const struct {
    const char* tom;
    const char* ibge;
  } casos[] = {
      {"0033", "1100015"}, {"33", "1100015"}, {"033", "1100015"}, {"+33", "1100015"},
      {" 0033", "1100015"}, {"$21", "1100015"}, {"0x21", "1100015"}, {"0X21", "1100015"},
      {"x21", "1100015"},  // the bare "x" prefix of the integer reading is kept
      {"0", "5101837"}, {"0000", "5101837"}, {"-0", "5101837"},
      {"6101", "3500105"}, {"7107", "3550308"}, {"9701", "5300108"}, {"9997", "5003157"},
      {"0089", "5103379"}, {"1060", "5218052"}, {"9557", "5218102"},
      // Unmatched: outside 0-9997, without a row, or not an integer text.
      {"9998", "-1"}, {"9999", "-1"}, {"10000", "-1"}, {"-5", "-1"}, {"4294967329", "-1"},
      {"319", "-1"}, {"1106", "-1"},
      {"1182", "-1"},  // the IBGE table's TOM code of 5101837, which the row of 0 replaces
      {"0033 ", "-1"}, {"", "-1"}, {" ", "-1"}, {"abc", "-1"}, {"+", "-1"}, {"$", "-1"},
      {"0x", "-1"}, {"33a", "-1"}, {"\t33", "-1"},
      {"9223372036854775808", "-1"}, {"-9223372036854775808", "-1"},
      {"$FFFFFFFFFFFFFFFF", "-1"},  // -1 in 64 bits
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoTOMParaIBGENFSeX(c.tom), c.ibge) << '"' << c.tom << '"';
}

// Bounds and row counts per state, and for the states 35 to 53 their lowest and highest TOM.
TEST(CodigoTOMParaIBGENFSeX, StateBlocksOfTheWholeTable) {
  struct Bloco {
    int32_t menor = INT32_MAX, maior = 0, linhas = 0, menorTOM = INT32_MAX, maiorTOM = -1;
  };
  std::map<int32_t, Bloco> blocos;
  int32_t linhas = 0;
  for (int32_t tom = 0; tom <= 9999; ++tom) {
    const std::string ibge = CodigoTOMParaIBGENFSeX(std::to_string(tom));
    if (ibge == "-1") continue;
    ++linhas;
    ASSERT_EQ(ibge.size(), 7u) << tom;
    const int32_t codigo = std::stoi(ibge);
    EXPECT_EQ(CodigoIBGEParaTOMNFSeX(codigo), Quatro(tom)) << ibge;  // exact inverses
    Bloco& b = blocos[codigo / 100000];
    b.menor = std::min(b.menor, codigo);
    b.maior = std::max(b.maior, codigo);
    b.menorTOM = std::min(b.menorTOM, tom);
    b.maiorTOM = std::max(b.maiorTOM, tom);
    ++b.linhas;
  }
  EXPECT_EQ(linhas, 5571);
  const struct {
    int32_t uf, menor, maior, linhas, menorTOM, maiorTOM;  // -1: TOM bounds not fixed
  } esperados[] = {
      {11, 1100015, 1101807, 52, -1, -1},   {12, 1200013, 1200807, 22, -1, -1},
      {13, 1300029, 1304401, 62, -1, -1},   {14, 1400027, 1400704, 15, -1, -1},
      {15, 1500107, 1508407, 144, -1, -1},  {16, 1600055, 1600808, 16, -1, -1},
      {17, 1700251, 1722107, 139, -1, -1},  {21, 2100055, 2114007, 217, -1, -1},
      {22, 2200053, 2211704, 224, -1, -1},  {23, 2300101, 2314102, 184, -1, -1},
      {24, 2400109, 2415008, 167, -1, -1},  {25, 2500106, 2517407, 223, -1, -1},
      {26, 2600054, 2616506, 185, -1, -1},  {27, 2700102, 2709400, 102, -1, -1},
      {28, 2800100, 2807600, 75, -1, -1},   {29, 2900108, 2933604, 417, -1, -1},
      {31, 3100104, 3172202, 853, -1, -1},  {32, 3200102, 3205309, 78, -1, -1},
      {33, 3300100, 3306305, 92, -1, -1},   {35, 3500105, 3557303, 645, 790, 7273},
      {41, 4100103, 4128807, 399, 830, 9983}, {42, 4200051, 4220000, 295, 886, 9991},
      {43, 4300034, 4323804, 497, 952, 9829}, {50, 5000203, 5008404, 79, 141, 9997},
      {51, 5100102, 5108956, 142, 0, 9937}, {52, 5200050, 5222302, 246, 31, 9995},
      {53, 5300108, 5300108, 1, 9701, 9701},
  };
  EXPECT_EQ(blocos.size(), std::size(esperados));
  for (const auto& e : esperados) {
    const Bloco& b = blocos[e.uf];
    EXPECT_EQ(b.menor, e.menor) << e.uf;
    EXPECT_EQ(b.maior, e.maior) << e.uf;
    EXPECT_EQ(b.linhas, e.linhas) << e.uf;
    if (e.menorTOM < 0) continue;
    EXPECT_EQ(b.menorTOM, e.menorTOM) << e.uf;
    EXPECT_EQ(b.maiorTOM, e.maiorTOM) << e.uf;
  }
}

// Every municipality of the IBGE table converts to its TOM code and back, the one row of TOM
// number 0 taking the place of the code the IBGE table gives Boa Esperança do Norte.
TEST(CodigoTOMParaIBGENFSeX, EveryMunicipalityOfTheIBGETable) {
  const auto municipios = testes::LerMunicipiosIBGE();
  ASSERT_EQ(municipios.size(), 5571u);
  std::set<int32_t> toms;
  for (const auto& m : municipios) {
    const int32_t tom = m.Codigo == 5101837 ? 0 : m.Siafi;
    toms.insert(tom);
    EXPECT_EQ(CodigoIBGEParaTOMNFSeX(m.Codigo), Quatro(tom)) << m.Codigo << ' ' << m.Nome;
    EXPECT_EQ(CodigoTOMParaIBGENFSeX(Quatro(tom)), std::to_string(m.Codigo)) << m.Codigo << ' ' << m.Nome;
  }
  EXPECT_EQ(toms.size(), municipios.size());  // one-to-one
}

}  // namespace
}  // namespace orvo::nfse
