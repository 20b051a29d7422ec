// dfe/security/assinatura_direta_xml.h — the enveloped signature of a plain document made
// straight from its text, without building a tree: one reading of the document (by the direct
// reader of leitura_direta_xml.h) writes the document again as libxml2 writes it and, beside
// it, the canonical form (Canonical XML 1.0) of the signed element; the Signature is made from
// its skeleton the same way and spliced in before the end tag of the element that receives it.
//
// A document already in that form (as the writers make most) is not read again: its text is
// checked as it stands and taken as the document written and, inside the signed element, as its
// canonical form.
//
// The result is byte for byte the one the tree-based signer gives for the same document. Only
// what the direct reader takes is done here (UTF-8 with its declaration, no DTD, comment or
// processing instruction, the predefined entities, ordinary names and namespaces, CDATA sections
// apart); for
// anything else the answer is false and the caller signs through the tree.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct _xmlDict;

namespace orvo::dfe {

struct TPedidoAssinaturaDireta {
  // The document, its line breaks taken out, starting with its UTF-8 declaration (or, with
  // SemDeclaracao, with its root: read as UTF-8, as it would be behind the declaration).
  std::string_view Documento;
  bool SemDeclaracao = false;
  // Local name of the element that receives the Signature as its last child; empty for the root.
  std::string_view ElementoDestino;
  // Local name of the element whose canonical form is digested; empty for the whole document.
  std::string_view ElementoAssinado;
  // Local name of the element whose old signature is replaced (empty: the root): the last XML
  // Signature among its following siblings, or else the root's last child when it is one.
  std::string_view ElementoProcurado;
  // The Signature's skeleton, its digest, signature and certificate empty.
  std::string_view Modelo;
  // Whether the result starts with the XML declaration.
  bool ComDeclaracao = true;
  // Base64 digest of the signed element's canonical bytes, handed over in pieces one after the
  // other (its start tag and the rest of its text where it lies).
  std::function<std::string(std::span<const std::string_view>)> Resumo;
  // Base64 signature of the canonical SignedInfo.
  std::function<std::string(const std::string&)> Assinatura;
  // Base64 of the certificate's DER, asked for after the signature.
  std::function<std::string()> Certificado;
};

// Whether the document already stands as this signer writes it and its signed element, but for
// its start tag, in canonical form (most documents the writers make): it is then signed from its
// text as it came, without being read again — the same bytes either way.
bool TextoJaComoEscrito(const TPedidoAssinaturaDireta& Pedido);

// Appends the signed document to `assinado` and answers true; false (with `assinado` as it was)
// when the document or the skeleton is not one this signer writes, and the caller signs through
// the tree. `nomes` interns the names read (kept between documents by the caller).
bool AssinarTextoDireto(const TPedidoAssinaturaDireta& Pedido, _xmlDict* nomes, std::string& assinado);

}  // namespace orvo::dfe
