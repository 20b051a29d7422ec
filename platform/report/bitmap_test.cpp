// platform/report/bitmap_test.cpp — pictures recognised by their bytes; damaged data is an error.
#include "platform/report/bitmap.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <new>
#include <string>

#include "platform/report/report.h"
#include "platform/report/document.h"
#include "platform/report/report_test_support.h"

namespace orvo::report {
namespace {

using testing::MakeJpeg;
using testing::MakePng;
using testing::PixelAt;

void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, v & 0xFFFF);
  put16(s, at + 2, v >> 16);
}

// A BMP with a 40-byte header: 24-bit pixels, or 8-bit with a palette of `palette` colours.
std::string MakeBmp(int w, int h, int bpp, const std::vector<uint32_t>& palette, const std::string& rows) {
  const size_t pixel_offset = 54 + palette.size() * 4;
  std::string s(pixel_offset, '\0');
  s[0] = 'B';
  s[1] = 'M';
  put32(s, 2, static_cast<uint32_t>(pixel_offset + rows.size()));
  put32(s, 10, static_cast<uint32_t>(pixel_offset));
  put32(s, 14, 40);
  put32(s, 18, static_cast<uint32_t>(w));
  put32(s, 22, static_cast<uint32_t>(h));
  put16(s, 26, 1);
  put16(s, 28, static_cast<uint32_t>(bpp));
  put32(s, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) put32(s, 54 + i * 4, palette[i]);
  return s + rows;
}

// 2 x 2 pixels, bottom row first, rows padded to 4 bytes: blue, green / red, white.
std::string Bmp24() {
  std::string rows = std::string("\xFF\x00\x00\x00\xFF\x00", 6) + std::string(2, '\0') +  // bottom: blue, green
                     std::string("\x00\x00\xFF\xFF\xFF\xFF", 6) + std::string(2, '\0');   // top: red, white
  return MakeBmp(2, 2, 24, {}, rows);
}

std::string PngPage() {
  Report report;
  report.PageSetup.PaperSize = PaperSize::Custom;
  report.PageSetup.PaperWidth = 10;
  report.PageSetup.PaperHeight = 5;
  return report.Prepare().PageToPng(0, 96);
}

TEST(Bitmap, ReadsEachFormatByItsBytes) {
  const auto png = Bitmap::FromBytes(PngPage());
  EXPECT_EQ(png->Width(), 38);
  EXPECT_EQ(png->Height(), 19);
  EXPECT_EQ(PixelAt(*png, 3, 3), clWhite);

  const auto jpeg = Bitmap::FromBytes(MakeJpeg(16, 8, 200, 20, 20));
  EXPECT_EQ(jpeg->Width(), 16);
  EXPECT_EQ(jpeg->Height(), 8);
  const uint32_t c = PixelAt(*jpeg, 5, 5);
  EXPECT_NEAR(c & 0xFF, 200, 3);  // red
  EXPECT_NEAR((c >> 16) & 0xFF, 20, 3);

  const auto bmp = Bitmap::FromBytes(Bmp24());
  EXPECT_EQ(PixelAt(*bmp, 0, 0), clRed);
  EXPECT_EQ(PixelAt(*bmp, 1, 0), clWhite);
  EXPECT_EQ(PixelAt(*bmp, 0, 1), 0xFF0000u);  // blue
  EXPECT_EQ(PixelAt(*bmp, 1, 1), 0x00FF00u);  // green

  // 8-bit palette: indexes 1 and 0 on one row of 3 pixels (padded to 4 bytes).
  const auto pal = Bitmap::FromBytes(MakeBmp(3, 1, 8, {0x000000FF, 0x0000FF00}, std::string("\x01\x00\x01\x00", 4)));
  EXPECT_EQ(PixelAt(*pal, 0, 0), 0x00FF00u);
  EXPECT_EQ(PixelAt(*pal, 1, 0), 0xFF0000u);
}

