// platform/report/elements_test.cpp — bar codes read back by a scanner program, self-sizing
// elements, page numbers, text measurement.
#include "platform/report/elements.h"

#include <gtest/gtest.h>

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"

namespace orvo::report {
namespace {

// One bar code alone on a page, as a 300-dpi PNG read by zbarimg.
std::string Scan(barcode::Symbology symbology, const std::string& data, double width, double height) {
  Report report;
  report.PageSetup.PaperSize = PaperSize::Custom;
  report.PageSetup.PaperWidth = 140;
  report.PageSetup.PaperHeight = 60;
  Band& band = report.AddBand(BandType::Detail, "b", 200);
  Barcode& code = band.Add<Barcode>();
  code.Symbology = symbology;
  code.Caption = data;
  code.Left = 10;
  code.Top = 10;
  code.Width = width;
  code.Height = height;
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "code.png", report.Prepare().PageToPng(0, 300));
  return testing::RunCommand("zbarimg -q '" + (dir / "code.png").string() + "' 2>/dev/null").output;
}

TEST(BarcodeElement, DecodesAt300Dpi) {
  const struct {
    const char* name;
    barcode::Symbology symbology;
    std::string data;
    double width, height;
    const char* scanner_prefix;
  } cases[] = {
      // The access key as on the DANFE (298 by 40 units).
      {"key", barcode::Symbology::Code128C, "35240112345678000190550010000012341000012348", 298, 40, "CODE-128:"},
      // The bank slip's bar code (103 mm wide, 13 mm high).
      {"slip", barcode::Symbology::Interleaved2of5, "23793381286000000001234567890123456789012345",
       MmToUnits(103), MmToUnits(13), "I2/5:"},
      {"qr", barcode::Symbology::QRCode,
       "https://www.fazenda.sp.gov.br/nfce/qrcode?p=35240112345678000190650010000012341000012348|2|1|1|ABCDEF&x=1",
       137, 137, "QR-Code:"},
      {"text", barcode::Symbology::Code128, "NF-e 1234/Serie 1", 250, 40, "CODE-128:"},
  };
  for (const auto& c : cases) {
    const std::string read = Scan(c.symbology, c.data, c.width, c.height);
    EXPECT_EQ(read, std::string(c.scanner_prefix) + c.data + "\n") << c.name;
  }
}

TEST(BarcodeElement, InvalidSlipDigitsDrawNothing) {
  EXPECT_EQ(Scan(barcode::Symbology::Interleaved2of5, "1234567", 300, 50), "");
  EXPECT_EQ(Scan(barcode::Symbology::Interleaved2of5, "12345a78", 300, 50), "");
}

TEST(BarcodeElement, DataTheSymbologyCannotCarryFailsTheLayout) {
  Report report;
  Barcode& code = report.AddBand(BandType::Detail, "b", 50).Add<Barcode>();
  code.Symbology = barcode::Symbology::EAN;
  code.Caption = "ABC";
  code.Width = 100;
  code.Height = 40;
  EXPECT_THROW(report.Prepare(), barcode::EBarcodeError);
}

// An element is found by name in drawing order, a panel's contents searched where the panel
// stands: the first of two with one name is the one found, however deep.
TEST(ContainerFind, FirstOfTheNameInDrawingOrderPanelsIncluded) {
  Report report;
  Band& band = report.AddBand(BandType::Detail, "b", 50);
  Label& a = band.Add<Label>("a");
  Panel& p = band.Add<Panel>("p");
  Label& em_p = p.Add<Label>("x");
  Panel& q = p.Add<Panel>("q");
  Memo& fundo = q.Add<Memo>("fundo");
  Label& dup_q = q.Add<Label>("dup");
  Label& dup_banda = band.Add<Label>("dup");
  Label& x_depois = band.Add<Label>("x2");
  const struct {
    const char* nome;
    const Element* esperado;
  } casos[] = {
      {"a", &a}, {"p", &p}, {"x", &em_p}, {"q", &q}, {"fundo", &fundo},
      {"dup", &dup_q},  // inside the panel, which comes before the band's own
      {"x2", &x_depois}, {"X", nullptr}, {"", nullptr}, {"nenhum", nullptr},
  };
  for (const auto& c : casos) EXPECT_EQ(band.Find(c.nome), c.esperado) << c.nome;
  EXPECT_EQ(p.Find("dup"), &dup_q);
  EXPECT_EQ(q.Find("x"), nullptr) << "a panel looks inside itself only";
  band.BringToFront(p);  // drawn last now: the band's own "dup" comes first
  EXPECT_EQ(band.Find("dup"), &dup_banda);
}

TEST(LabelElement, AutoSizeKeepsTheAlignedEdge) {
  // The point that stays put, as a fraction of the width: left edge, right edge, centre.
  const struct {
    Alignment align;
    double anchor;
  } cases[] = {{Alignment::Left, 0}, {Alignment::Right, 1}, {Alignment::Center, 0.5}};
  for (const auto& c : cases) {
    Label l;
    l.Caption = "Valor";
    l.Left = 100;
    l.Width = 100;
    l.Height = 5;
    l.Alignment = c.align;
    l.AutoSize = true;
    l.AdjustSize();
    EXPECT_NEAR(l.Width, TextWidth(l.Font, "Valor"), 1e-9) << c.anchor;
    EXPECT_GT(l.Height, 10) << c.anchor;
    EXPECT_NEAR(l.Left + c.anchor * l.Width, 100 + c.anchor * 100, 1e-9) << c.anchor;
  }
}

TEST(MemoElement, IntegralHeightShowsWholeLinesOnly) {
  // Three lines in a box that holds two and a half: the third line is not drawn at all.
  Report report;
  report.PageSetup.LeftMargin = report.PageSetup.TopMargin = 0;
  Band& band = report.AddBand(BandType::Detail, "b", 200);
  Memo& memo = band.Add<Memo>();
  memo.Lines = "PRIMEIRA\nSEGUNDA\nTERCEIRA";
  memo.Width = 300;
  const double line = TextHeight(memo.Font, "X", 0);
  memo.Height = line * 2.6;
  memo.IntegralHeight = true;
  orvo::testing::TempDir dir;
  report.Prepare().SavePdf(dir / "m.pdf", {});
  const std::string text = testing::PageText(dir / "m.pdf", 1);
  EXPECT_NE(text.find("SEGUNDA"), std::string::npos);
  EXPECT_EQ(text.find("TERCEIRA"), std::string::npos) << text;
}

TEST(ImageElement, SizesAndBadPictures) {
  Report logo;
  logo.PageSetup.PaperSize = PaperSize::Custom;
  logo.PageSetup.PaperWidth = 20;
  logo.PageSetup.PaperHeight = 10;
  logo.AddBand(BandType::Detail, "b", 10);
  const std::string png = logo.Prepare().PageToPng(0, 96);  // 76 x 38 pixels

  Image image;
  image.Width = image.Height = 10;
  image.AutoSize = true;
  image.LoadFromBytes(png);
  image.AdjustSize();
  EXPECT_EQ(image.Width, 76);
  EXPECT_EQ(image.Height, 38);
  EXPECT_THROW(image.LoadFromBytes("not a picture"), EInvalidGraphic);
  EXPECT_FALSE(image.Picture) << "a failed load leaves no picture";
}

TEST(Measurement, WindowsFontsMapToInstalledFamilies) {
  const struct {
    const char* name;
    const char* family;
  } cases[] = {
      {"Arial", "Liberation Sans"},       {"arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"Tahoma", "DejaVu Sans"},          {"", "DejaVu Sans"},
  };
  for (const auto& c : cases) EXPECT_EQ(MapFontFamily(c.name), c.family) << c.name;
}

// Liberation Sans has the widths of Arial: "0" is 0.556 em, so ten of them at 10 points
// (13.33 units) measure 74.1 units.
TEST(Measurement, WidthsFollowTheFontMetrics) {
  Font arial;
  EXPECT_NEAR(TextWidth(arial, "0000000000"), 10 * 0.556 * 10 * 96 / 72, 0.3);
  Font bold = arial;
  bold.Bold = true;
  EXPECT_GT(TextWidth(bold, "Largura"), TextWidth(arial, "Largura"));
  const double one_line = TextHeight(arial, "palavra", 0);
  EXPECT_NEAR(TextHeight(arial, "palavra palavra palavra", 60), 3 * one_line, 0.5);
  EXPECT_NEAR(TextHeight(arial, "a\nb", 0), 2 * one_line, 0.5);
}

// Laid-out texts are kept and handed out again: each thing a layout is made from tells two of them
// apart, right after one another, and a text measured again after many others measures the same.
TEST(Measurement, KeptLayoutsMeasureAsNewOnes) {
  const std::string text = "Largura do campo";
  Font arial;
  const double plain = TextWidth(arial, text);
  Font bold = arial, larger = arial, courier = arial;
  bold.Bold = true;
  larger.Size = 12;
  courier.Name = "Courier New";
  EXPECT_GT(TextWidth(bold, text), plain);
  EXPECT_GT(TextWidth(larger, text), plain);
  EXPECT_NE(TextWidth(courier, text), plain);
  // The wrapping width, and a line break read as a character on one line or as a new line.
  const double one_line = TextHeight(arial, text, 0);
  EXPECT_GT(TextHeight(arial, text, 40), TextHeight(arial, text, 200));
  EXPECT_NEAR(TextHeight(arial, text, 200), one_line, 0.01);
  TextWidth(arial, "a\nb");
  EXPECT_NEAR(TextHeight(arial, "a\nb", 0), 2 * one_line, 0.5);
  for (int i = 0; i < 2000; ++i) TextWidth(arial, "texto " + std::to_string(i));
  EXPECT_EQ(TextWidth(arial, text), plain);
  EXPECT_EQ(TextHeight(arial, text, 0), one_line);
}

TEST(Measurement, ShrinkFontStopsAtTheFloor) {
  const std::string url = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica";
  struct {
    double width, floor, expected;
  } cases[] = {
      {10, 5, 5},      // never fits: stops at the floor
      {10, 0, 1},      // a floor below 1 point counts as 1
      {2000, 5, 10},   // fits already
  };
  for (const auto& c : cases) {
    Font f;
    f.Size = 10;
    EXPECT_EQ(ShrinkFontToFit(f, url, c.width, c.floor), c.expected) << c.width << " " << c.floor;
    EXPECT_EQ(f.Size, c.expected);
  }
  Font f;
  f.Size = 12;
  const double size = ShrinkFontToFit(f, url, 300, 1);
  EXPECT_LE(TextWidth(f, url), 300);
  f.Size = size + 1;
  EXPECT_GT(TextWidth(f, url), 300) << "the largest size that fits";
}

}  // namespace
}  // namespace orvo::report
