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

class TNFSeW_SpeedGov : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

  // The layout's set-up, then the item code written as the note holds it and the layout's lists
  // edited: "InfRps" closed by "DadosDPS" (with a place of issue), "ControleIBSCBS" (with an
  // operation indicator), "IBSCBS" (with a place of incidence) and "DataCompetencia" (with a
  // competence); "Servico" without complementary information and items, closed by "cNBS",
  // "xDescServ" and "cIntContrib"; "Valores" closed by the PIS/COFINS elements (with a PIS
  // situation or a rate) and "pTotTribFed", "pTotTribEst", "pTotTribMun" (each only when not zero).
  void AjustarOpcoesGravacao() override;
  // "Destinatario" of the recipient with a name (the address block only with a city or country
  // name); nothing without a name.
  TNode GravarDestinatario() override;

  // The IBS total: the state IBS plus the municipal IBS.
  static double IBSValorTotal(const TNFSe& ANota);
  // "DhEmi": the issue date-time and the offset of the prestador's state at that date.
  static std::string DhEmiSpeedGov(const TNFSe& ANota);
};

}  // namespace orvo::nfse
