// nfe/internal/nfe_ini_secoes.h — the names of the numbered sections of the NF-e INI form,
// which its reader and its writer build alike: the prefix followed by each number written
// with leading zeros to its width (pag001, gPagAntecipado01, rastro002003).
#pragma once
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvo::nfe::ini {

// The prefix followed by the number with leading zeros to the width.
inline std::string Secao(std::string_view prefixo, int numero, int largura) {
  char buffer[16];
  if (numero < 0) {  // the sign before the zeros, as "%0*d" puts it
    std::snprintf(buffer, sizeof buffer, "%0*d", largura, numero);
    return std::string(prefixo) + buffer;
  }
  // Thousands of names per form: the digits are written without the formatting routine.
  const char* fim = std::to_chars(buffer, buffer + sizeof buffer, numero).ptr;
  const auto digitos = static_cast<size_t>(fim - buffer);
  const auto minimo = static_cast<size_t>(largura > 0 ? largura : 0);
  const size_t zeros = minimo > digitos ? minimo - digitos : 0;
  std::string nome;
  nome.reserve(prefixo.size() + zeros + digitos);
  nome.append(prefixo).append(zeros, '0').append(buffer, digitos);
  return nome;
}

// A section of an item: the item's number with three digits, then the entry's number.
inline std::string Secao(std::string_view prefixo, int item, int numero, int largura) {
  return Secao(prefixo, item, 3) + Secao("", numero, largura);
}

}  // namespace orvo::nfe::ini
