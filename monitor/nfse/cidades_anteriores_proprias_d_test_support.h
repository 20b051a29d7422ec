// monitor/nfse/cidades_anteriores_proprias_d_test_support.h — rows of the older NFS-e
// component's cities in the local homologation service (cidades_anteriores_homologacao_test_support.h):
// the own layouts Siat and CTA (DSF's family), EL, CONAM, e-Governe ISS and Giap, one line each.
#pragma once

#include <vector>

#include "monitor/nfse/cidade_anterior_conam_test_support.h"
#include "monitor/nfse/cidade_anterior_cta_test_support.h"
#include "monitor/nfse/cidade_anterior_egoverne_test_support.h"
#include "monitor/nfse/cidade_anterior_el_test_support.h"
#include "monitor/nfse/cidade_anterior_giap_test_support.h"
#include "monitor/nfse/cidade_anterior_siat_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnterioresPropriasD() {
  static const std::vector<LinhaCidadeAnterior> linhas = {
      CidadeAnteriorSiat::Linha(),
      CidadeAnteriorEL::Linha(),
      CidadeAnteriorConam::Linha(),
      CidadeAnteriorEGoverne::Linha(),
      CidadeAnteriorGiap::Linha(),
      CidadeAnteriorCTA::Linha(),
  };
  return linhas;
}

}  // namespace orvo::monitor::teste
