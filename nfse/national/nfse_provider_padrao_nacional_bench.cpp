// One DPS issued through the national provider against the stand-in of the national API, which
// answers at once with the NFS-e: written, signed, validated, gzip-compressed and sent over HTTPS
// with the client certificate, the reply unpacked and the NFS-e stored and saved. The connection
// is set up by a first issue before the measured ones (the HTTP engine keeps it between calls).
#include <benchmark/benchmark.h>

#include <set>

#include "nfse/national/nfse_padrao_nacional_test_support.h"

namespace {

using namespace orvo;
using namespace orvo::nfse;
using namespace orvo::nfse::teste;

void Emitir(TOrvoNFSeX& ANFSe) {
  ANFSe.NotasFiscais().Clear();
  PreencherNota(ANFSe.NotasFiscais().New()->NFSe());
  ANFSe.Emitir("1", TmodoEnvio::meAutomatico, false);
}

void BM_DpsEmitidoNoServicoNacional(benchmark::State& state) {
  const auto relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
  {
    orvo::testing::TempDir pasta;
    TOrvoNFSeX nfse;
    TServicoNacionalDeTeste servico(nfse);
    PrepararComponenteNacional(nfse, pasta.path(), servico);
    // The first issue goes through the checking stand-in; its NFS-e is then answered at once.
    servico.AtenderEmissao();
    Emitir(nfse);
    const std::string nfseXml = nfse.NotasFiscais().Count() ? nfse.NotasFiscais().Items(0)->XmlNfse() : "";
    if (!nfse.WebService().Emite().Sucesso || nfseXml.empty()) state.SkipWithError("a primeira emissão falhou");
    CannedResponse resposta = RespostaJson("{\"idDps\":\"DPS355030821122233300018100001000000000000123\","
                                           "\"nfseXmlGZipB64\":\"" + EmpacotarNacional(nfseXml) + "\"}", 201);
    resposta.keep_alive = true;
    servico.Servidor.Route("/SefinNacional/nfse", resposta);
    Emitir(nfse);
    for (auto _ : state) {
      Emitir(nfse);
      if (!nfse.WebService().Emite().Sucesso) state.SkipWithError("emissão falhou");
    }
    // The connections the stand-in accepted: one when the engine kept it between issues.
    std::set<int> conexoes;
    for (const auto& pedido : servico.Servidor.Requests()) conexoes.insert(pedido.connection);
    state.counters["conexoes"] = static_cast<double>(conexoes.size());
  }
  rtl::SetLocalClock(relogio);
}
BENCHMARK(BM_DpsEmitidoNoServicoNacional)->Unit(benchmark::kMillisecond);

}  // namespace
