// platform/report/elements.cpp
#include "platform/report/elements.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/report/bitmap.h"
#include "platform/report/internal/canvas.h"

namespace orvo::report {
namespace {

// Offset of a run of `inner` units inside `outer` units by alignment.
double aligned(double outer, double inner, Alignment align) {
  switch (align) {
    case Alignment::Right: return outer - inner;
    case Alignment::Center: return (outer - inner) / 2;
    default: return 0;
  }
}

double aligned(double outer, double inner, VerticalAlignment align) {
  switch (align) {
    case VerticalAlignment::Bottom: return outer - inner;
    case VerticalAlignment::Center: return (outer - inner) / 2;
    default: return 0;
  }
}

}  // namespace

// ---- Rect, TextRun ----------------------------------------------------------------------------

Rect Rect::Intersect(const Rect& other) const {
  return Rect{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
              std::min(Bottom, other.Bottom)};
}

bool TextRun::Inside(double tolerance) const {
  return Ink.Left >= Box.Left - tolerance && Ink.Top >= Box.Top - tolerance && Ink.Right <= Box.Right + tolerance &&
         Ink.Bottom <= Box.Bottom + tolerance;
}

namespace {

// Adds a laid-out text whose layout's top-left corner lies at (x, y) of the page, unturned.
void add_run(std::vector<TextRun>& runs, const std::string& name, std::string text, const TextLayout& layout,
             double x, double y, const Rect& box) {
  double ix = 0, iy = 0, iw = 0, ih = 0;
  layout.InkExtents(ix, iy, iw, ih);
  if (iw <= 0 || ih <= 0) return;  // blanks show nothing
  runs.push_back(TextRun{name, std::move(text), Rect{x + ix, y + iy, x + ix + iw, y + iy + ih}, box, 0});
}

}  // namespace

// ---- Element ---------------------------------------------------------------------------------

void Element::ListText(const PageInfo&, double, double, const Rect&, std::vector<TextRun>&) const {}

Element::~Element() = default;

Element::Element(const Element& other)
    : Name(other.Name), Tag(other.Tag), Left(other.Left), Top(other.Top), Width(other.Width),
      Height(other.Height), Visible(other.Visible), Color(other.Color), Borders(other.Borders) {}

void Element::BringToFront() {
  if (parent_) parent_->BringToFront(*this);
}

void Element::SendToBack() {
  if (parent_) parent_->SendToBack(*this);
}

void Element::DrawBackground(Canvas& canvas, double x, double y) const {
  canvas.FillRect(x + Left, y + Top, Width, Height, Color);
}

void Element::DrawBorders(Canvas& canvas, double x, double y) const {
  if (!Borders.Any()) return;
  const double w = Borders.Width, h = w / 2;
  const double l = x + Left, t = y + Top, r = l + Width, b = t + Height;
  if (Borders.Top) canvas.Line(l, t + h, r, t + h, w, Borders.Color, PenStyle::Solid);
  if (Borders.Bottom) canvas.Line(l, b - h, r, b - h, w, Borders.Color, PenStyle::Solid);
  if (Borders.Left) canvas.Line(l + h, t, l + h, b, w, Borders.Color, PenStyle::Solid);
  if (Borders.Right) canvas.Line(r - h, t, r - h, b, w, Borders.Color, PenStyle::Solid);
}

// ---- Container -------------------------------------------------------------------------------

Container::~Container() = default;

Element& Container::Insert(std::unique_ptr<Element> element) {
  element->parent_ = this;
  controls_.push_back(std::move(element));
  return *controls_.back();
}

Element* Container::Find(std::string_view name) const {
  for (const auto& c : controls_) {
    if (c->Name == name) return c.get();
    if (const Container* nested = c->Nested())
      if (Element* found = nested->Find(name)) return found;
  }
  return nullptr;
}

void Container::BringToFront(Element& element) {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == &element; });
  if (it != controls_.end()) std::rotate(it, it + 1, controls_.end());
}

void Container::SendToBack(Element& element) {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == &element; });
  if (it != controls_.end()) std::rotate(controls_.begin(), it, it + 1);
}

double Container::AdjustContents() {
  double bottom = 0;
  for (const auto& c : controls_) {
    if (!c->Visible) continue;
    c->AdjustSize();
    bottom = std::max(bottom, c->Bottom());
  }
  return bottom;
}

