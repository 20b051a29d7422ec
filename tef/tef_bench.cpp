// Reading an approved card reply of the field-line dialect (header, amounts, card data and a
// voucher of two 20-line copies) into the reply record, and writing a request: the work of every
// exchange besides the waits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tef/tef_txt.h"

namespace {

std::string RespostaAprovada() {
  std::string r = "000-000 = CRT\r\n001-000 = 4711\r\n002-000 = 123\r\n003-000 = 1050\r\n009-000 = 0\r\n"
                  "010-000 = REDECARD\r\n012-000 = 100001\r\n013-000 = 654321\r\n022-000 = 15122026\r\n"
                  "023-000 = 101500\r\n027-000 = FIN100001\r\n028-000 = 20\r\n";
  char linha[64];
  for (int n = 1; n <= 40; ++n) {
    std::snprintf(linha, sizeof linha, "029-%03d = \"LINHA %02d DO COMPROVANTE\"\r\n", n, n);
    r += linha;
  }
  return r + "040-000 = VISA\r\n999-999 = 0\r\n";
}

void LerResposta(benchmark::State& state) {
  const std::string texto = RespostaAprovada();
  orvo::rtl::TStringList linhas;
  linhas.SetText(texto);
  for (auto _ : state) {
    orvo::tef::TOrvoTEFDRespTXT resp;
    for (const std::string& l : linhas) resp.Conteudo().GravaInformacao(l.substr(0, 7), l.substr(10));
    resp.ConteudoToProperty();
    benchmark::DoNotOptimize(resp.ImagemComprovante2aVia.Count());
  }
}
BENCHMARK(LerResposta)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void MontarRequisicao(benchmark::State& state) {
  for (auto _ : state) {
    orvo::tef::TOrvoTEFDReq req;
    req.SetHeader("CRT");
    req.SetID(4711);
    req.SetDocumentoVinculado("123");
    req.SetValorTotal(10.50);
    req.SetMoeda(0);
    req.Conteudo().GravaInformacao(999, 999, "0");
    benchmark::DoNotOptimize(req.Conteudo().Conteudo().Text());
  }
}
BENCHMARK(MontarRequisicao)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
