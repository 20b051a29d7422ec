// nfse/providers/iibrasil/nfse_w_iibrasil.h — the iiBrasil RPS writer (ABRASF 2.04): its own
// services and values groups carrying the CBS and IBS amounts and rates, the hotel rooms, and the
// RPS Id without the base's "_" separator.
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The family's writer with iiBrasil's options: rates with two decimals, the taker as
// "TomadorServico", the second places of the description and city always, the country,
// enforceability, special regime, Simples, incentive and the first places never. "Servico" with
// the national tax code after the municipal one and no enforceability, national service code,
// other information or item list; "Valores" with every amount but ValorServicos only when not
// zero, the CBS and IBS amounts and rates among them. The RPS Id is "Rps" + the RPS number's
// digits + the series; "Quartos" holds one "Quarto" per room (nothing without rooms; from the
// 1000th on the occurrence alert is registered as well).
void AjustarEscritaiiBrasil204(TNFSeW_ABRASFv2& w);
using TNFSeW_iiBrasil204 = TEscritorAjustado<TNFSeW_ABRASFv2, &AjustarEscritaiiBrasil204>;

// The family's reader with the INI form's hotel rooms after its services: "Quartos001",
// "Quartos002"... in order, up to the first section whose CodigoInternoQuarto is missing, empty or
// "FIM".
void AjustarLeituraiiBrasil204(TNFSeR_ABRASFv2& ALeitor);
void LerSecaoQuartosiiBrasil(TNFSeR_ABRASFv2& ALeitor, const rtl::TMemIniFile& AINIRec);

// The reader by its name: the family's with the edits above (the provider makes it so).
class TNFSeR_iiBrasil204 : public TNFSeR_ABRASFv2 {
 public:
  explicit TNFSeR_iiBrasil204(IOrvoNFSeXProvider& AOwner) : TNFSeR_ABRASFv2(AOwner) { AjustarLeituraiiBrasil204(*this); }
  void LerSecaoQuartos(const rtl::TMemIniFile& AINIRec) { LerSecaoQuartosiiBrasil(*this, AINIRec); }
};

}  // namespace orvo::nfse
