// nfse/abrasf/nfse_provider_abrasf_v1.h — the provider of the ABRASF 1.00 layout: its settings,
// the namespaces and prefixes of its messages, the asynchronous batch send, the situation query
// of a batch, the batch query, the query by RPS, the NFS-e query (by number or period), the
// cancellation with its saved document, and the reading of the reply messages every reply of the
// layout carries (each one an error).
//
// The class is the base of the municipal ABRASF 1.00 providers and is never used itself: a
// municipal provider overrides ConfigurarProvedor (calling this one first) and the factories of
// writer, reader and web-service client, and beyond that only the hooks or phases where its
// municipality differs. Every other service of the pipeline is refused.
//
// Values of the caller written into a message (batch number, protocol, RPS identification,
// municipal registrations, NFS-e number, cancellation code and reason, intermediary's name) are
// XML-escaped; digit-only values keep their bytes, and the RPS, already XML, goes in as it is.
#pragma once
#include <string>

#include "dfe/dfe_conversao.h"
#include "nfse/provider/nfse_provider_base.h"

namespace orvo::dfe {
class TOrvoXmlNode;
}  // namespace orvo::dfe

namespace orvo::nfse {

class TOrvoNFSeProviderABRASFv1 : public TOrvoNFSeXProvider {
 public:
  using TOrvoNFSeXProvider::TOrvoNFSeXProvider;

  // ---- Introduced by this class ---------------------------------------------------------------
  // The cancellation group of a returned NFS-e: its date and success, and DescSituacao
  // "Nota Cancelada" when both say it was cancelled (cleared otherwise). Nothing changes without
  // "NfseCancelamento".
  virtual void LerConfirmacaoCancelamento(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response);
  // The messages of a reply into Erros, every one an error: the list AListTag under ARoot (else
  // "ListaMensagemRetornoLote", else "Listamensagemretorno", else ARoot itself), its AMessageTag
  // items (else its "tcMensagemRetorno" items); a message without a text adds nothing.
  // A city whose replies give their messages otherwise sets LerMensagensDaCidade with its row's
  // settings: it is read in place of the layout's reading, which it may call
  // (LerListaMensagensDoLayout).
  virtual void LerListaMensagens(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                                 const std::string& AListTag, const std::string& AMessageTag);
  void LerListaMensagensDoLayout(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                                 const std::string& AListTag, const std::string& AMessageTag);
  void (*LerMensagensDaCidade)(TOrvoNFSeProviderABRASFv1& AProvedor, const dfe::TOrvoXmlNode* ARoot,
                               TNFSeWebserviceResponse& Response, const std::string& AListTag,
                               const std::string& AMessageTag) = nullptr;

  // ---- Overrides -----------------------------------------------------------------------------
  // The base's defaults, then the layout: loABRASF, asynchronous batch, the situation query after
  // a send, the six services of the layout, one namespace for every message, data version "1.00",
  // the "cabecalho" header.
  void ConfigurarProvedor() override;

