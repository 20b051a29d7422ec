// cte/reports/dacte_rl.cpp
#include "cte/reports/dacte_rl.h"

#include <utility>

#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_rl_class.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"

namespace orvo::cte {

TfrmDACTeRL::TfrmDACTeRL() {
  RLCTe.Title = "DACTe";
  reports::PapelA4(RLCTe.PageSetup, 7);
  RLPDFFilter1.DisplayName = "Documento PDF";
  // A form prints one CT-e: its report runs over a single record unless the layout continues
  // its documents on further pages.
  RLCTe.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  CriarDataSetDocumentos();
}

TfrmDACTeRL::~TfrmDACTeRL() = default;

void TfrmDACTeRL::CriarDataSetDocumentos() { cdsDocumentos.clear(); }

void TfrmDACTeRL::AjustarEscala() {
  if (const double fator = reports::FatorDeEscala(*fpDACTe)) Escalar(fator);
}

report::DocumentInfo InformacoesDoCTe(const TCTe& ACTe) {
  const std::string numero = foundation::FormatarNumeroBrasil(ACTe.ide.nCT, "000,000,000");
  report::DocumentInfo info;
  info.Title = "DACTE - Conhecimento nº " + numero;
  info.Keywords = "Número:" + numero + "; Data de emissão: " + foundation::DataParaTexto(ACTe.ide.dhEmi, "dd/mm/yyyy") +
                  "; Destinatário: " + ACTe.dest.xNome + "; CNPJ: " + ACTe.dest.CNPJCPF;
  return info;
}

void TfrmDACTeRL::AjustarInfoPDF() {
  const report::DocumentInfo info = InformacoesDoCTe(*fpCTe);
  RLPDFFilter1.DocumentInfo.Title = info.Title;
  RLPDFFilter1.DocumentInfo.Keywords = info.Keywords;
}

std::string TfrmDACTeRL::TextoResumoCanhoto() const {
  const TCTe& c = *fpCTe;
  std::string tomador = c.ide.toma4.xNome;
  if (tomador.empty()) {
    switch (c.ide.toma03.Toma) {
      case TqzteTomador::tmRemetente: tomador = c.rem.xNome; break;
      case TqzteTomador::tmExpedidor: tomador = c.exped.xNome; break;
      case TqzteTomador::tmRecebedor: tomador = c.receb.xNome; break;
      case TqzteTomador::tmDestinatario: tomador = c.dest.xNome; break;
      default: break;
    }
  }
  return "EMIT: " + c.emit.xNome + " - " + "EMISSÃO: " + foundation::DataParaTexto(c.ide.dhEmi, "DD/MM/YYYY") +
         "  -  TOMADOR: " + tomador + " - VALOR A RECEBER: R$ " + fpDACTe->FormatarValorUnitario(c.vPrest.vRec.ToDouble());
}

std::unique_ptr<TfrmDACTeRL> TfrmDACTeRL::CriarPara(TOrvoCTeDACTeRL& ADACTe, const TCTe& ACTe, const Fabrica& criar) {
  std::unique_ptr<TfrmDACTeRL> form = criar();
  form->fpCTe = &ACTe;
  form->fpDACTe = &ADACTe;
  form->AjustarEscala();
  return form;
}

void TfrmDACTeRL::Imprimir(TOrvoCTeDACTeRL& ADACTe, const std::vector<const TCTe*>& ACTes, const Fabrica& criar) {
  if (ACTes.empty()) return;
  // The forms are freed when this call ends, whether the job went out or not.
  std::vector<std::unique_ptr<TfrmDACTeRL>> forms;
  std::vector<reports::TRLReport*> cadeia;
  for (const TCTe* cte : ACTes) {
    forms.push_back(CriarPara(ADACTe, *cte, criar));
    cadeia.push_back(&forms.back()->RLCTe);
  }
  reports::TDFeReportFortes::AjustarMargem(forms.front()->RLCTe, ADACTe);
  for (const auto& form : forms) form->ContarPaginas();
  report::DocumentInfo info;
  if (forms.size() == 1) {
    forms.front()->AjustarInfoPDF();
    info = forms.front()->RLPDFFilter1.DocumentInfo;
  }
  reports::ImprimirRelatorios(cadeia, ADACTe, std::move(info));
}

void TfrmDACTeRL::SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TCTe& ACTe, const std::string& AFile,
                            const Fabrica& criar) {
  std::unique_ptr<TfrmDACTeRL> form = CriarPara(ADACTe, ACTe, criar);
  reports::TDFeReportFortes::AjustarMargem(form->RLCTe, ADACTe);
  form->ContarPaginas();
  form->AjustarInfoPDF();
  reports::SalvarRelatorioPDF(form->RLCTe, form->RLPDFFilter1, ADACTe, AFile, form->RLPDFFilter1.DocumentInfo);
}

void TfrmDACTeRL::SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TCTe& ACTe, std::string& AStream, const Fabrica& criar) {
  std::unique_ptr<TfrmDACTeRL> form = CriarPara(ADACTe, ACTe, criar);
  form->ContarPaginas();
  form->AjustarInfoPDF();
  const report::DocumentInfo info = form->RLPDFFilter1.DocumentInfo;
  reports::SalvarRelatorioPDF(form->RLCTe, form->RLPDFFilter1, ADACTe, AStream, info);
}

}  // namespace orvo::cte
