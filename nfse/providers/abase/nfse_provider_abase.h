// nfse/providers/abase/nfse_provider_abase.h — the ABase provider on ABRASF 2.01 (own-API switch
// off, any version).
//
// Asynchronous batches on four operations (send batch, query batch, query by RPS, cancel). Each
// goes as "nfs:<operation>" declaring "nfs" itself (ABase's service namespace), the header and the
// message escaped inside "nfs:nfseCabecMsg" and "nfs:nfseDadosMsg", the SOAP action that namespace
// + "/" + the operation; the answer lies under "<operation>Result". The RPS, the batch and the
// cancellation are signed; the RPS writes "OutrasInformacoes" when the note has a text. The query
// by RPS reads the note under "ListaNfse" or directly under the root, finds its note by NFS-e
// number, else by RPS number.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// ABase's schema and service namespaces.
inline constexpr const char* kNameSpaceEsquemaABase = "http://nfse.abase.com.br/nfse.xsd";
inline constexpr const char* kNameSpaceServicoABase = "http://nfse.abase.com.br/NFSeWS";

// 2.01's settings and its writer's options are its row (nfse_provider_abase.cpp); the provider
// keeps its reader of the query by RPS and its client of ABase's calls.
using TNFSeW_ABase201 = TNFSeW_ABRASFv2;
using TNFSeR_ABase201 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceABase201 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

class TOrvoNFSeProviderABase201
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABase201, TNFSeR_ABase201> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
};
extern const TOrvoNFSeProviderABase201::TLinha kLinhaABase201;

}  // namespace orvo::nfse
