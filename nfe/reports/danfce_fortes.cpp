// nfe/reports/danfce_fortes.cpp
#include "nfe/reports/danfce_fortes.h"

#include <memory>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/report/output.h"
#include "platform/rtl/scope_exit.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfce_fortes_fr.h"

namespace orvo::reports {

TOrvoNFeDANFCeFortes::TOrvoNFeDANFCeFortes(foundation::TOrvoComponent* AOwner) : nfe::TOrvoNFeDANFCEClass(AOwner) {}

TOrvoNFeDANFCeFortes::~TOrvoNFeDANFCeFortes() = default;

void TOrvoNFeDANFCeFortes::SelecionarNFe(const nfe::TNFe* ANFe) {
  if (ANFe) {
    FpNFe = ANFe;
    return;
  }
  nfe::TOrvoNFe* componente = NFeVinculada();
  if (!componente) throw foundation::EOrvoException("Componente OrvoNFe não atribuído");
  // An empty list raises the list's own range error: there is nothing to print.
  FpNFe = &componente->NotasFiscais().Items(0)->NFe();
}

std::string TOrvoNFeDANFCeFortes::TituloDoTrabalho(const nfe::TNFe& ANFe, bool ACancelado) const {
  if (!NomeDocumento().empty()) return NomeDocumento();
  return foundation::FiltrarDigitos(ANFe.infNFe.ID) + (ACancelado ? "-cancelado" : "") + "-nfe.xml";
}

int TOrvoNFeDANFCeFortes::LarguraDoPapelMM() const {
  return LarguraDoRoloMM(LarguraBobina);
}

std::unique_ptr<TOrvoNFeDANFCeFortesFr> TOrvoNFeDANFCeFortes::CriarFormulario(bool ACancelado, bool AResumido,
                                                                             TOrvoNFeDANFCeFiltro AFiltro) {
  auto form = std::make_unique<TOrvoNFeDANFCeFortesFr>(*this);
  if (const double fator = FatorDeEscala(*this)) form->Escalar(fator);
  form->Filtro = AFiltro;
  form->Resumido = AResumido || !ImprimeItens;
  TRLReport& relatorio = ACancelado ? form->rlCancelamento : form->rlVenda;
  TDFeReportFortes::AjustarReport(relatorio, *this);
  relatorio.Title = TituloDoTrabalho(*FpNFe, ACancelado);
  // The roll: its width, the component's margins, one page as long as the receipt (a receipt
  // is never broken into pages).
  PaginaDoRolo(relatorio.PageSetup, LarguraBobina, *this, true);
  return form;
}

void TOrvoNFeDANFCeFortes::Imprimir(bool ACancelado, bool AResumido, TOrvoNFeDANFCeFiltro AFiltro,
                                    std::string* AStream) {
  const std::unique_ptr<TOrvoNFeDANFCeFortesFr> form = CriarFormulario(ACancelado, AResumido, AFiltro);
  TRLReport& relatorio = ACancelado ? form->rlCancelamento : form->rlVenda;
  report::DocumentInfo info = form->RLPDFFilter1.DocumentInfo;
  info.Title = relatorio.Title;
  const report::Document documento = relatorio.Prepare();
  if (AFiltro == TOrvoNFeDANFCeFiltro::fiNenhum) {
    TDFeReportFortes::ImprimirOuMostrar(documento, info, *this, relatorio.Title);
    return;
  }
  if (documento.PageCount() == 0) return;
  form->RLPDFFilter1.ShowProgress = MostraStatus;
  if (AStream) {
    *AStream += documento.ToPdf(info);
    return;
  }
  const std::string padrao = foundation::FiltrarDigitos(FpNFe->infNFe.ID) + "-nfe.pdf";
  const std::string arquivo = foundation::MontarNomeDeArquivo(PathPDF(), padrao, NomeDocumento(), "pdf");
  // A PDF folder not made yet is made, as for the DANFE forms' PDFs.
  TDFeReportFortes::AjustarFiltroPDF(form->RLPDFFilter1, *this, arquivo);
  documento.SavePdf(form->RLPDFFilter1.FileName, info);
  SetArquivoPDF(form->RLPDFFilter1.FileName);
}

void TOrvoNFeDANFCeFortes::ImprimirDANFE(const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(false, false, TOrvoNFeDANFCeFiltro::fiNenhum);
}

void TOrvoNFeDANFCeFortes::ImprimirDANFECancelado(const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(true, true, TOrvoNFeDANFCeFiltro::fiNenhum);
}

void TOrvoNFeDANFCeFortes::ImprimirDANFEResumido(const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(false, true, TOrvoNFeDANFCeFiltro::fiNenhum);
}

void TOrvoNFeDANFCeFortes::ImprimirDANFEPDF(const nfe::TNFe* ANFe) {
  if (ANFe) {
    SelecionarNFe(ANFe);
    Imprimir(false, false, TOrvoNFeDANFCeFiltro::fiPDF);
    return;
  }
  nfe::TOrvoNFe* componente = NFeVinculada();
  if (!componente) throw foundation::EOrvoException("Componente OrvoNFe não atribuído");
  SetArquivoPDF("");
  rtl::ScopeExit zerar([this]() noexcept { SetIndexImpressaoIndividual(0); });
  nfe::TNotasFiscais& lista = componente->NotasFiscais();
  for (int i = 0; i < lista.Count(); ++i) {
    SetIndexImpressaoIndividual(i);
    SelecionarNFe(&lista.Items(i)->NFe());
    Imprimir(false, false, TOrvoNFeDANFCeFiltro::fiPDF);
  }
}

void TOrvoNFeDANFCeFortes::ImprimirDANFEPDF(std::string& AStream, const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(false, false, TOrvoNFeDANFCeFiltro::fiPDF, &AStream);
}

void TOrvoNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(false, true, TOrvoNFeDANFCeFiltro::fiPDF);
}

void TOrvoNFeDANFCeFortes::ImprimirDANFEResumidoPDF(std::string& AStream, const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(false, true, TOrvoNFeDANFCeFiltro::fiPDF, &AStream);
}

void TOrvoNFeDANFCeFortes::ImprimirEVENTO(const nfe::TNFe* ANFe) { ImprimirDANFECancelado(ANFe); }

void TOrvoNFeDANFCeFortes::ImprimirEVENTOPDF(const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(true, true, TOrvoNFeDANFCeFiltro::fiPDF);
}

void TOrvoNFeDANFCeFortes::ImprimirEVENTOPDF(std::string& AStream, const nfe::TNFe* ANFe) {
  SelecionarNFe(ANFe);
  Imprimir(true, true, TOrvoNFeDANFCeFiltro::fiPDF, &AStream);
}

}  // namespace orvo::reports
