// platform/report/report_test.cpp — band order, page breaks, handlers, record loops, chaining.
#include "platform/report/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "platform/report/document.h"
#include "platform/report/report_test_support.h"

// Under the leak checker (make check-asan): fontconfig's pattern cache lives as long as pango's
// per-thread font map, which is never released; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace orvo::report {
namespace {

using testing::PageText;

// Records on which page each band printed and how often.
struct PrintLog {
  std::map<std::string, std::vector<int>> pages;
  void Watch(Band& band) {
    band.AfterPrint = [this](Band& b) { pages[b.Name].push_back(b.Owner().PageNumber()); };
  }
};

Label& AddText(Band& band, const std::string& text, double left = 0) {
  Label& l = band.Add<Label>();
  l.Caption = text;
  l.Left = left;
  l.Width = 300;
  l.Height = 14;
  return l;
}

// An A4 report with every band kind: header 40, title 60, column header 20, detail 20,
// column footer 15, summary 50, page footer 30, margins 10 mm; `records` detail records.
struct FullReport {
  Report report;
  PrintLog log;
  Label* item = nullptr;
  int record = 0;

  explicit FullReport(int records, const std::string& tag = "A") {
    const struct {
      BandType type;
      const char* name;
      double height;
    } bands[] = {
        {BandType::Header, "header", 40},   {BandType::Title, "title", 60},
        {BandType::ColumnHeader, "colhead", 20}, {BandType::Detail, "detail", 20},
        {BandType::ColumnFooter, "colfoot", 15}, {BandType::Summary, "summary", 50},
        {BandType::Footer, "footer", 30},
    };
    for (const auto& b : bands) {
      Band& band = report.AddBand(b.type, b.name, b.height);
      log.Watch(band);
      if (b.type == BandType::Detail) {
        item = &AddText(band, "");
        band.BeforePrint = [this](Band&, bool&) {
          char text[32];
          std::snprintf(text, sizeof text, "Item %03d", record);
          item->Caption = text;
        };
      } else if (b.type == BandType::Footer) {
        SystemInfo& page = band.Add<SystemInfo>();
        page.Info = SystemInfo::Kind::PageOfPages;
        page.Caption = "fl. ";
        page.Left = 600;
        page.Width = 100;
        page.Height = 14;
        AddText(band, "RODAPE " + tag);
      } else {
        AddText(band, std::string(b.name) + " " + tag);
      }
    }
    report.OnDataRecord = [this, records](int rec, bool& eof, RecordAction&) {
      record = rec;
      eof = rec > records;
    };
  }
};

TEST(ReportLayout, EveryBandKindOverThreePages) {
  FullReport f(120);
  Document doc = f.report.Prepare();
  ASSERT_EQ(doc.PageCount(), 3);
  auto& p = f.log.pages;
  EXPECT_EQ(p["header"], (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p["title"], (std::vector<int>{1}));
  EXPECT_EQ(p["colhead"], (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p["colfoot"], (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p["footer"], (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p["summary"], (std::vector<int>{3}));
  // 44 details fit under header, title and column header on page 1 (the column footer and
  // page footer keep their room), 47 on page 2, the other 29 on page 3.
  ASSERT_EQ(p["detail"].size(), 120u);
  EXPECT_EQ(std::count(p["detail"].begin(), p["detail"].end(), 1), 44);
  EXPECT_EQ(std::count(p["detail"].begin(), p["detail"].end(), 2), 47);
  EXPECT_EQ(std::count(p["detail"].begin(), p["detail"].end(), 3), 29);

  // The page footer ends at the bottom margin; the column footer follows the last detail.
  Band& footer = *f.report.FindBand("footer");
  EXPECT_NEAR(footer.PrintedTop() + footer.PrintedHeight(), MmToUnits(297 - 10), 1e-6);
  EXPECT_NEAR(f.report.FindBand("colfoot")->PrintedTop(), MmToUnits(10) + 40 + 20 + 29 * 20, 1e-6);
}

// The same report object laid out again starts from page 1 with its counters reset, and
// chained reports number their pages each from 1 with their own page counts.
TEST(ReportLayout, ChainedReportsRestartPageNumbers) {
  FullReport a(120, "A");
  FullReport b(50, "B");
  Document first = a.report.Prepare();
  Document doc = PrepareReports({&a.report, &b.report});
  EXPECT_EQ(first.PageCount(), 3);
  ASSERT_EQ(doc.PageCount(), 5);

  orvo::testing::TempDir dir;
  const auto pdf = dir / "chain.pdf";
  doc.SavePdf(pdf, {});
  const struct {
    int page;
    const char* footer;
    const char* number;
  } pages[] = {
      {1, "RODAPE A", "fl. 1/3"}, {2, "RODAPE A", "fl. 2/3"}, {3, "RODAPE A", "fl. 3/3"},
      {4, "RODAPE B", "fl. 1/2"}, {5, "RODAPE B", "fl. 2/2"},
  };
  for (const auto& p : pages) {
    const std::string text = PageText(pdf, p.page);
    EXPECT_NE(text.find(p.footer), std::string::npos) << "page " << p.page << "\n" << text;
    EXPECT_NE(text.find(p.number), std::string::npos) << "page " << p.page << "\n" << text;
  }
  // Title only on each report's first page, summary only on its last, details in order.
  const std::string page1 = PageText(pdf, 1), page2 = PageText(pdf, 2), page3 = PageText(pdf, 3);
  EXPECT_NE(page1.find("title A"), std::string::npos);
  EXPECT_EQ(page2.find("title A"), std::string::npos);
  EXPECT_NE(page2.find("colhead A"), std::string::npos);
  EXPECT_EQ(page2.find("summary A"), std::string::npos);
  EXPECT_NE(page3.find("summary A"), std::string::npos);
  EXPECT_NE(page1.find("Item 044"), std::string::npos);
  EXPECT_NE(page2.find("Item 045"), std::string::npos);
  EXPECT_NE(page3.find("Item 120"), std::string::npos);
  EXPECT_NE(PageText(pdf, 4).find("title B"), std::string::npos);
}

TEST(ReportLayout, PrintFlagAndInvisibleBands) {
  Report report;
  PrintLog log;
  Band& odd = report.AddBand(BandType::Detail, "odd", 20);
  Band& hidden = report.AddBand(BandType::Detail, "hidden", 20);
  hidden.Visible = false;
  int rec = 0, hidden_calls = 0;
  odd.BeforePrint = [&](Band&, bool& print) { print = rec % 2 == 1; };
  hidden.BeforePrint = [&](Band&, bool&) { ++hidden_calls; };
  log.Watch(odd);
  log.Watch(hidden);
  report.OnDataRecord = [&](int r, bool& eof, RecordAction&) {
    rec = r;
    eof = r > 6;
  };
  report.Prepare();
  EXPECT_EQ(log.pages["odd"].size(), 3u);
  EXPECT_EQ(log.pages["hidden"].size(), 0u);
  EXPECT_EQ(hidden_calls, 0);
}

// A band taller than the room left moves whole to the next page, under that page's header.
TEST(ReportLayout, BandThatDoesNotFitMovesToNextPage) {
  Report report;
  report.AddBand(BandType::Header, "header", 50);
  Band& big = report.AddBand(BandType::Detail, "big", 400);
  PrintLog log;
  log.Watch(big);
  report.OnDataRecord = [](int r, bool& eof, RecordAction&) { eof = r > 3; };
  Document doc = report.Prepare();
  // Free height of a page: 1122.5 - 2 * 37.8 - 50 = 996.9, room for two bands of 400.
  EXPECT_EQ(log.pages["big"], (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(doc.PageCount(), 2);
  EXPECT_NEAR(big.PrintedTop(), MmToUnits(10) + 50, 1e-6);
}

TEST(ReportLayout, GrowingMemoPushesLaterBandsDown) {
  Report report;
  Band& text = report.AddBand(BandType::Detail, "text", 20);
  text.AutoExpand = true;
  Memo& memo = text.Add<Memo>();
  memo.Width = 120;
  memo.Height = 14;
  memo.AutoSize = true;
  memo.Lines = "Uma descrição longa de produto que não cabe em uma linha e quebra em várias";
  Band& next = report.AddBand(BandType::Detail, "next", 20);
  report.Prepare();
  EXPECT_GT(memo.Height, 40) << "the memo wraps into several lines";
  EXPECT_NEAR(text.PrintedHeight(), memo.Height, 1e-6);
  EXPECT_NEAR(next.PrintedTop(), text.PrintedTop() + memo.Height, 1e-6);
  EXPECT_EQ(text.Height, 20) << "the design height stays for the next record";
}

TEST(ReportLayout, BandSizingOptions) {
  Report report;
  Band& shrink = report.AddBand(BandType::Detail, "shrink", 100);
  shrink.AutoSize = true;
  Label& a = AddText(shrink, "a");
  a.Top = 10;
  Label& b = AddText(shrink, "b");
  b.Top = 60;
  b.Visible = false;
  Band& fixed = report.AddBand(BandType::Detail, "fixed", 30);
  AddText(fixed, "x").Top = 50;  // hangs out of the band: cut off, the band keeps its height
  Band& bottom = report.AddBand(BandType::Summary, "bottom", 40);
  bottom.AlignToBottom = true;
  report.AddBand(BandType::Footer, "footer", 25);
  report.Prepare();
  EXPECT_NEAR(shrink.PrintedHeight(), 24, 1e-6) << "shrinks to the visible label (10 + 14)";
  EXPECT_NEAR(fixed.PrintedHeight(), 30, 1e-6);
  EXPECT_NEAR(bottom.PrintedTop(), MmToUnits(287) - 25 - 40, 1e-6) << "held above the page footer";
}

// Handlers change the report while it is laid out: a forced page break, a band that becomes a
// page footer, elements created on a band, and the page number seen by handlers.
TEST(ReportLayout, RunTimeChangesFromHandlers) {
  Report report;
  Band& stub = report.AddBand(BandType::Header, "stub", 30);
  Band& detail = report.AddBand(BandType::Detail, "detail", 20);
  Band& cont = report.AddBand(BandType::Summary, "continuation", 30);
  PrintLog log;
  log.Watch(stub);
  log.Watch(cont);
  std::vector<int> stub_pages_seen;
  bool prepared = false;
  report.BeforePrint = [&](Report& r, bool&) {
    if (prepared) return;
    prepared = true;
    r.FindBand("stub")->BandType = BandType::Footer;
    r.PageSetup.TopMargin = 5;
  };
  stub.BeforePrint = [&](Band& b, bool& print) {
    stub_pages_seen.push_back(b.Owner().PageNumber());
    print = b.Owner().PageNumber() == 1;
  };
  detail.BeforePrint = [&](Band& b, bool&) {
    if (b.Controls().empty()) AddText(b, "criado no handler");
  };
  cont.BeforePrint = [&](Band& b, bool&) {
    if (b.Owner().PageNumber() == 1) b.Owner().NewPage();
  };
  Document doc = report.Prepare();
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(stub_pages_seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.pages["stub"], (std::vector<int>{1}));
  EXPECT_EQ(log.pages["continuation"], (std::vector<int>{2}));
  EXPECT_NEAR(stub.PrintedTop(), MmToUnits(287) - 30, 1e-6) << "printed as a page footer";
  EXPECT_NEAR(detail.PrintedTop(), MmToUnits(5), 1e-6);
  EXPECT_EQ(detail.Controls().size(), 1u);

  orvo::testing::TempDir dir;
  doc.SavePdf(dir / "r.pdf", {});
  EXPECT_NE(PageText(dir / "r.pdf", 1).find("criado no handler"), std::string::npos);
}

// A handler that moves the margins moves the bands printed after it, each as wide as the room
// between the margins: room kept for a side panel on the first page only.
TEST(ReportLayout, MarginsSetByAHandlerPlaceTheLaterBands) {
  Report report;
  report.PageSetup.LeftMargin = 30;
  Band& header = report.AddBand(BandType::Header, "header", 20);
  AddText(header, "CABECALHO");
  Band& detail = report.AddBand(BandType::Detail, "detail", 700);
  AddText(detail, "DETALHE");
  std::vector<double> widths;
  header.BeforePrint = [&](Band& b, bool&) {
    if (b.Owner().PageNumber() == 2) b.Owner().PageSetup.LeftMargin = 10;
    widths.push_back(b.Width());
  };
  report.OnDataRecord = [](int rec, bool& eof, RecordAction&) { eof = rec > 2; };
  orvo::testing::TempDir dir;
  report.Prepare().SavePdf(dir / "m.pdf", {});
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_NEAR(widths[0], MmToUnits(210 - 30 - 10), 1e-6);
  EXPECT_NEAR(widths[1], MmToUnits(210 - 10 - 10), 1e-6);
  for (int page = 1; page <= 2; ++page) {
    const std::string xml = testing::RunCommand("pdftotext -f " + std::to_string(page) + " -l " +
                                                std::to_string(page) + " -bbox-layout '" +
                                                (dir / "m.pdf").string() + "' -")
                                .output;
    double box[4];
    for (const char* word : {"CABECALHO", "DETALHE"}) {
      ASSERT_TRUE(testing::WordBox(xml, word, box)) << word;
      EXPECT_NEAR(box[0], (page == 1 ? 30 : 10) / 25.4 * 72, 1.5) << word << " on page " << page;
    }
  }
}

// Sub-details run their own record loops, nested, with their header and summary bands around
// the records; ignored records print nothing.
TEST(ReportLayout, NestedSubDetails) {
  Report report;
  std::string trace;
  int order = 0, item = 0;
  auto watch = [&](Band& b, std::string mark) {
    b.AfterPrint = [&trace, mark](Band&) { trace += mark; };
  };
  watch(report.AddBand(BandType::Detail, "order", 10), "O");
  SubDetail& items = report.AddSubDetail("items");
  watch(items.AddBand(BandType::Header, "items_head", 10), "[");
  watch(items.AddBand(BandType::Detail, "item", 10), "i");
  SubDetail& notes = items.AddSubDetail("notes");
  watch(notes.AddBand(BandType::Detail, "note", 10), "n");
  watch(items.AddBand(BandType::Summary, "items_total", 10), "]");
  report.OnDataRecord = [&](int r, bool& eof, RecordAction&) {
    order = r;
    eof = r > 2;
  };
  items.OnDataRecord = [&](int r, bool& eof, RecordAction& action) {
    item = r;
    eof = r > order + 1;  // order 1: two items, order 2: three
    if (r == 2) action = RecordAction::IgnoreIt;
  };
  notes.OnDataRecord = [&](int r, bool& eof, RecordAction&) { eof = r > (item == 3 ? 1 : 0); };
  report.Prepare();
  EXPECT_EQ(trace, "O[i]O[iin]");
}

TEST(ReportLayout, ReportBeforePrintCanCancel) {
  Report report;
  report.AddBand(BandType::Detail, "d", 10);
  report.BeforePrint = [](Report&, bool& print) { print = false; };
  Document doc = report.Prepare();
  EXPECT_EQ(doc.PageCount(), 0);
  EXPECT_THROW(doc.ToPdf({}), EReportError);
}

// A roll has no page breaks: one page as long as its contents, footers right after them.
TEST(ReportLayout, RollIsOnePageOfUnlimitedHeight) {
  Report report;
  report.PageSetup.PaperSize = PaperSize::Custom;
  report.PageSetup.PaperWidth = 80;
  report.PageSetup.UnlimitedHeight = true;
  report.PageSetup.TopMargin = report.PageSetup.BottomMargin = 0;
  report.AddBand(BandType::Detail, "line", 15);
  Band& footer = report.AddBand(BandType::Footer, "footer", 30);
  report.OnDataRecord = [](int r, bool& eof, RecordAction&) { eof = r > 300; };
  Document doc = report.Prepare();
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_NEAR(doc.PageHeight(0), 300 * 15 + 30, 1e-6);
  EXPECT_NEAR(footer.PrintedTop(), 300 * 15, 1e-6);
  EXPECT_NEAR(doc.PageWidth(0), MmToUnits(80), 1e-6);
}

// The word boxes of a PDF file (pdftotext -bbox): per page, each word with its top and bottom.
struct WordBox {
  std::string text;
  double top, bottom;
};

std::vector<std::vector<WordBox>> WordBoxes(const std::filesystem::path& pdf) {
  const std::string html = testing::RunCommand("pdftotext -bbox '" + pdf.string() + "' -").output;
  std::vector<std::vector<WordBox>> pages;
  static const std::regex page_or_word(
      R"re(<page [^>]*>|<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), page_or_word), end; it != end; ++it) {
    if (!(*it)[1].matched) {
      pages.emplace_back();
    } else if (!pages.empty()) {
      pages.back().push_back({(*it)[3].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    }
  }
  return pages;
}

// A column footer or page footer that grows (a six-line memo filled by its handler in a band
// designed 20 high) keeps room for its grown height on every page: the details stop above the
// column footer, the column footer above the page footer, and every memo line prints.
TEST(ReportLayout, GrowingFootersKeepRoomForTheirGrownHeight) {
  const struct {
    const char* name;
    BandType growing;
  } cases[] = {{"page footer", BandType::Footer}, {"column footer", BandType::ColumnFooter}};
  for (const auto& c : cases) {
    Report report;
    int record = 0;
    Band& detail = report.AddBand(BandType::Detail, "detail", 20);
    Label& item = AddText(detail, "");
    detail.BeforePrint = [&](Band&, bool&) { item.Caption = "Item" + std::to_string(record); };
    Band& colfoot = report.AddBand(BandType::ColumnFooter, "colfoot", 20);
    Band& footer = report.AddBand(BandType::Footer, "footer", 20);
    Band& growing = c.growing == BandType::Footer ? footer : colfoot;
    Band& fixed = c.growing == BandType::Footer ? colfoot : footer;
    AddText(fixed, c.growing == BandType::Footer ? "SOMAFOLHA" : "RODAPE");
    growing.AutoExpand = true;
    Memo& memo = growing.Add<Memo>();
    memo.Width = 400;
    memo.Height = 14;
    memo.AutoSize = true;
    growing.BeforePrint = [&](Band&, bool&) {
      memo.Clear();
      for (int line = 1; line <= 6; ++line) memo.AddLine("Observacao" + std::to_string(line) + " da folha");
    };
    report.OnDataRecord = [&](int rec, bool& eof, RecordAction&) {
      record = rec;
      eof = rec > 120;
    };
    orvo::testing::TempDir dir;
    report.Prepare().SavePdf(dir / "r.pdf", {});
    const auto pages = WordBoxes(dir / "r.pdf");
    ASSERT_GE(pages.size(), 2u) << c.name;
    int items = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
      // The bands from top to bottom: details, column footer, page footer.
      double bottom_of[3] = {0, 0, 0};
      double top_of[3] = {1e9, 1e9, 1e9};
      int memo_lines = 0;
      for (const WordBox& w : pages[p]) {
        int band = 0;
        if (w.text.rfind("Item", 0) == 0) {
          ++items;
        } else {
          const bool memo_word = w.text.rfind("Observacao", 0) == 0 || w.text == "da" || w.text == "folha";
          if (w.text.rfind("Observacao", 0) == 0) ++memo_lines;
          const bool in_page_footer = memo_word ? c.growing == BandType::Footer : w.text == "RODAPE";
          band = in_page_footer ? 2 : 1;
        }
        bottom_of[band] = std::max(bottom_of[band], w.bottom);
        top_of[band] = std::min(top_of[band], w.top);
      }
      EXPECT_EQ(memo_lines, 6) << c.name << ", page " << p + 1;
      EXPECT_LE(bottom_of[0], top_of[1]) << c.name << ", page " << p + 1 << ": details run into the column footer";
      EXPECT_LE(bottom_of[1], top_of[2]) << c.name << ", page " << p + 1 << ": column footer runs into the page footer";
    }
    EXPECT_EQ(items, 120) << c.name;
  }
}

}  // namespace
}  // namespace orvo::report
