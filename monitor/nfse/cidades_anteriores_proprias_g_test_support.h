// monitor/nfse/cidades_anteriores_proprias_g_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layout Assessor Público, one line.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_assessorpublico_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasG() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorAssessorPublico::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
