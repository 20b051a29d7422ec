// platform/report/report.cpp — the band model and the page layout.
#include "platform/report/report.h"

#include <algorithm>
#include <limits>

#include "platform/report/document.h"

namespace orvo::report {

// ---- Band, BandList, Report ------------------------------------------------------------------

double Band::Width() const { return owner_->PrintableWidth(); }

BandList::~BandList() = default;

Band& BandList::AddBand(report::BandType type, std::string name, double height) {
  auto band = std::make_unique<Band>(*owner_);
  band->BandType = type;
  band->Name = std::move(name);
  band->Height = height;
  Band& ref = *band;
  items_.push_back(Item{std::move(band), nullptr});
  return ref;
}

SubDetail& BandList::AddSubDetail(std::string name) {
  auto sub = std::make_unique<SubDetail>(*owner_);
  sub->Name = std::move(name);
  SubDetail& ref = *sub;
  items_.push_back(Item{nullptr, std::move(sub)});
  return ref;
}

Band* BandList::FindBand(std::string_view name) const {
  for (const auto& item : items_) {
    if (item.band && item.band->Name == name) return item.band.get();
    if (item.sub)
      if (Band* found = item.sub->FindBand(name)) return found;
  }
  return nullptr;
}

Report::Report()
    : BandList(*this), background_(std::make_unique<Panel>()), foreground_(std::make_unique<Panel>()) {}

Report::~Report() = default;

namespace {

struct PaperMm {
  double width, height;
};

PaperMm paper_mm(const PageSetup& setup) {
  PaperMm p{setup.PaperWidth, setup.PaperHeight};
  if (setup.PaperSize == PaperSize::A4) p = {210, 297};
  if (setup.PaperSize == PaperSize::A5) p = {148, 210};
  if (setup.PaperSize != PaperSize::Custom && setup.Orientation == Orientation::Landscape)
    std::swap(p.width, p.height);
  return p;
}

}  // namespace

double Report::PageWidth() const { return MmToUnits(paper_mm(PageSetup).width); }

double Report::PageHeight() const {
  return PageSetup.UnlimitedHeight ? 0.0 : MmToUnits(paper_mm(PageSetup).height);
}

double Report::PrintableWidth() const {
  return PageWidth() - MmToUnits(PageSetup.LeftMargin) - MmToUnits(PageSetup.RightMargin);
}

Document Report::Prepare() { return PrepareReports({this}); }

// ---- Layout ----------------------------------------------------------------------------------

namespace detail {

class Layouter {
 public:
  Layouter(Report& report, Document& doc, int index) : r_(report), doc_(doc), index_(index) {}

  void Run() {
    r_.page_number_ = 0;
    r_.new_page_requested_ = false;
    bool print = true;
    if (r_.BeforePrint) r_.BeforePrint(r_, print);
    if (!print) {
      doc_.SetPageCount(index_, 0);
      return;
    }
    // Read after the report's handler: forms set margins and paper there.
    const PageSetup& s = r_.PageSetup;
    unlimited_ = s.UnlimitedHeight;
    page_w_ = r_.PageWidth();
    page_h_ = r_.PageHeight();
    top_ = MmToUnits(s.TopMargin);
    bottom_margin_ = MmToUnits(s.BottomMargin);

    StartPage();
    RunRecords(r_.OnDataRecord, [&] { RunDetails(r_); });
    PrintColumnFooters();
    in_summary_ = true;
    Reserve();
    for (Band* b : Bands(r_, BandType::Summary)) PrintBody(*b);
    EndPage();
    doc_.SetPageCount(index_, r_.page_number_);
  }

 private:
  static std::vector<Band*> Bands(const BandList& list, BandType type) {
    std::vector<Band*> out;
    for (const auto& item : list.items_)
      if (item.band && item.band->BandType == type) out.push_back(item.band.get());
    return out;
  }

  template <class Body>
  static void RunRecords(const DataRecordEvent& on_record, Body body) {
    if (!on_record) {
      body();
      return;
    }
    for (int rec = 1;; ++rec) {
      bool eof = false;
      RecordAction action = RecordAction::UseIt;
      on_record(rec, eof, action);
      if (eof) break;
      if (action == RecordAction::UseIt) body();
    }
  }

  // One record of a band list: its detail bands and sub-details in design order.
  void RunDetails(const BandList& list) {
    for (const auto& item : list.items_) {
      if (item.band && item.band->BandType == BandType::Detail) PrintBody(*item.band);
      if (item.sub) RunSubDetail(*item.sub);
    }
  }

  void RunSubDetail(SubDetail& sub) {
    if (!sub.Visible) return;
    for (BandType t : {BandType::Header, BandType::Title, BandType::ColumnHeader})
      for (Band* b : Bands(sub, t)) PrintBody(*b);
    RunRecords(sub.OnDataRecord, [&] { RunDetails(sub); });
    for (BandType t : {BandType::ColumnFooter, BandType::Summary, BandType::Footer})
      for (Band* b : Bands(sub, t)) PrintBody(*b);
  }

  // Sizes the band's contents as they stand; returns the height it prints with.
  static double Sized(Band& b) {
    const double content = b.AdjustContents();
    if (b.AutoSize) return content;
    if (b.AutoExpand) return std::max(b.Height, content);
    return b.Height;
  }

  // Runs the band's handler and sizes its contents; returns the height it prints with, or a
  // negative value when it does not print.
  double Ready(Band& b) {
    if (!b.Visible) return -1;
    bool print = true;
    if (b.BeforePrint) b.BeforePrint(b, print);
    if (!print || !b.Visible) return -1;
    return Sized(b);
  }

