// nfse/providers/coplan/nfse_provider_coplan.h — the Coplan provider on ABRASF 2.01 (municipalities
// not on Coplan's own API), its RPS writer and its web-service client.
//
// Every Coplan municipality without the own-API flag gets this provider, whatever version its
// table gives. The messages are the ABRASF 2.0x ones in the single namespace with versions
// "2.01"; the RPS, the batch, the unit send, the cancellation and the substitution are signed.
// The writer always writes the rate with two decimals, the service item without punctuation and
// the eight values ("0.00" when zero), the taker's state registration when there is one, and
// "ResponsavelRetencao" only with the ISS retained.
//
// The client speaks Coplan's SOAP 1.1 toolkit: "trib:nfse_web_service.<OP>" holding "trib:<R>"
// holding "trib1:nfseCabecMsg" and "trib1:nfseDadosMsg", each text whole in a CDATA section;
// "trib" bound to "Tributario" and "trib1" to "Tributario_PRODUCAO_FULL" in production or
// "TributarioGx16New" otherwise (the environment of each call); the action
// "Tributarioaction/ANFSE_WEB_SERVICE.<OP>"; the answer under "<R>response", "outputXML" and the
// answer element, as elements or in CDATA.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The family's writer with the row's options: "ResponsavelRetencao" left out when the ISS is not
// retained.
using TNFSeW_Coplan201 = TNFSeW_ABRASFv2;

using TNFSeR_Coplan201 = TNFSeR_ABRASFv2;

// The client's table; its request elements' declarations, and `xmlns:trib1="..."` alone, of the
// environment in force.
const TTabelaCliente& TabelaCoplan(TOrvoNFSeX& AOwner);
std::string DeclaracaoCoplan(TOrvoNFSeX& AOwner, TMetodo);
std::string NameSpaceTrib1Coplan(TOrvoNFSeX& AOwner);

// The table client at a given address (the row makes the same one), naming its "trib1" namespace.
class TOrvoNFSeXWebserviceCoplan201 : public TClienteDaTabela<&TabelaCoplan, &DeclaracaoCoplan> {
 public:
  TOrvoNFSeXWebserviceCoplan201(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                const std::string& AMethod, const std::string& AMimeType)
      : TClienteDaTabela(AOwner, AMetodo, AURL, AMethod, AMimeType), FNameSpace(NameSpaceTrib1Coplan(AOwner)) {}
  // `xmlns:trib1="..."` of the environment in force when the client was made.
  std::string Namespace() const { return FNameSpace; }

 private:
  std::string FNameSpace;
};

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderCoplan201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Coplan201, TNFSeR_Coplan201>;
extern const TOrvoNFSeProviderCoplan201::TLinha kLinhaCoplan201;

}  // namespace orvo::nfse
