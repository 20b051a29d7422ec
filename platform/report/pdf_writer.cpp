// platform/report/pdf_writer.cpp — PDF objects, page operators, embedded fonts and pictures.
#include "platform/report/internal/pdf_writer.h"

#include <cairo.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <memory>

#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/report/internal/truetype.h"

namespace orvo::report::pdf {
namespace {

constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <class Out>
void append_int(Out& out, uint64_t n) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  out.append(p, static_cast<size_t>(end - p));
}

template <class Out>
void append_hex4(Out& out, uint32_t v) {
  const char h[4] = {kHex[(v >> 12) & 0xF], kHex[(v >> 8) & 0xF], kHex[(v >> 4) & 0xF], kHex[v & 0xF]};
  out.append(h, 4);
}

// A stream's bytes in the zlib format FlateDecode reads, deflated whole in one call at the
// fastest level: most of the size gone for little of the time (a slip's page takes three fifths
// of zlib's time at its own fastest level, and comes out smaller). The thread's compressor is
// made once.
std::string deflate_fast(std::string_view data) {
  struct Compressor {
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    ~Compressor() {
      if (c != nullptr) libdeflate_free_compressor(c);
    }
  };
  thread_local Compressor compressor;
  if (compressor.c == nullptr) throw EReportError("Erro ao gerar PDF: compressão indisponível");
  std::string out(libdeflate_zlib_compress_bound(compressor.c, data.size()), '\0');
  const size_t size = libdeflate_zlib_compress(compressor.c, data.data(), data.size(), out.data(), out.size());
  if (size == 0) throw EReportError("Erro ao gerar PDF: falha na compressão");
  out.resize(size);
  return out;
}

// UTF-16BE hex of UTF-8 text (invalid bytes become U+FFFD).
template <class Out>
void append_utf16_hex(Out& out, std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      len = 4;
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      append_hex4(out, 0xD800 + (cp >> 10));
      append_hex4(out, 0xDC00 + (cp & 0x3FF));
    } else {
      append_hex4(out, cp);
    }
  }
}

// A PDF text string of UTF-8 text: UTF-16BE behind its byte-order mark, in hex.
template <class Out>
void append_text_string(Out& out, std::string_view utf8) {
  out += "<FEFF";
  append_utf16_hex(out, utf8);
  out += '>';
}

// A font file as pango found it, read once per thread and kept: the face is held so that its
// bytes stay where they are.
struct LoadedFace {
  hb_face_t* face = nullptr;
  hb_blob_t* blob = nullptr;
  std::unique_ptr<truetype::FontFile> file;
  std::string error;  // why it cannot be embedded, when it cannot
  // Each glyph's advance in thousandths of the em, as the PDF's widths give it; NaN until asked.
  mutable std::vector<double> widths;
};

class FaceCache {
 public:
  ~FaceCache() {
    for (LoadedFace& f : faces_) {
      hb_blob_destroy(f.blob);
      hb_face_destroy(f.face);
    }
  }
  const LoadedFace& Of(hb_face_t* face) {
    for (const LoadedFace& f : faces_)
      if (f.face == face) return f;
    LoadedFace& f = faces_.emplace_back();
    f.face = hb_face_reference(face);
    f.blob = hb_face_reference_blob(face);
    unsigned length = 0;
    const char* data = hb_blob_get_data(f.blob, &length);
    try {
      if (hb_face_get_index(face) != 0) throw EReportError("Fonte de uma coleção");
      f.file = std::make_unique<truetype::FontFile>(std::string_view(data, length));
    } catch (const EReportError& e) {
      f.error = e.what();
    }
    return f;
  }

 private:
  std::list<LoadedFace> faces_;
};

FaceCache& face_cache() {
  thread_local FaceCache cache;
  return cache;
}

// A picture's image objects made once and kept while it is among the last few shown: a logo
// is deflated once, not on every slip.
struct EncodedImage {
  uint64_t id = 0;
  int width = 0, height = 0;
  std::string rgb;    // deflated
  std::string alpha;  // deflated; empty when every pixel is opaque
};

