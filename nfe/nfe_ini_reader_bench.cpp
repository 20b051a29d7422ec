// The INI form read into the model, as every NF-e creation command does: an NF-e of 990
// items with about 30 sections each (the item, its product groups and its taxes, with the
// reform groups), and an NFC-e of 10 items.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_ini_reader.h"

namespace {

using namespace orvo;
using namespace orvo::nfe;

// The sections of one item: the item, 9 product-group sections, 20 tax sections.
std::string SecoesDoItem(int item) {
  char n[8];
  std::snprintf(n, sizeof n, "%03d", item);
  const std::string i(n);
  return "[Produto" + i + "]\ncProd=" + std::to_string(item) +
         "\ncEAN=SEM GTIN\nxProd=PRODUTO DE TESTE\nNCM=61091000\nCFOP=5102\nuCom=UN\nqCom=2\nvUnCom=10\nvProd=20\n"
         "cEANTrib=SEM GTIN\nindTot=1\nvTotTrib=5,45\n" +
         "[gCred" + i + "1]\ncCredPresumido=SP000001\npCredPresumido=1\nvCredPresumido=0,2\n" +
         "[NVE" + i + "001]\nNVE=AA0001\n" + "[rastro" + i + "001]\nnLote=L1\nqLote=2\ndFab=01/01/2025\ndVal=01/01/2026\n" +
         "[DI" + i + "001]\nnDi=123\ndDi=01/02/2025\nxLocDesemb=SANTOS\nUFDesemb=SP\ndDesemb=02/02/2025\ntpViaTransp=1\n" +
         "[LADI" + i + "001001]\nnAdicao=1\ncFabricante=F1\n" + "[detExport" + i + "001]\nnDraw=12345678901\n" +
         "[Medicamento" + i + "001]\ncProdANVISA=1234567890123\nvPMC=9,9\n" + "[Arma" + i + "001]\nnSerie=S1\ntpArma=0\n" +
         "[obsContItem" + i + "]\nxCampo=C\nxTexto=T\n" +
         "[ICMS" + i + "]\norig=0\nCST=00\nmodBC=3\nvBC=20\npICMS=18\nvICMS=3,60\n" +
         "[ICMSUFDest" + i + "]\nvBCUFDest=20\npICMSInter=12\n" + "[IPI" + i + "]\nCST=50\ncEnq=999\nvBC=20\npIPI=5\nvIPI=1\n" +
         "[II" + i + "]\nvBC=20\nvII=1\n" + "[PIS" + i + "]\nCST=01\nvBC=20\npPIS=1,65\nvPIS=0,33\n" +
         "[PISST" + i + "]\nvBC=20\npPis=1\nvPIS=0,2\n" + "[COFINS" + i + "]\nCST=01\nvBC=20\npCOFINS=7,6\nvCOFINS=1,52\n" +
         "[COFINSST" + i + "]\nvBC=20\npCOFINS=1\nvCOFINS=0,2\n" + "[IS" + i + "]\nCSTIS=000\nvBCIS=20\npIS=1\nvIS=0,2\n" +
         "[IBSCBS" + i + "]\nCST=000\ncClassTrib=000001\n" + "[gIBSCBS" + i + "]\nvBC=20\nvIBS=0,02\n" +
         "[gIBSUF" + i + "]\npIBSUF=0,1\nvIBSUF=0,02\n" + "[gIBSMun" + i + "]\npIBSMun=0\nvIBSMun=0\n" +
         "[gCBS" + i + "]\npCBS=0,9\nvCBS=0,18\n" + "[gTribRegular" + i + "]\nCSTReg=000\ncClassTribReg=000001\n" +
         "[gTribCompraGov" + i + "]\npAliqCBS=0,9\n" + "[gTransfCred" + i + "]\nvIBS=0\nvCBS=0\n" +
         "[gEstornoCred" + i + "]\nvIBSEstCred=0\n" + "[gCredPresOper" + i + "]\nvBCCredPres=20\ncCredPres=01\n" +
         "[gIBSCredPres" + i + "]\npCredPres=1\nvCredPres=0,2\n";
}

std::string Formulario(int itens, int modelo) {
  std::string ini = "[Identificacao]\nnatOp=VENDA\nmod=" + std::to_string(modelo) +
                    "\nnNF=1\ndhEmi=10/03/2025 09:30:00\n[Emitente]\nCNPJ=11222333000181\nxNome=EMPRESA\nUF=SP\n"
                    "cMun=3550308\n[Destinatario]\nCPF=12345678909\nxNome=CLIENTE\n";
  for (int i = 1; i <= itens; ++i) ini += SecoesDoItem(i);
  ini += "[Total]\nvProd=20\nvNF=20\n[Transportador]\nmodFrete=9\n[pag001]\ntpag=01\nvPag=20\n";
  return ini;
}

void Ler(benchmark::State& state, int itens, int modelo) {
  const std::string ini = Formulario(itens, modelo);
  for (auto _ : state) {
    TNFe nfe;
    TNFeIniReader leitor(&nfe);
    leitor.LerIni(ini);
    if (nfe.Det.Count() != itens) state.SkipWithError("the form did not give every item");
    benchmark::DoNotOptimize(nfe.Det.Count());
  }
  state.SetItemsProcessed(state.iterations() * itens);
}

void BM_NFe990ItensLerIni(benchmark::State& state) { Ler(state, 990, 55); }
void BM_NFCe10ItensLerIni(benchmark::State& state) { Ler(state, 10, 65); }

BENCHMARK(BM_NFe990ItensLerIni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NFCe10ItensLerIni)->Unit(benchmark::kMicrosecond);

}  // namespace
