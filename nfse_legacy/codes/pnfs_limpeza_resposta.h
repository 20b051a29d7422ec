// nfse_legacy/codes/pnfs_limpeza_resposta.h — provider replies made plain before the component's
// text-based reader looks at them: element prefixes, default-namespace and language attributes
// and the blanks around tags removed. Everything works on the text; nothing parses XML. Every
// replacement is case-exact, left to right, and never looks again at what it has just put in.
#pragma once
#include <string>
#include <string_view>

#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy {

// The text with the prefix taken off every start tag ("<P" becomes "<") and then off every end
// tag ("</P" becomes "</"). Prefixed attributes and "xmlns:p" declarations stay.
std::string RetirarPrefixoNFSe(std::string_view xml, std::string_view prefixo);

// The reply without the element prefixes the providers use ("ns1:" to "ns5:", "tc:", "ii:", "p1:",
// "env:", "nfse:", "soap:", "soap12:", "soapenv:", "SOAP-ENV:", "tin:", "a:", "b:", "s:", "p:",
// "tipos:", in that order; "NS1:" or "Soap:" stay), then the provider's own clean-up:
// proNFSeBrasil, proSigCorp and proMegaSoft lose every "<![CDATA[", "]]>" and "R$"; proGoverna's
// elements lose the "tc" and "ts" that begin their names ("<tcNfse>" is read as "<Nfse>", while
// content and attribute names keep those letters); proEgoverneISS's "http//" becomes "https://".
std::string RetirarPrefixosXmlNFSe(std::string_view xml, TnfseProvedor provedor);

// The text with the namespace prefix taken off every element's start and end tag, whatever the
// prefix ("<ns0:Rps>" is read as "<Rps>"): other systems write the layouts' elements with prefixes
// as freely as without, and the readers name the elements alone. Declarations, comments, CDATA
// sections, attributes and content stay as they are.
std::string RetirarPrefixosDosElementosNFSe(std::string_view xml);

// The reply without the default-namespace attributes of the replies the component reads: the
// empty one, the municipal "nfse_3.xsd" one, ISSNet's two, the two ABRASF ones and "FISS-LEX"
// (each attribute with the blank before it). Any other namespace stays.
std::string RetirarXmlnsNFSe(std::string_view xml);

// The reply without its ` xml:lang="pt-BR"` attributes; the provider makes no difference.
std::string RetirarXmlLangNFSe(std::string_view xml, TnfseProvedor provedor);

// The reply without the blanks and carriage returns next to tag brackets, however many; line
// feeds, tabs and blanks inside content that touch no bracket stay.
std::string CompactarXmlNFSe(std::string_view xml);

// The hint of the reply's layout version handed to the note reader: "1" when the text holds
// "<Cidade>" (letter case exact), else "2".
std::string IndicadorTagCidadeNFSe(std::string_view xml);

// The clean-up every reply reader applies before reading: for every provider but proIssCuritiba
// the prefixes (RetirarPrefixosXmlNFSe), then the language attribute unless `comLang` is false
// (the substitution reply keeps it), then the default namespaces (RetirarXmlnsNFSe);
// proIssCuritiba's replies only lose their default namespaces.
std::string LimparRespostaNFSe(std::string_view xml, TnfseProvedor provedor, bool comLang = true);

}  // namespace orvo::nfse_legacy
