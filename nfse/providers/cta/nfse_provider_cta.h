// nfse/providers/cta/nfse_provider_cta.h — the CTA provider (layout 200) and its web service.
//
// CTA takes a batch of RPS asynchronously and cancels an NFS-e; nothing else. No certificate and
// no signature: each request carries a security key ("ChaveSeguranca") made of the emitter's CNPJ,
// the access key of the configuration and the local time to the second, so the city can check it
// on its side. The emission key is the lower-case hexadecimal SHA-256 of that text in Base64 (88
// characters), the cancellation key the SHA-1 digest itself in Base64 (28). The text is hashed as
// Windows-1252 bytes. "Producao" is "1" in homologation and "2" in production (the city's own
// coding). Requests travel as the one file part of a multipart form in Windows-1252.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

class TOrvoNFSeXWebserviceCTA200 : public TOrvoNFSeXWebserviceMulti2 {
 public:
  using TOrvoNFSeXWebserviceMulti2::TOrvoNFSeXWebserviceMulti2;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // XML replies cleaned (entities decoded, declaration, blanks between tags and line breaks out);
  // a plain-text reply becomes one message "<a><mensagem>…</mensagem></a>" holding the text.
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

class TOrvoNFSeProviderCTA200 : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The content of the first "Rps" element wrapped again in a plain "<Rps>".
  std::string AjustarTagRps(const std::string& AXml) override;
  // ' Id="<batch>"' (the identifier's name and the bare number); empty without an identifier.
  std::string MontarIdLote(const std::string& ALote) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "RpsNfse" with the key, the environment, the issuer and the batch of RPS.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X108" without the NFS-e number, "X110" without the reason; else "CancelaNfse".
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;
  // Each non-empty message element as an error holding its text.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The time stamp of the requests: the local time as "yyyy-mm-ddThh:nn:ss".
  static std::string CarimboDeTempo();
  // The emission key of the stamp: Base64 of the lower-case hexadecimal SHA-256 (88 characters).
  std::string ChaveSegurancaEmissao(const std::string& ACarimbo);
  // The cancellation key of the stamp: Base64 of the raw SHA-1 digest (28 characters).
  std::string ChaveSegurancaCancelamento(const std::string& ACarimbo);

 private:
  // The CNPJ and the access key as stored, then the stamp, in Windows-1252 bytes.
  std::string TextoDaChave(const std::string& ACarimbo);
  std::string Producao();
};

}  // namespace orvo::nfse
