// reports/common/formularios_test_support.h — what the tests of the report forms share.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/report/elements.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::reports::testing {

// The colours of the test logo ($00BBGGRR): an orange field with a dark blue square in it.
// No form prints either colour of itself, so a page picture shows whether the logo is on it.
inline constexpr report::TColor kLaranjaDoLogo = 0x0080FF;
inline constexpr report::TColor kAzulDoLogo = 0x804000;

// A small PNG picture drawn by the engine itself (30 x 20 mm, the blue square in the orange
// field): a logo for the forms.
inline std::string PngBytes() {
  report::Report r;
  r.PageSetup.PaperSize = report::PaperSize::Custom;
  r.PageSetup.PaperWidth = 30;
  r.PageSetup.PaperHeight = 20;
  r.PageSetup.LeftMargin = r.PageSetup.TopMargin = r.PageSetup.RightMargin = r.PageSetup.BottomMargin = 0;
  report::Band& b = r.AddBand(report::BandType::Detail, "d", 75);
  report::Shape& campo = b.Add<report::Shape>();
  campo.Color = campo.PenColor = kLaranjaDoLogo;
  campo.Width = 113;
  campo.Height = 75;
  report::Shape& quadrado = b.Add<report::Shape>();
  quadrado.Color = quadrado.PenColor = kAzulDoLogo;
  quadrado.Left = 40;
  quadrado.Top = 20;
  quadrado.Width = quadrado.Height = 35;
  return r.Prepare().PageToPng(0, 96);
}

// The pixels of a picture in the logo's orange (each channel within 40 of it): how much of the
// test logo a page picture shows.
inline size_t PixelsDoLogo(const std::string& png) {
  const auto imagem = report::Bitmap::FromBytes(png);
  size_t n = 0;
  for (uint32_t argb : imagem->Pixels()) {
    const int r = static_cast<int>((argb >> 16) & 0xFF), g = static_cast<int>((argb >> 8) & 0xFF),
              b = static_cast<int>(argb & 0xFF);
    if (std::abs(r - 0xFF) <= 40 && std::abs(g - 0x80) <= 40 && b <= 40) ++n;
  }
  return n;
}

