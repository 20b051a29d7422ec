// platform/report/report_test_support.h — what the report tests share: a font set limited to
// the fonts the engine maps to (so layout does not depend on the machine's fonts), external
// tools (poppler, zbar) and page pixels.
#pragma once
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "tests/support/test_support.h"

namespace orvo::report::testing {

// A fontconfig configuration listing only Liberation and the DejaVu core fonts, set before the
// first text is laid out (fontconfig reads FONTCONFIG_FILE once).
inline const std::filesystem::path& TestFontsDir() {
  static const orvo::testing::TempDir dir;
  return dir.path();
}

inline bool UseTestFonts() {
  namespace fs = std::filesystem;
  const fs::path fonts = TestFontsDir() / "fonts";
  fs::create_directories(fonts);
  const char* files[] = {
      "liberation2/LiberationSans-Regular.ttf",  "liberation2/LiberationSans-Bold.ttf",
      "liberation2/LiberationSans-Italic.ttf",   "liberation2/LiberationSans-BoldItalic.ttf",
      "liberation2/LiberationSerif-Regular.ttf", "liberation2/LiberationSerif-Bold.ttf",
      "liberation2/LiberationSerif-Italic.ttf",  "liberation2/LiberationSerif-BoldItalic.ttf",
      "liberation2/LiberationMono-Regular.ttf",  "liberation2/LiberationMono-Bold.ttf",
      "liberation2/LiberationMono-Italic.ttf",   "liberation2/LiberationMono-BoldItalic.ttf",
      "dejavu/DejaVuSans.ttf",                   "dejavu/DejaVuSans-Bold.ttf",
      "dejavu/DejaVuSansMono.ttf",               "dejavu/DejaVuSansMono-Bold.ttf",
      "dejavu/DejaVuSerif.ttf",                  "dejavu/DejaVuSerif-Bold.ttf",
  };
  for (const char* f : files) {
    const fs::path target = fs::path("/usr/share/fonts/truetype") / f;
    std::error_code ec;
    fs::create_symlink(target, fonts / target.filename(), ec);
  }
  const fs::path conf = TestFontsDir() / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                      << "  <dir>" << fonts.string() << "</dir>\n"
                      << "  <cachedir>" << (TestFontsDir() / "cache").string() << "</cachedir>\n"
                      << "</fontconfig>\n";
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  return true;
}

inline const bool kTestFontsInUse = UseTestFonts();

struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs a shell command built by the test from its own temporary paths; stdout only.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return result;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) result.output.append(buf.data(), n);
  result.status = pclose(pipe.release());
  return result;
}

// The text of one page (1-based) of a PDF file, laid out as on the page.
inline std::string PageText(const std::filesystem::path& pdf, int page) {
  return RunCommand("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
             pdf.string() + "' -")
      .output;
}

// pdfinfo's report of a PDF file.
inline std::string PdfInfo(const std::filesystem::path& pdf) { return RunCommand("pdfinfo '" + pdf.string() + "'").output; }

// The value of a "Field:   value" line of pdfinfo's output.
inline std::string InfoField(const std::string& output, const std::string& field) {
  const std::string info = "\n" + output;
  const size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) return "";
  const size_t start = info.find_first_not_of(' ', at + field.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

// The box of a word in pdftotext's -bbox-layout output: xMin, yMin, xMax, yMax in points.
inline bool WordBox(const std::string& xml, const std::string& word, double box[4]) {
  const size_t end = xml.find("\">" + word + "</word>");
  if (end == std::string::npos) return false;
  size_t at = xml.rfind("<word ", end);
  for (const char* name : {"xMin=\"", "yMin=\"", "xMax=\"", "yMax=\""}) {
    at = xml.find(name, at);
    if (at == std::string::npos || at > end) return false;
    at += std::string_view(name).size();
    *box++ = std::stod(xml.substr(at, xml.find('"', at) - at));
  }
  return true;
}

// Pixels of two pictures of one size whose colour differs clearly (by more than 48 in a
// channel): small rendering differences (anti-aliasing of edges) are not counted, a moved or
// missing element changes far more pixels.
inline size_t DifferingPixels(const Bitmap& actual, const Bitmap& expected) {
  size_t differing = 0;
  for (size_t i = 0; i < actual.Pixels().size() && i < expected.Pixels().size(); ++i) {
    const uint32_t a = actual.Pixels()[i], e = expected.Pixels()[i];
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF)) > 48) {
        ++differing;
        break;
      }
  }
  return differing;
}

// An RGB JPEG of one colour, written with libjpeg.
inline std::string MakeJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

// A PNG of w x h pixels written by cairo: transparent, or of one opaque colour (r, g, b from 0
// to 1) when `opaque`.
inline std::string MakePng(int w, int h, bool opaque = false, double r = 0, double g = 0, double b = 0) {
  cairo_surface_t* surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
  if (opaque) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  std::string png;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

// Colour of a pixel of a PNG picture as $00BBGGRR.
inline uint32_t PixelAt(const Bitmap& png, int x, int y) {
  const uint32_t argb = png.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(png.Width()) + static_cast<size_t>(x)];
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

}  // namespace orvo::report::testing
