#include "foundation/util_bytes.h"

#include <openssl/evp.h>

#include "foundation/base.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Value of a hexadecimal digit, -1 for any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The part before the first NUL character or zero byte.
std::string_view UpToNul(std::string_view s) {
  size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

[[noreturn]] void UnsupportedCodePage(int pagina) {
  throw EOrvoException("Página de código não suportada: " + std::to_string(pagina));
}

// Hex bytes into `out`; on a pair that is not hexadecimal, false with the pair in `bad`.
bool DecodeHex(std::string_view texto, std::string& out, std::string_view& bad) {
  std::string_view hex = rtl::TrimView(texto);
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = HexValue(hex[i]);
    int lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      bad = hex.substr(i, 2);
      out.clear();
      return false;
    }
    out.push_back(static_cast<char>((hi << 4) | lo));
  }
  return true;
}

// An integer as settings write it: optional sign, then decimal digits or "$"/"0x"
// followed by hexadecimal digits; the value must fit in 32 bits.
bool ParseInteger(std::string_view s, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    int d = HexValue(s[i]);
    if (d < 0 || d >= base) return false;
    v = v * base + d;
    if (v > 0xFFFFFFFFLL) return false;
  }
  // Decimal must fit a signed 32-bit integer; hexadecimal may use all 32 bits.
  if (base == 10 && v > (negative ? 0x80000000LL : 0x7FFFFFFFLL)) return false;
  value = negative ? -v : v;
  return true;
}

std::string IntegerToBytes(int64_t valor, int n, bool bigEndian) {
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  const auto bits = static_cast<uint64_t>(valor);
  const char fill = valor < 0 ? '\xFF' : '\0';
  for (int i = 0; i < n; ++i) {
    char b = i < 8 ? static_cast<char>((bits >> (8 * i)) & 0xFF) : fill;
    out[static_cast<size_t>(bigEndian ? n - 1 - i : i)] = b;
  }
  return out;
}

int32_t BytesToInteger(std::string_view bytes, bool bigEndian) {
  if (bytes.size() > 4)
    throw rtl::EConvertError("Sequência de " + std::to_string(bytes.size()) +
                             " bytes não cabe em um inteiro de 4 bytes");
  uint32_t v = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[bigEndian ? i : bytes.size() - 1 - i]);
    v = (v << 8) | b;
  }
  return static_cast<int32_t>(v);
}

}  // namespace

// ---- Text and code pages --------------------------------------------------------------

std::string TextoParaUtf8(std::string_view texto) { return std::string(texto); }

std::string Utf8ParaTexto(std::string_view bytes) { return rtl::InputToUtf8(bytes); }

std::string TextoParaAnsi(std::string_view texto) { return rtl::Utf8ToCp1252(texto); }

std::string AnsiParaTexto(std::string_view bytes) { return rtl::Cp1252ToUtf8(bytes); }

std::string Utf8ParaAnsi(std::string_view bytes) { return TextoParaAnsi(Utf8ParaTexto(bytes)); }

std::string DecodificarAnsiOuUtf8(std::string_view bytes, bool utf8) {
  return utf8 ? Utf8ParaTexto(bytes) : AnsiParaTexto(bytes);
}

std::string TextoParaPaginaDeCodigo(std::string_view texto, int pagina) {
  std::string_view parte = UpToNul(texto);
  switch (pagina) {
    case kPaginaAnsi: return rtl::Utf8ToCp1252(parte);
    case kPaginaDos850: return rtl::Utf8ToCp850(parte);
    case kPaginaUtf8: return std::string(parte);
    default: UnsupportedCodePage(pagina);
  }
}

std::string PaginaDeCodigoParaTexto(std::string_view bytes, int pagina) {
  std::string_view parte = UpToNul(bytes);
  switch (pagina) {
    case kPaginaAnsi: return rtl::Cp1252ToUtf8(parte);
    case kPaginaDos850: return rtl::Cp850ToUtf8(parte);
    case kPaginaUtf8: {
      if (rtl::IsValidUtf8(parte)) return std::string(parte);
      std::string out;
      out.reserve(parte.size() + 8);
      for (size_t pos = 0; pos < parte.size();) rtl::AppendUtf8(out, rtl::NextCodePoint(parte, pos));
      return out;
    }
    default: UnsupportedCodePage(pagina);
  }
}

