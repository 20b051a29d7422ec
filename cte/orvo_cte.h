// cte/orvo_cte.h — the CT-e component: the fiscal-document component through which the monitor
// issues and manages CT-e (model 57), simplified CT-e, GTV-e (model 64) and CT-e OS (model 67).
// Over the base (configuration, security facade, service lists, schema look-up, saving, e-mail,
// log and error path) it holds the document list, the event message and the number-voiding
// message, the link to one DACTE printer, the status of what it is doing, the status-code
// classes, the schema-name rules, the service and version look-ups with the authorizer of the
// emission form, the QR-code text and the contingency data key.
//
// It owns the container of its web-service clients (cte/cte_web_services.h) and sends its
// documents through them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cte/codes/qzte_conversao_cte.h"
#include "cte/config/cte_configuracoes.h"
#include "dfe/dfe.h"

namespace orvo::cte {

class TCTe;
class TConhecimentos;
class TEventoCTe;
class TinutCTe;
class TOrvoCTeDACTEClass;
class TWebServices;

class TOrvoCTe : public dfe::TOrvoDFe {
 public:
  explicit TOrvoCTe(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoCTe() override;

  // The base's configuration object, as the CT-e one it is.
  TConfiguracoesCTe& Configuracoes() { return static_cast<TConfiguracoesCTe&>(dfe::TOrvoDFe::Configuracoes()); }

  TConhecimentos& Conhecimentos() { return *FConhecimentos; }
  TEventoCTe& EventoCTe() { return *FEventoCTe; }
  TinutCTe& InutCTe() { return *FInutCTe; }
  TWebServices& WebServices() { return *FWebServices; }
  TStatusOrvoCTe Status() const { return FStatus; }
  // A change is stored and told to OnStatusChange.
  void SetStatus(TStatusOrvoCTe stNewStatus);

  // The linked DACTE printer (not owned), or none. Linking ties the two components' removal
  // notices and links the printer back; the printer unlinked loses its back link.
  TOrvoCTeDACTEClass* DACTE() const { return FDACTE; }
  void SetDACTE(TOrvoCTeDACTEClass* Value);
  // A linked printer that goes is unlinked (and the base's mail and integrator links).
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  // ---- Model, layout and status codes --------------------------------------------------
  static bool cStatConfirmado(int AValue);
  static bool cStatProcessado(int AValue);
  static bool cStatCancelado(int AValue);
  // The schema name of a service name ("CTeRecepcaoOS" gives "CTeOS"); empty for a name that
  // is no CT-e service.
  std::string SchemaDoServico(const std::string& NomeServico) override;
  // The root of the configured model: "CTe", "GTVe", "CTeOS" or "CTeSimp".
  std::string GetNomeModeloDFe() override;
  std::string GetNameSpaceURI() override;
  // The schema of a document, voiding or event text by its markers.
  TSchemaCTe IdentificaSchema(const std::string& AXML);
  // The transport-mode schema of a document's infModal; schErro when it names none.
  static TSchemaCTe IdentificaSchemaModal(const std::string& AXML);
  static TSchemaCTe IdentificaSchemaEvento(const std::string& AXML);
  // The schema file of a service's layout at a version (or the highest one below); empty when
  // the layout has no schema.
  std::string GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico);
  // The transport-mode / event schema file at a version; empty for version 0.
  std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
  std::string GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico);

  // ---- Service look-up ----------------------------------------------------------------------
  using dfe::TOrvoDFe::LerServicoDeParams;
  using dfe::TOrvoDFe::LerVersaoDeParams;
  // The address of a service of the configured model and layout version, for the configured
  // environment and the authorizer of the emission form (SiglaAutorizador). Versao becomes the
  // version listed.
  void LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL);
  // The version of a service ("4.00") for the configured model, state and environment.
  std::string LerVersaoDeParams(TLayOutCTe LayOutServico);
  // The section part naming the authorizer: "SVC-AN", "SVC-RS", "SVC-SP" for those forms; for
  // EPEC the contingency authorizer of the state code (empty outside the table); else the state.
  std::string SiglaAutorizador();

  // ---- QR code, query page and contingency data key ------------------------------------------
  // The state's query page (key "URL-ConsultaCTe").
  std::string GetURLConsulta(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, double Versao = 0);
  // The QR-code text: the state's address, the key's digits and the environment; for EPEC and
  // FS-DA also the key signed with the certificate (RSA-SHA1, Base64).
  std::string GetURLQRCode(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, dfe::TOrvoTipoEmissao TipoEmissao,
                           const std::string& AChaveCTe, double Versao = 0);
  std::string GetURLQRCode(const TCTe& FCTe);
  // The 36-digit contingency data key of a CT-e.
  std::string GerarChaveContingencia(const TCTe& FCTe);

  // ---- Operations -------------------------------------------------------------------------
  // Signs, validates and sends the documents of the list (one synchronously, up to 50 as a
  // batch; a CT-e OS always alone and never polled), then prints the confirmed ones when asked
  // and a DACTE is linked. True when the send chain completed; its failures are raised.
  bool Enviar(const std::string& ALote, bool Imprimir = true, bool ASincrono = false);
  bool Enviar(int64_t ALote, bool Imprimir = true, bool ASincrono = false);
  // The situation of a key (the list is emptied first), or of every loaded document in turn;
  // the query writes the answer into the matching loaded document itself. True.
  bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
  // Cancels every loaded document in turn: its protocol queried, then the cancellation event
  // sent; the authority's reason is raised as a general error.
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  // Sends the events of EventoCTe (at most 20), completed from the loaded documents (author,
  // key, the protocol a cancellation needs); the event client's failure is raised.
  bool EnviarEvento(int64_t idLote);
  // The documents addressed to the company, from the national environment: after the last NSU
  // received, or one NSU. A query by key is not offered by the authority for the CT-e yet.
  bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                       const std::string& ANSU, const std::string& AchNFe = "");
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
  bool DistribuicaoDFePorChaveCTe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchCTe);
  // Voids a range of numbers of the configured model (layouts before 4.00). True.
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie, int ANumInicial,
                  int ANumFinal);

  // ---- Printing and mail -----------------------------------------------------------------
  // The event message or the voiding message through the linked DACTE; raise
  // "Componente DACTE não associado." without one.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();
  // The base's mail, with the status stCTeEmail while it runs.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                   const std::string* StreamCTe = nullptr, const std::string& NomeArq = "",
                   const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;
  // Mails the event message's XML with its PDF print.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                         const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                         const rtl::TStringList* sReplyTo = nullptr);
  // The event message's request (generated when not yet) into the memory stream; true.
  bool GravarStream(std::string& AStream);

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  TOrvoCTeDACTEClass& DACTEAssociado();
  bool ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchCTe);

  TOrvoCTeDACTEClass* FDACTE = nullptr;
  std::unique_ptr<TConhecimentos> FConhecimentos;
  std::unique_ptr<TEventoCTe> FEventoCTe;
  std::unique_ptr<TinutCTe> FInutCTe;
  std::unique_ptr<TWebServices> FWebServices;
  TStatusOrvoCTe FStatus = TStatusOrvoCTe::stCTeIdle;
};

}  // namespace orvo::cte
