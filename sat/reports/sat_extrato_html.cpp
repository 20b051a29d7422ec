#include "sat/reports/sat_extrato_html.h"

#include <algorithm>
#include <cstdio>

#include "foundation/util_bytes.h"
#include "foundation/util_xmlhtml.h"
#include "platform/report/elements.h"
#include "platform/report/graphics.h"

namespace orvo::sat {

namespace {

// The page picture's resolution: twice the screen's, so barcodes stay sharp when zoomed.
constexpr double kResolucaoDaImagem = 2 * report::kUnitsPerInch;

std::string MedidaCSS(double valor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.2fpx", valor);
  return texto;
}

}  // namespace

std::string DocumentoEmHTML(const report::Document& ADocumento, const std::string& ATitulo) {
  if (ADocumento.PageCount() == 0) throw report::EReportError("Documento sem páginas");
  const double largura = ADocumento.PageWidth(0);
  const double altura = ADocumento.PageHeight(0);
  std::string html = "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     foundation::TraduzirEntidadesXml(ATitulo) + "</title>\n</head>\n<body style=\"margin:0\">\n";
  html += "<div style=\"position:relative;width:" + MedidaCSS(largura) + ";height:" + MedidaCSS(altura) + "\">\n";
  html += "<img alt=\"\" style=\"position:absolute;left:0;top:0;width:" + MedidaCSS(largura) + ";height:" + MedidaCSS(altura) +
          "\" src=\"data:image/png;base64," + foundation::EncodeBase64(ADocumento.PageToPng(0, kResolucaoDaImagem)) +
          "\">\n";
  // The texts over their drawing, transparent: the picture shows them, the page holds them.
  for (const report::TextRun& t : ADocumento.TextRuns(0)) {
    const double linhas = 1 + static_cast<double>(std::count(t.Text.begin(), t.Text.end(), '\n'));
    const double alturaLinha = std::max(1.0, (t.Ink.Bottom - t.Ink.Top) / linhas);
    html += "<span style=\"position:absolute;left:" + MedidaCSS(t.Ink.Left) + ";top:" + MedidaCSS(t.Ink.Top) +
            ";width:" + MedidaCSS(t.Box.Right - t.Ink.Left) + ";font-size:" + MedidaCSS(alturaLinha * 0.8) + ";line-height:" +
            MedidaCSS(alturaLinha) + ";color:transparent;white-space:pre-wrap\">" +
            foundation::TraduzirEntidadesXml(t.Text) + "</span>\n";
  }
  html += "</div>\n</body>\n</html>\n";
  return html;
}

}  // namespace orvo::sat
