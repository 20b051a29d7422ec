#include "foundation/compress.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

#include "platform/rtl/exceptions.h"

namespace orvo::foundation {
namespace {

constexpr size_t kBlocoCompressao = size_t{1} << 20;  // 1 MiB
constexpr size_t kBlocoLeitura = 65535;

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// Whether every bit of `mask` is set in `b`: the wrappers are recognised by bit tests.
bool HasBits(uint8_t b, uint8_t mask) { return (b & mask) == mask; }

bool IsGzip(std::string_view s) {
  return HasBits(Byte(s, 0), 0x1F) && HasBits(Byte(s, 1), 0x8B) && HasBits(Byte(s, 2), 0x08);
}
bool IsZlib(std::string_view s) { return HasBits(Byte(s, 0), 0x78) && HasBits(Byte(s, 1), 0x9C); }
bool IsZip(std::string_view s) {
  return HasBits(Byte(s, 0), 0x50) && HasBits(Byte(s, 1), 0x4B) && HasBits(Byte(s, 2), 0x03) &&
         HasBits(Byte(s, 3), 0x04);
}

void AppendLE32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void AppendBE32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t ReadLE32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | Byte(s, at + i);
  return v;
}
uint32_t ReadBE32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | Byte(s, at + i);
  return v;
}

[[noreturn]] void InflateError(const z_stream& z, int rc) {
  throw EZDecompressionError(z.msg ? z.msg : zError(rc));
}

[[noreturn]] void LimitExceeded(size_t limite) {
  throw EZDecompressionError("Dados descomprimidos excedem o limite de " + std::to_string(limite) +
                             " bytes");
}

// Inflates `data` (raw deflate when `raw`, else the library's zlib stream) into `out`,
// stopping at the end of the deflate stream. Corrupt data, data that ends before the
// stream does, or output beyond `limite` bytes raise EZDecompressionError.
void Inflate(std::string_view data, bool raw, std::string& out, size_t limite) {
  z_stream z{};
  int rc = inflateInit2(&z, raw ? -MAX_WBITS : MAX_WBITS);
  if (rc != Z_OK) InflateError(z, rc);
  std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, inflateEnd);
  out.clear();
  size_t consumed = 0;
  do {
    // zlib counts in uInt: feed the input in pieces it can count.
    if (z.avail_in == 0 && consumed < data.size()) {
      size_t piece = std::min<size_t>(data.size() - consumed, kBlocoCompressao);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
      z.avail_in = static_cast<uInt>(piece);
      consumed += piece;
    }
    // One byte beyond the limit tells a stream that ends at the limit from a larger one.
    size_t have = out.size();
    size_t room = limite - have < kBlocoLeitura ? limite - have + 1 : kBlocoLeitura;
    out.resize(have + room);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + have);
    z.avail_out = static_cast<uInt>(room);
    rc = inflate(&z, Z_NO_FLUSH);
    out.resize(have + room - z.avail_out);
    if (out.size() > limite) LimitExceeded(limite);
    if (rc == Z_STREAM_END) return;
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && consumed >= data.size())
      throw EZDecompressionError("Dados comprimidos incompletos");
    if (rc != Z_OK && rc != Z_BUF_ERROR) InflateError(z, rc);
  } while (true);
}

// Raw deflate (or the library's zlib stream when `raw` is false) of the whole source,
// appended to `out`.
void Deflate(std::string_view data, bool raw, int level, std::string& out) {
  z_stream z{};
  int rc = deflateInit2(&z, level, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) throw std::runtime_error(zError(rc));
  std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, deflateEnd);
  size_t consumed = 0;
  do {
    size_t piece = std::min<size_t>(data.size() - consumed, kBlocoCompressao);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
    z.avail_in = static_cast<uInt>(piece);
    consumed += piece;
    int flush = consumed >= data.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      size_t have = out.size();
      size_t room = deflateBound(&z, z.avail_in) + 64;
      out.resize(have + room);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + have);
      z.avail_out = static_cast<uInt>(room);
      rc = deflate(&z, flush);
      out.resize(have + room - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  } while (consumed < data.size());
}

int LibraryLevel(NivelCompressao nivel) {
  switch (nivel) {
    case NivelCompressao::Nenhum: return 0;
    case NivelCompressao::Rapido: return 1;
    case NivelCompressao::Maximo: return 9;
    case NivelCompressao::Padrao: break;
  }
  return Z_DEFAULT_COMPRESSION;
}

// Offset just past the gzip header, skipping the optional fields the flags announce.
size_t GzipDataStart(std::string_view s) {
  const uint8_t flags = Byte(s, 3);
  size_t pos = 10;  // magic, method, flags, time (4), extra flags, system
  auto need = [&](size_t n) {
    if (pos + n > s.size()) throw EZDecompressionError("Cabeçalho gzip incompleto");
  };
  if (flags & 0x04) {  // FEXTRA
    need(2);
    size_t len = Byte(s, pos) | (Byte(s, pos + 1) << 8);
    pos += 2;
    need(len);
    pos += len;
  }
  for (uint8_t bit : {uint8_t{0x08}, uint8_t{0x10}}) {  // FNAME, FCOMMENT: zero-terminated
    if (flags & bit) {
      size_t zero = s.find('\0', pos);
      if (zero == std::string_view::npos) throw EZDecompressionError("Cabeçalho gzip incompleto");
      pos = zero + 1;
    }
  }
  if (flags & 0x02) {  // FHCRC
    need(2);
    pos += 2;
  }
  need(0);
  return pos;
}

void CheckHeaderSize(std::string_view s) {
  if (s.size() < 4) throw rtl::EReadError();
}

}  // namespace

