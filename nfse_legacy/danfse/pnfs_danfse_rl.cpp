// nfse_legacy/danfse/pnfs_danfse_rl.cpp
#include "nfse_legacy/danfse/pnfs_danfse_rl.h"

#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/report/output.h"
#include "reports/common/danfse_rl_comum.h"

namespace orvo::nfse_legacy {

TfrlDANFSeRL::TfrlDANFSeRL() : FBandas(RLNFSe) { RLPDFFilter1.DocumentInfo.Creator = reports::kCriadorPDFNFSe; }

TfrlDANFSeRL::~TfrlDANFSeRL() = default;

std::unique_ptr<TfrlDANFSeRL> TfrlDANFSeRL::CriarPara(const TCriarFormulario& ACriar, TOrvoNFSeDANFSeRL& ADANFSe,
                                                      TNFSe& ANFSe) {
  std::unique_ptr<TfrlDANFSeRL> form = ACriar();
  form->fpNFSe = &ANFSe;
  form->fpDANFSe = &ADANFSe;
  if (const double fator = reports::FatorDeEscala(ADANFSe)) form->Escalar(fator);
  return form;
}

void TfrlDANFSeRL::Imprimir(const TCriarFormulario& ACriar, TOrvoNFSeDANFSeRL& ADANFSe,
                            const std::vector<TNFSe*>& ANotas) {
  if (ANotas.empty()) return;
  std::vector<std::unique_ptr<TfrlDANFSeRL>> forms;
  std::vector<report::Report*> cadeia;
  for (TNFSe* nota : ANotas) {
    forms.push_back(CriarPara(ACriar, ADANFSe, *nota));
    cadeia.push_back(&forms.back()->RLNFSe);
  }
  reports::TRLReport& primeiro = forms.front()->RLNFSe;
  reports::TDFeReportFortes::AjustarReport(primeiro, ADANFSe);
  primeiro.PrintDialog = ADANFSe.PrintDialog;
  const report::Document documento = report::PrepareReports(cadeia);
  report::DocumentInfo info;
  info.Creator = reports::kCriadorPDFNFSe;
  info.Title = primeiro.Title;  // "NFS-e: <number>" of the first note, set as its report started
  if (ADANFSe.MostraPreview) {
    report::SavePreview(documento, info, "DANFe");
  } else {
    reports::TDFeReportFortes::AjustarImpressora(ADANFSe);
    report::PrintOnCurrentPrinter(documento, info);
  }
}

void TfrlDANFSeRL::SalvarPDF(const TCriarFormulario& ACriar, TOrvoNFSeDANFSeRL& ADANFSe, TNFSe& ANFSe,
                             const std::string& AFile) {
  std::unique_ptr<TfrlDANFSeRL> form = CriarPara(ACriar, ADANFSe, ANFSe);
  const report::DocumentInfo info =
      reports::InfoPDFDaNFSe(ANFSe.Numero, ANFSe.DataEmissao, ANFSe.Tomador.RazaoSocial,
                             ANFSe.Tomador.IdentificacaoTomador.CpfCnpj, ANFSe.Servico.Valores.ValorServicos.ToDouble());
  reports::SalvarRelatorioPDF(form->RLNFSe, form->RLPDFFilter1, ADANFSe, AFile, info);
}

}  // namespace orvo::nfse_legacy
