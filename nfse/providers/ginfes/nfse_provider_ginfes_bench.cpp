// Ginfes at the speed a shop meets it:
// - the reply to a batch query of 200 NFS-e (about 1 MB, the answer escaped in "return") cleaned
//   and its answer located, as the client does before the provider reads it;
// - a batch of 50 RPS with every Ginfes group, from the notes to the operation element ready to
//   post: every RPS written, the batch built and signed with the shared data's test certificate,
//   the header and the batch escaped into "arg0"/"arg1".
//
// Finds the shared data where the tests find it (ORVO_SHARED_DATA or beside the sources).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"
#include "nfse/providers/ginfes/nfse_w_ginfes_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

// The Ginfes client with its answer location reachable.
class TClienteGinfesBench : public TOrvoNFSeXWebserviceGinfes {
 public:
  using TOrvoNFSeXWebserviceGinfes::LocalizarRespostaXml;
  using TOrvoNFSeXWebserviceGinfes::TOrvoNFSeXWebserviceGinfes;
};

void BM_RespostaGinfesDe200NfseLimpaELocalizada(benchmark::State& state) {
  const std::string ns = "http://www.ginfes.com.br/servico_consultar_lote_rps_resposta_v03.xsd";
  const std::string tipos = "http://www.ginfes.com.br/tipos_v03.xsd";
  std::vector<std::string> rps;
  for (int i = 1; i <= 200; ++i) rps.push_back(std::to_string(i));
  std::string lista = teste::ListaNfseAbrasf1("ConsultarLoteRpsResposta", ns, tipos, rps, 1, "11222333000181");
  // Each note's description as long as a shop's detailed one, to reach about 1 MB.
  lista = std::regex_replace(lista, std::regex("Suporte A &amp; B"), "Suporte A &amp; B " + std::string(4200, 'x'));
  const std::string resposta =
      orvo::testing::RespostaSoap(11, "ns1:ConsultarLoteRpsV3Response", "xmlns:ns1=\"http://homologacao.ginfes.com.br\"",
                            "return", lista, teste::Carga::Escapada);
  TOrvoNFSeX componente;
  TClienteGinfesBench cliente(componente, TMetodo::tmConsultarLote, "https://127.0.0.1:1/", "POST", "text/xml");
  const std::vector<std::string> tags = {"return", "ConsultarLoteRpsResposta"};
  for (auto _ : state) {
    const std::string r = cliente.LocalizarRespostaXml(resposta, tags);
    if (r.find("<CompNfse>") == std::string::npos) state.SkipWithError("answer not found");
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["bytes"] = static_cast<double>(resposta.size());
}
BENCHMARK(BM_RespostaGinfesDe200NfseLimpaELocalizada)->Unit(benchmark::kMillisecond);

void BM_LoteGinfesDe50RpsAssinadoNoEnvelope(benchmark::State& state) {
  const fs::path dados = orvo::testing::SharedDataDir();
  // The test certificate is valid until 2028: the clock is pinned inside its validity.
  rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  {
    TOrvoNFSeX componente;
    auto& c = componente.Configuracoes();
    c.Geral().Emitente.CNPJ = "06157250000116";
    c.Geral().Emitente.InscMun = "12345";
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    // Only the message is measured: no RPS file is saved.
    c.Arquivos().Salvar = false;
    c.Certificados().SetSenha("minhasenha");
    c.Certificados().SetArquivoPFX(
        (dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
    c.Geral().Provedor = TnfseProvedor::proGinfes;
    c.Geral().SetVersao(TVersaoNFSe::ve100);
    auto provedor = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderGinfes>(&componente, kLinhaGinfes);
    componente.DefinirProvider(provedor);
    for (int i = 1; i <= 50; ++i) {
      TNFSe& n = componente.NotasFiscais().New()->NFSe();
      teste::PreencherNotaGinfes(n);
      n.IdentificacaoRps.Numero = std::to_string(i);
    }
    const TOperacaoCliente recepcionar{TMetodo::tmRecepcionar, "ns1:RecepcionarLoteRpsV3", TLocalNameSpace::Elemento,
                                       "", "arg0", "arg1", TEmpacotamento::Escapado, {}};
    const auto inicio = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (auto _ : state) {
      TNFSeEmiteResponse r;
      r.NumeroLote = "12";
      r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
      r.MinRps = 1;
      r.MaxRps = 50;
      provedor->MontarPedidoEmissao(r);
      provedor->AssinarPedidoEmissao(r);
      if (r.Erros.Count() > 0) state.SkipWithError(r.Erros[0]->Descricao.c_str());
      const std::string elemento =
          MontarElementoOperacao(recepcionar, " xmlns:ns1=\"http://homologacao.ginfes.com.br\"",
                                 provedor->ConfigMsgDados().DadosCabecalho, r.ArquivoEnvio);
      benchmark::DoNotOptimize(elemento.data());
      bytes = elemento.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    if (state.iterations() > 0)
      state.counters["ms_por_lote"] =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count() /
          static_cast<double>(state.iterations());
  }
  rtl::SetLocalClock(nullptr);
}
BENCHMARK(BM_LoteGinfesDe50RpsAssinadoNoEnvelope)->Unit(benchmark::kMillisecond);

}  // namespace
