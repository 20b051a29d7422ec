// nfe/orvo_nfe.h — the NF-e component: the fiscal-document component through which the monitor
// issues and manages NF-e (model 55) and NFC-e (model 65). Over the base (configuration,
// security facade, service lists, schema look-up, saving, e-mail, log and error path) it holds
// the document list, the event batch, the correction letters and the number-voiding document,
// the link to one printing component, the status of what it is doing, the status-code sets,
// the schema-name rules, the NF-e and NFC-e service and version look-ups, and the NFC-e QR-code
// texts and the contingency data key.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/dfe.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

class TNFe;
class TNotasFiscais;
class TEventoNFe;
class TinutNFe;
class TOrvoDANFeNFeBase;
class TWebServices;

// The correction letters that EnviarCartaCorrecao sends.
class TCartaCorrecao {
 public:
  TCartaCorrecao();
  ~TCartaCorrecao();
  TEventoNFe& CCe() { return *FCCe; }

 private:
  std::unique_ptr<TEventoNFe> FCCe;
};

class TOrvoNFe : public dfe::TOrvoDFe {
 public:
  explicit TOrvoNFe(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFe() override;

  // The base's configuration object, as the NF-e one it is.
  TConfiguracoesNFe& Configuracoes() { return static_cast<TConfiguracoesNFe&>(dfe::TOrvoDFe::Configuracoes()); }

  TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
  TCartaCorrecao& CartaCorrecao() { return *FCartaCorrecao; }
  TEventoNFe& EventoNFe() { return *FEventoNFe; }
  TinutNFe& InutNFe() { return *FInutNFe; }
  TWebServices& WebServices() { return *FWebServices; }
  TStatusOrvoNFe Status() const { return FStatus; }
  // A change is stored and told to OnStatusChange.
  void SetStatus(TStatusOrvoNFe stNewStatus);

  // The linked printing component (not owned), or none. Linking ties the two components'
  // removal notices and sets the printer's back link; the printer unlinked loses its back link.
  TOrvoDANFeNFeBase* DANFE() const { return FDANFE; }
  void SetDANFE(TOrvoDANFeNFeBase* Value);
  // A linked printer that goes is unlinked (and the base's mail and integrator links).
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  // ---- Model, layout and status codes --------------------------------------------------
  std::string SchemaDoServico(const std::string& NomeServico) override;
  // "NFe" or "NFCe" by the configured model.
  std::string GetNomeModeloDFe() override;
  std::string GetNameSpaceURI() override;
  static bool CstatConfirmada(int AValue);
  static bool CstatProcessado(int AValue);
  static bool CstatCancelada(int AValue);
  // Whether the send goes to the authorisation service: from layout 3.10 on, except an NFC-e
  // of layout 3.10 in the state of code 13.
  static bool EhAutorizacao(TqzdVersaoDF AVersao, TqzdModeloDF AModelo, int AUFCodigo);
  // The schema kind of an XML text, by the markers it holds.
  static TSchemaNFe IdentificaSchema(const std::string& AXML);
  // The schema file of a service's layout at a version; empty when the layout has no schema.
  std::string GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
  // The schema file of an event kind at a version; empty for version 0.
  std::string GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);

