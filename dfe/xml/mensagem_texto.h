// dfe/xml/mensagem_texto.h — the pieces of the request texts that the service messages of every
// family build by concatenation: the root start tag and escaped elements. A plain value comes
// out as it is; "&", "<", ">" and the quotes are written as references, so a free text keeps the
// message well-formed.
#pragma once
#include <string>
#include <string_view>

namespace orvo::dfe {

// The root start tag of a request: the family's namespace, then the layout version.
std::string AberturaDaRaizDaMensagem(std::string_view tag, std::string_view namespaceUri, std::string_view versao);
// One element with its text.
std::string ElementoDaMensagem(std::string_view tag, std::string_view texto);
// A text escaped for an attribute value or an element's content.
std::string TextoEscapadoDaMensagem(std::string_view texto);

}  // namespace orvo::dfe
