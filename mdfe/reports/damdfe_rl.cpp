// mdfe/reports/damdfe_rl.cpp
#include "mdfe/reports/damdfe_rl.h"

#include <utility>

#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/reports/damdfe_rl_retrato.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "reports/common/formulario_rl.h"

namespace orvo::mdfe {

TfrlDAMDFeRL::TfrlDAMDFeRL() { RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFMDFe; }

TfrlDAMDFeRL::~TfrlDAMDFeRL() = default;

std::unique_ptr<TfrlDAMDFeRL> TfrlDAMDFeRL::CriarPara(TOrvoMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe) {
  std::unique_ptr<TfrlDAMDFeRL> form = std::make_unique<TfrlDAMDFeRLRetrato>();
  form->fpMDFe = &AMDFe;
  form->fpDAMDFe = &ADAMDFe;
  if (const double fator = reports::FatorDeEscala(ADAMDFe)) form->Escalar(fator);
  return form;
}

report::DocumentInfo TfrlDAMDFeRL::AjustarInfoPDF(const TMDFe& AMDFe) {
  report::DocumentInfo info;
  info.Creator = kCriadorPDFMDFe;
  const std::string numero = foundation::FormatarNumeroBrasil(AMDFe.Ide.nMDF, "000,000,000");
  info.Title = "DAMDFe - MDFe nº " + numero;
  info.Keywords = "Número:" + numero + "; Data de emissão: " + foundation::DataParaTexto(AMDFe.Ide.dhEmi, "DD/MM/YYYY") +
                  "; CNPJ: " + AMDFe.emit.CNPJCPF;
  return info;
}

void TfrlDAMDFeRL::Imprimir(TOrvoMDFeDAMDFeRL& ADAMDFe, const std::vector<const TMDFe*>& AMDFes) {
  if (AMDFes.empty()) return;
  std::vector<std::unique_ptr<TfrlDAMDFeRL>> forms;
  std::vector<reports::TRLReport*> cadeia;
  for (const TMDFe* mdfe : AMDFes) {
    forms.push_back(CriarPara(ADAMDFe, *mdfe));
    cadeia.push_back(&forms.back()->RLMDFe);
  }
  // One MDF-e: its own title; several: the report's title.
  report::DocumentInfo info = forms.size() == 1 ? AjustarInfoPDF(*AMDFes.front()) : report::DocumentInfo{};
  info.Creator = kCriadorPDFMDFe;
  reports::ImprimirRelatorios(cadeia, ADAMDFe, std::move(info));
}

void TfrlDAMDFeRL::SalvarPDF(TOrvoMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe, const std::string& AFile) {
  std::unique_ptr<TfrlDAMDFeRL> form = CriarPara(ADAMDFe, AMDFe);
  reports::SalvarRelatorioPDF(form->RLMDFe, form->RLPDFFilter1, ADAMDFe, AFile, AjustarInfoPDF(AMDFe));
}

void TfrlDAMDFeRL::SalvarPDF(TOrvoMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe, std::string& AStream) {
  std::unique_ptr<TfrlDAMDFeRL> form = CriarPara(ADAMDFe, AMDFe);
  reports::SalvarRelatorioPDF(form->RLMDFe, form->RLPDFFilter1, ADAMDFe, AStream, AjustarInfoPDF(AMDFe));
}

}  // namespace orvo::mdfe
