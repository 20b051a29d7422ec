// reports/common/formulario_rl.h — what the forms of every family share when they lay out their
// bands: making labels, memos, frames, lines and the access-key barcode in one call, the paper
// (A4 sheet, roll or label), finding a control of the form by its name, scaling the whole form,
// the font choice of a form (family, bold, text sizes) applied by the controls' tags, and
// printing, previewing or exporting a form, or several documents' forms in one job. It names no
// document type: a DACTE, DAMDFE, CF-e receipt or DANFSE starts from these, never from the NF-e
// forms of reports/.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "platform/report/report.h"
#include "reports/common/dfe_report_fortes.h"

namespace orvo::reports {

// The footer of a voided-range printout when neither the system nor the user is set.
inline constexpr const char* kRodapeInutilizacaoPadrao = "Desenvolvido por Projeto Orvo - www.vestrel.com.br";

enum class TNomeFonte : std::uint8_t { nfTimesNewRoman, nfCourierNew, nfArial };

// The font choice of a form: family, bold values and the text sizes of the kinds of text.
class TFonte : public foundation::TOrvoComponent {
 public:
  explicit TFonte(foundation::TOrvoComponent* AOwner);

  TNomeFonte Nome = TNomeFonte::nfTimesNewRoman;
  bool Negrito = false;
  int TamanhoFonteRazaoSocial = 8;
  int TamanhoFonteEndereco = 0;
  int TamanhoFonteInformacoesComplementares = 8;
  int TamanhoFonteDemaisCampos = 8;
};

report::Label& Rotulo(report::Container& banda, const std::string& nome, const std::string& texto, double esquerda,
                      double topo, double largura, double altura, int tag, double tamanho, bool negrito = false,
                      report::Alignment alinhamento = report::Alignment::Left);
report::Memo& Memorando(report::Container& banda, const std::string& nome, double esquerda, double topo, double largura,
                        double altura, int tag, double tamanho, bool negrito = false);
report::Shape& Moldura(report::Container& banda, const std::string& nome, double esquerda, double topo, double largura,
                       double altura);
report::Shape& Linha(report::Container& banda, const std::string& nome, report::Shape::Kind tipo, double esquerda,
                     double topo, double comprimento);
// The font of a label or memo; nullptr for the other controls.
report::Font* FonteDe(report::Element& e);
// The Code 128 (subset C) barcode of an access key: whole-unit modules centred in its area, so
// readers find the quiet zone they need beside it.
report::Barcode& CodigoDeBarrasDaChave(report::Band& banda, const std::string& nome, double esquerda, double topo,
                                       double largura, double altura);

// Lays the QR code of the text into the area as large as it fits with a quiet zone of one
// module on every side, centred. An empty text shows nothing. The text's own bytes are encoded,
// with no byte-order mark before them.
void DesenharQRCodeEmBitmap(report::Barcode& AQRCode, const std::string& ATexto, double AEsquerda, double ATopo,
                            double ALargura, double AAltura);
// Places the visible elements one under the other from `topo`, each sized to its contents;
// returns the bottom of the last.
double Empilhar(std::initializer_list<report::Element*> elementos, double topo = 0);

// A receipt roll's paper width in millimetres from its width in screen pixels (96 to the inch),
// rounded.
int LarguraDoRoloMM(int larguraPixels);
// The page of a receipt roll: `larguraPixels` wide (screen pixels), the component's margins in
// millimetres, never broken into pages; with `continuo` as long as its content.
void PaginaDoRolo(report::PageSetup& pagina, int larguraPixels, const dfe::TOrvoDFeReport& AConfig, bool continuo);

// A roll or label paper `largura` mm wide whose page grows with its content (`altura` mm is the
// paper's nominal length).
void PapelSemLimiteDeAltura(report::PageSetup& pagina, double largura, double altura);
// An A4 sheet with margins of `margem` mm on every side.
void PapelA4(report::PageSetup& pagina, double margem);

// The factor a form is scaled by: NovaEscala / 96 when AlterarEscalaPadrao asks for another
// scale, else 0 (the form keeps its size).
double FatorDeEscala(const dfe::TOrvoDFeReport& AConfig);
// The type family the font choice names.
const char* FamiliaDaFonte(const TFonte& fonte);
// The report, adjusted to the component's print options, laid out and printed on the current
// printer; with MostraPreview written into the preview folder, named by the report's title,
// instead. A job without a title of its own takes the report's title as laid out.
void ImprimirRelatorio(TRLReport& relatorio, const dfe::TOrvoDFeReport& AConfig, report::DocumentInfo info);
// Several forms in one job (one per document or event), each numbered from page 1, adjusted to
// the print options by the first, printed on the current printer or, with MostraPreview, written
// into the preview folder named by the first form's title. A job without a title of its own
// takes that title. Nothing for an empty list.
void ImprimirRelatorios(const std::vector<TRLReport*>& relatorios, const dfe::TOrvoDFeReport& AConfig,
                        report::DocumentInfo info);
// The report's PDF file through the filter (AjustarFiltroPDF names it), or its PDF bytes
// appended to AStream.
void SalvarRelatorioPDF(TRLReport& relatorio, TRLPDFFilter& filtro, const dfe::TOrvoDFeReport& AConfig,
                        const std::string& AFile, const report::DocumentInfo& info);
void SalvarRelatorioPDF(TRLReport& relatorio, TRLPDFFilter& filtro, const dfe::TOrvoDFeReport& AConfig,
                        std::string& AStream, const report::DocumentInfo& info);
// Several forms (one per document or event) as one PDF, each numbered from page 1, adjusted
// to the print options by the first: its bytes appended to AStream. Nothing for an empty list.
void SalvarRelatoriosPDF(const std::vector<TRLReport*>& relatorios, TRLPDFFilter& filtro,
                         const dfe::TOrvoDFeReport& AConfig, std::string& AStream, const report::DocumentInfo& info);

// One field of a boxed grid: its caption, the name of its value label, its left edge and width.
struct DefCampo {
  const char* titulo;
  const char* nomeValor;
  double esquerda;
  double largura;
  report::Alignment alinhamento = report::Alignment::Left;
};
// The kinds of text of a grid: caption and value sizes (points) and tags.
struct EstiloDaGrade {
  double tamanhoTitulo;
  int tagTitulo;
  double tamanhoValor;
  int tagValor;
  bool valorNegrito = false;
};
// Rows of fields, each `altura` high, from `topo` down, framed `largura` wide: the caption at
// the row's top, the value under it, a divider at the left edge of every field but the first.
// Returns the bottom of the frame.
double GradeDeCampos(report::Band& banda, double topo, double largura, double altura,
                     const std::vector<std::vector<DefCampo>>& linhas, const EstiloDaGrade& estilo);

// The bands a form made, in the order it made them, so that its controls can be found by name
// and the whole form scaled or given a font.
class BandasDoFormulario {
 public:
  explicit BandasDoFormulario(report::Report& relatorio) : FRelatorio(&relatorio) {}

