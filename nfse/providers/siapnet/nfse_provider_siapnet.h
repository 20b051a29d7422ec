// nfse/providers/siapnet/nfse_provider_siapnet.h — the SiapNet provider (ABRASF 2.0x).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation, the answer under "outputXML"); the RPS, the batch and
// the unit send are signed. SiapNet's returned notes are read with addresses and a service group
// of its own: municipality codes completed to seven digits (an empty one stays empty, "9999999"
// kept), no street fallback, the service city and the incidence city named "name/UF" whatever the
// code (an empty code gives "/"), and the withheld ISS kept beside the ISS value.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

class TNFSeR_SiapNet200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void ExtrairEnderecoPrestador(TNode ANode, std::string_view AEndereco) override;
  void ExtrairEnderecoTomador(TNode ANode) override;
  void ExtrairServico(TNode ANode) override;

 private:
  // The address element's fields into e, the municipality code completed, no street fallback.
  void LerEnderecoSiapNet(TNode AEndereco, TEndereco& e, bool AComPais);
};

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceSiapNet200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_siapnet.cpp).
using TOrvoNFSeProviderSiapNet200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_SiapNet200>;
extern const TOrvoNFSeProviderSiapNet200::TLinha kLinhaSiapNet200;

}  // namespace orvo::nfse
