// platform/report/internal/pdf_writer.h — the engine's own PDF output: pages of vector drawing,
// texts laid out by pango shown in their own font (embedded once per document, only the glyphs
// shown) and pictures embedded once per document.
//
// Coordinates are page units (96 to the inch) from the top-left corner, as everywhere in the
// engine; each page's content starts by turning them into PDF points from the bottom-left.
#pragma once
#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/graphics.h"

namespace orvo::report {

class Bitmap;
struct DocumentInfo;

namespace pdf {

// A font this writer cannot embed (not a TrueType font with outlines of its own): the document
// is written by cairo's PDF output instead.
class EFontNotEmbeddable : public EReportError {
 public:
  using EReportError::EReportError;
};

// Appends a number with at most `decimals` (1 to 6) digits after the point, trailing zeros and
// a lone point left out, "-0" written "0": the form PDF numbers take.
void AppendNumber(std::string& out, double value, int decimals = 3);

class Writer;

// The bytes of a page's operators or of the file as they are written: small pieces appended
// inline (a literal's length known where it is written), the room doubled when it runs out. The
// bytes are held in a string, so that the whole file is handed over without a copy.
class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  void reserve(size_t n) {
    if (n > data_.size()) Grow(n - size_);
  }
  void append(const char* p, size_t n) {
    if (n > data_.size() - size_) Grow(n);
    char* d = data_.data() + size_;
    size_ += n;
    // Most pieces are a few bytes: copied in place by two overlapping moves.
    if (n >= 8 && n <= 16) {
      uint64_t head, tail;
      std::memcpy(&head, p, 8);
      std::memcpy(&tail, p + n - 8, 8);
      std::memcpy(d, &head, 8);
      std::memcpy(d + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
      uint32_t head, tail;
      std::memcpy(&head, p, 4);
      std::memcpy(&tail, p + n - 4, 4);
      std::memcpy(d, &head, 4);
      std::memcpy(d + n - 4, &tail, 4);
    } else if (n > 0 && n < 4) {
      d[0] = p[0];
      d[n / 2] = p[n / 2];
      d[n - 1] = p[n - 1];
    } else if (n > 16) {
      std::memcpy(d, p, n);
    }
  }
  template <size_t N>
  Buffer& operator+=(const char (&literal)[N]) {
    append(literal, N - 1);
    return *this;
  }
  Buffer& operator+=(std::string_view s) {
    append(s.data(), s.size());
    return *this;
  }
  Buffer& operator+=(char c) {
    if (size_ == data_.size()) Grow(1);
    data_[size_++] = c;
    return *this;
  }
  size_t size() const { return size_; }
  const char* data() const { return data_.data(); }
  std::string_view view() const { return {data_.data(), size_}; }
  // The bytes written, taken out; the buffer is left empty.
  std::string Take() {
    data_.resize(size_);
    size_ = 0;
    return std::move(data_);
  }

 private:
  void Grow(size_t more);

  std::string data_;  // its size is the room; the first `size_` bytes are the ones written
  size_t size_ = 0;
};

// The drawing operations of one page, written as PDF operators.
class Page {
 public:
  void Save();
  void Restore();
  // Multiplies the current transformation by [a b c d e f].
  void Transform(double a, double b, double c, double d, double e, double f);
  void FillColor(TColor color);
  void StrokeColor(TColor color);
  void LineWidth(double width);
  // `count` 0: solid lines.
  void Dash(const double* lengths, int count);
  void Rectangle(double x, double y, double w, double h);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Fill();
  void Stroke();
  // Intersects the clip with the rectangle just drawn (the path since the last painting
  // operation, which is that rectangle alone).
  void Clip();
  // The layout's glyphs with its top-left corner at (x, y), underlined when asked; raises
  // EFontNotEmbeddable for a font that cannot be embedded.
  void Text(PangoLayout* layout, double x, double y, TColor color, bool underline);
  void Picture(const Bitmap& bitmap, double x, double y, double w, double h);

 private:
  friend class Writer;
  struct State {
    TColor fill = clBlack, stroke = clBlack;
    double line_width = -1;
    bool fill_known = true, stroke_known = true;
    double ctm[6] = {1, 0, 0, 1, 0, 0};  // from the current coordinates to the page's units
    // The clip's bounding box on the page, when there is a clip.
    bool clipped = false;
    double clip[4] = {0, 0, 0, 0};
  };
  // The bounding box on the page of a box in the current coordinates.
  void OnPage(double x, double y, double w, double h, double box[4]) const;
  explicit Page(Writer& writer) : writer_(writer) {}
  // The number as AppendNumber writes it, and a space.
  void Number(double v, int decimals = 3);

  Writer& writer_;
  Buffer ops_;
  double last_rectangle_[4] = {0, 0, 0, 0};  // the rectangle a clip takes: the last one drawn
  State state_;
  std::vector<State> saved_;
};

// One PDF document, pages added in order.
class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The page's drawing; it stays valid until the next BeginPage or Finish.
  Page& BeginPage(double width, double height);
  // The whole file.
  std::string Finish(const DocumentInfo& info);

 private:
  friend class Page;
  struct FontUse;
  struct ImageUse;
  FontUse& FontOf(PangoFont* font);
  const std::string& ImageName(const Bitmap& bitmap);
  // `more`: another page follows (false when the document is being finished).
  void EndPage(bool more);
  int NewObject();
  void BeginObject(int number);
  void Stream(int number, std::string_view dictionary, std::string_view data, bool deflate);
  void WriteFont(FontUse& font);

  Buffer out_;
  std::vector<size_t> offsets_;  // of object n at n - 1
  std::vector<int> page_objects_;
  std::vector<std::pair<double, double>> page_sizes_;
  std::unique_ptr<Page> page_;
  std::vector<std::unique_ptr<FontUse>> fonts_;
  std::map<PangoFont*, FontUse*> font_index_;
  std::vector<std::unique_ptr<ImageUse>> images_;
  std::map<uint64_t, ImageUse*> image_index_;
  int pages_object_ = 0;
  int resources_object_ = 0;
};

}  // namespace pdf
}  // namespace orvo::report
