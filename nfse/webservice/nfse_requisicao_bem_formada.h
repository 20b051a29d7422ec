// nfse/webservice/nfse_requisicao_bem_formada.h — the last check of a request before it leaves: an
// XML request (a SOAP envelope, a bare XML message) must be a well-formed document with every
// prefix bound to a namespace, or the city would receive something it cannot even read.
#pragma once
#include <string>

namespace orvo::nfse {

// Raises EOrvoDFeException "Requisição mal formada, não enviada: <why>" when the request is XML
// (its first character other than a blank is "<") and not a well-formed document: a syntax error,
// a prefix used without a declaration ("o prefixo \"nfse\" não tem namespace declarado"), a prefix
// declared with an empty namespace. A request that is not XML (JSON, a form, nothing) passes.
void ConferirRequisicaoBemFormada(const std::string& ARequisicao);

}  // namespace orvo::nfse
