// platform/rtl/erros_do_sistema.h — system and library failures told in Portuguese.
//
// Every answer the monitor gives is in Portuguese and names its cause once. The operating system,
// the program loader, libcurl, OpenSSL and libxml2 report their failures as numbers or English
// texts; these functions turn each into the Portuguese sentence the answers carry, so that no
// family keeps a translation of its own and no English system text reaches a user.
#pragma once
#include <string>
#include <string_view>

namespace orvo::rtl {

// The description of a system error number (errno): "arquivo ou pasta não encontrado" for
// ENOENT; a number not listed gives "erro do sistema <n>". Empty for 0.
std::string DescricaoErroDoSistema(int erro);

// The description of a failure of the program loader (the text dlerror() gave): the path it names
// followed by the reason in Portuguese ("<path>: o arquivo não é uma biblioteca"). An empty text
// gives "erro desconhecido ao carregar a biblioteca".
std::string DescricaoErroDoCarregador(std::string_view texto);

// The description of a libcurl result code (CURLcode): "tempo de espera esgotado" for a
// time-out. Empty for success.
std::string DescricaoErroHttp(int codigo);

// The description of an OpenSSL error code (ERR_get_error()): a wrong certificate password, a
// file that is no certificate, an untrusted server... Empty for 0.
std::string DescricaoErroCriptografia(unsigned long codigo);

// The description of a libxml2 error code (xmlError::code), with the line when it is known
// (" na linha <n>"). Empty for 0.
std::string DescricaoErroXml(int codigo, int linha = 0);

}  // namespace orvo::rtl
