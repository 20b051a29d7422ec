// A 20-item sale through the SAT library of the tests, as the point of sale sends it: the sale
// data written from the model, the command framed with its session, the device's reply (the
// whole CF-e in Base64) parsed, decoded, read back into the model, and both the request and
// the returned CF-e saved.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/util_bytes.h"
#include "platform/rtl/process_memory.h"
#include "sat/cfe_teste.h"
#include "sat/sat.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"

namespace {

using namespace orvo::sat;

const bool kMemoriaComoNoMonitor = [] {
  orvo::rtl::KeepFreedMemoryForReuse();
  return true;
}();

void BM_Venda20ItensPeloSAT(benchmark::State& state) {
  const std::filesystem::path pasta =
      std::filesystem::temp_directory_path() / ("orvo-sat-bench-" + std::to_string(::getpid()));
  orvo::testing::SatStub stub;
  TOrvoSAT sat;
  sat.SetModelo(TOrvoSATModelo::satDinamico_cdecl);
  sat.SetNomeDLL(stub.Caminho());
  sat.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
  sat.ConfigArquivos().PastaPrograma = pasta.string();
  sat.ConfigArquivos().SalvarEnvio = true;
  sat.ConfigArquivos().SalvarCFe = true;
  sat.Inicializar();

  TCFe doAparelho;
  teste::PreencherVendaComItens(doAparelho, 20);
  const std::string resposta = "06000|0000|Emitido com sucesso + conteudo notas.|0||" +
                               orvo::foundation::EncodeBase64(doAparelho.GerarXML(false)) + "|20240503143015|CFe" +
                               doAparelho.infCFe.ID + "|196,39|";
  for (auto _ : state) {
    state.PauseTiming();
    stub.Limpar();
    stub.Responder("EnviarDadosVenda", resposta);
    sat.CFe().Clear();
    teste::PreencherVendaComItens(sat.CFe(), 20);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sat.EnviarDadosVenda().data());
  }
  sat.DesInicializar();
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
}
BENCHMARK(BM_Venda20ItensPeloSAT)->Unit(benchmark::kMillisecond);

}  // namespace
