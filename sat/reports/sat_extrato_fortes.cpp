#include "sat/reports/sat_extrato_fortes.h"

#include <filesystem>

#include "dfe/dfe_util.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/report/output.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/reports/sat_extrato_fortes_fr.h"
#include "sat/reports/sat_extrato_html.h"

namespace orvo::sat {

using reports::TDFeReportFortes;
using reports::TRLReport;

namespace {

// The key in groups of four characters joined by "_" (a file name cannot hold the blanks). Only
// the key's digits are taken: the key comes from the CF-e, and the title names the PDF file, so
// nothing in a document can lead the file out of the PDF folder.
std::string ChaveEmGrupos(const std::string& id) {
  return foundation::SubstituirTextoRapido(dfe::FormatarChaveEmBlocos(foundation::FiltrarDigitos(id)), " ", "_");
}

// Writes the file under a temporary name of this process beside it and renames it into place,
// so a failure never leaves a partial file under the final name; a failure names its cause.
void GravarArquivo(const std::string& arquivo, const std::string& conteudo) {
  try {
    rtl::SaveFileBytesAtomically(arquivo, conteudo);
  } catch (const rtl::EFCreateError& e) {
    throw foundation::EOrvoException(e.what());
  }
}

}  // namespace

TOrvoSATExtratoFortes::TOrvoSATExtratoFortes(foundation::TOrvoComponent* AOwner) : TOrvoSATExtratoReportClass(AOwner) {}

TOrvoSATExtratoFortes::~TOrvoSATExtratoFortes() = default;

int TOrvoSATExtratoFortes::LarguraDoPapelMM() const {
  return reports::LarguraDoRoloMM(LarguraBobina);
}

std::string TOrvoSATExtratoFortes::TituloDoRelatorio() const {
  if (LayOut == TOrvoSATExtratoLayOut::lCancelamento) return "CFeCan-" + ChaveEmGrupos(CFeCanc->infCFe.ID);
  return "CFe-" + ChaveEmGrupos(CFe->infCFe.ID);
}

std::unique_ptr<TOrvoSATExtratoFortesFr> TOrvoSATExtratoFortes::CriarFormulario() {
  auto form = std::make_unique<TOrvoSATExtratoFortesFr>(*this);
  form->fResumido = LayOut == TOrvoSATExtratoLayOut::lResumido;
  TRLReport& relatorio = LayOut == TOrvoSATExtratoLayOut::lCancelamento ? form->rlCancelamento : form->rlVenda;
  // Printer and copies, progress and dialog.
  TDFeReportFortes::AjustarReport(relatorio, *this);
  relatorio.Title = TituloDoRelatorio();
  // The roll: its width, the component's margins, no page break; as long as the receipt when
  // the form is continuous.
  reports::PaginaDoRolo(relatorio.PageSetup, LarguraBobina, *this, FormularioContinuo);
  return form;
}

void TOrvoSATExtratoFortes::Imprimir() {
  // The stream belongs to this print only.
  rtl::ScopeExit esquecer([this]() noexcept { EsquecerStream(); });
  const std::unique_ptr<TOrvoSATExtratoFortesFr> form = CriarFormulario();
  TRLReport& relatorio = LayOut == TOrvoSATExtratoLayOut::lCancelamento ? form->rlCancelamento : form->rlVenda;
  report::DocumentInfo info = form->RLPDFFilter1.DocumentInfo;
  info.Title = relatorio.Title;
  if (std::string* stream = Stream()) {
    *stream += relatorio.Prepare().ToPdf(info);
    return;
  }
  if (Filtro == TOrvoSATExtratoFiltro::fiNenhum) {
    const report::Document documento = relatorio.Prepare();
    TDFeReportFortes::ImprimirOuMostrar(documento, info, *this, relatorio.Title);
    return;
  }
  const report::Document documento = relatorio.Prepare();
  if (Filtro != TOrvoSATExtratoFiltro::fiPDF && Filtro != TOrvoSATExtratoFiltro::fiHTML) return;
  const std::string extensao = Filtro == TOrvoSATExtratoFiltro::fiPDF ? ".pdf" : ".html";
  std::string arquivo = foundation::MontarNomeDeArquivo(PathPDF(), relatorio.Title, NomeDocumento(), extensao);
  arquivo = std::filesystem::path(arquivo).replace_extension(extensao).string();
  // A folder not made yet is made.
  TDFeReportFortes::AjustarFiltroPDF(form->RLPDFFilter1, *this, arquivo);
  if (Filtro == TOrvoSATExtratoFiltro::fiPDF)
    documento.SavePdf(form->RLPDFFilter1.FileName, info);
  else
    GravarArquivo(form->RLPDFFilter1.FileName, DocumentoEmHTML(documento, relatorio.Title));
  SetArquivoPDF(form->RLPDFFilter1.FileName);
}

void TOrvoSATExtratoFortes::ImprimirExtrato(const TCFe* ACFe) {
  TOrvoSATExtratoReportClass::ImprimirExtrato(ACFe);
  Imprimir();
}

void TOrvoSATExtratoFortes::ImprimirExtratoResumido(const TCFe* ACFe) {
  TOrvoSATExtratoReportClass::ImprimirExtratoResumido(ACFe);
  Imprimir();
}

void TOrvoSATExtratoFortes::ImprimirExtratoCancelamento(const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc) {
  TOrvoSATExtratoReportClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
  Imprimir();
}

void TOrvoSATExtratoFortes::ImprimirExtrato(std::string& AStream, const TCFe* ACFe) {
  TOrvoSATExtratoReportClass::ImprimirExtrato(AStream, ACFe);
  Imprimir();
}

void TOrvoSATExtratoFortes::ImprimirExtratoResumido(std::string& AStream, const TCFe* ACFe) {
  TOrvoSATExtratoReportClass::ImprimirExtratoResumido(AStream, ACFe);
  Imprimir();
}

void TOrvoSATExtratoFortes::ImprimirExtratoCancelamento(std::string& AStream, const TCFe* ACFe,
                                                        const canc::TCFeCanc* ACFeCanc) {
  TOrvoSATExtratoReportClass::ImprimirExtratoCancelamento(AStream, ACFe, ACFeCanc);
  Imprimir();
}

}  // namespace orvo::sat
