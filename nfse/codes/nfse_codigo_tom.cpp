#include "nfse/codes/nfse_codigo_tom.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/rtl/integer_text.h"
#include "resources/resources.h"

namespace orvo::nfse {
namespace {

constexpr int kSlotsTOM = 9998;  // TOM numbers 0 to 9997

// The two directions of the table: IBGE codes sorted with their TOM numbers, and one slot per
// TOM number holding its IBGE code (0 for a number without a municipality).
struct TabelaTOM {
  std::vector<std::pair<int32_t, int32_t>> PorIBGE;
  std::array<int32_t, kSlotsTOM> PorTOM{};
};

// Lines "IBGE;TOM", ascending IBGE code. The table is part of the program: a damaged one is a
// build fault, never a municipality without a code.
TabelaTOM CarregarTabelaTOM() {
  const auto texto = resources::FindResource("nfse/MunicipiosTOM.txt");
  if (!texto) throw std::logic_error("tabela de códigos TOM ausente do programa");
  TabelaTOM tabela;
  std::string_view resto = *texto;
  while (!resto.empty()) {
    const size_t fim = resto.find('\n');
    const std::string_view linha = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view{} : resto.substr(fim + 1);
    if (linha.empty()) continue;
    const size_t sep = linha.find(';');
    int32_t ibge = 0;
    int32_t tom = -1;
    if (sep == std::string_view::npos || !rtl::TryStrToInt(linha.substr(0, sep), ibge) ||
        !rtl::TryStrToInt(linha.substr(sep + 1), tom) || tom < 0 || tom >= kSlotsTOM ||
        tabela.PorTOM[static_cast<size_t>(tom)] != 0 ||
        (!tabela.PorIBGE.empty() && tabela.PorIBGE.back().first >= ibge))
      throw std::logic_error("tabela de códigos TOM danificada: " + std::string(linha));
    tabela.PorIBGE.emplace_back(ibge, tom);
    tabela.PorTOM[static_cast<size_t>(tom)] = ibge;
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
