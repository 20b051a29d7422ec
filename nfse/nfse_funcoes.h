// nfse/nfse_funcoes.h — routines the NFS-e configuration, writers, readers and providers
// share: a provider's name to its enumeration value, the description of a service-list item
// from the optional "TabServicos.txt", one element cut out of an XML text, and the key of a
// document composed from its parts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

// The provider whose value name is "pro" followed by the name, letters compared without regard
// to case (ASCII); proNenhum when no provider has that name ("Nenhum" names proNenhum itself).
TnfseProvedor ProvedorPorNome(std::string_view nome);
// The provider's name as the municipality table writes it: the value name without "pro".
std::string NomeDoProvedor(TnfseProvedor provedor);

// The description of a service code from "TabServicos.txt" in the folder `pasta` (the program's
// folder when empty): the first line holding the code (letter case counts) that still says
// something once the first occurrence of the code is taken out and the ends are trimmed. Empty
// when the file is missing, the code is empty or no line serves. A byte-order mark chooses the
// file's coding; without one, well-formed UTF-8 is read as UTF-8 and anything else as
// Windows-1252.
std::string DescricaoServicoTabServicos(std::string_view codigo, std::string_view pasta = {});

// The first element `tag` of an XML text found by plain text search (letter case counts): with
// `manterTags` the element from its "<" to the ">" of its end tag, else the content between the
// tags. When nothing is found and `tentarPrefixo` is set, the namespace prefix in front of the
// first ":tag" is tried once, ignoring case. Empty when nothing is found. Replies of municipal
// services are often odd: the search never reads outside the text.
std::string RecortarElementoXml(std::string_view xml, std::string_view tag, bool manterTags, bool tentarPrefixo);

// The XML text with the content of each credential element of an RPS ("Senha", "pass",
// "FraseSecreta", "Token", "ChaveDigital", "ChaveAutenticacao", "chave", "tokenRPS", with or
// without a prefix) that reads as one of the issuer's `segredos` (once its entities are decoded)
// replaced by "********": what a saved copy of an RPS holds instead of the issuer's credentials.
// Any other element keeps its text even when it equals a secret; empty secrets match nothing.
std::string SemCredenciaisNoXml(std::string_view xml, std::initializer_list<std::string_view> segredos);

// The extension of a saved file in a format: ".json", ".txt" or ".xml".
std::string ExtensaoDoFormato(TFormatoArq AFormato);

// The key of a document: state (2 digits), issue date as "YYMM", the CNPJ as given, model
// (2 digits) and number (15 digits; a longer number keeps its first 15 digits).
std::string ComporChaveDocumento(int cUF, std::string_view cnpj, int modelo, std::int64_t numero,
                                 rtl::TDateTime dataEmissao);

}  // namespace orvo::nfse
