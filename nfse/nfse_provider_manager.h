// nfse/nfse_provider_manager.h — which provider class serves a municipality: the provider, the
// layout version and the own-API switch of the NFS-e configuration name one provider class (or
// none), and the class is made through the factory registered under its name.
//
// The mapping is data (one row per provider); the classes themselves are registered by
// RegistrarProvedoresNFSe as each is built, so a class not built yet gives no provider.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/nfse_provider.h"

namespace orvo::nfse {

class TOrvoNFSeX;

// The name of the provider class for the combination; empty when the combination has none
// (proNenhum, a value outside the enumeration, a version the provider does not offer). Within
// one provider the own-API class comes first; the version only afterwards. A class's suffix
// names the layout it implements, not the version that chooses it.
std::string NomeClasseProvedorNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria);

// One provider-version the program serves: a provider class with the provider, the layout version
// and the own-API switch that choose it.
struct TProvedorVersaoNFSe {
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TVersaoNFSe Versao = TVersaoNFSe::ve100;
  bool APIPropria = false;
  std::string Classe;
  // The class serves every version of its provider (Versao is then the one its name ends in).
  bool TodasAsVersoes = false;
};

// Every provider class of the mapping, once, in the order of the providers' enumeration (own-API
// class after the others): a class chosen by a version with that version; a class that serves
// every version with the layout version its name ends in ("...Adm201": 2.01), 1.00 when its name
// ends in none. Registered or not: the caller asks the registry.
std::vector<TProvedorVersaoNFSe> ProvedoresVersoesNFSe();

// Every provider-version combination whose class is registered, once each, in the providers' order
// (the own-API classes after the others of the provider): a column of versions gives each version
// it names; a class serving every version gives one, the layout its name ends with ("...Adm201" is
// 2.01; a name without a layout number is 1.00). One row per combination a municipality can name.
std::vector<TProvedorVersaoNFSe> CombinacoesRegistradasNFSe();

class TOrvoNFSeXProviderManager {
 public:
  TOrvoNFSeXProviderManager() = delete;

  // A new provider for Configuracoes.Geral (Provedor, Versao, APIPropria) of the component,
  // with the component as its owner; none (and nothing raised) when the combination has no
  // class or its class is not registered. Every call makes a new object; what the provider's
  // construction raises passes through.
  static std::shared_ptr<IOrvoNFSeXProvider> GetProvider(TOrvoNFSeX& OrvoNFSe);
};

}  // namespace orvo::nfse
