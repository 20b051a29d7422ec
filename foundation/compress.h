// foundation/compress.h — gzip, zlib and ZIP: recognising which one a reply holds,
// unpacking it (the first file of a ZIP) and packing data as gzip.
//
// Streams are byte strings held in memory (std::string of raw bytes): the replies and
// documents these routines see are always read whole before they are unpacked.
// Deflate and inflate come from zlib; the gzip and zlib wrappers (headers, CRC-32 and
// Adler-32 trailers) are written here; ZIP archives are read with libzip.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvo::foundation {

// What DetectarCompressao recognises.
enum TTipoCompressao { tcNenhum = 0, tcZLib = 1, tcGZip = 2, tcZip = 3 };

// Compression level: none, fastest, the library's default, best.
enum class NivelCompressao { Nenhum = 0, Rapido = 1, Padrao = 2, Maximo = 3 };
// The wrapper written around the deflate data: gzip, our zlib header and trailer, or the
// library's own zlib stream.
enum class FormatoCompressao { GZip, ZLib, Biblioteca };

// Corrupt or truncated deflate data (message from the inflater), or unpacked data larger
// than the limit the caller allowed.
class EZDecompressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// An archive that is not a valid ZIP or has no entry (message from the ZIP reader).
class EZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest unpacked size accepted by default, so that a hostile compressed reply (a few
// kilobytes that inflate to gigabytes) cannot exhaust the memory of the monitor.
inline constexpr size_t kLimiteDescompressao = size_t{256} << 20;

// The kind of the first four bytes, by bit tests (a zlib stream starting 78 DA answers
// tcNenhum and is still unpacked by the library's reader). Fewer than four bytes raise
// rtl::EReadError.
TTipoCompressao DetectarCompressao(std::string_view bytes);

// The unpacked bytes of gzip, zlib or ZIP data (the first file of a ZIP).
std::string DescomprimirTexto(std::string_view bytes, size_t limite = kLimiteDescompressao);
inline std::string DescomprimirStream(std::string_view bytes, size_t limite = kLimiteDescompressao) {
  return DescomprimirTexto(bytes, limite);
}
// Unpacks the source into `destino` (replacing its content): the first file of a ZIP,
// otherwise through LerStreamComprimido.
void DescomprimirStreamPara(std::string_view origem, std::string& destino,
                            size_t limite = kLimiteDescompressao);

// The bytes packed as one gzip member at the default level.
std::string ComprimirTextoGZip(std::string_view bytes);
inline std::string ComprimirStreamGZip(std::string_view bytes) { return ComprimirTextoGZip(bytes); }
// GravarStreamComprimido at the default level as gzip.
void GravarGZip(std::string_view origem, std::string& destino);
// The packed form of the whole source into `destino` (replacing its content).
void GravarStreamComprimido(std::string_view origem, std::string& destino, NivelCompressao nivel,
                            FormatoCompressao formato);

// Unpacks gzip, zlib or a plain library stream into `destino` (replacing its content).
// True when the trailer check passes (gzip: CRC-32 and length; zlib: Adler-32); false
// for a mismatch or a stream with no trailer of ours. Corrupt or truncated deflate data
// raises EZDecompressionError, as does data that unpacks to more than `limite` bytes.
bool LerStreamComprimido(std::string_view origem, std::string& destino,
                         size_t limite = kLimiteDescompressao);
// The uncompressed content of the archive's first entry into `destino`; true. An invalid
// archive or one without entries raises EZipError; an entry above `limite` bytes raises
// EZDecompressionError.
bool LerPrimeiroArquivoZip(std::string_view zip, std::string& destino,
                           size_t limite = kLimiteDescompressao);

// CRC-32 of gzip (reflected EDB88320, initial all ones, final complement).
uint32_t CalcularCrc32Stream(std::string_view bytes);
// Adler-32 (RFC 1950) continued from `inicio` (1 for a new sum) over the bytes.
uint32_t CalcularAdler32Stream(uint32_t inicio, std::string_view bytes);
// The value with its four bytes in reverse order.
uint32_t InverterBytes32(uint32_t valor);

}  // namespace orvo::foundation
