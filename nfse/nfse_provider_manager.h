// nfse/nfse_provider_manager.h — which provider class serves a municipality: the provider, the
// layout version and the own-API switch of the NFS-e configuration choose one row of the provider
// catalogue (or none), and the row's factory makes its class.
//
// The component names no provider: the program hands it the catalogue at start-up
// (RegistrarProvedoresNFSe, nfse/providers/registro), one row per provider-version with the class
// that serves it. A component of a program that handed none raises a clear error when it is
// asked for a provider.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/nfse_provider.h"

namespace orvo::nfse {

class TOrvoNFSeX;

// Makes a provider of one class, configured, with the component as its owner.
using TCriarProvedorNFSe = std::shared_ptr<IOrvoNFSeXProvider> (*)(TOrvoNFSeX& AOwner);

// One provider-version of the catalogue: the provider, its name as the municipality table writes
// it, the layout version and own-API switch that choose the row, and the class that serves it.
// A row that serves every version of its provider (TodasAsVersoes) gives as Versao the layout its
// class implements. A row without a factory is a class the municipality table names but the
// program does not build: it gives no provider.
struct TLinhaProvedorNFSe {
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  std::string_view Nome;
  TVersaoNFSe Versao = TVersaoNFSe::ve100;
  bool TodasAsVersoes = false;
  bool APIPropria = false;
  std::string_view Classe;
  TCriarProvedorNFSe Criar = nullptr;
};

// The catalogue the components take their providers from: its rows in the providers' order (own-API
// rows after the others of their provider, each group in version order). The rows must live as long
// as the program; handing another catalogue replaces the one in use.
void DefinirCatalogoProvedoresNFSe(std::span<const TLinhaProvedorNFSe> ALinhas);
// The catalogue in use; empty while the program has handed none.
std::span<const TLinhaProvedorNFSe> CatalogoProvedoresNFSe();

// The name of the provider class for the combination; empty when the combination has none
// (proNenhum, a value outside the enumeration, a version the provider does not offer, no
// catalogue). Within one provider the own-API class comes first; the version only afterwards. A
// class's suffix names the layout it implements, not the version that chooses it.
std::string NomeClasseProvedorNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria);

// One provider-version the program serves: a provider class with the provider, the layout version
// and the own-API switch that choose it.
struct TProvedorVersaoNFSe {
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TVersaoNFSe Versao = TVersaoNFSe::ve100;
  bool APIPropria = false;
  std::string Classe;
  // The class serves every version of its provider (Versao is then the layout it implements).
  bool TodasAsVersoes = false;
  // What makes the class; none for a class the program does not build.
  TCriarProvedorNFSe Criar = nullptr;
};

// Every provider class of the catalogue, once (at its first row), in the catalogue's order, built
// by the program or not (Criar tells).
std::vector<TProvedorVersaoNFSe> ProvedoresVersoesNFSe();

// Every row of the catalogue whose class the program builds, in the catalogue's order: one row per
// combination a municipality can name (a class serving every version gives one, the layout it
// implements).
std::vector<TProvedorVersaoNFSe> CombinacoesRegistradasNFSe();

class TOrvoNFSeXProviderManager {
 public:
  TOrvoNFSeXProviderManager() = delete;

  // A new provider for Configuracoes.Geral (Provedor, Versao, APIPropria) of the component, made
  // by the row's factory with the component as its owner; none (and nothing raised) when the
  // combination has no row or its class is not built. Every call makes a new object; what the
  // provider's construction raises passes through. A provider asked of a component whose program
  // handed no catalogue raises EOrvoNFSeException (kSemCatalogoProvedoresNFSe).
  static std::shared_ptr<IOrvoNFSeXProvider> GetProvider(TOrvoNFSeX& OrvoNFSe);
};

// What a component answers when it is asked for a provider and the program handed it no catalogue.
inline constexpr std::string_view kSemCatalogoProvedoresNFSe =
    "Nenhum provedor NFS-e foi registrado no programa (RegistrarProvedoresNFSe)";

}  // namespace orvo::nfse
