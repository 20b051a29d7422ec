// nfse/providers/notainteligente/nfse_provider_notainteligente.h — the NotaInteligente provider
// (ABRASF 2.0x).
//
// Asynchronous batches, the unit send, the batch query, the cancellation and the substitution
// only. Each operation is "<operation>" holding "<Body>" with the message escaped, no header; the
// envelope declares as default namespace the municipality table's "NameSpace" of the environment
// in force (the homologation one in homologation); the SOAP action is the operation's name; the
// whole cleaned answer is read. The taker goes as "TomadorServico"; the RPS, the batch, the unit
// send, the cancellation and the substitution's RPS are signed.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

class TNFSeW_NotaInteligente200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_NotaInteligente200"; }
  void AjustarOpcoesGravacao() override;
};

class TOrvoNFSeXWebserviceNotaInteligente200 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceNotaInteligente200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                         const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderNotaInteligente200
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_NotaInteligente200, TNFSeR_ABRASFv2,
                                TOrvoNFSeXWebserviceNotaInteligente200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
