// nfse/providers/megasoft/nfse_provider_megasoft.h — the MegaSoft provider (data version 1.00 on
// the ABRASF 2.0x service shape).
//
// Unit sends and the NFS-e query by RPS only: every other service is marked "***" and refused by
// the schema check before anything is sent. The messages go in MegaSoft's own schema namespace,
// the header carrying it and the version "1.00"; both services validate against "nfse_v01.xsd".
// Each operation is "ws:<operation>Request" with the header and the message escaped, "xmlns:ws"
// MegaSoft's service namespace on the envelope, the action that namespace + "/" + the operation;
// the answer lies under "outputXML". The query by RPS carries the RPS number only (series and type
// taken out). The RPS is written with dates and times, a reduced service group, no contact and no
// status.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// MegaSoft's schema namespace (the messages') and its service namespace (the operations').
inline constexpr const char* kNameSpaceMegaSoft = "http://megasoftarrecadanet.com.br/xsd/nfse_v01.xsd";
inline constexpr const char* kNameSpaceServicoMegaSoft = "http://ws.megasoftarrecadanet.com.br";

// The writer's options are the row's: its "Servico" holds the values, "IssRetido",
// "CodigoMunicipio", "CodigoTributacaoMunicipio" (when set), "Discriminacao" and "InfAdicional"
// (when set) only. No taker contact and no RPS status.
using TNFSeW_MegaSoft200 = TNFSeW_ABRASFv2;

using TOrvoNFSeXWebserviceMegaSoft200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

class TOrvoNFSeProviderMegaSoft200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_MegaSoft200, TNFSeR_ABRASFv2> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;
  // The query by RPS loses its series and type (from "<Serie>" up to "</IdentificacaoRps>")
  // before it is checked and sent; every other request passes unchanged.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
};
extern const TOrvoNFSeProviderMegaSoft200::TLinha kLinhaMegaSoft200;

}  // namespace orvo::nfse
