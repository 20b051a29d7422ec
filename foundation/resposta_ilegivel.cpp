// foundation/resposta_ilegivel.cpp
#include "foundation/resposta_ilegivel.h"

#include "foundation/util_filesio.h"
#include "platform/rtl/code_pages.h"

namespace orvo::foundation {

namespace {

// The length of the UTF-8 sequence a byte outside ASCII begins (0: it begins none).
size_t TamanhoDaSequencia(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string TrechoDaRespostaIlegivel(std::string_view bytes) {
  const std::string_view inicio = bytes.substr(0, kTrechoDaRespostaIlegivel);
  std::string trecho;
  for (size_t i = 0; i < inicio.size(); ++i) {
    const char c = inicio[i];
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) {
      trecho += MostrarCaracteresDeControle(std::string_view(&c, 1));
    } else if (b < 0x80) {
      trecho += c;
    } else if (const size_t n = TamanhoDaSequencia(b);
               n > 0 && i + n <= inicio.size() && rtl::IsValidUtf8(inicio.substr(i, n))) {
      trecho += inicio.substr(i, n);
      i += n - 1;
    } else {
      trecho += '?';
    }
  }
  if (bytes.size() > kTrechoDaRespostaIlegivel) trecho += "…";
  return trecho;
}

}  // namespace orvo::foundation
