#include "foundation/util_bytes.h"

#include <gtest/gtest.h>

#include "foundation/base.h"
#include "platform/rtl/exceptions.h"

using namespace orvo::foundation;
using namespace std::string_literals;

namespace {

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace

// ---- Text and code pages --------------------------------------------------------------

TEST(Utf8ParaTexto, KeepsUtf8AndReadsAnythingElseAsAnsi) {
  EXPECT_EQ(Utf8ParaTexto("\xC3\xA7"), "ç");
  EXPECT_EQ(Utf8ParaTexto("\xE7"), "ç");
  EXPECT_EQ(Utf8ParaAnsi("a\xC3\xA7\xE2\x82\xAC"), "a\xE7\x80");
  EXPECT_EQ(Utf8ParaAnsi("a\xE7"), "a\xE7");
  EXPECT_EQ(DecodificarAnsiOuUtf8("\xC3\xA7", false), "Ã§");
  EXPECT_EQ(DecodificarAnsiOuUtf8("\xC3\xA7", true), "ç");
}

TEST(TextoParaAnsi, MissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(TextoParaAnsi("ação€ő"), "a\xE7\xE3o\x80?");
  EXPECT_EQ(AnsiParaTexto("a\xE7\xE3o\x80"), "ação€");
  EXPECT_EQ(TextoParaUtf8("ação"), "ação");
}

TEST(PaginaDeCodigo, ConvertsInTheSupportedPagesAndStopsAtNul) {
  struct {
    int pagina;
    std::string texto;
    std::string bytes;
  } casos[] = {
      {1252, "ação€", "a\xE7\xE3o\x80"},
      {850, "ação", "a\x87\xC6o"},
      {65001, "ação", "a\xC3\xA7\xC3\xA3o"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoParaPaginaDeCodigo(c.texto, c.pagina), c.bytes) << c.pagina;
    EXPECT_EQ(PaginaDeCodigoParaTexto(c.bytes, c.pagina), c.texto) << c.pagina;
    EXPECT_EQ(TextoParaPaginaDeCodigo(c.texto + "\0resto"s, c.pagina), c.bytes) << c.pagina;
    EXPECT_EQ(PaginaDeCodigoParaTexto(c.bytes + "\0resto"s, c.pagina), c.texto) << c.pagina;
  }
  EXPECT_EQ(TextoParaPaginaDeCodigo("€", 850), "?");
  // Text inside the program stays valid UTF-8 even from malformed bytes.
  EXPECT_EQ(PaginaDeCodigoParaTexto("a\xE7z", 65001), "a\xEF\xBF\xBDz");
}

TEST(PaginaDeCodigo, TrocarPaginaDeCodigoReadsSourceAndWritesDestination) {
  EXPECT_EQ(TrocarPaginaDeCodigo("a\xE7\xE3o", 850, 1252), "a\x87\xC6o");
  EXPECT_EQ(TrocarPaginaDeCodigo("a\x87\xC6o", 65001, 850), "ação");
  EXPECT_EQ(TrocarPaginaDeCodigo("ação", 1252, 65001), "a\xE7\xE3o");
}

TEST(PaginaDeCodigo, OtherCodePagesAreRefused) {
  try {
    TextoParaPaginaDeCodigo("a", 437);
    ADD_FAILURE() << "code page 437 accepted";
  } catch (const EOrvoException& e) {
    EXPECT_STREQ(e.what(), "Página de código não suportada: 437");
  }
  EXPECT_THROW(PaginaDeCodigoParaTexto("a", 0), EOrvoException);
  EXPECT_THROW(TrocarPaginaDeCodigo("a", 1250, 1252), EOrvoException);
  EXPECT_THROW(TrocarPaginaDeCodigo("a", 1252, 28591), EOrvoException);
}

// ---- Hexadecimal ----------------------------------------------------------------------

TEST(Hexa, BytesParaHexaIsUpperCaseWithoutSeparators) {
  EXPECT_EQ(BytesParaHexa("\x0A\xFF\x00\x7F"s), "0AFF007F");
  EXPECT_EQ(BytesParaHexa(""), "");
  EXPECT_EQ(HexaParaBytes(BytesParaHexa(AllBytes())), AllBytes());
}

TEST(Hexa, HexaParaBytesTrimsAndIgnoresAFinalOddDigit) {
  struct {
    const char* texto;
    std::string bytes;
  } casos[] = {
      {"0A1", "\x0A"},        {"  0aFf\r\n", "\x0A\xFF"}, {"7", ""},
      {"", ""},               {"000102", "\x00\x01\x02"s},  {"0a1 ", "\x0A"},
  };
  for (const auto& c : casos) EXPECT_EQ(HexaParaBytes(c.texto), c.bytes) << c.texto;
}

TEST(Hexa, APairThatIsNotHexadecimalRaisesTheConversionError) {
  struct {
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"0G", "'0G' is not a valid integer value"},
      {"0A1 23", "'1 ' is not a valid integer value"},
      {"0A-1", "'-1' is not a valid integer value"},
  };
  for (const auto& c : casos) {
    try {
      HexaParaBytes(c.texto);
      ADD_FAILURE() << c.texto << " accepted";
    } catch (const orvo::rtl::EConvertError& e) {
      EXPECT_STREQ(e.what(), c.mensagem) << c.texto;
    }
    std::string bytes = "lixo";
    EXPECT_FALSE(TentarHexaParaBytes(c.texto, bytes)) << c.texto;
    EXPECT_EQ(bytes, "") << c.texto;
    EXPECT_EQ(HexaParaBytesOuPadrao(c.texto, "padrão"), "padrão") << c.texto;
  }
  std::string bytes;
  EXPECT_TRUE(TentarHexaParaBytes("1B70", bytes));
  EXPECT_EQ(bytes, "\x1B\x70");
  EXPECT_EQ(HexaParaBytesOuPadrao("1B70", "padrão"), "\x1B\x70");
}

