// nfe/reports/danfe_rl.cpp
#include "nfe/reports/danfe_rl.h"

#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/report/output.h"
#include "platform/rtl/scope_exit.h"
#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfe_evento_rl.h"
#include "nfe/reports/danfe_inutilizacao_rl.h"
#include "nfe/reports/danfe_rl_etiqueta.h"
#include "nfe/reports/danfe_rl_paisagem.h"
#include "nfe/reports/danfe_rl_retrato.h"
#include "nfe/reports/danfe_rl_simplificado.h"

namespace orvo::reports {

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
    case TFormularioDANFe::fdPaisagem: return std::make_unique<TfrlDANFeRLPaisagem>();
    case TFormularioDANFe::fdSimplificado: return std::make_unique<TfrlDANFeRLSimplificado>();
    case TFormularioDANFe::fdEtiqueta: return std::make_unique<TfrlDANFeRLEtiqueta>();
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

std::string TOrvoNFeDANFeRL::NomeDoPDF(const std::string& padrao) {
  return foundation::MontarNomeDeArquivo(PathPDF(), padrao, NomeDocumento(), "pdf");
}

void TOrvoNFeDANFeRL::ImprimirDANFEPDF(const nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  std::string arquivos;
  auto salvar = [&](const nfe::TNFe& nota) {
    const std::string arquivo = NomeDoPDF(foundation::FiltrarDigitos(nota.infNFe.ID) + "-nfe.pdf");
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

// ---- Events and voided ranges ----------------------------------------------------------------

const nfe::TNFe* TOrvoNFeDANFeRL::DocumentoDoEvento(const nfe::TInfEventoCollectionItem& evento) const {
  const std::string chave = foundation::FiltrarDigitos(evento.InfEvento.chNFe);
  for (const nfe::TNFe* nota : DocumentosAImprimir(nullptr))
    if (foundation::FiltrarDigitos(nota->infNFe.ID) == chave) return nota;
  return nullptr;
}

std::vector<std::pair<const nfe::TInfEventoCollectionItem*, const nfe::TNFe*>> TOrvoNFeDANFeRL::EventosAImprimir(
    const nfe::TNFe* ANFe) const {
  std::vector<std::pair<const nfe::TInfEventoCollectionItem*, const nfe::TNFe*>> pares;
  nfe::TOrvoNFe* componente = NFeVinculada();
  if (!componente) return pares;
  const bool procurar = !ANFe && !DocumentosAImprimir(nullptr).empty();
  const nfe::TInfEventoCollection& eventos = componente->EventoNFe().Evento;
  for (int i = 0; i < eventos.Count(); ++i)
    pares.emplace_back(eventos[i], procurar ? DocumentoDoEvento(*eventos[i]) : ANFe);
  return pares;
}

void TOrvoNFeDANFeRL::ImprimirEVENTO(const nfe::TNFe* ANFe) {
  for (const auto& [evento, nota] : EventosAImprimir(ANFe)) TfrlDANFeEventoRL::Imprimir(*this, *evento, nota);
}

void TOrvoNFeDANFeRL::ImprimirEVENTOPDF(const nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  std::string arquivos;
  for (const auto& [evento, nota] : EventosAImprimir(ANFe)) {
    const std::string arquivo = NomeDoPDF(foundation::FiltrarDigitos(evento->InfEvento.id) + "-procEventoNFe.pdf");
    TfrlDANFeEventoRL::SalvarPDF(*this, *evento, arquivo, nota);
    if (!arquivos.empty()) arquivos += "\r\n";
    arquivos += arquivo;
  }
  SetArquivoPDF(arquivos);
}

void TOrvoNFeDANFeRL::ImprimirEVENTOPDF(std::string& AStream, const nfe::TNFe* ANFe) {
  nfe::TOrvoNFe* componente = NFeVinculada();
  if (!componente) return;
  nfe::TInfEventoCollection& eventos = componente->EventoNFe().Evento;
  if (!ANFe) {
    // Every event, with its loaded document or none, in one PDF.
    std::vector<std::pair<const nfe::TInfEventoCollectionItem*, const nfe::TNFe*>> pares;
    for (int i = 0; i < eventos.Count(); ++i) pares.emplace_back(eventos[i], DocumentoDoEvento(*eventos[i]));
    TfrlDANFeEventoRL::SalvarPDF(*this, pares, AStream);
    return;
  }
  const std::string chave = foundation::FiltrarDigitos(ANFe->infNFe.ID);
  for (int i = 0; i < eventos.Count(); ++i)
    if (foundation::FiltrarDigitos(eventos[i]->InfEvento.chNFe) == chave) {
      TfrlDANFeEventoRL::SalvarPDF(*this, *eventos[i], AStream, ANFe);
      return;
    }
  if (eventos.Count() > 0) TfrlDANFeEventoRL::SalvarPDF(*this, *eventos[0], AStream, nullptr);
}

void TOrvoNFeDANFeRL::ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) {
  if (nfe::TOrvoNFe* componente = NFeVinculada()) TfrmNFeDAInutRL::Imprimir(*this, componente->InutNFe(), ANFe);
}

void TOrvoNFeDANFeRL::ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  nfe::TOrvoNFe* componente = NFeVinculada();
  if (!componente) return;
  const nfe::TinutNFe& inutilizacao = componente->InutNFe();
  const std::string arquivo = NomeDoPDF(foundation::FiltrarDigitos(inutilizacao.ID) + "-procInutNFe.pdf");
  TfrmNFeDAInutRL::SalvarPDF(*this, inutilizacao, arquivo, ANFe);
  SetArquivoPDF(arquivo);
}

void TOrvoNFeDANFeRL::ImprimirINUTILIZACAOPDF(std::string& AStream, const nfe::TNFe* ANFe) {
  if (nfe::TOrvoNFe* componente = NFeVinculada()) TfrmNFeDAInutRL::SalvarPDF(*this, componente->InutNFe(), AStream, ANFe);
}

// ---- Base form -----------------------------------------------------------------------------

TfrlDANFeRL::TfrlDANFeRL() {
  RLNFe.Title = "DANFe";
  RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFDANFe;
  // A form prints one document: its report runs over a single record.
  RLNFe.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
}

TfrlDANFeRL::~TfrlDANFeRL() = default;

std::unique_ptr<TfrlDANFeRL> TfrlDANFeRL::CriarPara(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe) {
  std::unique_ptr<TfrlDANFeRL> form = ADANFe.CriarFormulario();
  form->fpNFe = &ANFe;
  form->fpDANFe = &ADANFe;
  if (const double fator = FatorDeEscala(ADANFe)) form->Escalar(fator);
  return form;
}

report::DocumentInfo TfrlDANFeRL::InformacoesDoDocumento(const TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe) {
  return InformacoesDoDocumento(&ANFe, "DANFE", ADANFe.FormatarNumeroDocumento, true);
}

report::DocumentInfo TfrlDANFeRL::InformacoesDoDocumento(const nfe::TNFe* ANotaFiscal, const std::string& ATipo,
                                                         bool AFormatarNumero, bool AValorTotal) {
  report::DocumentInfo info;
  info.Creator = kCriadorPDFDANFe;
  if (!ANotaFiscal) return info;
  const nfe::TNFe& ANFe = *ANotaFiscal;
  const std::string numero =
      AFormatarNumero ? foundation::FormatarNumeroBrasil(ANFe.Ide.nNF, "000,000,000") : std::to_string(ANFe.Ide.nNF);
  info.Title = ATipo + " - Nota fiscal nº " + numero;
  info.Keywords = "Número:" + numero + "; Data de emissão: " + foundation::DataParaTexto(ANFe.Ide.dEmi, "DD/MM/YYYY") +
                  "; Destinatário: " + ANFe.Dest.xNome + "; CNPJ: " + ANFe.Dest.CNPJCPF;
  if (AValorTotal)
    info.Keywords += "; Valor total: " + foundation::FormatarNumeroBrasil(ANFe.Total.ICMSTot.vNF.ToDouble(), ",0.00");
  return info;
}

void TfrlDANFeRL::Imprimir(TOrvoNFeDANFeRL& ADANFe, const std::vector<const nfe::TNFe*>& ANotas) {
  if (ANotas.empty()) return;
  std::vector<std::unique_ptr<TfrlDANFeRL>> forms;
  std::vector<TRLReport*> cadeia;
  for (const nfe::TNFe* nota : ANotas) {
    forms.push_back(CriarPara(ADANFe, *nota));
    forms.back()->fpAuxDiferencaPDF = 0;
    cadeia.push_back(&forms.back()->RLNFe);
  }
  report::DocumentInfo info = forms.size() == 1 ? InformacoesDoDocumento(ADANFe, *ANotas.front()) : report::DocumentInfo{};
  info.Creator = kCriadorPDFDANFe;
  ImprimirRelatorios(cadeia, ADANFe, std::move(info));
}

void TfrlDANFeRL::SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe, const std::string& AFile) {
  std::unique_ptr<TfrlDANFeRL> form = CriarPara(ADANFe, ANFe);
  form->fpAuxDiferencaPDF = 10;
  SalvarRelatorioPDF(form->RLNFe, form->RLPDFFilter1, ADANFe, AFile, InformacoesDoDocumento(ADANFe, ANFe));
}

void TfrlDANFeRL::SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe, std::string& AStream) {
  std::unique_ptr<TfrlDANFeRL> form = CriarPara(ADANFe, ANFe);
  form->fpAuxDiferencaPDF = 10;
  SalvarRelatorioPDF(form->RLNFe, form->RLPDFFilter1, ADANFe, AStream, InformacoesDoDocumento(ADANFe, ANFe));
}

}  // namespace orvo::reports
