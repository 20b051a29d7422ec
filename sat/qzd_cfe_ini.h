// sat/qzd_cfe_ini.h — the INI text form of a CF-e: one section per group, numbered sections
// ("Produto001", "ICMS001", "pag001"...) for the items, their taxes, the payments and the
// observations. TCFe::LoadFromIni reads it (older long key names too, the element name winning
// when both are there); GerarCFeIni writes it with the element names.
#pragma once
#include <string>

#include "sat/qzd_cfe.h"

namespace orvo::sat {

// The CF-e as INI text, sections in the order of the form with no blank line between them: the
// header sections, every "Produto" section, then per item its ICMS, PIS, PISST, COFINS,
// COFINSST and ISSQN sections, the totals, payments, additional data and observations. The
// items' observations are written as the reader's "OBSFISCODET" sections (item and observation
// numbers), so they survive a round trip. Numbers with the decimal comma and the fewest digits;
// the emission as a Brazilian short date and time.
std::string GerarCFeIni(const TCFe& ACFe);

}  // namespace orvo::sat
