// nfe/reports/danfe_evento_rl.h — the printout of one NF-e event (correction letter, cancellation,
// recipient manifestation, EPEC, delivery proofs and the other kinds) on an A4 page that states it
// has no fiscal value: the base of the event forms (TfrlDANFeEventoRL), which makes a form for one
// event and prints, previews or exports it, and the portrait event form.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfe_rl.h"

namespace orvo::nfe {
struct TInfEventoCollectionItem;
struct TEndereco;
}

namespace orvo::reports {

class TfrlDANFeEventoRL {
 public:
  TfrlDANFeEventoRL();
  virtual ~TfrlDANFeEventoRL();
  TfrlDANFeEventoRL(const TfrlDANFeEventoRL&) = delete;
  TfrlDANFeEventoRL& operator=(const TfrlDANFeEventoRL&) = delete;

  TRLReport RLEvento;
  TRLPDFFilter RLPDFFilter1;
  const nfe::TNFe* fpNFe = nullptr;  // the document the event refers to, when it is loaded
  TOrvoNFeDANFeRL* fpDANFe = nullptr;
  const nfe::TInfEventoCollectionItem* fpEventoNFe = nullptr;

  // Multiplies the form's geometry and font sizes (the component's NovaEscala / 96).
  virtual void Escalar(double fator) = 0;

  // One print job (or, with MostraPreview, a PDF in the preview folder) of the event.
  static void Imprimir(TOrvoNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& FEventoNFe,
                       const nfe::TNFe* ANFe = nullptr);
  static void SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& FEventoNFe,
                        const std::string& AFile, const nfe::TNFe* ANFe = nullptr);
  // Appends the event's PDF bytes to AStream.
  static void SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& FEventoNFe,
                        std::string& AStream, const nfe::TNFe* ANFe = nullptr);
  // Appends one PDF of the events, each with its document (or none), a page each onwards.
  static void SalvarPDF(
      TOrvoNFeDANFeRL& ADANFe,
      const std::vector<std::pair<const nfe::TInfEventoCollectionItem*, const nfe::TNFe*>>& AEventos,
      std::string& AStream);

 private:
  static std::unique_ptr<TfrlDANFeEventoRL> CriarPara(TOrvoNFeDANFeRL& ADANFe,
                                                      const nfe::TInfEventoCollectionItem& FEventoNFe,
                                                      const nfe::TNFe* ANFe);
  static report::DocumentInfo Informacoes(const TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe* ANFe);
};

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
 public:
  TfrlDANFeEventoRLRetrato();

  void Escalar(double fator) override;

  report::Band* rlbCabecalho = nullptr;
  report::Band* rlbNFe = nullptr;
  report::Band* rlbEvento = nullptr;
  report::Band* rlbJustificativa = nullptr;
  report::Band* rlbEmitente = nullptr;
  report::Band* rlbDestinatario = nullptr;
  report::Band* rlbCondUso = nullptr;
  report::Band* rlbCorrecao = nullptr;
  report::Band* rlbUsuario = nullptr;
  report::Image* rliMarcaDagua1 = nullptr;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // What the report's before-print does: the layout by the settings and the event type, then
  // the texts.
  void AjustarLayout();
  void PreencherDados();

 private:
  void CriarBandas();
  void CriarPartes(report::Band& banda, const char* titulo, const char* prefixo);
  void PreencherParte(const char* prefixo, const std::string& nome, const std::string& documento,
                      const nfe::TEndereco& endereco, const std::string& ie);
  void AjustarCondicoesDeUso();

  BandasDoFormulario FBandas;
  report::Band* FBandaReferencia = nullptr;  // the watermark is centred above its end
};

}  // namespace orvo::reports
