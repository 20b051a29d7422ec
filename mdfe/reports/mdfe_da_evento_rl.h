// mdfe/reports/mdfe_da_evento_rl.h — the printout of one MDF-e event (cancellation, closing,
// driver or DF-e inclusion, payment of the transport operation, its change, service
// confirmation) on an A4 page that states it has no fiscal value: the base of the event forms
// (TfrmMDFeDAEventoRL), which makes a form for one event and prints, previews or exports it, and
// the portrait event form.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reports/common/formulario_rl.h"

namespace orvo::mdfe {

class TMDFe;
class TOrvoMDFeDAMDFeRL;
struct TInfEventoCollectionItem;

class TfrmMDFeDAEventoRL {
 public:
  TfrmMDFeDAEventoRL();
  virtual ~TfrmMDFeDAEventoRL();
  TfrmMDFeDAEventoRL(const TfrmMDFeDAEventoRL&) = delete;
  TfrmMDFeDAEventoRL& operator=(const TfrmMDFeDAEventoRL&) = delete;

  reports::TRLReport RLMDFeEvento;
  reports::TRLPDFFilter RLPDFFilter1;
  const TMDFe* fpMDFe = nullptr;  // the MDF-e the event refers to, when it is loaded
  const TInfEventoCollectionItem* fpEventoMDFe = nullptr;
  TOrvoMDFeDAMDFeRL* fpDAMDFe = nullptr;

  // Multiplies the form's geometry and font sizes (the printer's NovaEscala / 96).
  virtual void Escalar(double fator) = 0;

  // One print job (or, with MostraPreview, a PDF in the preview folder) of the event.
  static void Imprimir(TOrvoMDFeDAMDFeRL& ADAMDFe, const TInfEventoCollectionItem& AEventoMDFe,
                       const TMDFe* AMDFe = nullptr);
  static void SalvarPDF(TOrvoMDFeDAMDFeRL& ADAMDFe, const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe,
                        const std::string& AFile);
  // Appends one PDF of the events, each with its MDF-e (or none), a page each, to AStream.
  static void SalvarPDF(TOrvoMDFeDAMDFeRL& ADAMDFe,
                        const std::vector<std::pair<const TInfEventoCollectionItem*, const TMDFe*>>& AEventos,
                        std::string& AStream);

  // The PDF's title "DAMDFe EVENTO - MDFe <key>" and its keywords (sequence, registration date,
  // author).
  static report::DocumentInfo AjustarInfoPDF(const TInfEventoCollectionItem& AEventoMDFe);

 private:
  static std::unique_ptr<TfrmMDFeDAEventoRL> CriarPara(TOrvoMDFeDAMDFeRL& ADAMDFe,
                                                       const TInfEventoCollectionItem& AEventoMDFe,
                                                       const TMDFe* AMDFe);
};

class TfrmMDFeDAEventoRLRetrato : public TfrmMDFeDAEventoRL {
 public:
  TfrmMDFeDAEventoRLRetrato();

  void Escalar(double fator) override;

  report::Band* rlb_01_Titulo = nullptr;
  report::Band* rlb_02_Documento = nullptr;
  report::Band* rlb_03_Emitente = nullptr;
  report::Band* rlb_04_Tomador = nullptr;
  report::Band* rlb_05_Evento = nullptr;
  report::Band* rlb_06_Descricao = nullptr;
  report::Band* rlb_07_Correcao = nullptr;
  report::SubDetail* subItens = nullptr;  // the document rows (Datasource1 holds none)
  report::Band* rlb_09_Itens = nullptr;
  report::Band* rlb_10_Sistema = nullptr;
  report::Band* rlb_08_HeaderItens = nullptr;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

 private:
  void CriarBandas();
  void rlEventoBeforePrint();
  void rlb_01_TituloBeforePrint();
  void rlb_02_DocumentoBeforePrint(bool& PrintIt);
  void rlb_03_EmitenteBeforePrint(bool& PrintIt);
  void rlb_05_EventoBeforePrint();
  void rlb_06_DescricaoBeforePrint(bool& PrintIt);
  void rlb_10_SistemaBeforePrint();

  reports::BandasDoFormulario FBandas;
};

}  // namespace orvo::mdfe
