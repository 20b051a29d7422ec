// tests/support/servico_municipal_corpos.h — more of what a city's web service sees of a request
// and how it answers, for the services that are neither ABRASF nor plain SOAP: multipart forms
// (each part's header lines and bytes exactly as sent), the header lines themselves (Basic
// credentials in Windows-1252, Bearer tokens, the custom lines of these services, a line that is
// absent), a whole body in Base64 (and JSON inside it), the SOAP Header blocks other than ABRASF's
// (WS-Security, authentication blocks, header records) as parsed elements; and answers in
// Windows-1252 bytes or escaped inside a result element at any depth.
//
// As in servico_municipal.h, what the city cannot read is a finding: `motivo` says why and the
// result is empty, never a half-read request taken as well-formed.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/loopback_http.h"

namespace orvo::testing {

// ---- Multipart forms -----------------------------------------------------------------------------

struct ParteMultipart {
  std::vector<std::string> cabecalhos;  // the part's header lines as sent, without CR LF
  std::string nome;                     // Content-Disposition name
  std::optional<std::string> arquivo;   // Content-Disposition filename, when present
  std::string contentType;              // as sent ("text/xml; charset=Cp1252; name=...")
  std::string transferEncoding;         // Content-Transfer-Encoding, as sent
  std::string bytes;                    // the part's content, exactly

  // The value of the part's first header line of that name (any letter case), when present.
  std::optional<std::string> Cabecalho(std::string_view nome) const;
};

struct FormularioMultipart {
  std::string boundary;  // as the Content-Type names it (quotes taken off)
  std::vector<ParteMultipart> partes;
  const ParteMultipart* Parte(std::string_view nome) const;
};

// The multipart/form-data body of the request, split with the boundary of its Content-Type. A
// content type that is not multipart/form-data or names no boundary, a body that does not open
// with that boundary, a part without its blank line or without a form-data name, and a body
// whose closing boundary is missing are findings.
FormularioMultipart DesmontarMultipart(const RecordedRequest& pedido, std::string& motivo);

// ---- Header lines --------------------------------------------------------------------------------

// The request's first header line of that name (any letter case) as received; nothing when the
// request has none, so a test can assert that a line is absent.
std::optional<std::string> LinhaDeCabecalho(const RecordedRequest& pedido, std::string_view nome);
// Its value as sent (the blanks after the colon taken off); nothing when the line is absent.
std::optional<std::string> ValorDeCabecalho(const RecordedRequest& pedido, std::string_view nome);

struct CredenciaisBasic {
  std::string usuario, senha;  // UTF-8, read from the Windows-1252 bytes the client sent
};
// The "Authorization: Basic ..." credentials: Base64 of "user:password" in Windows-1252 bytes.
// No such line, another scheme, bad Base64 or no colon is a finding.
CredenciaisBasic CredenciaisDoPedido(const RecordedRequest& pedido, std::string& motivo);
// The whole token of "Authorization: Bearer <token>" (possibly empty); another scheme or no line
// is a finding.
std::string TokenBearer(const RecordedRequest& pedido, std::string& motivo);

// ---- Whole-body Base64 ---------------------------------------------------------------------------

// The bytes of a Base64 text (standard alphabet, "=" fill; CR LF line breaks allowed between
// groups). Any other character, a wrong length or a misplaced fill is a finding.
std::string DecodificarBase64Estrito(const std::string& texto, std::string& motivo);
// The request's body decoded from Base64.
std::string CorpoBase64(const RecordedRequest& pedido, std::string& motivo);
// The request's body decoded from Base64 and parsed as JSON; a body that is not Base64 or whose
// bytes are not JSON is a finding (the result is then null).
nlohmann::json JsonDoCorpoBase64(const RecordedRequest& pedido, std::string& motivo);

// ---- SOAP Header blocks --------------------------------------------------------------------------

// An element as the city parses it: its name, namespace, attributes, text and children.
struct ElementoXml {
  std::string nome;      // local name
  std::string prefixo;   // as written
  std::string nameSpace; // the URI its prefix is bound to
  std::map<std::string, std::string> atributos;  // qualified name as written -> value
  std::string texto;     // its own character data, decoded
  std::vector<ElementoXml> filhos;

  // The first child of that local name (nothing when there is none).
  const ElementoXml* Filho(std::string_view local) const;
  // The first element of that local name in this element or below it.
  const ElementoXml* Procurar(std::string_view local) const;
};

// The elements inside the envelope's SOAP Header (WS-Security "Security" with its
// "UsernameToken", "Username", "Password", "Nonce" and "Created"; an "authentication" block;
// header records), in order. An envelope that is not well-formed XML, or has no Header, is a
// finding.
std::vector<ElementoXml> BlocosDoHeaderSoap(const std::string& envelope, std::string& motivo);

// ---- Answers -------------------------------------------------------------------------------------

// A reply whose body is the UTF-8 text in Windows-1252 bytes (returned files, replies of older
// services); the content type as given.
CannedResponse RespostaWindows1252(const std::string& contentType, const std::string& textoUtf8, int status = 200);
// The answer escaped once inside the elements named, outermost first ("a", "b:c", "d" gives
// "<a><b:c><d>&lt;...&gt;</d></b:c></a>"); an element may carry attributes ("b xmlns=\"urn:x\"").
std::string EscapadaEm(const std::vector<std::string>& elementos, const std::string& resposta);

}  // namespace orvo::testing
