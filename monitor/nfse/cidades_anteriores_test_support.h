// monitor/nfse/cidades_anteriores_test_support.h — the table of the older NFS-e component's cities
// in the local homologation service: Palmas on WebISS 2.02 first, then the rows of the own layouts,
// each row one line of its list (cidades_anteriores_proprias_test_support.h,
// cidades_anteriores_proprias_b_test_support.h, cidades_anteriores_proprias_agili_test_support.h,
// cidades_anteriores_proprias_c_test_support.h, cidades_anteriores_proprias_d_test_support.h,
// cidades_anteriores_proprias_e_test_support.h to cidades_anteriores_proprias_i_test_support.h,
// cidades_anteriores_proprias_lencois_test_support.h).
#pragma once

#include <string>
#include <vector>

#include "monitor/nfse/cidade_anterior_homologacao_test_support.h"
#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_agili_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_c_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_d_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_e_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_f_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_g_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_h_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_i_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_lencois_test_support.h"
#include "monitor/nfse/cidades_anteriores_proprias_test_support.h"

namespace orvo::monitor::teste {

inline const std::vector<LinhaCidadeAnterior>& LinhasCidadesAnteriores() {
  static const std::vector<LinhaCidadeAnterior> linhas = [] {
    std::vector<LinhaCidadeAnterior> todas = {CidadeAnteriorDeTeste::Linha()};
    for (const auto* lista : {&LinhasCidadesAnterioresProprias(), &LinhasCidadesAnterioresPropriasB(),
                              &LinhasCidadesAnterioresPropriasAgili(), &LinhasCidadesAnterioresPropriasC(),
                              &LinhasCidadesAnterioresPropriasD(), &LinhasCidadesAnterioresPropriasF(),
                              &LinhasCidadesAnterioresPropriasG(),
                              &LinhasCidadesAnterioresPropriasE(),
                              &LinhasCidadesAnterioresPropriasH(), &LinhasCidadesAnterioresPropriasI(),
                              &LinhasCidadesAnterioresPropriasLencois()})
      todas.insert(todas.end(), lista->begin(), lista->end());
    return todas;
  }();
  return linhas;
}

// The row of that municipality; none when the service serves no older-component city there.
inline const LinhaCidadeAnterior* CidadeAnteriorDoMunicipio(const std::string& municipio) {
  for (const LinhaCidadeAnterior& l : LinhasCidadesAnteriores())
    if (l.municipio == municipio) return &l;
  return nullptr;
}

}  // namespace orvo::monitor::teste