  // Copies what the band shows onto the page as it stands now, between the margins as they stand
  // now: a handler may move them for the bands after it (room for a side panel on some pages).
  void Place(Band& b, double top, double height) {
    auto snapshot = std::make_unique<Panel>();
    snapshot->Left = MmToUnits(r_.PageSetup.LeftMargin);
    snapshot->Top = top;
    snapshot->Width = b.Width();
    snapshot->Height = height;
    snapshot->Color = b.Color;
    snapshot->Borders = b.Borders;
    for (const auto& c : b.Controls())
      if (c->Visible) snapshot->Insert(c->Clone());
    doc_.AddToPage(std::move(snapshot), false);
    b.printed_top_ = top;
    b.printed_height_ = height;
  }

  void After(Band& b) {
    if (b.AfterPrint) b.AfterPrint(b);
  }

  // Bands at fixed places of the page (headers, titles, column headers and footers).
  bool PrintFixed(Band& b) {
    const double h = Ready(b);
    if (h < 0) return false;
    Place(b, y_, h);
    y_ += h;
    After(b);
    return true;
  }

  double Limit() const {
    return unlimited_ ? std::numeric_limits<double>::infinity() : page_h_ - bottom_margin_ - reserve_;
  }

  // The column footers and page footers of a new page: their handlers run once, before the
  // page's details, so that the room kept for them is the height they print with, grown
  // contents included (a footer placed at its grown height would otherwise cover the last
  // details). They are placed when the page ends.
  void PrepareFooters() {
    column_footers_.clear();
    page_footers_.clear();
    if (!in_summary_)
      for (Band* b : Bands(r_, BandType::ColumnFooter))
        if (const double h = Ready(*b); h >= 0) column_footers_.push_back(b);
    for (Band* b : Bands(r_, BandType::Footer))
      if (const double h = Ready(*b); h >= 0) page_footers_.push_back(b);
    Reserve();
  }

  // Room kept at the page bottom for the column footers (not after the last record) and page
  // footers.
  void Reserve() {
    reserve_ = 0;
    if (!in_summary_)
      for (Band* b : column_footers_) reserve_ += Sized(*b);
    for (Band* b : page_footers_) reserve_ += Sized(*b);
  }

  void PrintBody(Band& b) {
    const double h = Ready(b);
    if (h < 0) return;
    const bool asked = b.PageBreakBefore || r_.new_page_requested_;
    r_.new_page_requested_ = false;
    // A page that holds only its headers takes the band whatever its size: moving it on would
    // not make it fit.
    if (content_on_page_ && (asked || y_ + h > Limit() + 1e-6)) {
      EndPage();
      StartPage();
    }
    double top = y_;
    if (b.AlignToBottom && !unlimited_) top = std::max(y_, Limit() - h);
    Place(b, top, h);
    y_ = top + h;
    content_on_page_ = true;
    After(b);
  }

  void StartPage() {
    ++r_.page_number_;
    doc_.BeginPage(page_w_, page_h_, index_, r_.page_number_);
    y_ = top_;
    content_on_page_ = false;
    column_footers_done_ = false;
    for (Band* b : Bands(r_, BandType::Header)) PrintFixed(*b);
    if (r_.page_number_ == 1)
      for (Band* b : Bands(r_, BandType::Title))
        if (PrintFixed(*b)) content_on_page_ = true;
    for (Band* b : Bands(r_, BandType::ColumnHeader)) PrintFixed(*b);
    PrepareFooters();
  }

  // The column footers follow the page's last details; a footer hidden since the page began
  // does not print.
  void PrintColumnFooters() {
    if (column_footers_done_ || in_summary_) return;
    column_footers_done_ = true;
    for (Band* b : column_footers_) {
      if (!b->Visible) continue;
      const double h = Sized(*b);
      Place(*b, y_, h);
      y_ += h;
      After(*b);
    }
  }

  void EndPage() {
    PrintColumnFooters();
    // Page footers end at the bottom margin (rolls: right after the contents).
    std::vector<std::pair<Band*, double>> footers;
    double total = 0;
    for (Band* b : page_footers_) {
      if (!b->Visible) continue;
      const double h = Sized(*b);
      footers.emplace_back(b, h);
      total += h;
    }
    double top = unlimited_ ? y_ : page_h_ - bottom_margin_ - total;
    for (auto& [b, h] : footers) {
      Place(*b, top, h);
      top += h;
      y_ = std::max(y_, top);
      After(*b);
    }
    if (unlimited_) {
      page_h_ = y_ + bottom_margin_;
      doc_.SetLastPageHeight(page_h_);
    }
    PlacePageLayer(r_.Background(), true);
    PlacePageLayer(r_.Foreground(), false);
    if (unlimited_) page_h_ = 0;
  }

  void PlacePageLayer(Panel& layer, bool behind) {
    if (!layer.Visible || layer.Controls().empty()) return;
    layer.AdjustContents();
    auto copy = std::make_unique<Panel>(layer);
    copy->Left = 0;
    copy->Top = 0;
    copy->Width = page_w_;
    copy->Height = page_h_;
    doc_.AddToPage(std::move(copy), behind);
  }

  Report& r_;
  Document& doc_;
  int index_;
  bool unlimited_ = false;
  double page_w_ = 0, page_h_ = 0, top_ = 0, bottom_margin_ = 0;
  double y_ = 0;
  double reserve_ = 0;
  std::vector<Band*> column_footers_;  // the page's footers that print (handlers run)
  std::vector<Band*> page_footers_;
  bool content_on_page_ = false;
  bool column_footers_done_ = false;
  bool in_summary_ = false;
};

}  // namespace detail

Document PrepareReports(const std::vector<Report*>& reports) {
  Document doc;
  for (size_t i = 0; i < reports.size(); ++i) detail::Layouter(*reports[i], doc, static_cast<int>(i)).Run();
  return doc;
}

}  // namespace orvo::report
