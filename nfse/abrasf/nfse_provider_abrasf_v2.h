// nfse/abrasf/nfse_provider_abrasf_v2.h — the provider of the ABRASF national layout, versions 2.00
// to 2.04: its settings, the namespaces and prefixes of its messages, the emission (asynchronous
// batch, synchronous batch and unit generation, each RPS signed on its own) and the reading of
// the emission reply and of the reply messages every reply of the layout carries.
//
// The class is the base of the municipal ABRASF 2.0x providers and is never used itself: a
// municipal provider overrides ConfigurarProvedor and the factories of writer, reader and
// web-service client, and beyond that only the envelopes, replies or message rules where its
// municipality differs. The queries, cancellation and substitution are the layout's own too.
//
// Values of the caller written into a message (batch number, municipal registration) are
// XML-escaped; the RPS, already XML, goes in as it is.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/xml_document.h"
#include "nfse/provider/nfse_provider_base.h"

namespace orvo::dfe {
class TOrvoXmlNode;
}  // namespace orvo::dfe

namespace orvo::nfse {

class TOrvoNFSeProviderABRASFv2 : public TOrvoNFSeXProvider {
 public:
  using TOrvoNFSeXProvider::TOrvoNFSeXProvider;

  // The base's defaults, then the layout: loABRASF, synchronous batch, its services offered, one
  // namespace for every message, data version "2.00" on the batch's "versao", the "cabecalho".
  void ConfigurarProvedor() override;
  // The layout has one provider class for every version: nothing to change; every version is
  // supported.
  void AlteraVersao(TVersaoNFSe AVersao) override;
  bool SuportaVersao(TVersaoNFSe AVersao) override;

  // ---- Emission -------------------------------------------------------------------------------
  // The four checks ("X111", "X002", "X003", "X005"), all made; with none failed, every note's RPS
  // written, made UTF-8 and line-break free, signed when the mode's flag asks, saved, and the
  // batch handed to the envelope.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The batch message (asynchronous, synchronous, test) with "LoteRps", or in unit generation the
  // message holding the RPS directly; into ArquivoEnvio.
  virtual void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params);
  // The test send as the unit generation's, the message holding the RPS directly (a city whose
  // test service takes no batch); a row's settings set it.
  bool TesteSemLote = false;
  // "X201" for an empty reply; the messages, receipt date and protocol; in the synchronous and
  // unit modes every returned NFS-e kept in its note (found by RPS number, else by NFS-e number,
  // else a new note), saved and summarised. Anything raised while reading is "X999".
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  // ---- Batch query by protocol ----------------------------------------------------------------
  // "X101" without a protocol; otherwise the message with the issuer, the protocol and (when the
  // provider asks) the batch number.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  virtual void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params);
  // Situacao "3" once a reply came, then the batch's state; every returned NFS-e kept in its note
  // ("4" after each), stopping at the first one that cannot be read ("X203").
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;

  // ---- NFS-e query by RPS ---------------------------------------------------------------------
  // "X102" without an RPS number; otherwise the RPS identification and the issuer.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  virtual void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                 TNFSeParamsResponse& Params);
  // The returned NFS-e kept in the note of its number, else of its RPS, else a new note.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;

