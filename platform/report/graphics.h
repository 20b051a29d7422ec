// platform/report/graphics.h — the drawing vocabulary of report forms: units, colours, fonts,
// text measurement.
//
// Geometry is in report units of 96 to the inch (an A4 page is 794 by 1123 units); paper sizes
// and margins are in millimetres; font sizes are in points.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvo::report {

inline constexpr double kUnitsPerInch = 96.0;
inline constexpr double MmToUnits(double mm) { return mm / 25.4 * kUnitsPerInch; }
inline constexpr double UnitsToPoints(double units) { return units * 72.0 / kUnitsPerInch; }

// Colours as the forms write them: $00BBGGRR (blue in the high byte), so a design value such as
// $00E5E5E5 is written 0xE5E5E5. clNone means transparent.
using TColor = uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clNone = 0x1FFFFFFF;

// A font as the forms name it. Windows family names are mapped to metric-compatible fonts
// (`MapFontFamily`).
struct Font {
  std::string Name = "Arial";
  double Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clBlack;
};

enum class Alignment { Left, Right, Center, Justify };
// Stroke patterns of lines and frames (Dot: the cutting line of detachable stubs).
enum class PenStyle { Solid, Dot, Dash, Clear };
enum class VerticalAlignment { Top, Center, Bottom };

// A failure of the report engine (layout or output).
class EReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The installed family that stands for a family a form names: Liberation Sans, Serif and Mono
// for Arial, Times New Roman and Courier New (same metrics); DejaVu for every other name.
std::string MapFontFamily(std::string_view name);

// Width in units of the text on one line (line breaks are drawn as characters).
double TextWidth(const Font& font, std::string_view text);

// Height in units of the text wrapped at word boundaries into `width` units (line breaks kept);
// `width` 0 or less means no wrapping.
double TextHeight(const Font& font, std::string_view text, double width);

// Lowers `font.Size` one point at a time until the one-line text fits `width`, never below
// `min_size` (nor below 1 point). Returns the size kept.
double ShrinkFontToFit(Font& font, std::string_view text, double width, double min_size);

// Lowers `font.Size` half a point at a time until `text`, wrapped into `width`, is no taller than
// `height`, never below `min_size`. Returns whether the text fits at the size kept.
bool ShrinkFontToHeight(Font& font, std::string_view text, double width, double height, double min_size);

// The lines `text` takes wrapped into `width` at `font`, and the lines of that font `height` holds:
// what a form names when it refuses a text too long for its box.
struct LinesInBox {
  int printed;
  int room;
};
LinesInBox CountLinesInBox(const Font& font, std::string_view text, double width, double height);

}  // namespace orvo::report
