// monitor/core/configuracao_dfe.h — the settings a configuration load gives every fiscal-document
// component the handlers' parts own (NF-e, MDF-e...), on what their configurations share: the
// connection to the tax services, the certificate and the cryptographic libraries. Each family
// adds its own (layout version, folders) in its part.
#pragma once

#include <cstdint>
#include <string>

#include "monitor/core/controles_configuracao.h"
#include "monitor/core/parte_monitor.h"

namespace orvo::dfe {
class TConfiguracoes;
class TCasasDecimais;
}

namespace orvo::monitor {

// Each step below is split in two: reading the window's fields (done when the load reaches the
// step, so its errors come at that moment) and applying what was read to a component (then, or
// when a component made at its first use is made). The forms taking the fields do both at once.

// Emission form (the selected item's code, 1 to 9), the saving of web-service exchanges and
// the save folder (`PathSalvar`): the folder of the saved exchanges, or, when that field is
// empty, the program folder's "Logs".
struct TAjustesGeralDFe {
  int32_t FormaEmissao = -1;  // the selected item; none: the configuration keeps its own
  bool Salvar = true;
  std::string PathSalvar;
};
TAjustesGeralDFe LerGeralDFe(const TControlesConfiguracao& controles);
void AplicarGeralDFe(const TAjustesGeralDFe& ajustes, orvo::dfe::TConfiguracoes& conf);
void AplicarGeralDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf);
// That save folder, which every fiscal-document component of the window takes.
std::string PastaSalvarDFe(const TControlesConfiguracao& controles);

// Receipt-query timing, state, environment, proxy, the trusted CA file, the check of the
// servers' certificates and the service-list file (read again at once when it changed). A
// timing field left empty keeps the configuration's value and then shows it; a choice with
// nothing selected leaves the configuration's value as it is. A web-service time-out that is no
// number or out of its range raises when read, before anything is applied.
struct TAjustesConexaoDFe {
  bool AjustaAguardaConsultaRet = false;
  TTemposWebService Tempos;
  std::string UF;
  int32_t Ambiente = -1;  // the selected item
  int32_t TimeOut = 0;
  std::string ProxyHost, ProxyPorta, ProxyUser, ProxySenha;
  std::string ArquivoCA;
  bool VerificarServidor = true;
  std::string IniServicos;  // blank: the list file of the program folder
  std::string PastaPrograma;
  // Whether a timing field is empty: applying then shows the component's own value in it.
  bool MostraTemposDoComponente() const;
};
TAjustesConexaoDFe LerConexaoDFe(const TControlesConfiguracao& controles);
// `campos` receives the component's timing for the fields left empty (needed only when
// MostraTemposDoComponente()).
void AplicarConexaoDFe(const TAjustesConexaoDFe& ajustes, orvo::dfe::TConfiguracoes& conf,
                       TControlesConfiguracao* campos);
void AplicarConexaoDFe(TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf);

// PFX file, password, serial number, certificate folder and PKCS#11 module.
struct TAjustesCertificadoDFe {
  std::string ArquivoPFX, Senha, NumeroSerie, PastaCertificados, ModuloPKCS11;
};
TAjustesCertificadoDFe LerCertificadoDFe(const TControlesConfiguracao& controles);
void AplicarCertificadoDFe(const TAjustesCertificadoDFe& ajustes, orvo::dfe::TConfiguracoes& conf);
void AplicarCertificadoDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf);

// One library choice (SSLLib sets the three others to its usual choices first). A library this
// build lacks raises the facade's error.
struct TAjusteBibliotecaDFe {
  TEscolhaBiblioteca Escolha = TEscolhaBiblioteca::SSLLib;
  int32_t Valor = -1;  // the selected item; none leaves the configuration's choice
  // Whether applying it cannot be refused (nothing selected, or a library this build serves).
  bool SemRecusa() const;
};
TAjusteBibliotecaDFe LerBibliotecaDFe(const TControlesConfiguracao& controles, TEscolhaBiblioteca escolha);
void AplicarBibliotecaDFe(const TAjusteBibliotecaDFe& ajuste, orvo::dfe::TConfiguracoes& conf);
void AplicarBibliotecaDFe(const TControlesConfiguracao& controles, orvo::dfe::TConfiguracoes& conf,
                          TEscolhaBiblioteca escolha);
// The decimals of quantities (index 1: three, 2: four, else two) and of unit values (1 to 6;
// another value leaves the mask) that every printed form of items takes: the DANFE and the
// CF-e receipt.
void AplicarCasasDecimais(const TControlesConfiguracao& controles, orvo::dfe::TCasasDecimais& casas);

}  // namespace orvo::monitor
