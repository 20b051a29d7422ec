// platform/report/internal/truetype.h — a TrueType font file read for embedding in a PDF: its
// metrics, and a smaller font file holding only the glyphs a document shows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::report::truetype {

// One font of a TrueType (glyf-outline) font file. The bytes are not copied: they must outlive
// the object.
class FontFile {
 public:
  // Raises EReportError when the bytes are no TrueType font with glyph outlines (a collection, a
  // font with PostScript outlines, or a cut or damaged file).
  explicit FontFile(std::string_view bytes);

  int UnitsPerEm() const { return units_per_em_; }
  int GlyphCount() const { return glyph_count_; }
  // Advance width of a glyph in font units (the last one for glyphs past the metrics table).
  int Advance(uint32_t glyph) const;
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int CapHeight() const { return cap_height_; }
  double ItalicAngle() const { return italic_angle_; }
  const int16_t* BoundingBox() const { return bbox_; }
  // The PostScript name the font gives itself ("LiberationSans-Bold"), or "" when it has none.
  const std::string& PostScriptName() const { return postscript_name_; }

  // A font file with the glyphs listed (and the parts of composite glyphs) under their own glyph
  // numbers, every other glyph empty; glyph 0 is always kept. Unknown numbers are left out.
  std::string Subset(const std::vector<uint32_t>& glyphs) const;

 private:
  struct Table {
    uint32_t offset = 0, length = 0;
    bool present = false;
  };
  std::string_view TableBytes(const Table& t) const { return bytes_.substr(t.offset, t.length); }
  std::string_view GlyphBytes(uint32_t glyph) const;

  std::string_view bytes_;
  Table head_, hhea_, maxp_, hmtx_, loca_, glyf_, cvt_, fpgm_, prep_;
  int units_per_em_ = 1000;
  int glyph_count_ = 0;
  int metrics_count_ = 0;
  bool long_offsets_ = false;
  int ascent_ = 0, descent_ = 0, cap_height_ = 0;
  double italic_angle_ = 0;
  int16_t bbox_[4] = {0, 0, 0, 0};
  std::string postscript_name_;
};

}  // namespace orvo::report::truetype
