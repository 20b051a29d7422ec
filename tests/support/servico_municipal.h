// tests/support/servico_municipal.h — what a city's web service sees of a request and how it
// answers, whatever the city's layout: the request as recorded (method, target, SOAP action
// present or absent, content type and its action, authorization, SOAP version, the envelope's
// declarations in order, the operation element and where its namespace is declared, the client
// certificate's subject); the message taken out of its carrier (header-and-data children,
// single children, escaped, CDATA, raw elements, root-less content, SOAP Header content, RPC
// string parameters, bare XML, JSON members with gzip+Base64 payloads, GET path segments); the
// checks a city makes (signatures by xmlsec1 with the Id attribute "Id", "id" or "ID" and on
// URI="" references; schemas by xmllint without network); and the answers (SOAP 1.1 and 1.2
// envelopes holding the answer escaped, in CDATA or inline, faults, and the replies a broken
// service gives).
//
// A request the city cannot unpack is a finding: the unpacking says why and the test fails.
//
// The services that are neither ABRASF nor plain SOAP bring the rest along: multipart forms,
// header lines, Base64 bodies and SOAP Header blocks (servico_municipal_corpos.h), login and token
// state and document routes (servico_municipal_rotas.h), digests, signatures and positional files
// recomputed by independent tools (conferencia_independente.h).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/conferencia_independente.h"
#include "tests/support/loopback_http.h"
#include "tests/support/servico_municipal_corpos.h"
#include "tests/support/servico_municipal_rotas.h"
#include "tests/support/tax_service.h"

namespace orvo::testing {

// ---- Recording ---------------------------------------------------------------------------------

enum class LocalDoNameSpace { NoElemento, NoEnvelope, Nenhum };

struct PedidoGravado {
  std::string metodo, alvo;
  // The raw "SOAPAction" value; nothing when the request has no such line (an empty value is
  // present and empty).
  std::optional<std::string> soapAction;
  std::string contentType;    // as sent, ";action=" included
  std::string acaoNoConteudo; // the action of the content type (SOAP 1.2), without quotes
  std::string authorization;
  int versaoSoap = 0;  // 11, 12, or 0 without an envelope
  std::vector<std::string> declaracoesEnvelope;  // the envelope's attributes, in order, as written
  std::string elemento;        // the operation element's qualified name (the Body's first child)
  LocalDoNameSpace localNameSpace = LocalDoNameSpace::Nenhum;  // where its prefix is declared
  std::string sujeitoCertificado;  // empty on the plain TLS port
};

PedidoGravado LerPedido(const RecordedRequest& pedido);

// ---- Unpacking ---------------------------------------------------------------------------------

enum class Embalagem {
  Escapado,   // the message as escaped text
  CDATA,      // in CDATA sections (split sections joined)
  Elementos,  // the message's elements as they are
  SemRaiz,    // the content of the message's root, without the root (ARaiz names it)
};

// Where the message travels.
struct Carregador {
  std::string filhoDados;      // the child holding the message ("arg1", "nfseDadosMsg"); empty: the
                               // operation element itself holds it
  Embalagem embalagem = Embalagem::Escapado;
  std::string raiz;            // for SemRaiz: the root element to put back around the content
};

// The inner message, or an empty text with `motivo` saying why it could not be taken out.
std::string Desempacotar(const RecordedRequest& pedido, const Carregador& carregador, std::string& motivo);
// The header carried in the child AFilho of the operation element (same packing).
std::string DesempacotarCabecalho(const RecordedRequest& pedido, const std::string& AFilho, Embalagem AEmbalagem,
                                  std::string& motivo);
// The content of the SOAP Header element, as written.
std::string ConteudoDoHeaderSoap(const std::string& envelope);
// The text of the RPC parameter AParametro (xsi:type="xsd:string"), decoded.
std::string ParametroRpc(const std::string& envelope, const std::string& AParametro, std::string& motivo);
// The member AMembro of a JSON object, its gzip+Base64 payload unpacked.
std::string MembroJsonCompactado(const std::string& json, const std::string& AMembro, std::string& motivo);
// The segments of the request's path, decoded.
std::vector<std::string> SegmentosDoCaminho(const RecordedRequest& pedido);

// One decoding of XML character data: the five entities and numeric references.
std::string DecodificarTextoXml(const std::string& texto, std::string& motivo);

// ---- Checks ------------------------------------------------------------------------------------

// The signature of the message by xmlsec1 trusting the test CA: references by Id attribute "Id",
// "id" or "ID" on any element, and URI="" (the whole document); empty when it verifies, else what
// xmlsec1 said. Each Signature element is verified in the message as it was when it was made (the
// signatures after it taken out), so a batch signature over signed documents verifies too.
std::string ConferirAssinaturas(const std::string& mensagem);
// The message against the schema by xmllint --nonet with the providers' catalog; empty when valid.
std::string ConferirEsquema(const std::string& mensagem, const std::filesystem::path& xsd);
// The message against a schema given as its text, read as the file at `lugar` would be (its
// includes and imports found beside that file, none over the network); empty when valid, else
// "schema: " and libxml2's findings, one a line, in xmllint's words.
std::string ConferirEsquemaDoTexto(const std::string& mensagem, const std::string& textoXsd,
                                   const std::filesystem::path& lugar);

// ---- Answers -----------------------------------------------------------------------------------

enum class Carga { Escapada, CDATA, Inline };

// The SOAP 1.1 (or 1.2) envelope: Body, the response element (with its namespace declaration),
// the result element holding the answer as said (without a result element name, the answer right
// inside the response element).
std::string RespostaSoap(int versao, const std::string& elementoResposta, const std::string& declaracao,
                         const std::string& elementoResultado, const std::string& resposta, Carga carga);
// Status 500 with a SOAP fault of the version, with or without a UTF-8 declaration.
CannedResponse FalhaSoap(int versao, const std::string& codigo, const std::string& texto, bool declaracaoUtf8);
// A reply of the content type with that body (empty body, plain text, HTML, JSON, PDF...).
CannedResponse RespostaCrua(const std::string& contentType, const std::string& corpo, int status = 200);

}  // namespace orvo::testing
