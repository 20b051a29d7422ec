// nfse/providers/govbr/nfse_provider_govbr.h — the GovBr provider (ABRASF 1.00) and its client.
//
// Ids named "id"; each RPS and the cancellation signed (the batch element is not); the connection
// made without the client certificate (signing still uses it). The RPS always carries "Aliquota"
// and writes a withheld ISS after "ValorLiquidoNfse" only. Each operation "tem:<Operation>" holds
// the message escaped in "tem:xmlEnvio"; "tem" is declared on the envelope as the GovBr service
// namespace, and the SOAP action is that namespace + "INFSEGeracao/" (send, cancel) or
// "INFSEConsultas/" (the queries) + the operation; the answer comes in "outputXML".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The GovBr service namespace (the SOAP actions follow it).
inline constexpr const char* kNameSpaceGovBr = "http://tempuri.org/";

class TNFSeW_GovBr : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  std::string ClassName() const override { return "TNFSeW_GovBr"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_GovBr = TNFSeR_ABRASFv1;

class TOrvoNFSeXWebserviceGovBr : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceGovBr(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                            const std::string& AMimeType);
};

class TOrvoNFSeProviderGovBr
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_GovBr, TNFSeR_GovBr, TOrvoNFSeXWebserviceGovBr> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
