// nfse/providers/giap/nfse_provider_giap101.h — Giap 1.01: the same web service, headers, query,
// cancellation and reply shapes as Giap's own layout, but the send is a signed ABRASF 1.00 batch
// (Ginfes's v03 namespaces) and the returned NFS-e is kept as a "CompNfse". Its messages come as
// one "messages" text, or as "messages" elements with "code" and "message" (attributes or
// children), one error each.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/providers/giap/nfse_provider_giap.h"

namespace orvo::nfse {

// The host of the Giap 1.01 schema namespaces.
inline constexpr const char* kGiap101BaseEsquemas = "http://www.ginfes.com.br";

using TNFSeR_Giap101 = TNFSeR_ABRASFv1;

// Version 1.01 sends through Giap's client.
using TOrvoNFSeXWebserviceGiap101 = TOrvoNFSeXWebserviceGiap;

class TOrvoNFSeProviderGiap101 : public TOrvoNFSeProviderABRASFv1 {
 public:
  using TOrvoNFSeProviderABRASFv1::TOrvoNFSeProviderABRASFv1;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerListaMensagens(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

}  // namespace orvo::nfse
