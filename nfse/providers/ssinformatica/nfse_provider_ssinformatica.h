// nfse/providers/ssinformatica/nfse_provider_ssinformatica.h — the SSInformatica provider (ABRASF
// 2.03).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation, the answer under "outputXML"; the unit send's answer
// under "outputXML"/"nfseDadosMsg"). Every call carries in the SOAP Header a WS-Security user-name
// token made anew for the call: a nonce drawn from the system's cryptographic generator, the
// creation time in the configured state's zone, the issuer's CNPJ in Base64 as the password text,
// the token's Id made of the SHA-1 digest of the three; the user XML-escaped. The copies saved of
// the request show the password masked. The RPS is signed, rates go with two decimals.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_ssinformatica.cpp).
using TNFSeW_SSInformatica203 = TNFSeW_ABRASFv2;

class TOrvoNFSeXWebserviceSSInformatica203 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceSSInformatica203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                       const std::string& AMethod, const std::string& AMimeType);
  // A new WS-Security header (new nonce, the time now).
  std::string DadosUsuario() const;

 protected:
  std::string CabecalhoSoap() override { return DadosUsuario(); }
  // The envelope as sent; the copy saved with the note has the password masked.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
};

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderSSInformatica203 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SSInformatica203, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSSInformatica203::TLinha kLinhaSSInformatica203;

}  // namespace orvo::nfse
