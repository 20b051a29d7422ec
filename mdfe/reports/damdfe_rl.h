// mdfe/reports/damdfe_rl.h — the base of the DAMDFE forms: the report and its PDF filter, the
// MDF-e printed and the printer whose settings apply. A form is made for one MDF-e and lives for
// one print, preview or export; several MDF-e print as one job, each numbered from page 1.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "reports/common/dfe_report_fortes.h"

namespace orvo::mdfe {

class TMDFe;
class TOrvoMDFeDAMDFeRL;

// The creator every MDF-e PDF carries.
inline constexpr const char* kCriadorPDFMDFe = "Projeto Orvo (Componente MDF-e)";

class TfrlDAMDFeRL {
 public:
  TfrlDAMDFeRL();
  virtual ~TfrlDAMDFeRL();
  TfrlDAMDFeRL(const TfrlDAMDFeRL&) = delete;
  TfrlDAMDFeRL& operator=(const TfrlDAMDFeRL&) = delete;

  reports::TRLReport RLMDFe;
  reports::TRLPDFFilter RLPDFFilter1;
  const TMDFe* fpMDFe = nullptr;
  TOrvoMDFeDAMDFeRL* fpDAMDFe = nullptr;

  // Multiplies the form's geometry and font sizes (the printer's NovaEscala / 96).
  virtual void Escalar(double fator) = 0;

  // Every MDF-e in one job, each numbered from page 1: a preview (a PDF in the preview folder)
  // with MostraPreview, else the current printer. Nothing for an empty list.
  static void Imprimir(TOrvoMDFeDAMDFeRL& ADAMDFe, const std::vector<const TMDFe*>& AMDFes);
  static void SalvarPDF(TOrvoMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe, const std::string& AFile);
  // Appends the MDF-e's PDF bytes to AStream.
  static void SalvarPDF(TOrvoMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe, std::string& AStream);

  // The PDF's title "DAMDFe - MDFe nº <000.000.000>" and its keywords (number, emission date,
  // issuer's CNPJ as stored).
  static report::DocumentInfo AjustarInfoPDF(const TMDFe& AMDFe);

 private:
  static std::unique_ptr<TfrlDAMDFeRL> CriarPara(TOrvoMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe);
};

}  // namespace orvo::mdfe
