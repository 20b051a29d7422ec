// nfse/providers/speedgov/nfse_w_speedgov.h — the SpeedGov RPS writer on ABRASF 1.00: the layout's
// RPS with the item code as the note holds it, followed inside "InfRps" by SpeedGov's groups for
// the national DPS data ("DadosDPS"), the IBS/CBS control ("ControleIBSCBS"), the IBS/CBS values
// and totals ("IBSCBS") and the competence date; its own "Servico" (NBS code, service description
// and the taxpayer's internal code after the municipality; no complementary information, no item
// list); the PIS/COFINS and the tax totals after "Valores"; the recipient ("Destinatario") in the
// layout's place after the intermediary, written once.
//
// Each group is a table of (element, kind, length, presence, value) kept as data.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

// The layout's set-up edited for SpeedGov, as the row's options of the family's writer: the item
// code written as the note holds it and the layout's lists edited: "InfRps" closed by "DadosDPS"
// (with a place of issue), "ControleIBSCBS" (with an operation indicator), "IBSCBS" (with a place
// of incidence) and "DataCompetencia" (with a competence), "Destinatario" of the recipient with a
// name (the address block only with a city or country name); "Servico" without complementary
// information and items, closed by "cNBS", "xDescServ" and "cIntContrib"; "Valores" closed by the
// PIS/COFINS elements (with a PIS situation or a rate) and "pTotTribFed", "pTotTribEst",
// "pTotTribMun" (each only when not zero).
void AjustarEscritaSpeedGov(TNFSeW_ABRASFv1& AEscritor);
using TNFSeW_SpeedGov = TNFSeW_ABRASFv1;

}  // namespace orvo::nfse
