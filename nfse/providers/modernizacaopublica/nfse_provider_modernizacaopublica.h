// nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica.h — the ModernizacaoPublica
// provider on ABRASF 2.02: its RPS writer, reader, web-service client and provider.
//
// Versions "2.02" with the header rebuilt for them; no client certificate; the cancellation
// reason required; the RPS, the batch, the cancellation and the unit RPS signed; every message
// checked against the one schema "nfse_v202.xsd". The RPS Id is "rps" + the number's digits + the
// series + the type code.
//
// Each operation goes over SOAP 1.1 with an empty action as "def:<Operation>" ("def" declared on
// the envelope as the service's default namespace) holding "Nfsecabecmsg" and "Nfsedadosmsg", both
// escaped; the answer comes escaped in "<Operation>Return". Every "Erro" of a reply's message list
// is an error, never an alert.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The service's default namespace, bound to "def".
inline constexpr const char* kModernizacaoPublicaNameSpace = "http://DefaultNamespace";

// The family's writer with the row's options: the RPS carries its Id, "rps" + the digits of its
// number + its series + its type.
using TNFSeW_ModernizacaoPublica202 = TNFSeW_ABRASFv2;

using TNFSeR_ModernizacaoPublica202 = TNFSeR_ABRASFv2;

// The client reads the row's table (nfse_provider_modernizacaopublica.cpp).
using TOrvoNFSeXWebserviceModernizacaoPublica202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 2.02 is a row of the ABRASF 2.0x family served by its own RPS writer; the provider keeps only
// how it reads the reply's messages.
class TOrvoNFSeProviderModernizacaoPublica202
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ModernizacaoPublica202,
                              TNFSeR_ModernizacaoPublica202> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // Every "Erro" child of the list (the element itself without a list) is one error: code, text
  // and correction from "ErroID", "ErroMensagem" and "ErroSolucao".
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};
extern const TOrvoNFSeProviderModernizacaoPublica202::TLinha kLinhaModernizacaoPublica202;

}  // namespace orvo::nfse
