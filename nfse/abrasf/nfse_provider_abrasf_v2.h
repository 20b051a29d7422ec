// nfse/abrasf/nfse_provider_abrasf_v2.h — the provider of the ABRASF national layout, versions 2.00
// to 2.04: its settings, the namespaces and prefixes of its messages, the emission (asynchronous
// batch, synchronous batch and unit generation, each RPS signed on its own) and the reading of
// the emission reply and of the reply messages every reply of the layout carries.
//
// The class is the base of the municipal ABRASF 2.0x providers and is never used itself: a
// municipal provider overrides ConfigurarProvedor and the factories of writer, reader and
// web-service client, and beyond that only the envelopes, replies or message rules where its
// municipality differs. The queries, cancellation and substitution of the layout are left to the
// municipal providers here (their phases stay to be overridden).
//
// Values of the caller written into a message (batch number, municipal registration) are
// XML-escaped; the RPS, already XML, goes in as it is.
#pragma once
#include <string>

#include "dfe/dfe_conversao.h"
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
  // "X201" for an empty reply; the messages, receipt date and protocol; in the synchronous and
  // unit modes every returned NFS-e kept in its note (found by RPS number, else by NFS-e number,
  // else a new note), saved and summarised. Anything raised while reading is "X999".
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  // ---- Services the layout does not offer: each raises "Serviço %s não implementado para este
  // provedor.", most after putting the component back to stNFSeIdle -----------------------------
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void MontarPedidoToken(TNFSeGerarTokenResponse& Response) override;
  void EnveloparPedidoToken(TNFSeGerarTokenResponse& Response) override;
  void LerRespostaToken(TNFSeGerarTokenResponse& Response) override;
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void EnveloparPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
  void MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response) override;
  void EnveloparPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response) override;
  void LerRespostaConsultaEvento(TNFSeConsultarEventoResponse& Response) override;
  void MontarPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response) override;
  void EnveloparPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response) override;
  void LerRespostaConsultaDFe(TNFSeConsultarDFeResponse& Response) override;
  void MontarPedidoConsultaParam(TNFSeConsultarParamResponse& Response) override;
  void EnveloparPedidoConsultaParam(TNFSeConsultarParamResponse& Response) override;
  void LerRespostaConsultaParam(TNFSeConsultarParamResponse& Response) override;
  void MontarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
  void EnveloparPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
  void LerRespostaConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
  void MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) override;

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
  virtual void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                 const std::string& AListTag, const std::string& AMessageTag);

 protected:
  // How the dates of the replies are read: "DataRecebimento" of the emission reply, "DataEmissao"
  // of a returned NFS-e and "DataHora" of a cancellation confirmation.
  dfe::TOrvoTipoCampo FpFormatoDataRecebimento = dfe::TOrvoTipoCampo::tcDatHor;
  dfe::TOrvoTipoCampo FpFormatoDataEmissao = dfe::TOrvoTipoCampo::tcDatHor;
  dfe::TOrvoTipoCampo FpFormatoDataHora = dfe::TOrvoTipoCampo::tcDatHor;

  // Status back to stNFSeIdle when asked, then "Serviço <ANome> não implementado para este
  // provedor.".
  [[noreturn]] void NaoImplementado(const std::string& ANome, bool AOcioso = true);
};

}  // namespace orvo::nfse
