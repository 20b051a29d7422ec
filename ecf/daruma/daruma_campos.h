// ecf/daruma/daruma_campos.h — the field helpers the Daruma driver's units share: positions in
// a reply, numbers and amounts read from it, and the fixed-width fields of its commands.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ecf/ecf_utils.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf::daruma {

inline constexpr char kFS = '\x1C';
inline constexpr char kGS = '\x1D';
inline constexpr char kESC = '\x1B';
inline constexpr char kFF = '\xFF';

// The characters at 1-based position `pos`, `n` of them; "" beyond the end.
inline std::string Posicao(const std::string& s, size_t pos, size_t n) {
  if (pos < 1 || pos > s.size()) return "";
  return s.substr(pos - 1, n);
}

// A whole number the caller gives (a position, an index): `padrao` when it is none.
inline int64_t Numero(const std::string& texto, int64_t padrao = 0) {
  const std::string t = rtl::Trim(texto);
  int64_t v = 0;
  const char* ini = t.data();
  if (!t.empty() && t[0] == '+') ++ini;
  const auto [fim, erro] = std::from_chars(ini, t.data() + t.size(), v);
  if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) return padrao;
  return v;
}

// A whole number of the printer's answer: blank reads `padrao`; any other text that is no whole
// number raises the printer's unreadable-answer error naming `campo`.
inline int64_t NumeroLido(const std::string& texto, std::string_view campo, int64_t padrao = 0) {
  return InteiroDaResposta(texto, campo, padrao);
}

// An amount in cents as the printer sends it, in reais rounded to two decimals: blank reads 0;
// any other text that is no number raises the named error.
inline double ValorLido(const std::string& texto, std::string_view campo) {
  return std::nearbyint(NumeroDaResposta(texto, campo)) / 100.0;
}

inline std::string Zeros(int64_t valor, size_t largura) {
  std::string d = std::to_string(valor < 0 ? 0 : valor);
  if (d.size() < largura) d.insert(0, largura - d.size(), '0');
  return d;
}

// x rounded to the nearest integer (halves to even) in `largura` digits; a longer number is
// cut to its first digits.
inline std::string Digitos(double x, size_t largura) {
  const double r = std::nearbyint(std::fabs(x));
  std::string d = Zeros(static_cast<int64_t>(r), largura);
  return d.substr(0, largura);
}

// Padded on the right with blanks to `n` characters, cut when longer.
inline std::string Pad(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.append(n - r.size(), ' ');
  return r;
}

inline double DuasCasas(double v) { return std::nearbyint(v * 100.0) / 100.0; }

}  // namespace orvo::ecf::daruma