void Container::CopyControlsFrom(const Container& other) {
  for (const auto& c : other.controls_)
    if (c->Visible) Insert(c->Clone());
}

void Container::DrawControls(Canvas& canvas, const PageInfo& page, double x, double y) const {
  for (const auto& c : controls_)
    if (c->Visible) c->Draw(canvas, page, x, y);
}

// ---- Label -----------------------------------------------------------------------------------

std::string Label::DisplayText(const PageInfo&) const { return Caption; }

void Label::AdjustSize() {
  if (!AutoSize) return;
  TextLayout layout(Font, Caption, 0, report::Alignment::Left, true);
  double w = layout.Width(), h = layout.Height();
  if (Angle == 90 || Angle == 270) std::swap(w, h);
  Left += aligned(Width, w, Alignment);
  Width = w;
  Height = h;
}

std::unique_ptr<Element> Label::Clone() const { return std::make_unique<Label>(*this); }

void Label::Draw(Canvas& canvas, const PageInfo& page, double x, double y) const {
  DrawBackground(canvas, x, y);
  const TextLayout layout(Font, DisplayText(page), 0, report::Alignment::Left, true);
  const double bx = x + Left, by = y + Top;
  // Rotated text is laid out in a box whose width runs along the text.
  double box_w = Width, box_h = Height;
  if (Angle == 90 || Angle == 270) std::swap(box_w, box_h);
  const double text_w = layout.Width(), text_h = layout.Height();
  const double tx = aligned(box_w, text_w, Alignment), ty = aligned(box_h, text_h, Layout);
  // Clipping and turning cost PDF operations: only for text that reaches outside its box or
  // runs up or down.
  const bool clip = Clipped && (tx < 0 || ty < 0 || tx + text_w > box_w || ty + text_h > box_h);
  if (!clip && Angle != 90 && Angle != 270) {
    canvas.Text(layout, bx + tx, by + ty, Font.Color);
  } else {
    canvas.Save();
    if (clip) canvas.Clip(bx, by, Width, Height);
    if (Angle == 90)
      canvas.Translate(bx, by + Height, -1);
    else if (Angle == 270)
      canvas.Translate(bx + Width, by, 1);
    else
      canvas.Translate(bx, by, 0);
    canvas.Text(layout, tx, ty, Font.Color);
    canvas.Restore();
  }
  DrawBorders(canvas, x, y);
}

void Label::ListText(const PageInfo& page, double x, double y, const Rect& clip, std::vector<TextRun>& runs) const {
  const std::string text = DisplayText(page);
  const TextLayout layout(Font, text, 0, report::Alignment::Left, true);
  const double bx = x + Left, by = y + Top;
  double box_w = Width, box_h = Height;
  if (Angle == 90 || Angle == 270) std::swap(box_w, box_h);
  const double tx = aligned(box_w, layout.Width(), Alignment), ty = aligned(box_h, layout.Height(), Layout);
  const Rect box = Rect{bx, by, bx + Width, by + Height}.Intersect(clip);
  if (Angle != 90 && Angle != 270) {
    add_run(runs, Name, text, layout, bx + tx, by + ty, box);
    return;
  }
  // The run is laid out along the turned box, then turned onto the page.
  std::vector<TextRun> along;
  add_run(along, Name, text, layout, tx, ty, Rect{});
  if (along.empty()) return;
  TextRun run = std::move(along.front());
  const Rect r = run.Ink;
  if (Angle == 90)  // (u, v) goes to (bx + v, by + Height - u)
    run.Ink = Rect{bx + r.Top, by + Height - r.Right, bx + r.Bottom, by + Height - r.Left};
  else  // (u, v) goes to (bx + Width - v, by + u)
    run.Ink = Rect{bx + Width - r.Bottom, by + r.Left, bx + Width - r.Top, by + r.Right};
  run.Box = box;
  run.Angle = Angle;
  runs.push_back(std::move(run));
}

// ---- SystemInfo ------------------------------------------------------------------------------

std::unique_ptr<Element> SystemInfo::Clone() const { return std::make_unique<SystemInfo>(*this); }

std::string SystemInfo::DisplayText(const PageInfo& page) const {
  switch (Info) {
    case Kind::PageNumber: return Caption + std::to_string(page.PageNumber);
    case Kind::PageCount: return Caption + std::to_string(page.PageCount);
    case Kind::PageOfPages: return Caption + std::to_string(page.PageNumber) + "/" + std::to_string(page.PageCount);
  }
  return Caption;
}

