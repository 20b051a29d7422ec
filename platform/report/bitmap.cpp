// platform/report/bitmap.cpp — PNG through cairo, JPEG through libjpeg, BMP read here.
#include "platform/report/bitmap.h"

#include <cairo.h>
// libjpeg's header needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <bit>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/rtl/scope_exit.h"

namespace orvo::report {
namespace {

// Pictures larger than this are refused: a damaged header must not make us allocate gigabytes.
constexpr uint64_t kMaxPixels = 50'000'000;
constexpr uint64_t kMaxSide = 40'000;

std::atomic<uint64_t> next_bitmap_id{1};

void check_size(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    throw EInvalidGraphic("Imagem com dimensões inválidas");
}

uint32_t opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// ---- PNG -------------------------------------------------------------------------------------

struct PngSource {
  std::string_view bytes;
  size_t pos = 0;
};

cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
  auto* src = static_cast<PngSource*>(closure);
  if (src->bytes.size() - src->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, src->bytes.data() + src->pos, length);
  src->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<const Bitmap> decode_png(std::string_view bytes) {
  PngSource src{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read_png, &src);
  // Cairo hands back a surface (an error surface when the data is bad) that is destroyed on every
  // way out, also when the pixel buffer below cannot be allocated.
  rtl::ScopeExit destruir([surface]() noexcept { cairo_surface_destroy(surface); });
  const cairo_status_t status = cairo_surface_status(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (status != CAIRO_STATUS_SUCCESS || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
    throw EInvalidGraphic("Imagem PNG inválida");
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  check_size(static_cast<uint64_t>(w), static_cast<uint64_t>(h));
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(w)], data + static_cast<size_t>(y) * stride,
                static_cast<size_t>(w) * 4);
    if (format == CAIRO_FORMAT_RGB24)
      for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + x] |= 0xFF000000u;
  }
  return std::make_shared<Bitmap>(w, h, std::move(pixels));
}

// ---- JPEG ------------------------------------------------------------------------------------

struct JpegErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