// Every damaged picture gives EInvalidGraphic; none may crash or read outside its bytes (this
// test also runs under the address sanitizer in `make check-asan`).
TEST(Bitmap, DamagedDataIsAnError) {
  const std::string png = PngPage(), jpeg = MakeJpeg(64, 64, 10, 10, 10), bmp = Bmp24();
  std::string huge_bmp = bmp;
  put32(huge_bmp, 18, 100000);
  put32(huge_bmp, 22, 100000);
  std::string short_pixels = bmp.substr(0, bmp.size() - 3);
  std::string rle_bmp = bmp;
  put32(rle_bmp, 30, 1);
  std::string jpeg_garbage = jpeg;
  for (size_t i = 20; i < jpeg_garbage.size(); i += 7) jpeg_garbage[i] = '\xFF';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "isto não é uma imagem"},
      {"png header only", png.substr(0, 8)},
      {"png cut in half", png.substr(0, png.size() / 2)},
      {"jpeg header only", jpeg.substr(0, 3)},
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg overwritten", jpeg_garbage},
      {"bmp header only", bmp.substr(0, 20)},
      {"bmp huge size", huge_bmp},
      {"bmp pixels missing", short_pixels},
      {"bmp compressed", rle_bmp},
  };
  for (const auto& c : cases) EXPECT_THROW(Bitmap::FromBytes(c.bytes), EInvalidGraphic) << c.name;
}

TEST(Bitmap, UnreadableFileIsAnError) {
  orvo::testing::TempDir dir;
  EXPECT_THROW(Bitmap::FromFile(dir / "missing.png"), EInvalidGraphic);
  orvo::testing::WriteFileBytes(dir / "logo.bmp", Bmp24());
  EXPECT_EQ(Bitmap::FromFile(dir / "logo.bmp")->Width(), 2);
}

// The address space of this process in bytes, as the kernel counts it against RLIMIT_AS.
size_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  return 0;
}

// The bytes the allocator has handed out and not yet got back.
size_t BytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Decodes a PNG while the address space leaves room for the decoded surface but not for the pixel
// buffer copied from it, so the decoding fails for lack of memory. Exit status: 0 when the surface
// was let go afterwards, 1 when its memory stayed taken, 2 when the decoding did not fail, 3 when it
// failed otherwise.
int DecodeWithoutRoomForThePixels(const std::string& png, size_t surface_bytes) {
  Bitmap::FromBytes(MakePng(4, 4));  // the libraries' one-time set-up, outside the limit
  const size_t in_use = BytesInUse();
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = AddressSpace() + surface_bytes * 3 / 2;
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
  try {
    Bitmap::FromBytes(png);
    return 2;
  } catch (const std::bad_alloc&) {
  } catch (...) {
    return 3;
  }
  return BytesInUse() < in_use + surface_bytes / 2 ? 0 : 1;
}

// A picture whose pixels cannot be allocated leaves no decoded surface behind.
TEST(Bitmap, LackOfMemoryLeavesNothingBehind) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator takes its memory up front, outside the address-space limit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int kSide = 2000;
  const std::string png = MakePng(kSide, kSide);
  EXPECT_EXIT(std::exit(DecodeWithoutRoomForThePixels(png, size_t{kSide} * kSide * 4)), ::testing::ExitedWithCode(0),
              "");
}

}  // namespace
}  // namespace orvo::report

namespace orvo::report {
namespace {

// A JPEG written from a picture reads back at its size and colours (within the loss of the
// compression), transparency laid over white.
TEST(Bitmap, WritesJpeg) {
  const uint32_t azul = 0xFF2040C0u, transparente = 0x00000000u;
  // The upper half transparent, the lower blue: each a whole row of 16-pixel blocks.
  std::vector<uint32_t> pixels(48 * 32, azul);
  for (size_t i = 0; i < 48 * 16; ++i) pixels[i] = transparente;
  const Bitmap original(48, 32, pixels);
  const auto lida = Bitmap::FromBytes(original.ToJpeg(100));
  ASSERT_EQ(lida->Width(), 48);
  ASSERT_EQ(lida->Height(), 32);
  auto perto = [](uint32_t a, uint32_t b) {
    for (int s : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 12) return false;
    return true;
  };
  EXPECT_TRUE(perto(lida->Pixels()[24 * 48 + 20], azul));
  EXPECT_TRUE(perto(lida->Pixels()[4 * 48 + 20], 0xFFFFFFFFu));
}

}  // namespace
}  // namespace orvo::report