// ---- Memo ------------------------------------------------------------------------------------

void Memo::AddLine(std::string_view line) {
  if (!Lines.empty()) Lines += '\n';
  Lines += line;
}

void Memo::AdjustSize() {
  if (!AutoSize) return;
  Height = TextLayout(Font, Lines, WordWrap ? Width : 0, Alignment, false).Height();
}

std::unique_ptr<Element> Memo::Clone() const { return std::make_unique<Memo>(*this); }

void Memo::Draw(Canvas& canvas, const PageInfo&, double x, double y) const {
  DrawBackground(canvas, x, y);
  const TextLayout layout(Font, Lines, WordWrap ? Width : 0, Alignment, false);
  const double bx = x + Left, by = y + Top;
  const double shown = IntegralHeight ? layout.WholeLinesHeight(Height) : Height;
  const double tx = WordWrap ? 0 : aligned(Width, layout.Width(), Alignment);
  if (layout.Height() > shown || tx < 0 || tx + layout.Width() > Width) {
    canvas.Save();
    canvas.Clip(bx, by, Width, shown);
    canvas.Text(layout, bx + tx, by, Font.Color);
    canvas.Restore();
  } else {
    canvas.Text(layout, bx + tx, by, Font.Color);
  }
  DrawBorders(canvas, x, y);
}

void Memo::ListText(const PageInfo&, double x, double y, const Rect& clip, std::vector<TextRun>& runs) const {
  const TextLayout layout(Font, Lines, WordWrap ? Width : 0, Alignment, false);
  const double bx = x + Left, by = y + Top;
  const double shown = IntegralHeight ? layout.WholeLinesHeight(Height) : Height;
  const double tx = WordWrap ? 0 : aligned(Width, layout.Width(), Alignment);
  add_run(runs, Name, Lines, layout, bx + tx, by, Rect{bx, by, bx + Width, by + shown}.Intersect(clip));
}

// ---- Image -----------------------------------------------------------------------------------

void Image::LoadFromFile(const std::filesystem::path& file) {
  Picture.reset();
  Picture = Bitmap::FromFile(file);
}

void Image::LoadFromBytes(std::string_view bytes) {
  Picture.reset();
  Picture = Bitmap::FromBytes(bytes);
}

void Image::AdjustSize() {
  if (!AutoSize || !Picture) return;
  Width = Picture->Width();
  Height = Picture->Height();
}

std::unique_ptr<Element> Image::Clone() const { return std::make_unique<Image>(*this); }

void Image::Draw(Canvas& canvas, const PageInfo&, double x, double y) const {
  DrawBackground(canvas, x, y);
  if (Picture && Width > 0 && Height > 0) {
    const double bx = x + Left, by = y + Top;
    double w = Picture->Width(), h = Picture->Height();
    if (Stretch) {
      w = Width;
      h = Height;
    } else if (Scaled) {
      const double s = std::min(Width / w, Height / h);
      w *= s;
      h *= s;
    }
    const double dx = Center ? (Width - w) / 2 : 0, dy = Center ? (Height - h) / 2 : 0;
    canvas.Save();
    canvas.Clip(bx, by, Width, Height);
    canvas.Picture(*Picture, bx + dx, by + dy, w, h);
    canvas.Restore();
  }
  DrawBorders(canvas, x, y);
}

// ---- Shape -----------------------------------------------------------------------------------

std::unique_ptr<Element> Shape::Clone() const { return std::make_unique<Shape>(*this); }

void Shape::Draw(Canvas& canvas, const PageInfo&, double x, double y) const {
  const double bx = x + Left, by = y + Top;
  switch (ShapeKind) {
    case Kind::Rectangle:
      canvas.FillRect(bx, by, Width, Height, Color);
      canvas.Frame(bx, by, Width, Height, PenWidth, PenColor, PenStyle);
      break;
    case Kind::HorizontalLine:
      canvas.Line(bx, by + Height / 2, bx + Width, by + Height / 2, PenWidth, PenColor, PenStyle);
      break;
    case Kind::VerticalLine:
      canvas.Line(bx + Width / 2, by, bx + Width / 2, by + Height, PenWidth, PenColor, PenStyle);
      break;
  }
  DrawBorders(canvas, x, y);
}

