// nfse/providers/govdigital/nfse_provider_govdigital.h — the GovDigital providers (ABRASF 2.00 and
// 2.01 under the single ABRASF namespace), their RPS writers and web-service client.
//
// The RPS adds at the end of "Servico" the NBS code, the operation indicator and the regular tax
// class, and at the end of "Valores" the PIS/COFINS situation ("CST") with its withholding kind;
// 2.01 also writes the event activity after "IncentivoFiscal". The place and country of the
// service go only as the ABRASF "CodigoMunicipio" and "CodigoPais" (GovDigital's schemas have no
// "MunicipioPrestacao" nor "PaisPrestacao"). The cancellation sends its code as "CodigoCancelamento", as GovDigital's
// schemas take it; 2.01 requires the reason text "XMotivo", 2.00 sends no reason (its published
// schema has none). Both versions keep the
// data version "2.00", send batches synchronously and sign the RPS, the batch, the unit send, the
// cancellation and the substitution. The client is the ABRASF 2.0x SOAP 1.1 one with its own
// reply clean-up: the entities are decoded before the line breaks and prefixes are cleaned, and the
// declaration is taken out last.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// 2.00's writer options (the row's, also 2.01's writer's): rates divided by 100 unless the Param
// "NaoDividir100" is there; the event activity after "IncentivoFiscal"; the layout's "CodigoNbs"
// left out ("CodigoNBS" closes "Servico" instead). "Servico" closed by "CodigoNBS", "CIndOp" and
// "CClassTribReg" (the last written only for a service in Brazil);
// "Valores" closed, when PIS or COFINS is charged, by "CST"
// and, for a situation other than 00, 08 and 09, "TpRetPisCofins".
using TNFSeW_GovDigital200 = TNFSeW_ABRASFv2;
void AjustarEscritaGovDigital200(TNFSeW_ABRASFv2& w);

// 2.01's writer options (the row's): 2.00's, and "AtvEvento" with the name and dates, then
// "IdAtvEv" or the event's address (then "EndExt" for an address with a state or province, else
// "Cep"); nothing without a name.
using TNFSeW_GovDigital201 = TNFSeW_ABRASFv2;
void AjustarEscritaGovDigital201(TNFSeW_ABRASFv2& w);

using TNFSeR_GovDigital200 = TNFSeR_ABRASFv2;
using TNFSeR_GovDigital201 = TNFSeR_ABRASFv2;

// The client's table and its request elements' declaration.
const TTabelaCliente& TabelaGovDigital(TOrvoNFSeX& AOwner);
std::string DeclaracaoGovDigital(TOrvoNFSeX& AOwner, TMetodo);
using TOrvoNFSeXWebserviceGovDigital200 = TClienteDaTabela<&TabelaGovDigital, &DeclaracaoGovDigital>;

using TOrvoNFSeXWebserviceGovDigital201 = TOrvoNFSeXWebserviceGovDigital200;

// Both versions are rows of the ABRASF 2.0x family (nfse_provider_govdigital.cpp): their settings,
// client and cancellation (the code as "CodigoCancelamento"; 2.01's required reason named
// "XMotivo", none in 2.00's); 2.00's writer options. 2.01 writes with its own writer (its row's
// CriarEscritor).
using TOrvoNFSeProviderGovDigital200 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_GovDigital200, TNFSeR_GovDigital200>;
using TOrvoNFSeProviderGovDigital201 = TOrvoNFSeProviderGovDigital200;

extern const TOrvoNFSeProviderGovDigital200::TLinha kLinhaGovDigital200, kLinhaGovDigital201;

}  // namespace orvo::nfse