std::shared_ptr<const EncodedImage> encoded(const Bitmap& bitmap) {
  thread_local std::list<std::shared_ptr<const EncodedImage>> kept;
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if ((*it)->id == bitmap.Id()) {
      kept.splice(kept.begin(), kept, it);
      return kept.front();
    }
  auto image = std::make_shared<EncodedImage>();
  image->id = bitmap.Id();
  image->width = bitmap.Width();
  image->height = bitmap.Height();
  const auto& pixels = bitmap.Pixels();
  std::string rgb(pixels.size() * 3, '\0'), alpha(pixels.size(), '\0');
  bool opaque = true;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    const uint32_t a = p >> 24;
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (a != 255) {
      opaque = false;
      // Premultiplied in the bitmap; the PDF's colour comes without its coverage.
      if (a != 0) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
    }
    rgb[3 * i] = static_cast<char>(r);
    rgb[3 * i + 1] = static_cast<char>(g);
    rgb[3 * i + 2] = static_cast<char>(b);
    alpha[i] = static_cast<char>(a);
  }
  image->rgb = deflate_fast(rgb);
  if (!opaque) image->alpha = deflate_fast(alpha);
  kept.push_front(image);
  if (kept.size() > 8) kept.pop_back();
  return image;
}

// The parts of a font's objects that follow from its face and the glyphs it shows alone: the
// subset file, the widths' array and the character map. A run's slips of the same beneficiary show
// mostly the same glyphs, so the last few are kept per thread and written again as they were made;
// one that shows another glyph, or the same glyph for another text, is made anew.
// The text each glyph shows, a glyph once.
using GlyphTexts = std::vector<std::pair<uint32_t, std::string>>;

struct FontParts {
  const void* face = nullptr;
  std::vector<uint32_t> glyphs;
  GlyphTexts unicode;
  std::string subset, widths, cmap;
};

std::shared_ptr<const FontParts> kept_font_parts(const void* face, const std::vector<uint32_t>& glyphs,
                                                 const GlyphTexts& unicode,
                                                 const std::function<void(FontParts&)>& make) {
  thread_local std::list<std::shared_ptr<const FontParts>> kept;
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if ((*it)->face == face && (*it)->glyphs == glyphs && (*it)->unicode == unicode) {
      kept.splice(kept.begin(), kept, it);
      return kept.front();
    }
  auto parts = std::make_shared<FontParts>();
  parts->face = face;
  parts->glyphs = glyphs;
  parts->unicode = unicode;
  make(*parts);
  kept.push_front(parts);
  if (kept.size() > 8) kept.pop_back();
  return parts;
}

}  // namespace

namespace {

// AppendNumber at a fixed number of decimals, so that the divisions are by constants.
// `after`, when not '\0', follows the number.
template <int Decimals, class Out>
void append_number(Out& out, double value, char after) {
  constexpr int64_t scale = kPowersOfTen[Decimals];
  double scaled = std::isfinite(value) ? value * static_cast<double>(scale) : 0.0;
  scaled = std::clamp(scaled, -9e15, 9e15);
  // Rounded half away from zero, as llround does, without the library call: the part cut off
  // by the conversion is exact below 2^53.
  int64_t n = static_cast<int64_t>(scaled);
  const double cut = scaled - static_cast<double>(n);
  if (cut >= 0.5) ++n;
  else if (cut <= -0.5) --n;
  if (n == 0) {
    out += '0';
    if (after != '\0') out += after;
    return;
  }
  // Written backwards into a buffer and appended at once: the decimals without their trailing
  // zeros (none, and no point, when they are all zeros), the point, the whole part two digits
  // at a time, the sign.
  char buf[40];
  char* const last = buf + sizeof buf - 1;  // where `after` goes after the decimals
  char* p = last;
  char* end = last;
  const bool negative = n < 0;
  const uint64_t magnitude = negative ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
  uint64_t whole = magnitude / scale, fraction = magnitude % scale;
  if (fraction != 0) {
    for (int i = 0; i < Decimals; ++i, fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
    while (end[-1] == '0') --end;
    *--p = '.';
  }
  while (whole >= 100) {
    const auto pair = static_cast<size_t>(whole % 100) * 2;
    whole /= 100;
    p -= 2;
    p[0] = kDigitPairs[pair];
    p[1] = kDigitPairs[pair + 1];
  }
  if (whole >= 10) {
    const auto pair = static_cast<size_t>(whole) * 2;
    p -= 2;
    p[0] = kDigitPairs[pair];
    p[1] = kDigitPairs[pair + 1];
  } else {
    *--p = static_cast<char>('0' + whole);
  }
  if (after != '\0') *end++ = after;
  if (negative) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
}

template <class Out>
void append_number(Out& out, double value, int decimals, char after) {
  switch (std::clamp(decimals, 1, 6)) {
    case 1: append_number<1>(out, value, after); break;
    case 2: append_number<2>(out, value, after); break;
    case 3: append_number<3>(out, value, after); break;
    case 4: append_number<4>(out, value, after); break;
    case 5: append_number<5>(out, value, after); break;
    default: append_number<6>(out, value, after); break;
  }
}

// The file's numbers as AppendNumber writes them.
void append_number(Buffer& out, double value, int decimals = 3) { append_number(out, value, decimals, '\0'); }

}  // namespace

void AppendNumber(std::string& out, double value, int decimals) { append_number(out, value, decimals, '\0'); }

void Page::Number(double v, int decimals) { append_number(ops_, v, decimals, ' '); }

void Buffer::Grow(size_t more) { data_.resize(std::max(data_.size() * 2, size_ + more)); }

// ---- fonts and pictures of one document ----------------------------------------------------------

struct Writer::FontUse {
  const LoadedFace* face = nullptr;
  FontUse* owner = nullptr;  // the first use of the face, which gathers its glyphs
  std::string resource;      // "F1"
  int object = 0;        // of the Type0 font
  std::vector<bool> used, mapped;
  std::vector<uint32_t> glyphs;  // the glyphs shown, in the order first shown
  GlyphTexts unicode;  // (glyph, UTF-16BE hex of the text it shows), in the order first shown
  // Per size: the font matrix in units and the underline's place.
  double xx = 0, yx = 0, xy = 0, yy = 0;
  double underline_position = 0, underline_thickness = 0;
  bool underline_known = false;

