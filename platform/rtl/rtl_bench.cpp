// Micro-benchmarks of the character and number helpers that run for every field of a document.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/format_float.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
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

// ---- INI forms ----------------------------------------------------------------------
//
// Every command carries its document as INI text. The large case is a 1,000-section NF-e
// form: the header groups, then items whose product and tax groups each hold about thirty
// keys. Reading loads the text and reads every key; writing fills an empty form key by key
// and takes its text back.

const char* const kChavesDoGrupo[] = {
    "cProd", "cEAN",    "xProd",   "NCM",     "CEST",   "EXTIPI",  "CFOP",   "uCom",
    "qCom",  "vUnCom",  "vProd",   "cEANTrib", "uTrib", "qTrib",   "vUnTrib", "vFrete",
    "vSeg",  "vDesc",   "vOutro",  "indTot",  "xPed",   "nItemPed", "nFCI",  "orig",
    "CST",   "modBC",   "vBC",     "pICMS",   "vICMS",  "infAdProd"};

struct TSecaoDoFormulario {
  std::string nome;
  std::vector<std::pair<std::string, std::string>> chaves;
};

std::vector<TSecaoDoFormulario> FormularioNFe(int secoes) {
  const char* const grupos[] = {"Produto", "ICMS", "IPI", "PIS", "COFINS"};
  std::vector<TSecaoDoFormulario> form;
  for (const char* cabecalho : {"infNFe", "Identificacao", "Emitente", "Destinatario", "Total", "Transportador"})
    form.push_back({cabecalho, {}});
  for (int item = 1; static_cast<int>(form.size()) < secoes; ++item)
    for (const char* grupo : grupos)
      if (static_cast<int>(form.size()) < secoes) {
        char nome[32];
        std::snprintf(nome, sizeof nome, "%s%03d", grupo, item);
        form.push_back({nome, {}});
      }
  for (auto& secao : form)
    for (const char* chave : kChavesDoGrupo)
      secao.chaves.emplace_back(chave, secao.nome + " " + chave + " São João 1234,56");
  return form;
}

std::string TextoDoFormulario(const std::vector<TSecaoDoFormulario>& form) {
  std::string text;
  for (const auto& secao : form) {
    text += "[" + secao.nome + "]\r\n";
    for (const auto& [chave, valor] : secao.chaves) text += chave + "=" + valor + "\r\n";
    text += "\r\n";
  }
  return text;
}

// Reads every key of the form, as a reader of the document does.
size_t LerTodasAsChaves(const TMemIniFile& ini, const std::vector<TSecaoDoFormulario>& form) {
  size_t total = 0;
  for (const auto& secao : form)
    for (const auto& chave : secao.chaves) total += ini.ReadString(secao.nome, chave.first, "").size();
  return total;
}

void BM_IniReadForm(benchmark::State& state) {
  const auto form = FormularioNFe(static_cast<int>(state.range(0)));
  const std::string text = TextoDoFormulario(form);
  for (auto _ : state) {
    TMemIniFile ini;
    ini.SetText(text);  // the form as the command brings it
    benchmark::DoNotOptimize(LerTodasAsChaves(ini, form));
  }
}
BENCHMARK(BM_IniReadForm)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same form given as a list of lines.
void BM_IniReadFormFromLines(benchmark::State& state) {
  const auto form = FormularioNFe(static_cast<int>(state.range(0)));
  TStringList lines;
  lines.SetText(TextoDoFormulario(form));
  for (auto _ : state) {
    TMemIniFile ini;
    ini.SetStrings(lines);
    benchmark::DoNotOptimize(LerTodasAsChaves(ini, form));
  }
}
BENCHMARK(BM_IniReadFormFromLines)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_IniWriteForm(benchmark::State& state) {
  const auto form = FormularioNFe(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMemIniFile ini;
    for (const auto& secao : form)
      for (const auto& [chave, valor] : secao.chaves) ini.WriteString(secao.nome, chave, valor);
    TStringList lines;
    ini.GetStrings(lines);
    benchmark::DoNotOptimize(lines.Text());
  }
}
BENCHMARK(BM_IniWriteForm)->Arg(1000)->Unit(benchmark::kMillisecond);

// A large file of small sections (one key each): loading it and looking each section up.
void BM_IniLookUpManySections(benchmark::State& state) {
  const int secoes = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 1; i <= secoes; ++i) text += "[Secao" + std::to_string(i) + "]\r\nValor=" + std::to_string(i) + "\r\n";
  for (auto _ : state) {
    TMemIniFile ini;
    ini.SetText(text);
    int64_t total = 0;
    for (int i = 1; i <= secoes; ++i) total += ini.ReadInteger("SECAO" + std::to_string(i), "valor", 0);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_IniLookUpManySections)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
