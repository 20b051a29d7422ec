// platform/report/pdf_writer_test.cpp — the engine's own PDF output as PDF readers see it: each
// kind of drawing against the same page through cairo's output (both drawn by poppler), the text
// poppler extracts, the file's structure as qpdf checks it, fonts and pictures once per file.
#include "platform/report/internal/pdf_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <thread>

#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/report/internal/truetype.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"

namespace orvo::report {
namespace {

using testing::RunCommand;

TEST(PdfNumbers, WrittenShortAndExact) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 3, "0"},          {1, 3, "1"},          {-1, 3, "-1"},          {0.5, 3, "0.5"},
      {12.3456, 3, "12.346"}, {-0.0004, 3, "0"},  {-0.0006, 3, "-0.001"}, {1122.519685, 3, "1122.52"},
      {0.75, 6, "0.75"},    {100.999, 2, "101"},  {0.05, 1, "0.1"},        {1e20, 3, "9000000000000"},
      {NAN, 3, "0"},        {0.000001, 6, "0.000001"},
      // halves away from zero, and an odd whole number past 2^52 kept as it is
      {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"}, {2.5e-6, 6, "0.000003"}, {7.0005, 3, "7.001"},
      {-1234.56789, 4, "-1234.5679"}, {450359962737049.7, 1, "450359962737049.7"},
      {-450359962737049.7, 1, "-450359962737049.7"},
  };
  for (const auto& c : cases) {
    std::string out;
    pdf::AppendNumber(out, c.value, c.decimals);
    EXPECT_EQ(out, c.text) << c.value << " with " << c.decimals << " decimals";
  }
}

// A page of 60 x 40 mm whose drawing a case adds to its band, laid out.
Document OnePage(const std::function<void(Band&)>& draw) {
  Report report;
  report.PageSetup.PaperSize = PaperSize::Custom;
  report.PageSetup.PaperWidth = 60;
  report.PageSetup.PaperHeight = 40;
  report.PageSetup.LeftMargin = report.PageSetup.TopMargin = report.PageSetup.RightMargin =
      report.PageSetup.BottomMargin = 0;
  draw(report.AddBand(BandType::Detail, "d", MmToUnits(40)));
  return report.Prepare();
}

Label& AddLabel(Band& band, const std::string& caption, double left, double top) {
  Label& l = band.Add<Label>();
  l.Caption = caption;
  l.Left = left;
  l.Top = top;
  l.Width = 200;
  l.Height = 20;
  return l;
}

struct Rendered {
  std::string png;
  std::string errors;  // what poppler wrote to stderr
};

Rendered Render(const std::filesystem::path& pdf, const std::filesystem::path& dir, const std::string& name) {
  const std::string base = (dir / name).string();
  const auto r = RunCommand("pdftoppm -r 150 -singlefile -png '" + pdf.string() + "' '" + base + "' 2>&1");
  return {orvo::testing::ReadFileBytes(base + ".png"), r.output};
}

