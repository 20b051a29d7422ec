// platform/report/report.h — banded reports laid out at run time.
//
// A report is a list of bands printed in a fixed order on every page: page header, title (first
// page only), column header, then the detail bands and sub-details once per record, column
// footer, summary (once, at the end) and page footer at the bottom of the page. Forms fill and
// rearrange the bands from handlers while the report is laid out: a band's before-print handler
// runs right before the band prints (only while the band is visible) and may cancel it, change
// texts, geometry, visibility, the band's height and kind, or create elements on it.
//
// A band is never split: one that does not fit on the page moves to the next page.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/elements.h"

namespace orvo::report {

class Document;
class Report;
class SubDetail;
namespace detail {
class Layouter;
}

enum class BandType { Header, Title, ColumnHeader, Detail, ColumnFooter, Summary, Footer };
enum class RecordAction { UseIt, IgnoreIt };

// Drives a record loop without a dataset: called with record numbers 1, 2, ...; setting `Eof`
// ends the loop (that record is not printed); `IgnoreIt` skips the record. Without a handler the
// loop runs once.
using DataRecordEvent = std::function<void(int RecNo, bool& Eof, RecordAction& Action)>;

class Band : public Container {
 public:
  std::string Name;
  report::BandType BandType = report::BandType::Detail;
  double Height = 0;
  bool Visible = true;
  bool AutoExpand = false;     // grows with its contents (never below `Height`)
  bool AutoSize = false;       // exactly as tall as its visible contents
  bool AlignToBottom = false;  // held at the bottom of the page's free space
  bool PageBreakBefore = false;
  BorderSet Borders;
  TColor Color = clNone;

  std::function<void(Band& Sender, bool& PrintIt)> BeforePrint;
  std::function<void(Band& Sender)> AfterPrint;

  Report& Owner() const { return *owner_; }
  double Width() const;  // the page's width between the margins
  // Where the band went the last time it printed (units from the top of the page).
  double PrintedTop() const { return printed_top_; }
  double PrintedHeight() const { return printed_height_; }

  explicit Band(Report& owner) : owner_(&owner) {}

 private:
  friend class detail::Layouter;
  Report* owner_;
  double printed_top_ = 0;
  double printed_height_ = 0;
};

// An ordered list of bands and sub-details.
class BandList {
 public:
  BandList(const BandList&) = delete;
  BandList& operator=(const BandList&) = delete;

  Band& AddBand(report::BandType type, std::string name = {}, double height = 0);
  SubDetail& AddSubDetail(std::string name = {});
  // The band of that name here or in a sub-detail below; nullptr when there is none.
  Band* FindBand(std::string_view name) const;

 protected:
  explicit BandList(Report& owner) : owner_(&owner) {}
  ~BandList();

 private:
  friend class detail::Layouter;
  struct Item {
    std::unique_ptr<Band> band;
    std::unique_ptr<SubDetail> sub;
  };
  Report* owner_;
  std::vector<Item> items_;
};

// A nested record loop with its own bands: header-kind bands (header, title, column header)
// print once before its records, detail bands and nested sub-details once per record, footer-kind
// bands (column footer, summary, footer) once after them.
class SubDetail : public BandList {
 public:
  explicit SubDetail(Report& owner) : BandList(owner) {}
  std::string Name;
  bool Visible = true;
  DataRecordEvent OnDataRecord;
};

enum class PaperSize { A4, A5, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
  report::PaperSize PaperSize = report::PaperSize::A4;
  report::Orientation Orientation = report::Orientation::Portrait;
  double PaperWidth = 210;   // millimetres, custom paper (across the page as printed)
  double PaperHeight = 297;  // millimetres, custom paper
  bool UnlimitedHeight = false;  // rolls: one page as long as its contents, never broken
  double LeftMargin = 10;        // millimetres
  double TopMargin = 10;
  double RightMargin = 10;
  double BottomMargin = 10;
};

class Report : public BandList {
 public:
  Report();
  ~Report();

  std::string Name;
  report::PageSetup PageSetup;

  // Called once when the report starts, before any band; clearing `PrintIt` prints nothing.
  std::function<void(Report& Sender, bool& PrintIt)> BeforePrint;
  DataRecordEvent OnDataRecord;

  // Elements in page coordinates drawn on every page: `Background` behind the bands
  // (watermarks), `Foreground` over them (side panels down the page edge). They are taken as
  // they stand when each page is complete.
  Panel& Background() { return *background_; }
  Panel& Foreground() { return *foreground_; }

  // The page being laid out (1 for the first page of this report), for handlers.
  int PageNumber() const { return page_number_; }
  // From a handler: the next band (or the band whose before-print handler asks) starts a new page.
  void NewPage() { new_page_requested_ = true; }

  double PageWidth() const;   // units, as set up (an unlimited roll: its width)
  double PageHeight() const;  // units; 0 for an unlimited roll
  double PrintableWidth() const;

  // Lays the report out from the start (counters reset) into a document of its own.
  Document Prepare();

 private:
  friend class detail::Layouter;
  std::unique_ptr<Panel> background_;
  std::unique_ptr<Panel> foreground_;
  int page_number_ = 0;
  bool new_page_requested_ = false;
};

// Lays several reports out one after another into one document (one print job); each report's
// pages are numbered from 1 and its page count is its own.
Document PrepareReports(const std::vector<Report*>& reports);

}  // namespace orvo::report
