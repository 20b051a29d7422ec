// foundation/util_xmlhtml.h — XML work done on the text itself, without a parser: escaping
// and unescaping entities, preparing a free text for an XML field, taking single values out
// of replies by text search, the XML declaration and the UTF-8 form of a document, removing
// tags, and the HTML entity table.
//
// Text is UTF-8 in std::string, and so are the documents: a UTF-8 document is its own UTF-8
// bytes, so "encoding as UTF-8" leaves the bytes as they are. Where a routine reads a byte
// string "as ANSI" it follows the program's input rule: well-formed UTF-8 is kept, anything
// else is read as Windows-1252. Positions of byte strings are 1-based byte offsets.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace orvo::foundation {

// The UTF-8 declaration written by these routines.
inline constexpr std::string_view kDeclaracaoXmlUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// ---- Entities ------------------------------------------------------------------------

// Encoding (`decodificar` clear): "&", "<", ">", the double quote and the apostrophe become
// "&amp;", "&lt;", "&gt;", "&quot;" and "&#39;". Decoding: those five, "&#45;", the accented
// letters of Portuguese ("&aacute;" ... "&Ccedil;") and "&apos;" become their characters,
// each reference once in one pass: a text escaped twice comes out escaped once ("&amp;lt;" is
// "&lt;", "&amp;amp;" is "&amp;"). With `utf8` the bytes are
// read as UTF-8, falling back to Windows-1252; the result is text either way.
std::string TraduzirEntidadesXml(std::string_view bytes, bool decodificar = false, bool utf8 = true);
// The value of an XML field as the document holds it: a CDATA section unwrapped and trimmed;
// otherwise the five basic entities and the hexadecimal references ("&#x41;") decoded, each
// once in one pass ("&amp;lt;" is "&lt;"), then trimmed. Decimal references other than "&#39;"
// stay as they are.
std::string DecodificarTextoXml(std::string_view texto);
// The character of the HTML entity named exactly (case-sensitive) by the whole text; the
// text unchanged when no entry matches. "&nbsp;" stands for a plain blank.
std::string TraduzirEntidadeHtml(std::string_view texto);
// A free text ready for an XML field: accents taken off (with `removerAcentos`), through
// ANSI, entities encoded, runs of blanks collapsed (with `compactarEspacos`), line breaks
// replaced by `quebraDeLinha` (with `trocarQuebras`), trimmed.
std::string PrepararTextoParaXml(bool compactarEspacos, std::string_view texto, bool removerAcentos,
                                 std::string_view quebraDeLinha, bool trocarQuebras);
// The text with every occurrence of `parte` replaced (case-sensitive); unchanged (and not
// copied into a new buffer by a search-and-replace) when it does not hold the part.
std::string SubstituirSeContem(std::string_view texto, std::string_view parte, std::string_view substituto);

// ---- Elements and tags ---------------------------------------------------------------

// The content of the first element `tag` found by text search: "<tag" followed directly by a
// blank or ">" (a longer name, "/" or a line break is passed over); the content runs to the
// first "</tag>" after it. With `manterTags` the element itself, from its "<" to the ">"
// after the first "/tag" that follows it. With `ignorarCaixa` the search ignores case (the
// result is cut from the text as it is). With `tentarPrefixo`, when nothing was found, the
// namespace prefix of the first ":tag" is tried ("<ns2:xMotivo>"). Empty when not found.
std::string ConteudoDaTagXml(std::string_view xml, std::string_view tag, bool manterTags = false,
                             bool ignorarCaixa = true, bool tentarPrefixo = false);
// ConteudoDaTagXml without the tags and with the prefix retry.
std::string ConteudoDaTagXmlComPrefixo(std::string_view xml, std::string_view tag, bool ignorarCaixa = true);
// The trimmed content of the first of the tags, in order, that gives a non-empty one.
std::string ConteudoDaPrimeiraTagXml(std::initializer_list<std::string_view> tags, std::string_view xml,
                                     bool ignorarCaixa = true, bool tentarPrefixo = false, bool manterTags = false);
// The next tag at or after byte `inicio` (1-based) of a byte string: the last "<" before the
// first ">" that follows the first "<" from there, through that ">", lower-cased, and its
// position; an empty tag and position 0 when there is none.
void ProximaTagHtml(std::string_view bytes, int inicio, std::string& tag, int& posicao);
// The text (through ANSI) with every tag removed, repeatedly, until none is left.
std::string TextoSemTags(std::string_view texto);

// ---- Declaration and encoding --------------------------------------------------------

// The XML declaration: the first "<?" through the next "?>"; empty when there is none.
std::string PrologoXml(std::string_view texto);
// The text without its declaration: the first occurrence of that declaration text, or with
// `todas` every occurrence of it.
std::string TirarPrologoXml(std::string_view texto, bool todas = false);
// `declaracao` followed by the text, when the declaration begins with "<?" and ends with "?>"
// and the text has none; otherwise the text unchanged.
std::string InserirPrologoXml(std::string_view texto, std::string_view declaracao = kDeclaracaoXmlUtf8);
// Whether, within the first 50 characters in lower case, "encoding" occurs and the first
// "utf-8" comes after it.
bool XmlDeclaraUtf8(std::string_view texto);

// ---- Namespaces ------------------------------------------------------------------------

// A piece of a document made a document of its own: each namespace prefix its elements and
// attributes use (and the prefix of an "xsi:type" value) that the piece does not declare is
// declared on its first element, with the URI the document it was taken from (`contexto`: the
// SOAP envelope of a message, the whole reply of a body) declares for it, else the XML Schema's
// own for "xsi" and "xsd". A prefix neither declares is left as it is; a text holding no element,
// or nothing undeclared, comes back unchanged.
std::string XmlComNameSpacesDeclarados(std::string_view xml, std::string_view contexto = {});
// Whether the text begins with the UTF-8 byte-order mark (bytes EF BB BF).
bool ComecaComBomUtf8(std::string_view texto);
std::string RemoverBomUtf8(std::string_view texto);
// Unchanged when the document declares UTF-8; otherwise the UTF-8 declaration followed by
// the document without its first declaration.
std::string GarantirXmlUtf8(std::string_view xml);
// The document without its first declaration, through ANSI (characters ANSI lacks become
// "?"), prefixed with the UTF-8 declaration when it holds a "<" and a ">".
std::string ReescreverXmlUtf8(std::string_view xml);
// A document that declares UTF-8, as bytes: read as UTF-8 (Windows-1252 when the bytes are
// not well-formed UTF-8) and without its first declaration; any other document unchanged.
std::string DecodificarXmlUtf8(std::string_view xml);

// Older name kept for the callers of the legacy utility unit.
std::string ConteudoDaTagXmlCompat(std::string_view xml, std::string_view tag, bool manterTags = false,
                                   bool ignorarCaixa = true, bool tentarPrefixo = false);

}  // namespace orvo::foundation
