// nfse/nfse_funcoes.h — routines the NFS-e configuration, writers, readers and providers
// share: a provider's name to its enumeration value, the description of a service-list item
// from the optional "TabServicos.txt", one element cut out of an XML text, and the key of a
// document composed from its parts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

struct TEmitenteConfNFSe;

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

// The issuer's web-service credentials (the password, the secret phrase, the authorisation and
// access keys), trimmed, the empty ones left out.
std::vector<std::string> CredenciaisDoEmitente(const TEmitenteConfNFSe& emitente);

// A text the component saves or logs (an RPS, a request, a reply: XML, JSON, form-encoded or
// fixed-width) with the issuer's credentials replaced by "********": the content of each
// credential field the layouts name ("Senha", "pass", "FraseSecreta", "Token", "tokenRPS",
// "ChaveAcesso"... as an element with or without a prefix, a JSON member or a form parameter,
// letter case aside) that reads as one of them once decoded, whatever its length; then each of
// them wherever it stands and in its escaped and encoded forms (foundation::MascararValoresSecretos),
// unless it is shorter than 4 characters, of digits only or also the issuer's CNPJ, municipal
// registration or user. Any other text is kept.
std::string SemCredenciais(std::string_view texto, const TEmitenteConfNFSe& emitente);

// The extension of a saved file in a format: ".json", ".txt" or ".xml".
std::string ExtensaoDoFormato(TFormatoArq AFormato);

// The key of a document: state (2 digits), issue date as "YYMM", the CNPJ as given, model
// (2 digits) and number (15 digits; a longer number keeps its first 15 digits).
std::string ComporChaveDocumento(int cUF, std::string_view cnpj, int modelo, std::int64_t numero,
                                 rtl::TDateTime dataEmissao);

}  // namespace orvo::nfse
