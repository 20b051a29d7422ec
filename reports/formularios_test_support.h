// reports/formularios_test_support.h — what the tests of the report forms share.
#pragma once
#include <string>

#include "platform/report/document.h"
#include "platform/report/report.h"

namespace orvo::reports::testing {

// A small PNG picture (a square on white) drawn by the engine itself: a logo for the forms.
inline std::string PngBytes() {
  report::Report r;
  r.PageSetup.PaperSize = report::PaperSize::Custom;
  r.PageSetup.PaperWidth = r.PageSetup.PaperHeight = 10;
  r.PageSetup.LeftMargin = r.PageSetup.TopMargin = 0;
  report::Shape& s = r.AddBand(report::BandType::Detail, "d", 30).Add<report::Shape>();
  s.Color = 0x804000;
  s.Width = s.Height = 20;
  return r.Prepare().PageToPng(0, 96);
}

}  // namespace orvo::reports::testing
