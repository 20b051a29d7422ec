// nfse/providers/tributus/nfse_provider_tributus.h — the Tributus provider (ABRASF 2.04).
//
// Every call carries the issuer's authorisation key in the query of the service address
// ("?tokenAuth=" + the key, trimmed and percent-encoded; an empty key still ends the address in
// "?tokenAuth="). The operations are "api:<operation>Request" holding the header and the message
// each in a CDATA section; the SOAP action is the API namespace followed by the operation; the
// envelope declares "api", and for the queries, the cancellation and the substitution also "xd"
// (XML signature). The RPS, the batch, the unit send, the cancellation and the substitution's RPS
// are signed; the identifier attribute is "id", the RPS carries its own.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The API namespace of the operations (also the base of their SOAP actions).
inline constexpr const char* kNameSpaceApiTributus = "http://api.tributus.com.br/nfse/api/";

// Rates with two decimals, no taker country code, the taker as "TomadorServico", the RPS's Id.
// The writer's options are the row's (nfse_provider_tributus.cpp).
using TNFSeW_Tributus204 = TNFSeW_ABRASFv2;

using TNFSeR_Tributus204 = TNFSeR_ABRASFv2;

// The client is the table of the call's form (nfse_provider_tributus.cpp): a failure names the
// address without its key.
extern const TChamadaAbrasf2 kChamadaTributus204;
using TOrvoNFSeXWebserviceTributus204 = TClienteDaChamada<kChamadaTributus204>;

// 2.04 is a row of the ABRASF 2.0x family; the provider keeps the making of its client.
class TOrvoNFSeProviderTributus204
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Tributus204, TNFSeR_Tributus204> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The operation's address followed by "?tokenAuth=" and the key.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
};
extern const TOrvoNFSeProviderTributus204::TLinha kLinhaTributus204;

// The address with its query's key hidden ("?tokenAuth=***"); the address itself without one.
std::string EnderecoSemChaveTributus(const std::string& AURL);

}  // namespace orvo::nfse
