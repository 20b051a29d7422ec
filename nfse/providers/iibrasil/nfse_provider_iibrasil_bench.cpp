// The iiBrasil integrity step on a unit request of 200 hotel rooms (the root's content found,
// reduced to the characters "!" to "~", hashed with SHA-512 beside the access key, and the request
// rebuilt with "Integridade"), beside the plain ABRASF 2.0x unit request built from the same note
// in the same run. The step should stay under 2 ms on one core. Nothing is validated.
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/iibrasil/nfse_provider_iibrasil.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

// The plain layout; no service is called.
class TProvedorAbrasf2SemServico : public teste::TProvedorAbrasf2SoEmissao {
 public:
  using TProvedorAbrasf2SoEmissao::TProvedorAbrasf2SoEmissao;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo) override { return nullptr; }
};

// A unit request of one RPS with 200 rooms, as the provider builds it; empty when refused.
template <class TProvedor>
std::string PedidoUnitario(TOrvoNFSeX& componente, std::shared_ptr<TProvedor>& provedor) {
  const fs::path dados = orvo::testing::SharedDataDir();
  teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve204, dados, dados);
  componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "K-77";
  provedor = TOrvoNFSeXProvider::Criar<TProvedor>(&componente);
  componente.DefinirProvider(provedor);
  provedor->ConfigSchemas().Validar = false;
  TNFSe& n = componente.NotasFiscais().New()->NFSe();
  teste::PreencherRpsDaBancada(n, 1);
  for (int i = 1; i <= 200; ++i) {
    TQuartoCollectionItem& q = *n.Quartos.New();
    q.CodigoInternoQuarto = i;
    q.QtdHospedes = 2;
    q.CheckIn = rtl::EncodeDate(2026, 12, 1);
    q.QtdDiarias = 3;
    q.ValorDiaria = 189.9;
  }
  TNFSeEmiteResponse r;
  r.NumeroLote = "1";
  r.ModoEnvio = TmodoEnvio::meUnitario;
  r.MinRps = r.MaxRps = 1;
  provedor->MontarPedidoEmissao(r);
  return r.Erros.Count() > 0 ? std::string() : r.ArquivoEnvio;
}

void BM_PedidoUnitarioAbrasf2(benchmark::State& state) {
  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorAbrasf2SemServico> provedor;
  PedidoUnitario(componente, provedor);
  for (auto _ : state) {
    TNFSeEmiteResponse r;
    r.NumeroLote = "1";
    r.ModoEnvio = TmodoEnvio::meUnitario;
    r.MinRps = r.MaxRps = 1;
    provedor->MontarPedidoEmissao(r);
    benchmark::DoNotOptimize(r.ArquivoEnvio.data());
  }
}

void BM_IntegridadeIiBrasil200Quartos(benchmark::State& state) {
  TOrvoNFSeX componente;
  std::shared_ptr<TOrvoNFSeProvideriiBrasil204> provedor;
  const std::string pedido = PedidoUnitario(componente, provedor);
  if (pedido.empty()) state.SkipWithError("the unit request was refused");
  for (auto _ : state) {
    TNFSeEmiteResponse r;
    r.ArquivoEnvio = pedido;
    provedor->ConferirSchema(r, TMetodo::tmGerar);
    benchmark::DoNotOptimize(r.ArquivoEnvio.data());
  }
  state.counters["bytes"] = static_cast<double>(pedido.size());
}

BENCHMARK(BM_PedidoUnitarioAbrasf2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntegridadeIiBrasil200Quartos)->Unit(benchmark::kMicrosecond);

}  // namespace
