// nfse/providers/isscampinas/nfse_w_isscampinas.cpp — ISSCampinas's deduction texts.
#include "nfse/providers/isscampinas/nfse_w_isscampinas.h"

namespace orvo::nfse {

std::string TNFSeW_ISSCampinas::TextoTipoDeducao(TTipoDeducao ATipo) {
  switch (ATipo) {
    case TTipoDeducao::tdMateriais: return "Despesas com Materiais";
    case TTipoDeducao::tdSubEmpreitada: return "Despesas com Subempreitada";
    case TTipoDeducao::tdValor: return "Deducao de Valor";
    case TTipoDeducao::tdVeiculacao: return "Servicos de Veiculacao e Divulgacao";
    default: return "";
  }
}

}  // namespace orvo::nfse
