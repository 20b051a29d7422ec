#include "foundation/compress.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

using namespace orvo::foundation;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// A ZIP archive made in memory with libzip from (name, content) pairs, in order.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir dir;
  std::string path = (dir / "a.zip").string();
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip_open");
  for (const auto& [name, content] : entries) {
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
  return ReadFileBytes(dir / "a.zip");
}

const std::string kNota = "<NFe><infNFe Id=\"NFe123\"><det nItem=\"1\">Café ação</det></infNFe></NFe>";

}  // namespace

TEST(ComprimirTextoGZip, EmptyTextGivesTheTwentyBytesOfAnEmptyMember) {
  EXPECT_EQ(ComprimirTextoGZip(""),
            Bytes({0x1F, 0x8B, 0x08, 0x00, 0, 0, 0, 0, 0x00, 0xFF, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(GravarStreamComprimido, HeadersTrailersAndLevelsRoundTrip) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += kNota + std::to_string(i);
  const std::string inputs[] = {"", "a", kNota, big, Bytes({0, 1, 2, 0xFF, 0x1F, 0x8B})};
  struct Case {
    NivelCompressao nivel;
    FormatoCompressao formato;
    int xfl;
  } cases[] = {
      {NivelCompressao::Padrao, FormatoCompressao::GZip, 0x00},
      {NivelCompressao::Rapido, FormatoCompressao::GZip, 0x04},
      {NivelCompressao::Maximo, FormatoCompressao::GZip, 0x02},
      {NivelCompressao::Nenhum, FormatoCompressao::GZip, 0x00},
      {NivelCompressao::Padrao, FormatoCompressao::ZLib, -1},
      {NivelCompressao::Maximo, FormatoCompressao::Biblioteca, -1},
  };
  for (const auto& c : cases) {
    for (const auto& in : inputs) {
      SCOPED_TRACE(::testing::Message() << "formato " << int(c.formato) << " nivel " << int(c.nivel)
                                        << " tamanho " << in.size());
      std::string packed;
      GravarStreamComprimido(in, packed, c.nivel, c.formato);
      if (c.formato == FormatoCompressao::GZip) {
        ASSERT_EQ(packed.substr(0, 8), Bytes({0x1F, 0x8B, 8, 0, 0, 0, 0, 0}));
        EXPECT_EQ(static_cast<uint8_t>(packed[8]), c.xfl);
        EXPECT_EQ(static_cast<uint8_t>(packed[9]), 0xFF);
        EXPECT_EQ(DetectarCompressao(packed), tcGZip);
      } else if (c.formato == FormatoCompressao::ZLib) {
        EXPECT_EQ(packed.substr(0, 2), "\x78\x9C");
        EXPECT_EQ(DetectarCompressao(packed), tcZLib);
      }
      std::string out;
      EXPECT_EQ(LerStreamComprimido(packed, out), c.formato != FormatoCompressao::Biblioteca);
      EXPECT_TRUE(out == in);
      EXPECT_TRUE(DescomprimirTexto(packed) == in);
    }
  }
}

TEST(DetectarCompressao, BitTestsOnTheFirstFourBytes) {
  struct {
    std::string bytes;
    TTipoCompressao esperado;
  } cases[] = {
      {Bytes({0x1F, 0x8B, 0x08, 0x00}), tcGZip},
      {Bytes({0xFF, 0xFF, 0xFF, 0x00}), tcGZip},  // bit tests, not equality
      {Bytes({0x78, 0x9C, 0x00, 0x00}), tcZLib},
      {Bytes({0x78, 0xDA, 0x00, 0x00}), tcNenhum},
      {Bytes({0x78, 0x01, 0x00, 0x00}), tcNenhum},
      {"PK\x03\x04", tcZip},
      {"<xml", tcNenhum},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectarCompressao(c.bytes), c.esperado) << c.bytes;
  EXPECT_THROW(DetectarCompressao("PK\x03"), orvo::rtl::EReadError);
}

TEST(DescomprimirTexto, GzipWithNameAndCommentFromCommonTools) {
  TempDir dir;
  WriteFileBytes(dir / "nota.xml", kNota);
  std::string cmd = "gzip -N -c '" + (dir / "nota.xml").string() + "' > '" + (dir / "nota.gz").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string gz = ReadFileBytes(dir / "nota.gz");
  ASSERT_TRUE(static_cast<uint8_t>(gz[3]) & 0x08) << "gzip -N writes the file name";
  EXPECT_EQ(DescomprimirTexto(gz), kNota);

  // The same member with a comment, an extra field and a header CRC added after the name.
  size_t nameEnd = gz.find('\0', 10) + 1;
  std::string withAll = gz.substr(0, 10);
  withAll[3] = static_cast<char>(0x08 | 0x10 | 0x04 | 0x02);
  withAll += Bytes({3, 0}) + "abc";  // FEXTRA comes first
  withAll += gz.substr(10, nameEnd - 10);
  withAll += std::string("comentário") + '\0';
  withAll += Bytes({0x12, 0x34});  // header CRC, not checked
  withAll += gz.substr(nameEnd);
  std::string out;
  EXPECT_TRUE(LerStreamComprimido(withAll, out));
  EXPECT_EQ(out, kNota);
}

TEST(DescomprimirTexto, ZlibStreamsOfTheLibraryAndOfOtherTools) {
  std::string lib;
  GravarStreamComprimido(kNota, lib, NivelCompressao::Maximo, FormatoCompressao::Biblioteca);
  EXPECT_EQ(lib.substr(0, 2), "\x78\xDA");  // best level: the library's header answers tcNenhum
  EXPECT_EQ(DetectarCompressao(lib), tcNenhum);
  EXPECT_EQ(DescomprimirTexto(lib), kNota);
  std::string def;
  GravarStreamComprimido(kNota, def, NivelCompressao::Padrao, FormatoCompressao::Biblioteca);
  EXPECT_EQ(DetectarCompressao(def), tcZLib);
  EXPECT_EQ(DescomprimirTexto(def), kNota);
}

TEST(DescomprimirTexto, ZipGivesItsFirstEntryOnly) {
  std::string zip = MakeZip({{"primeiro.xml", kNota}, {"segundo.xml", "dois"}, {"terceiro.xml", "três"}});
  EXPECT_EQ(DetectarCompressao(zip), tcZip);
  EXPECT_EQ(DescomprimirTexto(zip), kNota);
  std::string out = "lixo anterior";
  DescomprimirStreamPara(zip, out);
  EXPECT_EQ(out, kNota);
}

TEST(DescomprimirTexto, CorruptOrTruncatedDataRaises) {
  const std::string gz = ComprimirTextoGZip(kNota + kNota + kNota);
  std::string zlib;
  GravarStreamComprimido(kNota, zlib, NivelCompressao::Padrao, FormatoCompressao::ZLib);
  std::string flipped = gz;
  flipped[10] = static_cast<char>(0xFF);  // a deflate block of the reserved type
  std::string zip = MakeZip({{"a.xml", kNota}, {"b.xml", "b"}, {"c.xml", "c"}});
  std::string zipCorrupt = zip;
  zipCorrupt[40] = static_cast<char>(zipCorrupt[40] ^ 0x5A);  // inside the first entry's data
  struct {
    const char* nome;
    std::string bytes;
  } cases[] = {
      {"gzip cut in the deflate data", gz.substr(0, gz.size() / 2)},
      {"gzip header only", gz.substr(0, 10)},
      {"gzip name without its end", Bytes({0x1F, 0x8B, 0x08, 0x08, 0, 0, 0, 0, 0, 0xFF}) + "nome"},
      {"gzip extra field longer than the data", Bytes({0x1F, 0x8B, 0x08, 0x04, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x7F})},
      {"gzip with an invalid deflate block", flipped},
      {"zlib cut", zlib.substr(0, 5)},
      {"plain text", "isto não está comprimido"},
      {"PK header without an archive", "PK\x03\x04 nada mais"},
      {"ZIP with damaged entry data", zipCorrupt},
      {"ZIP cut in half", zip.substr(0, zip.size() / 2)},
  };
  for (const auto& c : cases) {
    EXPECT_ANY_THROW(DescomprimirTexto(c.bytes)) << c.nome;
  }
}

TEST(DescomprimirTexto, RefusesDataThatUnpacksBeyondTheLimit) {
  const std::string zeros(1 << 20, '\0');
  const std::string gz = ComprimirTextoGZip(zeros);
  EXPECT_LT(gz.size(), 5000u);
  EXPECT_THROW(DescomprimirTexto(gz, (1 << 20) - 1), EZDecompressionError);
  EXPECT_EQ(DescomprimirTexto(gz, 1 << 20).size(), zeros.size());  // exactly at the limit
  const std::string zip = MakeZip({{"zeros.bin", zeros}});
  EXPECT_THROW(DescomprimirTexto(zip, 1000), EZDecompressionError);
  EXPECT_EQ(DescomprimirTexto(zip, 1 << 20).size(), zeros.size());
}

TEST(LerStreamComprimido, TrailerMismatchAnswersFalseButKeepsTheData) {
  std::string gz = ComprimirTextoGZip(kNota);
  gz[gz.size() - 8] = static_cast<char>(gz[gz.size() - 8] ^ 1);
  std::string out;
  EXPECT_FALSE(LerStreamComprimido(gz, out));
  EXPECT_EQ(out, kNota);
  EXPECT_EQ(DescomprimirTexto(gz), kNota);
}

TEST(Checksums, KnownValues) {
  EXPECT_EQ(CalcularCrc32Stream("123456789"), 0xCBF43926u);
  EXPECT_EQ(CalcularCrc32Stream(""), 0u);
  EXPECT_EQ(CalcularAdler32Stream(1, "Wikipedia"), 0x11E60398u);
  EXPECT_EQ(CalcularAdler32Stream(CalcularAdler32Stream(1, "Wiki"), "pedia"), 0x11E60398u);
  EXPECT_EQ(InverterBytes32(0x11223344u), 0x44332211u);
}
