// monitor/nfse/cidades_anteriores_proprias_layoutse_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the DSF family's Siat, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_siat_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasLayoutse() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorSiat::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
