// nfse_legacy/danfse/pnfs_danfse_rl_class.h — the DANFSe printer of the older NFS-e component on
// the portrait report form: prints the note given, or every note of the linked component's list,
// as one print job (or preview), and writes one PDF file a note in the PDF folder.
//
// Paper and PDF break the descriptions at different marks: paper at the provider file's
// QuebradeLinha, PDF at the web-service setting's (the monitor's "|").
#pragma once
#include <string>
#include <vector>

#include "nfse_legacy/danfse/pnfs_danfse_class.h"

namespace orvo::nfse_legacy {

class TOrvoNFSeDANFSeRL : public TOrvoNFSeDANFSeClass {
 public:
  explicit TOrvoNFSeDANFSeRL(foundation::TOrvoComponent* AOwner = nullptr);

  // The printer dialog before printing (no effect on this platform; the form carries it).
  bool PrintDialog = true;
  // The service items as a table instead of the free-text description.
  bool DetalharServico = false;

  // Without a note, every note of the list in list order (an empty list prints nothing). Without
  // a linked component raises EOrvoNFSeException "Componente OrvoNFSe não associado ao DANFSe.".
  void ImprimirDANFSe(TNFSe* NFSe = nullptr) override;
  // One file a note in the PDF folder: NomeDocumento (without its ".pdf") + "-nfse.pdf", the
  // second and later notes of one run with "-2", "-3"... before "-nfse.pdf" so that none
  // overwrites another; without NomeDocumento the name of the note's file ("<name>-nfse.xml" gives
  // "<name>-nfse.pdf"), else the note's identifier (GetNumID, kept to a plain file name) +
  // "-nfse.pdf". ArquivoPDF holds the last file written.
  void ImprimirDANFSePDF(TNFSe* NFSe = nullptr) override;

 private:
  // The name of the PDF of the note at that 0-based place of one run, in the folder given.
  std::string NomeArquivoPDF(const std::string& APasta, const TNFSe& ANFSe, int AIndice);
  TOrvoNFSeDono& Componente() const;
  // The given note, or every note of the list.
  std::vector<TNFSe*> NotasAImprimir(TNFSe* NFSe) const;
};

}  // namespace orvo::nfse_legacy
