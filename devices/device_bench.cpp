// One exchange with a serial device: ENQ out, a 7-byte reply ending in ETX back, over a
// pseudo-terminal with a scripted device on the other side. Reads wake on the bytes, so the
// round trip is the kernel's and the device thread's, not a polling interval.
#include <benchmark/benchmark.h>

#include <string>

#include "devices/device.h"
#include "tests/support/scripted_serial_device.h"

namespace {

void EnqReplyRoundTrip(benchmark::State& state) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  const std::string resposta = std::string("\x02") + "00012\x03";  // STX, five digits, ETX
  outro_lado.Expect("\x05").Reply(resposta).RepeatForever().Start();
  orvo::devices::TOrvoDevice device;
  device.SetPorta(outro_lado.SlavePath());
  device.Ativar();
  for (auto _ : state) {
    device.EnviaString("\x05");
    benchmark::DoNotOptimize(device.LeString(1000, 0, "\x03"));
  }
  device.Desativar();
  if (const std::string erro = outro_lado.Finish(); !erro.empty()) state.SkipWithError(erro.c_str());
}
BENCHMARK(EnqReplyRoundTrip)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
