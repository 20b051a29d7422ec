// nfse/danfse/nfse_danfse_rl.h — the DANFSe printer of the report forms: chooses the layout for
// the configured provider and prints the notes of the bound NFS-e component (or the one given)
// as one print job or preview, writes each as its own PDF file ("<identifier>-nfse.pdf" in the
// PDF folder), or appends each note's complete PDF to a memory stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "nfse/nfse_danfse_class.h"

namespace orvo::nfse {

// The forms a DANFSe can be printed on.
enum class TLayoutDANFSe : std::uint8_t { ldRetrato, ldSimplISS, ldISSnet, ldPadraoNacional };

// The national layout for the national provider, a national DANFSe type or the national layout
// of the configuration; else the ISSnet layout for ISSnet and the SimplISS layout for SimplISS;
// the portrait layout for every other provider.
TLayoutDANFSe EscolherLayoutDANFSe(TnfseProvedor AProvedor, TTipoDANFSE ATipoDANFSE, TLayout ALayout);

class TOrvoNFSeXDANFSeRL : public TOrvoNFSeXDANFSeClass {
 public:
  explicit TOrvoNFSeXDANFSeRL(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFSeXDANFSeRL() override;

  // The item columns of the SimplISS layout instead of the description.
  bool DetalharServico = false;
  // The main logo is enlarged (ExpandeLogoMarca) only while both are 0.
  int TamanhoLogoHeight = 0;
  int TamanhoLogoWidth = 0;

  using TOrvoNFSeXDANFSeClass::ImprimirDANFSePDF;

  // The note given, or every note of the bound component in list order, as one job: each
  // note's pages numbered from 1. With MostraPreview the job is a PDF in the preview folder;
  // else it goes to the current printer.
  void ImprimirDANFSe(const TNFSe* NFSe = nullptr) override;
  // One PDF file a note: NomeDocumento, or the note's file name ("<name>-nfse.pdf": the name its
  // XML was saved under, else the component's NomeArquivoNota), in the PDF folder; ArquivoPDF holds
  // the last one written.
  void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr) override;
  // Appends one complete PDF a note to the stream, one after the other.
  void ImprimirDANFSePDF(std::string& AStream, const TNFSe* NFSe = nullptr) override;

  // The layout the next print takes, by the bound component's configuration.
  TLayoutDANFSe LayoutDaImpressao();

 private:
  // The note given, or every note of the bound component's list. Without a bound component,
  // or with neither a note nor a note in the list, raises EOrvoNFSeException.
  std::vector<const TNFSe*> NotasAImprimir(const TNFSe* NFSe) const;
  // The start of every print: the configured provider into Provedor, Prestador from the first
  // note, and the layout.
  TLayoutDANFSe IniciarImpressao(const std::vector<const TNFSe*>& notas);
};

}  // namespace orvo::nfse
