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
