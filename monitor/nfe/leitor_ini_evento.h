// monitor/nfe/leitor_ini_evento.h — the event INI form the point-of-sale program writes for the
// commands "enviarevento" and "cartadecorrecao": the batch number in section CCE or EVENTO,
// one section EVENTO001, EVENTO002... an event, and one section DEST with the recipient every
// EPEC of the batch shares.
#pragma once
#include <string_view>

namespace orvo::nfe {
class TEventoNFe;
}

namespace orvo::monitor {

// Replaces the batch number and the events of `lote` with those of the form. `parametro` is
// the name of a file (a name or a mask that at least one entry matches) or the form itself,
// whose "\x" escapes are decoded first; a text that is no INI gives an empty batch.
//
// The batch number is `idLote` of EVENTO, else of CCE, else 0. The events are read from
// EVENTO001 on, until a section whose `chNFe` is absent, empty or exactly "FIM" (a key "fim"
// is a key). Each event is stamped with the local clock (rtl::Now); with `CartaCorrecao` every
// event is a correction letter whatever its `tpEvento` says. An EPEC takes its author, its
// recipient from DEST and its amounts rounded to four decimals, a half to the even digit;
// every other event its correction, conditions of use (the standard text when empty),
// protocol and justification. Integers that are not integers take their defaults, amounts
// that are not numbers 0, an unknown event code the not-mapped type.
//
// Raises the file error of a file that cannot be read and rtl::EConvertError for an escape
// that is not two hexadecimal digits.
void LerIniEvento(std::string_view parametro, orvo::nfe::TEventoNFe& lote, bool CartaCorrecao);

}  // namespace orvo::monitor
