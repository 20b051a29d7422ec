// nfse/providers/dbseller/nfse_provider_dbseller204.h — DBSeller on ABRASF 2.04: GISS 2.04's
// messages through DBSeller's web-service client.
//
// DBSeller's published 2.04 messages are GISS 2.04's: each in its own GISS namespace, the RPS in the
// GISS types, signed as GISS signs them (nfse/providers/giss). What is DBSeller's is the carrier: each
// operation "e:<Operation>" holds "<xml>" with the message escaped; "e" is declared on the envelope
// as the municipality table's namespace of the environment; the SOAP action is empty; the answer
// comes escaped in "return", DBSeller's own refusal as "ErroWebServiceResposta".
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nfse/providers/giss/nfse_provider_giss.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The table's client, its declaration ` xmlns:e="<the table's namespace of the environment>"`.
using TOrvoNFSeXWebserviceDBSeller204 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderDBSeller204 : public TOrvoNFSeProviderGiss204 {
 public:
  using TOrvoNFSeProviderGiss204::TOrvoNFSeProviderGiss204;

  // GISS 2.04's settings, the batch sent asynchronously.
  void ConfigurarProvedor() override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The deduction codes of GISS's "tsTipoDeducao" ("1" to "8", "99"); a professional partner has none.
  std::string tpDedRedToStr(TtpDedRed t) override;
  TtpDedRed StrTotpDedRed(bool& ok, std::string_view s) override;
  // The layout's lists when the reply has the list; otherwise the one error of
  // "ErroWebServiceResposta".
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

}  // namespace orvo::nfse
