// nfse/providers/bhiss/nfse_provider_bhiss.h — the BHISS provider (ABRASF 1.00 messages in the
// ABRASF 2.0x namespace, the batch carrying its version attribute) and its web-service client.
//
// The RPS, the batch, the unit batch and the cancellation are signed. The unit send
// (`meUnitario`) is BHISS's own "GerarNfseEnvio" around a "LoteRps" of up to three signed RPS,
// answered at once with the NFS-e; a signing failure there is "X801" and nothing is sent. The NFS-e
// query is BHISS's range query ("ConsultarNfseFaixaEnvio"), by number or range only.
//
// The client speaks SOAP 1.1, "text/xml": "ws:<Operation>Request" (the prefix bound to the BHISS
// namespace on the envelope) holding "nfseCabecMsg" and "nfseDadosMsg" in CDATA; the SOAP action the
// BHISS namespace + "/<Operation>"; the answer escaped in "outputXML".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/providers/bhiss/nfse_w_bhiss.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// BHISS's web-service namespace, also the base of its SOAP actions.
inline constexpr const char* kBHISSNameSpace = "http://ws.bhiss.pbh.gov.br";

// Its settings, the writer's options and the client table are its row (nfse_provider_bhiss.cpp);
// the provider keeps the unit batch and the range query.
using TOrvoNFSeXWebserviceBHISS = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderBHISS : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_BHISS, TNFSeR_BHISS> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The unit batch in `meUnitario`; the layout's batch otherwise.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The unit batch's reply in `meUnitario` (both message lists, an exact repetition read once; the
  // NFS-e kept in their notes); the layout's reading otherwise.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // The range query: "X001" for a kind other than by number or range, "X105" without a first
  // number; "NumeroNfseFinal" only with a last number.
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
};

extern const TOrvoNFSeProviderBHISS::TLinha kLinhaBHISS;

}  // namespace orvo::nfse
