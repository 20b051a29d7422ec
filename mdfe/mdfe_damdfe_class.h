// mdfe/mdfe_damdfe_class.h — what the MDF-e component asks of the DAMDFE printer it is linked
// to: the DAMDFE settings, the two-way link with the MDF-e component, the print operations of
// the manifest and its events (on paper, to a PDF file or into a memory stream), and the PDF
// folder of the component's documents.
//
// This abstract printer prints nothing: each print operation raises its own name, so a program
// that links it instead of a report printer learns so at the first print. The report printers
// derive from it and replace the six operations.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_report.h"
#include "platform/rtl/enum_set.h"

namespace orvo::mdfe {

class TMDFe;
class TOrvoMDFe;

enum class TDadosExtrasMDFe : std::uint8_t { deValorTotal, deRelacaoDFe };
using TConjuntoDadosExtrasMDFe = rtl::EnumSet<TDadosExtrasMDFe>;

class TOrvoMDFeDAMDFeClass : public dfe::TOrvoDFeReport {
 public:
  explicit TOrvoMDFeDAMDFeClass(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoMDFeDAMDFeClass() override;

  // The linked MDF-e component (not owned), or none. Linking runs both ways: the component's
  // DAMDFE becomes this printer, and the component this printer replaces it for is unlinked.
  // A component of another kind raises "DAMDFe deve ser do tipo TOrvoMDFe".
  TOrvoMDFe* OrvoMDFe() const { return FOrvoMDFe; }
  void SetOrvoMDFe(foundation::TOrvoComponent* AValue);
  // The linked component going away clears the link.
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  bool ImprimeHoraSaida = false;
  std::string ImprimeHoraSaida_Hora;
  dfe::TOrvoTipoImpressao TipoDAMDFe = dfe::TOrvoTipoImpressao::tiSemGeracao;
  // The protocol printed on a normally issued MDF-e instead of the document's own.
  std::string Protocolo;
  bool Cancelada = false;
  bool Encerrado = false;
  TConjuntoDadosExtrasMDFe ImprimeDadosExtras{TDadosExtrasMDFe::deValorTotal, TDadosExtrasMDFe::deRelacaoDFe};
  bool ExibirMunicipioDescarregamento = false;

  // The file the last PDF print wrote (several event files: their paths on lines of their own).
  std::string ArquivoPDF() const { return ArquivoPDFGerado(); }

  // Each prints the given document, or without one every document (every event) of the linked
  // component's list; the stream forms write the PDF into AStream instead of a file.
  virtual void ImprimirDAMDFe(const TMDFe* AMDFe = nullptr);
  virtual void ImprimirDAMDFePDF(const TMDFe* AMDFe = nullptr);
  virtual void ImprimirDAMDFePDF(std::string& AStream, const TMDFe* AMDFe = nullptr);
  virtual void ImprimirEVENTO(const TMDFe* AMDFe = nullptr);
  virtual void ImprimirEVENTOPDF(const TMDFe* AMDFe = nullptr);
  virtual void ImprimirEVENTOPDF(std::string& AStream, const TMDFe* AMDFe = nullptr);

  // With a linked component holding documents: the MDF-e folder of its first document (dated
  // by its emission when the component's files are so configured); else the folder unchanged.
  std::string MontarPastaPDF(const std::string& APasta) override;
  // The character the observation text breaks lines at: the linked component's, else "|".
  std::string CaractereQuebraDeLinha() const;

 private:
  TOrvoMDFe* FOrvoMDFe = nullptr;
};

}  // namespace orvo::mdfe
