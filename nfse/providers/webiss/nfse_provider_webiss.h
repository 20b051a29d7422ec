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

class TNFSeW_WebISS : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  std::string ClassName() const override { return "TNFSeW_WebISS"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_WebISS = TNFSeR_ABRASFv1;

class TOrvoNFSeXWebserviceWebISS : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceWebISS(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);
};

class TOrvoNFSeProviderWebISS
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_WebISS, TNFSeR_WebISS, TOrvoNFSeXWebserviceWebISS> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

// ---- 2.02 ------------------------------------------------------------------------------------------

class TNFSeW_WebISS202 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_WebISS202"; }
  // "Aliquota" always written for a Simples Nacional optant, then the layout's RPS.
  bool GerarXml() override;
  void AjustarOpcoesGravacao() override;
  // The layout's group, then the tax-reform group when it has content.
  TNode GravarInfDeclaracaoPrestacaoServico() override;
};

class TNFSeR_WebISS202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string ClassName() const override { return "TNFSeR_WebISS202"; }
  // The layout's reading, then the tax-reform group of the declaration and of the NFS-e.
  void ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) override;
  void ExtrairInfNfse(TNode ANode) override;
};

class TOrvoNFSeXWebserviceWebISS202 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceWebISS202(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderWebISS202 : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_WebISS202,
                                                             TNFSeR_WebISS202, TOrvoNFSeXWebserviceWebISS202> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
