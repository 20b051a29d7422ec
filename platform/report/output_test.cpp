// platform/report/output_test.cpp — the current queue, the copy count and previews, with a
// recording sink in place of the print service.
#include "platform/report/output.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/print/raw_job.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/trabalhos_adiados.h"
#include "tests/support/local_print_service.h"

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

// A print's own choice, after an earlier print chose "laser": a name no queue has, or none, prints
// on the default queue, as on a fresh start.
TEST(ReportOutput, EachPrintsChoiceStartsFromTheDefaultQueue) {
  RecordingPrintSink sink;
  sink.Queues = {"padrao", "laser", "termica"};
  ScopedPrintSink scoped(sink);
  const struct {
    const char* name;
    bool chosen;
    const char* queue;
  } cases[] = {
      {"termica", true, "termica"}, {"inexistente", false, "padrao"}, {"", false, "padrao"},
      {"  ", false, "padrao"},      {"LASER", false, "padrao"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SelectPrinter("laser"));
    EXPECT_EQ(SelectPrinterOrDefault(c.name), c.chosen) << c.name;
    PrintOnCurrentPrinter(OnePage("x"), {});
    EXPECT_EQ(sink.Jobs.back().Queue, c.queue) << c.name;
  }
}

// The prints of a command that go to the print service after it: each goes to the queue it chose,
// never to one an earlier print of the command chose; a name the service lacks is its default
// queue.
TEST(ReportOutput, DeferredPrintsEachGoToTheQueueTheyChose) {
  orvo::testing::LocalPrintService service({"padrao", "laser", "termica"});
  ASSERT_TRUE(service.started()) << service.log();
  ASSERT_TRUE(service.SetDefaultQueue("padrao")) << service.log();
  ASSERT_EQ(print::FilaPadraoDoServico().nome, "padrao");
  const struct {
    const char* name;
    std::string queue;
  } prints[] = {{"laser", "laser"}, {"termica", "termica"}, {"inexistente", "padrao"}, {"laser", "laser"}};
  std::map<std::string, size_t> expected;
  rtl::TTrabalhosAdiados adiados;
  {
    const rtl::TTrabalhosAdiados::TAtivo ativo(adiados);
    adiados.Aceitar();
    ASSERT_TRUE(PrintsDeferred());
    for (const auto& p : prints) {
      const Document page = OnePage(p.name);
      const DocumentInfo info{p.name, "", "", "", ""};
      EXPECT_FALSE(SelectPrinterOrDefault(p.name)) << "checked when the print goes";
      PrintOnCurrentPrinter(page, info);
      expected[p.queue] += page.ToPdf(info).size();
    }
  }
  const rtl::TTrabalhosAdiados::TResultado r = adiados.Executar();
  EXPECT_FALSE(r.falhou) << r.falha;
  for (const std::string queue : {"padrao", "laser", "termica"}) {
    const std::string printed = service.WaitForQueueFile(queue, expected[queue]);
    EXPECT_EQ(printed.size(), expected[queue]) << queue;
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
