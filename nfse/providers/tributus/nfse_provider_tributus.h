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
class TNFSeW_Tributus204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Tributus204"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeR_Tributus204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceTributus204 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceTributus204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);

 protected:
  // A failure names the address without its key.
  void ExecutarHttp(int32_t& AHTTPResultCode, int32_t& AInternalErrorCode) override;
};

class TOrvoNFSeProviderTributus204
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Tributus204, TNFSeR_Tributus204,
                                TOrvoNFSeXWebserviceTributus204> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The operation's address followed by "?tokenAuth=" and the key.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
};

// The address with its query's key hidden ("?tokenAuth=***"); the address itself without one.
std::string EnderecoSemChaveTributus(const std::string& AURL);

}  // namespace orvo::nfse
