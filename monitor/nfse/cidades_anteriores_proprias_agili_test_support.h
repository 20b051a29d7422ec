// monitor/nfse/cidades_anteriores_proprias_agili_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layouts of Agili, Giap and the others served from here, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_agili_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasAgili() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorAgili::Linha(),
      CidadeAnteriorAgili2::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
