// nfse/providers/isslencois/nfse_provider_isslencois.h — the ISSLencois provider and its web service.
//
// ISSLencois issues one note per call: the "Nota" document goes out and the issued NFS-e comes back
// in the same reply; the only other service is the cancellation. The service is SOAP 1.2 (the
// action in the content type); each call carries the emitter's municipal registration, the
// web-service password as "validacao" and the document escaped in "apl2:xml". No certificate is
// used. The copies of the requests saved with the notes show the password masked; only the wire
// carries it.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The service's namespace (its path is "/": the actions are it followed by the operation).
inline constexpr const char* kISSLencoisNameSpace = "http://tempuri.org/";
// The namespace text of the send's messages and of the cancellation's.
inline constexpr const char* kISSLencoisNsGeracao = "NotaFiscal-Geracao.xsd";
inline constexpr const char* kISSLencoisNsCancelamento = "NotaFiscal-Cancelamento.xsd";

// The city's operations (nfse_provider_isslencois.cpp): the registration and the password (both
// escaped) before the escaped document; the copy saved with the note has the password masked.
const TTabelaCliente& TabelaISSLencois();
std::string DeclaracaoISSLencois();

// ISSLencois's client by its name, made at a given address: the table client over SOAP 1.2, which
// is the one the provider makes.
class TOrvoNFSeXWebserviceISSLencois : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12> {
 public:
  TOrvoNFSeXWebserviceISSLencois(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                 const std::string& AMethod, const std::string& AMimeType)
      : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, TabelaISSLencois(),
                                     DeclaracaoISSLencois()) {}
};

class TOrvoNFSeProviderISSLencois : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The "Nota" keeps its own tag.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // The bare "Nota" document: no wrapping element.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X108", "X102" (" - PAS"), "X122", "X110", "X109", "X117": the first missing value.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // Every "Erro" of the "Erros" list (the node itself without one) as an error, empty ones too.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

}  // namespace orvo::nfse
