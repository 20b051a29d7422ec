// nfse_legacy/codes/pnfs_item_lista_servico.cpp — the built-in sub-item descriptions of the
// older NFS-e component.
#include "nfse_legacy/codes/pnfs_item_lista_servico.h"

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>

#include "resources/resources.h"

namespace orvo::nfse_legacy {

namespace {

constexpr std::string_view kRecursoItensListaServico = "nfse_legacy/ItensListaServico.txt";

// The whole text as a non-negative decimal number; 0 when it holds anything but digits, is empty
// or does not fit in a signed 32-bit number.
int32_t chave_item_lista_servico(std::string_view codigo) {
  if (codigo.empty()) return 0;
  int64_t valor = 0;
  for (char c : codigo) {
    if (c < '0' || c > '9') return 0;
    valor = valor * 10 + (c - '0');
    if (valor > std::numeric_limits<int32_t>::max()) return 0;
  }
  return static_cast<int32_t>(valor);
}

// The table, read once from the built-in resource: one row a line, "key;text". The texts stay in
// the resource's bytes, which live as long as the program.
const std::map<int32_t, std::string_view>& tabela_itens_lista_servico() {
  static const std::map<int32_t, std::string_view> tabela = [] {
    const auto recurso = resources::FindResource(kRecursoItensListaServico);
    if (!recurso) throw std::logic_error("built-in resource missing: nfse_legacy/ItensListaServico.txt");
    std::map<int32_t, std::string_view> linhas;
    std::string_view resto = *recurso;
    while (!resto.empty()) {
      const auto fim = resto.find('\n');
      const std::string_view linha = resto.substr(0, fim);
      resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
      const auto separador = linha.find(';');
      if (separador == std::string_view::npos) continue;
      linhas.emplace(chave_item_lista_servico(linha.substr(0, separador)), linha.substr(separador + 1));
    }
    return linhas;
  }();
  return tabela;
}

}  // namespace

std::string ItemListaServicoParaDescricao(std::string_view codigo) {
  const auto& tabela = tabela_itens_lista_servico();
  const auto linha = tabela.find(chave_item_lista_servico(codigo));
  return linha == tabela.end() ? std::string() : std::string(linha->second);
}

}  // namespace orvo::nfse_legacy
