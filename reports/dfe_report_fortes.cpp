// reports/dfe_report_fortes.cpp
#include "reports/dfe_report_fortes.h"

#include <algorithm>
#include <filesystem>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/report/bitmap.h"
#include "platform/report/output.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::reports {

std::string TextoDoElemento(const report::Element* AElemento) {
  if (auto* l = dynamic_cast<const report::Label*>(AElemento)) return l->Caption;
  if (auto* m = dynamic_cast<const report::Memo*>(AElemento)) return m->Lines;
  return {};
}

report::Font* FonteDoElemento(report::Element& AElemento) {
  if (auto* l = dynamic_cast<report::Label*>(&AElemento)) return &l->Font;
  if (auto* m = dynamic_cast<report::Memo*>(&AElemento)) return &m->Font;
  if (auto* b = dynamic_cast<report::Barcode*>(&AElemento)) return &b->Font;
  return nullptr;
}

void TDFeReportFortes::AjustarReport(TRLReport& FReport, const dfe::TOrvoDFeReport& AConfig) {
  FReport.ShowProgress = AConfig.MostraStatus;
  FReport.PrintDialog = AConfig.MostraSetup && !AConfig.MostraPreview;
  if (AConfig.NumCopias() <= 0) return;
  if (!AConfig.Impressora.empty() && AConfig.Impressora != report::CurrentPrinter())
    report::SelectPrinter(AConfig.Impressora);  // an unknown queue keeps the current one
  if (report::PrinterCopies() != AConfig.NumCopias()) report::SetPrinterCopies(AConfig.NumCopias());
}

void TDFeReportFortes::AjustarMargem(TRLReport& FReport, const dfe::TOrvoDFeReport& AConfig) {
  FReport.PageSetup.TopMargin = AConfig.MargemSuperior;
  FReport.PageSetup.BottomMargin = AConfig.MargemInferior;
  FReport.PageSetup.LeftMargin = AConfig.MargemEsquerda;
  FReport.PageSetup.RightMargin = AConfig.MargemDireita;
}

void TDFeReportFortes::AjustarFiltroPDF(TRLPDFFilter& PDFFilter, const dfe::TOrvoDFeReport& AConfig,
                                        const std::string& AFile) {
  std::string arquivo = rtl::Trim(AFile);
  if (arquivo.empty()) throw foundation::EOrvoException("Erro ao gerar PDF. Arquivo não informado");
  std::string pasta, nome, extensao;
  foundation::SepararCaminhoDoArquivo(arquivo, pasta, nome, extensao);
  if (pasta.empty()) {
    arquivo = AConfig.PastaDoProgramaDoRelatorio() + arquivo;
  } else {
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    if (ec || !std::filesystem::is_directory(pasta))
      throw foundation::EOrvoException("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  }
  PDFFilter.ShowProgress = AConfig.MostraStatus;
  PDFFilter.FileName = arquivo;
}

void TDFeReportFortes::AjustarFiltroStream(TRLPDFFilter& PDFFilter, const dfe::TOrvoDFeReport& AConfig) {
  PDFFilter.ShowProgress = AConfig.MostraStatus;
}

bool TDFeReportFortes::CarregarLogo(report::Image& ALogoImage, const std::string& ALogo) {
  ALogoImage.Clear();
  if (rtl::Trim(ALogo).empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_regular_file(ALogo, ec)) {
    ALogoImage.LoadFromFile(ALogo);
    return true;
  }
  // Picture data kept in the setting itself: its bytes are read as they are held (a setting
  // carries them unchanged), the format recognised from the data.
  try {
    ALogoImage.LoadFromBytes(ALogo);
    return true;
  } catch (const report::EInvalidGraphic&) {
    ALogoImage.Clear();
    return false;
  }
}

void TDFeReportFortes::DiminuirFonteSeNecessario(report::Memo& ARLMemo, int TamanhoMinimo) {
  report::Font medida = ARLMemo.Font;
  const double minimo = TamanhoMinimo < 1 ? 1 : TamanhoMinimo;
  // The lines are measured as one text, line breaks drawn as characters.
  report::ShrinkFontToFit(medida, ARLMemo.Lines, ARLMemo.Width, minimo);
  ARLMemo.Font.Size = medida.Size;
}

std::string TDFeReportFortes::EspacejarTextoGrafico(const std::string& AText, int AWidth, const report::Font& AFonte) {
  const report::Font medida = AFonte;
  const int tamanho = foundation::TamanhoDoTexto(AText);
  if (AWidth <= 0) return foundation::JustificarNosSeparadores(AText, tamanho - 1, "|", true, U' ');
  // A blank is wider than a quarter unit in any font of 1 point or more, so the widest
  // justification lies below this length; the bound also ends the search when a font
  // measures nothing.
  const int limite = tamanho + 4 * AWidth + 1;
  auto alcanca = [&](int n) {
    return report::TextWidth(medida, foundation::JustificarNosSeparadores(AText, n, "|", true, U' ')) >= AWidth;
  };
  // The first length from tamanho + 1 whose drawn width reaches AWidth (or the bound). Each
  // length more adds one blank, so the width only grows with it: the length is found by
  // doubling the step and halving back rather than by measuring every length in turn (forms
  // spread a text on every item line).
  int abaixo = tamanho;  // the lengths up to here stay below the width
  int passo = 1;
  int n = std::min(abaixo + passo, limite);
  while (n < limite && !alcanca(n)) {
    abaixo = n;
    passo *= 2;
    n = std::min(abaixo + passo, limite);
  }
  while (n - abaixo > 1) {
    const int meio = abaixo + (n - abaixo) / 2;
    if (alcanca(meio))
      n = meio;
    else
      abaixo = meio;
  }
  return foundation::JustificarNosSeparadores(AText, n - 1, "|", true, U' ');
}

void TDFeReportFortes::AjustarLogo(report::Image& ALogoImage,
                                   const dfe::TExpandeLogoMarcaConfig& APropExpandeLogoMarca) {
  const auto& c = APropExpandeLogoMarca;
  ALogoImage.Scaled = c.Dimensionar;
  ALogoImage.Stretch = c.Esticar;
  if (c.Altura > 0 || c.Esquerda > 0 || c.Topo > 0 || c.Largura > 0) {
    ALogoImage.Top = c.Topo;
    ALogoImage.Left = c.Esquerda;
    ALogoImage.Height = c.Altura;
    ALogoImage.Width = c.Largura;
  }
}

}  // namespace orvo::reports
