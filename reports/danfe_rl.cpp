// reports/danfe_rl.cpp
#include "reports/danfe_rl.h"

#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/report/output.h"
#include "platform/rtl/scope_exit.h"
#include "reports/danfe_rl_retrato.h"

namespace orvo::reports {

TFonte::TFonte(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) { Name = "Fonte"; }

TOrvoNFeDANFeRL::TOrvoNFeDANFeRL(foundation::TOrvoComponent* AOwner)
    : nfe::TOrvoNFeDANFEClass(AOwner), FFonte(std::make_unique<TFonte>(this)) {}

TOrvoNFeDANFeRL::~TOrvoNFeDANFeRL() = default;

void TOrvoNFeDANFeRL::SetExibeEAN(bool AValue) {
  FExibeEAN = TipoDANFE == dfe::TOrvoTipoImpressao::tiRetrato ? false : AValue;
}

void TOrvoNFeDANFeRL::SetTipoDANFE(dfe::TOrvoTipoImpressao AValue) {
  TipoDANFE = AValue;
  if (AValue == dfe::TOrvoTipoImpressao::tiRetrato) SetExibeEAN(false);
}

TFormularioDANFe TOrvoNFeDANFeRL::EscolherFormulario() const {
  if (TipoDANFE == dfe::TOrvoTipoImpressao::tiPaisagem) return TFormularioDANFe::fdPaisagem;
  if (TipoDANFE == dfe::TOrvoTipoImpressao::tiSimplificado) return TFormularioDANFe::fdSimplificado;
  if (Etiqueta) return TFormularioDANFe::fdEtiqueta;
  return TFormularioDANFe::fdRetrato;
}

std::unique_ptr<TfrlDANFeRL> TOrvoNFeDANFeRL::CriarFormulario() {
  switch (EscolherFormulario()) {
    case TFormularioDANFe::fdRetrato: return std::make_unique<TfrlDANFeRLRetrato>(PosCanhoto);
    case TFormularioDANFe::fdPaisagem: NaoImplementado("TfrlDANFeRLPaisagem");
    case TFormularioDANFe::fdSimplificado: NaoImplementado("TfrlDANFeRLSimplificado");
    case TFormularioDANFe::fdEtiqueta: NaoImplementado("TfrlDANFeRLEtiqueta");
  }
  NaoImplementado("TfrlDANFeRL");
}

std::vector<const nfe::TNFe*> TOrvoNFeDANFeRL::DocumentosAImprimir(const nfe::TNFe* ANFe) const {
  if (ANFe) return {ANFe};
  std::vector<const nfe::TNFe*> notas;
  if (nfe::TOrvoNFe* componente = NFeVinculada()) {
    nfe::TNotasFiscais& lista = componente->NotasFiscais();
    for (int i = 0; i < lista.Count(); ++i) notas.push_back(&lista.Items(i)->NFe());
  }
  return notas;
}

void TOrvoNFeDANFeRL::ImprimirDANFE(const nfe::TNFe* ANFe) { TfrlDANFeRL::Imprimir(*this, DocumentosAImprimir(ANFe)); }

void TOrvoNFeDANFeRL::ImprimirDANFEPDF(const nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  std::string arquivos;
  auto salvar = [&](const nfe::TNFe& nota) {
    const std::string padrao = foundation::FiltrarDigitos(nota.infNFe.ID) + "-nfe.pdf";
    const std::string arquivo = foundation::MontarNomeDeArquivo(PathPDF(), padrao, NomeDocumento(), "pdf");
    TfrlDANFeRL::SalvarPDF(*this, nota, arquivo);
    if (!arquivos.empty()) arquivos += "\r\n";
    arquivos += arquivo;
  };
  if (ANFe) {
    salvar(*ANFe);
  } else {
    rtl::ScopeExit zerar([this]() noexcept { SetIndexImpressaoIndividual(0); });
    const std::vector<const nfe::TNFe*> notas = DocumentosAImprimir(nullptr);
    for (size_t i = 0; i < notas.size(); ++i) {
      SetIndexImpressaoIndividual(static_cast<int>(i));
      salvar(*notas[i]);
    }
  }
  SetArquivoPDF(arquivos);
}

void TOrvoNFeDANFeRL::ImprimirDANFEPDF(std::string& AStream, const nfe::TNFe* ANFe) {
  for (const nfe::TNFe* nota : DocumentosAImprimir(ANFe)) {
    AStream.clear();
    TfrlDANFeRL::SalvarPDF(*this, *nota, AStream);
  }
}

void TOrvoNFeDANFeRL::ImprimirDANFEPDF(std::string* AStream, const nfe::TNFe* ANFe) {
  if (!AStream) throw nfe::EOrvoNFeException("AStream precisa estar definido");
  ImprimirDANFEPDF(*AStream, ANFe);
}

// ---- Base form -----------------------------------------------------------------------------

TfrlDANFeRL::TfrlDANFeRL() {
  RLNFe.Title = "DANFe";
  RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFDANFe;
}

TfrlDANFeRL::~TfrlDANFeRL() = default;

std::unique_ptr<TfrlDANFeRL> TfrlDANFeRL::CriarPara(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe) {
  std::unique_ptr<TfrlDANFeRL> form = ADANFe.CriarFormulario();
  form->fpNFe = &ANFe;
  form->fpDANFe = &ADANFe;
  if (ADANFe.AlterarEscalaPadrao && ADANFe.NovaEscala > 0 && ADANFe.NovaEscala != 96)
    form->Escalar(ADANFe.NovaEscala / report::kUnitsPerInch);
  return form;
}

report::DocumentInfo TfrlDANFeRL::InformacoesDoDocumento(const TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe) {
  const std::string numero = ADANFe.FormatarNumeroDocumento
                                 ? foundation::FormatarNumeroBrasil(ANFe.Ide.nNF, "000,000,000")
                                 : std::to_string(ANFe.Ide.nNF);
  report::DocumentInfo info;
  info.Title = "DANFE - Nota fiscal nº " + numero;
  info.Keywords = "Número:" + numero + "; Data de emissão: " + foundation::DataParaTexto(ANFe.Ide.dEmi, "DD/MM/YYYY") +
                  "; Destinatário: " + ANFe.Dest.xNome + "; CNPJ: " + ANFe.Dest.CNPJCPF +
                  "; Valor total: " + foundation::FormatarNumeroBrasil(ANFe.Total.ICMSTot.vNF.ToDouble(), ",0.00");
  info.Creator = kCriadorPDFDANFe;
  return info;
}

void TfrlDANFeRL::Imprimir(TOrvoNFeDANFeRL& ADANFe, const std::vector<const nfe::TNFe*>& ANotas) {
  if (ANotas.empty()) return;
  std::vector<std::unique_ptr<TfrlDANFeRL>> forms;
  std::vector<report::Report*> cadeia;
  for (const nfe::TNFe* nota : ANotas) {
    forms.push_back(CriarPara(ADANFe, *nota));
    forms.back()->fpAuxDiferencaPDF = 0;
    cadeia.push_back(&forms.back()->RLNFe);
  }
  TDFeReportFortes::AjustarReport(forms.front()->RLNFe, ADANFe);
  // One job: each document's pages are numbered from 1.
  const report::Document documento = report::PrepareReports(cadeia);
  report::DocumentInfo info = forms.size() == 1 ? InformacoesDoDocumento(ADANFe, *ANotas.front()) : report::DocumentInfo{};
  info.Creator = kCriadorPDFDANFe;
  if (info.Title.empty()) info.Title = forms.front()->RLNFe.Title;
  if (ADANFe.MostraPreview)
    report::SavePreview(documento, info, forms.front()->RLNFe.Title);
  else
    report::PrintOnCurrentPrinter(documento, info);
}

void TfrlDANFeRL::SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe, const std::string& AFile) {
  std::unique_ptr<TfrlDANFeRL> form = CriarPara(ADANFe, ANFe);
  TDFeReportFortes::AjustarReport(form->RLNFe, ADANFe);
  TDFeReportFortes::AjustarFiltroPDF(form->RLPDFFilter1, ADANFe, AFile);
  form->RLPDFFilter1.DocumentInfo = InformacoesDoDocumento(ADANFe, ANFe);
  form->fpAuxDiferencaPDF = 10;
  form->RLNFe.Prepare().SavePdf(form->RLPDFFilter1.FileName, form->RLPDFFilter1.DocumentInfo);
}

void TfrlDANFeRL::SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe, std::string& AStream) {
  std::unique_ptr<TfrlDANFeRL> form = CriarPara(ADANFe, ANFe);
  TDFeReportFortes::AjustarReport(form->RLNFe, ADANFe);
  TDFeReportFortes::AjustarFiltroStream(form->RLPDFFilter1, ADANFe);
  form->RLPDFFilter1.DocumentInfo = InformacoesDoDocumento(ADANFe, ANFe);
  form->fpAuxDiferencaPDF = 10;
  AStream += form->RLNFe.Prepare().ToPdf(form->RLPDFFilter1.DocumentInfo);
}

}  // namespace orvo::reports