TTipoCompressao DetectarCompressao(std::string_view bytes) {
  CheckHeaderSize(bytes);
  if (IsGzip(bytes)) return tcGZip;
  if (IsZlib(bytes)) return tcZLib;
  if (IsZip(bytes)) return tcZip;
  return tcNenhum;
}

std::string DescomprimirTexto(std::string_view bytes, size_t limite) {
  std::string out;
  DescomprimirStreamPara(bytes, out, limite);
  return out;
}

void DescomprimirStreamPara(std::string_view origem, std::string& destino, size_t limite) {
  if (DetectarCompressao(origem) == tcZip)
    LerPrimeiroArquivoZip(origem, destino, limite);
  else
    LerStreamComprimido(origem, destino, limite);
}

std::string ComprimirTextoGZip(std::string_view bytes) {
  std::string out;
  GravarGZip(bytes, out);
  return out;
}

void GravarGZip(std::string_view origem, std::string& destino) {
  GravarStreamComprimido(origem, destino, NivelCompressao::Padrao, FormatoCompressao::GZip);
}

void GravarStreamComprimido(std::string_view origem, std::string& destino, NivelCompressao nivel,
                            FormatoCompressao formato) {
  destino.clear();
  const int level = LibraryLevel(nivel);
  switch (formato) {
    case FormatoCompressao::GZip: {
      const char extraFlags = nivel == NivelCompressao::Rapido   ? '\x04'
                              : nivel == NivelCompressao::Maximo ? '\x02'
                                                                 : '\x00';
      destino.append("\x1F\x8B\x08\x00\x00\x00\x00\x00", 8);
      destino.push_back(extraFlags);
      destino.push_back('\xFF');
      Deflate(origem, true, level, destino);
      AppendLE32(destino, CalcularCrc32Stream(origem));
      AppendLE32(destino, static_cast<uint32_t>(origem.size()));
      break;
    }
    case FormatoCompressao::ZLib:
      destino.append("\x78\x9C", 2);
      Deflate(origem, true, level, destino);
      AppendBE32(destino, CalcularAdler32Stream(1, origem));
      break;
    case FormatoCompressao::Biblioteca:
      Deflate(origem, false, level, destino);
      break;
  }
}

bool LerStreamComprimido(std::string_view origem, std::string& destino, size_t limite) {
  CheckHeaderSize(origem);
  if (IsGzip(origem)) {
    size_t start = GzipDataStart(origem);
    Inflate(origem.substr(start), true, destino, limite);
    if (origem.size() < start + 8) return false;
    return CalcularCrc32Stream(destino) == ReadLE32(origem, origem.size() - 8) &&
           static_cast<uint32_t>(destino.size()) == ReadLE32(origem, origem.size() - 4);
  }
  if (IsZlib(origem)) {
    Inflate(origem.substr(2), true, destino, limite);
    if (origem.size() < 6) return false;
    return CalcularAdler32Stream(1, destino) == ReadBE32(origem, origem.size() - 4);
  }
  Inflate(origem, false, destino, limite);
  return false;
}

bool LerPrimeiroArquivoZip(std::string_view zipBytes, std::string& destino, size_t limite) {
  zip_error_t error;
  zip_error_init(&error);
  auto zipFail = [&error]() -> EZipError {
    EZipError e(zip_error_strerror(&error));
    zip_error_fini(&error);
    return e;
  };
  zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error);
  if (!src) throw zipFail();
  zip_t* archive = zip_open_from_source(src, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(src);
    throw zipFail();
  }
  zip_error_fini(&error);
  std::unique_ptr<zip_t, void (*)(zip_t*)> guard(archive, [](zip_t* z) { zip_discard(z); });
  auto archiveFail = [archive]() { return EZipError(zip_strerror(archive)); };
  if (zip_get_num_entries(archive, 0) < 1) throw EZipError("Arquivo ZIP sem entradas");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive, 0, 0, &st) != 0) throw archiveFail();
  if ((st.valid & ZIP_STAT_SIZE) && st.size > limite) LimitExceeded(limite);
  zip_file_t* file = zip_fopen_index(archive, 0, 0);
  if (!file) throw archiveFail();
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> fileGuard(file, zip_fclose);
  destino.clear();
  while (true) {
    size_t have = destino.size();
    size_t room = limite - have < kBlocoCompressao ? limite - have + 1 : kBlocoCompressao;
    destino.resize(have + room);
    zip_int64_t n = zip_fread(file, destino.data() + have, room);
    if (n < 0) {
      destino.resize(have);
      throw EZipError(zip_file_strerror(file));
    }
    destino.resize(have + static_cast<size_t>(n));
    if (destino.size() > limite) LimitExceeded(limite);
    if (n == 0) break;
  }
  return true;
}

uint32_t CalcularCrc32Stream(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  for (size_t i = 0; i < bytes.size(); i += kBlocoCompressao) {
    size_t n = std::min(kBlocoCompressao, bytes.size() - i);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + i), static_cast<uInt>(n));
  }
  return static_cast<uint32_t>(crc);
}

uint32_t CalcularAdler32Stream(uint32_t inicio, std::string_view bytes) {
  uLong sum = inicio;
  for (size_t i = 0; i < bytes.size(); i += kBlocoCompressao) {
    size_t n = std::min(kBlocoCompressao, bytes.size() - i);
    sum = adler32(sum, reinterpret_cast<const Bytef*>(bytes.data() + i), static_cast<uInt>(n));
  }
  return static_cast<uint32_t>(sum);
}

uint32_t InverterBytes32(uint32_t valor) {
  return (valor >> 24) | ((valor >> 8) & 0xFF00) | ((valor << 8) & 0xFF0000) | (valor << 24);
}

}  // namespace orvo::foundation
