// nfse/nfse_danfse_class.h — what the NFS-e component and its note list ask of the linked
// DANFSe printing component: the provider and environment the form shows, the file of the last
// PDF, and printing one note (or, without a note, every note of the component's list) to the
// printer, to a PDF file or into a memory stream. The printing component of each layout derives
// from it.
#pragma once
#include <string>

#include "dfe/dfe_report.h"
#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {

struct TNFSe;
class TOrvoNFSeX;

class TOrvoNFSeXDANFSeClass : public dfe::TOrvoDFeReport {
 public:
  using dfe::TOrvoDFeReport::TOrvoDFeReport;

  // The provider whose layout the form follows.
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  // snSim in production; the homologation form carries a warning.
  TnfseSimNao Producao = TnfseSimNao::snSim;
  // The NFS-e component this printer is linked to (TOrvoNFSeX::SetDANFSE sets both ends); not
  // owned. The component going away clears it.
  TOrvoNFSeX* OrvoNFSe() const { return FOrvoNFSe; }
  // Links this printer to the component (and the component to this printer), unlinking the
  // previous one; null unlinks.
  virtual void SetOrvoNFSe(TOrvoNFSeX* AValue);
  void Notification(const foundation::TOrvoComponent* AComponent) override;
  // The file of the last PDF written.
  std::string ArquivoPDF() const { return ArquivoPDFGerado(); }

  // The note, or every note of the component's list when none is given.
  virtual void ImprimirDANFSe(const TNFSe* NFSe = nullptr) = 0;
  virtual void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr) = 0;
  // The PDF into the memory stream.
  virtual void ImprimirDANFSePDF(std::string& AStream, const TNFSe* NFSe = nullptr) = 0;

 private:
  TOrvoNFSeX* FOrvoNFSe = nullptr;
};

}  // namespace orvo::nfse
