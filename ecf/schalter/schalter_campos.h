// ecf/schalter/schalter_campos.h — the fields of the Schalter printer's commands and replies,
// shared by the driver's files: positions from 1 at the reply's ESC, amounts with "." as
// thousands marks, texts in the printer's code page, and fixed-width numbers that never cut.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ecf/ecf_utils.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf::schalter {

inline constexpr char kESC = '\x1B';
inline constexpr char kEOT = '\x04';

// The bytes given by their values.
inline std::string Bytes(std::initializer_list<int> valores) {
  std::string r;
  for (int v : valores) r += static_cast<char>(v);
  return r;
}

// A field of a reply (1-based, empty past the end).
inline std::string Campo(const std::string& r, int inicio, int tamanho) { return CopiaCampo(r, inicio, tamanho); }

// An amount field of the printer's answer: every "." removed, then read as a decimal number (0
// when blank); any other text that is no number raises the printer's unreadable-answer error
// naming `campo`.
inline double Valor(const std::string& texto, std::string_view campo) {
  std::string t;
  for (char c : texto)
    if (c != '.') t += c;
  return NumeroDaResposta(t, campo);
}

// A whole-number field of the printer's answer: `padrao` when blank; any other text that is no
// whole number raises the named error.
inline int64_t InteiroLido(const std::string& texto, std::string_view campo, int64_t padrao = 0) {
  return InteiroDaResposta(texto, campo, padrao);
}

// An integer the caller gives (a position, a payment's index), or `padrao` when it is none.
inline int64_t Inteiro(const std::string& texto, int64_t padrao) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || !foundation::ContemSoDigitos(t)) return padrao;
  try {
    return std::stoll(t);
  } catch (const std::exception&) {
    return padrao;
  }
}

// Two digits of an index from 0 to 99.
inline std::string Dois(int64_t n) { return foundation::InteiroComZeros(n, 2); }

// An amount in cents in `largura` digits (refused when negative or too wide).
inline std::string Centavos(double valor, int largura) { return NumeroFixo(valor, largura, 2); }

// Text read from the printer, trimmed.
inline std::string TextoLido(const std::string& bytes) { return rtl::Trim(rtl::Cp1252ToUtf8(bytes)); }

// The date `campo` "dd/mm/yy" (any one-character separators), or 0 when it is blank or zeros (no
// date written yet); a part that is no number, or parts that make no day of the calendar (31/02,
// month 13), are the printer's unreadable-answer error. The two-digit year takes its century as
// the system's short date format reads it (the date settings' window around the current year).
inline rtl::TDateTime DataDMA(const std::string& dia, const std::string& mes, const std::string& ano,
                              std::string_view campo) {
  const int64_t d = InteiroLido(dia, "Dia", -1), m = InteiroLido(mes, "Mes", -1), a = InteiroLido(ano, "Ano", -1);
  if (d <= 0 && m <= 0 && a <= 0) return 0;
  return DataCurtaDaResposta(a, m, d, campo, dia + "/" + mes + "/" + ano);
}

}  // namespace orvo::ecf::schalter
