// reports/danfce_fortes_bench.cpp — the NFC-e receipt that prints at every sale: a 50-item
// receipt laid out and written as PDF in memory, in each item layout.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "reports/danfce_fortes.h"

namespace orvo::reports {
namespace {

nfe::TNFe Venda(int itens) {
  nfe::TNFe nota;
  nfe::PreencherNFeDeTeste(nota);
  nota.infNFe.ID = "NFe35240511222333000181650070000012341123456780";
  nota.Ide.modelo = 65;
  nota.Det[0]->Prod.xProd = "ARROZ BRANCO TIPO 1 PACOTE 5KG";
  for (int i = 1; i < itens; ++i) nfe::NovoItem(nota);
  nota.Det[3]->Prod.vDesc = rtl::Currency(1);
  nota.Total.ICMSTot.vProd = rtl::Currency(20.0 * itens);
  nota.Total.ICMSTot.vNF = nota.Total.ICMSTot.vProd;
  nfe::TpagCollectionItem& pag = *nota.pag.New();
  pag.tPag = nfe::TqzdFormaPagamento::fpDinheiro;
  pag.vPag = nota.Total.ICMSTot.vNF;
  nota.procNFe.cStat = 100;
  nota.procNFe.nProt = "135240000000001";
  nota.infNFeSupl.qrCode = "https://www.nfce.fazenda.sp.gov.br/qrcode?p=35240511222333000181650070000012341123456780|2|1|1|ABC";
  nota.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
  return nota;
}

// Layout 0: description and values on two lines (the default); 1: all on one fitted line;
// 2: the fitted description, then the values.
void BM_Receipt50ItemsToPdf(benchmark::State& state) {
  const nfe::TNFe nota = Venda(50);
  TOrvoNFeDANFCeFortes danfce;
  danfce.SetImprimeEmUmaLinha(state.range(0) == 1);
  danfce.SetImprimeEmDuasLinhas(state.range(0) == 2);
  for (auto _ : state) {
    std::string pdf;
    danfce.ImprimirDANFEPDF(pdf, &nota);
    benchmark::DoNotOptimize(pdf);
  }
}
BENCHMARK(BM_Receipt50ItemsToPdf)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::reports
