// cte/reports/dacte_inutilizacao_rl.h — the printout of a voided range of CT-e numbers (the
// voiding message and the authority's reply) on one A4 page that states it has no fiscal value:
// the base (TfrmCTeDAInutRL), which makes the form and prints, previews or exports it, and the
// portrait form.
#pragma once
#include <memory>
#include <string>

#include "platform/report/report.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"

namespace orvo::cte {

class TCTe;
class TinutCTe;
class TOrvoCTeDACTeRL;

class TfrmCTeDAInutRL {
 public:
  TfrmCTeDAInutRL();
  virtual ~TfrmCTeDAInutRL();
  TfrmCTeDAInutRL(const TfrmCTeDAInutRL&) = delete;
  TfrmCTeDAInutRL& operator=(const TfrmCTeDAInutRL&) = delete;

  reports::TRLReport RLCTeInut;
  reports::TRLPDFFilter RLPDFFilter1;
  const TinutCTe* fpInutCTe = nullptr;
  const TCTe* fpCTe = nullptr;  // given by the caller: only the PDF's information uses it
  TOrvoCTeDACTeRL* fpDACTe = nullptr;

  // Multiplies the form's geometry and font sizes (NovaEscala / 96).
  virtual void Escalar(double fator) = 0;
  // Gives every frame of the form a pen one unit wide (before a PDF is made).
  virtual void AfinarMolduras() = 0;

  // One print job of the voiding at the printer's margins (with MostraPreview, a PDF in the
  // preview folder).
  static void Imprimir(TOrvoCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe, const TCTe* ACTe = nullptr);
  // The voiding's PDF file at the printer's margins; with a CT-e, titled after it.
  static void SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe, const std::string& AFile,
                        const TCTe* ACTe = nullptr);

 private:
  static std::unique_ptr<TfrmCTeDAInutRL> CriarPara(TOrvoCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe,
                                                    const TCTe* ACTe);
};

class TfrmCTeDAInutRLRetrato : public TfrmCTeDAInutRL {
 public:
  TfrmCTeDAInutRLRetrato();

  void Escalar(double fator) override;
  void AfinarMolduras() override;

  report::Band* rlb_01_Titulo = nullptr;
  report::Band* rlb_03_Inutilizacao = nullptr;
  report::Band* rlb_07_Rodape = nullptr;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // What the report does before it prints: the voiding's data and the footer.
  void PreencherDados();

 private:
  void CriarBandas();
  reports::BandasDoFormulario FBandas;
};

}  // namespace orvo::cte