void jpeg_error_exit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings are not printed; data that ends too early counts as damage.
void jpeg_emit_message(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

struct JpegOutput {
  int width = 0;
  int height = 0;
  bool cmyk = false;
  bool adobe_inverted = false;
  std::vector<uint32_t>* pixels = nullptr;
  std::vector<unsigned char>* row = nullptr;
  const char* failure = nullptr;  // set on a size refusal
};

// libjpeg reports hard errors by longjmp: this function holds no object with a destructor, so the
// jump back to its setjmp skips nothing. Returns false with `err.message` or `out.failure` set.
bool decode_jpeg_raw(const unsigned char* data, unsigned long size, JpegOutput& out, JpegErrorManager& err) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_error_exit;
  err.mgr.emit_message = jpeg_emit_message;
  err.message[0] = '\0';
  err.truncated = false;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  const uint64_t w = cinfo.image_width;
  const uint64_t h = cinfo.image_height;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
    out.failure = "Imagem com dimensões inválidas";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  out.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  out.adobe_inverted = cinfo.saw_Adobe_marker;
  if (out.cmyk)
    cinfo.out_color_space = JCS_CMYK;
  else
    cinfo.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.pixels->assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0xFF000000u);
  out.row->assign(static_cast<size_t>(out.width) * 4, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    const size_t y = cinfo.output_scanline;
    JSAMPROW target = out.cmyk ? out.row->data()
                               : reinterpret_cast<JSAMPROW>(&(*out.pixels)[y * static_cast<size_t>(out.width)]);
    jpeg_read_scanlines(&cinfo, &target, 1);
    if (out.cmyk) {
      for (int x = 0; x < out.width; ++x) {
        const unsigned char* p = &(*out.row)[static_cast<size_t>(x) * 4];
        unsigned c = p[0], m = p[1], yy = p[2], k = p[3];
        if (!out.adobe_inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
        (*out.pixels)[y * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
            opaque(c * k / 255, m * k / 255, yy * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Compresses RGB rows into `out` (malloc'd by libjpeg). The same longjmp rule as the decoder:
// no object with a destructor lives here.
bool encode_jpeg_raw(const unsigned char* rgb, int w, int h, int quality, unsigned char** out, unsigned long* size,
                     JpegErrorManager& err) {
  jpeg_compress_struct cinfo;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_error_exit;
  err.mgr.emit_message = jpeg_emit_message;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(w) * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

std::shared_ptr<const Bitmap> decode_jpeg(std::string_view bytes) {
  std::vector<uint32_t> pixels;
  std::vector<unsigned char> row;
  JpegOutput out;
  out.pixels = &pixels;
  out.row = &row;
  JpegErrorManager err;
  const bool ok = decode_jpeg_raw(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<unsigned long>(bytes.size()), out, err);
  if (!ok) {
    if (out.failure) throw EInvalidGraphic(out.failure);
    throw EInvalidGraphic(std::string("Imagem JPEG inválida: ") + err.message);
  }
  if (err.truncated) throw EInvalidGraphic("Imagem JPEG incompleta");
  return std::make_shared<Bitmap>(out.width, out.height, std::move(pixels));
}

// ---- BMP -------------------------------------------------------------------------------------

class BmpReader {
 public:
  explicit BmpReader(std::string_view b) : b_(b) {}
  uint32_t u16(uint64_t at) const { need(at, 2); return byte(at) | byte(at + 1) << 8; }
  uint32_t u32(uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
  int32_t i32(uint64_t at) const { return static_cast<int32_t>(u32(at)); }
  uint32_t byte(uint64_t at) const { need(at, 1); return static_cast<unsigned char>(b_[at]); }
  void need(uint64_t at, uint64_t n) const {
    if (at > b_.size() || n > b_.size() - at) throw EInvalidGraphic("Imagem BMP incompleta");
  }

 private:
  std::string_view b_;
};

// Turns a bit-field value into 0..255.
uint32_t scale_mask(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  return ((value & mask) >> shift) * 255u / max;
}

std::shared_ptr<const Bitmap> decode_bmp(std::string_view bytes) {
  BmpReader r(bytes);
  const uint64_t pixel_offset = r.u32(10);
  const uint64_t header_size = r.u32(14);
  int64_t width = 0, height = 0;
  uint32_t bpp = 0, compression = 0, colors_used = 0, palette_entry = 4;
  if (header_size == 12) {
    width = r.u16(18);
    height = static_cast<int16_t>(r.u16(20));
    bpp = r.u16(24);
    palette_entry = 3;
  } else if (header_size >= 40) {
    width = r.i32(18);
    height = r.i32(22);
    bpp = r.u16(28);
    compression = r.u32(30);
    colors_used = r.u32(46);
  } else {
    throw EInvalidGraphic("Imagem BMP inválida");
  }
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (width <= 0) throw EInvalidGraphic("Imagem com dimensões inválidas");
  check_size(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
  const bool palette = bpp == 1 || bpp == 4 || bpp == 8;
  if (!palette && bpp != 16 && bpp != 24 && bpp != 32) throw EInvalidGraphic("Imagem BMP com cores não suportadas");
  // Uncompressed data, or 16/32-bit data with channel masks; RLE-compressed pictures are refused.
  if (!(compression == 0 || (compression == 3 && (bpp == 16 || bpp == 32))))
    throw EInvalidGraphic("Imagem BMP compactada não suportada");

  uint32_t rmask = 0x7C00, gmask = 0x03E0, bmask = 0x001F;
  if (bpp == 32) rmask = 0x00FF0000, gmask = 0x0000FF00, bmask = 0x000000FF;
  if (compression == 3) {
    rmask = r.u32(54);
    gmask = r.u32(58);
    bmask = r.u32(62);
  }
  std::vector<uint32_t> colors;
  if (palette) {
    const uint64_t count = colors_used ? std::min<uint64_t>(colors_used, 256) : (1u << bpp);
    const uint64_t at = 14 + header_size;
    r.need(at, count * palette_entry);
    for (uint64_t i = 0; i < count; ++i)
      colors.push_back(opaque(r.byte(at + i * palette_entry + 2), r.byte(at + i * palette_entry + 1),
                              r.byte(at + i * palette_entry)));
  }
  const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
  const uint64_t stride = (w * bpp + 31) / 32 * 4;
  r.need(pixel_offset, stride * h);

  std::vector<uint32_t> pixels(w * h);
  for (uint64_t row = 0; row < h; ++row) {
    const uint64_t src = pixel_offset + row * stride;
    const uint64_t y = top_down ? row : h - 1 - row;
    uint32_t* out = &pixels[y * w];
    for (uint64_t x = 0; x < w; ++x) {
      uint32_t px = 0;
      if (palette) {
        const uint64_t bit = x * bpp;
        const uint32_t v = (r.byte(src + bit / 8) >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        px = v < colors.size() ? colors[v] : opaque(0, 0, 0);
      } else if (bpp == 24) {
        px = opaque(r.byte(src + x * 3 + 2), r.byte(src + x * 3 + 1), r.byte(src + x * 3));
      } else {
        const uint32_t v = bpp == 16 ? r.u16(src + x * 2) : r.u32(src + x * 4);
        px = opaque(scale_mask(v, rmask), scale_mask(v, gmask), scale_mask(v, bmask));
      }
      out[x] = px;
    }
  }
  return std::make_shared<Bitmap>(static_cast<int>(w), static_cast<int>(h), std::move(pixels));
}

}  // namespace

Bitmap::Bitmap(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)), id_(next_bitmap_id++),
      id_text_("orvo-bitmap-" + std::to_string(id_)) {
  if (width_ <= 0 || height_ <= 0 ||
      pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
    throw EInvalidGraphic("Imagem com dimensões inválidas");
}

std::string Bitmap::ToJpeg(int quality) const {
  std::vector<unsigned char> rgb(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    // Premultiplied ARGB over white.
    const uint32_t p = pixels_[i];
    const unsigned a = p >> 24;
    for (int c = 0; c < 3; ++c) {
      const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
      rgb[i * 3 + static_cast<size_t>(c)] = static_cast<unsigned char>(std::min(255u, v + (255 - a)));
    }
  }
  unsigned char* out = nullptr;
  unsigned long size = 0;
  JpegErrorManager err;
  const bool ok = encode_jpeg_raw(rgb.data(), width_, height_, std::clamp(quality, 1, 100), &out, &size, err);
  std::string bytes;
  if (out != nullptr) {
    if (ok) bytes.assign(reinterpret_cast<const char*>(out), size);
    std::free(out);
  }
  if (!ok) throw EInvalidGraphic(std::string("Erro ao gerar a imagem JPEG: ") + err.message);
  return bytes;
}

std::shared_ptr<const Bitmap> Bitmap::FromBytes(std::string_view bytes) {
  if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return decode_png(bytes);
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return decode_jpeg(bytes);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "BM") return decode_bmp(bytes);
  throw EInvalidGraphic("Formato de imagem desconhecido");
}

std::shared_ptr<const Bitmap> Bitmap::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EInvalidGraphic("Não foi possível ler a imagem " + file.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EInvalidGraphic("Não foi possível ler a imagem " + file.string());
  return FromBytes(bytes);
}

}  // namespace orvo::report
