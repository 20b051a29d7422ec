// nfse/providers/issfortaleza/nfse_provider_issfortaleza.h — the ISSFortaleza provider (ABRASF 1.00
// in the v03 namespaces it shares with Ginfes) and its web-service client.
//
// Every message is signed, the fixed "ns2:cabecalho" header (version 3) goes with every call but
// the cancellation. The client speaks SOAP 1.1, "text/xml", with an empty SOAP action; each
// operation element ("ns1:RecepcionarLoteRpsV4"...) declares "ns1", the same in both environments,
// and holds "Cabecalho" (the header) and the message child named after the message, both escaped.
// The unit send is not offered.
//
// The cancellation is Fortaleza's own: "CancelarNfseEnvio" with the issuer ("Prestador", signed
// with a reference to the whole document, since it carries no Id) and the NFS-e number; the reply
// confirms it only with "Sucesso" true.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/providers/issfortaleza/nfse_r_issfortaleza.h"
#include "nfse/providers/issfortaleza/nfse_w_issfortaleza.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The namespace "ns1" of the operation elements, the same in production and homologation.
inline constexpr const char* kNameSpaceServicoFortaleza = "http://iss.fortaleza.ce.gov.br";

// A row of the ABRASF 1.00 family (its settings and its client table in
// nfse_provider_issfortaleza.cpp) with its own writer, reader and cancellation.
class TOrvoNFSeProviderISSFortaleza
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSFortaleza, TNFSeR_ISSFortaleza> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // "X108" without the NFS-e number (nothing built); otherwise "CancelarNfseEnvio" with the issuer
  // and the number.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "X201" for an empty reply; the messages; "Sucesso" and "DataHora" of the root; "X204" unless
  // "Sucesso" says true.
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};
extern const TOrvoNFSeProviderISSFortaleza::TLinha kLinhaISSFortaleza;

// The client of the row's table, made at a given address.
using TOrvoNFSeXWebserviceISSFortaleza = TClienteDaLinha<kLinhaISSFortaleza>;

}  // namespace orvo::nfse
