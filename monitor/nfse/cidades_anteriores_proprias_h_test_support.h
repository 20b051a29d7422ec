// monitor/nfse/cidades_anteriores_proprias_h_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layouts SigISS and NotaBlu, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_sigiss_test_support.h"
#include "monitor/nfse/cidade_sao_paulo_homologacao_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasH() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorSigIss::Linha(),
      CidadeNotaBluDeTeste::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