// Every kind of drawing the forms use, each on its own page: the text poppler finds in our PDF
// and, drawn by poppler at 150 dpi, the same picture as the page through cairo's PDF output.
TEST(PdfWriter, EachDrawingAsCairosOutputShowsIt) {
  const auto png_logo = testing::MakePng(30, 20, false, 0.9, 0.4, 0.1);
  const auto jpeg_logo = testing::MakeJpeg(30, 20, 20, 90, 200);
  const struct {
    const char* name;
    std::function<void(Band&)> draw;
    const char* text;  // what pdftotext finds, spaces squeezed
  } cases[] = {
      {"accents", [](Band& b) { AddLabel(b, "Ação à vista — São Paulo, nº 1º", 4, 4); }, "Ação à vista — São Paulo, nº 1º"},
      {"bold italic underlined coloured",
       [](Band& b) {
         Label& l = AddLabel(b, "Sacado", 4, 4);
         l.Font.Bold = true;
         l.Font.Size = 14;
         Label& m = AddLabel(b, "Vencimento", 4, 40);
         m.Font.Italic = true;
         m.Font.Underline = true;
         m.Font.Color = clRed;
         Label& n = AddLabel(b, "Courier", 4, 80);
         n.Font.Name = "Courier New";
         Label& o = AddLabel(b, "Tahoma", 4, 110);
         o.Font.Name = "Tahoma";
       },
       "Sacado Vencimento Courier Tahoma"},
      {"memo wrapped and justified",
       [](Band& b) {
         Memo& m = b.Add<Memo>();
         m.Left = m.Top = 4;
         m.Width = 200;
         m.Height = 140;
         m.WordWrap = true;
         m.Alignment = Alignment::Justify;
         m.Lines = "Instruções: não receber após o vencimento; cobrar multa de 2% e juros de mora de 1% ao mês.";
       },
       "Instruções: não receber após o vencimento; cobrar multa de 2% e juros de mora de 1% ao mês."},
      {"turned texts",
       [](Band& b) {
         for (int angle : {90, 270}) {
           Label& l = AddLabel(b, angle == 90 ? "Subindo" : "Descendo", angle == 90 ? 10 : 60, 10);
           l.Angle = angle;
           l.Width = 20;
           l.Height = 120;
         }
       },
       nullptr},
      {"clipped text",
       [](Band& b) {
         Label& l = AddLabel(b, "Um texto longo demais para a sua caixa", 4, 4);
         l.Width = 60;
         l.Clipped = true;
         l.Borders.SetAll(true);
       },
       nullptr},
      {"shapes and pens",
       [](Band& b) {
         Shape& r = b.Add<Shape>();
         r.Left = r.Top = 10;
         r.Width = 100;
         r.Height = 50;
         r.Color = 0xE5E5E5;
         r.PenWidth = 2;
         r.PenColor = 0x804000;
         for (const auto& [style, top] : {std::pair{PenStyle::Dot, 80.0}, {PenStyle::Dash, 100.0}, {PenStyle::Solid, 120.0}}) {
           Shape& l = b.Add<Shape>();
           l.ShapeKind = Shape::Kind::HorizontalLine;
           l.PenStyle = style;
           l.Left = 10;
           l.Top = top;
           l.Width = 180;
           l.Height = 4;
         }
       },
       nullptr},
      {"bar code",
       [](Band& b) {
         Barcode& c = b.Add<Barcode>();
         c.Symbology = barcode::Symbology::Interleaved2of5;
         c.Caption = "00190000090281913600906273180000000000000000";
         c.Left = 4;
         c.Top = 20;
         c.Width = 210;
         c.Height = 50;
       },
       nullptr},
      {"QR code",
       [](Band& b) {
         Barcode& c = b.Add<Barcode>();
         c.Symbology = barcode::Symbology::QRCode;
         c.Caption = "https://pix.example.com.br/qr/v2/9d36b84fc70b478fb95c12729b90ca25";
         c.Left = 4;
         c.Top = 4;
         c.Width = c.Height = 140;
       },
       nullptr},
      {"pictures",
       [&](Band& b) {
         for (const auto& [bytes, left] : {std::pair{&png_logo, 4.0}, {&jpeg_logo, 120.0}}) {
           Image& i = b.Add<Image>();
           i.LoadFromBytes(*bytes);
           i.Left = left;
           i.Top = 10;
           i.Width = 90;
           i.Height = 60;
           i.Stretch = true;
         }
       },
       nullptr},
  };
  orvo::testing::TempDir dir;
  for (const auto& c : cases) {
    const Document doc = OnePage(c.draw);
    const auto ours = dir / "ours.pdf", cairo = dir / "cairo.pdf";
    orvo::testing::WriteFileBytes(ours, doc.ToPdf({}));
    orvo::testing::WriteFileBytes(cairo, doc.ToPdfThroughCairo({}));
    const auto check = RunCommand("qpdf --check '" + ours.string() + "' 2>&1");
    EXPECT_EQ(check.status, 0) << c.name << "\n" << check.output;
    const Rendered mine = Render(ours, dir.path(), "ours"), theirs = Render(cairo, dir.path(), "cairo");
    EXPECT_EQ(mine.errors, "") << c.name;
    const auto a = Bitmap::FromBytes(mine.png), b = Bitmap::FromBytes(theirs.png);
    ASSERT_EQ(a->Width(), b->Width()) << c.name;
    ASSERT_EQ(a->Height(), b->Height()) << c.name;
    // Cairo's output rounds each glyph's width to a thousandth of the em, so its texts drift
    // by a fraction of a pixel along a line; ours keeps the layout's places. Both are held to
    // the page's own picture: ours no further from it than cairo's, and both close together.
    EXPECT_LE(testing::DifferingPixels(*a, *b), a->Pixels().size() / 100) << c.name;
    const auto page = Bitmap::FromBytes(doc.PageToPng(0, 150));
    ASSERT_EQ(page->Width(), a->Width()) << c.name;
    EXPECT_LE(testing::DifferingPixels(*a, *page), testing::DifferingPixels(*b, *page) * 21 / 20 + 10) << c.name;
    if (c.text) {
      std::string text = RunCommand("pdftotext '" + ours.string() + "' -").output;
      text = std::regex_replace(text, std::regex("[\\s\\f]+"), " ");
      EXPECT_EQ(text, std::string(c.text) + " ") << c.name;
    }
  }
}

