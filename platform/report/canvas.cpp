// platform/report/canvas.cpp — text through pango, shapes and pictures through cairo.
#include "platform/report/internal/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/report/bitmap.h"
#include "platform/report/internal/pdf_writer.h"

namespace orvo::report {
namespace {

// pango sizes are in points; at resolution 96 one point is 96/72 units, as on the page.
constexpr double kPangoResolution = kUnitsPerInch;

// The thread's pango context, made once. Hinting is off so that a text has the same width on a
// PDF page, a 300-dpi PNG and in measurement.
PangoContext* measuring_context() {
  struct Holder {
    PangoContext* ctx;
    Holder() {
      PangoFontMap* map = pango_cairo_font_map_get_default();
      ctx = pango_font_map_create_context(map);
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
      pango_cairo_context_set_font_options(ctx, options);
      cairo_font_options_destroy(options);
      pango_cairo_context_set_resolution(ctx, kPangoResolution);
      pango_context_set_round_glyph_positions(ctx, FALSE);
    }
    ~Holder() { g_object_unref(ctx); }
  };
  thread_local Holder holder;
  return holder.ctx;
}

// Font descriptions of the fonts in use, made once per thread (a form uses a handful).
const PangoFontDescription* font_description(const Font& font) {
  struct Entry {
    std::string name;
    double size;
    bool bold, italic;
    PangoFontDescription* desc;
  };
  struct Cache {
    std::vector<Entry> entries;
    ~Cache() {
      for (Entry& e : entries) pango_font_description_free(e.desc);
    }
  };
  thread_local Cache cache;
  for (const Entry& e : cache.entries)
    if (e.size == font.Size && e.bold == font.Bold && e.italic == font.Italic && e.name == font.Name) return e.desc;
  if (cache.entries.size() >= 64) {  // a form that keeps changing sizes: start again
    for (Entry& e : cache.entries) pango_font_description_free(e.desc);
    cache.entries.clear();
  }
  PangoFontDescription* desc = pango_font_description_new();
  const std::string family = MapFontFamily(font.Name);
  pango_font_description_set_family(desc, family.c_str());
  pango_font_description_set_size(desc, static_cast<int>(std::lround(std::max(font.Size, 1.0) * PANGO_SCALE)));
  pango_font_description_set_weight(desc, font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  cache.entries.push_back(Entry{font.Name, font.Size, font.Bold, font.Italic, desc});
  return desc;
}

double from_pango(int v) { return static_cast<double>(v) / PANGO_SCALE; }

// The dash pattern of a pen: its lengths in `dashes`, their count returned (0: solid).
int dash_of(PenStyle style, double width, double (&dashes)[2]) {
  const double w = std::max(width, 1.0);
  if (style == PenStyle::Dot) {
    dashes[0] = w;
    dashes[1] = 2 * w;
    return 2;
  }
  if (style == PenStyle::Dash) {
    dashes[0] = 4 * w;
    dashes[1] = 2 * w;
    return 2;
  }
  return 0;
}

PangoLayout* new_layout(const Font& font, std::string_view text, double wrap_width, Alignment align,
                        bool single_line) {
  PangoLayout* layout = pango_layout_new(measuring_context());
  pango_layout_set_font_description(layout, font_description(font));
  if (font.Underline) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_single_paragraph_mode(layout, single_line);
  if (wrap_width > 0) {
    pango_layout_set_width(layout, static_cast<int>(wrap_width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    switch (align) {
      case Alignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
      case Alignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
      case Alignment::Justify: pango_layout_set_justify(layout, TRUE); break;
      case Alignment::Left: break;
    }
  }
  // Text inside the program is valid UTF-8; pango refuses anything else, so such bytes show as
  // replacement marks instead of an empty text.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  } else {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
  }
  return layout;
}

// The thread's laid-out texts, most recently used first. Shaping a text is most of what a form's
// output costs, and forms repeat their captions on every page and every run (a slip's box titles,
// a DANFE's headings), so a text laid out once is kept and handed out again while it is among the
// last kLayoutsKept used. A kept layout is never changed after it is made: it measures and draws
// as a new one would.
class LayoutCache {
 public:
  static constexpr size_t kLayoutsKept = 512;
  static constexpr size_t kLongestKeptText = 2048;

  ~LayoutCache() {
    for (Entry& e : entries_) g_object_unref(e.layout);
  }

  // A new reference to the layout of these arguments.
  PangoLayout* Get(const Font& font, std::string_view text, double wrap_width, Alignment align, bool single_line) {
    if (text.size() > kLongestKeptText) return new_layout(font, text, wrap_width, align, single_line);
    // (the key is made in the same buffer each time: a text found costs no allocation)
    KeyOf(key_, font, text, wrap_width, align, single_line);
    if (const auto found = index_.find(key_); found != index_.end()) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return static_cast<PangoLayout*>(g_object_ref(found->second->layout));
    }
    PangoLayout* layout = new_layout(font, text, wrap_width, align, single_line);
    if (entries_.size() >= kLayoutsKept) {
      index_.erase(entries_.back().key);
      g_object_unref(entries_.back().layout);
      entries_.pop_back();
    }
    entries_.push_front(Entry{key_, layout});
    index_.emplace(entries_.front().key, entries_.begin());
    return static_cast<PangoLayout*>(g_object_ref(layout));
  }

 private:
  struct Entry {
    std::string key;
    PangoLayout* layout;
  };

  // Everything the layout is made from; the font's colour is not part of it (drawing sets it).
  static void KeyOf(std::string& key, const Font& font, std::string_view text, double wrap_width, Alignment align,
                    bool single_line) {
    key.clear();
    key.reserve(font.Name.size() + text.size() + 2 * sizeof(double) + 8);
    const auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(font.Size);
    add(wrap_width > 0 ? wrap_width : 0.0);
    key += static_cast<char>((font.Bold ? 1 : 0) | (font.Italic ? 2 : 0) | (font.Underline ? 4 : 0) |
                             (single_line ? 8 : 0) | (static_cast<int>(align) << 4));
    key += font.Name;
    key += '\0';
    key += text;
  }

  std::list<Entry> entries_;
  std::string key_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

LayoutCache& layout_cache() {
  // The context first, so that it outlives the layouts made in it.
  measuring_context();
  thread_local LayoutCache cache;
  return cache;
}

}  // namespace

void SetSourceColor(cairo_t* cr, TColor color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

TextLayout::TextLayout(const Font& font, std::string_view text, double wrap_width, Alignment align,
                       bool single_line)
    : layout_(layout_cache().Get(font, text, wrap_width, align, single_line)), underline_(font.Underline) {}

TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::Extents() const {
  if (extents_known_) return;
  pango_layout_get_extents(layout_, &ink_, &logical_);
  extents_known_ = true;
}

double TextLayout::Width() const {
  Extents();
  return from_pango(logical_.width);
}

double TextLayout::Height() const {
  Extents();
  return from_pango(logical_.height);
}

void TextLayout::InkExtents(double& x, double& y, double& w, double& h) const {
  Extents();
  x = from_pango(ink_.x);
  y = from_pango(ink_.y);
  w = from_pango(ink_.width);
  h = from_pango(ink_.height);
}

int TextLayout::LineCount() const { return pango_layout_get_line_count(layout_); }

double TextLayout::WholeLinesHeight(double height) const {
  double bottom = 0;
  PangoLayoutIter* it = pango_layout_get_iter(layout_);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    const double line_bottom = from_pango(logical.y + logical.height);
    if (line_bottom > height + 0.01) break;
    bottom = line_bottom;
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  return bottom;
}

void Canvas::Touch(double x, double y, double w, double h) {
  const double m = pen_width_ + 1;  // the pen's reach and anti-aliased edge
  for (const Stroke& s : strokes_) {
    const double l = std::min(s.x1, s.x2) - m, r = std::max(s.x1, s.x2) + m;
    const double t = std::min(s.y1, s.y2) - m, b = std::max(s.y1, s.y2) + m;
    if (x < r && x + w > l && y < b && y + h > t) {
      Flush();
      return;
    }
  }
}

void Canvas::Pen(double width, TColor color, PenStyle style) {
  if (!strokes_.empty() && (width != pen_width_ || color != pen_color_ || style != pen_style_)) Flush();
  pen_width_ = width;
  pen_color_ = color;
  pen_style_ = style;
}

void Canvas::Flush() {
  if (strokes_.empty()) return;
  double dashes[2];
  const int dash_count = dash_of(pen_style_, pen_width_, dashes);
  if (pdf_) {
    pdf_->StrokeColor(pen_color_);
    pdf_->LineWidth(pen_width_);
    // Every pen sets its pattern, so none is left over for the next.
    if (dash_count > 0) {
      pdf_->Save();
      pdf_->Dash(dashes, dash_count);
    }
    for (const Stroke& s : strokes_) {
      if (s.rectangle) {
        pdf_->Rectangle(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1);
      } else {
        pdf_->MoveTo(s.x1, s.y1);
        pdf_->LineTo(s.x2, s.y2);
      }
    }
    pdf_->Stroke();
    if (dash_count > 0) pdf_->Restore();
    strokes_.clear();
    return;
  }
  SetSourceColor(cr_, pen_color_);
  cairo_set_line_width(cr_, pen_width_);
  cairo_set_dash(cr_, dash_count > 0 ? dashes : nullptr, dash_count, 0);
  for (const Stroke& s : strokes_) {
    if (s.rectangle) {
      cairo_rectangle(cr_, s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1);
    } else {
      cairo_move_to(cr_, s.x1, s.y1);
      cairo_line_to(cr_, s.x2, s.y2);
    }
  }
  cairo_stroke(cr_);
  strokes_.clear();
}

void Canvas::FillRect(double x, double y, double w, double h, TColor color) {
  if (color == clNone || w <= 0 || h <= 0) return;
  Touch(x, y, w, h);
  if (pdf_) {
    pdf_->FillColor(color);
    pdf_->Rectangle(x, y, w, h);
    pdf_->Fill();
    return;
  }
  SetSourceColor(cr_, color);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Canvas::FillRects(const std::vector<Box>& boxes, TColor color) {
  if (boxes.empty() || color == clNone) return;
  Flush();
  for (const Box& b : boxes) {
    if (pdf_)
      pdf_->Rectangle(b.x, b.y, b.w, b.h);
    else
      cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
  }
  if (pdf_) {
    pdf_->FillColor(color);
    pdf_->Fill();
  } else {
    SetSourceColor(cr_, color);
    cairo_fill(cr_);
  }
}

void Canvas::Translate(double x, double y, int quarter_turns) {
  Flush();
  const int turns = ((quarter_turns % 4) + 4) % 4;
  // cos and sin of the turn, exact.
  const int c = turns == 0 ? 1 : turns == 2 ? -1 : 0, s = turns == 1 ? 1 : turns == 3 ? -1 : 0;
  if (pdf_) {
    pdf_->Transform(c, s, -s, c, x, y);
    return;
  }
  cairo_matrix_t m;
  cairo_matrix_init(&m, c, s, -s, c, x, y);
  cairo_transform(cr_, &m);
}

void Canvas::Line(double x1, double y1, double x2, double y2, double width, TColor color, PenStyle style) {
  if (style == PenStyle::Clear || width <= 0 || color == clNone) return;
  Pen(width, color, style);
  strokes_.push_back(Stroke{x1, y1, x2, y2, false});
}

void Canvas::Frame(double x, double y, double w, double h, double width, TColor color, PenStyle style) {
  if (style == PenStyle::Clear || width <= 0 || color == clNone) return;
  Pen(width, color, style);
  // The pen lies inside the frame's box.
  strokes_.push_back(Stroke{x + width / 2, y + width / 2, x + std::max(w - width / 2, width / 2),
                            y + std::max(h - width / 2, width / 2), true});
}

void Canvas::Text(const TextLayout& layout, double x, double y, TColor color) {
  Touch(x, y, layout.Width(), layout.Height());
  if (pdf_) {
    pdf_->Text(layout.get(), x, y, color, layout.Underlined());
    return;
  }
  SetSourceColor(cr_, color);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout.get());
}

void Canvas::Save() {
  Flush();
  if (pdf_)
    pdf_->Save();
  else
    cairo_save(cr_);
}

void Canvas::Restore() {
  Flush();
  if (pdf_)
    pdf_->Restore();
  else
    cairo_restore(cr_);
}

void Canvas::Picture(const Bitmap& bitmap, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  Touch(x, y, w, h);
  if (pdf_) {
    pdf_->Picture(bitmap, x, y, w, h);
    return;
  }
  const int stride = bitmap.Width() * 4;
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.Pixels().data())), CAIRO_FORMAT_ARGB32,
      bitmap.Width(), bitmap.Height(), stride);
  // The same id makes the PDF output embed the picture once for all its uses; the id text lives
  // as long as the bitmap, which outlives the output surface.
  const std::string& id = bitmap.IdText();
  cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(id.data()),
                              id.size(), nullptr, nullptr);
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, w / bitmap.Width(), h / bitmap.Height());
  cairo_set_source_surface(cr_, image, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr_, 0, 0, bitmap.Width(), bitmap.Height());
  cairo_fill(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(image);
}

void Canvas::Clip(double x, double y, double w, double h) {
  Flush();
  if (pdf_) {
    pdf_->Rectangle(x, y, std::max(w, 0.0), std::max(h, 0.0));
    pdf_->Clip();
    return;
  }
  cairo_rectangle(cr_, x, y, std::max(w, 0.0), std::max(h, 0.0));
  cairo_clip(cr_);
}

}  // namespace orvo::report
