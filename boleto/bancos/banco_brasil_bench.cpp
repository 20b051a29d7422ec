// boleto/bancos/banco_brasil_bench.cpp — Banco do Brasil files of 10,000 titles: the CNAB 400 and
// the CNAB 240 remittance texts (target: under 500 ms each) and the reading of a CNAB 400 and of a
// CNAB 240 return of 10,000 titles (target: under 500 ms each).
//
// Each also measures the memory of one whole job, as the monitor runs it: the titles made (for a
// remittance) or read (for a return), the file's text made or read, then the titles and the text
// let go and the allocator's free pages handed back as the idle program hands them back
// (rtl::DevolverMemoriaAposTrabalhoGrande, with the program's allocator settings). Reported in MiB:
// the process's memory before the job ("antes_MiB"), its peak during the job ("pico_MiB"; the
// system's peak mark is reset first) and what the job left held ("retida_MiB").
//
// The peer of these figures, a Node.js CNAB library, is timed in the same sitting by
// tools/medir_par_cnab.py, which runs this program's BM_RemessaBB and BM_RetornoBB rounds between
// its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace orvo::boleto {
namespace {

constexpr int kTitulos = 10000;

void PrepararBB(TOrvoBoleto& boleto, const std::string& convenio = "1234567") {
  RegistrarBancos();
  boleto.Banco().SetTipoCobranca(cobBancoDoBrasil);
  TOrvoCedente& c = boleto.Cedente();
  c.Nome = "Empresa de Teste";
  c.SetCNPJCPF("11222333000181");
  c.SetAgencia("1234");
  c.AgenciaDigito = "5";
  c.SetConta("56789");
  c.ContaDigito = "0";
  c.Convenio = convenio;
  c.Modalidade = "19";
  boleto.NomeArqRemessa = "bench.rem";
}

void CriarTitulos(TOrvoBoleto& boleto) {
  for (int i = 0; i < kTitulos; ++i) {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("17");
    t.SetNossoNumero(std::to_string(i + 1));
    t.SetVencimento(rtl::EncodeDate(2025, 3, 10) + i % 400);
    t.SetValorDocumento(10 + i * 0.37);
    t.NumeroDocumento = std::to_string(i + 1);
    t.Sacado().NomeSacado = "Cliente " + std::to_string(i);
    t.Sacado().CNPJCPF = "12345678909";
    t.Sacado().Cidade = "Brasília";
    if (i % 7 == 0) t.CarteiraEnvio = tceBancoEmail;
  }
}

// A line of `largura` blanks with the given texts at their 1-based columns.
std::string Linha(std::size_t largura, std::initializer_list<std::pair<std::size_t, std::string>> campos) {
  std::string linha(largura, ' ');
  for (const auto& [coluna, texto] : campos) linha.replace(coluna - 1, texto.size(), texto);
  return linha;
}

// `n` digits of `valor`, zeros in front.
std::string Digitos(long long valor, int n) {
  std::string texto = std::to_string(valor);
  return std::string(texto.size() < static_cast<std::size_t>(n) ? n - texto.size() : 0, '0') + texto;
}

// A CNAB 400 return of 10,000 details of a 7-character convênio, each a title paid.
std::string Retorno400() {
  std::string arquivo = Linha(400, {{1, "02RETORNO"}, {27, "12345000567890"}, {77, "001"}, {95, "100125"},
                                    {150, "1234567"}}) + "\r\n";
  const std::string base = Linha(400, {{1, "7"}, {107, "1706"}, {111, "100325"}, {147, "1003250000000001050"}});
  for (int i = 0; i < kTitulos; ++i) {
    std::string linha = base;
    linha.replace(70, 10, Digitos(i, 10));
    arquivo += linha + "\r\n";
  }
  return arquivo + "9" + std::string(399, ' ') + "\r\n";
}

// A CNAB 240 return of 10,000 titles (segments T and U, each a title paid) of the 6-character
// convênio 123456.
std::string Retorno240() {
  std::string arquivo = Linha(240, {{1, "00100000"}, {18, "211222333000181000123456"}, {53, "0123450000000567890"},
                                    {73, "EMPRESA X"}, {143, "2"}, {144, "10012025"}, {158, "000007"}}) + "\r\n";
  arquivo += Linha(240, {{1, "00100011"}}) + "\r\n";
  int registro = 0;
  for (int i = 0; i < kTitulos; ++i) {
    arquivo += Linha(240, {{1, "00100013" + Digitos(++registro, 5) + "T 06"}, {38, "123456" + Digitos(i + 1, 5)},
                           {58, "7" + Digitos(i + 1, 9)}, {74, "05032025" + Digitos(15050 + i, 15)},
                           {106, "SEU" + std::to_string(i + 1)}, {199, "000000000000250"}}) + "\r\n";
    arquivo += Linha(240, {{1, "00100013" + Digitos(++registro, 5) + "U 06"}, {18, "000000000000050"},
                           {78, Digitos(15100 + i, 15)}, {93, Digitos(15000 + i, 15)},
                           {138, "0603202507032025"}}) + "\r\n";
  }
  arquivo += Linha(240, {{1, "00100015"}}) + "\r\n";
  return arquivo + Linha(240, {{1, "00199999"}}) + "\r\n";
}

double MiB(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The process's peak resident memory (VmHWM), in bytes; 0 where it cannot be read.
std::size_t PicoResidente() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char linha[256];
  unsigned long long kb = 0;
  while (std::fgets(linha, sizeof linha, status) != nullptr)
    if (std::sscanf(linha, "VmHWM: %llu kB", &kb) == 1) break;
  std::fclose(status);
  return static_cast<std::size_t>(kb) * 1024;
}

// One whole job `trabalho` measured as the comment at the top says; the counters go to `state`.
template <class Trabalho>
void MedirMemoriaDoTrabalho(benchmark::State& state, Trabalho trabalho) {
  rtl::KeepFreedMemoryForReuse();
  malloc_trim(0);
  const std::size_t antes = rtl::MemoriaResidente();
  // "5" resets the peak mark to the memory held now.
  if (const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC); fd >= 0) {
    if (::write(fd, "5", 1) != 1) state.counters["pico_desde_o_inicio"] = 1;
    ::close(fd);
  } else {
    state.counters["pico_desde_o_inicio"] = 1;
  }
  trabalho();
  const std::size_t pico = PicoResidente();
  rtl::DevolverMemoriaAposTrabalhoGrande();
  const std::size_t depois = rtl::MemoriaResidente();
  state.counters["antes_MiB"] = MiB(antes);
  state.counters["pico_MiB"] = MiB(pico);
  state.counters["retida_MiB"] = MiB(depois) - MiB(antes);
}

