// monitor/cte/ini_cte.h — the CTE handler's own INI texts: the reduced INI of a CT-e that "lercte"
// answers (not the CT-e INI form of cte/ini/: its own sections and key spellings, dates without
// time), and the event INI that "cartadecorrecao" and "enviarevento" read into the component's
// event message.
#pragma once
#include <string>

namespace orvo::cte {
class TOrvoCTe;
}

namespace orvo::monitor {

// The INI of a CT-e given as the name of a file (a name or a mask that an entry matches, loaded
// as it stands) or as its XML text ("\x" escapes decoded, read by the older tag reader and given
// to the document as its XML, then generated). The component's list keeps that one CT-e.
// Sections in a fixed order, keys written even when empty; numbered sections in three digits
// ("Comp001"), "autXML" in two; dates dd/mm/yyyy without time; amounts with the decimal comma
// and no trailing zeros; codes as the layout writes them. Of the ICMS groups only the one the
// CT-e carries is written, with its own CST ("ICMSSN" only with indSN 1); "ICMSUFFim" always;
// "Rodo" only with an RNTRC.
//
// The text, sections separated by blank lines, is also written in Windows-1252 as "cte.ini" in
// the program folder — also when reading or writing fails, with what was written so far (the
// failure is then raised). The answer has no blank lines.
std::string GerarIniCTe(const std::string& texto, orvo::cte::TOrvoCTe& componente);

// The component's event message from the event INI given as the name of a file (a text with no
// line feed) or as the INI text ("\x" escapes decoded): "[EVENTO] idLote", then one event per
// "EVENTOnnn" section until a missing or empty "chCTe" or the marker "FIM"; every event gets the
// same corrections, one per "DETEVENTOnnn" section until a missing or empty "grupoAlterado" or
// "FIM", and the correction letter's fixed conditions of use. "nSeqEvento" defaults to 1. The
// text goes through Windows-1252 first: a character outside it becomes "?". Raises "Erro ao
// carregar arquivo" CR LF + the cause when the INI cannot be read, and the form's error naming
// the section and the key for a number, date or event code that is none ("[EVENTO001]
// nSeqEvento="x": não é um número inteiro").
void LerIniEventoCTe(const std::string& parametro, orvo::cte::TOrvoCTe& componente);

}  // namespace orvo::monitor
