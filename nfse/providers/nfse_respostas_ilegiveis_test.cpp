// The providers' own XML replies that came but do not read: each is "X999" told as an unreadable
// reply, with the parser's cause, never as a connection that failed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace respostas_ilegiveis {

// The reading of a reply by one of the provider's readers, into a fresh response.
using Ler = std::function<std::unique_ptr<TNFSeWebserviceResponse>(TOrvoNFSeXProvider&, const std::string&)>;
template <class R>
Ler Leitura(void (TOrvoNFSeXProvider::*ALer)(R&)) {
  return [ALer](TOrvoNFSeXProvider& p, const std::string& xml) {
    auto r = std::make_unique<R>();
    r->ArquivoRetorno = xml;
    if constexpr (std::is_same_v<R, TNFSeCancelaNFSeResponse>) r->InfCancelamento.NumeroNFSe = "7";
    (p.*ALer)(*r);
    return std::unique_ptr<TNFSeWebserviceResponse>(std::move(r));
  };
}

TEST(RespostaIlegivelDoProvedor, IsNoConnectionFailure) {
  const Ler lote = Leitura(&TOrvoNFSeXProvider::LerRespostaConsultaLoteRps);
  const Ler porRps = Leitura(&TOrvoNFSeXProvider::LerRespostaConsultaNFSePorRps);
  const Ler cancelamento = Leitura(&TOrvoNFSeXProvider::LerRespostaCancelaNFSe);
  const struct {
    const char* nome;
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    Ler ler;
  } casos[] = {
      {"ISSJoinville's batch query", TnfseProvedor::proISSJoinville, TVersaoNFSe::ve204, lote},
      {"NFEletronica's query by RPS", TnfseProvedor::proNFEletronica, TVersaoNFSe::ve100, porRps},
      {"NFEletronica's cancellation", TnfseProvedor::proNFEletronica, TVersaoNFSe::ve100, cancelamento},
      {"iiBrasil's query by RPS", TnfseProvedor::proiiBrasil, TVersaoNFSe::ve204, porRps},
      {"ABase's query by RPS", TnfseProvedor::proABase, TVersaoNFSe::ve201, porRps},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TOrvoNFSeX nfse;
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(c.provedor, c.versao);
    const auto lida = c.ler(dynamic_cast<TOrvoNFSeXProvider&>(*nfse.Provider()), "<R><aberto></R>");
    const TNFSeWebserviceResponse& r = *lida;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
    const std::string& descricao = r.Erros.Items(0)->Descricao;
    EXPECT_EQ(descricao.rfind("Resposta do serviço ilegível: ", 0), 0u) << descricao;
    EXPECT_GT(descricao.size(), std::string("Resposta do serviço ilegível: ").size()) << descricao;
  }
}

}  // namespace respostas_ilegiveis
}  // namespace
}  // namespace orvo::nfse::teste
