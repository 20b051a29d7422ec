// Writing a road CT-e that carries 1,000 NF-e keys, each with a sealed transport unit, as INI
// text: about 3,000 sections, each unit section tested for an earlier namesake.
#include <benchmark/benchmark.h>

#include <string>

#include "cte/ini/cte_ini_formulario.h"
#include "cte/ini/cte_ini_writer.h"
#include "cte/model/cte_classes.h"

namespace {

using namespace orvo;
using namespace orvo::cte;

void Preencher(TCTe& cte, int chaves) {
  cte.infCTe.Id = "CTe24210231626841000132570010000007811746401259";
  cte.infCTe.versao = 4.0;
  cte.ide.modelo = 57;
  cte.ide.nCT = 781;
  cte.ide.natOp = "FRETE";
  cte.emit.CNPJ = "31626841000132";
  cte.emit.xNome = "TRANSPORTADORA";
  cte.rem.xNome = "REMETENTE";
  cte.dest.xNome = "DESTINATARIO";
  cte.vPrest.vTPrest = rtl::Currency(1500);
  cte.imp.ICMS.ICMS00.CST = TCSTIcms::cst00;
  cte.infCTeNorm.infCarga.vCarga = rtl::Currency(25000);
  cte.infCTeNorm.rodo.RNTRC = "12345678";
  for (int i = 1; i <= chaves; ++i) {
    TInfNFeCollectionItem& nfe = *cte.infCTeNorm.infDoc.infNFe.New();
    nfe.chave = "2421023162684100013255001" + NumeroDaSecao(i, 9) + "1746401250";
    TinfUnidTranspCollectionItem& u = *nfe.infUnidTransp.New();
    u.idUnidTransp = "ABC1234";
    u.qtdRat = 1.5;
    u.lacUnidTransp.New()->nLacre = "L" + NumeroDaSecao(i);
  }
}

void BM_CTe1000NFeGravarIni(benchmark::State& state) {
  TCTe cte;
  Preencher(cte, 1000);
  TCTeIniWriter writer(&cte);
  for (auto _ : state) {
    const std::string texto = writer.GravarIni();
    if (texto.find("[infNFe1000]") == std::string::npos) state.SkipWithError("the text lacks the last key");
    benchmark::DoNotOptimize(texto.size());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_CTe1000NFeGravarIni)->Unit(benchmark::kMillisecond);

}  // namespace
