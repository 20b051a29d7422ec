// monitor/nfse/cidades_anteriores_proprias_i_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layout Governa, one line.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_governa_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasI() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorGoverna::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
