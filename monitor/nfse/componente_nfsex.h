// monitor/nfse/componente_nfsex.h — the main window's multi-provider NFS-e component
// ("OrvoNFSeX1"): a TOrvoNFSeX kept for the whole run behind the window's interface, so that every
// configuration load sets its certificate, libraries, environment, folders, issuer login, layout
// and municipality, and the NFSE handler drives the component itself.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "monitor/core/componentes_monitor.h"
#include "monitor/core/componente_nfse_adiado.h"
#include "monitor/nfse/componente_nfse_comum.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class TComponenteNFSeX : public TComponenteNFSeComum<IComponenteNFSeX> {
 public:
  TComponenteNFSeX();
  ~TComponenteNFSeX() override;

  orvo::nfse::TOrvoNFSeX& Componente() { return *FNFSe; }

  // The schema folder, the saving of the exchanges and of the notes' files and their folders.
  void SetPastas(const TPastasNFSe& pastas) override;
  // Resolves the municipality's provider, version and addresses (the component's municipality
  // table); the error of a code the table does not know is raised.
  void SetCodigoMunicipio(int32_t codigo) override;
  // Kept and handed to every DANFSe printer linked to the component.
  void SetPathPDFDANFSe(const std::string& pasta) override;
  bool TemDANFSe() const override;
  void ConfigurarDANFSe(const TAjustesDANFSe& ajustes) override;
  void DescarregarCertificado() override;
  void SetEmitenteWS(const TCredenciaisNFSe& credenciais) override;
  void SetCNPJPrefeitura(const std::string& cnpj) override;
  void SetLayoutProvedor() override;
  std::string ProvedorIndisponivel() const override;

 protected:
  orvo::dfe::TConfiguracoes& ConfiguracoesDFe() override;

 private:
  std::unique_ptr<orvo::nfse::TOrvoNFSeX> FNFSe;
  std::string FPathPDF;
  // The municipality table file as it was when last read (device, inode, size, modification time):
  // a table rewritten in place (the local homologation service restarted on another port) is read
  // again at the next command.
  std::array<long long, 5> FVersaoTabela{};
};

// The program's one call (monitor/main.cpp): the window's multi-provider NFS-e component, made
// the first time it is needed.
void RegistrarComponenteNFSeX(TfrmOrvoNfeMonitor& monitor);

// The window's interface over that component (made or not yet); raises when neither
// RegistrarComponenteNFSeX nor the program's loading of the family has installed it.
TComponenteNFSeXAdiado& InterfaceNFSeX(const TfrmOrvoNfeMonitor& monitor);

// The window's multi-provider NFS-e component, made now when it was not yet; raises when
// RegistrarComponenteNFSeX has not installed it.
orvo::nfse::TOrvoNFSeX& ComponenteNFSeX(const TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
