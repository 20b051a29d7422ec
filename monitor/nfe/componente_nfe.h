// monitor/nfe/componente_nfe.h — the settings a configuration load gives the NF-e component
// the NFE handler's part of the main window owns for the whole run (orvo::nfe::TOrvoNFe, "OrvoNFe1"): its configuration
// and, through it, the security facade the configuration feeds.
#pragma once
#include <string>

#include "monitor/core/parte_monitor.h"

namespace orvo::nfe {
class TConfiguracoesNFe;
}

namespace orvo::monitor {

struct TControlesConfiguracao;

// The steps of a configuration load that set the NF-e configuration from the settings, each
// run right after the settings it uses are read. A choice with nothing selected (an index the
// file holds out of the list) leaves the configuration's value as it is.

// Emission form (the selected item's code, 1 to 9), the saving of web-service exchanges and
// the save folder (`PathSalvar`): the folder of the saved exchanges, or, when that field is
// empty, the program folder's "Logs".
void AplicarGeralNFe(const TControlesConfiguracao& controles, orvo::nfe::TConfiguracoesNFe& conf);
// Receipt-query timing, state, environment, layout version, NFC-e security code, proxy, the
// trusted CA file, the check of the servers' certificates and the service-list file. A timing
// field left empty keeps the configuration's value and then shows it.
void AplicarWebServiceNFe(TControlesConfiguracao& controles, orvo::nfe::TConfiguracoesNFe& conf);
// The folder settings every load fixes, whatever the file holds: NF-e, voiding and event files
// in `pasta_documentos`, by month, with the literal, by emission date, events and only
// processed NF-e saved, neither by CNPJ nor by model.
void AplicarArquivosNFe(orvo::nfe::TConfiguracoesNFe& conf, const std::string& pasta_documentos);
// PFX file, password and serial number.
void AplicarCertificadoNFe(const TControlesConfiguracao& controles, orvo::nfe::TConfiguracoesNFe& conf);
// The schema folder: `pasta_programa` (ending with "/") followed by "schemas".
void AplicarSchemasNFe(orvo::nfe::TConfiguracoesNFe& conf, const std::string& pasta_programa);
// One library choice (SSLLib sets the three others to its usual choices first). A library this
// build lacks raises the facade's error.
void AplicarBibliotecaNFe(const TControlesConfiguracao& controles, orvo::nfe::TConfiguracoesNFe& conf,
                          TEscolhaBiblioteca escolha);

}  // namespace orvo::monitor
