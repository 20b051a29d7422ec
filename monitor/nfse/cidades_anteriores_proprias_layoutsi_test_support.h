// monitor/nfse/cidades_anteriores_proprias_layoutsi_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layouts of e-Governe ISS and the others served from here, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_egoverne_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasLayoutsi() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorEGoverne::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
