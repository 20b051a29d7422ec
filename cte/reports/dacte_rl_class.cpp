// cte/reports/dacte_rl_class.cpp
#include "cte/reports/dacte_rl_class.h"

#include "cte/conhecimentos.h"
#include "cte/cte_exceptions.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/reports/dacte_rl.h"
#include "cte/reports/dacte_rl_retrato.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"

namespace orvo::cte {

TOrvoCTeDACTeRL::TOrvoCTeDACTeRL(foundation::TOrvoComponent* AOwner) : TOrvoCTeDACTEClass(AOwner) {}

TOrvoCTeDACTeRL::~TOrvoCTeDACTeRL() = default;

std::vector<const TCTe*> TOrvoCTeDACTeRL::DocumentosAImprimir(const TCTe* ACTe) const {
  if (ACTe) return {ACTe};
  std::vector<const TCTe*> lista;
  if (TOrvoCTe* componente = OrvoCTE()) {
    TConhecimentos& conhecimentos = componente->Conhecimentos();
    for (int i = 0; i < conhecimentos.Count(); ++i) lista.push_back(&conhecimentos.Items(i)->CTe());
  }
  return lista;
}

// The A5 layout is not among the forms of this program yet: a CT-e asked for on A5 paper prints
// on the A4 portrait form, whole, rather than not at all.
void TOrvoCTeDACTeRL::ImprimirDACTe(const TCTe* ACTe) {
  TfrmDACTeRL::Imprimir(*this, DocumentosAImprimir(ACTe), Retrato());
}

TfrmDACTeRL::Fabrica TOrvoCTeDACTeRL::Retrato() const {
  const TPosRecibo posicao = PosCanhoto;
  return [posicao]() -> std::unique_ptr<TfrmDACTeRL> { return std::make_unique<TfrmDACTeRLRetrato>(posicao); };
}

std::string TOrvoCTeDACTeRL::NomeDoPDF(const TCTe& ACTe) {
  return foundation::MontarNomeDeArquivo(PathPDF(), foundation::FiltrarDigitos(ACTe.infCTe.Id) + "-cte.pdf",
                                         NomeDocumento(), "pdf");
}

void TOrvoCTeDACTeRL::ImprimirDACTePDF(const TCTe* ACTe) {
  ArquivoPDF.clear();
  SetArquivoPDF("");
  auto salvar = [this](const TCTe& cte) {
    const std::string arquivo = NomeDoPDF(cte);
    TfrmDACTeRL::SalvarPDF(*this, cte, arquivo, Retrato());
    ArquivoPDF = arquivo;
    SetArquivoPDF(arquivo);
    return arquivo;
  };
  if (ACTe) {
    salvar(*ACTe);
    return;
  }
  TOrvoCTe* componente = OrvoCTE();
  if (!componente) return;
  TConhecimentos& conhecimentos = componente->Conhecimentos();
  for (int i = 0; i < conhecimentos.Count(); ++i) {
    Conhecimento& documento = *conhecimentos.Items(i);
    documento.SetNomeArqPDF(salvar(documento.CTe()));
  }
}

void TOrvoCTeDACTeRL::ImprimirDACTePDF(std::string& AStream, const TCTe* ACTe) {
  for (const TCTe* cte : DocumentosAImprimir(ACTe)) {
    AStream.clear();
    TfrmDACTeRL::SalvarPDF(*this, *cte, AStream, Retrato());
  }
}

void TOrvoCTeDACTeRL::ImprimirDACTePDF(std::string* AStream, const TCTe* ACTe) {
  if (!AStream) throw EOrvoCTeException("AStream precisa estar definido");
  ImprimirDACTePDF(*AStream, ACTe);
}

}  // namespace orvo::cte
