// nfse_legacy/notas/pnfs_danfse.h — the DANFSe printing object the older NFS-e component links
// to: it prints a note, or makes its PDF, for the provider of the note. This base prints
// nothing: each operation raises its not-implemented error, and the report form overrides them.
#pragma once
#include <string>

#include "foundation/base.h"
#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy {

struct TNFSe;

class TOrvoNFSeDANFSeClass : public foundation::TOrvoComponent {
 public:
  using foundation::TOrvoComponent::TOrvoComponent;

  // Set before each print to the provider the note was read with.
  TnfseProvedor Provedor = proNenhum;
  // The PDF file produced last.
  std::string ArquivoPDF;

  // The given note, or every note of the component's list when none is given.
  virtual void ImprimirDANFSe(TNFSe* NFSe = nullptr);
  virtual void ImprimirDANFSePDF(TNFSe* NFSe = nullptr);
};

}  // namespace orvo::nfse_legacy
