#include "monitor/nfe/produtos_anp.h"

#include <utility>
#include <vector>

#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::monitor {

namespace {

using TProdutoANP = std::pair<std::string_view, std::string_view>;  // code, description

// The rows of the built-in table, in table order; they point into the resource's bytes, which
// live as long as the program.
std::vector<TProdutoANP> LerTabela() {
  std::vector<TProdutoANP> linhas;
  const auto dados = orvo::resources::FindResource("anp/produtos_anp.txt");
  if (!dados) return linhas;
  std::string_view resto = *dados;
  while (!resto.empty()) {
    const size_t fim = resto.find('\n');
    const std::string_view linha = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
    const size_t tab = linha.find('\t');
    if (tab == std::string_view::npos) continue;
    linhas.emplace_back(linha.substr(0, tab), orvo::rtl::TrimView(linha.substr(tab + 1)));
  }
  return linhas;
}

const std::vector<TProdutoANP>& Tabela() {
  static const std::vector<TProdutoANP> tabela = LerTabela();
  return tabela;
}

}  // namespace

std::string DescricaoProdutoANP(std::string_view codigo) {
  const std::string_view procurado = orvo::rtl::TrimView(codigo);
  for (const auto& [cod, descricao] : Tabela())
    if (cod == procurado) return std::string(descricao);
  return {};
}

}  // namespace orvo::monitor
