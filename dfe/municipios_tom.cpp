#include "dfe/municipios_tom.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/integer_text.h"
#include "resources/resources.h"

namespace orvo::dfe {
namespace {

std::vector<MunicipioTOM> LerTabelaMunicipiosTOM() {
  const auto texto = resources::FindResource("nfse/MunicipiosTOM.txt");
  if (!texto) throw std::logic_error("tabela de códigos TOM ausente do programa");
  std::vector<MunicipioTOM> linhas;
  std::array<bool, kMaiorNumeroTOM + 1> usado{};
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
        !rtl::TryStrToInt(linha.substr(sep + 1), tom) || tom < 0 || tom > kMaiorNumeroTOM ||
        usado[static_cast<size_t>(tom)] || (!linhas.empty() && linhas.back().IBGE >= ibge))
      throw std::logic_error("tabela de códigos TOM danificada: " + std::string(linha));
    usado[static_cast<size_t>(tom)] = true;
    linhas.push_back({ibge, tom});
  }
  return linhas;
}

}  // namespace

const std::vector<MunicipioTOM>& TabelaMunicipiosTOM() {
  static const std::vector<MunicipioTOM> linhas = LerTabelaMunicipiosTOM();
  return linhas;
}

}  // namespace orvo::dfe
