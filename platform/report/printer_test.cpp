// platform/report/printer_test.cpp — what can be checked without a real printer queue: a job
// that cannot be queued is an error, never a silent success.
#include "platform/report/printer.h"

#include <gtest/gtest.h>

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"

namespace orvo::report {
namespace {

TEST(Printer, JobsThatCannotBeQueuedFail) {
  orvo::testing::TempDir dir;
  Report report;
  report.AddBand(BandType::Detail, "d", 20).Add<Label>().Caption = "cópia";
  const Document doc = report.Prepare();
  doc.SavePdf(dir / "job.pdf", {});
  const struct {
    const char* name;
    std::string queue;
    int copies;
  } cases[] = {
      {"unknown queue", "fila-inexistente-orvo", 1},
      {"no queue", "", 1},
      {"no copies", "fila-inexistente-orvo", 0},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(PrintPdfFile(c.queue, dir / "job.pdf", c.copies, "teste"), EPrinterError) << c.name;
    EXPECT_THROW(PrintDocument(doc, c.queue, c.copies, {}), EPrinterError) << c.name;
  }
}

}  // namespace
}  // namespace orvo::report
