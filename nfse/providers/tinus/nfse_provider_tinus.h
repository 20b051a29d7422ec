// nfse/providers/tinus/nfse_provider_tinus.h — the Tinus providers on ABRASF 1.00 (layout versions
// 1.00 and 1.01) and 1.02, their RPS writer and their web-service client.
//
// Versions 1.00/1.01: Ids named "id"; each RPS, the batch and the cancellation signed; every message
// in the Tinus production namespace and checked against "nfsetinus.xsd". In homologation the city
// takes its messages under the homologation host, and at version 1.00 it takes the message's root
// renamed "Arg": both edits are made on the request before it is signed, so the signature covers
// the bytes sent. Version 1.02 is the same provider with Ids named "Id", the ABRASF 2.0x namespace
// and "nfse.xsd", and no edit.
//
// The client speaks SOAP 1.1: each operation element "tin:<Operation>" holds the message as
// elements (no header); "tin" is declared on the envelope, bound to the production namespace in
// production and to the homologation one otherwise (the ABRASF 2.0x namespace at 1.02); the SOAP
// action is the production namespace (at 1.02 the ABRASF 2.0x one) + "/WSNFSE." +
// "<Operation>.<Operation>" in both environments; the answer is under "<Operation>Result".
//
// The RPS writes the rate divided by 100 unless the municipality says "NaoDividir100" and always
// writes "ValorIss"; an issuer under the Simples Nacional always writes "Aliquota" (even zero) and
// never "ValorIss".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The Tinus namespaces and the host names whose exchange turns one into the other.
inline constexpr const char* kTinusNameSpaceProducao = "http://www.tinus.com.br";
inline constexpr const char* kTinusNameSpaceHomologacao = "http://www2.tinus.com.br";
inline constexpr const char* kTinusHostProducao = "www.tinus.com.br";
inline constexpr const char* kTinusHostHomologacao = "www2.tinus.com.br";
// The namespace of the ABRASF 2.0x messages, which version 1.02 uses.
inline constexpr const char* kTinusNameSpaceAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// The family's writer with the row's options, and the Simples Nacional rule on each note's
// issuer (each note gets the rule of its own issuer, whatever the one before had).
using TNFSeW_Tinus = TNFSeW_ABRASFv1;

using TNFSeR_Tinus = TNFSeR_ABRASFv1;

// The client of the row (kLinhaTinus): the table and declaration of the version in force.
using TOrvoNFSeXWebserviceTinus = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// The family's provider serving its row: its settings, the writer's options, its client and its
// requests as the city of the environment takes them (the row's TextoDaCidade: the homologation
// host for the production one in homologation; at version 1.00 the root renamed "Arg", outside
// every signed element).
using TOrvoNFSeProviderTinus = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Tinus, TNFSeR_Tinus>;

// Version 1.02 is the same provider serving its own row (its settings).
using TOrvoNFSeProviderTinus102 = TOrvoNFSeProviderTinus;

// The rows of versions 1.00/1.01 and of 1.02: their settings and client.
extern const TOrvoNFSeProviderTinus::TLinha kLinhaTinus, kLinhaTinus102;

// The root of the ABRASF 1.00 message of the operation; empty for any other operation.
std::string RaizDaMensagemTinus(TMetodo AMetodo);

}  // namespace orvo::nfse
