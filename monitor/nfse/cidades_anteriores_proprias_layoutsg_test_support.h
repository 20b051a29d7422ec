// monitor/nfse/cidades_anteriores_proprias_layoutsg_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layout of CONAM, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_conam_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasLayoutsg() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorConam::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
