// platform/report/output_test.cpp — the current queue, the copy count and previews, with a
// recording sink in place of the print service.
#include "platform/report/output.h"

#include <gtest/gtest.h>

#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"

namespace orvo::report {
namespace {

Document OnePage(const char* text) {
  Report report;
  report.AddBand(BandType::Detail, "d", 20).Add<Label>().Caption = text;
  return report.Prepare();
}

TEST(ReportOutput, QueueChoiceKeepsTheCurrentQueueForUnknownNames) {
  RecordingPrintSink sink;
  sink.Queues = {"padrao", "laser", "termica"};
  ScopedPrintSink scoped(sink);
  EXPECT_EQ(CurrentPrinter(), "padrao") << "the default queue at first";
  const struct {
    const char* name;
    bool changes;
    const char* current;
  } steps[] = {
      {"laser", true, "laser"},   {"inexistente", false, "laser"}, {"", false, "laser"},
      {"LASER", false, "laser"},  {"termica", true, "termica"},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(SelectPrinter(s.name), s.changes) << s.name;
    EXPECT_EQ(CurrentPrinter(), s.current) << s.name;
  }
}

TEST(ReportOutput, PrintGoesToTheCurrentQueueWithTheCopyCount) {
  RecordingPrintSink sink;
  sink.Queues = {"padrao", "laser"};
  ScopedPrintSink scoped(sink);
  PrintOnCurrentPrinter(OnePage("um"), {"Primeiro", "", "", "", ""});
  ASSERT_TRUE(SelectPrinter("laser"));
  SetPrinterCopies(3);
  SetPrinterCopies(0);  // ignored
  PrintOnCurrentPrinter(OnePage("dois"), {"Segundo", "", "", "", ""});
  ASSERT_EQ(sink.Jobs.size(), 2u);
  EXPECT_EQ(sink.Jobs[0].Queue, "padrao");
  EXPECT_EQ(sink.Jobs[0].Copies, 1);
  EXPECT_EQ(sink.Jobs[0].Title, "Primeiro");
  EXPECT_EQ(sink.Jobs[1].Queue, "laser");
  EXPECT_EQ(sink.Jobs[1].Copies, 3);
  EXPECT_EQ(sink.Jobs[1].Pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(sink.Jobs[1].Pages, 1);
}

TEST(ReportOutput, WithoutAnyQueueThePrintFails) {
  RecordingPrintSink sink;  // no queue at all
  ScopedPrintSink scoped(sink);
  EXPECT_THROW(PrintOnCurrentPrinter(OnePage("x"), {}), EPrinterError);
  EXPECT_TRUE(sink.Jobs.empty());
}

TEST(ReportOutput, PreviewIsAPdfInThePreviewFolderAndPrintsNothing) {
  RecordingPrintSink sink;
  sink.Queues = {"padrao"};
  ScopedPrintSink scoped(sink);
  orvo::testing::TempDir dir;
  const auto before = PreviewFolder();
  SetPreviewFolder(dir / "visualizar");
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"35240112345678000190550010000012341000012348", "35240112345678000190550010000012341000012348.pdf"},
               {"../fora", "_.._fora.pdf"}};
  for (const auto& c : cases) {
    const auto file = SavePreview(OnePage("prévia"), {"Prévia", "", "", "", ""}, c.name);
    EXPECT_EQ(file, dir / "visualizar" / c.file) << c.name;
    EXPECT_EQ(testing::InfoField(testing::PdfInfo(file), "Title"), "Prévia") << c.name;
  }
  SetPreviewFolder(before);
  EXPECT_TRUE(sink.Jobs.empty());
}

}  // namespace
}  // namespace orvo::report
