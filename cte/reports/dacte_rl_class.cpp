// cte/reports/dacte_rl_class.cpp
#include "cte/reports/dacte_rl_class.h"

#include "cte/conhecimentos.h"
#include "cte/cte_exceptions.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_inut.h"
#include "cte/reports/dacte_evento_rl.h"
#include "cte/reports/dacte_inutilizacao_rl.h"
#include "cte/reports/dacte_rl.h"
#include "cte/reports/dacte_rl_retrato.h"
#include "cte/reports/dacte_rl_retrato_a5.h"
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

void TOrvoCTeDACTeRL::ImprimirDACTe(const TCTe* ACTe) {
  TfrmDACTeRL::Imprimir(*this, DocumentosAImprimir(ACTe), Formulario());
}

TfrmDACTeRL::Fabrica TOrvoCTeDACTeRL::Formulario() const {
  if (TamanhoPapel == TqzdTamanhoPapel::tpA5)
    return []() -> std::unique_ptr<TfrmDACTeRL> { return std::make_unique<TfrmDACTeRLRetratoA5>(); };
  return Retrato();
}

TfrmDACTeRL::Fabrica TOrvoCTeDACTeRL::Retrato() const {
  const TPosRecibo posicao = PosCanhoto;
  return [posicao]() -> std::unique_ptr<TfrmDACTeRL> { return std::make_unique<TfrmDACTeRLRetrato>(posicao); };
}

std::string TOrvoCTeDACTeRL::NomeDoPDF(const TCTe& ACTe) {
  return NomeDoPDF(foundation::FiltrarDigitos(ACTe.infCTe.Id) + "-cte.pdf");
}

std::string TOrvoCTeDACTeRL::NomeDoPDF(const std::string& nomePadrao) {
  return foundation::MontarNomeDeArquivo(PathPDF(), nomePadrao, NomeDocumento(), "pdf");
}

void TOrvoCTeDACTeRL::ImprimirDACTePDF(const TCTe* ACTe) {
  ArquivoPDF.clear();
  SetArquivoPDF("");
  auto salvar = [this](const TCTe& cte) {
    const std::string arquivo = NomeDoPDF(cte);
    TfrmDACTeRL::SalvarPDF(*this, cte, arquivo, Formulario());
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

bool TOrvoCTeDACTeRL::ListaVazia() const {
  const TOrvoCTe* componente = OrvoCTE();
  return !componente || const_cast<TOrvoCTe*>(componente)->Conhecimentos().Count() == 0;
}

const TCTe* TOrvoCTeDACTeRL::CTeDoEvento(const std::string& chCTe, bool soDigitos) const {
  TConhecimentos& conhecimentos = OrvoCTE()->Conhecimentos();
  const std::string chave = soDigitos ? foundation::FiltrarDigitos(chCTe) : chCTe;
  for (int i = 0; i < conhecimentos.Count(); ++i) {
    const TCTe& cte = conhecimentos.Items(i)->CTe();
    if (foundation::FiltrarDigitos(cte.infCTe.Id) == chave) return &cte;
  }
  return nullptr;
}

// Without a linked component there is no event or voiding to print: nothing is printed.
void TOrvoCTeDACTeRL::ImprimirEVENTO(const TCTe* ACTe) {
  if (!OrvoCTE()) return;
  const TInfEventoCollection& eventos = OrvoCTE()->EventoCTe().Evento;
  const bool vazia = ListaVazia();
  for (int i = 0; i < eventos.Count(); ++i) {
    const TInfEventoCollectionItem& evento = *eventos.Items(i);
    TfrmCTeDAEventoRLRetrato::Imprimir(*this, evento,
                                       vazia ? ACTe : CTeDoEvento(evento.InfEvento.chCTe, false));
  }
}

void TOrvoCTeDACTeRL::ImprimirEVENTOPDF(const TCTe* ACTe) {
  ArquivoPDF.clear();
  SetArquivoPDF("");
  if (!OrvoCTE()) return;
  const TInfEventoCollection& eventos = OrvoCTE()->EventoCTe().Evento;
  const bool emparelhar = !ACTe && !ListaVazia();
  std::string arquivos;
  for (int i = 0; i < eventos.Count(); ++i) {
    const TInfEventoCollectionItem& evento = *eventos.Items(i);
    const std::string arquivo = NomeDoPDF(foundation::FiltrarDigitos(evento.InfEvento.Id) + "-procEventoCTe.pdf");
    TfrmCTeDAEventoRLRetrato::SalvarPDF(*this, evento, arquivo,
                                        emparelhar ? CTeDoEvento(evento.InfEvento.chCTe, true) : ACTe);
    arquivos += (arquivos.empty() ? "" : "\r\n") + arquivo;
  }
  ArquivoPDF = arquivos;
  SetArquivoPDF(arquivos);
}

void TOrvoCTeDACTeRL::ImprimirEVENTOPDF(std::string& AStream, const TCTe* ACTe) {
  if (!OrvoCTE()) return;
  const TInfEventoCollection& eventos = OrvoCTE()->EventoCTe().Evento;
  std::vector<TEventoComCTe> escolhidos;
  if (!ACTe) {
    // Every event, each with the CT-e of its key when the list holds it.
    const bool vazia = ListaVazia();
    for (int i = 0; i < eventos.Count(); ++i)
      escolhidos.emplace_back(eventos.Items(i), vazia ? nullptr : CTeDoEvento(eventos.Items(i)->InfEvento.chCTe, true));
  } else {
    const std::string chave = foundation::FiltrarDigitos(ACTe->infCTe.Id);
    for (int i = 0; i < eventos.Count() && escolhidos.empty(); ++i)
      if (foundation::FiltrarDigitos(eventos.Items(i)->InfEvento.chCTe) == chave)
        escolhidos.emplace_back(eventos.Items(i), ACTe);
    if (escolhidos.empty() && eventos.Count() > 0) escolhidos.emplace_back(eventos.Items(0), nullptr);
  }
  TfrmCTeDAEventoRLRetrato::SalvarPDF(*this, escolhidos, AStream);
}

void TOrvoCTeDACTeRL::ImprimirINUTILIZACAO(const TCTe* ACTe) {
  if (!OrvoCTE()) return;
  TfrmCTeDAInutRLRetrato::Imprimir(*this, OrvoCTE()->InutCTe(), ACTe);
}

void TOrvoCTeDACTeRL::ImprimirINUTILIZACAOPDF(const TCTe* ACTe) {
  ArquivoPDF.clear();
  SetArquivoPDF("");
  if (!OrvoCTE()) return;
  const TinutCTe& inutilizacao = OrvoCTE()->InutCTe();
  const std::string arquivo = NomeDoPDF(foundation::FiltrarDigitos(inutilizacao.ID) + "-procInutCTe.pdf");
  ArquivoPDF = arquivo;
  SetArquivoPDF(arquivo);
  TfrmCTeDAInutRLRetrato::SalvarPDF(*this, inutilizacao, arquivo, ACTe);
}

}  // namespace orvo::cte
