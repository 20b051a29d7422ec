// boleto/reports/boleto_relatorio_bench.cpp — the standard slip of Banco do Brasil written as PDF
// in the process (the bytes, no file): 1 and 10 titles, the print component made once as the
// monitor keeps it. Reported for ten: the time each slip past the first adds
// ("por_boleto_a_mais_ms", from a one-title run measured in the same benchmark).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/reports/boleto_relatorio.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {
namespace {

// The beneficiary and titles of the CNAB tests, with what the slip prints besides.
void Preparar(TOrvoBoleto& boleto, int titulos) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "1234567");
  TOrvoCedente& c = boleto.Cedente();
  c.Logradouro = "Avenida Central";
  c.NumeroRes = "100";
  c.Cidade = "Brasília";
  c.UF = "DF";
  for (int i = 1; i <= titulos; ++i) {
    TOrvoTitulo& t = teste::TituloBB(boleto, std::to_string(i));
    t.DataProcessamento = rtl::EncodeDate(2025, 2, 1);
    t.LocalPagamento = "Pagável em qualquer banco até o vencimento";
    t.Mensagem().Add("Não receber após 30 dias do vencimento");
  }
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double PdfMs(TOrvoBoletoFCFortes& fc) {
  const auto inicio = std::chrono::steady_clock::now();
  std::string pdf;
  fc.GerarPDF(pdf);
  benchmark::DoNotOptimize(pdf.data());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

void BM_BoletoPdfEmProcesso(benchmark::State& state) {
  const int titulos = static_cast<int>(state.range(0));
  TOrvoBoleto um, varios;
  Preparar(um, 1);
  Preparar(varios, titulos);
  TOrvoBoletoFCFortes fc_um(&um), fc_varios(&varios);
  for (TOrvoBoletoFCFortes* fc : {&fc_um, &fc_varios}) {
    fc->MostrarPreview = false;
    fc->MostrarSetup = false;
    fc->Filtro = fiPDF;
  }
  // The first slip of a run loads the fonts: not measured.
  PdfMs(fc_um);
  std::vector<double> de_um, de_varios;
  for (auto _ : state) {
    const double ms = PdfMs(fc_varios);
    state.SetIterationTime(ms / 1000.0);
    de_varios.push_back(ms);
    de_um.push_back(PdfMs(fc_um));
  }
  state.counters["mediana_ms"] = Mediana(de_varios);
  if (titulos > 1) state.counters["por_boleto_a_mais_ms"] = (Mediana(de_varios) - Mediana(de_um)) / (titulos - 1);
}
BENCHMARK(BM_BoletoPdfEmProcesso)->Arg(1)->Arg(10)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::boleto
