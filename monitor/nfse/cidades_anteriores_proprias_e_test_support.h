// monitor/nfse/cidades_anteriores_proprias_e_test_support.h — rows of the older NFS-e component's
// cities in the local homologation service (cidades_anteriores_homologacao_test_support.h): the own
// layouts Infisc 1.00 and 1.1, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_infisc_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasE() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorInfisc::Linha(),
      CidadeAnteriorInfisc11::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