// ---- Escaped bytes --------------------------------------------------------------------

TEST(EscaparBytes, PrintableBytesStandForThemselves) {
  EXPECT_EQ(EscaparBytes("\x02" "A\xFF"), "\\x02A\\xFF");
  EXPECT_EQ(EscaparBytes("\x1F \x7E\x7F\x80\\"), "\\x1F ~\x7F\\x80\\");
  EXPECT_EQ(EscaparBytes("\0"s), "\\x00");
}

TEST(EscaparBytes, RoundTripOfEveryByte) {
  EXPECT_EQ(DesescaparBytes(EscaparBytes(AllBytes())), AllBytes());
  EXPECT_EQ(DesescaparBytes("\\x02A\\xFF"), "\x02" "A\xFF");
}

TEST(DesescaparBytes, ReplacesEachEscapeAndLeavesMalformedOnes) {
  struct {
    const char* texto;
    std::string bytes;
  } casos[] = {
      {"\\xff\\xFF", "\xFF\xFF"},
      {"\\xZZ\\x41", "\\xZZA"},
      {"fim\\x4", "fim\\x4"},
      {"\\x", "\\x"},
      {"\\x41\\x41B\\x41", "AABA"},
      // The backslash is not escaped, so a byte string holding "\x41" reads back as "A".
      {"\\x5Cx41", "\\x41"},
      // Text is read as ANSI first.
      {"é\\x41", "\xE9" "A"},
  };
  for (const auto& c : casos) EXPECT_EQ(DesescaparBytes(c.texto), c.bytes) << c.texto;
}

// ---- Bits, packed decimal, endianness -------------------------------------------------

TEST(InteiroParaBinario, SetBitsWithTheLeastSignificantLast) {
  struct {
    int32_t valor;
    int largura;
    std::string texto;
  } casos[] = {
      {5, 8, "00000101"}, {300, 8, "00101100"}, {0, 4, "0000"},      {-1, 4, "0000"},
      {1, 0, ""},         {1, -3, ""},          {255, 3, "111"},     {0x7FFFFFFF, 33, "00" + std::string(31, '1')},
  };
  for (const auto& c : casos)
    EXPECT_EQ(InteiroParaBinario(c.valor, c.largura), c.texto) << c.valor << "/" << c.largura;
}

TEST(BcdParaTexto, TwoDigitsPerByteHighNibbleFirst) {
  EXPECT_EQ(BcdParaTexto("\x12\x34"), "1234");
  EXPECT_EQ(BcdParaTexto("\x00\x09"s), "0009");
  EXPECT_EQ(BcdParaTexto(""), "");
  EXPECT_EQ(BcdParaTexto("\x1F"), "1F");  // not packed decimal: nothing is lost
}

