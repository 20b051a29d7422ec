// platform/report/graphics.cpp — the font table and text measurement.
#include "platform/report/graphics.h"

#include <algorithm>
#include <cctype>

#include "platform/report/internal/canvas.h"

namespace orvo::report {
namespace {

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The families the forms name and the installed family that takes each one's place. The three
// Liberation families have the metrics of the fonts they replace, so texts measure as designed.
struct FontEntry {
  std::string_view windows;
  std::string_view installed;
};
constexpr FontEntry kFontTable[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Consolas", "DejaVu Sans Mono"},
    {"Lucida Console", "DejaVu Sans Mono"},
    {"Georgia", "DejaVu Serif"},
};
constexpr std::string_view kOtherFonts = "DejaVu Sans";

}  // namespace

std::string MapFontFamily(std::string_view name) {
  for (const auto& e : kFontTable)
    if (same_name(name, e.windows)) return std::string(e.installed);
  return std::string(kOtherFonts);
}

double TextWidth(const Font& font, std::string_view text) {
  return TextLayout(font, text, 0, Alignment::Left, true).Width();
}

double TextHeight(const Font& font, std::string_view text, double width) {
  return TextLayout(font, text, width, Alignment::Left, false).Height();
}

double ShrinkFontToFit(Font& font, std::string_view text, double width, double min_size) {
  const double floor = std::max(min_size, 1.0);
  while (font.Size > floor && TextWidth(font, text) > width) font.Size = std::max(font.Size - 1, floor);
  return font.Size;
}

bool ShrinkFontToHeight(Font& font, std::string_view text, double width, double height, double min_size) {
  double altura = TextHeight(font, text, width);
  while (font.Size > min_size && altura > height) {
    font.Size = std::max(font.Size - 0.5, min_size);
    altura = TextHeight(font, text, width);
  }
  return altura <= height;
}

LinesInBox CountLinesInBox(const Font& font, std::string_view text, double width, double height) {
  const double linha = TextHeight(font, "X", 0);
  return {static_cast<int>(TextHeight(font, text, width) / linha + 0.5), static_cast<int>(height / linha)};
}

}  // namespace orvo::report
