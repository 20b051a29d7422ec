// nfse/providers/tecnos/nfse_w_tecnos.h — the Tecnos RPS writer: the ABRASF 2.0x declaration of
// service wrapped in Tecnos's extra "tcDeclaracaoPrestacaoServico" level (the element the RPS
// signature covers), and the declaration's Id made of the provider's document and the RPS number.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeW_Tecnos201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Tecnos201"; }

  // "1" + the provider's CPF/CNPJ digits + the RPS number's digits zero-padded to 16 (a longer
  // number cut to its first 16).
  void DefinirIdDeclaracao() override;
  // "tcDeclaracaoPrestacaoServico" holding the declaration.
  TNode GravarInfDeclaracaoPrestacaoServico() override;
};

}  // namespace orvo::nfse