  // ---- NFS-e queries: by number, range or period (one range request), services provided and
  // services taken; by key or verification code: "X001" -----------------------------------------
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  virtual void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params);
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;

  virtual void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params);
  virtual void AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response);
  virtual void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params);
  virtual void AssinarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
  virtual void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                        TNFSeParamsResponse& Params);
  virtual void AssinarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);

  // ---- Cancellation ----------------------------------------------------------------------------
  // The checks ("X108", "X109", then "X112", "X110", "X117" as the provider asks), then the
  // request with its "Canc_" identifier; the caller's texts XML-escaped.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The request in the city's form (PedidoCancelamento).
  virtual void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params);
  // How the city's cancellation request departs from the layout's; a row's settings set it.
  enum class TPedidoCancelamento : std::uint8_t {
    Leiaute,               // the layout's request
    MunicipioConfigurado,  // the configured municipality, no namespace repeated on InfPedidoCancelamento
    MunicipioConfiguradoSemId,  // as MunicipioConfigurado, without the Id on InfPedidoCancelamento
    MunicipioConfiguradoPedidoNaMensagem,  // as MunicipioConfigurado, "Pedido" with the message's prefix
  };
  TPedidoCancelamento PedidoCancelamento = TPedidoCancelamento::Leiaute;
  // The confirmation: with a date, "Sim"/"Cancelado" and the cancellation document saved as
  // <request Id>-procCancNFSe (the request's own Id when the reply carries none).
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

  // ---- Substitution ----------------------------------------------------------------------------
  // "X107" without the signed cancellation request, "X002"/"X003" unless exactly one note; then
  // the note's RPS prepared as in the emission and the message with its "Sub_" identifier.
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  virtual void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params);
  // The replaced and the replacing NFS-e kept as notes, their numbers into the response.
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

  // The cancellation state of a returned NFS-e ("Nota Cancelada" when confirmed with a date).
  virtual void LerConfirmacaoCancelamento(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response);

  // ---- Services the layout does not offer: each raises "Serviço %s não implementado para este
  // provedor.", most after putting the component back to stNFSeIdle -----------------------------
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;

  // ---- Reply messages --------------------------------------------------------------------------
  // A message with a text (or a correction) whose code holds "L000" is an alert.
  virtual bool CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                                  const std::string& ACorrecao);
  // A message with a text (or a correction) whose code does not hold "L000" is an error.
  virtual bool CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                                const std::string& ACorrecao);
  // The messages under the node into Erros and Alertas: the list AListTag (or a lone
  // "MensagemRetorno") of AMessageTag items, then "ListaMensagemRetornoLote", each classified by
  // the two rules above; then every "ListaMensagemAlertaRetorno" item with a text, an alert.
  // A city whose replies give their messages otherwise sets LerMensagensDaCidade with its row's
  // settings: it is read in place of the layout's reading, which it may call
  // (LerListaMensagensDoLayout).
  virtual void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                 const std::string& AListTag, const std::string& AMessageTag);
  void LerListaMensagensDoLayout(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                 const std::string& AListTag, const std::string& AMessageTag);
  void (*LerMensagensDaCidade)(TOrvoNFSeProviderABRASFv2& AProvedor, const dfe::TOrvoXmlNode* ANode,
                               TNFSeWebserviceResponse& Response, const std::string& AListTag,
                               const std::string& AMessageTag) = nullptr;

  // The three dates of the replies below read in AFormato (a city whose replies write them another
  // way sets it with its settings).
  void FormatarDatasDasRespostas(dfe::TOrvoTipoCampo AFormato) {
    FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = AFormato;
  }

 protected:
  // How the dates of the replies are read: "DataRecebimento" of the emission reply, "DataEmissao"
  // of a returned NFS-e and "DataHora" of a cancellation confirmation.
  dfe::TOrvoTipoCampo FpFormatoDataRecebimento = dfe::TOrvoTipoCampo::tcDatHor;
  dfe::TOrvoTipoCampo FpFormatoDataEmissao = dfe::TOrvoTipoCampo::tcDatHor;
  dfe::TOrvoTipoCampo FpFormatoDataHora = dfe::TOrvoTipoCampo::tcDatHor;

  // The refusals of this layout, two of them in its own words.
  const TNomesSemServico& NomesSemServico() const override;

  // The substitution state of a returned NFS-e ("Nota Substituida" when a replacing number came).
  void LerNfseSubstituicao(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response);
  // One returned NFS-e: summarised, copied into the response, kept in the note of its RPS (else of
  // its number, else a new note) and saved; false when it has no "InfNfse".
  bool LerNfseConsultaLote(const dfe::TOrvoXmlNode* ANota, const dfe::TOrvoXmlNode* AComp,
                           TNFSeWebserviceResponse& Response);
  // One NFS-e of a query reply, as LerNfseConsultaLote.
  bool LerNfseConsultaNFSe(const dfe::TOrvoXmlNode* ANota, const dfe::TOrvoXmlNode* AComp,
                           TNFSeWebserviceResponse& Response) {
    return LerNfseConsultaLote(ANota, AComp, Response);
  }
  // The issuer group AGrupo (prefix P) holding its CPF/CNPJ and registration (prefix T).
  std::string MontarGrupoEmitente(const std::string& AGrupo, const TNFSeParamsResponse& Params);
  // The cancellation request of the members that name the configured municipality and repeat no
  // namespace on InfPedidoCancelamento; "Pedido" takes the prefix APrefixoPedido.
  std::string PedidoCancelamentoDoMunicipioConfigurado(const TNFSeCancelaNFSeResponse& Response,
                                                       const TNFSeParamsResponse& Params,
                                                       const std::string& APrefixoPedido);
  // The "Nfse" of one "CompNfse" of a reply (emission, batch query, NFS-e queries): its child
  // "Nfse" (a city that wraps it in one more element says where it is).
  virtual const dfe::TOrvoXmlNode* NfseDoCompNfse(const dfe::TOrvoXmlNode* AComp);
  // The "InfNfse" of one "CompNfse" of the emission reply: its "Nfse/InfNfse".
  virtual const dfe::TOrvoXmlNode* InfNfseDaEmissao(const dfe::TOrvoXmlNode* AComp);
  // The declaration group of an issued NFS-e's InfNfse: "DeclaracaoPrestacaoServico", else "Rps".
  virtual const dfe::TOrvoXmlNode* DeclaracaoDaNfseEmitida(const dfe::TOrvoXmlNode* AInfNfse);
  // The "CompNfse" items of the emission reply's "ListaNfse" (the list's messages read): none, with
  // "X202" without the list and "X203" without items.
  dfe::TOrvoXmlNodeArray CompNfseDaEmissao(const dfe::TOrvoXmlNode* ARaiz, TNFSeWebserviceResponse& Response);

 private:
  // The group AGrupo of a party of an NFS-e query (its CPF/CNPJ and registration); empty without
  // a document.
  static std::string MontarGrupoParte(const std::string& AGrupo, const std::string& ADoc, const std::string& AIM,
                                      const TNFSeParamsResponse& Params, const TOrvoNFSeProviderABRASFv2& AProvedor);
  // The body's number and period of the services-provided and services-taken queries.
  static std::string MontarNumeroEPeriodo(const TInfConsultaNFSe& AInf, const TNFSeParamsResponse& Params);
  // The signing of an NFS-e query with the settings of the message ADoc.
  void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response, bool AFlag, const TDocElement& ADoc);
  // The query message AEnvio: issuer group AGrupo, body, page.
  static std::string EnvelopeConsultaNFSe(const std::string& AEnvio, const std::string& AGrupoEmitente,
                                          const TNFSeConsultaNFSeResponse& Response, const TNFSeParamsResponse& Params);
  // The number of the NFS-e in a substitution reply's group, which is kept as a note; "X203"
  // without its "CompNfse".
  std::string LerNfseDaSubstituicao(const dfe::TOrvoXmlNode* AGrupo, TNFSeWebserviceResponse& Response);
  // The reading shared by the three query replies; without ListaNfse, "X202" unless
  // ARaizSemLista reads the root in its place.
  void LerRespostaConsultaNFSeLista(TNFSeConsultaNFSeResponse& Response, bool ARaizSemLista);
};

}  // namespace orvo::nfse
