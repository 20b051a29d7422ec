// Reading a road CT-e that carries 1,000 NF-e keys, each with a sealed transport unit, from its
// INI text: about 3,000 sections, each unit and seal family looked up by name.
#include <benchmark/benchmark.h>

#include <string>

#include "cte/ini/cte_ini_formulario.h"
#include "cte/ini/cte_ini_reader.h"
#include "cte/model/cte_classes.h"

namespace {

using namespace orvo;
using namespace orvo::cte;

std::string Formulario(int chaves) {
  std::string ini =
      "[infCTe]\nversao=4.00\n[ide]\ncCT=74640125\nCFOP=6353\nnatOp=FRETE\nmod=57\nserie=1\nnCT=781\n"
      "dhEmi=08/02/2021 03:00:00\ntpCTe=0\nmodal=01\ncMunIni=2408003\nUFIni=RN\ncMunFim=1100304\nUFFim=RO\n"
      "[toma3]\ntoma=3\n[emit]\nCNPJ=31626841000132\nxNome=TRANSPORTADORA\nUF=RN\n[rem]\nCNPJCPF=31626841000132\n"
      "xNome=REMETENTE\n[Dest]\nCNPJCPF=01318353000105\nxNome=DESTINATARIO\n[vPrest]\nvTPrest=1500\nvRec=1500\n"
      "[ICMS00]\nCST=00\nvBC=1500\npICMS=12\nvICMS=180\n[infCarga]\nvCarga=25000\nproPred=MOVEIS\n"
      "[infQ001]\ncUnid=01\ntpMed=PESO\nqCarga=1200\n[Rodo]\nRNTRC=12345678\n";
  for (int i = 1; i <= chaves; ++i) {
    const std::string n = NumeroDaSecaoInfNFe(i);
    ini += "[infNFe" + n + "]\nchave=2421023162684100013255001" + NumeroDaSecao(i, 9) + "1746401250\n";
    ini += "[infUnidTransp" + n + "001]\ntpUnidTransp=2\nidUnidTransp=ABC1234\nqtdRat=1,5\n";
    ini += "[lacUnidTransp" + n + "001001]\nnLacre=L" + n + "\n";
  }
  return ini;
}

void BM_CTe1000NFeLerIni(benchmark::State& state) {
  const int chaves = 1000;
  const std::string ini = Formulario(chaves);
  for (auto _ : state) {
    TCTe cte;
    TCTeIniReader leitor(&cte);
    leitor.VersaoDF = TVersaoCTe::ve400;
    leitor.LerIni(ini);
    if (cte.infCTeNorm.infDoc.infNFe.Count() != chaves) state.SkipWithError("the text did not give every key");
    benchmark::DoNotOptimize(cte.infCTeNorm.infDoc.infNFe.Count());
  }
  state.SetItemsProcessed(state.iterations() * chaves);
}

BENCHMARK(BM_CTe1000NFeLerIni)->Unit(benchmark::kMillisecond);

}  // namespace
