// platform/report/internal/canvas.h — the engine's drawing surface over cairo and pango. Only
// the engine's own sources include this header; public headers name `Canvas` by declaration only.
#pragma once
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string_view>
#include <vector>

#include "platform/report/graphics.h"

namespace orvo::report {

class Bitmap;
namespace pdf {
class Page;
}

// One text laid out with pango in the calling thread's measuring context. Measuring and drawing
// share the context (resolution 96, no hinting), so a text measures the same on every surface.
class TextLayout {
 public:
  // `wrap_width` 0 or less: no wrapping. `single_line`: line breaks are drawn as characters.
  TextLayout(const Font& font, std::string_view text, double wrap_width, Alignment align,
             bool single_line);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  double Width() const;   // logical width in units
  double Height() const;  // logical height in units
  // Where the glyphs' ink lies, from the layout's top-left corner, in units.
  void InkExtents(double& x, double& y, double& w, double& h) const;
  int LineCount() const;
  // Bottom of the last line that ends at or above `height` (0 when not even the first does).
  double WholeLinesHeight(double height) const;
  PangoLayout* get() const { return layout_; }
  bool Underlined() const { return underline_; }

 private:
  // The layout's ink and logical rectangles, asked of pango once.
  void Extents() const;

  PangoLayout* layout_;
  bool underline_;
  mutable bool extents_known_ = false;
  mutable PangoRectangle ink_{}, logical_{};
};

// Drawing operations in page units, onto a cairo context (pictures of pages, printing) or a page
// of the engine's own PDF output. Lines and frames are collected and stroked together (one
// PDF operation for many lines of the same pen); they are drawn before any later operation that
// could overlap them, and before any change of the clip, so the picture is as if each were
// drawn at once.
class Canvas {
 public:
  explicit Canvas(cairo_t* cr) : cr_(cr) {}
  explicit Canvas(pdf::Page& page) : pdf_(&page) {}
  ~Canvas() { Flush(); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void FillRect(double x, double y, double w, double h, TColor color);
  // Rectangles filled in one colour as one shape (the bars of a bar code).
  struct Box {
    double x, y, w, h;
  };
  void FillRects(const std::vector<Box>& boxes, TColor color);
  // Moves the origin to (x, y), then turns what follows by `quarter_turns` times 90 degrees
  // clockwise on the page (-1: a text that runs upwards).
  void Translate(double x, double y, int quarter_turns);
  void Line(double x1, double y1, double x2, double y2, double width, TColor color, PenStyle style);
  void Frame(double x, double y, double w, double h, double width, TColor color, PenStyle style);
  // Draws the layout with its top-left corner at (x, y).
  void Text(const TextLayout& layout, double x, double y, TColor color);
  void Picture(const Bitmap& bitmap, double x, double y, double w, double h);
  void Save();
  void Restore();
  void Clip(double x, double y, double w, double h);
  void Flush();

 private:
  struct Stroke {
    double x1, y1, x2, y2;
    bool rectangle;  // (x1, y1) to (x2, y2) are opposite corners
  };
  void Touch(double x, double y, double w, double h);
  void Pen(double width, TColor color, PenStyle style);

  cairo_t* cr_ = nullptr;
  pdf::Page* pdf_ = nullptr;
  std::vector<Stroke> strokes_;
  double pen_width_ = 0;
  TColor pen_color_ = clNone;
  PenStyle pen_style_ = PenStyle::Solid;
};

void SetSourceColor(cairo_t* cr, TColor color);

}  // namespace orvo::report
