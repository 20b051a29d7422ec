// nfse_legacy/danfse/pnfs_danfse_rl.h — the base of the older component's DANFSe report forms: the
// report and its PDF filter, the note being printed and the printer whose settings apply, and the
// two runs every form makes: several notes chained into one print job (each numbered from page 1)
// or one note into one PDF file. A form prints one note and lives for one run.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse_legacy {

struct TNFSe;
class TOrvoNFSeDANFSeRL;

class TfrlDANFSeRL {
 public:
  TfrlDANFSeRL();
  virtual ~TfrlDANFSeRL();
  TfrlDANFSeRL(const TfrlDANFSeRL&) = delete;
  TfrlDANFSeRL& operator=(const TfrlDANFSeRL&) = delete;

  reports::TRLReport RLNFSe;
  reports::TRLPDFFilter RLPDFFilter1;
  TNFSe* fpNFSe = nullptr;  // the items' totals are completed in it while printing
  TOrvoNFSeDANFSeRL* fpDANFSe = nullptr;

  // A control of the form by name (nullptr when there is none), and the text it shows.
  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // Multiplies the form's geometry and font sizes (the printer's NovaEscala / 96).
  virtual void Escalar(double fator) { FBandas.Escalar(fator); }

  // Makes one form of the layout.
  using TCriarFormulario = std::function<std::unique_ptr<TfrlDANFSeRL>()>;

  // Every note in one job, each numbered from page 1, through the first form's report adjusted
  // to the printer's settings (its print dialog from PrintDialog): with MostraPreview the
  // preview "DANFe" (a PDF in the preview folder), else the current printer. Nothing for an
  // empty list. The forms are freed also when printing fails.
  static void Imprimir(const TCriarFormulario& ACriar, TOrvoNFSeDANFSeRL& ADANFSe, const std::vector<TNFSe*>& ANotas);
  // The note's PDF file AFile (its folder made; "Erro ao gerar PDF. Arquivo não informado" for an
  // empty name), titled "NFSe - <number>" with the note's keywords.
  static void SalvarPDF(const TCriarFormulario& ACriar, TOrvoNFSeDANFSeRL& ADANFSe, TNFSe& ANFSe,
                        const std::string& AFile);

 protected:
  // The form of that maker for the note and printer, scaled by NovaEscala when the printer asks.
  static std::unique_ptr<TfrlDANFSeRL> CriarPara(const TCriarFormulario& ACriar, TOrvoNFSeDANFSeRL& ADANFSe,
                                                 TNFSe& ANFSe);

  reports::BandasDoFormulario FBandas;
};

}  // namespace orvo::nfse_legacy
