// boleto/bancos/banco_brasil_bench.cpp — Banco do Brasil files of 10,000 titles: the CNAB 400 and
// the CNAB 240 remittance texts (target: under 500 ms each) and the reading of a CNAB 400 return of
// 10,000 details (target: under 500 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {
namespace {

constexpr int kTitulos = 10000;

void PrepararBB(TOrvoBoleto& boleto) {
  RegistrarBancos();
  boleto.Banco().SetTipoCobranca(cobBancoDoBrasil);
  TOrvoCedente& c = boleto.Cedente();
  c.Nome = "Empresa de Teste";
  c.SetCNPJCPF("11222333000181");
  c.SetAgencia("1234");
  c.AgenciaDigito = "5";
  c.SetConta("56789");
  c.ContaDigito = "0";
  c.Convenio = "1234567";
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

void BM_RemessaBB(benchmark::State& state, TOrvoLayoutRemessa layout) {
  TOrvoBoleto boleto;
  PrepararBB(boleto);
  CriarTitulos(boleto);
  boleto.LayoutRemessa = layout;
  for (auto _ : state) {
    std::string bytes;
    boleto.GerarRemessaStream(1, bytes);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK_CAPTURE(BM_RemessaBB, cnab400, c400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemessaBB, cnab240, c240)->Unit(benchmark::kMillisecond);

void BM_RetornoBB400(benchmark::State& state) {
  TOrvoBoleto boleto;
  PrepararBB(boleto);
  const std::string detalhe_base = [] {
    std::string linha(400, ' ');
    linha.replace(0, 1, "7");
    linha.replace(106, 4, "1706");
    linha.replace(110, 6, "100325");
    linha.replace(146, 19, "1003250000000001050");
    return linha;
  }();
  std::string header(400, ' ');
  header.replace(0, 9, "02RETORNO");
  header.replace(26, 14, "12345000567890");
  header.replace(76, 3, "001");
  header.replace(94, 6, "100125");
  header.replace(149, 7, "1234567");
  std::string arquivo = header + "\r\n";
  for (int i = 0; i < kTitulos; ++i) {
    std::string linha = detalhe_base;
    const std::string numero = std::to_string(10000000000LL + i).substr(1);
    linha.replace(70, 10, numero);
    arquivo += linha + "\r\n";
  }
  arquivo += "9" + std::string(399, ' ') + "\r\n";
  for (auto _ : state) {
    boleto.LerRetorno(&arquivo);
    benchmark::DoNotOptimize(boleto.ListadeBoletos().Count());
  }
}
BENCHMARK(BM_RetornoBB400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::boleto
