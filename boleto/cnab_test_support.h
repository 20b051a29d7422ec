// boleto/cnab_test_support.h — small helpers of the CNAB tests, independent of the record builder:
// field reads by 1-based position, fixture lines laid out by hand, and the check that every line of
// a remittance has the width of its layout.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace orvo::boleto::teste {

// The `n` characters from the 1-based position `pos` (bytes: the files are one byte per character).
inline std::string Pos(const std::string& linha, int pos, int n) {
  if (pos < 1 || static_cast<std::size_t>(pos - 1) >= linha.size()) return {};
  return linha.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(n));
}

// A line of `largura` blanks with each text written from its 1-based position.
inline std::string Linha(std::size_t largura, std::initializer_list<std::pair<int, std::string>> campos) {
  std::string linha(largura, ' ');
  for (const auto& [pos, texto] : campos) linha.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
  return linha.substr(0, largura);
}

// A copy of a fixture line with each text written over it from its 1-based position.
inline std::string ComCampos(std::string linha, std::initializer_list<std::pair<int, std::string>> campos) {
  for (const auto& [pos, texto] : campos) linha.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
  return linha;
}

// The lines of a file split at CR LF; every line must have been ended by CR LF.
inline std::vector<std::string> LinhasCrLf(const std::string& bytes) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  while (inicio < bytes.size()) {
    const std::size_t fim = bytes.find("\r\n", inicio);
    if (fim == std::string::npos) {
      ADD_FAILURE() << "última linha sem CR LF";
      linhas.push_back(bytes.substr(inicio));
      break;
    }
    linhas.push_back(bytes.substr(inicio, fim - inicio));
    inicio = fim + 2;
  }
  return linhas;
}

// Every line of a remittance (bytes, one per character) has the layout's width.
inline void EsperarLargura(const std::vector<std::string>& linhas, std::size_t largura) {
  for (std::size_t i = 0; i < linhas.size(); ++i)
    EXPECT_EQ(linhas[i].size(), largura) << "linha " << i + 1 << ": " << linhas[i];
}

// The lines of a remittance against the lines laid out by hand, one by one.
inline void EsperarLinhas(const std::vector<std::string>& linhas, const std::vector<std::string>& esperadas) {
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], esperadas[i]) << "linha " << i + 1;
}

}  // namespace orvo::boleto::teste