  // Advance in thousandths of the em, as the PDF's widths give it; worked out once for each glyph
  // of the face and kept with it.
  double Width1000(uint32_t glyph) {
    std::vector<double>& widths = face->widths;
    if (glyph < widths.size() && !std::isnan(widths[glyph])) return widths[glyph];
    const double width = std::round(face->file->Advance(glyph) * 100000.0 / face->file->UnitsPerEm()) / 100.0;
    if (glyph < widths.size()) widths[glyph] = width;
    return width;
  }
};

struct Writer::ImageUse {
  std::string resource;  // "Im1"
  int object = 0;
};

Writer::Writer() {
  // Room for a slip's file, whose fonts go in plain: the file is not copied as it grows.
  out_.reserve(64 * 1024);
  out_ += "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  NewObject();  // 1: catalog
  pages_object_ = NewObject();
  resources_object_ = NewObject();
}

Writer::~Writer() {
  for (const auto& [font, use] : font_index_) g_object_unref(font);
}

int Writer::NewObject() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void Writer::BeginObject(int number) {
  offsets_[static_cast<size_t>(number - 1)] = out_.size();
  append_int(out_, static_cast<uint64_t>(number));
  out_ += " 0 obj\n";
}

void Writer::Stream(int number, std::string_view dictionary, std::string_view data, bool deflate) {
  std::string packed;
  if (deflate) packed = deflate_fast(data);
  const std::string_view body = deflate ? std::string_view(packed) : data;
  BeginObject(number);
  out_ += "<<";
  out_ += dictionary;
  if (deflate) out_ += "/Filter/FlateDecode";
  out_ += "/Length ";
  append_int(out_, body.size());
  out_ += ">>\nstream\n";
  out_ += body;
  out_ += "\nendstream\nendobj\n";
}

Page& Writer::BeginPage(double width, double height) {
  EndPage(true);
  page_.reset(new Page(*this));
  page_sizes_.emplace_back(UnitsToPoints(width), UnitsToPoints(height));
  // Units from the top-left corner to points from the bottom-left.
  Buffer& ops = page_->ops_;
  ops.reserve(32 * 1024);
  ops += "0.75 0 0 -0.75 0 ";
  append_number(ops, page_sizes_.back().second);
  ops += " cm\n";
  return *page_;
}

void Writer::EndPage(bool more) {
  if (!page_) return;
  const int content = NewObject();
  // A document of one page (the slip a till prints for its customer) keeps its operators plain:
  // deflating them would save about 13 KB at a fifth of the page's processor time, while the
  // customer waits. A document of several pages (a booklet, a run of slips) has each page's
  // operators deflated, to a fifth of their size.
  Stream(content, "", page_->ops_.view(), more || !page_objects_.empty());
  const int page = NewObject();
  BeginObject(page);
  out_ += "<</Type/Page/Parent ";
  append_int(out_, static_cast<uint64_t>(pages_object_));
  out_ += " 0 R/MediaBox[0 0 ";
  append_number(out_, page_sizes_.back().first);
  out_ += ' ';
  append_number(out_, page_sizes_.back().second);
  out_ += "]/Resources ";
  append_int(out_, static_cast<uint64_t>(resources_object_));
  out_ += " 0 R/Contents ";
  append_int(out_, static_cast<uint64_t>(content));
  out_ += " 0 R>>\nendobj\n";
  page_objects_.push_back(page);
  page_.reset();
}

Writer::FontUse& Writer::FontOf(PangoFont* font) {
  if (const auto found = font_index_.find(font); found != font_index_.end()) return *found->second;
  hb_font_t* hb = pango_font_get_hb_font(font);
  const LoadedFace& face = face_cache().Of(hb_font_get_face(hb));
  if (!face.file) throw EFontNotEmbeddable("Erro ao gerar PDF: " + face.error);
  // One FontUse per face and size: the glyphs of a face are gathered across sizes in the first.
  FontUse* same_face = nullptr;
  for (const auto& f : fonts_)
    if (f->face == &face) same_face = f->owner;
  auto use = std::make_unique<FontUse>();
  use->face = &face;
  use->owner = use.get();
  if (same_face) {
    use->resource = same_face->resource;
    use->object = same_face->object;
    use->owner = same_face;
  } else {
    use->resource = "F" + std::to_string(fonts_.size() + 1);
    use->object = NewObject();
    use->used.assign(static_cast<size_t>(face.file->GlyphCount()), false);
    use->mapped = use->used;
    if (face.widths.size() != use->used.size()) face.widths.assign(use->used.size(), std::nan(""));
  }
  cairo_matrix_t m;
  cairo_scaled_font_get_font_matrix(pango_cairo_font_get_scaled_font(reinterpret_cast<PangoCairoFont*>(font)), &m);
  use->xx = m.xx;
  use->yx = m.yx;
  use->xy = m.xy;
  use->yy = m.yy;
  if (use->yy == 0) throw EReportError("Erro ao gerar PDF: fonte de tamanho zero");
  FontUse* raw = use.get();
  fonts_.push_back(std::move(use));
  // Held while the document is written, so that no other font takes its address.
  font_index_.emplace(static_cast<PangoFont*>(g_object_ref(font)), raw);
  return *raw;
}

const std::string& Writer::ImageName(const Bitmap& bitmap) {
  if (const auto found = image_index_.find(bitmap.Id()); found != image_index_.end()) return found->second->resource;
  const auto image = encoded(bitmap);
  auto use = std::make_unique<ImageUse>();
  use->resource = "Im" + std::to_string(images_.size() + 1);
  use->object = NewObject();
  std::string dict = "/Type/XObject/Subtype/Image/Width ";
  append_int(dict, static_cast<uint64_t>(image->width));
  dict += "/Height ";
  append_int(dict, static_cast<uint64_t>(image->height));
  dict += "/BitsPerComponent 8/Interpolate true";
  const std::string size_part = dict;
  if (!image->alpha.empty()) {
    const int mask = NewObject();
    BeginObject(mask);
    out_ += "<<" + size_part + "/ColorSpace/DeviceGray/Filter/FlateDecode/Length ";
    append_int(out_, image->alpha.size());
    out_ += ">>\nstream\n";
    out_ += image->alpha;
    out_ += "\nendstream\nendobj\n";
    dict += "/SMask ";
    append_int(dict, static_cast<uint64_t>(mask));
    dict += " 0 R";
  }
  BeginObject(use->object);
  out_ += "<<" + dict + "/ColorSpace/DeviceRGB/Filter/FlateDecode/Length ";
  append_int(out_, image->rgb.size());
  out_ += ">>\nstream\n";
  out_ += image->rgb;
  out_ += "\nendstream\nendobj\n";
  ImageUse* raw = use.get();
  images_.push_back(std::move(use));
  image_index_.emplace(bitmap.Id(), raw);
  return raw->resource;
}

void Writer::WriteFont(FontUse& font) {
  const truetype::FontFile& file = *font.face->file;
  std::vector<uint32_t> glyphs = font.glyphs;
  std::sort(glyphs.begin(), glyphs.end());
  std::sort(font.unicode.begin(), font.unicode.end());
  // A subset's name: six capitals drawn from the glyphs it holds, then the font's own name.
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t g : glyphs) hash = (hash ^ g) * 1099511628211ull;
  std::string name;
  for (int i = 0; i < 6; ++i, hash /= 26) name += static_cast<char>('A' + hash % 26);
  name += '+';
  name += file.PostScriptName().empty() ? std::string("Font") + font.resource : file.PostScriptName();

