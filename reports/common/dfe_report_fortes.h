// reports/common/dfe_report_fortes.h — what every report form of the fiscal documents does with the
// settings of its printing component: print options and printer, margins, the PDF file, the
// logo picture and its placement, shrinking a font until a text fits, and spreading a text over
// a drawn width. No document type is named here, so the forms of every family use it.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/dfe_report.h"
#include "platform/report/document.h"
#include "platform/report/report.h"

namespace orvo::reports {

// A report of the forms: the engine's report and the print options a form sets before it
// prints. The progress window and the print dialog have no effect on this platform; they are
// kept because the forms set them.
class TRLReport : public report::Report {
 public:
  bool ShowProgress = false;
  bool PrintDialog = false;
  std::string Title;  // the title of the print job and of the preview
};

// The PDF export of a form: the file written and the document information it carries.
struct TRLPDFFilter {
  bool ShowProgress = false;  // no effect on this platform
  std::string FileName;
  std::string DisplayName = "Documento PDF";
  report::DocumentInfo DocumentInfo;
};

// The caption of a label or the lines of a memo; empty for any other element and for none.
std::string TextoDoElemento(const report::Element* AElemento);
// The font of a label, memo or bar code; nullptr for elements without text.
report::Font* FonteDoElemento(report::Element& AElemento);

// The parts that hold more than blanks, trimmed and joined by `separador`: an address without
// its complement reads "RUA A, 10 - CENTRO", never "RUA A, 10 -  - CENTRO".
std::string JuntarPartesPreenchidas(std::initializer_list<std::string_view> partes, std::string_view separador);

// The status and protocol lines of an event's reply ("135 - Evento registrado...", "1351... 
// 15/01/2017 10:57:21"); empty for an event without a reply (no status code, no protocol), never
// "0 -" or the zero date.
std::string StatusDaResposta(int cStat, const std::string& xMotivo);
std::string ProtocoloDaResposta(const std::string& nProt, double dhRegEvento);

// The first length from `menor` up to `limite` whose drawn width, given by `medir`, reaches
// `alvo`; `limite` when none below it does. For texts that only grow wider with their length
// (padding with blanks, adding characters), whose text at length n has n + `caracteresAlem`
// characters: the length is guessed from the mean width of a character and then confirmed, so
// a line is measured a few times instead of once a length.
int PrimeiroComprimentoQueAlcanca(int menor, int limite, double alvo, const std::function<double(int)>& medir,
                                  int caracteresAlem = 0);

class TDFeReportFortes {
 public:
  // Progress and dialog flags (the dialog only without preview). Nothing of the printer: a PDF or
  // a preview made from the report never asks the print service anything.
  static void AjustarReport(TRLReport& FReport, const dfe::TOrvoDFeReport& AConfig);
  // For a print, just before it goes: the printer named by Impressora becomes the current one (no
  // name, or one no queue has, is the print service's default printer) and the copy count is
  // NumCopias (0: one copy), whatever an earlier print chose. Printing is always one-sided.
  static void AjustarImpressora(const dfe::TOrvoDFeReport& AConfig);
  // The prepared document as the component asks: with MostraPreview the preview PDF (ATituloDaPrevia
  // names it), else printed on the printer AjustarImpressora chooses.
  static void ImprimirOuMostrar(const report::Document& ADocumento, const report::DocumentInfo& AInfo,
                                const dfe::TOrvoDFeReport& AConfig, const std::string& ATituloDaPrevia);
  // The report's margins from the component, in millimetres, unchanged.
  static void AjustarMargem(TRLReport& FReport, const dfe::TOrvoDFeReport& AConfig);
  // The filter's file: the name trimmed; a bare name goes into the component's program folder;
  // the folder of a name with one is created. Raises "Erro ao gerar PDF. Arquivo não informado"
  // for an empty name and "Erro ao gerar PDF. Diretório: <folder>/ não pode ser criado" when the
  // folder cannot be made; the filter is then left as it was.
  static void AjustarFiltroPDF(TRLPDFFilter& PDFFilter, const dfe::TOrvoDFeReport& AConfig, const std::string& AFile);
  static void AjustarFiltroStream(TRLPDFFilter& PDFFilter, const dfe::TOrvoDFeReport& AConfig);
  // Clears the picture, then loads the file ALogo names (a picture that cannot be read there
  // raises report::EInvalidGraphic), or else reads ALogo itself as picture bytes. False when
  // ALogo is blank or its bytes are no readable picture (the picture stays empty).
  static bool CarregarLogo(report::Image& ALogoImage, const std::string& ALogo);
  // Lowers the memo's font one point at a time until its whole text (line breaks included)
  // fits the memo's width, never below TamanhoMinimo (nor below 1 point).
  static void DiminuirFonteSeNecessario(report::Memo& ARLMemo, int TamanhoMinimo);
  // The text with each "|" replaced by blanks, spread as evenly as they go, to the widest
  // length whose drawn width stays below AWidth.
  static std::string EspacejarTextoGrafico(const std::string& AText, int AWidth, const report::Font& AFonte);
  // Scaled and stretch options; with any of the four sides above 0, the image takes all four.
  static void AjustarLogo(report::Image& ALogoImage, const dfe::TExpandeLogoMarcaConfig& APropExpandeLogoMarca);
};

}  // namespace orvo::reports
