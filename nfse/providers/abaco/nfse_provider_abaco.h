// nfse/providers/abaco/nfse_provider_abaco.h — the Abaco providers on ABRASF 1.00, its 1.01 form
// and ABRASF 2.04, and their web-service clients.
//
// Abaco's services are procedures "e:<Operation>.Execute" holding the header and the message
// escaped in "e:Nfsecabecmsg" and "e:Nfsedadosmsg"; "e" is declared on the envelope as Abaco's
// namespace base, and the SOAP action is that base followed directly by "action/A<OPERATION>.Execute".
// The answer comes escaped in "Outputxml".
//
// 1.00: the batch alone is signed (its reference by "id", the batch's id "L" + its number, an RPS's
// the digits of its number + its series); the rate is written divided by 100 unless the
// municipality's parameters hold "NaoDividir100"; the taker never carries a country code. The
// messages are in the namespace of Abaco's schema ("nfse_v2010.xsd").
// 1.01: the same messages sent without any namespace (checked against the same schema with it);
// the header keeps Abaco's namespace.
// 2.04: the layout's messages, the taker group named "TomadorServico", asynchronous batches only.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Abaco's namespace base: the envelope's "e" and the start of every SOAP action.
inline constexpr const char* kAbacoBaseNameSpace = "http://www.e-nfs.com.br";

// 1.00's writer is the family's with its row's options (the RPS's id the digits of its number
// followed by its series).
using TNFSeW_Abaco = TNFSeW_ABRASFv1;

using TNFSeR_Abaco = TNFSeR_ABRASFv1;

// 1.00 is a row of the ABRASF 1.00 family: its writer (the RPS's id), its settings, the client
// table and its batch id (` <Identificador>="L<batch number>"`) are its row's
// (nfse_provider_abaco.cpp); 1.01's row is 1.00's with its messages sent without 1.00's namespace.
using TOrvoNFSeXWebserviceAbaco = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

using TOrvoNFSeProviderAbaco = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ABRASFv1, TNFSeR_Abaco>;
extern const TOrvoNFSeProviderAbaco::TLinha kLinhaAbaco;

// 1.01: 1.00's provider serving its own row.
using TOrvoNFSeProviderAbaco101 = TOrvoNFSeProviderAbaco;
extern const TOrvoNFSeProviderAbaco::TLinha kLinhaAbaco101;

// 2.04 is a row of the ABRASF 2.0x family: its settings, the writer's options and the client
// table are data (nfse_provider_abaco.cpp).
using TNFSeW_Abaco204 = TNFSeW_ABRASFv2;
using TNFSeR_Abaco204 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceAbaco204 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderAbaco204 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Abaco204, TNFSeR_Abaco204>;
extern const TOrvoNFSeProviderAbaco204::TLinha kLinhaAbaco204;

}  // namespace orvo::nfse
