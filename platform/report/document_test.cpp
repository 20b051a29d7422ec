// platform/report/document_test.cpp — PDF pages and metadata as poppler reads them, label
// positions, PNG pages against a reviewed golden image.
#include "platform/report/document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/report/bitmap.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"

namespace orvo::report {
namespace {

using testing::RunCommand;

using testing::InfoField;
using testing::PdfInfo;
using testing::WordBox;

TEST(DocumentPdf, PageSizesAndMetadata) {
  struct {
    const char* name;
    PaperSize paper;
    Orientation orientation;
    double custom_width;
    bool roll;
    const char* size;
  } cases[] = {
      {"A4", PaperSize::A4, Orientation::Portrait, 0, false, "595.276 x 841.89 pts (A4)"},
      {"A4 landscape", PaperSize::A4, Orientation::Landscape, 0, false, "841.89 x 595.276 pts (A4)"},
      {"A5", PaperSize::A5, Orientation::Portrait, 0, false, "419.528 x 595.276 pts"},
      {"80 mm roll", PaperSize::Custom, Orientation::Portrait, 80, true, "226.772 x 283.465 pts"},
  };
  orvo::testing::TempDir dir;
  for (const auto& c : cases) {
    Report report;
    report.PageSetup.PaperSize = c.paper;
    report.PageSetup.Orientation = c.orientation;
    report.PageSetup.PaperWidth = c.custom_width;
    report.PageSetup.UnlimitedHeight = c.roll;
    // Roll: 10 mm margins and 280 units of lines make a 100 mm long page.
    report.AddBand(BandType::Detail, "d", MmToUnits(80)).Add<Label>().Caption = "x";
    const auto pdf = dir / "size.pdf";
    report.Prepare().SavePdf(pdf, {"Danfe 3524", "NF-e, DANFE", "Orvo Monitor", "", ""});
    const std::string info = PdfInfo(pdf);
    EXPECT_EQ(InfoField(info, "Page size"), c.size) << c.name << "\n" << info;
    EXPECT_EQ(InfoField(info, "Pages"), "1") << c.name;
    EXPECT_EQ(InfoField(info, "Title"), "Danfe 3524") << c.name;
    EXPECT_EQ(InfoField(info, "Keywords"), "NF-e, DANFE") << c.name;
    EXPECT_EQ(InfoField(info, "Creator"), "Orvo Monitor") << c.name;
  }
}

TEST(DocumentPdf, InMemoryPdfIsTheSameDocument) {
  Report report;
  report.AddBand(BandType::Detail, "d", 20).Add<Label>().Caption = "memória";
  const std::string pdf = report.Prepare().ToPdf({"Título com acento", "", "", "", ""});
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "m.pdf", pdf);
  EXPECT_EQ(InfoField(PdfInfo(dir / "m.pdf"), "Title"), "Título com acento");
}

// A PDF saved over what is under its name: an older PDF is replaced whole; a symbolic link is
// replaced by the PDF, the file it pointed to left as it was; a folder that is not there is the
// error naming the PDF, and nothing is left behind.
TEST(DocumentPdf, SavedOverWhatIsUnderItsName) {
  Report report;
  report.AddBand(BandType::Detail, "d", 20).Add<Label>().Caption = "salvo";
  const Document documento = report.Prepare();
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "velho.pdf", "velho");
  documento.SavePdf(dir / "velho.pdf", {});
  EXPECT_EQ(orvo::testing::ReadFileBytes(dir / "velho.pdf").substr(0, 5), "%PDF-");

