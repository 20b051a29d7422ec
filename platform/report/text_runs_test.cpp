// platform/report/text_runs_test.cpp — the texts a page shows with their ink and their boxes:
// a text that fits, one cut at its own edge, at a panel's edge, turned, and a memo taller than
// its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/elements.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"

namespace orvo::report {
namespace {

TEST(DocumentTextRuns, EachTextWithItsInkAndItsBox) {
  struct {
    const char* name;
    double width, height;
    int angle;
    bool memo;
    bool in_narrow_panel;
    bool inside;
  } cases[] = {
      {"fits", 300, 30, 0, false, false, true},
      {"too narrow", 40, 30, 0, false, false, false},
      {"too low", 300, 6, 0, false, false, false},
      {"cut by its panel", 300, 30, 0, false, true, false},
      {"turned, fits", 30, 300, 90, false, false, true},
      {"turned, too short", 30, 40, 90, false, false, false},
      {"turned down, too short", 30, 40, 270, false, false, false},
      {"memo, fits", 300, 60, 0, true, false, true},
      {"memo, too low", 300, 20, 0, true, false, false},
  };
  for (const auto& c : cases) {
    Report report;
    Band& band = report.AddBand(BandType::Detail, "d", 400);
    Container* parent = &band;
    if (c.in_narrow_panel) {
      Panel& panel = band.Add<Panel>("painel");
      panel.Left = 10;
      panel.Top = 10;
      panel.Width = 50;
      panel.Height = 100;
      parent = &panel;
    }
    if (c.memo) {
      Memo& memo = parent->Add<Memo>("texto");
      memo.Lines = "DATA DE VENCIMENTO\n11/06/2024";
      memo.Left = 10;
      memo.Top = 10;
      memo.Width = c.width;
      memo.Height = c.height;
    } else {
      Label& label = parent->Add<Label>("texto");
      label.Caption = "DATA DE VENCIMENTO 11/06/2024";
      label.Left = 10;
      label.Top = 10;
      label.Width = c.width;
      label.Height = c.height;
      label.Angle = c.angle;
    }
    parent->Add<Label>("vazio").Caption = "   ";  // blanks show nothing
    const Document doc = report.Prepare();
    const std::vector<TextRun> runs = doc.TextRuns(0);
    ASSERT_EQ(runs.size(), 1u) << c.name;
    EXPECT_EQ(runs[0].Element, "texto") << c.name;
    EXPECT_EQ(runs[0].Inside(0.5), c.inside) << c.name;
    EXPECT_GT(runs[0].Ink.Right - runs[0].Ink.Left, 0) << c.name;
    EXPECT_EQ(runs[0].Angle, c.angle) << c.name;
    // A turned text runs along the page's height.
    if (c.angle != 0) {
      EXPECT_GT(runs[0].Ink.Bottom - runs[0].Ink.Top, runs[0].Ink.Right - runs[0].Ink.Left) << c.name;
    }
  }
}

}  // namespace
}  // namespace orvo::report
