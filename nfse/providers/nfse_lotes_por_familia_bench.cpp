// A batch of 50 RPS of each family of municipal layouts, from the notes to the SOAP envelope ready
// to post, per batch: the RPS written, signed as the city's provider signs (each RPS and the
// batch), the message packed into the city's operation element the way its client packs it, and
// the SOAP 1.1 envelope around it. The families: ABRASF 1.00 (Betha's 1.00 provider, whose client
// posts the message itself as the body), ABRASF 2.0x (Betha's 2.02 provider: "nfseCabecMsg" and the
// escaped "nfseDadosMsg") and a layout of its own (ISSDSF: each note's text signed with RSA-SHA1
// inside its RPS, the batch signed, the message in CDATA inside "mensagemXml"). Nothing is
// validated and no service is called; the shared data's test certificate signs. Reported: the
// batch's wall time ("ms_por_lote"). The Ginfes batch of the same shape is
// BM_LoteGinfesDe50RpsAssinadoNoEnvelope.
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/issdsf/nfse_issdsf_test_support.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

// A SOAP 1.1 client of the component whose envelope step is reachable; it never sends.
class TEnvelopeDaBancada : public TOrvoNFSeXWebserviceSoap11 {
 public:
  explicit TEnvelopeDaBancada(TOrvoNFSeX& AOwner)
      : TOrvoNFSeXWebserviceSoap11(AOwner, TMetodo::tmRecepcionar, "https://127.0.0.1:1/", "POST", "text/xml") {}
  std::string Envelope(const std::string& AMensagem, const std::vector<std::string>& ANamespaces) const {
    return EnvelopeSoap(kSoap11, AMensagem, "", ANamespaces);
  }
};

// How a family's client packs the signed batch message: the operation element (or the message
// itself) and the namespace declarations of the envelope.
struct TEmpacotar {
  std::function<std::string(TOrvoNFSeXProvider&, const std::string&)> corpo;
  std::vector<std::string> declaracoes;
};

void LoteDe50(benchmark::State& state, TOrvoNFSeX& componente, TOrvoNFSeXProvider& provedor,
              const TEmpacotar& empacotar) {
  TEnvelopeDaBancada cliente(componente);
  const auto inicio = std::chrono::steady_clock::now();
  for (auto _ : state) {
    TNFSeEmiteResponse r;
    r.NumeroLote = "12";
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.MinRps = 1;
    r.MaxRps = 50;
    provedor.MontarPedidoEmissao(r);
    provedor.AssinarPedidoEmissao(r);
    if (r.Erros.Count() > 0) {
      state.SkipWithError(r.Erros[0]->Descricao.c_str());
      return;
    }
    const std::string envelope = cliente.Envelope(empacotar.corpo(provedor, r.ArquivoEnvio), empacotar.declaracoes);
    benchmark::DoNotOptimize(envelope.data());
  }
  if (state.iterations() > 0)
    state.counters["ms_por_lote"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count() /
        static_cast<double>(state.iterations());
}

// The test certificate is valid until 2028: the clock is pinned inside its validity.
struct RelogioFixo {
  RelogioFixo() { rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); }); }
  ~RelogioFixo() { rtl::SetLocalClock(nullptr); }
};

void LoteBetha(benchmark::State& state, TVersaoNFSe versao, const TEmpacotar& empacotar) {
  const fs::path dados = orvo::testing::SharedDataDir();
  RelogioFixo relogio;
  TOrvoNFSeX componente;
  teste::PrepararComponenteDaBancada(componente, versao, dados, dados);
  componente.SetProvedor(TnfseProvedor::proBetha, versao);
  for (int i = 1; i <= 50; ++i) teste::PreencherRpsDaBancada(componente.NotasFiscais().New()->NFSe(), i);
  auto provedor = std::dynamic_pointer_cast<TOrvoNFSeXProvider>(componente.Provider());
  if (!provedor) {
    state.SkipWithError("no Betha provider");
    return;
  }
  LoteDe50(state, componente, *provedor, empacotar);
}

void BM_LoteAbrasf1De50RpsAssinadoNoEnvelope(benchmark::State& state) {
  // Betha's 1.00 client posts the batch message itself as the SOAP body.
  LoteBetha(state, TVersaoNFSe::ve100, {[](TOrvoNFSeXProvider&, const std::string& m) { return m; }, {}});
}
BENCHMARK(BM_LoteAbrasf1De50RpsAssinadoNoEnvelope)->Unit(benchmark::kMillisecond);

void BM_LoteAbrasf2De50RpsAssinadoNoEnvelope(benchmark::State& state) {
  static const TOperacaoCliente recepcionar{TMetodo::tmRecepcionar, "tns:RecepcionarLoteRps", TLocalNameSpace::Envelope,
                                            "RecepcionarLoteRpsEnvio", "nfseCabecMsg", "nfseDadosMsg",
                                            TEmpacotamento::Escapado, {}};
  LoteBetha(state, TVersaoNFSe::ve202,
            {[](TOrvoNFSeXProvider& p, const std::string& m) {
               return MontarElementoOperacao(recepcionar, "", p.ConfigMsgDados().DadosCabecalho, m);
             },
             {"xmlns:tns=\"http://www.betha.com.br/e-nota-contribuinte-ws\""}});
}
BENCHMARK(BM_LoteAbrasf2De50RpsAssinadoNoEnvelope)->Unit(benchmark::kMillisecond);

void BM_LoteProprioISSDSFDe50RpsAssinadoNoEnvelope(benchmark::State& state) {
  static const TOperacaoCliente recepcionar{TMetodo::tmRecepcionar, "lot:enviar", TLocalNameSpace::Envelope, "", "",
                                            "mensagemXml", TEmpacotamento::CDATA, {}};
  const fs::path dados = orvo::testing::SharedDataDir();
  RelogioFixo relogio;
  TOrvoNFSeX componente;
  teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve100, dados, dados / "schemas" / "nfse-providers" / "ISSDSF");
  auto provedor = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderISSDSF>(&componente);
  componente.DefinirProvider(provedor);
  for (int i = 1; i <= 50; ++i) {
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    teste::PreencherNotaISSDSF(n);
    n.IdentificacaoRps.Numero = std::to_string(i);
  }
  LoteDe50(state, componente, *provedor,
           {[](TOrvoNFSeXProvider&, const std::string& m) { return MontarElementoOperacao(recepcionar, "", "", m); },
            {"xmlns:lot=\"http://issdigital.teste/WsNFe2/LoteRps.jws\""}});
}
BENCHMARK(BM_LoteProprioISSDSFDe50RpsAssinadoNoEnvelope)->Unit(benchmark::kMillisecond);

}  // namespace
