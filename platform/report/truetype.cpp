// platform/report/truetype.cpp — reading a TrueType font's tables and writing a subset of it.
#include "platform/report/internal/truetype.h"

#include <algorithm>

#include "platform/report/graphics.h"

namespace orvo::report::truetype {
namespace {

[[noreturn]] void bad_font(const char* why) { throw EReportError(std::string("Fonte TrueType ilegível: ") + why); }

uint16_t u16(std::string_view b, size_t at) {
  if (at + 2 > b.size()) bad_font("tabela cortada");
  return static_cast<uint16_t>((static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]));
}
int16_t i16(std::string_view b, size_t at) { return static_cast<int16_t>(u16(b, at)); }
uint32_t u32(std::string_view b, size_t at) { return (static_cast<uint32_t>(u16(b, at)) << 16) | u16(b, at + 2); }

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}
void set16(std::string& out, size_t at, uint32_t v) {
  out[at] = static_cast<char>((v >> 8) & 0xFF);
  out[at + 1] = static_cast<char>(v & 0xFF);
}
void set32(std::string& out, size_t at, uint32_t v) {
  set16(out, at, v >> 16);
  set16(out, at + 2, v & 0xFFFF);
}

uint32_t checksum(std::string_view data) {
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 4 <= data.size(); i += 4)
    sum += (static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(data[i + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(data[i + 2])) << 8) | static_cast<uint8_t>(data[i + 3]);
  uint32_t last = 0;
  for (int shift = 24; i < data.size(); ++i, shift -= 8) last |= static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << shift;
  return sum + last;
}

// A name record's text: UTF-16BE (Windows and Unicode platforms) or one byte a character (Mac),
// kept only where it is plain ASCII, as a PDF name wants it.
std::string name_text(std::string_view raw, bool wide) {
  std::string s;
  for (size_t i = 0; i < raw.size(); i += wide ? 2 : 1) {
    const unsigned c = wide ? (i + 1 < raw.size() ? (static_cast<uint8_t>(raw[i]) << 8) | static_cast<uint8_t>(raw[i + 1]) : 0)
                            : static_cast<uint8_t>(raw[i]);
    if (c > 32 && c < 127 && c != '/' && c != '(' && c != ')' && c != '<' && c != '>' && c != '[' && c != ']' &&
        c != '{' && c != '}' && c != '%' && c != '#')
      s += static_cast<char>(c);
  }
  return s;
}

}  // namespace

FontFile::FontFile(std::string_view bytes) : bytes_(bytes) {
  if (bytes.size() < 12) bad_font("arquivo curto");
  const uint32_t version = u32(bytes, 0);
  if (version != 0x00010000 && version != 0x74727565 /* 'true' */) bad_font("não é uma fonte TrueType simples");
  const int tables = u16(bytes, 4);
  Table name, post, os2;
  for (int i = 0; i < tables; ++i) {
    const size_t at = 12 + static_cast<size_t>(i) * 16;
    const std::string_view tag = bytes.substr(std::min(at, bytes.size()), 4);
    Table t{u32(bytes, at + 8), u32(bytes, at + 12), true};
    if (static_cast<uint64_t>(t.offset) + t.length > bytes.size()) bad_font("tabela fora do arquivo");
    const std::pair<std::string_view, Table*> known[] = {
        {"head", &head_}, {"hhea", &hhea_}, {"maxp", &maxp_}, {"hmtx", &hmtx_}, {"loca", &loca_}, {"glyf", &glyf_},
        {"cvt ", &cvt_},  {"fpgm", &fpgm_}, {"prep", &prep_}, {"name", &name}, {"post", &post},  {"OS/2", &os2}};
    for (const auto& [k, slot] : known)
      if (tag == k) *slot = t;
  }
  for (const Table* t : {&head_, &hhea_, &maxp_, &hmtx_, &loca_, &glyf_})
    if (!t->present) bad_font("sem contornos TrueType");
  const std::string_view head = TableBytes(head_), hhea = TableBytes(hhea_);
  units_per_em_ = u16(head, 18);
  if (units_per_em_ == 0) bad_font("unitsPerEm zero");
  for (int i = 0; i < 4; ++i) bbox_[i] = i16(head, 36 + 2 * static_cast<size_t>(i));
  long_offsets_ = i16(head, 50) != 0;
  ascent_ = i16(hhea, 4);
  descent_ = i16(hhea, 6);
  metrics_count_ = u16(hhea, 34);
  glyph_count_ = u16(TableBytes(maxp_), 4);
  if (metrics_count_ == 0 || hmtx_.length < static_cast<uint32_t>(metrics_count_) * 4) bad_font("métricas cortadas");
  if (loca_.length < static_cast<uint32_t>(glyph_count_ + 1) * (long_offsets_ ? 4 : 2)) bad_font("loca cortada");
  cap_height_ = ascent_;
  if (os2.present && os2.length >= 90 && u16(TableBytes(os2), 0) >= 2) cap_height_ = i16(TableBytes(os2), 88);
  if (post.present && post.length >= 8) italic_angle_ = static_cast<int32_t>(u32(TableBytes(post), 4)) / 65536.0;
  if (name.present) {
    const std::string_view n = TableBytes(name);
    const int count = u16(n, 2);
    const size_t strings = u16(n, 4);
    for (int i = 0; i < count && postscript_name_.empty(); ++i) {
      const size_t r = 6 + static_cast<size_t>(i) * 12;
      if (u16(n, r + 6) != 6) continue;
      const int platform = u16(n, r);
      const size_t length = u16(n, r + 8), offset = u16(n, r + 10);
      if (strings + offset + length > n.size()) continue;
      postscript_name_ = name_text(n.substr(strings + offset, length), platform != 1);
    }
  }
}

