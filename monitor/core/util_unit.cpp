#include "monitor/core/util_unit.h"

#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {
std::string& Pasta() {
  static std::string pasta;
  return pasta;
}
}  // namespace

const std::string& PastaDoPrograma() { return Pasta(); }

void DefinirPastaDoPrograma(std::string pasta) {
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  Pasta() = std::move(pasta);
}

std::string CompletarCaminho(std::string_view nome) {
  std::string aparado = orvo::rtl::Trim(nome);
  if (!aparado.empty() && nome.find('/') == std::string_view::npos)
    return PastaDoPrograma() + std::string(nome);
  return aparado;
}

}  // namespace orvo::monitor