  const double em = 1000.0 / file.UnitsPerEm();
  const int font_file = NewObject(), descriptor = NewObject(), cid = NewObject(), to_unicode = NewObject();
  const auto parts = kept_font_parts(font.face, glyphs, font.unicode, [&](FontParts& p) {
    p.subset = file.Subset(glyphs);
    for (size_t i = 0; i < glyphs.size();) {
      size_t j = i;
      while (j + 1 < glyphs.size() && glyphs[j + 1] == glyphs[j] + 1) ++j;
      append_int(p.widths, glyphs[i]);
      p.widths += '[';
      for (size_t k = i; k <= j; ++k) {
        AppendNumber(p.widths, font.Width1000(glyphs[k]), 2);
        if (k < j) p.widths += ' ';
      }
      p.widths += ']';
      i = j + 1;
    }
    p.cmap =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/"
        "Supplement 0>>def\n/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000><FFFF>\n"
        "endcodespacerange\n";
    for (auto it = font.unicode.begin(); it != font.unicode.end();) {
      size_t n = 0;
      std::string block;
      for (; it != font.unicode.end() && n < 100; ++it, ++n) {
        block += '<';
        append_hex4(block, it->first);
        block += "><";
        block += it->second;
        block += ">\n";
      }
      append_int(p.cmap, n);
      p.cmap += " beginbfchar\n" + block + "endbfchar\n";
    }
    p.cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
  });
  std::string dict = "/Length1 ";
  append_int(dict, parts->subset.size());
  // Left plain, as the character map below: a subset is small and deflates to only about 60%
  // of itself, at a quarter of a slip's whole time.
  Stream(font_file, dict, parts->subset, false);