// ---- Panel -----------------------------------------------------------------------------------

Panel::Panel(const Panel& other) : Element(other), Container(), AutoExpand(other.AutoExpand) {
  CopyControlsFrom(other);
}

void Panel::AdjustSize() {
  const double bottom = AdjustContents();
  if (AutoExpand) Height = std::max(Height, bottom);
}

std::unique_ptr<Element> Panel::Clone() const { return std::make_unique<Panel>(*this); }

void Panel::Draw(Canvas& canvas, const PageInfo& page, double x, double y) const {
  DrawBackground(canvas, x, y);
  const bool inside = std::all_of(Controls().begin(), Controls().end(), [&](const auto& c) {
    return !c->Visible || (c->Left >= 0 && c->Top >= 0 && c->Right() <= Width && c->Bottom() <= Height);
  });
  if (inside) {
    DrawControls(canvas, page, x + Left, y + Top);
  } else {
    canvas.Save();
    canvas.Clip(x + Left, y + Top, Width, Height);
    DrawControls(canvas, page, x + Left, y + Top);
    canvas.Restore();
  }
  DrawBorders(canvas, x, y);
}

void Panel::ListText(const PageInfo& page, double x, double y, const Rect& clip, std::vector<TextRun>& runs) const {
  const Rect inner = Rect{x + Left, y + Top, x + Left + Width, y + Top + Height}.Intersect(clip);
  for (const auto& c : Controls())
    if (c->Visible) c->ListText(page, x + Left, y + Top, inner, runs);
}

// ---- Barcode ---------------------------------------------------------------------------------

const barcode::Symbol& Barcode::Encoded() const {
  if (!cache_.symbol || cache_.symbology != Symbology || cache_.caption != Caption) {
    cache_.symbol = std::make_shared<const barcode::Symbol>(barcode::Encode(Symbology, Caption));
    cache_.symbology = Symbology;
    cache_.caption = Caption;
  }
  return *cache_.symbol;
}

void Barcode::AdjustSize() { Encoded(); }

std::unique_ptr<Element> Barcode::Clone() const { return std::make_unique<Barcode>(*this); }

void Barcode::Draw(Canvas& canvas, const PageInfo&, double x, double y) const {
  DrawBackground(canvas, x, y);
  const barcode::Symbol& sym = Encoded();
  const double bx = x + Left, by = y + Top;
  std::vector<Canvas::Box> bars;
  if (!sym.Empty() && Width > 0 && Height > 0) {
    if (sym.Linear) {
      std::unique_ptr<TextLayout> text;
      if (ShowText) text = std::make_unique<TextLayout>(Font, Caption, 0, report::Alignment::Left, true);
      const double bars_h = Height - (text ? text->Height() : 0);
      const double m = ModuleWidth > 0 ? ModuleWidth : Width / sym.Columns;
      const double total = m * sym.Columns;
      const double x0 = bx + aligned(Width, total, Alignment);
      // One path for all bars: runs of dark modules become one rectangle each.
      for (int c = 0; c < sym.Columns;) {
        if (!sym.IsDark(0, c)) { ++c; continue; }
        int end = c;
        while (end < sym.Columns && sym.IsDark(0, end)) ++end;
        bars.push_back({x0 + c * m, by, (end - c) * m, std::max(bars_h, 0.0)});
        c = end;
      }
      canvas.FillRects(bars, clBlack);
      if (text) canvas.Text(*text, x0 + (total - text->Width()) / 2, by + bars_h, Font.Color);
    } else {
      const double total_h = sym.TotalHeight();
      const double m = std::min(Width / sym.Columns, Height / total_h);
      const double x0 = bx + (Width - m * sym.Columns) / 2;
      double row_y = by + (Height - m * total_h) / 2;
      for (int r = 0; r < sym.Rows; ++r) {
        const double row_h = sym.RowHeights[static_cast<size_t>(r)] * m;
        for (int c = 0; c < sym.Columns;) {
          if (!sym.IsDark(r, c)) { ++c; continue; }
          int end = c;
          while (end < sym.Columns && sym.IsDark(r, end)) ++end;
          bars.push_back({x0 + c * m, row_y, (end - c) * m, row_h});
          c = end;
        }
        row_y += row_h;
      }
      canvas.FillRects(bars, clBlack);
    }
  }
  DrawBorders(canvas, x, y);
}

}  // namespace orvo::report
