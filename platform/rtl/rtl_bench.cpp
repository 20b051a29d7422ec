// Micro-benchmarks of the character and number helpers that run for every field of a document.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

using namespace orvo::rtl;

namespace {

const std::string kAscii = "RUA DAS FLORES 123 - CENTRO";            // 27 characters
const std::string kAccented = "Avenida São João, 1500 - Conceição";  // 34 characters
const std::string kLongAscii(2000, 'x');

void BM_Utf8LengthAscii(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8Length(kAscii));
}
BENCHMARK(BM_Utf8LengthAscii);

void BM_Utf8LengthAccented(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8Length(kAccented));
}
BENCHMARK(BM_Utf8LengthAccented);

void BM_Utf8CopyAscii(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8Copy(kAscii, 5, 15));
}
BENCHMARK(BM_Utf8CopyAscii);

void BM_Utf8CopyAccented(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8Copy(kAccented, 5, 15));
}
BENCHMARK(BM_Utf8CopyAccented);

// A field cut to its first 60 characters from a long text.
void BM_Utf8CopyPrefixOfLongText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8Copy(kLongAscii, 1, 60));
}
BENCHMARK(BM_Utf8CopyPrefixOfLongText);

void BM_Utf8PosAccented(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8Pos("Conceição", kAccented));
}
BENCHMARK(BM_Utf8PosAccented);

void BM_UpperCaseAscii(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8UpperCase(kAscii));
}
BENCHMARK(BM_UpperCaseAscii);

void BM_UpperCaseAccented(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Utf8UpperCase(kAccented));
}
BENCHMARK(BM_UpperCaseAccented);

void BM_SameTextAccented(benchmark::State& state) {
  const std::string upper = Utf8UpperCase(kAccented);
  for (auto _ : state) benchmark::DoNotOptimize(SameText(kAccented, upper));
}
BENCHMARK(BM_SameTextAccented);

void BM_FormatFloat(benchmark::State& state, const char* mask, double value) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatFloat(mask, value));
}
BENCHMARK_CAPTURE(BM_FormatFloat, two_decimals, "0.00", 1234.565);
BENCHMARK_CAPTURE(BM_FormatFloat, thousands, "#,##0.00", 1234567.891);
BENCHMARK_CAPTURE(BM_FormatFloat, sections, "#,##0.00;(#,##0.00);'zero'", -98765.4321);
BENCHMARK_CAPTURE(BM_FormatFloat, percent, "#00%", 0.155);
BENCHMARK_CAPTURE(BM_FormatFloat, exponent, "0.00E+00", 0.000123456);
BENCHMARK_CAPTURE(BM_FormatFloat, integer, "000000", 42.0);

}  // namespace
