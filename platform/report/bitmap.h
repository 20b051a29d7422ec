// platform/report/bitmap.h — pictures of the forms (logos, watermarks, QR pictures), decoded
// from PNG, JPEG or BMP bytes. The format is recognised from the data, never from a file name.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::report {

// Picture data that cannot be read (unknown format, damaged or truncated bytes, absurd size).
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decoded pixels, one 32-bit premultiplied ARGB value a pixel, rows top to bottom. One pixel is
// one report unit when a picture is shown at its own size.
class Bitmap {
 public:
  Bitmap(int width, int height, std::vector<uint32_t> pixels);

  // Raises EInvalidGraphic for data that is no readable PNG, JPEG or BMP picture.
  static std::shared_ptr<const Bitmap> FromBytes(std::string_view bytes);
  // Raises EInvalidGraphic for an unreadable picture and for a file that cannot be read.
  static std::shared_ptr<const Bitmap> FromFile(const std::filesystem::path& file);

  // The picture as a baseline JPEG of the quality given (1 to 100), transparency over white.
  std::string ToJpeg(int quality) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  // Distinct for every decoded picture: a PDF embeds a picture once however often it is drawn.
  uint64_t Id() const { return id_; }
  const std::string& IdText() const { return id_text_; }

 private:
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
  uint64_t id_;
  std::string id_text_;
};

}  // namespace orvo::report
