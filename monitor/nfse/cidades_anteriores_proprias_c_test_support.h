// monitor/nfse/cidades_anteriores_proprias_c_test_support.h — rows of the older NFS-e component's
// cities in the local homologation service (cidades_anteriores_homologacao_test_support.h): the
// own layouts DSF, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_dsf_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasC() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorDSF::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