int FontFile::Advance(uint32_t glyph) const {
  const uint32_t i = std::min<uint32_t>(glyph, static_cast<uint32_t>(metrics_count_ - 1));
  return u16(TableBytes(hmtx_), i * 4);
}

std::string_view FontFile::GlyphBytes(uint32_t glyph) const {
  if (glyph >= static_cast<uint32_t>(glyph_count_)) return {};
  const std::string_view loca = TableBytes(loca_);
  const uint32_t start = long_offsets_ ? u32(loca, glyph * 4) : u16(loca, glyph * 2) * 2u;
  const uint32_t end = long_offsets_ ? u32(loca, glyph * 4 + 4) : u16(loca, glyph * 2 + 2) * 2u;
  if (end < start || end > glyf_.length) bad_font("glifo fora da tabela");
  return TableBytes(glyf_).substr(start, end - start);
}

std::string FontFile::Subset(const std::vector<uint32_t>& wanted) const {
  // The glyphs kept: those asked for, glyph 0 and, repeatedly, the parts of composite glyphs.
  std::vector<uint32_t> keep{0};
  for (uint32_t g : wanted)
    if (g < static_cast<uint32_t>(glyph_count_)) keep.push_back(g);
  std::vector<bool> kept(static_cast<size_t>(glyph_count_), false);
  for (size_t i = 0; i < keep.size(); ++i) {
    const uint32_t g = keep[i];
    if (kept[g]) continue;
    kept[g] = true;
    const std::string_view data = GlyphBytes(g);
    if (data.size() < 10 || i16(data, 0) >= 0) continue;
    for (size_t at = 10;;) {
      const uint16_t flags = u16(data, at);
      const uint16_t part = u16(data, at + 2);
      if (part < glyph_count_ && !kept[part]) keep.push_back(part);
      at += 4 + ((flags & 0x1) ? 4 : 2);
      if (flags & 0x8) at += 2;
      else if (flags & 0x40) at += 4;
      else if (flags & 0x80) at += 8;
      if (!(flags & 0x20)) break;
    }
  }
  uint32_t count = 1;
  for (uint32_t g = 0; g < static_cast<uint32_t>(glyph_count_); ++g)
    if (kept[g]) count = g + 1;

  std::string glyf, loca;
  loca.reserve((count + 1) * 4);
  for (uint32_t g = 0; g < count; ++g) {
    put32(loca, static_cast<uint32_t>(glyf.size()));
    if (!kept[g]) continue;
    glyf += GlyphBytes(g);
    while (glyf.size() % 4) glyf += '\0';
  }
  put32(loca, static_cast<uint32_t>(glyf.size()));

  std::string head(TableBytes(head_));
  set32(head, 8, 0);   // checkSumAdjustment: not kept up
  set16(head, 50, 1);  // long offsets in loca
  std::string hhea(TableBytes(hhea_));
  const uint32_t metrics = std::min<uint32_t>(count, static_cast<uint32_t>(metrics_count_));
  set16(hhea, 34, metrics);
  std::string maxp(TableBytes(maxp_));
  set16(maxp, 4, count);
  std::string hmtx(TableBytes(hmtx_).substr(0, metrics * 4));
  const std::string_view side = TableBytes(hmtx_).substr(static_cast<size_t>(metrics_count_) * 4);
  for (uint32_t g = metrics; g < count; ++g) put16(hmtx, (g - metrics) * 2 + 2 <= side.size() ? u16(side, (g - metrics) * 2) : 0);
  // A character map with no character in it: glyphs are reached by number.
  std::string cmap;
  for (uint32_t v : {0u, 1u, 3u, 1u}) put16(cmap, v);
  put32(cmap, 12);
  for (uint32_t v : {4u, 24u, 0u, 2u, 2u, 0u, 0u, 0xFFFFu, 0u, 0xFFFFu, 1u, 0u}) put16(cmap, v);

  struct Out {
    const char* tag;
    std::string_view data;
  };
  std::vector<Out> tables;  // in the order of their tags
  tables.push_back({"cmap", cmap});
  if (cvt_.present) tables.push_back({"cvt ", TableBytes(cvt_)});
  if (fpgm_.present) tables.push_back({"fpgm", TableBytes(fpgm_)});
  tables.push_back({"glyf", glyf});
  tables.push_back({"head", head});
  tables.push_back({"hhea", hhea});
  tables.push_back({"hmtx", hmtx});
  tables.push_back({"loca", loca});
  tables.push_back({"maxp", maxp});
  if (prep_.present) tables.push_back({"prep", TableBytes(prep_)});
  std::sort(tables.begin(), tables.end(), [](const Out& a, const Out& b) { return std::string_view(a.tag) < std::string_view(b.tag); });

  std::string out;
  const uint32_t n = static_cast<uint32_t>(tables.size());
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log2;
  }
  put32(out, 0x00010000);
  put16(out, n);
  put16(out, power * 16);
  put16(out, log2);
  put16(out, n * 16 - power * 16);
  uint32_t offset = 12 + n * 16;
  for (const Out& t : tables) {
    out.append(t.tag, 4);
    put32(out, checksum(t.data));
    put32(out, offset);
    put32(out, static_cast<uint32_t>(t.data.size()));
    offset += (static_cast<uint32_t>(t.data.size()) + 3) & ~3u;
  }
  for (const Out& t : tables) {
    out += t.data;
    while (out.size() % 4) out += '\0';
  }
  return out;
}

}  // namespace orvo::report::truetype
