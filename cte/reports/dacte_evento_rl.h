// cte/reports/dacte_evento_rl.h — the printout of one CT-e event (correction letter,
// cancellation, EPEC, multimodal record, service in disagreement and its cancellation, GTV,
// delivery proof and its cancellation, delivery failure and its cancellation) on an A4 page
// that states it has no fiscal value: the base (TfrmCTeDAEventoRL), which makes a form for one
// event and prints, previews or exports it, and the portrait event form.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/report.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"

namespace orvo::cte {

class TCTe;
class TOrvoCTeDACTeRL;
struct TInfEventoCollectionItem;
struct TEndereco;

// One event to print with the CT-e it refers to (or none).
using TEventoComCTe = std::pair<const TInfEventoCollectionItem*, const TCTe*>;

class TfrmCTeDAEventoRL {
 public:
  TfrmCTeDAEventoRL();
  virtual ~TfrmCTeDAEventoRL();
  TfrmCTeDAEventoRL(const TfrmCTeDAEventoRL&) = delete;
  TfrmCTeDAEventoRL& operator=(const TfrmCTeDAEventoRL&) = delete;

  reports::TRLReport RLCTeEvento;
  reports::TRLPDFFilter RLPDFFilter1;
  TOrvoCTeDACTeRL* fpDACTe = nullptr;
  const TInfEventoCollectionItem* fpEventoCTe = nullptr;
  const TCTe* fpCTe = nullptr;  // the CT-e the event refers to, when it is at hand

  // Multiplies the form's geometry and font sizes (NovaEscala / 96).
  virtual void Escalar(double fator) = 0;

  // One print job of the event (with MostraPreview, a PDF in the preview folder), at the
  // printer's margins.
  static void Imprimir(TOrvoCTeDACTeRL& ADACTe, const TInfEventoCollectionItem& AEventoCTe,
                       const TCTe* ACTe = nullptr);
  // The event's PDF file at the printer's margins.
  static void SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TInfEventoCollectionItem& AEventoCTe,
                        const std::string& AFile, const TCTe* ACTe = nullptr);
  // The events as one PDF appended to AStream, each event's page(s) after the previous one's,
  // at the form's own margins.
  static void SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const std::vector<TEventoComCTe>& AEventos, std::string& AStream);

  // The event's title ("CARTA DE CORREÇÃO ELETRÔNICA - Conhecimento nº <number>", the title
  // alone without a CT-e) and, with a CT-e, its keywords.
  report::DocumentInfo Informacoes(const TCTe* ACTe) const;

 private:
  static std::unique_ptr<TfrmCTeDAEventoRL> CriarPara(TOrvoCTeDACTeRL& ADACTe,
                                                      const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe);
};

class TfrmCTeDAEventoRLRetrato : public TfrmCTeDAEventoRL {
 public:
  TfrmCTeDAEventoRLRetrato();

  void Escalar(double fator) override;

  report::Band* rlb_01_Titulo = nullptr;
  report::Band* rlb_02_Documento = nullptr;
  report::Band* rlb_03_Emitente = nullptr;
  report::Band* rlb_04_Tomador = nullptr;
  report::Band* rlb_05_Evento = nullptr;
  report::Band* rlb_06_Condicoes = nullptr;
  report::Band* rlb_07_Correcao = nullptr;
  report::Band* rlb_10_Sistema = nullptr;
  report::Image* rliMarcadAgua = nullptr;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // What the report does before it prints: every band filled from the event, its reply, the
  // CT-e and the printer's settings.
  void PreencherDados();

 private:
  void CriarBandas();
  void CriarParte(report::Band& banda, const std::string& titulo, const std::string& prefixo);
  void PreencherParte(const std::string& prefixo, const std::string& nome, const std::string& CNPJCPF,
                      const std::string& xLgr, const std::string& nro, const std::string& xBairro, int CEP,
                      const std::string& xMun, const std::string& UF, const std::string& fone, const std::string& IE);
  void PreencherTomador();
  void PreencherCondicoes();

  reports::BandasDoFormulario FBandas;
};

}  // namespace orvo::cte