  BeginObject(descriptor);
  out_ += "<</Type/FontDescriptor/FontName/" + name + "/Flags 4/FontBBox[";
  for (int i = 0; i < 4; ++i) {
    append_number(out_, file.BoundingBox()[i] * em, 1);
    if (i < 3) out_ += ' ';
  }
  out_ += "]/ItalicAngle ";
  append_number(out_, file.ItalicAngle(), 2);
  out_ += "/Ascent ";
  append_number(out_, file.Ascent() * em, 1);
  out_ += "/Descent ";
  append_number(out_, file.Descent() * em, 1);
  out_ += "/CapHeight ";
  append_number(out_, file.CapHeight() * em, 1);
  out_ += "/StemV 80/FontFile2 ";
  append_int(out_, static_cast<uint64_t>(font_file));
  out_ += " 0 R>>\nendobj\n";

  BeginObject(cid);
  out_ += "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
          "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
  append_int(out_, static_cast<uint64_t>(descriptor));
  out_ += " 0 R/CIDToGIDMap/Identity/W[";
  out_ += parts->widths;
  out_ += "]>>\nendobj\n";

  Stream(to_unicode, "", parts->cmap, false);

  BeginObject(font.object);
  out_ += "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
  append_int(out_, static_cast<uint64_t>(cid));
  out_ += " 0 R]/ToUnicode ";
  append_int(out_, static_cast<uint64_t>(to_unicode));
  out_ += " 0 R>>\nendobj\n";
}

std::string Writer::Finish(const DocumentInfo& info) {
  EndPage(false);
  // The glyphs of every size of a face went to its first use.
  std::vector<FontUse*> faces;
  for (const auto& f : fonts_)
    if (f->owner == f.get()) faces.push_back(f.get());
  for (FontUse* f : faces) WriteFont(*f);

  BeginObject(resources_object_);
  out_ += "<<";
  if (!faces.empty()) {
    out_ += "/Font<<";
    for (const FontUse* f : faces) {
      out_ += '/' + f->resource + ' ';
      append_int(out_, static_cast<uint64_t>(f->object));
      out_ += " 0 R";
    }
    out_ += ">>";
  }
  if (!images_.empty()) {
    out_ += "/XObject<<";
    for (const auto& i : images_) {
      out_ += '/' + i->resource + ' ';
      append_int(out_, static_cast<uint64_t>(i->object));
      out_ += " 0 R";
    }
    out_ += ">>";
  }
  out_ += ">>\nendobj\n";

  BeginObject(pages_object_);
  out_ += "<</Type/Pages/Count ";
  append_int(out_, page_objects_.size());
  out_ += "/Kids[";
  for (size_t i = 0; i < page_objects_.size(); ++i) {
    if (i) out_ += ' ';
    append_int(out_, static_cast<uint64_t>(page_objects_[i]));
    out_ += " 0 R";
  }
  out_ += "]>>\nendobj\n";

  BeginObject(1);
  out_ += "<</Type/Catalog/Pages ";
  append_int(out_, static_cast<uint64_t>(pages_object_));
  out_ += " 0 R>>\nendobj\n";

  const std::pair<const char*, const std::string*> fields[] = {
      {"Title", &info.Title},   {"Keywords", &info.Keywords}, {"Creator", &info.Creator},
      {"Author", &info.Author}, {"Subject", &info.Subject},
  };
  const int info_object = NewObject();
  BeginObject(info_object);
  out_ += "<<";
  for (const auto& [key, value] : fields)
    if (!value->empty()) {
      out_ += '/';
      out_ += key;
      append_text_string(out_, *value);
    }
  out_ += ">>\nendobj\n";

  const size_t xref = out_.size();
  out_ += "xref\n0 ";
  append_int(out_, offsets_.size() + 1);
  out_ += "\n0000000000 65535 f \n";
  for (size_t offset : offsets_) {
    char line[21];
    size_t v = offset;
    for (int i = 9; i >= 0; --i, v /= 10) line[i] = static_cast<char>('0' + v % 10);
    std::memcpy(line + 10, " 00000 n \n", 10);
    out_.append(line, 20);
  }
  out_ += "trailer\n<</Size ";
  append_int(out_, offsets_.size() + 1);
  out_ += "/Root 1 0 R/Info ";
  append_int(out_, static_cast<uint64_t>(info_object));
  out_ += " 0 R>>\nstartxref\n";
  append_int(out_, xref);
  out_ += "\n%%EOF\n";
  return out_.Take();
}

