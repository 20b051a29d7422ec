// nfse/providers/tiplan/nfse_provider_tiplan.h — the Tiplan provider on its ABRASF layouts.
//
// 1.00: asynchronous batches, situation and batch queries, queries by RPS and of NFS-e, and the
// cancellation, each as "<Operation>Request" declaring Tiplan's service namespace as its default,
// the message escaped in "inputXML" (no header), the SOAP action that namespace + the operation,
// the answer under "outputXML". The batch is signed; the item of the service list goes without
// its dot.
//
// 2.03: the layout's ten operations as "nfse:<Operation>Request" (the ABRASF service namespace on
// the envelope), header and message escaped in "nfseCabecMsg" and "nfseDadosMsg". The RPS declares
// the ABRASF schema namespace on its declaration; "CodigoNbs" (its digits) follows
// "CodigoTributacaoMunicipio"; an "IBSCBS" group follows "InfAdicional" when the note names the
// IBS/CBS recipient or classification; "Valores" ends with the PIS/COFINS situation and both rates
// for a situation that is taxed (not 00, 08 or 09).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf1_inputxml.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Tiplan's service namespace (the base of its 1.00 SOAP actions).
inline constexpr const char* kNameSpaceServicoTiplan = "http://www.nfe.com.br/";
// The ABRASF schema namespace the 2.03 declaration carries.
inline constexpr const char* kNameSpaceEsquemaTiplan203 = "http://www.abrasf.org.br/nfse.xsd";

// ---- 1.00 ---------------------------------------------------------------------------------------

// The writer's options are the row's.
using TNFSeW_Tiplan = TNFSeW_ABRASFv1;

using TNFSeR_Tiplan = TNFSeR_ABRASFv1;

const TTabelaCliente& TabelaTiplan(TOrvoNFSeX& AOwner);
using TOrvoNFSeXWebserviceTiplan = TOrvoNFSeXWebserviceInputXml<&TabelaTiplan>;

// A row of its family: its settings, writer options and client are the row's (nfse_provider_tiplan.cpp).
using TOrvoNFSeProviderTiplan = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Tiplan, TNFSeR_Tiplan>;
extern const TOrvoNFSeProviderTiplan::TLinha kLinhaTiplan;

// ---- 2.03 ---------------------------------------------------------------------------------------

// The family's writer with the row's options: "CodigoNbs" after the municipal tax code, the
// declaration in the city's schema namespace, and "IBSCBS" after "InfAdicional".
using TNFSeW_Tiplan203 = TNFSeW_ABRASFv2;
void AjustarEscritaTiplan203(TNFSeW_ABRASFv2& w);

using TNFSeR_Tiplan203 = TNFSeR_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceTiplan203 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_tiplan.cpp).
using TOrvoNFSeProviderTiplan203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Tiplan203, TNFSeR_Tiplan203>;
extern const TOrvoNFSeProviderTiplan203::TLinha kLinhaTiplan203;

}  // namespace orvo::nfse
