// monitor/nfse/cidades_anteriores_proprias_lencois_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layout Lencois, one line.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_lencois_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasLencois() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorLencois::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
