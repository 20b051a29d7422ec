// A batch of 50 Conam notes with federal taxes and third-party addresses from the notes to the
// message ready to travel: every "Reg20Item" record with its optional records, the totals record
// and the "Sdt_processarpsin" message; beside it 50 RPS of the plain ABRASF 2.0x provider written
// and joined in the same run. Target: the Conam batch under 50 ms on one core.
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/conam/nfse_provider_conam.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

// The plain layout without signatures; no service is called.
class TProvedorAbrasf2SemServicoConam : public teste::TProvedorAbrasf2SoEmissao {
 public:
  using TProvedorAbrasf2SoEmissao::TProvedorAbrasf2SoEmissao;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo) override { return nullptr; }
};

// The bench's RPS with PIS, COFINS and IR withheld and a recipient with its address.
void PreencherNotaConamDaBancada(TNFSe& n, int numero) {
  teste::PreencherRpsDaBancada(n, numero);
  n.DataEmissaoRps = n.DataEmissao;
  TValores& v = n.Servico.Valores;
  v.AliquotaPis = 0.65;
  v.ValorPis = 6.5;
  v.AliquotaCofins = 3;
  v.ValorCofins = 30;
  v.AliquotaIr = 1.5;
  v.ValorIr = 15;
  n.Tomador.Endereco.CodigoPais = 1058;
  n.Servico.Endereco.CodigoPais = 1058;
  n.IBSCBS.dest.xNome = "Destino " + std::to_string(numero);
  n.IBSCBS.dest.CNPJCPF = "12345678909";
  n.IBSCBS.dest.ender.endNac.CEP = "14700000";
  n.IBSCBS.dest.ender.xLgr = "Rua das Flores";
  n.IBSCBS.dest.ender.nro = std::to_string(numero);
  n.IBSCBS.dest.ender.xBairro = "Centro";
}

template <class TProvedor>
void LoteDe50Rps(benchmark::State& state, TmodoEnvio AModo, void (*APreencher)(TNFSe&, int)) {
  const fs::path dados = orvo::testing::SharedDataDir();
  TOrvoNFSeX componente;
  teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve201, dados, dados);
  componente.Configuracoes().Geral().Emitente.WSUser = "loja";
  componente.Configuracoes().Geral().Emitente.WSSenha = "senha-da-bancada";
  auto provedor = TOrvoNFSeXProvider::Criar<TProvedor>(&componente);
  componente.DefinirProvider(provedor);
  for (int i = 1; i <= 50; ++i) APreencher(componente.NotasFiscais().New()->NFSe(), i);

  for (auto _ : state) {
    TNFSeEmiteResponse r;
    r.NumeroLote = "12";
    r.ModoEnvio = AModo;
    r.MinRps = 1;
    r.MaxRps = 50;
    provedor->MontarPedidoEmissao(r);
    if (r.Erros.Count() > 0) state.SkipWithError(r.Erros[0]->Descricao.c_str());
    benchmark::DoNotOptimize(r.ArquivoEnvio.data());
  }
}

void BM_LoteConamDe50Rps(benchmark::State& state) {
  LoteDe50Rps<TOrvoNFSeProviderConam>(state, TmodoEnvio::meLoteAssincrono, PreencherNotaConamDaBancada);
}
void BM_LoteAbrasf2De50Rps(benchmark::State& state) {
  LoteDe50Rps<TProvedorAbrasf2SemServicoConam>(state, TmodoEnvio::meLoteAssincrono, teste::PreencherRpsDaBancada);
}
BENCHMARK(BM_LoteAbrasf2De50Rps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoteConamDe50Rps)->Unit(benchmark::kMillisecond);

}  // namespace
