// cte/reports/dacte_rl_class.h — the DACTE printer that prints: the CT-e of the linked component
// printed as one job of the portrait form (the A5 form on A5 paper), or written as PDF files
// ("<key>-cte.pdf") or PDF bytes (always the A4 portrait form).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cte/dacte_cte_class.h"
#include "cte/reports/dacte_rl.h"

namespace orvo::cte {

class TCTe;

class TOrvoCTeDACTeRL : public TOrvoCTeDACTEClass {
 public:
  explicit TOrvoCTeDACTeRL(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoCTeDACTeRL() override;

  std::string MarcadAgua;  // picture file drawn behind the parties
  bool PrintDialog = true;

  // The given CT-e, or every CT-e of the linked component's list, as one job; nothing for none.
  void ImprimirDACTe(const TCTe* ACTe = nullptr) override;
  // One PDF file per CT-e ("<44 digits>-cte.pdf", or NomeDocumento, in the PDF folder);
  // ArquivoPDF ends with the last one, each document's NomeArqPDF holds its own.
  void ImprimirDACTePDF(const TCTe* ACTe = nullptr) override;
  // The PDF bytes of the CT-e, or of each CT-e of the list in turn (the last one remains).
  void ImprimirDACTePDF(std::string& AStream, const TCTe* ACTe = nullptr) override;
  // Without a stream: "AStream precisa estar definido".
  void ImprimirDACTePDF(std::string* AStream, const TCTe* ACTe = nullptr);

  // Each event of the linked component's event message on its own page. Without CT-e in the
  // list, every event prints with ACTe (or none); otherwise each with the CT-e of its key (or
  // none).
  void ImprimirEVENTO(const TCTe* ACTe = nullptr) override;
  // One PDF file per event ("<event Id digits>-procEventoCTe.pdf", or NomeDocumento), paired
  // as for printing unless ACTe is given; ArquivoPDF holds the paths, joined by CR LF.
  void ImprimirEVENTOPDF(const TCTe* ACTe = nullptr) override;
  // Appended to AStream: with ACTe, the event of its key (or the first event, without CT-e);
  // without, one PDF holding every event's page, each with the CT-e of its key.
  void ImprimirEVENTOPDF(std::string& AStream, const TCTe* ACTe = nullptr) override;

  // The linked component's voiding message with its reply on one page.
  void ImprimirINUTILIZACAO(const TCTe* ACTe = nullptr) override;
  // Its PDF ("<voiding ID digits>-procInutCTe.pdf", or NomeDocumento), named in ArquivoPDF.
  void ImprimirINUTILIZACAOPDF(const TCTe* ACTe = nullptr) override;

 private:
  std::vector<const TCTe*> DocumentosAImprimir(const TCTe* ACTe) const;
  std::string NomeDoPDF(const TCTe& ACTe);
  std::string NomeDoPDF(const std::string& nomePadrao);
  // The CT-e of the list whose key is that of the event (compared as digits), or none.
  const TCTe* CTeDoEvento(const std::string& chCTe, bool soDigitos) const;
  bool ListaVazia() const;
  // The A4 portrait form with the stub where PosCanhoto places it.
  TfrmDACTeRL::Fabrica Retrato() const;
  // The form TamanhoPapel chooses: the A5 form for tpA5, else the A4 portrait form.
  TfrmDACTeRL::Fabrica Formulario() const;
};

}  // namespace orvo::cte
