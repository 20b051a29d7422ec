// nfe/messages/mensagens_comum.h — what the service messages of the NF-e share: the pieces of
// the request texts built by concatenation (the root start tag and escaped elements) and the
// look-ups the reply readers make on a parsed reply.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {
class TOrvoXmlNode;
}

namespace orvo::nfe::mensagens {

inline constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// The root start tag of a request: the NF-e namespace, then the layout version.
std::string AberturaDaRaiz(std::string_view tag, std::string_view versao);
// One element with its text; "&", "<", ">" and the quotes are written as references, so a
// free text keeps the message well-formed (a plain text comes out as it is).
std::string Elemento(std::string_view tag, std::string_view texto);
// A text escaped for an attribute value or an element's content.
std::string TextoEscapado(std::string_view texto);

// The first child of that local name, whatever its prefix; null for a null parent.
const dfe::TOrvoXmlNode* Filho(const dfe::TOrvoXmlNode* pai, std::string_view tag);
std::string Texto(const dfe::TOrvoXmlNode* pai, std::string_view tag);
int Inteiro(const dfe::TOrvoXmlNode* pai, std::string_view tag);
rtl::TDateTime DataHora(const dfe::TOrvoXmlNode* pai, std::string_view tag);
// The environment code of the child; a missing code or one outside the table is production.
dfe::TOrvoTipoAmbiente Ambiente(const dfe::TOrvoXmlNode* pai);
// The trimmed attribute of the element; empty when it has none.
std::string Atributo(const dfe::TOrvoXmlNode* no, std::string_view nome);

// Parses the reply and hands its root (null when the document has none) to `ler`, whose
// answer is the result; false for an empty text, a text that does not parse or anything
// raised while reading (what was read before stays).
bool LerResposta(std::string_view xml, const std::function<bool(const dfe::TOrvoXmlNode*)>& ler);

}  // namespace orvo::nfe::mensagens
