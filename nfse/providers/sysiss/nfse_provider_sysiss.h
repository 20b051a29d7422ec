// nfse/providers/sysiss/nfse_provider_sysiss.h — the SysISS provider (ABRASF 2.02).
//
// Every operation of the layout. Each is "ws:ws.<NAME>" holding "ws:<Name>in" with the message
// escaped, no header, "xmlns:ws" bound to "ws" on the envelope, the SOAP action "wsaction/AWS." +
// NAME; the answer lies under "<Name>out". The city's answers may carry a bare "&" in a text: it
// is escaped before the answer is read. The batch is signed; item codes go without format and
// without a leading zero.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_sysiss.cpp).
using TNFSeW_SysISS202 = TNFSeW_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceSysISS202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderSysISS202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SysISS202, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSysISS202::TLinha kLinhaSysISS202;

}  // namespace orvo::nfse