TEST(Endian, IntegersAsBytesAndBack) {
  struct {
    int64_t valor;
    int n;
    std::string le;
    std::string be;
  } casos[] = {
      {258, 2, "\x02\x01", "\x01\x02"},
      {258, 4, "\x02\x01\x00\x00"s, "\x00\x00\x01\x02"s},
      {0, 1, "\x00"s, "\x00"s},
      {0xFFFFFFFFLL, 4, "\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF"},
      {0x12345678, 3, "\x78\x56\x34", "\x34\x56\x78"},
      {7, 0, "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(InteiroParaBytesLE(c.valor, c.n), c.le) << c.valor << "/" << c.n;
    EXPECT_EQ(InteiroParaBytesBE(c.valor, c.n), c.be) << c.valor << "/" << c.n;
  }
  EXPECT_EQ(BytesLEParaInteiro("\x02\x01"), 258);
  EXPECT_EQ(BytesBEParaInteiro("\x01\x02"), 258);
  EXPECT_EQ(BytesLEParaInteiro("\x78\x56\x34\x12"), 0x12345678);
  EXPECT_EQ(BytesBEParaInteiro("\x12\x34\x56\x78"), 0x12345678);
  EXPECT_EQ(BytesLEParaInteiro("\xFF\xFF\xFF\xFF"), -1);
  EXPECT_EQ(BytesBEParaInteiro("\xFF"), 255);
  EXPECT_EQ(BytesLEParaInteiro(""), 0);
  EXPECT_EQ(BytesBEParaInteiro(""), 0);
  EXPECT_THROW(BytesLEParaInteiro("\x01\x02\x03\x04\x05"), orvo::rtl::EConvertError);
  EXPECT_THROW(BytesBEParaInteiro("\x01\x02\x03\x04\x05"), orvo::rtl::EConvertError);
}

TEST(Bits, BitLigadoAndLigarBit) {
  int32_t v = 0;
  for (int bit : {0, 3, 31}) LigarBit(v, bit);
  EXPECT_EQ(static_cast<uint32_t>(v), 0x80000009u);
  for (int bit = 0; bit < 32; ++bit)
    EXPECT_EQ(BitLigado(v, bit), bit == 0 || bit == 3 || bit == 31) << bit;
  // A bit number outside 0-31 names no bit.
  LigarBit(v, 32);
  LigarBit(v, -1);
  EXPECT_EQ(static_cast<uint32_t>(v), 0x80000009u);
  EXPECT_FALSE(BitLigado(-1, 32));
  EXPECT_FALSE(BitLigado(-1, -1));
}

// ---- Character-code lists --------------------------------------------------------------

TEST(CodigosDeCaracteres, Escrever) {
  EXPECT_EQ(EscreverCodigosDeCaracteres("\r\n"), "#13,#10");
  EXPECT_EQ(EscreverCodigosDeCaracteres("\x1B\x70\x00\xFA"s), "#27,#112,#0,#250");
  EXPECT_EQ(EscreverCodigosDeCaracteres(""), "");
  EXPECT_EQ(LerCodigosDeCaracteres(EscreverCodigosDeCaracteres(AllBytes())), AllBytes());
}

TEST(CodigosDeCaracteres, Ler) {
  struct {
    const char* texto;
    std::string bytes;
  } casos[] = {
      {"#27,#112,#0,#25,#250", "\x1B\x70\x00\x19\xFA"s},
      {"#13,#10", "\r\n"},
      {"AB,#67", "ABC"},
      {"  #13,#10 \r\n", "\r\n"},
      {"", ""},
      {"#", "#"},
      {"#x1,#65", "#x1A"},
      {"#300", "\x2C"},  // the low 8 bits
      {"#-1", "\xFF"},
      {"#$1B,#0x0A", "\x1B\x0A"},
      {"#99999999999", "#99999999999"},  // no 32-bit integer: the item as written
      {",#65", ",#65"},                  // a "," meeting an empty item begins the next one
      {"#65,,,#66", "A,B"},
      {"#65,", "A"},
      {"é,#65", "\xE9" "A"},  // literal text as ANSI
  };
  for (const auto& c : casos) EXPECT_EQ(LerCodigosDeCaracteres(c.texto), c.bytes) << c.texto;
}

TEST(CodigosDeCaracteres, LerCodigoDeCaractere) {
  EXPECT_EQ(LerCodigoDeCaractere("#10"), "\n");
  EXPECT_EQ(LerCodigoDeCaractere("#1a"), "#1a");
  EXPECT_EQ(LerCodigoDeCaractere("AB"), "AB");
  EXPECT_EQ(LerCodigoDeCaractere(""), "");
}

TEST(CodigosDeCaracteres, LabelAfterTheSeparatorIsLeftOut) {
  EXPECT_EQ(LerCodigosAntesDoRotulo("#27,#112 | Abrir gaveta, Epson"), "\x1B\x70");
  EXPECT_EQ(LerCodigosAntesDoRotulo("#13,#10"), "\r\n");
  EXPECT_EQ(LerCodigosAntesDoRotulo("#124|#65"), "#124|#65");  // "|" without blanks is no separator
  EXPECT_EQ(LerCodigosAntesDoRotulo(" | rótulo"), "");
}

// ---- Checksums and scrambling ----------------------------------------------------------

TEST(Checksums, PublishedCheckValuesOf123456789) {
  const std::string digitos = "123456789";
  EXPECT_EQ(CalcularCrc16(digitos), 0xBB3D);       // CRC-16/ARC
  EXPECT_EQ(CalcularCrc16Compat(digitos), 0xBB3D);
  struct {
    const char* variante;
    uint16_t inicial;
    uint16_t polinomio;
    uint16_t check;
  } casos[] = {
      {"CCITT-FALSE", 0xFFFF, 0x1021, 0x29B1},
      {"XMODEM", 0x0000, 0x1021, 0x31C3},
      {"AUG-CCITT", 0x1D0F, 0x1021, 0xE5CC},
      {"BUYPASS", 0x0000, 0x8005, 0xFEE8},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CalcularCrc16Polinomio(digitos, c.inicial, c.polinomio), c.check) << c.variante;
  EXPECT_EQ(CalcularCrc16(""), 0);
  EXPECT_EQ(CalcularCrc16Polinomio("", 0xFFFF, 0x1021), 0xFFFF);
}

TEST(Checksums, PassoCrc16BuildsTheCrcByteByByte) {
  uint16_t crc = 0;
  for (char c : std::string("123456789")) PassoCrc16(static_cast<uint8_t>(c), crc);
  EXPECT_EQ(crc, 0xBB3D);
}

TEST(Checksums, SomarBytes) {
  EXPECT_EQ(SomarBytes(""), 0);
  EXPECT_EQ(SomarBytes("\x01\x02\xFF"), 258);
  EXPECT_EQ(SomarBytes(AllBytes()), 255 * 256 / 2);
}

TEST(EmbaralharComChave, FixedVector) {
  // 'S'^'k' = 0x38 ('8'); "1" and "k" equal their key bytes and stay; 'a'^'1' = 'P'.
  EXPECT_EQ(EmbaralharComChave("S1ka", "k1"), "81kP");
  EXPECT_EQ(EmbaralharComChaveCompat("S1ka", "k1"), "81kP");
  EXPECT_EQ(EmbaralharComChave("S1ka", ""), "S1ka");
  EXPECT_EQ(EmbaralharComChave("", "k1"), "");
}

TEST(EmbaralharComChave, RoundTripOfEveryNonZeroByte) {
  std::string bytes = AllBytes().substr(1);
  for (const std::string chave : {"k", "OrvoChave#2024", "\xFF\x01"}) {
    std::string embaralhado = EmbaralharComChave(bytes, chave);
    EXPECT_NE(embaralhado, bytes) << chave;
    EXPECT_EQ(embaralhado.find('\0'), std::string::npos) << chave;
    EXPECT_EQ(EmbaralharComChave(embaralhado, chave), bytes) << chave;
  }
  // A zero byte becomes its key byte and stays so.
  EXPECT_EQ(EmbaralharComChave(EmbaralharComChave("\0"s, "k"), "k"), "k");
}
