// dfe/security/leitura_direta_xml.h — a reader of the plain documents the fiscal writers make
// (UTF-8, no DTD, no comment, no processing instruction, no CDATA section unless asked, only the
// predefined entities), handing their events straight to a SAX2 handler — the schema validator's,
// the direct signer's — the way libxml2's own parser hands them over, at a fraction of its cost.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

struct _xmlSAXHandler;
struct _xmlDict;

namespace orvo::dfe {

// What the direct reader takes, shared with the signer's check of a text already in its written
// form (which must take no more than the reader does).
namespace leitura_direta {

// Deeper documents, longer names and larger texts are left to libxml2, which has limits of its
// own there (a depth of 256, names of 50,000 characters, texts of 10 MB).
inline constexpr size_t kProfundidadeMaxima = 200;
inline constexpr size_t kNomeMaximo = 1000;
inline constexpr size_t kTamanhoMaximo = 8u * 1024 * 1024;

// What each byte is to the reader, looked up once per byte of the document.
enum : unsigned char { kInicioDeNome = 1, kDeNome = 2, kTextoSimples = 4 };

inline constexpr auto kClasses = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (letra) t[c] |= kInicioDeNome | kDeNome;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') t[c] |= kDeNome;
    // Text that needs no look: printable ASCII but for "<", "&" and "]", and tab and line feed.
    if ((c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != ']') || c == '\t' || c == '\n') t[c] |= kTextoSimples;
  }
  return t;
}();

inline bool Classe(char c, unsigned char classe) { return (kClasses[static_cast<unsigned char>(c)] & classe) != 0; }
inline bool InicioDeNome(char c) { return Classe(c, kInicioDeNome); }
inline bool CaractereDeNome(char c) { return Classe(c, kDeNome); }

// The length of the UTF-8 sequence at `p` of a character XML 1.0 allows (from U+0080), or 0.
inline size_t CaractereUtf8(const unsigned char* p, const unsigned char* fim) {
  const unsigned char c = p[0];
  if (c >= 0xC2 && c <= 0xDF) return fim - p >= 2 && (p[1] & 0xC0) == 0x80 ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (fim - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
    const unsigned cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (fim - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) return 0;
    const unsigned cp = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    return cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

// A namespace name the reader takes: an absolute http(s) address of plain characters, the kind
// the fiscal layouts and XML Signature declare (libxml2 warns about relative ones).
bool NamespaceComum(std::string_view uri);

}  // namespace leitura_direta

// The names a reading looked up in its dictionary, in a small table in front of it (the place of
// a name from its length and three of its bytes). A caller that reads many documents with one
// dictionary keeps the table with it, so a document starts with the names of those before; it
// empties the table (Esvaziar) whenever it replaces the dictionary.
struct TNomesGuardados {
  struct TNome {
    const unsigned char* nome;
    size_t tamanho;
  };
  static constexpr unsigned kBits = 9;
  std::array<TNome, size_t{1} << kBits> lugares{};
  void Esvaziar() { lugares.fill({}); }
};

// Reads the document and gives its events to `sax` with `ctx` (startDocument, startElementNs
// with the namespaces declared and the attributes, characters, endElementNs, endDocument), names
// and namespace names taken from `dict`. True when the whole text was read and is a well-formed
// document. False — with some events perhaps already given — as soon as the text holds anything
// this reader does not take exactly as libxml2 would (another encoding, a carriage return, a
// reference other than the five predefined entities, a comment, a DTD, a name or a namespace
// out of the ordinary) or anything that is not well-formed: the caller then reads the document
// with libxml2 from the start, which decides and words what is wrong.
// With `secoesCData`, a non-empty CDATA section inside the root is read too and handed over whole
// by cdataBlock, as libxml2 hands it over; without, it is left to libxml2 like the rest.
// `guardados`, when given, is the table of the names already looked up in `dict`.
bool LerDiretoParaSax(std::string_view xml, _xmlSAXHandler* sax, void* ctx, _xmlDict* dict,
                      bool secoesCData = false, TNomesGuardados* guardados = nullptr);

// The line (from 1) of the position the last call of LerDiretoParaSax on this thread had reached
// when its handler was called, for the handler's messages.
unsigned long LinhaDaLeituraDireta();

}  // namespace orvo::dfe
