// nfse/providers/dsf/nfse_provider_dsf.h — the DSF provider in its three layouts: ABRASF 1.00,
// ABRASF 2.00 and ABRASF 2.03, each with its RPS writer and its SOAP 1.1 client.
//
// ABRASF 1.00: the batch and the cancellation signed; the operations "nfse:<Op>V3" carry the fixed
// header "ns2:cabecalho" (version 3) in "arg0" and the message in "arg1", both in CDATA. DSF's
// server reads the message's namespace with a single slash after "http:", so inside "arg1" every
// occurrence of the ABRASF namespace is written that way; the operation element's declaration
// keeps the two slashes. The message takes that form before it is signed, so the signature covers
// the bytes the city receives.
//
// ABRASF 2.00: the RPS and the batch signed; the message inline in "nfse:<Op>"; line breaks of the
// texts as "&#xD;&#xA;"; the rate with two decimals; no namespace on the RPS; the first default
// declaration of the ABRASF namespace taken out of every request (before signing, for the same
// reason). ABRASF 2.03: as 2.00, with the queries and the cancellation signed too, no namespace on
// any message, versions "2.03" and line breaks as "\s\n".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The namespace of DSF's ABRASF 1.00 messages, as DSF's own schema of them declares it (the ABRASF
// 2.0x one, not the ABRASF 1.00 model's "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd", which
// that schema refuses), and the form DSF reads.
inline constexpr const char* kDSFNameSpaceAbrasf1 = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kDSFNameSpaceAbrasf1UmaBarra = "http:/www.abrasf.org.br/nfse.xsd";
// The ABRASF 2.0x namespace whose default declaration the 2.00 city does not take.
inline constexpr const char* kDSFNameSpaceAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// Every occurrence of the ABRASF 1.00 namespace in AMensagem in its single-slash form.
std::string AlterarNameSpace(const std::string& AMensagem);
// AMensagem without the first ` xmlns="<ABRASF 2.0x namespace>"` (exact case); unchanged without one.
std::string RetirarNameSpacePadraoDSF(const std::string& AMensagem);

// The writer's options are the row's.
using TNFSeW_DSF = TNFSeW_ABRASFv1;

// The layout's reader as it is.
using TNFSeR_DSF = TNFSeR_ABRASFv1;

// The client's table ("arg1" carrying the message with the single-slash namespace) and its request
// elements' declaration.
const TTabelaCliente& TabelaDSF(TOrvoNFSeX& AOwner);
std::string DeclaracaoDSF(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceDSF = TClienteDaTabela<&TabelaDSF, &DeclaracaoDSF>;

class TOrvoNFSeProviderDSF : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_DSF, TNFSeR_DSF> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  void ConfigurarProvedor() override;
  // The signed messages take the single-slash namespace before their signature.
  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The schema checks the message with the namespace the schema declares.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
};
extern const TOrvoNFSeProviderDSF::TLinha kLinhaDSF;

// The writer's options are the row's.
using TNFSeW_DSF200 = TNFSeW_ABRASFv2;

using TNFSeR_DSF200 = TNFSeR_ABRASFv2;

// Both versions' clients read their rows' tables (nfse_provider_dsf.cpp).
using TOrvoNFSeXWebserviceDSF200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeXWebserviceDSF203 = TOrvoNFSeXWebserviceDSF200;

// 2.00 and 2.03 serve their rows (settings, the writer's options, the clients) with these steps.
class TOrvoNFSeProviderDSF200 : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_DSF200, TNFSeR_DSF200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  // Every signed message loses the declaration before its signature.
  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void AssinarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  // The schema check, then the declaration out of a request that still has it.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
};

using TOrvoNFSeProviderDSF203 = TOrvoNFSeProviderDSF200;
extern const TOrvoNFSeProviderDSF200::TLinha kLinhaDSF200, kLinhaDSF203;

}  // namespace orvo::nfse
