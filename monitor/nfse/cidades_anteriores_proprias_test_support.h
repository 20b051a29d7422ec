// monitor/nfse/cidades_anteriores_proprias_test_support.h — rows of the older NFS-e component's
// cities in the local homologation service (cidades_anteriores_homologacao_test_support.h): the
// own layouts Equiplano, DSF, EL, IPM and CONAM, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_equiplano_test_support.h"
#include "monitor/nfse/cidade_anterior_ipm_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresProprias() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorEquiplano::Linha(),
      CidadeAnteriorIPM::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
