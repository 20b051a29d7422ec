// tests/support/resolvedor_parado.h — a name service that never answers, for a program under
// test: the library to preload (LD_PRELOAD) and the names whose look-up then hangs for ever.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace orvo::testing {

// The library's path.
std::string ResolvedorParado();
// A name whose look-up hangs in a program the library is loaded into ("<prefix>.parado.invalid").
std::string NomeQueNaoResolve(const std::string& prefixo = "servidor");
// The environment that loads it, as MonitorProgram::SetEnvironment takes it (name, value pairs):
// LD_PRELOAD, and what lets a sanitized program take a library before its runtime.
std::vector<std::pair<std::string, std::string>> AmbienteDoResolvedorParado();

}  // namespace orvo::testing
