// nfse/providers/tecnos/nfse_r_tecnos.cpp — the Tecnos NFS-e as the service returns it.
#include "nfse/providers/tecnos/nfse_r_tecnos.h"

namespace orvo::nfse {

bool TNFSeR_Tecnos201::LerXmlNfse(TNode ANode) {
  if (!ANode) return true;
  TNode comp = Filho(ANode, "tcCompNfse");
  TNode nfse = Filho(comp ? comp : ANode, "Nfse");
  ExtrairInfNfse(nfse ? nfse : ANode);
  ExtrairNfseCancelamento(ANode);
  ExtrairNfseSubstituicao(ANode);
  LerCampoLink();
  // Tecnos's returned NFS-e is read with the Simples Nacional option inverted ("1" read as not an
  // option holder, anything else as one), and the writer does not invert it back. This stays as
  // the service is described until a real Tecnos reply shows otherwise.
  NFSe->OptanteSimplesNacional =
      NFSe->OptanteSimplesNacional == TnfseSimNao::snSim ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  return true;
}

}  // namespace orvo::nfse
