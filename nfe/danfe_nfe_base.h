// nfe/danfe_nfe_base.h — what the NF-e component asks of the printing component it is linked
// to (the DANFE of an NF-e, the receipt of an NFC-e, the event and voiding prints): the print
// calls, the print type new documents take, the PDF file the last PDF print wrote, the index of
// a document printed on its own, and the back link to the NF-e component.
//
// The printers themselves are components of the report layer; each derives from this base
// beside its component base and answers ComponenteDoDANFe with itself, which is the object the
// NF-e component ties its removal notice to.
#pragma once
#include <string>

#include "dfe/dfe_conversao.h"
#include "foundation/base.h"

namespace orvo::nfe {

class TNFe;

class TOrvoDANFeNFeBase {
 public:
  virtual ~TOrvoDANFeNFeBase() = default;

  // The component this printer is: told of the NF-e component's removal and telling it of its
  // own.
  virtual foundation::TOrvoComponent& ComponenteDoDANFe() = 0;
  // The printer's class name; two printer kinds count the individual-print index from 1.
  virtual std::string ClassName() const = 0;

  // The NF-e component this printer prints for (not owned); empty when none. The NF-e
  // component sets and clears it when it links or unlinks the printer.
  foundation::TOrvoComponent* OrvoNFe() const { return FOrvoNFe; }
  virtual void SetOrvoNFe(foundation::TOrvoComponent* AValue) { FOrvoNFe = AValue; }

  // The print type (tpImp) of a new document of the linked NF-e component.
  dfe::TOrvoTipoImpressao TipoDANFE = dfe::TOrvoTipoImpressao::tiRetrato;
  // The file the last PDF print wrote.
  virtual std::string ArquivoPDF() const = 0;
  // The position in the list of the document a PDF of one document is made for; the printer
  // keeps it with its other print settings.
  virtual int IndexImpressaoIndividual() const = 0;
  virtual void SetIndexImpressaoIndividual(int AValue) = 0;

  // Each prints the given document, or, without one, every document of the linked NF-e
  // component's list (the events and voidings: the component's event batch or voiding
  // document). The stream forms write the PDF into AStream instead of a file.
  virtual void ImprimirDANFE(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirDANFECancelado(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumido(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirDANFEPDF(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirDANFEPDF(std::string& AStream, const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirDANFEResumidoPDF(std::string& AStream, const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirEVENTO(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirEVENTOPDF(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirINUTILIZACAO(const TNFe* NFE = nullptr) = 0;
  virtual void ImprimirINUTILIZACAOPDF(const TNFe* NFE = nullptr) = 0;

 private:
  foundation::TOrvoComponent* FOrvoNFe = nullptr;
};

}  // namespace orvo::nfe
