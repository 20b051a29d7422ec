// nfe/reports/danfe_inutilizacao_rl.h — the printout of a voided range of NF-e numbers (the
// authority's answer to a voiding request) on an A4 page that states it has no fiscal value: the
// base of the voided-range forms (TfrmNFeDAInutRL), which makes the form and prints, previews or
// exports it, and the portrait form.
#pragma once
#include <memory>
#include <string>

#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfe_rl.h"

namespace orvo::nfe {
class TinutNFe;
}

namespace orvo::reports {

class TfrmNFeDAInutRL {
 public:
  TfrmNFeDAInutRL();
  virtual ~TfrmNFeDAInutRL();
  TfrmNFeDAInutRL(const TfrmNFeDAInutRL&) = delete;
  TfrmNFeDAInutRL& operator=(const TfrmNFeDAInutRL&) = delete;

  TRLReport RLNFeInut;
  TRLPDFFilter RLPDFFilter1;
  const nfe::TinutNFe* fpInutNFe = nullptr;
  const nfe::TNFe* fpNFe = nullptr;  // may stay empty
  TOrvoNFeDANFeRL* fpDANFe = nullptr;
  std::string RodapePadrao = kRodapeInutilizacaoPadrao;

  // Multiplies the form's geometry and font sizes (the component's NovaEscala / 96).
  virtual void Escalar(double fator) = 0;
  // Gives every rectangle of the form a pen one unit wide (before a PDF is made).
  virtual void AfinarMolduras() = 0;

  static void Imprimir(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe, const nfe::TNFe* ANFe = nullptr);
  static void SalvarPDF(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe, const std::string& AFile,
                        const nfe::TNFe* ANFe = nullptr);
  // Appends the PDF bytes to AStream.
  static void SalvarPDF(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe, std::string& AStream,
                        const nfe::TNFe* ANFe = nullptr);

 private:
  static std::unique_ptr<TfrmNFeDAInutRL> CriarPara(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe,
                                                    const nfe::TNFe* ANFe);
  static report::DocumentInfo Informacoes(const nfe::TNFe* ANFe);
};

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
 public:
  TfrmNFeDAInutRLRetrato();

  void Escalar(double fator) override;
  void AfinarMolduras() override;

  report::Band* rlb_01_Titulo = nullptr;
  report::Band* rlb_02_Emitente = nullptr;  // filled from a given document, never shown
  report::Band* rlb_03_Inutilizacao = nullptr;
  report::Band* rlb_07_Rodape = nullptr;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // What the report's before-print does: margins and font, then the texts.
  void AjustarLayout();
  void PreencherDados();

 private:
  void CriarBandas();
  BandasDoFormulario FBandas;
};

}  // namespace orvo::reports