// ---- page operators --------------------------------------------------------------------------

void Page::Save() {
  saved_.push_back(state_);
  ops_ += "q\n";
}

void Page::Restore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  ops_ += "Q\n";
}

void Page::OnPage(double x, double y, double w, double h, double box[4]) const {
  const double* m = state_.ctm;
  box[0] = box[1] = INFINITY;
  box[2] = box[3] = -INFINITY;
  for (const auto& [px, py] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}) {
    const double u = m[0] * px + m[2] * py + m[4], v = m[1] * px + m[3] * py + m[5];
    box[0] = std::min(box[0], u);
    box[1] = std::min(box[1], v);
    box[2] = std::max(box[2], u);
    box[3] = std::max(box[3], v);
  }
}

void Page::Transform(double a, double b, double c, double d, double e, double f) {
  double* m = state_.ctm;
  const double n[6] = {a * m[0] + b * m[2], a * m[1] + b * m[3], c * m[0] + d * m[2],
                       c * m[1] + d * m[3], e * m[0] + f * m[2] + m[4], e * m[1] + f * m[3] + m[5]};
  std::copy(n, n + 6, m);
  for (double v : {a, b, c, d}) Number(v, 6);
  Number(e);
  Number(f);
  ops_ += "cm\n";
}

namespace {
void append_color(Buffer& ops, TColor color) {
  for (int shift : {0, 8, 16}) append_number(ops, ((color >> shift) & 0xFF) / 255.0, 4, ' ');
}
}  // namespace

void Page::FillColor(TColor color) {
  if (state_.fill_known && state_.fill == color) return;
  append_color(ops_, color);
  ops_ += "rg\n";
  state_.fill = color;
  state_.fill_known = true;
}

void Page::StrokeColor(TColor color) {
  if (state_.stroke_known && state_.stroke == color) return;
  append_color(ops_, color);
  ops_ += "RG\n";
  state_.stroke = color;
  state_.stroke_known = true;
}

void Page::LineWidth(double width) {
  if (state_.line_width == width) return;
  Number(width);
  ops_ += "w\n";
  state_.line_width = width;
}

void Page::Dash(const double* lengths, int count) {
  ops_ += '[';
  for (int i = 0; i < count; ++i) Number(lengths[i]);
  ops_ += "] 0 d\n";
}

void Page::Rectangle(double x, double y, double w, double h) {
  last_rectangle_[0] = x;
  last_rectangle_[1] = y;
  last_rectangle_[2] = w;
  last_rectangle_[3] = h;
  Number(x);
  Number(y);
  Number(w);
  Number(h);
  ops_ += "re\n";
}

void Page::MoveTo(double x, double y) {
  Number(x);
  Number(y);
  ops_ += "m\n";
}

void Page::LineTo(double x, double y) {
  Number(x);
  Number(y);
  ops_ += "l\n";
}

void Page::Fill() { ops_ += "f\n"; }
void Page::Stroke() { ops_ += "S\n"; }
void Page::Clip() {
  ops_ += "W n\n";
  double path_box_[4];
  OnPage(last_rectangle_[0], last_rectangle_[1], last_rectangle_[2], last_rectangle_[3], path_box_);
  double* c = state_.clip;
  if (!state_.clipped) {
    std::copy(path_box_, path_box_ + 4, c);
    state_.clipped = true;
  } else {
    c[0] = std::max(c[0], path_box_[0]);
    c[1] = std::max(c[1], path_box_[1]);
    c[2] = std::min(c[2], path_box_[2]);
    c[3] = std::min(c[3], path_box_[3]);
  }
}

