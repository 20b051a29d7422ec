// nfse_legacy/leitura/pnfs_nfse_r_comum.h — small rules the ABRASF-style readers share: the
// municipality code completion, the nested-street rule and the net value and base they work out
// when a document leaves them at zero.
#pragma once
#include <string>
#include <string_view>

#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy::leitura {

// A code shorter than seven characters becomes its first two characters followed by the number
// in characters 3 to 7 (0 when not a number) written with five digits: "431490" gives
// "4301490", "" gives "00000". Longer codes are returned as they are.
std::string CompletarCodigoMunicipio(const std::string& codigo);

// A group ("<G ...>...</G>") cut down to the elements that are its own: those of its children
// that hold no element themselves. Nested groups, comments and processing instructions are
// dropped, so a field read from the result is the group's and never a nested group's.
std::string ElementosProprios(std::string_view grupo);

// A street read from an address group whose street element has the group's own name arrives
// as "<Endereco>..." : the marker is dropped and 125 characters at most are kept.
std::string RuaSemGrupoAninhado(const std::string& rua);

// The municipality name of an IBGE code text ("" when the text is not a number or has no name).
std::string NomeDoMunicipio(const std::string& codigo);

// A month-first date-time ("MM/DD/YYYY hh:nn:ss"), its hour on the 12-hour clock when the text
// ends in "AM" or "PM" (12 AM is midnight, 12 PM noon). Raises rtl::EConvertError as
// foundation::TextoParaDataHora does.
TDateTime DataHoraMesPrimeiro(const std::string& texto);

// The net value the document leaves out: services less the discounts, the federal taxes, the
// other withholdings and the withheld ISS.
Currency ValorLiquidoCalculado(const TValores& v);

}  // namespace orvo::nfse_legacy::leitura
