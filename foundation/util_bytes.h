// foundation/util_bytes.h — moving between text and bytes: UTF-8, ANSI and other code
// pages, hexadecimal and escaped bytes, character-code lists of settings ("#13,#10"),
// little/big-endian integers, bit texts, packed decimal, byte checksums and the XOR
// scrambler of values kept in INI files.
//
// Text is UTF-8 in std::string. A "byte string" is a std::string of raw bytes with no
// encoding of its own; each routine says which of the two it takes and gives. ANSI is
// Windows-1252.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::foundation {

// ---- Text and code pages --------------------------------------------------------------

// The UTF-8 bytes of a text (text is UTF-8 already, so the bytes are the text).
std::string TextoParaUtf8(std::string_view texto);
// Byte string read as UTF-8; when the bytes are not valid UTF-8 they are read as ANSI.
std::string Utf8ParaTexto(std::string_view bytes);
// ANSI bytes of a text; characters ANSI lacks become "?".
std::string TextoParaAnsi(std::string_view texto);
// ANSI byte string read as text.
std::string AnsiParaTexto(std::string_view bytes);
// Byte string read by Utf8ParaTexto, then written as ANSI bytes.
std::string Utf8ParaAnsi(std::string_view bytes);
// Byte string read as UTF-8 (Utf8ParaTexto) when `utf8` is set, as ANSI otherwise.
std::string DecodificarAnsiOuUtf8(std::string_view bytes, bool utf8);

// Windows code page numbers the program converts between.
inline constexpr int kPaginaAnsi = 1252;
inline constexpr int kPaginaUtf8 = 65001;
inline constexpr int kPaginaDos850 = 850;

// The bytes of a text in a code page (1252, 65001 or 850); a character the page lacks
// becomes "?"; a NUL character ends the conversion. Any other code page raises
// EOrvoException.
std::string TextoParaPaginaDeCodigo(std::string_view texto, int pagina);
// A byte string read in a code page (1252, 65001 or 850) as text; a zero byte ends the
// conversion; malformed UTF-8 reads as U+FFFD. Any other code page raises EOrvoException.
std::string PaginaDeCodigoParaTexto(std::string_view bytes, int pagina);
// A byte string read in the source code page and written in the destination one.
std::string TrocarPaginaDeCodigo(std::string_view bytes, int paginaDestino, int paginaOrigem);

// ---- Hexadecimal, escapes, bits and packed decimal -------------------------------------

// Two upper-case hexadecimal digits per byte, no separators.
std::string BytesParaHexa(std::string_view bytes);
// The trimmed text read two hexadecimal digits at a time into a byte string; a final odd
// digit is ignored; a pair that is not hexadecimal raises rtl::EConvertError
// ("'0G' is not a valid integer value").
std::string HexaParaBytes(std::string_view texto);
// HexaParaBytes without the exception: false and an empty `bytes` when the text is not
// hexadecimal.
bool TentarHexaParaBytes(std::string_view texto, std::string& bytes);
// HexaParaBytes, or `padrao` when the text is not hexadecimal.
std::string HexaParaBytesOuPadrao(std::string_view texto, std::string_view padrao);

// Escaped byte text: bytes 32 to 127 stand for themselves, every other byte becomes "\x"
// and two upper-case hexadecimal digits. The backslash itself is not escaped.
std::string EscaparBytes(std::string_view bytes);
// The byte string of an escaped text (given as text; read as ANSI). Each "\xHH" escape
// found is replaced everywhere in the string by its byte before the search goes on, so a
// byte string that held "\x" and two hexadecimal digits before escaping does not come
// back unchanged.
std::string DesescaparBytes(std::string_view texto);

// `largura` characters "0"/"1", the least significant bit last; bits beyond the width
// are not written; a value of 0 or below gives all zeros.
std::string InteiroParaBinario(int32_t valor, int largura);
// Packed decimal: two digits per byte, high nibble first. A nibble above 9 (not packed
// decimal) is written as its upper-case hexadecimal digit, so nothing is lost.
std::string BcdParaTexto(std::string_view bytes);

