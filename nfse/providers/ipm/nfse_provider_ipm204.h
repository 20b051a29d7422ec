// nfse/providers/ipm/nfse_provider_ipm204.h — the IPM provider of IPM's municipalities on ABRASF
// 2.04 and its web service.
//
// The messages are the ABRASF 2.04 ones; each goes in a SOAP 1.1 envelope with an empty header,
// its content taken out of the ABRASF element and re-wrapped in the element of the same name under
// IPM's prefix "net" ("<net:GerarNfseEnvio>…</net:GerarNfseEnvio>"), "net" bound to IPM's service
// namespace on the envelope; the SOAP action is that namespace, "#" and the element's name, and the
// credentials go as HTTP Basic. In homologation the send, the synchronous send, the unit send and
// the substitution carry "<EnvioTeste>1</EnvioTeste>" as their first child, which makes the city
// take them as a test. The answer lies under "return".
//
// IPM answers some failures as "<retorno><msg>" or as a JSON "retorno": both are read as one
// ABRASF message. IPM wraps the "Nfse" of a list in one more element "item". The DANFSE is fetched
// as IPM's own-layout municipalities fetch it (GET "/danfse/<key>" with the client certificate).
//
// IPM publishes no schema for this service, so the requests are not validated here.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// IPM's service namespace, bound to the prefix "net"; the SOAP actions start with it.
inline constexpr const char* kIpm204NameSpace = "http://ws.ipm.com.br/nfse";

// The clean-up of a reply of IPM's 2.04 service: a PDF unchanged; a JSON "retorno" (or a
// "<retorno><msg>" answer) as an ABRASF "ListaMensagemRetorno"; otherwise ACorpo takes the SOAP
// Body's content, the HTML tail is cut and plain text becomes IPM's message 999, an answer sent
// escaped is unpacked once (a text's own entities left to the reader), bare "&" escaped, and each
// "&#13;" (IPM escapes it twice) keeps its line as CR LF.
std::string LimparRetornoIpm204(const std::string& ARetorno, const std::function<std::string(const std::string&)>& ACorpo);

class TOrvoNFSeXWebserviceIPM204 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceMisto1> {
 public:
  TOrvoNFSeXWebserviceIPM204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);
  // The DANFSE request goes out as it is, with no action and no answer path.
  std::string ObterDANFSE(const std::string&, const std::string& AMSG) override;

 protected:
  // The test marker in front of the content in homologation, for the sends that take it.
  std::string ElementoDaOperacao(const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                                 const std::string& ACabecalho, const std::string& AMensagem) override;
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

class TOrvoNFSeProviderIPM204 : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // DANFSE: "application/json", the address followed by the path, the client certificate and no
  // Authorization header; every other call: "text/xml", "POST", Basic credentials, no certificate.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void ReiniciarCamposDaChamada() override;
  // The DANFSE request is no XML: nothing to check.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

  void MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) override;

 protected:
  // "Nfse" inside the extra "item" IPM puts it in, else directly in "CompNfse".
  const dfe::TOrvoXmlNode* NfseDoCompNfse(const dfe::TOrvoXmlNode* AComp) override;

 private:
  std::string FPath;
  std::string FMethod = "POST";
};

}  // namespace orvo::nfse
