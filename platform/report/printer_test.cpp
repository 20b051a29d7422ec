// platform/report/printer_test.cpp — what can be checked without a real printer queue: a job
// that cannot be queued is an error, never a silent success.
#include "platform/report/printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "tests/support/loopback_http.h"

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

// Without an answering print service the job says so: it is not reported as an unknown queue,
// which is what a service that answers but has no such queue gives.
TEST(Printer, PrintServiceNotReachableIsToldApartFromAnUnknownQueue) {
  orvo::testing::TempDir dir;
  Report report;
  report.AddBand(BandType::Detail, "d", 20).Add<Label>().Caption = "cópia";
  report.Prepare().SavePdf(dir / "job.pdf", {});
  orvo::testing::LoopbackHttpServer service;  // answers every request with 404: no such queue
  // Held for the whole test: a port merely closed again can be taken by a server of a test running
  // beside this one, or by this process's own connection to it (a loopback connect may pick the
  // port it is aimed at as its source and so reach itself), and then answer.
  const orvo::testing::RefusingPort nobody;
  const std::string closed = "127.0.0.1:" + std::to_string(nobody.port());
  const struct {
    const char* name;
    std::string server;
    std::string message;
  } cases[] = {
      {"service without the queue", "127.0.0.1:" + std::to_string(service.port(orvo::testing::LoopbackPort::Http)),
       "Impressora não encontrada: fila-inexistente-orvo"},
      {"nobody at the service's address", closed,
       "Serviço de impressão (CUPS) não está acessível em " + closed + "; impressora: fila-inexistente-orvo"},
  };
  for (const auto& c : cases) {
    cupsSetServer(c.server.c_str());
    std::string message;
    try {
      PrintPdfFile("fila-inexistente-orvo", dir / "job.pdf", 1, "teste");
    } catch (const EPrinterError& e) {
      message = e.what();
    }
    cupsSetServer(nullptr);
    EXPECT_EQ(message, c.message) << c.name;
  }
}

}  // namespace
}  // namespace orvo::report
