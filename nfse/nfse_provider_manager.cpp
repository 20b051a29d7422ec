// nfse/nfse_provider_manager.cpp — the provider catalogue the program hands the components, the
// class of a provider, version and own-API switch, and the provider made by its row.
#include "nfse/nfse_provider_manager.h"

#include <mutex>
#include <utility>

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The catalogue in use.
struct TCatalogoEmUso {
  std::mutex trava;
  std::span<const TLinhaProvedorNFSe> linhas;
};

TCatalogoEmUso& CatalogoEmUso() {
  static TCatalogoEmUso catalogo;
  return catalogo;
}

// The row of the combination: among the provider's rows, the own-API ones when the switch is on
// and the provider has any (else the switch is ignored), then the one serving every version or
// the one of the version. None when no row serves.
const TLinhaProvedorNFSe* LinhaDaCombinacao(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria) {
  const std::span<const TLinhaProvedorNFSe> linhas = CatalogoProvedoresNFSe();
  bool temAPIPropria = false;
  for (const TLinhaProvedorNFSe& l : linhas)
    if (l.Provedor == AProvedor && l.APIPropria) temAPIPropria = true;
  const bool api = AAPIPropria && temAPIPropria;
  for (const TLinhaProvedorNFSe& l : linhas)
    if (l.Provedor == AProvedor && l.APIPropria == api && (l.TodasAsVersoes || l.Versao == AVersao)) return &l;
  return nullptr;
}

TProvedorVersaoNFSe ProvedorVersao(const TLinhaProvedorNFSe& l) {
  return {l.Provedor, l.Versao, l.APIPropria, std::string(l.Classe), l.TodasAsVersoes, l.Criar};
}

}  // namespace

void DefinirCatalogoProvedoresNFSe(std::span<const TLinhaProvedorNFSe> ALinhas) {
  TCatalogoEmUso& c = CatalogoEmUso();
  std::lock_guard trava(c.trava);
  c.linhas = ALinhas;
}

std::span<const TLinhaProvedorNFSe> CatalogoProvedoresNFSe() {
  TCatalogoEmUso& c = CatalogoEmUso();
  std::lock_guard trava(c.trava);
  return c.linhas;
}

std::string NomeClasseProvedorNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria) {
  if (AProvedor == TnfseProvedor::proNenhum) return {};
  const TLinhaProvedorNFSe* linha = LinhaDaCombinacao(AProvedor, AVersao, AAPIPropria);
  return linha ? std::string(linha->Classe) : std::string();
}

std::vector<TProvedorVersaoNFSe> ProvedoresVersoesNFSe() {
  std::vector<TProvedorVersaoNFSe> lista;
  for (const TLinhaProvedorNFSe& l : CatalogoProvedoresNFSe()) {
    bool repetida = false;
    for (const TProvedorVersaoNFSe& p : lista) repetida = repetida || p.Classe == l.Classe;
    if (!repetida) lista.push_back(ProvedorVersao(l));
  }
  return lista;
}

std::vector<TProvedorVersaoNFSe> CombinacoesRegistradasNFSe() {
  std::vector<TProvedorVersaoNFSe> registradas;
  for (const TLinhaProvedorNFSe& l : CatalogoProvedoresNFSe())
    if (l.Criar) registradas.push_back(ProvedorVersao(l));
  return registradas;
}

std::shared_ptr<IOrvoNFSeXProvider> TOrvoNFSeXProviderManager::GetProvider(TOrvoNFSeX& OrvoNFSe) {
  TGeralConfNFSe& geral = OrvoNFSe.Configuracoes().Geral();
  if (geral.Provedor == TnfseProvedor::proNenhum) return nullptr;
  if (CatalogoProvedoresNFSe().empty()) throw EOrvoNFSeException(std::string(kSemCatalogoProvedoresNFSe));
  const TLinhaProvedorNFSe* linha = LinhaDaCombinacao(geral.Provedor, geral.Versao(), geral.APIPropria());
  if (!linha || !linha->Criar) return nullptr;
  return linha->Criar(OrvoNFSe);
}

}  // namespace orvo::nfse
