// nfse/providers/etherium/nfse_provider_etherium.h — the Etherium providers (ABRASF 2.03 and 2.04).
//
// 2.03 runs on a service in the default SOAP namespace ("http://tempuri.org/"): each operation is
// the unprefixed "<operation>" in that namespace (declared on the envelope) holding
// "nfseCabecMsg" and "nfseDadosMsg" escaped; the SOAP action is the namespace and the operation;
// the answer lies under "<operation>Result". The header carries the same namespace. The city
// writes its dates month first.
//
// 2.04 takes its namespace and actions from the municipality table's "NameSpace" of the
// environment in force: "ws:<operation>" holding the message escaped in "xml", no header, the SOAP
// action that namespace, "#" and the operation. Its RPS closes the declaration with the NFS-e
// IBS/CBS group and its "Servico" with "cNBS", never "CodigoNbs".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The default SOAP namespace base of the 2.03 service.
inline constexpr const char* kBaseSoapEtherium = "http://tempuri.org";

// The writer's options are the row's: "Servico" closed by "cNBS" (always written, after the service
// items), the declaration by the NFS-e IBS/CBS group.
using TNFSeW_Etherium204 = TNFSeW_ABRASFv2;

// The NFS-e's issue date and the cancellation's date and time month first, as the provider reads
// them in the replies: the note kept from a reply is read with the same dates.
// The family's reader; those fields are of another type by the row's reader edits. A class of its
// own only so that 2.03's provider stays a type apart from 2.04's, which the callers tell the
// versions by.
class TNFSeR_Etherium203 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// 2.03's settings, writer options and client table are the row's (nfse_provider_etherium.cpp); the
// row reads the replies' dates month first. 2.04's settings are the row's; its client's request
// shape is read from the environment in force at each call.
using TNFSeW_Etherium203 = TNFSeW_ABRASFv2;
using TNFSeR_Etherium204 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceEtherium203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeXWebserviceEtherium204 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

using TOrvoNFSeProviderEtherium203 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Etherium203, TNFSeR_Etherium203>;
extern const TOrvoNFSeProviderEtherium203::TLinha kLinhaEtherium203;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_etherium.cpp).
using TOrvoNFSeProviderEtherium204 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Etherium204, TNFSeR_Etherium204>;
extern const TOrvoNFSeProviderEtherium204::TLinha kLinhaEtherium204;

}  // namespace orvo::nfse
