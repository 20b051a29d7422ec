// One printer command through the driver base's exchange: the test driver's one-line command
// out and its one-line reply back over a pseudo-terminal, logged as a real command is (label, TX
// and RX lines; the log file off). Reads wake on the bytes, so the round trip is the kernel's
// and the stand-in's, not a polling interval.
#include <benchmark/benchmark.h>

#include <string>

#include "ecf/ecf_test_support.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/scripted_serial_device.h"

namespace {

void ComandoDeUmaLinha(benchmark::State& state) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  outro_lado.Responder(orvo::ecf::testing::ImpressoraTeste()).Start();
  orvo::ecf::testing::RegistrarDriverECFTeste();
  orvo::ecf::TOrvoECF ecf;
  ecf.SetModelo(orvo::ecf::testing::kModeloECFTeste);
  ecf.SetPorta(outro_lado.SlavePath());
  ecf.Ativar();
  orvo::ecf::TOrvoECFClass& driver = ecf.ECF();
  for (auto _ : state) {
    driver.ComandoLOG = "Estado";
    benchmark::DoNotOptimize(driver.EnviaComando("ESTADO"));
  }
  ecf.Desativar();
  if (const std::string erro = outro_lado.Finish(); !erro.empty()) state.SkipWithError(erro.c_str());
}
BENCHMARK(ComandoDeUmaLinha)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
