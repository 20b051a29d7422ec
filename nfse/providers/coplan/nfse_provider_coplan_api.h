// nfse/providers/coplan/nfse_provider_coplan_api.h — Coplan's own API on the national layout: the
// DPS of the national standard, sent one by one or in batches through Coplan's SOAP 1.1 toolkit
// inside ABRASF-shaped messages that speak of the DPS ("GerarNfseEnvio", "EnviarLoteDpsSincronoEnvio"
// with "LoteDps", "ConsultarLoteDpsEnvio", "ConsultarNfseDpsEnvio" with "IdentificacaoDPS"), and
// answered in ABRASF replies: the emission and the query by DPS return national "NFSe" documents
// inside "CompNfse", every other reply ABRASF NFS-e.
//
// The requests, the envelopes and the ABRASF replies are those of the ABRASF 2.0x provider with
// the DPS names: the provider keeps one such provider of its own (configured as it is, its DPS
// written by this provider's writer) and hands it those steps, so the two layouts share one
// reading. The national queries (by key, events, distributed documents, parameters, DANFSe) keep
// the national requests and readers and go through the same client with their own path; every
// call starts from the configured address alone, so a path one of them set never reaches a later
// SOAP operation. No event is sent: the toolkit has no such operation.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

using TNFSeW_CoplanAPIPropria = TNFSeW_PadraoNacional;

// The national reader for Coplan's documents: its batch query answers in ABRASF 2.0x "CompNfse"
// items (an "Nfse" holding "InfNfse"), and such an item is read as the ABRASF 2.0x reader reads
// it, any other document as a national NFS-e or DPS.
using TNFSeR_CoplanAPIPropria = TNFSeR_PadraoNacional;
void AjustarLeituraCoplanAPIPropria(TNFSeR_CoplanAPIPropria& ALeitor);

// The toolkit's operations ("trib:nfse_web.<OP>" or "trib:nfse_ws.<OP>" holding "trib:<R>" holding
// "trib1:nfseCabecMsg" and "trib1:nfseDadosMsg" in CDATA; "trib" bound to "Tributario" and "trib1"
// to "Tributario_PRODUCAO_FULL" in production, else "Tributario_HOMOLOGACAO_FULL"); the national
// queries go as built, without action. The reply: the Body's content, every declaration and the
// CDATA marks out, the blanks between tags out, the toolkit's "GX_KB_Tributario_Tributario" names
// taken out.
class TOrvoNFSeXWebserviceCoplanAPIPropria : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceCoplanAPIPropria(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                       const std::string& AMethod, const std::string& AMimeType);
  // `xmlns:trib1="..."` of the environment in force.
  std::string Namespace() const;

  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  // The national query's message sent as it is, with no action.
  std::string EnviarMensagemNacional(const std::string& AMSG);

  bool FProducao;
};

class TCoplanAPIPedidosAbrasf;

class TOrvoNFSeProviderCoplanAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  explicit TOrvoNFSeProviderCoplanAPIPropria(TOrvoNFSeX* AOwner);
  ~TOrvoNFSeProviderCoplanAPIPropria() override;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address (with the path of a national query), "application/json" for the
  // national queries and "text/xml" for the others, the current method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // Every call starts with no path and "POST".
  void ReiniciarCamposDaChamada() override;
  // The DPS root without its attributes: "<DPS" + everything after its first ">".
  std::string AjustarTagRps(const std::string& AXml) override;
  // The signed message as it is.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  // The ABRASF emission with the DPS names ("GerarNfseEnvio" holding the signed DPS, or the batch
  // "LoteDps" with "QuantidadeDps" and "ListaDps").
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // "X201" for an empty reply; the messages, "DataRecebimento" (a date) and "Protocolo"; in the
  // unit and synchronous modes each "CompNfse/NFSe" kept in the note of its DPS number and
  // summarised, the reading ending quietly at an item without "NFSe". A reply that cannot be read
  // is "X999".
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // "X102" without a DPS number; otherwise "ConsultarNfseDpsEnvio" with the DPS's 45-character id
  // and the issuer.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // The national "NFSe" of the reply's "CompNfse" into the response and the note of its DPS;
  // "X203" without "CompNfse", "X999" for an item that cannot be read.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // By number, range or period and the services provided or taken as "ConsultarNfseEnvio"; by key
  // the national query; by verification code "X001".
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  // The ABRASF cancellation without series, reason and verification code in the request (their
  // checks still made).
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

  // The cancellation state of a returned "CompNfse" ("Nota Cancelada" when confirmed with a date).
  virtual void LerConfirmacaoCancelamento(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response);
  // The ABRASF message lists of a node: a code holding "L000" with a text an alert, any other
  // code with a text an error, a message with neither dropped.
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The DPS id the query by DPS sends: "DPS", the municipality (7), "1" for a CPF issuer or "2",
  // the document (14), the series (5) and the number (15), each zero-filled or cut to its width.
  std::string IdentificacaoDps(const std::string& ASerie, const std::string& ANumero);

 private:
  // The ABRASF side, with this provider's settings of the moment.
  TCoplanAPIPedidosAbrasf& Abrasf();
  std::unique_ptr<TCoplanAPIPedidosAbrasf> FAbrasf;
};

}  // namespace orvo::nfse
