// nfse/providers/ginfes/nfse_provider_ginfes.h — the Ginfes provider (ABRASF 1.00 in its v03
// namespaces) and its web-service client.
//
// Every message but the single RPS is signed; the fixed "ns2:cabecalho" header (version 3) goes
// with every call. The client speaks SOAP 1.1, "text/xml", with an empty SOAP action; each
// operation element holds "arg0" (the header) and "arg1" (the message), both escaped. The
// namespace "ns1" of the operation elements is the Ginfes homologation host in environment 2,
// the production host otherwise; only the cancellation declares it on the envelope.
//
// The cancellation message is Ginfes's own: unprefixed elements in the v03 namespaces, no Id on
// the cancellation information, the code written with at least four digits.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Ginfes's schema base: the schema paths ("/tipos_v03.xsd"...) follow it.
inline constexpr const char* kGinfesBaseEsquemas = "http://www.ginfes.com.br";

// The client's table and the declaration of "ns1" for the environment in force.
const TTabelaCliente& TabelaGinfes(TOrvoNFSeX& AOwner);
std::string DeclaracaoGinfes(TOrvoNFSeX& AOwner, TMetodo);
using TOrvoNFSeXWebserviceGinfes = TClienteDaTabela<&TabelaGinfes, &DeclaracaoGinfes>;

// The layout's provider serving its row: its settings, its writer (TNFSeW_Ginfes, a class of its
// own), the reader's edits, its client and its cancellation message (the whole Ginfes message,
// unprefixed whatever the provider's prefixes: the prefixes and the Id the layout's step hands
// over are not used, so the provider's own never change).
using TOrvoNFSeProviderGinfes = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ABRASFv1, TNFSeR_ABRASFv1>;
extern const TOrvoNFSeProviderGinfes::TLinha kLinhaGinfes;

// The cancellation code as Ginfes takes it: the code read as an integer (1 when it is none),
// zero-filled to four digits.
std::string CodigoCancelamentoGinfes(const std::string& ACodigo);

}  // namespace orvo::nfse
