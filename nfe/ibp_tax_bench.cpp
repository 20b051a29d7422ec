// Loading an approximate-tax table of 15,000 rows (about the size of the published table)
// from its Windows-1252 CSV bytes: decoding, splitting into lines and fields, and reading
// every row into the component.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "nfe/ibp_tax.h"
#include "platform/rtl/code_pages.h"

namespace {

using namespace orvo;

std::string TabelaGerada(int linhas) {
  static const char* const kDescricoes[] = {
      "Cavalos reprodutores de raça pura",
      "\"Outras preparações alimentícias; inclusive misturas\"",
      "Águas minerais e gaseificadas, não adicionadas de açúcar ou de outros edulcorantes nem aromatizadas",
      "Serviços de programação de computadores, inclusive de jogos eletrônicos",
      "Partes e acessórios dos veículos das posições 87.01 a 87.05",
  };
  std::string texto =
      "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;"
      "chave;versao;fonte\r\n";
  char linha[512];
  for (int i = 0; i < linhas; ++i) {
    const int tipo = i % 10 == 9 ? 1 : (i % 25 == 24 ? 2 : 0);
    const char* ex = i % 7 == 0 ? "01" : "";
    std::snprintf(linha, sizeof linha,
                  "%08d;%s;%d;%s;%d.%02d;%d.%02d;%d.00;%d.00;01/01/2024;30/06/2024;A1B2C3;24.1.A;IBPT\r\n",
                  1012100 + i * 37, ex, tipo, kDescricoes[i % 5], 4 + i % 20, i % 100, 6 + i % 30, (i * 7) % 100,
                  i % 2 ? 18 : 12, tipo == 0 ? 0 : 2);
    texto += linha;
  }
  return rtl::Utf8ToCp1252(texto);
}

void BM_IBPTaxAbrirTabela15000Linhas(benchmark::State& state) {
  const std::string bytes = TabelaGerada(15000);
  nfe::TOrvoIBPTax tax;
  for (auto _ : state) {
    std::istringstream stream(bytes);
    if (!tax.AbrirTabela(stream) || tax.Itens.Count() != 15000) throw std::runtime_error("tabela não lida");
    benchmark::DoNotOptimize(tax.Itens.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_IBPTaxAbrirTabela15000Linhas)->Unit(benchmark::kMillisecond);

}  // namespace
