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

class TOrvoNFSeXDANFSeClass : public dfe::TOrvoDFeReport {
 public:
  using dfe::TOrvoDFeReport::TOrvoDFeReport;

  // The provider whose layout the form follows.
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  // snSim in production; the homologation form carries a warning.
  TnfseSimNao Producao = TnfseSimNao::snSim;
  // The file of the last PDF written.
  std::string ArquivoPDF() const { return ArquivoPDFGerado(); }

  // The note, or every note of the component's list when none is given.
  virtual void ImprimirDANFSe(const TNFSe* NFSe = nullptr) = 0;
  virtual void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr) = 0;
  // The PDF into the memory stream.
  virtual void ImprimirDANFSePDF(std::string& AStream, const TNFSe* NFSe = nullptr) = 0;
};

}  // namespace orvo::nfse
