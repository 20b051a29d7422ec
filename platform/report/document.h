// platform/report/document.h — a laid-out report (one job of one or more chained reports) and
// its outputs: PDF to a file or to memory, PNG pictures of pages.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvo::report {

class Element;
struct PageInfo;
struct TextRun;
namespace detail {
class Layouter;
}

// Metadata written into PDF output.
struct DocumentInfo {
  std::string Title;
  std::string Keywords;
  std::string Creator;
  std::string Author;
  std::string Subject;
};

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  double PageWidth(int page) const;   // units; pages are counted from 0
  double PageHeight(int page) const;

  // The PDF bytes, written by the engine's own PDF output; raises EReportError when there is no
  // page or the output fails.
  std::string ToPdf(const DocumentInfo& info) const;
  // The same pages through cairo's PDF output: what ToPdf falls back to for a font it cannot
  // embed, and what its output is compared with.
  std::string ToPdfThroughCairo(const DocumentInfo& info) const;
  // Writes the PDF under a temporary name beside the file and renames it into place, so a
  // failure never leaves a partial file under the final name.
  void SavePdf(const std::filesystem::path& file, const DocumentInfo& info) const;
  // PNG bytes of one page at `dpi` dots per inch on a white background.
  std::string PageToPng(int page, double dpi) const;
  // The texts one page shows, each with its ink and the box it has to stay in, in drawing
  // order: what a check that no text is cut off reads.
  std::vector<TextRun> TextRuns(int page) const;

 private:
  friend class detail::Layouter;
  struct Page;
  const Page& At(int page) const;
  PageInfo InfoOf(const Page& page) const;
  // Used while laying out: pages are filled in order, the last page is the open one.
  void BeginPage(double width, double height, int report_index, int page_number);
  void AddToPage(std::unique_ptr<Element> item, bool behind);
  void SetLastPageHeight(double height);
  void SetPageCount(int report_index, int count);

  std::vector<std::unique_ptr<Page>> pages_;
  std::vector<int> page_counts_;  // per report of the job
};

}  // namespace orvo::report