// A page picture against its reviewed golden picture `golden` (a path below the source folder,
// such as "nfe/reports/testdata/danfe_retrato.png"): of the same size, at most one pixel in 500
// differing clearly. With ORVO_UPDATE_GOLDEN set the picture is written as the golden one and
// the check passes (`make golden`; look at every picture before committing it).
inline ::testing::AssertionResult ConfereComImagemDeReferencia(const std::string& png, const std::string& golden) {
  const auto arquivo = orvo::testing::SourceDir() / golden;
  if (std::getenv("ORVO_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(arquivo.parent_path());
    orvo::testing::WriteFileBytes(arquivo, png);
    return ::testing::AssertionSuccess() << "golden image written to " << arquivo;
  }
  if (!std::filesystem::exists(arquivo)) return ::testing::AssertionFailure() << "no golden image " << arquivo;
  const auto expected = report::Bitmap::FromFile(arquivo);
  const auto actual = report::Bitmap::FromBytes(png);
  if (actual->Width() != expected->Width() || actual->Height() != expected->Height())
    return ::testing::AssertionFailure() << golden << ": " << actual->Width() << "x" << actual->Height()
                                         << " pixels, the golden image " << expected->Width() << "x"
                                         << expected->Height();
  const size_t differing = report::testing::DifferingPixels(*actual, *expected);
  if (differing > actual->Pixels().size() / 500)
    return ::testing::AssertionFailure() << golden << ": " << differing << " pixels differ";
  return ::testing::AssertionSuccess();
}

#define ORVO_COMPARAR_COM_IMAGEM_DE_REFERENCIA(png, arquivo) \
  EXPECT_TRUE(orvo::reports::testing::ConfereComImagemDeReferencia((png), std::string("nfe/reports/testdata/") + (arquivo)))

// The texts of a page whose ink leaves their box (cut off, or over their neighbours), one a
// line: "element 'text' ink l,t-r,b box l,t-r,b" (units); empty when every text lies inside its box. Half a unit of ink over
// the edge is the anti-aliasing of a glyph that touches it.
inline std::string TextosForaDaCaixa(const report::Document& documento, int pagina) {
  std::string fora;
  for (const report::TextRun& t : documento.TextRuns(pagina))
    if (!t.Inside(0.5)) {
      char caixas[160];
      std::snprintf(caixas, sizeof caixas, " ink %.1f,%.1f-%.1f,%.1f box %.1f,%.1f-%.1f,%.1f", t.Ink.Left, t.Ink.Top,
                    t.Ink.Right, t.Ink.Bottom, t.Box.Left, t.Box.Top, t.Box.Right, t.Box.Bottom);
      fora += t.Element + " '" + t.Text + "'" + caixas + "\n";
    }
  return fora;
}

// The barcodes and QR codes of a page picture as zbarimg decodes them, one "SYMBOLOGY:content"
// line each, sorted.
inline std::string CodigosDeBarras(const std::string& png) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "p.png", png);
  const std::string saida = report::testing::RunCommand("zbarimg --quiet '" + (dir / "p.png").string() + "' 2>/dev/null").output;
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < saida.size()) {
    size_t fim = saida.find('\n', inicio);
    if (fim == std::string::npos) fim = saida.size();
    if (fim > inicio) linhas.push_back(saida.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  std::sort(linhas.begin(), linhas.end());
  std::string r;
  for (const std::string& l : linhas) r += l + "\n";
  return r;
}

// The resolution of the golden pictures: small files, barcodes still readable.
inline constexpr double kResolucaoDasImagens = 150;

// What a form sent to the printer, seen while the document is at hand: the first page as a
// picture, the texts outside their boxes and the codes it carries.
struct FormularioImpresso {
  std::string Titulo;
  int Paginas = 0;
  std::string Png;
  std::string TextosFora;
};

// A print sink in place of the print service that keeps, of each job, what a golden-picture
// test checks; it knows one queue, "Padrao", the default.
class ImpressoraDeImagens : public report::PrintSink {
 public:
  std::vector<FormularioImpresso> Trabalhos;

  bool QueueExists(const std::string& fila) override { return fila == "Padrao"; }
  std::string DefaultQueue() override { return "Padrao"; }
  void Print(const report::Document& documento, const std::string&, int, const report::DocumentInfo& info) override {
    Trabalhos.push_back(FormularioImpresso{info.Title, documento.PageCount(), documento.PageToPng(0, kResolucaoDasImagens),
                                           TextosForaDaCaixa(documento, 0)});
  }
};

// Checks a printed form: its first page against the golden picture, every text inside its box,
// and the codes zbarimg reads on the page (`codigos` as CodigosDeBarras gives them).
inline void ConferirFormulario(const FormularioImpresso& impresso, const std::string& golden, const std::string& codigos) {
  EXPECT_TRUE(ConfereComImagemDeReferencia(impresso.Png, golden));
  EXPECT_EQ(impresso.TextosFora, "") << golden << ": texts outside their boxes";
  EXPECT_EQ(CodigosDeBarras(impresso.Png), codigos) << golden;
}

// How many times a PDF's text holds the whole `codigo`, though a form prints it in pieces that
// pdftotext may set apart with the texts of the next column between them: the words that are
// pieces of the code (6 characters or more), in reading order, joined.
inline size_t VezesDoCodigo(const std::string& texto, const std::string& codigo) {
  std::istringstream palavras(texto);
  std::string palavra, pedacos;
  while (palavras >> palavra)
    if (palavra.size() >= 6 && codigo.find(palavra) != std::string::npos) pedacos += palavra;
  size_t n = 0;
  for (size_t i = pedacos.find(codigo); i != std::string::npos; i = pedacos.find(codigo, i + codigo.size())) ++n;
  return n;
}

}  // namespace orvo::reports::testing
