// monitor/nfse/componente_nfse_anterior.h — the main window's older NFS-e component ("OrvoNFSe1"):
// a TOrvoNFSe kept for the whole run with its DANFSe printer, behind the window's interface, so
// every configuration load sets its certificate, libraries, environment, folders and
// municipality, and the NFSE handler drives the component itself.
#pragma once

#include <memory>
#include <string>

#include "monitor/core/componentes_monitor.h"
#include "monitor/core/componente_nfse_adiado.h"
#include "monitor/nfse/componente_nfse_comum.h"

namespace orvo::nfse_legacy {
class TOrvoNFSe;
class TOrvoNFSeDANFSeRL;
}  // namespace orvo::nfse_legacy

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class TComponenteNFSeAntigo : public TComponenteNFSeComum<IComponenteNFSeAntigo> {
 public:
  TComponenteNFSeAntigo();
  ~TComponenteNFSeAntigo() override;

  orvo::nfse_legacy::TOrvoNFSe& Componente() { return *FNFSe; }

  // The certificate file, its password and serial number, and the trusted roots the city halls'
  // servers are checked against.
  // The schema folder, the folders of the city list and of the provider files, the saving of the
  // exchanges and of the notes' files and their folders.
  void SetPastas(const TPastasNFSe& pastas) override;
  // Only keeps the code: the city list and the provider file are read by SetConfigMunicipio,
  // once the folders they are looked for in are set.
  void SetCodigoMunicipio(int32_t codigo) override;
  // Reads the city list and the provider file of the municipality kept, from the folders set;
  // raises for a municipality they do not know (also for none) or a file not found.
  void SetConfigMunicipio() override;
  void SetChaveAcesso(const std::string& chave) override;
  void SetCNPJPrefeitura(const std::string& cnpj) override;
  void SetRetirarAcentos(bool retirar) override;
  void SetPathPDFDANFSe(const std::string& pasta) override;
  bool TemDANFSe() const override;
  // The city hall's logo and name; the provider's logo only when given.
  void ConfigurarDANFSe(const TAjustesDANFSe& ajustes) override;

 protected:
  orvo::dfe::TConfiguracoes& ConfiguracoesDFe() override;

 private:
  std::unique_ptr<orvo::nfse_legacy::TOrvoNFSe> FNFSe;
  std::unique_ptr<orvo::nfse_legacy::TOrvoNFSeDANFSeRL> FDANFSe;
  int32_t FCodigoMunicipio = 0;
};

// The program's one call (monitor/main.cpp): the window's older NFS-e component, made the first
// time it is needed.
void RegistrarComponenteNFSeAntigo(TfrmOrvoNfeMonitor& monitor);

// The window's older NFS-e component, made now when it was not yet; raises when
// RegistrarComponenteNFSeAntigo has not installed it.
orvo::nfse_legacy::TOrvoNFSe& ComponenteNFSeAntigo(const TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