void Page::Picture(const Bitmap& bitmap, double x, double y, double w, double h) {
  const std::string& name = writer_.ImageName(bitmap);
  ops_ += "q\n";
  // The image's unit square, whose origin is its bottom-left corner, onto the box.
  Transform(w, 0, 0, -h, x, y + h);
  ops_ += '/' + name + " Do\nQ\n";
}

namespace {

// A layout's glyphs as the PDF output reads them, taken from pango once and kept on the layout
// (the engine keeps its laid-out texts and never changes one): where each run and glyph lies
// from the layout's top-left corner, and the text each glyph stands for.
struct ShapedGlyph {
  uint32_t glyph;
  double x, y;
  int text_start, text_length;  // into the layout's text; length 0: no text of its own
};
struct ShapedRun {
  PangoFont* font;
  double x, width, baseline;  // the run's logical start and width, its baseline
  double ink[4];              // x, y, w, h
  size_t first, count;        // of its glyphs
};
struct ShapedText {
  const char* text;
  std::vector<ShapedRun> runs;
  std::vector<ShapedGlyph> glyphs;
};

// (the key's quark made once: looking the key's name up is most of what finding the data costs)
GQuark shaped_key() {
  static const GQuark key = g_quark_from_static_string("orvo-pdf-glifos");
  return key;
}

const ShapedText& shaped(PangoLayout* layout) {
  if (const auto* kept = static_cast<const ShapedText*>(g_object_get_qdata(reinterpret_cast<GObject*>(layout), shaped_key())))
    return *kept;
  auto* s = new ShapedText;
  s->text = pango_layout_get_text(layout);
  constexpr double k = 1.0 / PANGO_SCALE;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    if (run == nullptr) continue;
    PangoRectangle ink, logical;
    pango_layout_iter_get_run_extents(it, &ink, &logical);
    ShapedRun r{run->item->analysis.font, logical.x * k, logical.width * k,
                (pango_layout_iter_get_baseline(it) - run->y_offset) * k,
                {ink.x * k, ink.y * k, ink.width * k, ink.height * k}, s->glyphs.size(), 0};
    const PangoGlyphString* glyphs = run->glyphs;
    const int item_start = run->item->offset, item_length = run->item->length;
    double gx = r.x;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& info = glyphs->glyphs[i];
      const double px = gx + info.geometry.x_offset * k, py = r.baseline + info.geometry.y_offset * k;
      gx += info.geometry.width * k;
      if (info.glyph == PANGO_GLYPH_EMPTY) continue;
      const uint32_t glyph = (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) ? 0 : info.glyph;
      // The text of the glyph's cluster goes with the cluster's first glyph.
      const int cluster = glyphs->log_clusters[i];
      int length = 0;
      if (glyph != 0 && (i == 0 || glyphs->log_clusters[i - 1] != cluster)) {
        int end = item_length;
        for (int j = 0; j < glyphs->num_glyphs; ++j)
          if (glyphs->log_clusters[j] > cluster && glyphs->log_clusters[j] < end) end = glyphs->log_clusters[j];
        length = end - cluster;
      }
      s->glyphs.push_back({glyph, px, py, item_start + cluster, length});
    }
    r.count = s->glyphs.size() - r.first;
    s->runs.push_back(r);
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  g_object_set_qdata_full(reinterpret_cast<GObject*>(layout), shaped_key(), s,
                          [](gpointer p) { delete static_cast<ShapedText*>(p); });
  return *s;
}

}  // namespace

