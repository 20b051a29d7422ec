// reports/common/formularios_test_support.h — what the tests of the report forms share.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "tests/support/test_support.h"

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

// A page picture against its reviewed golden picture in reports/testdata (at most one pixel in
// 500 differing); with ORVO_UPDATE_GOLDEN set the picture becomes the golden one and the test is
// skipped (reports/testdata/make_golden.sh).
#define ORVO_COMPARAR_COM_IMAGEM_DE_REFERENCIA(png, arquivo)                                        \
  do {                                                                                              \
    const auto golden = orvo::testing::SourceDir() / "reports/testdata" / (arquivo);                \
    if (std::getenv("ORVO_UPDATE_GOLDEN")) {                                                        \
      orvo::testing::WriteFileBytes(golden, png);                                                   \
      GTEST_SKIP() << "golden image written to " << golden;                                         \
    }                                                                                               \
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;                                         \
    const auto expected = report::Bitmap::FromFile(golden);                                         \
    const auto actual = report::Bitmap::FromBytes(png);                                             \
    ASSERT_EQ(actual->Width(), expected->Width());                                                  \
    ASSERT_EQ(actual->Height(), expected->Height());                                                \
    const size_t differing = report::testing::DifferingPixels(*actual, *expected);                  \
    EXPECT_LE(differing, actual->Pixels().size() / 500) << differing << " pixels differ";           \
  } while (false)

}  // namespace orvo::reports::testing
