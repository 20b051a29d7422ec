// nfse/orvo_nfsex.h — the multi-provider NFS-e component: it owns the NFS-e configuration, the
// response of each web-service operation and the provider chosen for the configured municipality,
// which does the layout, signing, transport and reading work.
//
// Providers are found by name in one registry (RegistrarProvedoresNFSe fills it; the monitor
// calls it at start-up, a library user gets it on first use): the factory registered under a
// provider's name (as the municipality table writes it, "Betha", "PadraoNacional"...) makes the
// provider for a layout version and the own-API switch, or none when it has no class for them.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "dfe/dfe.h"
#include "dfe/exceptions.h"
#include "foundation/registro_drivers.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/model/nfse_respostas.h"
#include "nfse/nfse_provider.h"

namespace orvo::nfse {

// The exception of the NFS-e component.
class EOrvoNFSeException : public dfe::EOrvoDFeException {
 public:
  using dfe::EOrvoDFeException::EOrvoDFeException;
};

class TOrvoNFSeX;
class TOrvoNFSeXDANFSeClass;
class TNotasFiscais;
struct TNFSe;

// Makes the provider of a name for a version and the own-API switch, owned by the component;
// none when there is no class for that combination.
using TFabricaProvedorNFSe =
    std::function<std::shared_ptr<IOrvoNFSeXProvider>(TOrvoNFSeX& AOwner, TVersaoNFSe AVersao, bool AAPIPropria)>;

// The providers by name (exact names).
foundation::TRegistroDeDrivers<TFabricaProvedorNFSe>& RegistroProvedoresNFSe();
// Registers every provider of the system; running it again changes nothing.
void RegistrarProvedoresNFSe();

class TOrvoNFSeX : public dfe::TOrvoDFe {
 public:
  explicit TOrvoNFSeX(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFSeX() override;

  // The configuration in use: the component's own, or the one handed to SetConfiguracoes.
  TConfiguracoesNFSe& Configuracoes();
  // Uses the given configuration from now on, without copying it and without freeing the one in
  // use; the caller keeps it alive while the component uses it. Null goes back to the own one.
  void SetConfiguracoes(TConfiguracoesNFSe* AValue) { FConfiguracoesAtivas = AValue; }

  const std::shared_ptr<IOrvoNFSeXProvider>& Provider() const { return FProvider; }
  TWebServices& WebService() { return *FWebService; }
  // The notes of the component; callers fill and clear it.
  TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
  // The linked DANFSe printing component; not owned.
  TOrvoNFSeXDANFSeClass* DANFSE() const { return FDANFSE; }
  // Links the printer both ways (the printer is bound to this component; the one linked before
  // is unbound); null unlinks.
  void SetDANFSE(TOrvoNFSeXDANFSeClass* AValue);
  TStatusOrvoNFSe Status() const { return FStatus; }

  // Loads the municipality table into the configuration's service list (the first time: from
  // the file named by Arquivos.IniServicos when it exists, else the built-in table).
  void LerCidades();
  // Releases the current provider and asks the registry for the one of Configuracoes.Geral
  // (Provedor, Versao, APIPropria). When one is made it takes Arquivos.TabServicosExt and hands
  // its authentication, services and particularities to the configuration; with none, Provider
  // stays empty and the configuration is left as it was.
  void SetProvider();
  // Uses a provider made elsewhere (by a caller that chose it itself, or a test) as SetProvider
  // uses the registry's: the provider takes Arquivos.TabServicosExt and hands its
  // authentication, services and particularities to the configuration. Null releases the one in use.
  void DefinirProvider(std::shared_ptr<IOrvoNFSeXProvider> AProvider);
  // Stores the provider and the version (through the configuration, which asks the provider in
  // use); a provider other than proNenhum is then selected.
  void SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao);
  // Stores the status and fires OnStatusChange, only when it changes.
  void SetStatus(TStatusOrvoNFSe stNewStatus);
  // The identifier the file names of a note are built from: for the national standard, an
  // own-API provider or a note with a national number, the digits of infNFSe.ID (when it has
  // any); otherwise the NFS-e number and series (the RPS number and series while the note has no
  // NFS-e number) or, with Arquivos.NomeLongoNFSe, the long key: state, "YYMM" of the emission,
  // the provider's CNPJ/CPF digits, model 56 and the number in 15 digits. A null note raises
  // "Não foi informado o objeto TNFSe para gerar a chave!".
  std::string GetNumID(const TNFSe* ANFSe);

  std::string GetNomeModeloDFe() override { return "NFSe"; }
  std::string GetNameSpaceURI() override { return ""; }

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  TConfiguracoesNFSe* FConfiguracoesAtivas = nullptr;
  std::shared_ptr<IOrvoNFSeXProvider> FProvider;
  TOrvoNFSeXDANFSeClass* FDANFSE = nullptr;
  TStatusOrvoNFSe FStatus = TStatusOrvoNFSe::stNFSeIdle;
  std::unique_ptr<TWebServices> FWebService;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
};

}  // namespace orvo::nfse
