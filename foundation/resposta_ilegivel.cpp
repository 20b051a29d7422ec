// foundation/resposta_ilegivel.cpp
#include "foundation/resposta_ilegivel.h"

#include "foundation/util_filesio.h"

namespace orvo::foundation {

std::string TrechoDaRespostaIlegivel(std::string_view bytes) {
  std::string trecho;
  for (const char c : bytes.substr(0, kTrechoDaRespostaIlegivel)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80)
      trecho += '?';
    else if (b < 32 || b == 127)
      trecho += MostrarCaracteresDeControle(std::string_view(&c, 1));
    else
      trecho += c;
  }
  if (bytes.size() > kTrechoDaRespostaIlegivel) trecho += "…";
  return trecho;
}

}  // namespace orvo::foundation
