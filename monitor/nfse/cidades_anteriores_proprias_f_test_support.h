// monitor/nfse/cidades_anteriores_proprias_f_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layouts WebFisco and GeisWeb, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_geisweb_test_support.h"
#include "monitor/nfse/cidade_anterior_webfisco_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasF() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorWebFisco::Linha(),
      CidadeAnteriorGeisWeb::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