// The integer as `n` bytes, least / most significant first (two's complement, so -1
// gives n bytes FF).
std::string InteiroParaBytesLE(int64_t valor, int n);
std::string InteiroParaBytesBE(int64_t valor, int n);
// Up to four bytes read as an unsigned number, least / most significant first, returned
// as a 32-bit signed integer (FF FF FF FF gives -1); empty gives 0; more than four bytes
// raise rtl::EConvertError.
int32_t BytesLEParaInteiro(std::string_view bytes);
int32_t BytesBEParaInteiro(std::string_view bytes);

// Whether bit `bit` (0-31) of the value is set; a bit number outside 0-31 is never set.
bool BitLigado(int32_t valor, int bit);
// Sets bit `bit` (0-31) of the variable; a bit number outside 0-31 changes nothing.
void LigarBit(int32_t& valor, int bit);

// ---- Character-code lists ("#13,#10" in settings) --------------------------------------

// "#" and the decimal value of each byte, separated by ",": CR LF gives "#13,#10".
std::string EscreverCodigosDeCaracteres(std::string_view bytes);
// The byte string of a character-code list: items separated by ","; "#n" stands for the
// byte n (its low 8 bits), any other item is literal text (written as ANSI). "AB,#67"
// gives "ABC".
std::string LerCodigosDeCaracteres(std::string_view texto);
// One item of a list, as ANSI bytes: the byte of "#n" when n is an integer, else the
// item unchanged.
std::string LerCodigoDeCaractere(std::string_view item);
// The list before the first " | " (the rest is a label for people), read by
// LerCodigosDeCaracteres.
std::string LerCodigosAntesDoRotulo(std::string_view texto);

// ---- Checksums and scrambling ----------------------------------------------------------

// The sum of the byte values (0 for an empty string).
int64_t SomarBytes(std::string_view bytes);
// CRC-16/ARC: reflected polynomial A001, initial 0, no final XOR ("123456789" gives BB3D).
uint16_t CalcularCrc16(std::string_view bytes);
// One byte of CalcularCrc16 into `crc`.
void PassoCrc16(uint8_t byte, uint16_t& crc);
// 16-bit CRC computed most significant bit first, no reflection, no final XOR: initial
// FFFF with polynomial 1021 is CRC-16/CCITT-FALSE, initial 0 with 1021 is XMODEM.
uint16_t CalcularCrc16Polinomio(std::string_view bytes, uint16_t inicial, uint16_t polinomio);
// XOR scrambler with a repeating key: a byte equal to its key byte stays as it is, every
// other byte is XORed with its key byte. Scrambling and unscrambling are the same call.
// An empty key or empty bytes give the bytes unchanged.
std::string EmbaralharComChave(std::string_view bytes, std::string_view chave);

// A secret as a settings file keeps it (CSC, web-service credentials): scrambled with the key and
// Base64-encoded behind the mark "crypt:"; an empty secret stays empty.
std::string EmbaralharSegredo(std::string_view segredo, std::string_view chave);
// The stored secret: unscrambled when it carries the mark, else as it stands (older files kept
// secrets in clear).
std::string DesembaralharSegredo(std::string_view valor, std::string_view chave);

// Older names kept for callers of the legacy utility unit.
std::string EmbaralharComChaveCompat(std::string_view bytes, std::string_view chave);
uint16_t CalcularCrc16Compat(std::string_view bytes);

// ---- Base64 -------------------------------------------------------------------------

// Base64 (standard alphabet, "=" fill, no line breaks) of bytes, and its reverse; blanks and
// line breaks in the input are skipped, a text that is not Base64 gives an empty result.
std::string EncodeBase64(std::string_view Bytes);
std::string DecodeBase64(std::string_view Texto);

}  // namespace orvo::foundation
