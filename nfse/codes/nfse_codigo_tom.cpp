#include "nfse/codes/nfse_codigo_tom.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "dfe/municipios_tom.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {
namespace {

constexpr int kSlotsTOM = dfe::kMaiorNumeroTOM + 1;  // TOM numbers 0 to 9997

// The two directions of the table: IBGE codes sorted with their TOM numbers, and one slot per
// TOM number holding its IBGE code (0 for a number without a municipality).
struct TabelaTOM {
  std::vector<std::pair<int32_t, int32_t>> PorIBGE;
  std::array<int32_t, kSlotsTOM> PorTOM{};
};

// Both directions from the one list of codes shared with the older component.
TabelaTOM CarregarTabelaTOM() {
  TabelaTOM tabela;
  for (const auto& linha : dfe::TabelaMunicipiosTOM()) {
    tabela.PorIBGE.emplace_back(linha.IBGE, linha.TOM);
    tabela.PorTOM[static_cast<size_t>(linha.TOM)] = linha.IBGE;
  }
  return tabela;
}

const TabelaTOM& TabelaCodigosTOM() {
  static const TabelaTOM tabela = CarregarTabelaTOM();
  return tabela;
}

}  // namespace

std::string CodigoIBGEParaTOMNFSeX(int32_t ACodigo) {
  const auto& linhas = TabelaCodigosTOM().PorIBGE;
  const auto it = std::lower_bound(linhas.begin(), linhas.end(), ACodigo,
                                   [](const auto& linha, int32_t codigo) { return linha.first < codigo; });
  if (it != linhas.end() && it->first == ACodigo) {
    char tom[8];
    std::snprintf(tom, sizeof tom, "%04d", it->second);
    return tom;
  }
  if (ACodigo >= 1 && ACodigo <= 9999) return std::to_string(ACodigo);
  return "";
}

std::string CodigoTOMParaIBGENFSeX(std::string_view ACodigo) {
  // A text that is no number stays unmatched: read as 0 it would name the municipality of TOM
  // code 0, so an empty element of a reply would become a real municipality.
  int64_t tom = 0;
  if (!rtl::TryStrToInt64(ACodigo, tom) || tom < 0 || tom >= kSlotsTOM) return "-1";
  const int32_t ibge = TabelaCodigosTOM().PorTOM[static_cast<size_t>(tom)];
  return ibge == 0 ? "-1" : std::to_string(ibge);
}

}  // namespace orvo::nfse
