// nfse/providers/fisco/nfse_w_fisco.h — the Fisco RPS writer and reader (ABRASF 2.03).
//
// The writer is the ABRASF 2.0x one with the description and the municipality of the service at
// their second places and the rates with two decimals. The reader takes the dates of Fisco's
// replies as DD/MM/YYYY (an empty date reads as 0).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

using TNFSeW_Fisco203 = TNFSeW_ABRASFv2;
// Fisco's options, set after the layout's (the writer options of its row).
void AjustarEscritaFisco203(TNFSeW_ABRASFv2& AEscritor);

class TNFSeR_Fisco203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  rtl::TDateTime ExtrairDataHoraCancelamento(TNode ANode) override;
  rtl::TDateTime ExtrairDataHora(TNode ANode) override;
  rtl::TDateTime ExtrairDataEmissao(TNode ANode) override;
  rtl::TDateTime ExtrairDataEmissaoRps(TNode ANode) override;
  rtl::TDateTime ExtrairCompetencia(TNode ANode) override;

 private:
  // The child's text as a DD/MM/YYYY date; 0 when empty or absent.
  rtl::TDateTime DataFisco(TNode ANode, std::string_view ANome);
};

}  // namespace orvo::nfse
