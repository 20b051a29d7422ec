// nfse_legacy/config/pnfs_dono.h — what the older component's parts (its note list, its DANFSe and
// its web services) ask of the component that holds them, while they run: the NFS-e settings, the
// notes, the linked DANFSe and printing through it, the status, the address and version of a service, a note's identifier
// and the integrity hash; the base's security facade, log, files and e-mail besides. The component
// (TOrvoNFSe, componente/) is that owner; its parts know it only through this class, so it stands
// above them.
#pragma once
#include <string>

#include "dfe/dfe.h"
#include "nfse_legacy/codes/pnfs_servicos.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/config/pnfs_excecoes.h"

namespace orvo::nfse_legacy {

struct TNFSe;
class TNotasFiscais;
class TOrvoNFSeDANFSeClass;

// What the component is doing; its web services set it while they run.
enum TStatusOrvoNFSe {
  stNFSeIdle, stNFSeRecepcao, stNFSeConsulta, stNFSeConsultaSituacao, stNFSeCancelamento, stNFSeEmail,
  stNFSeAguardaProcesso, stNFSeSubstituicao, stNFSeAbrirSessao, stNFSeFecharSessao, stNFSeEnvioWebService
};

class TOrvoNFSeDono : public dfe::TOrvoDFe {
 public:
  using dfe::TOrvoDFe::TOrvoDFe;

  // The base's configuration object, as the NFS-e one it is.
  TConfiguracoesNFSe& Configuracoes() {
    return static_cast<TConfiguracoesNFSe&>(dfe::TOrvoDFe::Configuracoes());
  }
  virtual void SetStatus(TStatusOrvoNFSe stNewStatus) = 0;
  using dfe::TOrvoDFe::LerServicoDeParams;
  using dfe::TOrvoDFe::LerVersaoDeParams;
  virtual void LerServicoDeParams(TLayOutNFSe LayOutServico, double& Versao, std::string& URL) = 0;
  virtual std::string LerVersaoDeParams(TLayOutNFSe LayOutServico) = 0;
  virtual std::string GetNumID(const TNFSe* ANFSe) = 0;
  // The names an RPS and a note are saved under, and those earlier versions gave them
  // (TOrvoNFSe's).
  virtual std::string NomeArquivoRps(const TNFSe* ANFSe) = 0;
  virtual std::string NomeArquivoNota(const TNFSe* ANFSe) = 0;
  virtual std::string NomeAnteriorDoRps(const TNFSe* ANFSe) = 0;
  virtual std::string NomeAnteriorDaNota(const TNFSe* ANFSe) = 0;
  virtual std::string GerarIntegridade(const std::string& AXML) = 0;
  virtual TNotasFiscais& NotasFiscais() = 0;
  virtual TOrvoNFSeDANFSeClass* DANFSE() const = 0;
  virtual void SetDANFSE(TOrvoNFSeDANFSeClass* AValue) = 0;
  // Printing through the linked DANFSe, which must be there ("Componente DANFSE não associado."):
  // the note given (every note of the list for none) as a PDF or on paper, the provider it prints
  // under, and the PDF file it wrote last.
  virtual void ImprimirPeloDANFSE(TNFSe* ANFSe, bool APDF) = 0;
  virtual void SetProvedorDoDANFSE(TnfseProvedor AProvedor) = 0;
  virtual std::string ArquivoPDFDoDANFSE() const = 0;
};

}  // namespace orvo::nfse_legacy
