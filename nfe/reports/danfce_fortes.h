// nfe/reports/danfce_fortes.h — the NFC-e receipt component: prints the consumer receipt of an NFC-e
// on the receipt roll, previews it, or writes it as a PDF file or PDF bytes; also the short
// receipt of a cancelled document, which stands for the NFC-e's events. Every operation makes
// one receipt form (nfe/reports/danfce_fortes_fr.h) for the document and frees it before returning.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "nfe/danfe_nfe_classes.h"
#include "platform/report/graphics.h"

namespace orvo::nfe {
class TNFe;
}

namespace orvo::reports {

// Where a receipt form sends its report: printer or preview, or PDF (the HTML export is carried
// but never chosen).
enum class TOrvoNFeDANFCeFiltro : std::uint8_t { fiNenhum, fiPDF, fiHTML };

class TOrvoNFeDANFCeFortesFr;

class TOrvoNFeDANFCeFortes : public nfe::TOrvoNFeDANFCEClass {
 public:
  explicit TOrvoNFeDANFCeFortes(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFeDANFCeFortes() override;
  std::string ClassName() const override { return "TOrvoNFeDANFCeFortes"; }

  int TamanhoLogoHeight = 50;
  int TamanhoLogoWidth = 77;
  report::Font FonteLinhaItem{.Name = "Lucida Console", .Size = 7};

  // Each prints the given document, or without one the first document of the linked NF-e
  // component; without both: "Componente OrvoNFe não atribuído".
  void ImprimirDANFE(const nfe::TNFe* ANFe = nullptr) override;
  // The cancellation receipt (the cancelled layout, always without item lines).
  void ImprimirDANFECancelado(const nfe::TNFe* ANFe = nullptr) override;
  // The sale receipt without item lines.
  void ImprimirDANFEResumido(const nfe::TNFe* ANFe = nullptr) override;
  // The PDF file "<key digits>-nfe.pdf" in PathPDF (or NomeDocumento); ArquivoPDF holds its
  // name. Without a document, one file for every document of the linked component, in order;
  // ArquivoPDF then holds the last one.
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe = nullptr) override;
  // The PDF bytes appended to AStream.
  void ImprimirDANFEPDF(std::string& AStream, const nfe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(std::string& AStream, const nfe::TNFe* ANFe = nullptr) override;
  // An NFC-e event prints as the cancellation receipt of its document.
  void ImprimirEVENTO(const nfe::TNFe* ANFe = nullptr) override;
  // The cancellation receipt as a PDF file, under the same name as the sale receipt's PDF.
  void ImprimirEVENTOPDF(const nfe::TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(std::string& AStream, const nfe::TNFe* ANFe = nullptr) override;

  // The print job's title: NomeDocumento, or "<key digits>[-cancelado]-nfe.xml".
  std::string TituloDoTrabalho(const nfe::TNFe& ANFe, bool ACancelado) const;
  // The roll's paper width in millimetres: LarguraBobina units at 96 to the inch, rounded.
  int LarguraDoPapelMM() const;

  // The document to print: the given one, else the linked component's first document; it
  // stays selected until the next operation.
  void SelecionarNFe(const nfe::TNFe* ANFe);
  // The receipt form of the selected document, ready to print: scale, output, the report of
  // the layout (rlCancelamento or rlVenda) with its print options, job title and roll page.
  std::unique_ptr<TOrvoNFeDANFCeFortesFr> CriarFormulario(bool ACancelado, bool AResumido,
                                                           TOrvoNFeDANFCeFiltro AFiltro);

 private:
  friend class TOrvoNFeDANFCeFortesFr;

  // One receipt of the selected document: to the printer or preview, into AStream, or to the
  // PDF file.
  void Imprimir(bool ACancelado, bool AResumido, TOrvoNFeDANFCeFiltro AFiltro, std::string* AStream = nullptr);
  void ImprimirPDFs(bool ACancelado, bool AResumido, const nfe::TNFe* ANFe);

  const nfe::TNFe* FpNFe = nullptr;  // the document last selected (not owned)
};

}  // namespace orvo::reports
