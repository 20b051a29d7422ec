// dfe/security/mensagens_do_esquema.h — libxml2's schema-validation findings in Portuguese.
//
// The validator's structured error (its code, the values it carries in str1 and str2, and its
// message, which opens with the element — and attribute — it is about) becomes one sentence
// naming the element and the value:
//   Elemento '{ns}natOp': o valor vazio não segue o padrão '[!-ÿ]{1}...'.
//   Elemento '{ns}xNome': o valor tem 464 caracteres; o máximo é 60.
// The common findings (a child missing or not expected, a value outside the enumeration, a
// pattern, a length or a bound not met, a value that is no value of its type, a repeated key,
// content where the element must be empty, an attribute missing or not allowed, a root the
// schema does not declare) each have their own sentence; any other keeps libxml2's text after
// the lead "Falha na validação do esquema: ".
#pragma once
#include <string>
#include <string_view>

struct _xmlError;

namespace orvo::dfe {

// The finding from the parts of libxml2's error (its code, str1, str2 and message).
std::string MensagemDoEsquema(int Codigo, std::string_view Valor1, std::string_view Valor2,
                              std::string_view Mensagem);
// The same from the error itself.
std::string MensagemDoEsquema(const _xmlError& Erro);

}  // namespace orvo::dfe
