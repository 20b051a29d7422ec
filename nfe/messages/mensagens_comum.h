// nfe/messages/mensagens_comum.h — what the service messages of the NF-e share: the pieces of
// the request texts built by concatenation (the root start tag and escaped elements). The
// replies are read with the reply readers' helpers of dfe/xml/leitura_de_resposta.h.
#pragma once
#include <string>
#include <string_view>

namespace orvo::nfe::mensagens {

inline constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// The root start tag of a request: the NF-e namespace, then the layout version.
std::string AberturaDaRaiz(std::string_view tag, std::string_view versao);
// One element with its text; "&", "<", ">" and the quotes are written as references, so a
// free text keeps the message well-formed (a plain text comes out as it is).
std::string Elemento(std::string_view tag, std::string_view texto);
// A text escaped for an attribute value or an element's content.
std::string TextoEscapado(std::string_view texto);

}  // namespace orvo::nfe::mensagens
