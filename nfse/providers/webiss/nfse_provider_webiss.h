// nfse/providers/webiss/nfse_provider_webiss.h — the WebISS providers on ABRASF 1.00 and 2.02,
// their writers, readers and clients.
//
// 1.00: one namespace for every message, the batch and the unit RPS signed, at most three RPS in
// a unit send, every request checked against WebISS's "servico_*" schemas; the rate always
// written, divided by 100 unless the municipality says "NaoDividir100". Each operation is one
// element declaring the service namespace as its default, holding "cabec" (the header) and "msg"
// (the message), both escaped; the action is the service's "INfseServices/<operation>".
//
// 2.02: the RPS, the batch, the cancellation and the substitution signed; the layout's request
// shape ("nfse:<operation>Request"), the header and the message in CDATA for the three sends and
// escaped for every other operation; the tax-reform group only when it has content.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The service namespace of WebISS 1.00 (also the start of its SOAP actions).
inline constexpr const char* kNameSpaceServicoWebISS = "http://tempuri.org/";
// The namespace of WebISS 1.00's messages.
inline constexpr const char* kNameSpaceWebISS = "http://www.abrasf.org.br/nfse";

// ---- 1.00 ------------------------------------------------------------------------------------------

// The writer's options are the row's (nfse_provider_webiss.cpp).
using TNFSeW_WebISS = TNFSeW_ABRASFv1;

using TNFSeR_WebISS = TNFSeR_ABRASFv1;

// The clients read the rows' tables.
using TOrvoNFSeXWebserviceWebISS = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 1.00 is a row of the ABRASF 1.00 family.
using TOrvoNFSeProviderWebISS = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_WebISS, TNFSeR_WebISS>;
extern const TOrvoNFSeProviderWebISS::TLinha kLinhaWebISS;

// ---- 2.02 ------------------------------------------------------------------------------------------

// The family's writer with the row's options: "Aliquota" always written for a Simples Nacional
// optant; the tax-reform group closes the declaration when it has content.
using TNFSeW_WebISS202 = TNFSeW_ABRASFv2;

// The family's reader; the row's edits read, last, the tax-reform group of the declaration and of
// the NFS-e.
using TNFSeR_WebISS202 = TNFSeR_ABRASFv2;

using TOrvoNFSeXWebserviceWebISS202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 2.02 is a row of the ABRASF 2.0x family served by its own writer and reader.
using TOrvoNFSeProviderWebISS202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_WebISS202, TNFSeR_WebISS202>;
extern const TOrvoNFSeProviderWebISS202::TLinha kLinhaWebISS202;

}  // namespace orvo::nfse
