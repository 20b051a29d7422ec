// nfse/providers/isssjp/nfse_provider_isssjp.h — the ISSSJP provider (ABRASF 1.00 in its v03
// namespaces) and its client.
//
// Every message but the cancellation signed; the types under the prefix "tipos"; the rate divided
// by 100; every message validated against its v03 schema (any other message kind refused with
// "X001"). The batch query and the NFS-e query carry an Id attribute on their root, written between
// the element's name and its namespace declaration (the batch number; the issuer's CNPJ digits).
// Each operation "nfse:nfse_<Operation>V3" holds the fixed header in "arg0" and the message in
// "arg1": in CDATA for the batch and the NFS-e query, escaped for the other four; "nfse" is
// declared on the envelope; the SOAP action is the bare operation name; the answer comes in
// "return".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// ISSSJP's schema base: the schema paths ("/tipos_v03.xsd"...) follow it.
inline constexpr const char* kBaseEsquemasISSSJP = "http://nfe.sjp.pr.gov.br";

// The writer's options are the row's.
using TNFSeW_ISSSJP = TNFSeW_ABRASFv1;

using TNFSeR_ISSSJP = TNFSeR_ABRASFv1;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceISSSJP = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderISSSJP : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSSJP, TNFSeR_ISSSJP> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  void ConfigurarProvedor() override;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaLoteRps;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSe;
  // The layout's messages with the Id attribute on their root.
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  // The ABRASF 1.00 cancellation with its "Pedido" unqualified, as ISSSJP's schema declares it.
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};
extern const TOrvoNFSeProviderISSSJP::TLinha kLinhaISSSJP;

// The message's root start tag with ` Id="<AId>" ` written right after the root's name (the root's
// name is APrefixo + ATag, as the layout writes it at the start of the message); the message
// unchanged when it does not begin with that element.
std::string ComIdNaRaiz(const std::string& AMensagem, const std::string& APrefixo, const std::string& ATag,
                        const std::string& AId);

}  // namespace orvo::nfse
