// monitor/nfe/componente_nfe.h — the settings a configuration load gives the NF-e component
// the NFE handler's part of the main window owns for the whole run (orvo::nfe::TOrvoNFe, "OrvoNFe1"): its configuration
// and, through it, the security facade the configuration feeds.
#pragma once
#include <string>

#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/parte_monitor.h"

namespace orvo::nfe {
class TConfiguracoesNFe;
}

namespace orvo::monitor {

struct TControlesConfiguracao;

// The steps of a configuration load that set the NF-e configuration from the settings, each
// run right after the settings it uses are read. A choice with nothing selected (an index the
// file holds out of the list) leaves the configuration's value as it is.

// The connection settings every component takes (configuracao_dfe.h), then the layout version
// and the NFC-e security code: read when the load reaches the step, applied then or when the
// component is made (`campos` as AplicarConexaoDFe takes it).
struct TAjustesWebServiceNFe {
  TAjustesConexaoDFe Conexao;
  std::string VersaoWS;  // the selected layout version's text
  std::string CSC, IdCSC;
};
TAjustesWebServiceNFe LerWebServiceNFe(const TControlesConfiguracao& controles);
void AplicarWebServiceNFe(const TAjustesWebServiceNFe& ajustes, orvo::nfe::TConfiguracoesNFe& conf,
                          TControlesConfiguracao* campos);
void AplicarWebServiceNFe(TControlesConfiguracao& controles, orvo::nfe::TConfiguracoesNFe& conf);
// The folder settings every load fixes, whatever the file holds: NF-e, voiding and event files
// in `pasta_documentos`, by month, with the literal, by emission date, events and only
// processed NF-e saved, neither by CNPJ nor by model.
void AplicarArquivosNFe(orvo::nfe::TConfiguracoesNFe& conf, const std::string& pasta_documentos);
// The schema folder: `pasta_programa` (ending with "/") followed by "schemas".
void AplicarSchemasNFe(orvo::nfe::TConfiguracoesNFe& conf, const std::string& pasta_programa);

}  // namespace orvo::monitor