  // ---- Service look-up ----------------------------------------------------------------------
  using dfe::TOrvoDFe::LerServicoDeParams;
  using dfe::TOrvoDFe::LerVersaoDeParams;
  // Address, namespace, SOAP action and version of a service of the configured model, for the
  // configured environment and the state part of the emission form (the configured UF, or the
  // pseudo-states "SVC-AN" and "SVC-RS" of those contingency forms).
  void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                          std::string& SoapAction);
  void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL);
  // The version of a service ("4.00") for the configured model, UF and environment.
  std::string LerVersaoDeParams(TLayOut LayOutServico);

  // ---- NFC-e QR code, consultation page and contingency data key -----------------------------
  // The QR version used for a layout: veqr000 before 4.00; from 4.00 the configured one when it
  // is veqr200 or later, else veqr100.
  static TqzdVersaoQrCode AjustarVersaoQRCode(TqzdVersaoQrCode AVersaoQRCode, TqzdVersaoDF AVersaoXML);
  // The state's consultation page for the environment and the layout version.
  std::string GetURLConsultaNFCe(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, double Versao);
  // The QR-code text from loose values.
  std::string GetURLQRCode(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                           const std::string& Destinatario, rtl::TDateTime DataHoraEmissao,
                           rtl::Currency ValorTotalNF, rtl::Currency ValorTotalICMS, const std::string& DigestValue,
                           double Versao);
  // The QR-code text of a document (its signature's digest must be in place).
  std::string GetURLQRCode(const TNFe& FNFe);
  // The 36-digit contingency data key of a paper document.
  std::string GerarChaveContingencia(const TNFe& FNFe);
  // The check digit of a contingency data key over its first 35 digits.
  static int CalcularDigitoChaveContingencia(const std::string& AChave);

  // ---- Services --------------------------------------------------------------------------
  // Signs and validates every document, sends the batch (synchronously, or for later
  // processing with the receipt polled) and, with Imprimir and a linked printer, prints the
  // confirmed documents. An empty list or more than 50 documents fail before anything is signed.
  bool Enviar(const std::string& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
  bool Enviar(int64_t ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
  // The situation query: of the key alone (the document list is emptied first), or of every
  // loaded document; true whatever the authority answered (the reply stays in the query client).
  bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
  // Voids the range of numbers of the configured model; failures are raised.
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie, int ANumInicial,
                  int ANumFinal);
  // Sends the event batch: up to 20 events, a sequence number 0 sent as 1, the configured
  // environment; with documents loaded, each event takes its document (the one of its key, the
  // first one when it has none) for a missing author or key, and a cancellation without a
  // protocol takes the document's, or the authority's when the document has none. A refused
  // batch is raised with the client's Msg.
  bool EnviarEvento(int64_t idLote);
  // Cancels every loaded document: its situation is queried, then a cancellation event with the
  // queried protocol is sent; a refused event is raised with the authority's reason.
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  // Sends the correction letters of CartaCorrecao as the event batch.
  bool EnviarCartaCorrecao(int64_t idLote);
  // Consults, creates or revokes the NFC-e security code; a refusal is raised with its Msg.
  bool AdministrarCSC(const std::string& ARaizCNPJ, TqzdIndOperacao AIndOP, int AIdCSC = 0,
                      const std::string& ACodigoCSC = "");
  // The documents the national environment holds for the taxpayer: by NSU when one is given,
  // else by access key, else from the last NSU received; a refusal is raised with its Msg.
  bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                       const std::string& ANSU, const std::string& AchNFe = "");
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
  bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe);

  // ---- Printing and mail -----------------------------------------------------------------
  // The event batch or the voiding document through the linked printer; raise
  // "Componente DANFE não associado." without one.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();
  // The base's mail, with the status stNFeEmail while it runs.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                   const std::string* StreamNFe = nullptr, const std::string& NomeArq = "",
                   const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;
  // Mails the event batch's XML with its PDF print (which stays on disk).
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                         const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                         const rtl::TStringList* sReplyTo = nullptr);
  // The event batch's request (generated when not yet) into the memory stream; true.
  bool GravarStream(std::string& AStream);

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  // The linked printer; without one the failure "Componente DANFE não associado." goes through
  // the error path, and a handled one leaves nothing to print with.
  TOrvoDANFeNFeBase* DANFEAssociado();
  bool ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe);
  // The token id as the QR version writes it, and the security code (a substitute built from
  // the key and the token id when none is configured, which is logged).
  std::string TokenId(TqzdVersaoQrCode versao);
  std::string CodigoCSC(const std::string& chave, const std::string& tokenId);
  std::string HashQRCode(const std::string& parametros, const std::string& chave, TqzdVersaoQrCode versao);
  std::string URLQRCode(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, TqzdVersaoQrCode versao);
  std::string GetURLQRCodeV1(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, const std::string& chave,
                             const std::string& destinatario, rtl::TDateTime dhEmi, rtl::Currency vNF,
                             rtl::Currency vICMS, const std::string& digVal);
  std::string GetURLQRCodeV2(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, const std::string& chave,
                             rtl::TDateTime dhEmi, rtl::Currency vNF, const std::string& digVal,
                             TqzdVersaoQrCode versao);
  std::string GetURLQRCodeV3(const TNFe& FNFe);

  TOrvoDANFeNFeBase* FDANFE = nullptr;
  foundation::TOrvoComponent* FComponenteDANFE = nullptr;  // the linked printer as a component
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
  std::unique_ptr<TEventoNFe> FEventoNFe;
  std::unique_ptr<TinutNFe> FInutNFe;
  std::unique_ptr<TWebServices> FWebServices;
  TStatusOrvoNFe FStatus = TStatusOrvoNFe::stIdle;
};

}  // namespace orvo::nfe