  orvo::testing::WriteFileBytes(dir / "alheio.txt", "de outro usuário");
  std::filesystem::create_symlink(dir / "alheio.txt", dir / "link.pdf");
  documento.SavePdf(dir / "link.pdf", {});
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.pdf"));
  EXPECT_EQ(orvo::testing::ReadFileBytes(dir / "link.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(orvo::testing::ReadFileBytes(dir / "alheio.txt"), "de outro usuário");

  const std::filesystem::path sem_pasta = dir / "nao_existe" / "x.pdf";
  try {
    documento.SavePdf(sem_pasta, {});
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const EReportError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao gravar o PDF " + sem_pasta.string() + " (", 0), 0u) << e.what();
  }
  size_t arquivos = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) arquivos += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(arquivos, 3u);
}

// The word boxes poppler finds must lie inside the frame drawn around the label, whatever the
// alignment inside it.
TEST(DocumentPdf, LabelTextLiesInsideItsFrame) {
  Report report;
  report.PageSetup.LeftMargin = report.PageSetup.TopMargin = 0;
  Band& band = report.AddBand(BandType::Detail, "box", 200);
  const struct {
    const char* word;
    Alignment align;
    double left, top, width;
  } labels[] = {
      {"ESQUERDA", Alignment::Left, 100, 20, 200},
      {"CENTRO", Alignment::Center, 100, 60, 200},
      {"DIREITA", Alignment::Right, 100, 100, 200},
  };
  for (const auto& l : labels) {
    Shape& frame = band.Add<Shape>();
    frame.Left = l.left;
    frame.Top = l.top;
    frame.Width = l.width;
    frame.Height = 24;
    Label& label = band.Add<Label>();
    label.Caption = l.word;
    label.Alignment = l.align;
    label.Layout = VerticalAlignment::Center;
    label.Left = l.left + 2;
    label.Top = l.top + 2;
    label.Width = l.width - 4;
    label.Height = 20;
    label.Font.Size = 9;
  }
  orvo::testing::TempDir dir;
  report.Prepare().SavePdf(dir / "b.pdf", {});
  const std::string xml = RunCommand("pdftotext -bbox-layout '" + (dir / "b.pdf").string() + "' -").output;
  for (const auto& l : labels) {
    double box[4];
    ASSERT_TRUE(WordBox(xml, l.word, box)) << l.word << "\n" << xml;
    const double pt = UnitsToPoints(1);
    const double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    EXPECT_GE(x0, l.left * pt) << l.word;
    EXPECT_LE(x1, (l.left + l.width) * pt) << l.word;
    EXPECT_GE(y0, l.top * pt) << l.word;
    EXPECT_LE(y1, (l.top + 24) * pt) << l.word;
    const double centre = (x0 + x1) / 2, frame_centre = (l.left + l.width / 2) * pt;
    if (l.align == Alignment::Center) {
      EXPECT_NEAR(centre, frame_centre, 2) << l.word;
    } else if (l.align == Alignment::Left) {
      EXPECT_LT(centre, frame_centre) << l.word;
    } else {
      EXPECT_GT(centre, frame_centre) << l.word;
    }
  }
}

// Overlapping strips: the one brought to the front covers the other; the watermark behind the
// bands shows only where the band leaves it uncovered; a side panel lies over the bands.
TEST(DocumentPng, DrawingOrder) {
  Report report;
  report.PageSetup.PaperSize = PaperSize::Custom;
  report.PageSetup.PaperWidth = 50;
  report.PageSetup.PaperHeight = 50;
  report.PageSetup.LeftMargin = report.PageSetup.TopMargin = 0;
  Band& band = report.AddBand(BandType::Detail, "d", 100);
  auto strip = [&](TColor color, double left) -> Shape& {
    Shape& s = band.Add<Shape>();
    s.Color = color;
    s.PenStyle = PenStyle::Clear;
    s.Left = left;
    s.Width = 60;
    s.Height = 60;
    return s;
  };
  Shape& red = strip(clRed, 0);
  strip(clSilver, 30);
  red.BringToFront();
  Shape& mark = report.Background().Add<Shape>();
  mark.Color = clGray;
  mark.PenStyle = PenStyle::Clear;
  mark.Top = 70;
  mark.Width = 180;
  mark.Height = 100;
  band.Color = clWhite;  // covers the watermark down to the band's bottom (100)
  Shape& side = report.Foreground().Add<Shape>();  // a panel down the page edge, over the bands
  side.Color = clBlack;
  side.PenStyle = PenStyle::Clear;
  side.Left = 100;
  side.Width = 19;
  side.Height = 189;
  const auto png = Bitmap::FromBytes(report.Prepare().PageToPng(0, 96));
  EXPECT_EQ(testing::PixelAt(*png, 110, 30), clBlack) << "side panel in front of the band";
  EXPECT_EQ(testing::PixelAt(*png, 45, 30), clRed) << "red in front of silver";
  EXPECT_EQ(testing::PixelAt(*png, 75, 30), clSilver);
  EXPECT_EQ(testing::PixelAt(*png, 75, 85), clWhite) << "band in front of the watermark";
  EXPECT_EQ(testing::PixelAt(*png, 75, 150), clGray) << "watermark below the band";
}

// The sample page of every element kind, compared with the reviewed picture made by
// platform/report/testdata/make_golden.sh (which runs this test with ORVO_UPDATE_GOLDEN set).
Report& SamplePage(Report& report, const std::filesystem::path& logo) {
  report.PageSetup.PaperSize = PaperSize::Custom;
  report.PageSetup.PaperWidth = 100;
  report.PageSetup.PaperHeight = 70;
  report.PageSetup.LeftMargin = report.PageSetup.RightMargin = 5;
  report.PageSetup.TopMargin = report.PageSetup.BottomMargin = 5;
  Band& band = report.AddBand(BandType::Detail, "sample", 230);
  band.Borders.SetAll(true);
  Shape& strip = band.Add<Shape>();
  strip.Color = 0xDDDDDD;
  strip.PenStyle = PenStyle::Clear;
  strip.Width = band.Width();
  strip.Height = 18;
  Label& title = band.Add<Label>();
  title.Caption = "DANFE - Documento Auxiliar";
  title.Font.Bold = true;
  title.Font.Size = 11;
  title.Width = band.Width();
  title.Height = 18;
  title.Alignment = Alignment::Center;
  Label& side = band.Add<Label>();
  side.Caption = "CANHOTO";
  side.Angle = 90;
  side.Left = 2;
  side.Top = 24;
  side.Width = 14;
  side.Height = 90;
  side.Alignment = Alignment::Center;
  side.Font.Size = 8;
  Memo& memo = band.Add<Memo>();
  memo.Lines = "Informações complementares: texto justificado que ocupa várias linhas do quadro.";
  memo.Alignment = Alignment::Justify;
  memo.Font.Name = "Times New Roman";
  memo.Font.Size = 8;
  memo.Left = 20;
  memo.Top = 24;
  memo.Width = 150;
  memo.AutoSize = true;
  memo.Borders.SetAll(true);
  Image& image = band.Add<Image>();
  image.LoadFromFile(logo);
  image.Left = 180;
  image.Top = 24;
  image.Width = 60;
  image.Height = 40;
  image.Scaled = true;
  image.Center = true;
  Barcode& qr = band.Add<Barcode>();
  qr.Symbology = barcode::Symbology::QRCode;
  qr.Caption = "https://example.gov.br/qr?p=1&q=2";
  qr.Left = 250;
  qr.Top = 24;
  qr.Width = 76;
  qr.Height = 76;
  Shape& cut = band.Add<Shape>();
  cut.ShapeKind = Shape::Kind::HorizontalLine;
  cut.PenStyle = PenStyle::Dot;
  cut.Top = 110;
  cut.Width = band.Width();
  cut.Height = 10;
  Barcode& key = band.Add<Barcode>();
  key.Symbology = barcode::Symbology::Code128C;
  key.Caption = "35240112345678000190550010000012341000012348";
  key.ShowText = true;
  key.Font.Size = 7;
  key.Left = 20;
  key.Top = 130;
  key.Width = 300;
  key.Height = 50;
  Label& value = band.Add<Label>();
  value.Caption = "R$ 1.234,56";
  value.Font.Italic = true;
  value.Font.Underline = true;
  value.Font.Color = clRed;
  value.Alignment = Alignment::Right;
  value.Left = 200;
  value.Top = 190;
  value.Width = 130;
  value.Height = 16;
  return report;
}

// Writes a small PNG logo (a two-colour picture drawn by the engine itself).
std::filesystem::path MakeLogo(const orvo::testing::TempDir& dir) {
  Report logo;
  logo.PageSetup.PaperSize = PaperSize::Custom;
  logo.PageSetup.PaperWidth = 20;
  logo.PageSetup.PaperHeight = 10;
  logo.PageSetup.LeftMargin = logo.PageSetup.TopMargin = 0;
  Band& b = logo.AddBand(BandType::Detail, "l", 40);
  Shape& s = b.Add<Shape>();
  s.Color = 0x804000;  // dark blue
  s.PenStyle = PenStyle::Clear;
  s.Width = 38;
  s.Height = 38;
  const auto file = dir / "logo.png";
  orvo::testing::WriteFileBytes(file, logo.Prepare().PageToPng(0, 96));
  return file;
}

TEST(DocumentPng, MatchesGoldenImage) {
  orvo::testing::TempDir dir;
  Report report;
  const std::string png = SamplePage(report, MakeLogo(dir)).Prepare().PageToPng(0, 150);
  const auto golden = orvo::testing::SourceDir() / "platform/report/testdata/sample_page.png";
  if (std::getenv("ORVO_UPDATE_GOLDEN")) {
    orvo::testing::WriteFileBytes(golden, png);
    GTEST_SKIP() << "golden image written to " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
  const auto expected = Bitmap::FromFile(golden);
  const auto actual = Bitmap::FromBytes(png);
  ASSERT_EQ(actual->Width(), expected->Width());
  ASSERT_EQ(actual->Height(), expected->Height());
  const size_t differing = testing::DifferingPixels(*actual, *expected);
  EXPECT_LE(differing, actual->Pixels().size() / 500) << differing << " pixels differ";
}

}  // namespace
}  // namespace orvo::report
