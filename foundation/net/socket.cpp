#include "foundation/net/socket.h"

#include <charconv>

#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"

namespace orvo::foundation {

namespace {

// The character of a numeric reference ("&#65;" or "&#x41;"); false when the digits do not
// make a character code.
bool CaractereNumerico(std::string_view entidade, std::string& saida) {
  const bool hexa = entidade.size() > 3 && (entidade[2] == 'x' || entidade[2] == 'X');
  const std::string_view digitos = entidade.substr(hexa ? 3 : 2, entidade.size() - (hexa ? 4 : 3));
  if (digitos.empty()) return false;
  uint32_t codigo = 0;
  auto [ptr, ec] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), codigo, hexa ? 16 : 10);
  if (ec != std::errc() || ptr != digitos.data() + digitos.size() || codigo > 0x10FFFF) return false;
  rtl::AppendUtf8(saida, static_cast<char32_t>(codigo));
  return true;
}

}  // namespace

std::string DecodificarEntidadesHtml(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    const size_t amp = texto.find('&', i);
    if (amp == std::string_view::npos) break;
    const size_t pv = texto.find(';', amp + 1);
    if (pv == std::string_view::npos) break;
    saida.append(texto, i, amp - i);
    const std::string_view entidade = texto.substr(amp, pv - amp + 1);
    if (entidade.size() > 2 && entidade[1] == '#') {
      if (!CaractereNumerico(entidade, saida)) saida.append(entidade);
    } else {
      saida += TraduzirEntidadeHtml(entidade);
    }
    i = pv + 1;
  }
  saida.append(texto.substr(std::min(i, texto.size())));
  return saida;
}

}  // namespace orvo::foundation
