// The monitor's NF-e INI form read into the component's document, as every sale's creation
// command does: an NF-e of 990 items, each with its product, batch, ICMS, IPI, PIS, COFINS
// and IBS/CBS sections (every tenth a fuel item), and an NFC-e of 10 items.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "monitor/core/controles_configuracao.h"
#include "monitor/nfe/leitor_ini_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"

namespace {

using namespace orvo;

std::string SecoesDoItem(int item) {
  char n[8];
  std::snprintf(n, sizeof n, "%03d", item);
  const std::string i(n);
  std::string secoes = "[Produto" + i + "]\nCodigo=" + std::to_string(item) +
                       "\nEAN=SEM GTIN\nDescricao=PRODUTO DE TESTE\nNCM=61091000\nCFOP=5102\nUnidade=UN\n"
                       "Quantidade=2\nValorUnitario=10,00\nValorTotal=20,00\nvTotTrib=5,45\nnLote=L1\nqLote=2\n"
                       "dFab=01/01/2025\ndVal=01/01/2026\n" +
                       "[ICMS" + i + "]\nOrigem=0\nCST=00\nModalidade=3\nValorBase=20\nAliquota=18\nValor=3,60\n" +
                       "[IPI" + i + "]\nCST=50\nCodigoEnquadramento=999\nValorBase=20\nAliquota=5\nValor=1\n" +
                       "[PIS" + i + "]\nCST=01\nValorBase=20\nAliquota=1,65\nValor=0,33\n" +
                       "[COFINS" + i + "]\nCST=01\nValorBase=20\nAliquota=7,6\nValor=1,52\n" +
                       "[IBSCBS" + i + "]\nCST=200\ncClassTrib=000001\npIBS=0,1\npCBS=0,9\npRedAliq=60\n";
  if (item % 10 == 0)
    secoes += "[Combustivel" + i + "]\ncProdANP=320102001\nUFCons=SP\n[CIDE" + i + "]\nqBCprod=2\n";
  return secoes;
}

std::string Formulario(int itens, int modelo) {
  std::string ini = "[Identificacao]\nNaturezaOperacao=VENDA\nModelo=" + std::to_string(modelo) +
                    "\nNumero=1\nEmissao=10/03/2025 09:30:00\nFormaPag=1\n"
                    "[Emitente]\nCNPJ=11222333000181\nRazao=EMPRESA\nUF=SP\nCidadeCod=3550308\n"
                    "[Destinatario]\nCPF=12345678909\nNomeRazao=CLIENTE\nCidadeCod=3550308\nUF=SP\n";
  for (int i = 1; i <= itens; ++i) ini += SecoesDoItem(i);
  ini += "[Total]\nValorProduto=20\nValorNota=20\n[Transportador]\nFretePorConta=9\n"
         "[Duplicata001]\nNumero=1\nDataVencimento=10/04/2025\nValor=20\n[pag001]\ntpag=01\nvPag=20\n";
  return ini;
}

void Ler(benchmark::State& state, int itens, int modelo) {
  const std::string ini = Formulario(itens, modelo);
  nfe::TOrvoNFe componente;
  monitor::TControlesConfiguracao controles;
  controles.cbxForcarAjuste = true;
  for (auto _ : state) {
    monitor::LerIniNFe(ini, componente, controles);
    if (componente.NotasFiscais()[0]->NFe().Det.Count() != itens) state.SkipWithError("the form lost items");
    benchmark::DoNotOptimize(componente.NotasFiscais()[0]->NFe().Det.Count());
  }
  state.SetItemsProcessed(state.iterations() * itens);
}

void BM_LerIniNFe990Itens(benchmark::State& state) { Ler(state, 990, 55); }
void BM_LerIniNFCe10Itens(benchmark::State& state) { Ler(state, 10, 65); }

BENCHMARK(BM_LerIniNFe990Itens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerIniNFCe10Itens)->Unit(benchmark::kMicrosecond);

}  // namespace
