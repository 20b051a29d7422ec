// monitor/mdfe/damdfe_monitor.cpp — the DAMDFE printer of the monitor: a summary page per MDF-e.
#include "monitor/mdfe/damdfe_monitor.h"

#include <vector>

#include "foundation/base.h"
#include "mdfe/manifestos.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "reports/common/formulario_rl.h"

namespace orvo::monitor {

namespace {

using orvo::mdfe::TMDFe;

// The access key: the Id without its "MDFe" prefix.
std::string ChaveDe(const TMDFe& mdfe) {
  const std::string& id = mdfe.infMDFe.Id;
  return id.rfind("MDFe", 0) == 0 ? id.substr(4) : id;
}

// One A4 page naming the MDF-e: its number, access key and the protocol printed (the one the
// printer was given, else the document's own).
class TDAMDFeResumo : public orvo::mdfe::TOrvoMDFeDAMDFeClass {
 public:
  void ImprimirDAMDFe(const TMDFe* AMDFe) override {
    for (const TMDFe* mdfe : Documentos(AMDFe)) {
      orvo::reports::TRLReport relatorio;
      Montar(relatorio, *mdfe);
      orvo::reports::ImprimirRelatorio(relatorio, *this, {});
    }
  }
  void ImprimirDAMDFePDF(const TMDFe* AMDFe) override {
    for (const TMDFe* mdfe : Documentos(AMDFe)) {
      orvo::reports::TRLReport relatorio;
      Montar(relatorio, *mdfe);
      orvo::reports::TRLPDFFilter filtro;
      orvo::reports::SalvarRelatorioPDF(relatorio, filtro, *this, PathPDF() + ChaveDe(*mdfe) + "-mdfe.pdf",
                                        Informacoes(relatorio));
    }
  }
  void ImprimirDAMDFePDF(std::string& AStream, const TMDFe* AMDFe) override {
    for (const TMDFe* mdfe : Documentos(AMDFe)) {
      orvo::reports::TRLReport relatorio;
      Montar(relatorio, *mdfe);
      orvo::reports::TRLPDFFilter filtro;
      orvo::reports::SalvarRelatorioPDF(relatorio, filtro, *this, AStream, Informacoes(relatorio));
    }
  }

 private:
  static orvo::report::DocumentInfo Informacoes(const orvo::reports::TRLReport& relatorio) {
    orvo::report::DocumentInfo info;
    info.Title = relatorio.Title;
    return info;
  }
  // The document given, or every document of the linked component's list.
  std::vector<const TMDFe*> Documentos(const TMDFe* AMDFe) const {
    if (AMDFe != nullptr) return {AMDFe};
    std::vector<const TMDFe*> documentos;
    if (OrvoMDFe() == nullptr) return documentos;
    orvo::mdfe::TManifestos& lista = OrvoMDFe()->Manifestos();
    for (int i = 0; i < lista.Count(); ++i) documentos.push_back(&lista.Items(i)->MDFe());
    return documentos;
  }

  void Montar(orvo::reports::TRLReport& relatorio, const TMDFe& mdfe) const {
    const std::string chave = ChaveDe(mdfe);
    relatorio.Title = "DAMDFE " + chave;
    orvo::reports::PapelA4(relatorio.PageSetup, 10);
    // The margins of the settings.
    orvo::reports::TDFeReportFortes::AjustarMargem(relatorio, *this);
    // Positions and sizes in the report's units (96 a inch), inside the printable width.
    orvo::report::Band& banda = relatorio.AddBand(orvo::report::BandType::Title, "Resumo", 150);
    const std::string protocolo = Protocolo.empty() ? mdfe.procMDFe.nProt : Protocolo;
    orvo::reports::Rotulo(banda, "Titulo", "DAMDFE", 0, 0, 700, 32, 0, 16, true);
    orvo::reports::Rotulo(banda, "Numero", "MDF-e " + std::to_string(mdfe.Ide.nMDF), 0, 44, 700, 24, 0, 11);
    orvo::reports::Rotulo(banda, "Chave", "Chave de acesso " + chave, 0, 74, 700, 24, 0, 11);
    orvo::reports::Rotulo(banda, "Protocolo", "Protocolo " + protocolo, 0, 104, 700, 24, 0, 11);
  }
};

}  // namespace

std::unique_ptr<orvo::mdfe::TOrvoMDFeDAMDFeClass> CriarDAMDFE() { return std::make_unique<TDAMDFeResumo>(); }

}  // namespace orvo::monitor