std::string TrocarPaginaDeCodigo(std::string_view bytes, int paginaDestino, int paginaOrigem) {
  return TextoParaPaginaDeCodigo(PaginaDeCodigoParaTexto(bytes, paginaOrigem), paginaDestino);
}

// ---- Hexadecimal, escapes, bits and packed decimal -------------------------------------

std::string BytesParaHexa(std::string_view bytes) {
  std::string out(bytes.size() * 2, '\0');
  size_t j = 0;
  for (unsigned char b : bytes) {
    out[j++] = kHexDigits[b >> 4];
    out[j++] = kHexDigits[b & 0x0F];
  }
  return out;
}

std::string HexaParaBytes(std::string_view texto) {
  std::string out;
  std::string_view bad;
  if (!DecodeHex(texto, out, bad)) rtl::RaiseInvalidInteger(bad);  // the pair that is no hexadecimal byte
  return out;
}

bool TentarHexaParaBytes(std::string_view texto, std::string& bytes) {
  std::string_view bad;
  return DecodeHex(texto, bytes, bad);
}

std::string HexaParaBytesOuPadrao(std::string_view texto, std::string_view padrao) {
  std::string out;
  std::string_view bad;
  return DecodeHex(texto, out, bad) ? out : std::string(padrao);
}

std::string EscaparBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b >= 32 && b <= 127) {
      out.push_back(static_cast<char>(b));
    } else {
      out += "\\x";
      out.push_back(kHexDigits[b >> 4]);
      out.push_back(kHexDigits[b & 0x0F]);
    }
  }
  return out;
}

std::string DesescaparBytes(std::string_view texto) {
  std::string s = TextoParaAnsi(texto);
  size_t from = 0;
  for (size_t pos; (pos = s.find("\\x", from)) != std::string::npos;) {
    int hi = pos + 2 < s.size() ? HexValue(s[pos + 2]) : -1;
    int lo = pos + 3 < s.size() ? HexValue(s[pos + 3]) : -1;
    if (hi < 0 || lo < 0) {
      from = pos + 4;
      continue;
    }
    // Every occurrence of this escape in the whole string becomes its byte.
    const std::string escape = s.substr(pos, 4);
    const char byte = static_cast<char>((hi << 4) | lo);
    std::string replaced;
    replaced.reserve(s.size());
    size_t start = 0;
    for (size_t at; (at = s.find(escape, start)) != std::string::npos; start = at + 4) {
      replaced.append(s, start, at - start);
      replaced.push_back(byte);
    }
    replaced.append(s, start, std::string::npos);
    s = std::move(replaced);
    from = pos + 1;
  }
  return s;
}

std::string InteiroParaBinario(int32_t valor, int largura) {
  if (largura <= 0) return {};
  std::string out(static_cast<size_t>(largura), '0');
  if (valor <= 0) return out;
  for (int bit = 0; bit < 31 && bit < largura; ++bit)
    if ((valor >> bit) & 1) out[static_cast<size_t>(largura - 1 - bit)] = '1';
  return out;
}

std::string BcdParaTexto(std::string_view bytes) { return BytesParaHexa(bytes); }

std::string InteiroParaBytesLE(int64_t valor, int n) { return IntegerToBytes(valor, n, false); }

std::string InteiroParaBytesBE(int64_t valor, int n) { return IntegerToBytes(valor, n, true); }

int32_t BytesLEParaInteiro(std::string_view bytes) { return BytesToInteger(bytes, false); }

int32_t BytesBEParaInteiro(std::string_view bytes) { return BytesToInteger(bytes, true); }

bool BitLigado(int32_t valor, int bit) {
  return bit >= 0 && bit <= 31 && ((static_cast<uint32_t>(valor) >> bit) & 1u) != 0;
}

void LigarBit(int32_t& valor, int bit) {
  if (bit < 0 || bit > 31) return;
  valor = static_cast<int32_t>(static_cast<uint32_t>(valor) | (1u << bit));
}

// ---- Character-code lists --------------------------------------------------------------

std::string EscreverCodigosDeCaracteres(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 4);
  for (unsigned char b : bytes) {
    if (!out.empty()) out.push_back(',');
    out.push_back('#');
    out += std::to_string(b);
  }
  return out;
}

std::string LerCodigoDeCaractere(std::string_view item) {
  int64_t value = 0;
  if (!item.empty() && item[0] == '#' && ParseInteger(item.substr(1), value))
    return std::string(1, static_cast<char>(value & 0xFF));
  return std::string(item);
}

