// nfse/provider/nfse_provider_proprio.h — the base of every provider whose municipality uses a
// layout of its own rather than the ABRASF one. It marks the layout as own, builds the two
// requests that are the same for all such layouts (the batch of RPS of an emission and the
// request of a substitution) and hands them to the concrete provider's wrapper with a parameter
// object, splits the NFS-e query into five query kinds with phases of their own, and makes every
// other service an explicit "not implemented" error, so a concrete provider overrides only the
// services its municipality offers.
//
// A service the provider does not implement puts the component back to stNFSeIdle and raises
// EOrvoDFeException "Serviço <name> não implementado para este provedor.".
#pragma once
#include <string>

#include "nfse/provider/nfse_provider_base.h"

namespace orvo::dfe {
class TOrvoXmlNode;
}  // namespace orvo::dfe

namespace orvo::nfse {

class TOrvoNFSeProviderProprio : public TOrvoNFSeXProvider {
 public:
  using TOrvoNFSeXProvider::TOrvoNFSeXProvider;

  // The base's defaults, then the own layout.
  void ConfigurarProvedor() override;
  // An own layout has no version to change to: nothing happens.
  void AlteraVersao(TVersaoNFSe AVersao) override;
  // Every version.
  bool SuportaVersao(TVersaoNFSe AVersao) override;

  // ---- Per-call transport fields of the REST and multipart providers --------------------------
  // Each request builder (or wrapper) that sends over REST or multipart sets them for its own
  // call; the client factory reads them (REST: the operation's address followed by FpPath;
  // multipart: nothing appended). Every service starts with them back at their defaults (no
  // path, "POST", the transport's own content type), so a call never goes out with the path or
  // method of the one before it.
  std::string FpPath;      // a sub-path or a query string ("?NumeroRps=12")
  std::string FpMethod = "POST";
  std::string FpMimeType;  // empty: the transport's own content type
  void ReiniciarCamposDaChamada() override;

  // ---- Emission: the batch ------------------------------------------------------------------
  // Checks ("X111" no batch number, "X002" no notes, "X003" more notes than MaxRps, "X005" fewer
  // than MinRps outside meUnitario; all evaluated), gives the notes without a batch number the
  // response's, writes, signs (as ConfigAssinar asks for the mode) and saves every RPS, and hands
  // the batch to the wrapper below.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The concrete provider's wrapper of the batch: ArquivoEnvio from the parameter object.
  virtual void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params);
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;

  // ---- NFS-e query, by the query kind: Metodo set and the kind's own phases called; a query by
  // verification code gives "X001" and is never sent ------------------------------------------
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;

  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

  // ---- Substitution: "X107" without the cancellation request; "X002" without notes, "X003" with
  // more than one; the one RPS written, signed (RpsSubstituirNFSe) and saved, and handed to the
  // wrapper below --------------------------------------------------------------------------------
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  virtual void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params);
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

  // ---- The phases of the five query kinds, in slot order ------------------------------------
  virtual void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response);
  // Signs with the message kind ConsultarNFSePorChave when ConfigAssinar.ConsultarNFSePorChave.
  virtual void AssinarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response);
  virtual void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response);
  virtual void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response);
  virtual void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
  virtual void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
  virtual void EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
  // CR LF and a lone CR made LF, then every LF replaced by AReplacement.
  virtual std::string NormalizarQuebraLinha(const std::string& AXml, const std::string& AReplacement);
  // Reads the service's messages of a reply into the response's Erros and Alertas; nothing in
  // this base.
  virtual void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                 const std::string& AListTag, const std::string& AMessageTag);

 protected:
  // The refusals of the own layouts, the token message's in their own words.
  const TNomesSemServico& NomesSemServico() const override;
};

}  // namespace orvo::nfse
