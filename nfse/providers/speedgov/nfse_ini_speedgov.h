// nfse/providers/speedgov/nfse_ini_speedgov.h — the keys SpeedGov adds to the INI form of a note:
// "cLocEmi" and "verAplic" in "IdentificacaoNFSe"; "BaseCalculoPisCofins", "CSTPis",
// "tpRetPisCofins" and "tribISSQN" in "Valores"; the section "IBSCBSValores" with the six IBS/CBS
// rates and values. One table per section serves the writer and the reader.
#pragma once
#include <string>

#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/model/nfse_classes.h"

namespace orvo::nfse {

// Read as texts, empty when missing.
ini::Campos CamposIdentificacaoNFSeSpeedGov(TNFSe& ANFSe);
// A missing PIS/COFINS base reads 0, a missing code the first of its list.
ini::Campos CamposValoresSpeedGov(TNFSe& ANFSe);
// Whether the "Valores" section of the form holds keys beyond SpeedGov's own (the layout's values,
// which the layout's reader takes from it).
bool ValoresAlemDosSpeedGov(const rtl::TMemIniFile& AINIRec);

// The shared INI text of the note with SpeedGov's keys: appended to "IdentificacaoNFSe", in a
// "Valores" section of their own, and "IBSCBSValores" (when one of the six values is above zero)
// ahead of the IBS/CBS value sections of the DPS (at the end when the note has none).
std::string IniDaNotaSpeedGov(const std::string& AIniComum, TNFSe& ANFSe);

}  // namespace orvo::nfse
