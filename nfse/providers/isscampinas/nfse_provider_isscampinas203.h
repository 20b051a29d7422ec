// nfse/providers/isscampinas/nfse_provider_isscampinas203.h — ISSCampinas cities on ABRASF 2.03:
// the ABRASF 2.0x messages with no namespace at all, every request but the NFS-e query signed,
// rates with two decimals, line breaks of free texts as the four characters "\s\n", and ISSDSF
// 2.03's client without its entity clean-up.
#pragma once
#include <string>

#include "nfse/providers/issdsf/nfse_provider_issdsf203.h"

namespace orvo::nfse {

// ISSDSF 2.03's RPS with the rate in two decimals.
class TNFSeW_ISSCampinas203 : public TNFSeW_ISSDSF203 {
 public:
  using TNFSeW_ISSDSF203::TNFSeW_ISSDSF203;
  std::string ClassName() const override { return "TNFSeW_ISSCampinas203"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_ISSCampinas203 = TNFSeR_ABRASFv2;

// The reply as UTF-8 without its declaration, the Body's content, the usual prefixes out.
class TOrvoNFSeXWebserviceISSCampinas203 : public TOrvoNFSeXWebserviceISSDSF203 {
 public:
  TOrvoNFSeXWebserviceISSCampinas203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                     const std::string& AMethod, const std::string& AMimeType);

 protected:
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

class TOrvoNFSeProviderISSCampinas203
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSCampinas203, TNFSeR_ISSCampinas203,
                                TOrvoNFSeXWebserviceISSCampinas203> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
