// nfse/providers/smarapd/nfse_provider_smarapd_v2.h — the SmarAPD providers of the municipalities
// on ABRASF 2.03 and 2.04.
//
// Both take the layout's messages over SOAP 1.1 with "nfse" bound to the layout's service
// namespace on the envelope, in one of two wrappers:
// - A: "nfse:<operation>" (first letter in lower case) holding the message in CDATA in "xml", an
//   empty SOAP action, the answer under "return";
// - B: "nfse:<Operation>Request" holding the header and the message escaped in "nfseCabecMsg" and
//   "nfseDadosMsg", the action the namespace, "/" and the operation, the answer under "outputXML".
// 2.03 uses A. 2.04 chooses by the municipality parameter "SubVersao": absent or 0 wrapper B with
// the RPS signed and the signature's reference naming it; 1 wrapper A, RPS unsigned, no URI; 2
// wrapper B, RPS unsigned, no URI. Each provider keeps its own sub-version and hands it to the
// clients it makes, so two components of different municipalities never mix their wrappers.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The layout's service namespace the operation elements are bound to (also the actions' base).
inline constexpr const char* kSmarAPDNameSpaceAbrasf = "http://nfse.abrasf.org.br";

// The wrappers of the requests.
enum class TEnvoltorioSmarAPD : std::uint8_t { A, B };

// The writer's options are the row's.
using TNFSeW_SmarAPD203 = TNFSeW_ABRASFv2;

// The writer's options are the row's.
using TNFSeW_SmarAPD204 = TNFSeW_ABRASFv2;

using TNFSeR_SmarAPD203 = TNFSeR_ABRASFv2;
using TNFSeR_SmarAPD204 = TNFSeR_ABRASFv2;

// 2.03: wrapper A.
using TOrvoNFSeXWebserviceSmarAPD203 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// 2.04: the wrapper of the provider's sub-version (0 is the municipalities' usual form), made by the
// provider.
using TOrvoNFSeXWebserviceSmarAPD204 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family: its settings, writer options and client are the row's
// (nfse_provider_smarapd_v2.cpp).
using TOrvoNFSeProviderSmarAPD203 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SmarAPD203, TNFSeR_SmarAPD203>;
extern const TOrvoNFSeProviderSmarAPD203::TLinha kLinhaSmarAPD203;

// Its writer options are the row's; the provider makes its client with its sub-version.
class TOrvoNFSeProviderSmarAPD204
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SmarAPD204, TNFSeR_SmarAPD204> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  // Reads "SubVersao" (0 when missing or not a number) before the signing settings it decides.
  void ConfigurarProvedor() override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  int SubVersao() const { return FSubVersao; }

 private:
  int FSubVersao = 0;
};
extern const TOrvoNFSeProviderSmarAPD204::TLinha kLinhaSmarAPD204;

}  // namespace orvo::nfse
