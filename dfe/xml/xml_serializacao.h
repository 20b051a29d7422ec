// dfe/xml/xml_serializacao.h — the serialisation of a document tree as UTF-8 text, written
// straight into one string instead of through the library's output buffers (which take a call
// and an encoder pass for every tag, name and text: a third of the time of signing a large
// invoice).
//
// The text is byte for byte what the library's own serialiser writes for the same tree with
// encoding "UTF-8" and the same options — signatures and stored documents depend on it. Only
// the trees and options the fiscal documents use are written here: elements, attributes,
// namespace declarations, text and CDATA sections, with or without the XML declaration, with or
// without empty-element tags, never indented. For anything else (comments, processing
// instructions, entity references, a document type, indented output) the answer is false and
// the caller uses the library.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace orvo::dfe {

// Save options understood here, valued as the library's (XML_SAVE_NO_DECL, XML_SAVE_NO_EMPTY,
// XML_SAVE_AS_XML); any other option set makes the answer false.
inline constexpr unsigned kSalvarSemDeclaracao = 2;
inline constexpr unsigned kSalvarSemTagVazia = 4;
inline constexpr unsigned kSalvarComoXml = 32;
// Not the library's: every line feed of a text written "&#10;" (a carriage return is always
// "&#13;"), so a text's line breaks survive a step that takes the line breaks out of the
// serialised document. Also taken by TOrvoXmlDocument::SaveOptions, which never hands it to the
// library: a document the library writes instead (indented, holding comments...) has its line
// feeds as they are.
inline constexpr unsigned kSalvarQuebrasComoReferencia = 1u << 16;

// Appends the document's text to `saida` and answers true; false (with `saida` as it was)
// when the tree or the options are not of the kinds written here. `ordem`, when given, lists
// nodes of the tree in about the order they come in the text (the order a writer made them):
// the walk asks for those some way ahead of it, and the text is given room for about that many
// nodes at once. Only the addresses are used: a list out of date costs time, never a wrong text.
bool SerializarDocumentoUtf8(const _xmlDoc* doc, unsigned opcoes, std::string& saida,
                             std::span<_xmlNode* const> ordem = {});

// Writes the text at `destino` escaped as a text node's content is written here: "<", ">", "&"
// and the carriage return as references, a line feed as it is (the document's options decide it:
// see kSalvarQuebrasComoReferencia); answers where it ended. The room is the caller's: at most
// five bytes a byte of the text. A writer putting a field's markup together escapes its value so.
char* EscreverTextoEscapado(char* destino, std::string_view texto);
// The most bytes EscreverTextoEscapado writes for a text of `tamanho` bytes.
constexpr std::size_t TamanhoEscapadoMaximo(std::size_t tamanho) { return tamanho * 5; }

// The document's Canonical XML 1.0 form (inclusive, without comments), byte for byte as the
// library's canonicaliser writes it, for documents of elements, attributes, namespace
// declarations with absolute URIs, text, CDATA sections and comments (which the form leaves
// out). Appends to `saida` and answers true; false (with `saida` as it was) for anything else —
// processing instructions, entity references, a relative or unusual namespace URI, a document
// not held in UTF-8 — which the caller leaves to the library.
bool CanonizarDocumentoC14N(const _xmlDoc* doc, std::string& saida);

}  // namespace orvo::dfe
