// foundation/documents/inscricao_estadual.h — the state registration (Inscrição Estadual) of
// every Brazilian state: its length, what each position may hold and its one or two check
// digits, described per state by a rule record and applied by one engine.
#pragma once
#include <string>
#include <string_view>

namespace orvo::foundation {

// Whether the text is exactly one of the 27 state abbreviations or "EX" (abroad), in upper case.
bool uf_valida(std::string_view uf);

// Validates the state registration `documento` of the state `uf`. `documento` comes already
// reduced (separators dropped, upper case, trimmed) and leaves as finally tested: some states
// fill a short number with leading zeros, and `ajustar_tamanho` fills or cuts it to the
// state's length. `mensagem` receives the reason it is invalid (empty when valid) and `digito`
// the last check digit computed (empty when none was). "ISENTO" (exempt) is valid anywhere.
void validar_inscricao_estadual(std::string& documento, std::string_view uf, bool ajustar_tamanho,
                                bool exibe_digito_correto, std::string& mensagem, std::string& digito);

}  // namespace orvo::foundation
