// Reading a 500-item CF-e (the most a CF-e holds) as the device returns it into a model, as
// the SAT component does after a sale.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/rtl/process_memory.h"
#include "sat/cfe_teste.h"
#include "sat/qzd_cfe.h"

namespace {

using namespace orvo::sat;

const bool kMemoriaComoNoMonitor = [] {
  orvo::rtl::KeepFreedMemoryForReuse();
  return true;
}();

std::string CFe500Itens() {
  TCFe cfe;
  teste::PreencherVendaComItens(cfe, 500);
  cfe.signature.DigestValue = "RElHRVNU";
  cfe.signature.SignatureValue = "U0lHTkFUVVJF";
  cfe.signature.X509Certificate = "Q0VSVA==";
  return cfe.GerarXML(false);
}

void BM_LerCFe500Itens(benchmark::State& state) {
  const std::string xml = CFe500Itens();
  for (auto _ : state) {
    TCFe cfe;
    cfe.SetXMLString(xml);
    benchmark::DoNotOptimize(cfe.Det.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_LerCFe500Itens)->Unit(benchmark::kMillisecond);

}  // namespace
