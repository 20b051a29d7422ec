// foundation/resposta_ilegivel.h — the ceilings of what a device or a peer program hands back
// (a fiscal printer's or a scale's reply, a card manager's reply file, a print service's answer)
// and the way an unreadable one is quoted in an answer or a log line: one rule for all of them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orvo::foundation {

// The most one reply may hold: a reply that grows past it is cut off and told as too large.
inline constexpr size_t kTamanhoMaximoDaResposta = 1024 * 1024;
// How much of an unreadable reply is quoted.
inline constexpr size_t kTrechoDaRespostaIlegivel = 120;

// The first kTrechoDaRespostaIlegivel bytes of `bytes` as they are quoted: control bytes by name
// ("[STX]", "[NAK]"), characters of UTF-8 text as they are, every other byte outside ASCII as "?"
// (it is in no known code page here), and "…" after them when the reply was longer.
std::string TrechoDaRespostaIlegivel(std::string_view bytes);

}  // namespace orvo::foundation