  // The five checks, all made, in this order: "X001" for a mode other than the asynchronous batch,
  // "X111", "X002", "X003", "X005"; with none failed, every note's RPS written, made UTF-8 and
  // line-break free, signed when ConfigAssinar.Rps asks, saved, and the batch handed on.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // "EnviarLoteRpsEnvio" with "LoteRps" (in the asynchronous batch mode; in any other mode the
  // RPS directly in the message element) into ArquivoEnvio.
  virtual void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params);
  // "X201" for an empty reply; the messages, then "DataRecebimento" and "Protocolo".
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  // "X101" without a protocol; otherwise "ConsultarSituacaoLoteRpsEnvio" with the issuer and the
  // protocol.
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  virtual void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response, TNFSeParamsResponse& Params);
  // The batch number and situation; any message makes the situation "3"; DescSituacao from the
  // component's provider.
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;

  // "X101" without a protocol; otherwise "ConsultarLoteRpsEnvio" with the issuer and the protocol.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  virtual void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params);
  // Situacao "3" once a reply came, then "SituacaoLoteRps"; every returned NFS-e kept in the note
  // of its RPS (else of its number, else a new note), summarised, Situacao "4" after each;
  // "X202" without "ListaNfse", "X203" at the first one that cannot be identified.
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;

  // "X102" without an RPS number; otherwise "ConsultarNfseRpsEnvio" with the RPS identification
  // and the issuer.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  virtual void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                 TNFSeParamsResponse& Params);
  // The note list emptied (also for an empty reply); the returned NFS-e becomes its only note.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;

  // By number or period only ("ConsultarNfseEnvio" with the issuer, "NumeroNfse", "PeriodoEmissao",
  // "Tomador", "IntermediarioServico" as given); any other kind "X001", Metodo set from the kind.
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  virtual void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params);
  // The note list emptied; every returned NFS-e becomes a note (two with one RPS number, one).
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;

  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;

  // "X108", "X109", then "X110" when the reason is required; otherwise "CancelarNfseEnvio" with
  // "Pedido"/"InfPedidoCancelamento" (Id "Canc_" + CNPJ + registration + number).
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The layout's request, or the city's own (PedidoCancelamentoDaCidade).
  virtual void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params);
  // A city whose cancellation request is its own sets this with its row's settings: it builds the
  // request in place of the layout's, from the parts the layout's step hands over.
  void (*PedidoCancelamentoDaCidade)(TOrvoNFSeProviderABRASFv1& AProvedor, TNFSeCancelaNFSeResponse& Response,
                                     TNFSeParamsResponse& Params) = nullptr;
  // "X209" without the group, "X204" without "Confirmacao"; the request echoed in the reply; with
  // a confirmed date in "InfConfirmacaoCancelamento", "Cancelado" and the cancellation document
  // saved as <Id>-procCancNFSe (the request's own Id when the reply carries none).
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

  // The substitution is refused: "X001", then the exception.
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

  // One provider class serves every version of the layout: nothing to change; every version is
  // supported.
  void AlteraVersao(TVersaoNFSe AVersao) override;
  bool SuportaVersao(TVersaoNFSe AVersao) override;

 protected:
  // How the dates of the replies are read: "DataRecebimento" of the send reply, "DataEmissao" of
  // the NFS-e the query by RPS returns, the cancellation's "DataHora"/"DataHoraCancelamento".
  dfe::TOrvoTipoCampo FpFormatoDataRecebimento = dfe::TOrvoTipoCampo::tcDatHor;
  dfe::TOrvoTipoCampo FpFormatoDataEmissao = dfe::TOrvoTipoCampo::tcDatHor;
  dfe::TOrvoTipoCampo FpFormatoDataHora = dfe::TOrvoTipoCampo::tcDatHor;

  // One returned NFS-e (ANota its "Nfse", AItem the element holding it): summarised, copied into
  // the response, kept in its note and saved; false when ANota is missing or has no "InfNfse".
  bool LerIdentificacaoNfse(const dfe::TOrvoXmlNode* ANota, const dfe::TOrvoXmlNode* AItem,
                            TNFSeConsultaLoteRpsResponse& Response);
  bool LerIdentificacaoNfse(const dfe::TOrvoXmlNode* ANota, const dfe::TOrvoXmlNode* AItem,
                            TNFSeConsultaNFSeResponse& Response);
  // The substitution group of a returned NFS-e ("Nota Substituida" when a replacing number came).
  void LerNfseSubstituicao(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response);

 private:
  // The namespace and prefix block of a message of kind ADoc.
  TNFSeParamsResponse ParametrosDaMensagem(const TDocElement& ADoc);
  // The issuer group AGrupo (prefix P): "Cnpj" always, "InscricaoMunicipal" when configured.
  std::string MontarPrestador(const std::string& AGrupo, const TNFSeParamsResponse& Params);
  // The message AElemento of the two queries by protocol: the issuer, then "Protocolo".
  std::string MensagemDoProtocolo(const std::string& AElemento, const std::string& AProtocolo,
                                  const TNFSeParamsResponse& Params);
  // The messages under the root, as every reader of the layout reads them.
  void LerMensagensDaResposta(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response) {
    LerListaMensagens(ARoot, Response, "ListaMensagemRetorno", "MensagemRetorno");
  }
  // The list items of a batch or NFS-e query reply, each (or each of its "tcCompNfse") identified;
  // "X202" without "ListaNfse", "X203" without items or at the first one not identified.
  template <class TResposta>
  void LerListaNfse(const dfe::TOrvoXmlNode* ARoot, TResposta& Response);
};

}  // namespace orvo::nfse
