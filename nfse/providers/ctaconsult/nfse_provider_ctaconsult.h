// nfse/providers/ctaconsult/nfse_provider_ctaconsult.h — the CTAConsult provider and its web service.
//
// CTAConsult issues one note per request and cancels an NFS-e; it has no queries. No certificate:
// each message carries the authorisation token of the configuration ("autenticacao/token"). Both
// requests are the SOAP 1.1 operation "wsn:executar" with the header document in "arg0" and the
// message in "arg1", both as escaped text; the answer comes back escaped in "return".
// Municipalities are named by their TOM code.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The namespace of the city's messages and the one of its web service.
inline constexpr const char* kCTAConsultNameSpace = "http://www.ctaconsult.com/nfse";
inline constexpr const char* kCTAConsultNameSpaceServico = "http://www.ctaconsult.com/";

// The client's table (the cancellation's header is the send's with
// "cabecalhoCancelamentoNfseLote" for its element) and its request elements' declaration.
const TTabelaCliente& TabelaCTAConsult(TOrvoNFSeX& AOwner);
std::string DeclaracaoCTAConsult(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceCTAConsult = TClienteDaTabela<&TabelaCTAConsult, &DeclaracaoCTAConsult>;

class TOrvoNFSeProviderCTAConsult : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The content of the note's first "nfse" element, without its own tags.
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "nfseLote": the municipality, the moment of the send, the token and the note's groups.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X108" without the NFS-e number, "X118" without its key, "X122" without its issue date;
  // else "cancelamentoNfseLote".
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  std::string TributacaoToStr(TTributacao t) override;
  TTributacao StrToTributacao(bool& ok, std::string_view s) override;
  std::string TributacaoDescricao(TTributacao t) override;
  // Every "erro" of the "erros" list (the node itself without one), empty ones too.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  // The TOM code of the configured municipality.
  std::string MunicipioTOM();
};

}  // namespace orvo::nfse
