// monitor/core/configuracao_dfe.h — the settings a configuration load gives every fiscal-document
// component the handlers' parts own (NF-e, MDF-e...), on what their configurations share: the
// connection to the tax services, the certificate and the cryptographic libraries. Each family
// adds its own (layout version, folders) in its part.
#pragma once

#include <string>

#include "monitor/core/parte_monitor.h"

namespace orvo::dfe {
class TConfiguracoes;
class TCasasDecimais;
}

namespace orvo::monitor {

struct TControlesConfiguracao;

// Emission form (the selected item's code, 1 to 9), the saving of web-service exchanges and
// the save folder (`PathSalvar`): the folder of the saved exchanges, or, when that field is
// empty, the program folder's "Logs".
void AplicarGeralDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf);
// That save folder, which every fiscal-document component of the window takes.
std::string PastaSalvarDFe(const TControlesConfiguracao& controles);
// Receipt-query timing, state, environment, proxy, the trusted CA file, the check of the
// servers' certificates and the service-list file (read again at once when it changed). A
// timing field left empty keeps the configuration's value and then shows it; a choice with
// nothing selected leaves the configuration's value as it is.
void AplicarConexaoDFe(TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf);
// PFX file, password, serial number, certificate folder and PKCS#11 module.
void AplicarCertificadoDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf);
// One library choice (SSLLib sets the three others to its usual choices first). A library this
// build lacks raises the facade's error.
void AplicarBibliotecaDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf,
                          TEscolhaBiblioteca escolha);
// The decimals of quantities (index 1: three, 2: four, else two) and of unit values (1 to 6;
// another value leaves the mask) that every printed form of items takes: the DANFE and the
// CF-e receipt.
void AplicarCasasDecimais(const TControlesConfiguracao& controles, orvo::dfe::TCasasDecimais& casas);

}  // namespace orvo::monitor