// The bar code, drawn as filled rectangles, reads back from the page poppler draws.
TEST(PdfWriter, TheBarCodeReadsBack) {
  const std::string digits = "0019000009028191";
  const Document doc = OnePage([&](Band& b) {
                         Barcode& c = b.Add<Barcode>();
                         c.Symbology = barcode::Symbology::Interleaved2of5;
                         c.Caption = digits;
                         c.Left = 4;
                         c.Top = 20;
                         c.Width = 210;
                         c.Height = 50;
                       });
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "c.pdf", doc.ToPdf({}));
  Render(dir / "c.pdf", dir.path(), "c");
  EXPECT_EQ(RunCommand("zbarimg --quiet '" + (dir / "c.png").string() + "' 2>/dev/null").output, "I2/5:" + digits + "\n");
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Three pages showing the same picture and texts of two faces in three sizes: each face is
// embedded once with the glyphs of every page, the picture once; each page's text is its own.
// Each page's operators are deflated; a document of one page keeps its own plain.
TEST(PdfWriter, FontsAndPicturesOncePerDocument) {
  const auto logo = Bitmap::FromBytes(testing::MakePng(30, 20, true, 0.2, 0.6, 0.3));
  Report report;
  report.PageSetup.PaperSize = PaperSize::A5;
  // One band a page.
  Band& band = report.AddBand(BandType::Detail, "d", 500);
  Image& image = band.Add<Image>();
  image.Picture = logo;
  image.Width = 30;
  image.Height = 20;
  Label& label = AddLabel(band, "", 40, 0);
  Label& bold = AddLabel(band, "", 40, 40);
  bold.Font.Bold = true;
  const char* words[] = {"primeira", "segunda", "terceira"};
  report.OnDataRecord = [&](int rec, bool& eof, RecordAction&) {
    eof = rec > 3;
    if (eof) return;
    label.Caption = std::string("página ") + words[rec - 1];
    label.Font.Size = 6 + 2 * rec;
    bold.Caption = std::string("NEGRITO ") + words[rec - 1];
  };
  const Document doc = report.Prepare();
  ASSERT_EQ(doc.PageCount(), 3);
  const std::string pdf = doc.ToPdf({});
  EXPECT_EQ(Count(pdf, "/Subtype/Image"), 1u);
  EXPECT_EQ(Count(pdf, "/FontFile2"), 2u);
  EXPECT_EQ(Count(pdf, "/Filter/FlateDecode"), 3u + 1u);  // (and the picture)
  const std::string one = OnePage([&](Band& b) { AddLabel(b, "página única", 0, 0); }).ToPdf({});
  EXPECT_EQ(Count(one, "/FlateDecode"), 0u);
  EXPECT_NE(one.find("Tf\n"), std::string::npos);
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "p.pdf", pdf);
  for (int p = 1; p <= 3; ++p) {
    const std::string text = testing::PageText(dir / "p.pdf", p);
    EXPECT_NE(text.find(std::string("página ") + words[p - 1]), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("NEGRITO ") + words[p - 1]), std::string::npos) << text;
  }
}

