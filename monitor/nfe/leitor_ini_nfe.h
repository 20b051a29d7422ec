// monitor/nfe/leitor_ini_nfe.h — the monitor's own INI form of an NF-e (model 55) or NFC-e
// (model 65), as the point-of-sale program writes it for the commands that create a document,
// read into the one document of the NF-e component's list.
//
// The form's lines follow rtl::TMemIniFile: characters up to the blank cut from both ends,
// ";" comments, names without regard to case, the first of two sections or keys of one name
// counts, and a line without "=" is no key. Numbered sections carry three digits from 001
// ("Produto001", "ICMS001", "LADI001002003") and every list ends at 999.
//
// Besides copying keys the reading derives: the random code of the key, the state and city
// codes of the issuer (city names looked up in the city lists beside the program), the final
// consumer and the recipient's state-registration indicator, the technical contact and the
// default application name (settings), the accountant's download permission, the ICMS totals
// of the items when the automatic adjustment is on, the fuel description and LPG shares, a
// benefit code for one configured issuer, the IBS and CBS of every item with their totals,
// the renumbered instalments and the invoice, the derived payment of an NF-e, and the
// contingency date and reason when the component is configured for contingency.
#pragma once
#include <string_view>

namespace orvo::nfe {
class TOrvoNFe;
}

namespace orvo::monitor {

struct TControlesConfiguracao;

// Empties the component's document list and fills one new document from the form.
// `parametro` is the name of a file (a name or a mask that at least one entry matches; the
// file is read by its byte-order mark, else as UTF-8 when its bytes are UTF-8, else as
// Windows-1252) or the form itself, whose "\x" escapes are decoded first. The defaults come
// from the component's configuration (layout version, emission form, the DANFE type of its
// printer) and from `controles` (standard NCM and unit, the automatic ICMS adjustment, the
// accountant, the technical contact, the application name, the benefit-code issuer).
//
// Raises rtl::EConvertError (an integer key: "Valor inválido na chave %s da seção [%s]: '%s' não é
// um número inteiro"; "'%s' is not a valid date",
// "'%s' is not a valid date and time"), the conversion error of an IBS/CBS situation code
// outside its table ("Valor string inválido para TCSTIBSCBS: %s") and the file error of a
// file that cannot be read; the list then holds the document filled up to the failing key.
void LerIniNFe(std::string_view parametro, orvo::nfe::TOrvoNFe& componente, const TControlesConfiguracao& controles);

// The reason a document made while the component is configured for contingency carries.
inline constexpr const char* kJustificativaContingencia = "Falha na comunicação com a SEFAZ";

}  // namespace orvo::monitor
