// platform/barcode/barcode_test.cpp
#include "platform/barcode/barcode.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>

namespace orvo::barcode {
namespace {

const char kChave[] = "35240112345678000190550010000012341000012348";  // 44 digits

// The module count tells which sets zint used: a 44-digit key in subset C is 22 symbol
// characters (start + 22 + check = 24 characters of 11 modules, stop of 13).
TEST(Encode, AccessKeyUsesSubsetC) {
  for (Symbology s : {Symbology::Code128C, Symbology::Code128}) {
    Symbol sym = Encode(s, kChave);
    EXPECT_EQ(sym.Columns, 24 * 11 + 13) << static_cast<int>(s);
    EXPECT_EQ(sym.Rows, 1);
    EXPECT_TRUE(sym.Linear);
    EXPECT_TRUE(sym.IsDark(0, 0)) << "a Code 128 symbol starts with a bar";
  }
}

// Digit-pair symbologies draw nothing for data they cannot carry, rather than a wrong code.
TEST(Encode, DigitPairSymbologiesRejectOtherData) {
  struct {
    Symbology s;
    const char* data;
    bool drawn;
  } cases[] = {
      {Symbology::Interleaved2of5, "1234", true},
      {Symbology::Interleaved2of5, "123", false},
      {Symbology::Interleaved2of5, "12a4", false},
      {Symbology::Interleaved2of5, "", false},
      {Symbology::Code128C, "123", false},
      {Symbology::Code128C, "12 34", false},
      {Symbology::Code128, "ABC 123", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!Encode(c.s, c.data).Empty(), c.drawn) << c.data;
}

// Interleaved 2 of 5 with wide bars three modules wide: 9 modules per digit, 4 for the start
// pattern and 5 for the stop pattern; the bank slip's 44 digits make 405 modules.
TEST(Encode, Interleaved2of5Width) {
  EXPECT_EQ(Encode(Symbology::Interleaved2of5, std::string(44, '7')).Columns, 44 * 9 + 9);
}

// Interleaved 2 of 5 is drawn without the encoder: its modules are the encoder's, one by one, for
// slip bar codes and for every pair of digits.
TEST(Encode, Interleaved2of5IsTheEncodersGrid) {
  // (every pair in four runs: the encoder takes at most 90 digits, as Encode does)
  std::string pares[4];
  for (int i = 0; i < 100; ++i) pares[i / 25] += std::to_string(i / 10) + std::to_string(i % 10);
  for (const std::string& dados : {std::string(kChave), std::string("00190000090123456789012345678901234567890117"),
                                  std::string("23793381286000000000300000000400584000000000"), std::string("00"),
                                  std::string("90"), pares[0], pares[1], pares[2], pares[3], std::string(90, '9')}) {
    const Symbol nosso = Encode(Symbology::Interleaved2of5, dados);
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
    ASSERT_NE(z, nullptr);
    z->symbology = BARCODE_C25INTER;
    z->input_mode = DATA_MODE;
    ASSERT_LT(ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(dados.data()), static_cast<int>(dados.size())),
              ZINT_ERROR)
        << dados << ": " << z->errtxt;
    ASSERT_EQ(nosso.Columns, z->width) << dados;
    EXPECT_EQ(nosso.Rows, 1);
    EXPECT_TRUE(nosso.Linear);
    ASSERT_EQ(nosso.RowHeights.size(), 1u);
    for (int c = 0; c < z->width; ++c)
      ASSERT_EQ(nosso.IsDark(0, c), ((z->encoded_data[0][c >> 3] >> (c & 7)) & 1) != 0) << dados << ", module " << c;
  }
  EXPECT_THROW(Encode(Symbology::Interleaved2of5, std::string(92, '1')), EBarcodeError);
}

TEST(Encode, QrCodeIsSquareAndIgnoresByteOrderMark) {
  const std::string url = "https://www.example.gov.br/nfce/qrcode?p=123|2|1|1|ABC&x=1";
  Symbol sym = Encode(Symbology::QRCode, url);
  ASSERT_FALSE(sym.Empty());
  EXPECT_FALSE(sym.Linear);
  EXPECT_EQ(sym.Rows, sym.Columns);
  EXPECT_DOUBLE_EQ(sym.TotalHeight(), sym.Rows);
  Symbol with_bom = Encode(Symbology::QRCode, "\xEF\xBB\xBF" + url);
  EXPECT_EQ(with_bom.Dark, sym.Dark);
}

TEST(Encode, Pdf417HasTallerRows) {
  Symbol sym = Encode(Symbology::PDF417, "Documento auxiliar 12345");
  ASSERT_FALSE(sym.Empty());
  EXPECT_GT(sym.Rows, 1);
  EXPECT_GT(sym.TotalHeight(), sym.Rows);
}

// Accented text is carried as Latin-1 characters (an extended character costs one shift
// character more), not as the two bytes of its UTF-8 form; text outside Latin-1 cannot be carried.
TEST(Encode, Code128TextIsLatin1) {
  EXPECT_EQ(Encode(Symbology::Code128, "S\xC3\xA9rie").Columns, Encode(Symbology::Code128, "Serie").Columns + 11);
  EXPECT_THROW(Encode(Symbology::Code128, "\xE2\x82\xAC"), EBarcodeError);  // the euro sign
}

TEST(Encode, EanChecksItsDigits) {
  EXPECT_EQ(Encode(Symbology::EAN, "7891234567895").Columns, 95);  // EAN-13 with its check digit
  EXPECT_THROW(Encode(Symbology::EAN, "7891234567890"), EBarcodeError);  // wrong check digit
  EXPECT_THROW(Encode(Symbology::EAN, "78912A"), EBarcodeError);
}

}  // namespace
}  // namespace orvo::barcode