std::string LerCodigosDeCaracteres(std::string_view texto) {
  // Literal items are written as ANSI; "#" and "," are ASCII, so splitting the ANSI bytes
  // gives the same items as splitting the text.
  const std::string ansi = TextoParaAnsi(rtl::TrimView(texto));
  std::string out;
  std::string item;
  auto end_item = [&] {
    out += LerCodigoDeCaractere(item);
    item.clear();
  };
  for (char c : ansi) {
    if (c == ',' && !item.empty())
      end_item();
    else
      item.push_back(c);  // a "," meeting an empty item starts the next item
  }
  if (!item.empty()) end_item();
  return out;
}

std::string LerCodigosAntesDoRotulo(std::string_view texto) {
  return LerCodigosDeCaracteres(texto.substr(0, texto.find(" | ")));
}

// ---- Checksums and scrambling ----------------------------------------------------------

int64_t SomarBytes(std::string_view bytes) {
  int64_t soma = 0;
  for (unsigned char b : bytes) soma += b;
  return soma;
}

void PassoCrc16(uint8_t byte, uint16_t& crc) {
  for (int i = 0; i < 8; ++i) {
    if ((byte ^ crc) & 1)
      crc = static_cast<uint16_t>((crc >> 1) ^ 0xA001);
    else
      crc = static_cast<uint16_t>(crc >> 1);
    byte = static_cast<uint8_t>(byte >> 1);
  }
}

uint16_t CalcularCrc16(std::string_view bytes) {
  uint16_t crc = 0;
  for (unsigned char b : bytes) PassoCrc16(b, crc);
  return crc;
}

uint16_t CalcularCrc16Polinomio(std::string_view bytes, uint16_t inicial, uint16_t polinomio) {
  uint16_t crc = inicial;
  for (unsigned char b : bytes) {
    crc = static_cast<uint16_t>(crc ^ (b << 8));
    for (int i = 0; i < 8; ++i)
      crc = static_cast<uint16_t>((crc & 0x8000) ? ((crc << 1) ^ polinomio) : (crc << 1));
  }
  return crc;
}

std::string EmbaralharComChave(std::string_view bytes, std::string_view chave) {
  std::string out(bytes);
  if (chave.empty()) return out;
  for (size_t i = 0, k = 0; i < out.size(); ++i) {
    if (out[i] != chave[k]) out[i] = static_cast<char>(out[i] ^ chave[k]);
    if (++k == chave.size()) k = 0;
  }
  return out;
}

std::string EmbaralharComChaveCompat(std::string_view bytes, std::string_view chave) {
  return EmbaralharComChave(bytes, chave);
}

uint16_t CalcularCrc16Compat(std::string_view bytes) { return CalcularCrc16(bytes); }

namespace {
constexpr std::string_view kMarcaEmbaralhado = "crypt:";
}  // namespace

std::string EmbaralharSegredo(std::string_view segredo, std::string_view chave) {
  if (segredo.empty()) return "";
  return std::string(kMarcaEmbaralhado) + EncodeBase64(EmbaralharComChave(segredo, chave));
}

std::string DesembaralharSegredo(std::string_view valor, std::string_view chave) {
  if (!valor.starts_with(kMarcaEmbaralhado)) return std::string(valor);
  return EmbaralharComChave(DecodeBase64(valor.substr(kMarcaEmbaralhado.size())), chave);
}

// ---- Base64 -----------------------------------------------------------------------------

std::string EncodeBase64(std::string_view Bytes) {
  std::string out(4 * ((Bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(Bytes.data()), static_cast<int>(Bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::string DecodeBase64(std::string_view Texto) {
  std::string limpo;
  limpo.reserve(Texto.size());
  for (char c : Texto)
    if (static_cast<unsigned char>(c) > ' ') limpo += c;
  if (limpo.empty() || limpo.size() % 4 != 0) return "";
  std::string out(limpo.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(limpo.data()), static_cast<int>(limpo.size()));
  if (n < 0) return "";
  size_t tamanho = static_cast<size_t>(n);
  if (limpo.back() == '=') --tamanho;  // EVP_DecodeBlock counts the fill as zero bytes
  if (limpo[limpo.size() - 2] == '=') --tamanho;
  out.resize(tamanho);
  return out;
}

}  // namespace orvo::foundation
