// platform/report/output.h — where laid-out documents go when a form prints or previews them:
// the current printer queue (the system's default queue at first), the copy count, and the
// preview folder. Forms never talk to CUPS themselves; they hand the document to this seam, and
// tests put a recording sink in place of the print service.
//
// The settings are process-wide, as a printer choice is for every form of the program; they are
// guarded so that a print from another thread sees a whole setting.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/document.h"

namespace orvo::report {

// What receives print jobs: the print service, or a recorder in tests.
class PrintSink {
 public:
  virtual ~PrintSink() = default;
  // Whether a queue of that exact name exists.
  virtual bool QueueExists(const std::string& queue) = 0;
  // The queue printed to when none was chosen; empty when there is none.
  virtual std::string DefaultQueue() = 0;
  // Sends the document to the queue, `copies` times, one-sided.
  virtual void Print(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) = 0;
};

// The print service (CUPS): PrintDocument to the named queue.
class CupsPrintSink : public PrintSink {
 public:
  bool QueueExists(const std::string& queue) override;
  std::string DefaultQueue() override;
  void Print(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) override;
};

// Keeps every job it receives, with the PDF bytes of the document; knows the queues it is told.
class RecordingPrintSink : public PrintSink {
 public:
  struct Job {
    std::string Queue;
    int Copies = 0;
    std::string Title;
    std::string Pdf;
    int Pages = 0;
  };
  std::vector<std::string> Queues;  // the first one is the default queue
  std::vector<Job> Jobs;

  bool QueueExists(const std::string& queue) override;
  std::string DefaultQueue() override;
  void Print(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) override;
};

// Puts a sink in place of the print service for its lifetime (the current queue and the copy
// count start afresh under it and again after it).
class ScopedPrintSink {
 public:
  explicit ScopedPrintSink(PrintSink& sink);
  ~ScopedPrintSink();
  ScopedPrintSink(const ScopedPrintSink&) = delete;
  ScopedPrintSink& operator=(const ScopedPrintSink&) = delete;

 private:
  PrintSink* previous_;
};

// The queue the next print goes to: the one last chosen, else the sink's default queue.
//
// A command whose prints go to the print service after it (a collector of
// platform/rtl/trabalhos_adiados.h active on its thread that takes them) never waits for the service in these
// calls: CurrentPrinter gives the queue last chosen (empty: the default, asked for by the print),
// SelectPrinter notes the name and answers false, and each print lays its document out at once and
// hands the collector a job that takes the last queue noted before that print which the service
// has (else the current one, else the default), makes it the current queue and submits the PDF.
std::string CurrentPrinter();
// Chooses the queue by its exact name. An unknown name keeps the current queue; returns
// whether the queue changed to `queue`.
bool SelectPrinter(const std::string& queue);
// The service's default queue becomes the current one (looked up at the next print), whatever an
// earlier choice made current.
void SelectDefaultPrinter();
// The printer of one print, as a freshly started program would choose it: the queue of that exact
// name, or the service's default queue when no name is given or no queue has it — never the queue
// an earlier print chose. Returns whether the named queue became the current one (false too when
// the print goes after its command, which checks the name then).
bool SelectPrinterOrDefault(const std::string& queue);
// Whether the prints of the code running on this thread go to the print service after its
// command (SelectPrinter only notes names then).
bool PrintsDeferred();
// Copies of each print (1 at first); a count below 1 is ignored.
int PrinterCopies();
void SetPrinterCopies(int copies);
// Prints the document on the current queue with the current copy count. Without any queue
// (no choice and no default queue) the print fails with EPrinterError.
void PrintOnCurrentPrinter(const Document& document, const DocumentInfo& info);
// The same with `copies` copies (below 1: one), whatever the current copy count; the count the
// next print gets stays as it was.
void PrintOnCurrentPrinter(const Document& document, const DocumentInfo& info, int copies);

// The folder previews are written to (the local web page shows them from there); at first
// "orvo-visualizacao" in the system's temporary folder.
std::filesystem::path PreviewFolder();
void SetPreviewFolder(const std::filesystem::path& folder);
// Writes the document's PDF into the preview folder (created when missing) as `name` + ".pdf",
// replacing an older preview of that name, and returns its path. The default folder is used only
// as a folder of the process's user, made or kept readable by that user alone (0700); a link or
// another account's folder under its name fails with EReportError. Nothing is printed and
// nothing waits for a viewer.
std::filesystem::path SavePreview(const Document& document, const DocumentInfo& info, const std::string& name);

}  // namespace orvo::report
