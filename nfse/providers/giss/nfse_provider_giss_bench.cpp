// An asynchronous batch of 50 Giss RPS carrying the federal and approximate taxes and the IBS/CBS
// group, from the notes to the text ready to travel: every RPS written and signed, the batch
// signed, checked against Giss's schemas with the tax-reform groups (compiled once and kept by the
// validation back end, as in the monitor) and escaped for "nfseDadosMsg". Compare with the plain
// ABRASF 2.0x batch of the layout's own benchmark.
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/giss/nfse_provider_giss.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

// The benchmarks' plain RPS with the federal and approximate taxes and the IBS/CBS group.
void PreencherRpsGiss(TNFSe& n, int numero) {
  teste::PreencherRpsDaBancada(n, numero);
  TValores& v = n.Servico.Valores;
  v.tribFed.CST = TCST::cst01;
  v.tribFed.vBCPisCofins = 1000;
  v.tribFed.pAliqPis = 0.65;
  v.tribFed.pAliqCofins = 3;
  v.tribFed.vPis = 6.5;
  v.tribFed.vCofins = 30;
  v.totTrib.pTotTribFed = 4.5;
  v.totTrib.pTotTribMun = 2;
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
  n.Tomador.RazaoSocial = "A & B Consultoria";
}

void BM_LoteGissDe50RpsComTributosAssinadoValidadoEscapado(benchmark::State& state) {
  const fs::path dados = orvo::testing::SharedDataDir();
  // The test certificate is valid until 2028: the clock is pinned inside its validity.
  rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  {
    TOrvoNFSeX componente;
    teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve204, dados,
                                       dados / "schemas" / "nfse-providers" / "Giss" / "alt-sped-nfse-giss");
    auto provedor = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderGiss204>(&componente);
    componente.DefinirProvider(provedor);
    for (int i = 1; i <= 50; ++i) PreencherRpsGiss(componente.NotasFiscais().New()->NFSe(), i);

    for (auto _ : state) {
      TNFSeEmiteResponse r;
      r.NumeroLote = "12";
      r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
      r.MinRps = 1;
      r.MaxRps = 50;
      provedor->MontarPedidoEmissao(r);
      provedor->AssinarPedidoEmissao(r);
      provedor->ConferirSchema(r, TMetodo::tmRecepcionar);
      if (r.Erros.Count() > 0) state.SkipWithError(r.Erros[0]->Descricao.c_str());
      const std::string dadosMsg = EscaparMensagem(r.ArquivoEnvio);
      benchmark::DoNotOptimize(dadosMsg.data());
    }
  }
  rtl::SetLocalClock(nullptr);
}
BENCHMARK(BM_LoteGissDe50RpsComTributosAssinadoValidadoEscapado)->Unit(benchmark::kMillisecond);

}  // namespace
