// reports/common/dfe_report_fortes.cpp
#include "reports/common/dfe_report_fortes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/report/bitmap.h"
#include "platform/report/output.h"
#include "foundation/util_datetime.h"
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
}

void TDFeReportFortes::AjustarImpressora(const dfe::TOrvoDFeReport& AConfig) {
  // Each print takes its own printer and copies, never those an earlier print chose: no printer
  // named, or one no queue has, is the print service's default one, a count of 0 one copy.
  report::SelectPrinterOrDefault(AConfig.Impressora);
  report::SetPrinterCopies(std::max(AConfig.NumCopias(), 1));
}

void TDFeReportFortes::ImprimirOuMostrar(const report::Document& ADocumento, const report::DocumentInfo& AInfo,
                                         const dfe::TOrvoDFeReport& AConfig, const std::string& ATituloDaPrevia) {
  // The preview is a PDF in the preview folder: nothing waits for a viewer.
  if (AConfig.MostraPreview) {
    report::SavePreview(ADocumento, AInfo, ATituloDaPrevia);
    return;
  }
  AjustarImpressora(AConfig);
  report::PrintOnCurrentPrinter(ADocumento, AInfo);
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

std::string JuntarPartesPreenchidas(std::initializer_list<std::string_view> partes, std::string_view separador) {
  std::string texto;
  for (std::string_view parte : partes) {
    const std::string limpa = rtl::Trim(std::string(parte));
    if (limpa.empty()) continue;
    if (!texto.empty()) texto += separador;
    texto += limpa;
  }
  return texto;
}

std::string StatusDaResposta(int cStat, const std::string& xMotivo) {
  return cStat == 0 ? std::string() : JuntarPartesPreenchidas({std::to_string(cStat), xMotivo}, " - ");
}

std::string ProtocoloDaResposta(const std::string& nProt, double dhRegEvento) {
  return JuntarPartesPreenchidas(
      {nProt, dhRegEvento > 0 ? foundation::DataHoraParaTexto(dhRegEvento) : std::string()}, " ");
}

int PrimeiroComprimentoQueAlcanca(int menor, int limite, double alvo, const std::function<double(int)>& medir,
                                  int caracteresAlem) {
  if (menor >= limite) return limite;
  const double w0 = medir(menor);
  if (w0 >= alvo) return menor;
  int abaixo = menor;  // the widths up to this length stay below alvo
  // The guess: as many lengths more as characters of the text's mean width fit into what is
  // missing (exact for the fixed-pitch fonts of item lines).
  const int caracteres = menor + caracteresAlem;
  const double passo = caracteres > 0 ? w0 / caracteres : 0;
  int acima = limite;  // from this length on the width reaches alvo (or the bound)
  int palpite = passo > 0 ? abaixo + static_cast<int>(std::ceil((alvo - w0) / passo)) : limite;
  palpite = std::clamp(palpite, abaixo + 1, limite);
  if (palpite < limite) {
    if (medir(palpite) >= alvo) {
      acima = palpite;
      // Usually the length just before it is still below: then the guess is the answer.
      if (acima - 1 > abaixo) {
        if (medir(acima - 1) < alvo) return acima;
        acima -= 1;
      }
    } else {
      // Too short: the step doubles from the guess until a length reaches alvo.
      abaixo = palpite;
      int salto = std::max(1, palpite - menor);
      for (;;) {
        const int n = std::min(abaixo + salto, limite);
        if (n >= limite) break;
        if (medir(n) >= alvo) {
          acima = n;
          break;
        }
        abaixo = n;
        salto *= 2;
      }
    }
  }
  while (acima - abaixo > 1) {
    const int meio = abaixo + (acima - abaixo) / 2;
    if (medir(meio) >= alvo)
      acima = meio;
    else
      abaixo = meio;
  }
  return acima;
}

std::string TDFeReportFortes::EspacejarTextoGrafico(const std::string& AText, int AWidth, const report::Font& AFonte) {
  const report::Font medida = AFonte;
  const int tamanho = foundation::TamanhoDoTexto(AText);
  if (AWidth <= 0) return foundation::JustificarNosSeparadores(AText, tamanho - 1, "|", true, U' ');
  // A blank is wider than a quarter unit in any font of 1 point or more, so the widest
  // justification lies below this length; the bound also ends the search when a font
  // measures nothing.
  const int limite = tamanho + 4 * AWidth + 1;
  // The first length past the text's own whose drawn width reaches AWidth: each length more
  // adds one blank, so the width only grows with it.
  const int n = PrimeiroComprimentoQueAlcanca(tamanho + 1, limite, AWidth, [&](int comprimento) {
    return report::TextWidth(medida, foundation::JustificarNosSeparadores(AText, comprimento, "|", true, U' '));
  });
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
