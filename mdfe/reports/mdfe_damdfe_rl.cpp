// mdfe/reports/mdfe_damdfe_rl.cpp
#include "mdfe/reports/mdfe_damdfe_rl.h"

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "mdfe/manifestos.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/reports/damdfe_rl.h"
#include "mdfe/reports/mdfe_da_evento_rl.h"

namespace orvo::mdfe {

TOrvoMDFeDAMDFeRL::TOrvoMDFeDAMDFeRL(foundation::TOrvoComponent* AOwner) : TOrvoMDFeDAMDFeClass(AOwner) {}

TOrvoMDFeDAMDFeRL::~TOrvoMDFeDAMDFeRL() = default;

std::vector<const TMDFe*> TOrvoMDFeDAMDFeRL::DocumentosAImprimir(const TMDFe* AMDFe) const {
  if (AMDFe) return {AMDFe};
  std::vector<const TMDFe*> documentos;
  if (TOrvoMDFe* componente = OrvoMDFe()) {
    TManifestos& lista = componente->Manifestos();
    for (int i = 0; i < lista.Count(); ++i) documentos.push_back(&lista.Items(i)->MDFe());
  }
  return documentos;
}

std::string TOrvoMDFeDAMDFeRL::NomeDoPDF(const std::string& padrao) {
  return foundation::MontarNomeDeArquivo(PathPDF(), padrao, NomeDocumento(), "pdf");
}

void TOrvoMDFeDAMDFeRL::ImprimirDAMDFe(const TMDFe* AMDFe) { TfrlDAMDFeRL::Imprimir(*this, DocumentosAImprimir(AMDFe)); }

void TOrvoMDFeDAMDFeRL::ImprimirDAMDFePDF(const TMDFe* AMDFe) {
  SetArquivoPDF("");
  for (const TMDFe* mdfe : DocumentosAImprimir(AMDFe)) {
    const std::string arquivo = NomeDoPDF(foundation::FiltrarDigitos(mdfe->infMDFe.Id) + "-mdfe.pdf");
    TfrlDAMDFeRL::SalvarPDF(*this, *mdfe, arquivo);
    SetArquivoPDF(arquivo);
  }
}

void TOrvoMDFeDAMDFeRL::ImprimirDAMDFePDF(std::string& AStream, const TMDFe* AMDFe) {
  for (const TMDFe* mdfe : DocumentosAImprimir(AMDFe)) {
    AStream.clear();
    TfrlDAMDFeRL::SalvarPDF(*this, *mdfe, AStream);
  }
}

void TOrvoMDFeDAMDFeRL::ImprimirDAMDFePDF(std::string* AStream, const TMDFe* AMDFe) {
  if (!AStream) throw EOrvoMDFeException("AStream precisa estar definido");
  ImprimirDAMDFePDF(*AStream, AMDFe);
}

// ---- Events --------------------------------------------------------------------------------

const TMDFe* TOrvoMDFeDAMDFeRL::DocumentoDaChave(const std::string& chave) const {
  for (const TMDFe* mdfe : DocumentosAImprimir(nullptr))
    if (foundation::FiltrarDigitos(mdfe->infMDFe.Id) == chave) return mdfe;
  return nullptr;
}

TOrvoMDFeDAMDFeRL::Pares TOrvoMDFeDAMDFeRL::EventosComDocumentos(const TMDFe* AMDFe, bool procurar,
                                                                 bool digitos) const {
  Pares pares;
  TOrvoMDFe* componente = OrvoMDFe();
  if (!componente) return pares;
  const TInfEventoCollection& eventos = componente->EventoMDFe().Evento;
  for (int i = 0; i < eventos.Count(); ++i) {
    const std::string& chave = eventos[i]->InfEvento.chMDFe;
    pares.emplace_back(eventos[i],
                       procurar ? DocumentoDaChave(digitos ? foundation::FiltrarDigitos(chave) : chave) : AMDFe);
  }
  return pares;
}

void TOrvoMDFeDAMDFeRL::ImprimirEVENTO(const TMDFe* AMDFe) {
  // The key is compared as the event stores it.
  for (const auto& [evento, mdfe] : EventosComDocumentos(AMDFe, AMDFe == nullptr, false))
    TfrmMDFeDAEventoRL::Imprimir(*this, *evento, mdfe);
}

void TOrvoMDFeDAMDFeRL::ImprimirEVENTOPDF(const TMDFe* AMDFe) {
  SetArquivoPDF("");
  const bool procurar = !AMDFe && !DocumentosAImprimir(nullptr).empty();
  std::string arquivos;
  for (const auto& [evento, mdfe] : EventosComDocumentos(AMDFe, procurar, true)) {
    const std::string arquivo =
        NomeDoPDF(foundation::FiltrarDigitos(evento->InfEvento.Id) + "-procEventoMDFe.pdf");
    TfrmMDFeDAEventoRL::SalvarPDF(*this, *evento, mdfe, arquivo);
    if (!arquivos.empty()) arquivos += "\r\n";
    arquivos += arquivo;
    // A failure further on leaves the paths written so far.
    SetArquivoPDF(arquivos);
  }
}

void TOrvoMDFeDAMDFeRL::ImprimirEVENTOPDF(std::string& AStream, const TMDFe* AMDFe) {
  TOrvoMDFe* componente = OrvoMDFe();
  if (!componente) return;
  if (!AMDFe && !DocumentosAImprimir(nullptr).empty()) {
    // Every event with its MDF-e (or none), all in one PDF.
    TfrmMDFeDAEventoRL::SalvarPDF(*this, EventosComDocumentos(nullptr, true, true), AStream);
    return;
  }
  const TInfEventoCollection& eventos = componente->EventoMDFe().Evento;
  if (AMDFe) {
    const std::string chave = foundation::FiltrarDigitos(AMDFe->infMDFe.Id);
    for (int i = 0; i < eventos.Count(); ++i)
      if (foundation::FiltrarDigitos(eventos[i]->InfEvento.chMDFe) == chave) {
        TfrmMDFeDAEventoRL::SalvarPDF(*this, {{eventos[i], AMDFe}}, AStream);
        return;
      }
  }
  if (eventos.Count() > 0) TfrmMDFeDAEventoRL::SalvarPDF(*this, {{eventos[0], nullptr}}, AStream);
}

void TOrvoMDFeDAMDFeRL::ImprimirEVENTOPDF(std::string* AStream, const TMDFe* AMDFe) {
  if (!AStream) throw EOrvoMDFeException("AStream precisa estar definido");
  ImprimirEVENTOPDF(*AStream, AMDFe);
}

}  // namespace orvo::mdfe
