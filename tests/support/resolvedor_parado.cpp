#include "tests/support/resolvedor_parado.h"

#include <cstdlib>

namespace orvo::testing {

std::string ResolvedorParado() { return ORVO_RESOLVEDOR_PARADO; }

std::string NomeQueNaoResolve(const std::string& prefixo) { return prefixo + ".parado.invalid"; }

std::vector<std::pair<std::string, std::string>> AmbienteDoResolvedorParado() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string opcoes = asan && *asan ? std::string(asan) + ":" : std::string();
  return {{"LD_PRELOAD", ResolvedorParado()}, {"ASAN_OPTIONS", opcoes + "verify_asan_link_order=0"}};
}

}  // namespace orvo::testing