void Page::Text(PangoLayout* layout, double x, double y, TColor color, bool underline) {
  const ShapedText& shape = shaped(layout);
  FillColor(color);
  Writer::FontUse* current = nullptr;
  bool open = false;             // inside a TJ array
  bool in_string = false;        // inside its glyph string
  double pen_x = 0, pen_y = 0;   // where the next glyph goes if nothing moves it
  double advance_scale = 0;      // units per thousandth of the em, along the line
  struct Underline {
    double x, y, w, h;
  };
  std::vector<Underline> underlines;
  // A string's glyph numbers gathered here and appended at once.
  char hex[512];
  size_t hex_size = 0;
  const auto flush_hex = [&] {
    ops_.append(hex, hex_size);
    hex_size = 0;
  };
  ops_ += "BT\n";
  for (const ShapedRun& run : shape.runs) {
    if (state_.clipped) {
      // A run whose ink lies wholly outside the clip is left out, so that a text cut off is
      // not found in the file either.
      double box[4];
      OnPage(x + run.ink[0], y + run.ink[1], run.ink[2], run.ink[3], box);
      const double* c = state_.clip;
      if (box[0] >= c[2] || box[2] <= c[0] || box[1] >= c[3] || box[3] <= c[1]) continue;
    }
    Writer::FontUse& font = writer_.FontOf(run.font);
    Writer::FontUse& glyphs_of = *font.owner;
    if (&font != current) {
      flush_hex();
      if (open) ops_ += in_string ? std::string_view(">]TJ\n") : std::string_view("]TJ\n");
      open = in_string = false;
      ops_ += '/';
      ops_ += font.resource;
      ops_ += ' ';
      Number(font.yy);
      ops_ += "Tf\n";
      current = &font;
      advance_scale = font.xx / 1000.0;
    }
    if (underline) {
      if (!font.underline_known) {
        PangoFontMetrics* metrics = pango_font_get_metrics(run.font, nullptr);
        font.underline_position = pango_font_metrics_get_underline_position(metrics) / double(PANGO_SCALE);
        font.underline_thickness = pango_font_metrics_get_underline_thickness(metrics) / double(PANGO_SCALE);
        pango_font_metrics_unref(metrics);
        font.underline_known = true;
      }
      underlines.push_back({x + run.x, y + run.baseline - font.underline_position, run.width, font.underline_thickness});
    }
    // (held here, so that the writes below are not taken for changes to them)
    const size_t glyph_count = glyphs_of.used.size();
    const double* const widths = glyphs_of.face->widths.data();
    const ShapedGlyph* const run_end = shape.glyphs.data() + run.first + run.count;
    for (const ShapedGlyph* it = shape.glyphs.data() + run.first; it != run_end; ++it) {
      const ShapedGlyph g = *it;
      if (g.glyph >= glyph_count) continue;
      if (!glyphs_of.used[g.glyph]) {
        glyphs_of.used[g.glyph] = true;
        glyphs_of.glyphs.push_back(g.glyph);
      }
      // The text a glyph stands for, for copying and searching.
      if (g.text_length > 0 && !glyphs_of.mapped[g.glyph]) {
        std::string hex;
        append_utf16_hex(hex, std::string_view(shape.text + g.text_start, static_cast<size_t>(g.text_length)));
        glyphs_of.unicode.emplace_back(g.glyph, std::move(hex));
        glyphs_of.mapped[g.glyph] = true;
      }
      const double px = x + g.x, py = y + g.y;
      const double shift = px - pen_x;
      if (!open || py != pen_y || !(std::abs(shift) < 50)) {
        flush_hex();
        if (open) ops_ += in_string ? std::string_view(">]TJ\n") : std::string_view("]TJ\n");
        if (font.xx == font.yy && font.yx == 0 && font.xy == 0) {
          ops_ += "1 0 0 -1 ";
        } else {
          Number(font.xx / font.yy, 6);
          Number(font.yx / font.yy, 6);
          Number(-font.xy / font.yy, 6);
          ops_ += "-1 ";
        }
        Number(px);
        Number(py);
        ops_ += "Tm[";
        open = true;
        in_string = false;
        pen_x = px;
      } else if (std::abs(shift / advance_scale) >= 0.5) {
        // TJ's numbers move back by thousandths of the em; a smaller slip than half of one is
        // carried to the next glyph rather than written.
        flush_hex();
        if (in_string) ops_ += '>';
        append_number(ops_, -shift / advance_scale, 1);
        in_string = false;
        pen_x = px;
      }
      if (!in_string) {
        flush_hex();
        ops_ += '<';
      }
      in_string = true;
      if (hex_size + 4 > sizeof hex) flush_hex();
      hex[hex_size] = kHex[(g.glyph >> 12) & 0xF];
      hex[hex_size + 1] = kHex[(g.glyph >> 8) & 0xF];
      hex[hex_size + 2] = kHex[(g.glyph >> 4) & 0xF];
      hex[hex_size + 3] = kHex[g.glyph & 0xF];
      hex_size += 4;
      const double width = widths[g.glyph];
      pen_x += (std::isnan(width) ? glyphs_of.Width1000(g.glyph) : width) * advance_scale;
      pen_y = py;
    }
  }
  flush_hex();
  if (open) ops_ += in_string ? std::string_view(">]TJ\n") : std::string_view("]TJ\n");
  ops_ += "ET\n";
  for (const Underline& u : underlines) Rectangle(u.x, u.y, u.w, u.h);
  if (!underlines.empty()) Fill();
}

}  // namespace orvo::report::pdf