  report::Band& Nova(report::BandType tipo, const std::string& nome, double altura);
  report::Band& NovaEm(report::SubDetail& sub, report::BandType tipo, const std::string& nome, double altura);
  const std::vector<report::Band*>& Bandas() const { return FBandas; }
  // A panel of the form outside the bands (a side panel over the page): its controls are found
  // by name and scaled with the bands'.
  void Painel(report::Panel& painel) { FPaineis.push_back(&painel); }
  const std::vector<report::Panel*>& Paineis() const { return FPaineis; }

  // The control of that name on one of the bands (nullptr when there is none).
  report::Element* Controle(const std::string& nome) const;
  // The caption of a label or the lines of a memo of that name; empty when there is none.
  std::string Texto(const std::string& nome) const;
  report::Label& L(const std::string& nome) const;
  report::Memo& M(const std::string& nome) const;

  // The family of every text of the bands.
  void Familia(const std::string& nome);
  // Multiplies the heights of the bands and the place, size and font size of every control
  // (those inside panels too).
  void Escalar(double fator);
  // The family of every text of the bands by the font choice ("Courier New" one point
  // smaller); with `negritoNaTag` not 0, the controls of that tag become bold when the choice
  // asks for bold and lose every style otherwise.
  void AplicarFonte(const TFonte& fonte, int negritoNaTag = 0);

 private:
  report::Report* FRelatorio;
  std::vector<report::Band*> FBandas;
  std::vector<report::Panel*> FPaineis;
};

}  // namespace orvo::reports
