// nfse/providers/infisc/nfse_provider_infisc_api.h — Infisc's own API for the national NFS-e
// layout: the national provider, writer and reader, except that the municipal taxation writes the
// zero rate ("pAliq" 0.00) for a Simples Nacional optant whose ISS is not withheld, and that the
// DANFSE is downloaded from the operation's address + "/nfse/pdf/" + the key (a key of letters and
// digits only: any other is "X118" and nothing is sent).
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

// The national writer whose "pAliq" of "tribMun" is always written for an optant whose ISS is
// not withheld, else as the national layout.
using TNFSeW_InfiscAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_InfiscAPIPropria = TNFSeR_PadraoNacional;

// The national standard's client as it is.
using TOrvoNFSeXWebserviceInfiscAPIPropria = TOrvoNFSeXWebservicePadraoNacional;

class TOrvoNFSeProviderInfiscAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // GET "/nfse/pdf/<key>"; "X118" without a key or with one that is not letters and digits.
  void MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
};

}  // namespace orvo::nfse
