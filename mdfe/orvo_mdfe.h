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
class TWebServices;

class TOrvoMDFe : public dfe::TOrvoDFe {
 public:
  explicit TOrvoMDFe(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoMDFe() override;

  // The base's configuration object, as the MDF-e one it is.
  TConfiguracoesMDFe& Configuracoes() { return static_cast<TConfiguracoesMDFe&>(dfe::TOrvoDFe::Configuracoes()); }

  TManifestos& Manifestos() { return *FManifestos; }
  TEventoMDFe& EventoMDFe() { return *FEventoMDFe; }
  TWebServices& WebServices() { return *FWebServices; }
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

  // ---- Services --------------------------------------------------------------------------
  // Signs and validates the one manifest loaded, sends it (always synchronously: the authority
  // takes no other way) and, with Imprimir and a linked printer, prints it when confirmed. An
  // empty list or more than one manifest fail before anything is signed.
  bool Enviar(const std::string& ALote, bool Imprimir = true, bool ASincrono = true);
  bool Enviar(int64_t ALote, bool Imprimir = true, bool ASincrono = true);
  // The situation query: of the key alone (the manifest list is emptied first), or of every
  // loaded manifest; true whatever the authority answered (the reply stays in the client).
  bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
  // Cancels every loaded manifest: its situation is queried, then a cancellation event with the
  // queried protocol is sent; a refused event is raised with the authority's reason.
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  // Sends the one event of the envelope: a sequence 0 goes as 1, the configured environment;
  // with manifests loaded, the event takes its manifest (by key, the first one without a key)
  // for a missing author or key, and a cancellation without a protocol takes the manifest's, or
  // the authority's. A refused event is raised with the client's Msg.
  bool EnviarEvento(int64_t idLote);
  // The manifests of the issuer not yet closed (WebServices().ConsMDFeNaoEnc().InfMDFe()).
  bool ConsultarMDFeNaoEnc(const std::string& ACNPJCPF);
  // The documents the authority holds for the company: from the last NSU received, or one NSU;
  // a refusal is raised with its Msg. By key the service does not answer yet.
  bool DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU);
  bool DistribuicaoDFePorChaveMDFe(const std::string& ACNPJCPF, const std::string& AchMDFe);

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
  // Mails the event's XML ("<Id digits>-procEventoMDFe.xml") with its PDF print (which stays on
  // disk); "Componente DAMDFE não associado." without a printer.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                         const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                         const rtl::TStringList* sReplyTo = nullptr);
  // The event message (generated when not yet) into the memory stream as its UTF-8 bytes; true.
  bool GravarStream(std::string& AStream);

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  TOrvoMDFeDAMDFeClass& DAMDFEAssociado() const;
  bool DistribuicaoDFe(const std::string& ACNPJCPF, const std::string& AultNSU, const std::string& AchMDFe,
                       const std::string& ANSU);

  TOrvoMDFeDAMDFeClass* FDAMDFE = nullptr;
  foundation::TOrvoComponent* FComponenteDAMDFE = nullptr;  // the linked printer as a component
  std::unique_ptr<TManifestos> FManifestos;
  std::unique_ptr<TEventoMDFe> FEventoMDFe;
  std::unique_ptr<TWebServices> FWebServices;
  TStatusOrvoMDFe FStatus = TStatusOrvoMDFe::stMDFeIdle;
};

}  // namespace orvo::mdfe
