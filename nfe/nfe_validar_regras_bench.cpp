// Every business rule over an NF-e of 990 items (the most the layout takes), one without
// findings and one whose every item has a finding.
#include <benchmark/benchmark.h>

#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_validar_regras.h"
#include "nfe/nfe_validar_regras_test_support.h"

namespace {

using namespace orvo;
using namespace orvo::nfe;

constexpr int kItens = 990;

// The test NF-e with 990 equal items and totals that match them.
void NFe990Itens(TNFe& nfe) {
  NFeSemErros(nfe);
  for (int i = 1; i < kItens; ++i) NovoItem(nfe);
  TICMSTot& t = nfe.Total.ICMSTot;
  t.vBC = Currency(20 * kItens);
  t.vICMS = Currency(3.6 * kItens);
  t.vProd = Currency(20 * kItens);
  t.vPIS = Currency(0.33 * kItens);
  t.vCOFINS = Currency(1.52 * kItens);
  t.vTotTrib = Currency(5.45 * kItens);
  t.vNF = Currency(20 * kItens);
  nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = nfe.Cobr.Dup[0]->vDup = nfe.pag[0]->vPag = t.vNF;
}

void Validar(benchmark::State& state, bool comAchados) {
  TNFe nfe;
  NFe990Itens(nfe);
  if (comAchados)
    for (TDetCollectionItem* item : nfe.Det) item->Prod.NCM = "6109";
  TNFeValidarRegras v = ValidadorDeTeste(nfe);
  const rtl::TDateTime agora = RecebimentoDeTeste();
  if (v.Validar(agora) == comAchados) state.SkipWithError("the document does not have the findings it should");
  for (auto _ : state) benchmark::DoNotOptimize(v.Validar(agora));
  state.SetItemsProcessed(state.iterations() * kItens);
}

void BM_NFe990ItensValidarRegras(benchmark::State& state) { Validar(state, false); }
void BM_NFe990ItensValidarRegrasComAchados(benchmark::State& state) { Validar(state, true); }

BENCHMARK(BM_NFe990ItensValidarRegras)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NFe990ItensValidarRegrasComAchados)->Unit(benchmark::kMicrosecond);

}  // namespace
