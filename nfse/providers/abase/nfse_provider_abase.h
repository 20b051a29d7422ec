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
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// ABase's schema and service namespaces.
inline constexpr const char* kNameSpaceEsquemaABase = "http://nfse.abase.com.br/nfse.xsd";
inline constexpr const char* kNameSpaceServicoABase = "http://nfse.abase.com.br/NFSeWS";

class TNFSeW_ABase201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_ABase201"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_ABase201 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceABase201 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceABase201(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                               const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderABase201
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ABase201, TNFSeR_ABase201,
                                TOrvoNFSeXWebserviceABase201> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
};

}  // namespace orvo::nfse