void BM_RemessaBB(benchmark::State& state, TOrvoLayoutRemessa layout) {
  {
    TOrvoBoleto boleto;
    PrepararBB(boleto);
    CriarTitulos(boleto);
    boleto.LayoutRemessa = layout;
    const std::size_t largura = layout == c400 ? 400 : 240;
    for (auto _ : state) {
      std::string bytes;
      boleto.GerarRemessaStream(1, bytes);
      // Every title has at least its one record (line and its end) in the text.
      if (bytes.size() < kTitulos * (largura + 2)) state.SkipWithError("titles missing from the remittance");
      benchmark::DoNotOptimize(bytes);
    }
  }
  MedirMemoriaDoTrabalho(state, [layout] {
    TOrvoBoleto boleto;
    PrepararBB(boleto);
    boleto.LayoutRemessa = layout;
    CriarTitulos(boleto);
    std::string bytes;
    boleto.GerarRemessaStream(1, bytes);
    benchmark::DoNotOptimize(bytes);
  });
}
BENCHMARK_CAPTURE(BM_RemessaBB, cnab400, c400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemessaBB, cnab240, c240)->Unit(benchmark::kMillisecond);

void BM_RetornoBB(benchmark::State& state, TOrvoLayoutRemessa layout) {
  const std::string convenio = layout == c400 ? "1234567" : "123456";
  {
    const std::string arquivo = layout == c400 ? Retorno400() : Retorno240();
    TOrvoBoleto boleto;
    PrepararBB(boleto, convenio);
    for (auto _ : state) {
      boleto.LerRetorno(&arquivo);
      if (boleto.ListadeBoletos().Count() != kTitulos) state.SkipWithError("titles missing from the return");
      benchmark::DoNotOptimize(boleto.ListadeBoletos().Count());
    }
  }
  MedirMemoriaDoTrabalho(state, [layout, &convenio] {
    const std::string arquivo = layout == c400 ? Retorno400() : Retorno240();
    TOrvoBoleto boleto;
    PrepararBB(boleto, convenio);
    boleto.LerRetorno(&arquivo);
    benchmark::DoNotOptimize(boleto.ListadeBoletos().Count());
  });
}
BENCHMARK_CAPTURE(BM_RetornoBB, cnab400, c400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RetornoBB, cnab240, c240)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::boleto
