// nfse/providers/nfse_servico_abrasf1.h — for the ABRASF 1.00 members whose "Servico" group adds
// elements among the layout's own: the layout's elements from the item code to the description,
// written by the writer's options, with a member's elements after the item code.
#pragma once
#include <vector>

#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeW_ServicoAbrasf1 : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

 protected:
  // "ItemListaServico", the elements AAposItem, "CodigoCnae", "CodigoTributacaoMunicipio" and
  // "Discriminacao" into ANo.
  void GravarItemAteDiscriminacao(dfe::TOrvoXmlNode& ANo, std::vector<TNode> AAposItem);
};

}  // namespace orvo::nfse
