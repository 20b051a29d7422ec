// boleto/boleto_bench.cpp — the barcode and typed line of a batch of 10,000 titles (target: under
// 100 ms), made by a bank layout with a free field of its own.
#include <benchmark/benchmark.h>

#include <string>

#include "boleto/banco.h"
#include "boleto/banco_de_teste_test_support.h"
#include "boleto/boleto.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {
namespace {

void BM_CodigoBarrasELinhaDe10000Titulos(benchmark::State& state) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTamanhoMaximoNossoNum(8);
  teste::TBancoComCampoLivre banco(boleto.Banco(), [](TOrvoTitulo& titulo) {
    return "00000" + titulo.NossoNumero() + "000000001717";
  });
  for (int i = 0; i < 10000; ++i) {
    TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
    titulo.SetNossoNumero(std::to_string(i + 1));
    titulo.SetVencimento(rtl::EncodeDate(2025, 3, 10) + i % 400);
    titulo.SetValorDocumento(10 + i * 0.37);
  }
  for (auto _ : state) {
    for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
      TOrvoTitulo& titulo = *boleto.ListadeBoletos().GetObject(i);
      const std::string barras = banco.MontarCodigoBarras(titulo);
      benchmark::DoNotOptimize(banco.MontarLinhaDigitavel(barras, &titulo));
    }
  }
}
BENCHMARK(BM_CodigoBarrasELinhaDe10000Titulos)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::boleto