// What a thread keeps from one document for the next (the faces read, the font subsets made)
// never shows in the next: each document written after others, in any order, is the same file
// as the one a fresh thread writes of it alone. The texts differ in a glyph (an accent, a letter
// more) or not at all, in two faces.
TEST(PdfWriter, ADocumentAfterOthersIsTheFileItIsAlone) {
  const auto pdf_of = [](const std::string& texto) {
    return OnePage([&](Band& band) {
             AddLabel(band, texto, 0, 0);
             AddLabel(band, "Vencimento " + texto, 0, 40).Font.Bold = true;
           })
        .ToPdf({"Boleto", "", "", "", ""});
  };
  const std::vector<std::string> textos = {"Maria 150,50", "Jo\xC3\xA3o 99,00", "Marias 150,50", "Maria 150,50"};
  std::vector<std::string> sozinho(textos.size());
  for (size_t i = 0; i < textos.size(); ++i) std::thread([&, i] { sozinho[i] = pdf_of(textos[i]); }).join();
  ASSERT_NE(sozinho[0], sozinho[1]);
  ASSERT_NE(sozinho[0], sozinho[2]);
  for (const std::vector<size_t>& ordem : {std::vector<size_t>{0, 1, 2, 3}, {2, 0, 1, 0}, {1, 1, 3, 2}}) {
    std::vector<std::string> seguidos;
    std::thread([&] {
      for (size_t i : ordem) seguidos.push_back(pdf_of(textos[i]));
    }).join();
    for (size_t k = 0; k < ordem.size(); ++k)
      EXPECT_TRUE(seguidos[k] == sozinho[ordem[k]]) << textos[ordem[k]] << ", document " << k + 1 << " of the run";
  }
}

// A subset keeps the glyphs asked for, numbered as before, and reads back as a font with the
// same advances; what is no TrueType font is refused. (Accented letters, composite glyphs made
// of their letter and accent, are drawn in the test of each drawing above.)
TEST(TrueTypeSubset, KeepsTheGlyphsAskedForAndTheirParts) {
  const std::string bytes =
      orvo::testing::ReadFileBytes("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  const truetype::FontFile font(bytes);
  EXPECT_EQ(font.PostScriptName(), "LiberationSans");
  EXPECT_EQ(font.UnitsPerEm(), 2048);
  const std::vector<uint32_t> glyphs = {36, 3, 68};
  const std::string subset = font.Subset(glyphs);
  const truetype::FontFile again(subset);
  EXPECT_EQ(again.GlyphCount(), 69);
  for (uint32_t g : glyphs) EXPECT_EQ(again.Advance(g), font.Advance(g)) << g;
  EXPECT_LT(subset.size(), bytes.size() / 10);
  for (const char* cut : {"", "true", "\0\1\0\0\0\1"}) EXPECT_THROW(truetype::FontFile{std::string_view(cut)}, EReportError);
  EXPECT_THROW(truetype::FontFile(std::string_view(bytes).substr(0, 200)), EReportError);
}

}  // namespace
}  // namespace orvo::report
