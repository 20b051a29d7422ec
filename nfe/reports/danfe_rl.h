// nfe/reports/danfe_rl.h — the DANFE printing component: prints the documents of the NF-e component
// it is linked to, or writes them as PDF files or PDF bytes, through the report form of the
// configured DANFE kind; its font settings (TFonte) and the options the forms read. Also the base
// of every DANFE form (TfrlDANFeRL), which makes one form a document, chains them into one job,
// and prints, previews or exports them.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nfe/danfe_nfe_classes.h"
#include "platform/report/graphics.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfe {
class TNFe;
struct TInfEventoCollectionItem;
}

namespace orvo::reports {

// The creator every DANFE PDF carries.
inline constexpr const char* kCriadorPDFDANFe = "Projeto Orvo (Componente NF-e)";

// The DANFE forms there are; the portrait form serves every kind but the other three.
enum class TFormularioDANFe : std::uint8_t { fdRetrato, fdPaisagem, fdSimplificado, fdEtiqueta };

class TfrlDANFeRL;

class TOrvoNFeDANFeRL : public nfe::TOrvoNFeDANFEClass {
 public:
  explicit TOrvoNFeDANFeRL(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFeDANFeRL() override;
  std::string ClassName() const override { return "TOrvoNFeDANFeRL"; }

  std::string MarcadAgua;  // file name of the watermark picture
  int LarguraCodProd = 54;
  int AltLinhaComun = 30;
  int EspacoEntreProdutos = 7;
  bool AlternaCoresProdutos = false;
  report::TColor CorDestaqueProdutos = report::clWhite;  // kept only; forms shade light grey
  int TamanhoLogoHeight = 0;
  int TamanhoLogoWidth = 0;
  int RecuoEndereco = 0;
  int RecuoEmpresa = 0;
  int RecuoLogo = 0;
  bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

  TFonte& Fonte() const { return *FFonte; }

  // The EAN column of the landscape form; never on while the DANFE kind is portrait.
  bool ExibeEAN() const { return FExibeEAN && TipoDANFE != dfe::TOrvoTipoImpressao::tiRetrato; }
  virtual void SetExibeEAN(bool AValue);
  // Stores the kind; portrait switches the EAN column off.
  void SetTipoDANFE(dfe::TOrvoTipoImpressao AValue);

  // Landscape, simplified, label (Etiqueta) or else portrait.
  TFormularioDANFe EscolherFormulario() const;
  // A form of the chosen kind for one document.
  std::unique_ptr<TfrlDANFeRL> CriarFormulario();

  // Prints (or previews) the document, or every document of the linked component in one job.
  void ImprimirDANFE(const nfe::TNFe* ANFe = nullptr) override;
  // One PDF file per document in the PDF folder ("<key digits>-nfe.pdf", or NomeDocumento);
  // ArquivoPDF holds the names, joined by CR LF.
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe = nullptr) override;
  // The PDF bytes of the document, or of each document in turn (the last one remains).
  void ImprimirDANFEPDF(std::string& AStream, const nfe::TNFe* ANFe = nullptr) override;
  // Without a stream: "AStream precisa estar definido".
  void ImprimirDANFEPDF(std::string* AStream, const nfe::TNFe* ANFe = nullptr);

  // Each event of the linked component's batch, one job an event: with ANFe, or else with the
  // loaded document whose key it names (none when no document has it).
  void ImprimirEVENTO(const nfe::TNFe* ANFe = nullptr) override;
  // One PDF file an event ("<digits of the event Id>-procEventoNFe.pdf", or NomeDocumento);
  // ArquivoPDF holds the names, joined by CR LF.
  void ImprimirEVENTOPDF(const nfe::TNFe* ANFe = nullptr) override;
  // Appends the events' PDF bytes to AStream: with ANFe only the first event of its key (or,
  // when none has it, the batch's first event without document); else every event.
  void ImprimirEVENTOPDF(std::string& AStream, const nfe::TNFe* ANFe = nullptr) override;
  // The linked component's voided range (InutNFe), printed, as a PDF file
  // ("<digits of its ID>-procInutNFe.pdf", or NomeDocumento) or appended to AStream.
  void ImprimirINUTILIZACAO(const nfe::TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(std::string& AStream, const nfe::TNFe* ANFe = nullptr) override;

 private:
  std::vector<const nfe::TNFe*> DocumentosAImprimir(const nfe::TNFe* ANFe) const;
  // The linked component's events in order, each with the document it prints with: ANFe, or
  // when none is given and documents are loaded, the one of the event's key (or none).
  std::vector<std::pair<const nfe::TInfEventoCollectionItem*, const nfe::TNFe*>> EventosAImprimir(
      const nfe::TNFe* ANFe) const;
  // The first loaded document whose key is the event's; none when no document has it.
  const nfe::TNFe* DocumentoDoEvento(const nfe::TInfEventoCollectionItem& evento) const;
  // The PDF file name of a printout: NomeDocumento, or the default name, in the PDF folder.
  std::string NomeDoPDF(const std::string& padrao);
  std::unique_ptr<TFonte> FFonte;
  bool FExibeEAN = false;
};

// The base of the DANFE forms: the report, its PDF filter and the document and component it
// prints. A form is made for one document and lives for one print, preview or export.
class TfrlDANFeRL {
 public:
  TfrlDANFeRL();
  virtual ~TfrlDANFeRL();
  TfrlDANFeRL(const TfrlDANFeRL&) = delete;
  TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

  TRLReport RLNFe;
  TRLPDFFilter RLPDFFilter1;
  const nfe::TNFe* fpNFe = nullptr;
  TOrvoNFeDANFeRL* fpDANFe = nullptr;
  report::TColor fpCorDestaqueProdutos = 0xE5E5E5;
  int fpLinhasUtilizadas = 0;
  int fpAuxDiferencaPDF = 0;  // left-justified values are this much narrower in a PDF
  int fpQuantItens = 0;
  int fpItemAtual = 0;

  // Multiplies the form's geometry and font sizes (the component's NovaEscala / 96).
  virtual void Escalar(double fator) = 0;

  // Every document in one job, each numbered from page 1; preview (a PDF in the preview folder)
  // with MostraPreview, else the current printer. Nothing for an empty list.
  static void Imprimir(TOrvoNFeDANFeRL& ADANFe, const std::vector<const nfe::TNFe*>& ANotas);
  static void SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe, const std::string& AFile);
  static void SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe, std::string& AStream);

  // The PDF information of a document: title "DANFE - Nota fiscal nº <number>" and keywords.
  static report::DocumentInfo InformacoesDoDocumento(const TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe);
  // The same for the printouts about a document: title "<ATipo> - Nota fiscal nº <number>", the
  // number as "000.000.000" when AFormatarNumero, the total value among the keywords only when
  // AValorTotal. Without a document only the creator.
  static report::DocumentInfo InformacoesDoDocumento(const nfe::TNFe* ANFe, const std::string& ATipo,
                                                     bool AFormatarNumero, bool AValorTotal);

 private:
  static std::unique_ptr<TfrlDANFeRL> CriarPara(TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe);
};

}  // namespace orvo::reports
