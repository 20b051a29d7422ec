// platform/report/print_record_test.cpp — the print record: each job written whole into its
// folder, numbered on from what is there, on the queues of the folder's list only; previews in
// its folder while it is on.
#include "platform/report/print_record.h"

#include <gtest/gtest.h>

#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "tests/support/test_support.h"

namespace orvo::report {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

Document OnePage(const char* text) {
  Report report;
  report.AddBand(BandType::Detail, "d", 20).Add<Label>().Caption = text;
  return report.Prepare();
}

TEST(PrintRecord, JobsAreWrittenAsFilesNumberedOnFromTheFolder) {
  orvo::testing::TempDir dir;
  WriteFileBytes(dir / "filas.txt", "Padrao\r\nCaixa\n\n");
  WriteFileBytes(dir / "trabalho-0007.txt", "Fila=Padrao\n");  // a job of an earlier run
  {
    PrintRecord registro(dir.path());
    EXPECT_EQ(registro.Queues(), (std::vector<std::string>{"Padrao", "Caixa"}));
    EXPECT_EQ(PreviewFolder(), dir / "visualizacao");
    ASSERT_TRUE(SelectPrinter("Caixa"));
    SetPrinterCopies(2);
    DocumentInfo info;
    info.Title = "Cupom\nfiscal";
    PrintOnCurrentPrinter(OnePage("um"), info);
    EXPECT_EQ(ReadFileBytes(dir / "trabalho-0008.txt"), "Fila=Caixa\nCopias=2\nTitulo=Cupom fiscal\nPaginas=1\n");
    EXPECT_TRUE(ReadFileBytes(dir / "trabalho-0008.pdf").starts_with("%PDF"));
    EXPECT_FALSE(SelectPrinter("Outra")) << "only the queues of the list exist";
    PrintOnCurrentPrinter(OnePage("dois"), {});
    EXPECT_TRUE(std::filesystem::exists(dir / "trabalho-0009.pdf"));
  }
  EXPECT_NE(PreviewFolder(), dir / "visualizacao");
}

TEST(PrintRecord, WithoutAQueueListThereIsNoPrinter) {
  orvo::testing::TempDir dir;
  PrintRecord registro(dir.path());
  EXPECT_TRUE(registro.Queues().empty());
  EXPECT_THROW(PrintOnCurrentPrinter(OnePage("um"), {}), EPrinterError);
  EXPECT_FALSE(std::filesystem::exists(dir / "trabalho-0001.pdf"));
}

}  // namespace
}  // namespace orvo::report
