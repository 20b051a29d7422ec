// nfse/providers/tecnos/nfse_ini_tecnos.h — the sections Tecnos's INI form of a note has in place
// of the shared form's: "ConstrucaoCivil" with the work's place, renovation flag, property
// register and address; "Servico" with Tecnos's codes; "IBSCBSValores" with the six IBS/CBS
// values. One table per section serves the writer and the reader.
#pragma once
#include <string>

#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/model/nfse_classes.h"

namespace orvo::nfse {

class IOrvoNFSeXProvider;

// Read only when the section is there; a missing key gives an empty text, Cib 0 and Numero "0".
ini::Campos CamposConstrucaoCivilTecnos(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor);
// A missing key leaves the note's value as it is; the withholding party and the ISS exigibility
// through the provider's code tables.
ini::Campos CamposServicoTecnos(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor);
// Read only when the section is there; a missing key gives 0.
ini::Campos CamposIBSCBSValoresTecnos(TNFSe& ANFSe);

// The shared INI text of the note with Tecnos's sections in place of the shared form's
// construction work, service and DPS IBS/CBS sections: "ConstrucaoCivil" when its place, work code
// or ART is filled, "Servico" always, "IBSCBSValores" when one of the six values is above zero.
// Tecnos's sections carry no comment lines.
std::string IniDaNotaTecnos(const std::string& AIniComum, TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor);

}  // namespace orvo::nfse
