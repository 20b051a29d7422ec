// mdfe/reports/mdfe_damdfe_rl.h — the DAMDFE printer of the report forms: prints the MDF-e of the
// linked MDF-e component (or the one given) on the portrait DAMDFE, writes them as PDF files or
// PDF bytes, and prints the component's events on the MDF-e event printout, each with the loaded
// MDF-e its key names.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "mdfe/mdfe_damdfe_class.h"

namespace orvo::mdfe {

struct TInfEventoCollectionItem;

class TOrvoMDFeDAMDFeRL : public TOrvoMDFeDAMDFeClass {
 public:
  explicit TOrvoMDFeDAMDFeRL(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoMDFeDAMDFeRL() override;

  // Carried only: whether the print dialog shows follows MostraSetup and MostraPreview.
  bool PrintDialog = true;

  using TOrvoMDFeDAMDFeClass::ImprimirDAMDFePDF;
  using TOrvoMDFeDAMDFeClass::ImprimirEVENTOPDF;

  // The MDF-e given, or every MDF-e of the linked component, in one print job (or preview).
  void ImprimirDAMDFe(const TMDFe* AMDFe = nullptr) override;
  // One PDF file an MDF-e in the PDF folder ("<key>-mdfe.pdf", or NomeDocumento); ArquivoPDF
  // holds the last one written.
  void ImprimirDAMDFePDF(const TMDFe* AMDFe = nullptr) override;
  // The PDF bytes of the MDF-e given, or of each MDF-e in turn (the stream emptied before each:
  // the last one remains).
  void ImprimirDAMDFePDF(std::string& AStream, const TMDFe* AMDFe = nullptr) override;
  // Without a stream: "AStream precisa estar definido".
  void ImprimirDAMDFePDF(std::string* AStream, const TMDFe* AMDFe = nullptr);

  // Each event of the linked component, one job an event: with AMDFe, or else with the loaded
  // MDF-e whose key is the event's stored chMDFe (none when no MDF-e has it).
  void ImprimirEVENTO(const TMDFe* AMDFe = nullptr) override;
  // One PDF file an event ("<digits of the event Id>-procEventoMDFe.pdf", or NomeDocumento);
  // ArquivoPDF holds the names, joined by CR LF, in event order.
  void ImprimirEVENTOPDF(const TMDFe* AMDFe = nullptr) override;
  // Appends one PDF to AStream: without AMDFe (and with MDF-e loaded) every event, each with its
  // MDF-e, one page an event; with AMDFe only the first event of its key, or when none has it
  // the first event without a document.
  void ImprimirEVENTOPDF(std::string& AStream, const TMDFe* AMDFe = nullptr) override;
  // Without a stream: "AStream precisa estar definido".
  void ImprimirEVENTOPDF(std::string* AStream, const TMDFe* AMDFe = nullptr);

 private:
  using Pares = std::vector<std::pair<const TInfEventoCollectionItem*, const TMDFe*>>;
  // The MDF-e given, or every MDF-e of the linked component in list order.
  std::vector<const TMDFe*> DocumentosAImprimir(const TMDFe* AMDFe) const;
  // The first loaded MDF-e whose key digits equal `chave`; none when no MDF-e has it.
  const TMDFe* DocumentoDaChave(const std::string& chave) const;
  // The component's events, each with AMDFe or (`procurar`) with its loaded MDF-e; the key is
  // compared as stored, or (`digitos`) reduced to its digits.
  Pares EventosComDocumentos(const TMDFe* AMDFe, bool procurar, bool digitos) const;
  // NomeDocumento, or the default name, in the PDF folder.
  std::string NomeDoPDF(const std::string& padrao);
};

}  // namespace orvo::mdfe
