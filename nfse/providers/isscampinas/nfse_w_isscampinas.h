// nfse/providers/isscampinas/nfse_w_isscampinas.h — the ISSCampinas RPS: the ISSDSF "RPS" without
// the service code and with the city's five deduction texts.
#pragma once
#include <string>

#include "nfse/providers/issdsf/nfse_w_issdsf.h"

namespace orvo::nfse {

class TNFSeW_ISSCampinas : public TNFSeW_ISSDSF {
 public:
  using TNFSeW_ISSDSF::TNFSeW_ISSDSF;

 protected:
  // "Despesas com Materiais", "Despesas com Subempreitada", "Deducao de Valor" (tdValor),
  // "Servicos de Veiculacao e Divulgacao"; empty for any other type.
  std::string TextoTipoDeducao(TTipoDeducao ATipo) override;
  bool GravaCodigoServico() const override { return false; }
};

}  // namespace orvo::nfse
