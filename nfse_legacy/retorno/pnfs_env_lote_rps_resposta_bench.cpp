// Reading a 5 and a 10 MB batch receipt: deeply nested wrapping around an ABRASF receipt with a message
// list, and a receipt with a long message list; the reader walks the text without recursion.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"

namespace {

using namespace orvo::nfse_legacy;

// About `megas` MB: the receipt inside hundreds of thousands of nested wrapper elements.
std::string RespostaAninhadaEnvLote(size_t megas) {
  std::string abre, fecha;
  while (abre.size() < megas * 500'000) {
    abre += "<Envoltorio>";
    fecha += "</Envoltorio>";  // every end tag is the same
  }
  return "<EnviarLoteRpsResposta>" + abre +
         "<NumeroLote>1</NumeroLote><DataRecebimento>2023-05-06T07:08:09</DataRecebimento>"
         "<Protocolo>P1</Protocolo><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
         "<Mensagem>m</Mensagem></MensagemRetorno></ListaMensagemRetorno>" +
         fecha + "</EnviarLoteRpsResposta>";
}

// A receipt whose list holds that many messages.
std::string RespostaComMensagensEnvLote(int quantas) {
  std::string xml = "<EnviarLoteRpsResposta><ListaMensagemRetorno>";
  for (int i = 0; i < quantas; ++i)
    xml += "<MensagemRetorno><Codigo>E" + std::to_string(i) + "</Codigo><Mensagem>Mensagem de erro do lote " +
           std::to_string(i) + "</Mensagem><Correcao>Corrija o campo</Correcao></MensagemRetorno>";
  return xml + "</ListaMensagemRetorno></EnviarLoteRpsResposta>";
}

void BM_EnvLoteAninhada(benchmark::State& state) {
  const std::string xml = RespostaAninhadaEnvLote(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    TretEnvLote leitor;
    leitor.Leitor.Arquivo = xml;
    leitor.Provedor = proGINFES;
    benchmark::DoNotOptimize(leitor.LerXml());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_EnvLoteAninhada)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_EnvLoteMensagens(benchmark::State& state) {
  const std::string xml = RespostaComMensagensEnvLote(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TretEnvLote leitor;
    leitor.Leitor.Arquivo = xml;
    leitor.Provedor = proGINFES;
    benchmark::DoNotOptimize(leitor.LerXml());
  }
}
BENCHMARK(BM_EnvLoteMensagens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
