// mdfe/orvo_mdfe.h — the MDF-e component: the fiscal-document component through which the
// monitor issues and manages MDF-e (electronic cargo manifests, model 58). Over the base
// (configuration, security facade, service lists, schema look-up, saving, e-mail, log and error
// path) it holds the manifest list, the event envelope, the link to one DAMDFE printer, the
// status of what it is doing, the status-code sets, the schema-name rules, the service and
// version look-ups of the built-in list "ORVOMDFESERVICOS", and the QR-code and query addresses.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/dfe.h"
#include "mdfe/config/mdfe_configuracoes.h"
#include "mdfe/model/mdfe_conversao.h"

namespace orvo::mdfe {

class TMDFe;
class TManifestos;
class TEventoMDFe;
class TOrvoMDFeDAMDFeClass;

class TOrvoMDFe : public dfe::TOrvoDFe {
 public:
  explicit TOrvoMDFe(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoMDFe() override;

  // The base's configuration object, as the MDF-e one it is.
  TConfiguracoesMDFe& Configuracoes() { return static_cast<TConfiguracoesMDFe&>(dfe::TOrvoDFe::Configuracoes()); }

  TManifestos& Manifestos() { return *FManifestos; }
  TEventoMDFe& EventoMDFe() { return *FEventoMDFe; }
  TStatusOrvoMDFe Status() const { return FStatus; }
  // A change is stored and told to OnStatusChange.
  void SetStatus(TStatusOrvoMDFe stNewStatus);

  // The linked DAMDFE printer (not owned), or none. Linking runs both ways (the printer's
  // OrvoMDFe becomes this component) and unlinks the printer it replaces.
  TOrvoMDFeDAMDFeClass* DAMDFE() const { return FDAMDFE; }
  void SetDAMDFE(TOrvoMDFeDAMDFeClass* Value);
  // A linked printer that goes is unlinked (and the base's mail and integrator links).
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  // ---- Model, layout and status codes --------------------------------------------------
  // The schema stem of a service name ("MDFe", "consSitMDFe"); "Erro" for a name that is none.
  std::string SchemaDoServico(const std::string& NomeServico) override;
  // "MDFe".
  std::string GetNomeModeloDFe() override;
  std::string GetNameSpaceURI() override;
  static bool cStatConfirmado(int AValue);
  static bool cStatProcessado(int AValue);
  static bool cStatCancelado(int AValue);
  // The schema kind of an XML text: the manifest, or the event by its type.
  static TSchemaMDFe IdentificaSchema(const std::string& AXML);
  // The schema of the transport mode's group inside infModal; schErro when none.
  static TSchemaMDFe IdentificaSchemaModal(const std::string& AXML);
  static TSchemaMDFe IdentificaSchemaEvento(const std::string& AXML);
  // The schema file of a service's layout at a version, found in the schema folder; empty when
  // the layout has no schema.
  std::string GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico);
  // The schema file of the transport mode of the XML, and of an event kind, in the schema folder
  // ("mdfeModalRodoviario_v3.00.xsd", "evCancMDFe_v3.00.xsd"); empty for version 0.
  std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
  std::string GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico);
  // Always empty: the MDF-e has no contingency key.
  std::string GerarChaveContingencia(const TMDFe& FMDFe);

  // ---- Service look-up ----------------------------------------------------------------------
  using dfe::TOrvoDFe::LerServicoDeParams;
  using dfe::TOrvoDFe::LerVersaoDeParams;
  // Address and version of a service for the configured UF, environment and layout version.
  void LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, std::string& URL);
  // The version of a service ("3.00") for the configured UF, environment and layout version.
  std::string LerVersaoDeParams(TLayOutMDFe LayOutServico);

  // ---- QR code and query page ------------------------------------------------------------
  // The QR-code text of a manifest: the state's QR page, "chMDFe" and "tpAmb", and in
  // contingency "sign", the certificate's RSA-SHA1 signature of the key in Base64.
  std::string GetURLQRCode(const TMDFe& FMDFe);
  // The state's query page for the environment (the version is not used).
  std::string GetURLConsulta(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, double Versao = 0);

  // ---- Printing and mail -----------------------------------------------------------------
  // Every event of the envelope through the linked printer; "Componente DAMDFE não associado."
  // without one.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  // The base's mail, with the status stMDFeEmail while it runs.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                   const std::string* StreamMDFe = nullptr, const std::string& NomeArq = "",
                   const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  TOrvoMDFeDAMDFeClass& DAMDFEAssociado() const;

  TOrvoMDFeDAMDFeClass* FDAMDFE = nullptr;
  foundation::TOrvoComponent* FComponenteDAMDFE = nullptr;  // the linked printer as a component
  std::unique_ptr<TManifestos> FManifestos;
  std::unique_ptr<TEventoMDFe> FEventoMDFe;
  TStatusOrvoMDFe FStatus = TStatusOrvoMDFe::stMDFeIdle;
};

}  // namespace orvo::mdfe
