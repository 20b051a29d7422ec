// nfse/providers/governa/nfse_provider_governa.h — the Governa provider and its web service.
//
// Governa's service is SOAP 1.1 with three operations (a batch of RPS, a query of one RPS, a
// batch cancellation), each taking the provider's XML message escaped in "tem:pArquivoXML". The
// emitter is named in every message by its municipal registration (digits only), the file version
// (the municipality's Param "VersaoArquivo") and its access key; no certificate is used and no
// message is validated (the provider's messages follow no published schema). The replies list
// their entries with a flag, "V" meaning accepted; any other flag is an error whose code is the
// flag.
//
// Every caller value in the three messages goes in XML-escaped, so the city reads back exactly
// what was given (a reason holding "&", "<" or "]]>" arrives whole).
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// Governa's service namespace (it ends in "/": the SOAP actions are it followed by the operation).
inline constexpr const char* kGovernaNameSpace = "http://tempuri.org/";

// The layout's client in this city's form (the provider makes it).
using TOrvoNFSeXWebserviceGoverna = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderGoverna : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "<tcRps>" + the content of the RPS's "tcRps" element + "</tcRps>": the document's namespace
  // declaration stays in the saved RPS file only.
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "tcLoteRps": the emitter's identification, then the RPS.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X102" without the RPS number, else "X117" without the verification code.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X108" without the NFS-e number, else "X117" without the verification code, else "X110"
  // without the reason.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // Every AMessageTag entry under the root whose "tsFlgEtt" is not exactly "V" as an error: the
  // flag as its code, "tsDesOco" (or the entry's whole text) as its description.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The municipality's file version ("VersaoArquivo"), read once at configuration.
  const std::string& VersaoArquivo() const { return FpVersaoArquivo; }

 private:
  // "tsCodCadBic", "tsVrsArq" and "tsChvAcs" of the emitter.
  std::string IdentificacaoDoEmitente();

  std::string FpVersaoArquivo;
};

}  // namespace orvo::nfse
