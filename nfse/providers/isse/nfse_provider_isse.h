// nfse/providers/isse/nfse_provider_isse.h — the ISSe provider (ABRASF 2.01).
//
// Each operation is "ws:<operation>" holding "<xml>" with the message, in CDATA for the batch, the
// synchronous batch and the unit send, escaped for the others; no header. "xmlns:ws" and the base
// of the SOAP actions are the municipality table's "SoapAction" of the environment in force, the
// action that base + "#" + the operation; the answer lies under "return". The RPS carries the
// tax-reform group "IBSCBS" when any of its data is set, and a returned NFS-e's group is read
// back. The batch's receipt is read whether the city names it "EnviarLoteRpsResposta" or
// "EnviarLoteRpsSincronoResposta".
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's: ISSe's; the note's "IBSCBS" group closes the declaration when
// any of the recipient's name, the property's code or postal codes, or the taxation's CST is set.
using TNFSeW_ISSe201 = TNFSeW_ABRASFv2;

// The family's reader; the row's edit reads, after "InfNfse", the NFS-e's "IBSCBS" group beside it
// in "Nfse".
using TNFSeR_ISSe201 = TNFSeR_ABRASFv2;

// The client is the table of the call's form (nfse_provider_isse.cpp): the batch's receipt is read
// under either of its names.
extern const TChamadaAbrasf2 kChamadaISSe201;
using TOrvoNFSeXWebserviceISSe201 = TClienteDaChamada<kChamadaISSe201>;

// A row of the ABRASF 2.0x family whose client is the table of the call (the row makes it).
using TOrvoNFSeProviderISSe201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSe201, TNFSeR_ISSe201>;
extern const TOrvoNFSeProviderISSe201::TLinha kLinhaISSe201;

}  // namespace orvo::nfse
