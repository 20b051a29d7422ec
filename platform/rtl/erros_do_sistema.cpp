// platform/rtl/erros_do_sistema.cpp
#include "platform/rtl/erros_do_sistema.h"

#include <curl/curl.h>
#include <libxml/xmlerror.h>
#include <openssl/asn1err.h>
#include <openssl/err.h>
#include <openssl/evperr.h>
#include <openssl/pemerr.h>
#include <openssl/pkcs12err.h>
#include <openssl/sslerr.h>
#include <openssl/x509err.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orvo::rtl {
namespace {

struct ErroDoSistema {
  int numero;
  const char* descricao;
};

// The errors a file, a device, a socket or a library load meets.
constexpr ErroDoSistema kErrosDoSistema[] = {
    {EPERM, "operação não permitida"},
    {ENOENT, "arquivo ou pasta não encontrado"},
    {EINTR, "operação interrompida"},
    {EIO, "erro de entrada e saída"},
    {ENXIO, "dispositivo não encontrado"},
    {EBADF, "descritor de arquivo inválido"},
    {EAGAIN, "recurso temporariamente indisponível"},
    {ENOMEM, "memória insuficiente"},
    {EACCES, "permissão negada"},
    {EBUSY, "dispositivo ou recurso ocupado"},
    {EEXIST, "o arquivo já existe"},
    {ENODEV, "dispositivo não encontrado"},
    {ENOTDIR, "um componente do caminho não é uma pasta"},
    {EISDIR, "o caminho é uma pasta"},
    {EINVAL, "argumento inválido"},
    {EMFILE, "arquivos abertos demais"},
    {ENFILE, "arquivos abertos demais no sistema"},
    {ENOTTY, "o dispositivo não é um terminal"},
    {EFBIG, "arquivo grande demais"},
    {ENOSPC, "não há espaço no disco"},
    {EROFS, "sistema de arquivos somente leitura"},
    {EPIPE, "conexão fechada pelo outro lado"},
    {ENAMETOOLONG, "nome de arquivo longo demais"},
    {ENOTEMPTY, "a pasta não está vazia"},
    {ELOOP, "ligações simbólicas demais no caminho"},
    {ENOEXEC, "formato de executável inválido"},
    {ETXTBSY, "arquivo em uso"},
    {EADDRINUSE, "endereço já em uso"},
    {EADDRNOTAVAIL, "endereço não disponível"},
    {ENETDOWN, "a rede está fora do ar"},
    {ENETUNREACH, "rede inalcançável"},
    {ECONNABORTED, "conexão interrompida"},
    {ECONNRESET, "conexão reiniciada pelo outro lado"},
    {ENOBUFS, "sem espaço de memória para a rede"},
    {ENOTCONN, "não conectado"},
    {ETIMEDOUT, "tempo de espera esgotado"},
    {ECANCELED, "operação cancelada"},
    {ECONNREFUSED, "conexão recusada"},
    {EHOSTUNREACH, "servidor inalcançável"},
    {EHOSTDOWN, "servidor fora do ar"},
    {ENOTSOCK, "o descritor não é um soquete"},
};

// The reasons the loader gives in words of its own, after the path.
constexpr std::pair<const char*, const char*> kErrosDoCarregador[] = {
    {"invalid ELF header", "o arquivo não é uma biblioteca"},
    {"file too short", "o arquivo não é uma biblioteca"},
    {"wrong ELF class: ELFCLASS32", "a biblioteca é de 32 bits e o monitor de 64 bits"},
    {"wrong ELF class: ELFCLASS64", "a biblioteca é de 64 bits e o monitor de 32 bits"},
    {"ELF file OS ABI invalid", "a biblioteca é de outro sistema operacional"},
    {"cannot enable executable stack", "a biblioteca pede uma pilha executável"},
};

// The HTTP layer's failures.
constexpr std::pair<CURLcode, const char*> kErrosHttp[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, "protocolo não suportado no endereço"},
    {CURLE_URL_MALFORMAT, "endereço (URL) mal formado"},
    {CURLE_COULDNT_RESOLVE_PROXY, "servidor proxy não encontrado"},
    {CURLE_COULDNT_RESOLVE_HOST, "servidor não encontrado"},
    {CURLE_COULDNT_CONNECT, "conexão recusada"},
    {CURLE_WEIRD_SERVER_REPLY, "resposta do servidor fora do protocolo"},
    {CURLE_REMOTE_ACCESS_DENIED, "acesso negado pelo servidor"},
    {CURLE_HTTP_RETURNED_ERROR, "o servidor respondeu com erro"},
    {CURLE_WRITE_ERROR, "erro ao gravar a resposta"},
    {CURLE_READ_ERROR, "erro ao ler os dados a enviar"},
    {CURLE_OUT_OF_MEMORY, "memória insuficiente"},
    {CURLE_OPERATION_TIMEDOUT, "tempo de espera esgotado"},
    {CURLE_RANGE_ERROR, "o servidor não aceitou o intervalo pedido"},
    {CURLE_SSL_CONNECT_ERROR, "falha ao estabelecer a conexão segura (TLS)"},
    {CURLE_ABORTED_BY_CALLBACK, "operação cancelada"},
    {CURLE_TOO_MANY_REDIRECTS, "redirecionamentos demais"},
    {CURLE_GOT_NOTHING, "o servidor fechou a conexão sem responder"},
    {CURLE_SSL_ENGINE_NOTFOUND, "mecanismo de criptografia não encontrado"},
    {CURLE_SEND_ERROR, "erro ao enviar dados ao servidor"},
    {CURLE_RECV_ERROR, "erro ao receber dados do servidor"},
    {CURLE_SSL_CERTPROBLEM, "o certificado do cliente não pôde ser usado"},
    {CURLE_SSL_CIPHER, "cifra da conexão segura não aceita"},
    {CURLE_PEER_FAILED_VERIFICATION, "o certificado do servidor não é confiável"},
    {CURLE_BAD_CONTENT_ENCODING, "codificação da resposta desconhecida"},
    {CURLE_FILESIZE_EXCEEDED, "resposta grande demais"},
    {CURLE_SSL_CACERT_BADFILE, "o arquivo de autoridades certificadoras não pôde ser lido"},
    {CURLE_LOGIN_DENIED, "usuário ou senha recusados pelo servidor"},
};

// The cryptography failures a user can mend (password, file, key, server certificate).
struct ErroCriptografia {
  int biblioteca;
  int motivo;
  const char* descricao;
};
constexpr ErroCriptografia kErrosCriptografia[] = {
    {ERR_LIB_PKCS12, PKCS12_R_MAC_VERIFY_FAILURE, "senha do certificado incorreta"},
    {ERR_LIB_PKCS12, PKCS12_R_PKCS12_CIPHERFINAL_ERROR, "senha do certificado incorreta"},
    {ERR_LIB_EVP, EVP_R_BAD_DECRYPT, "senha ou chave incorreta"},
    {ERR_LIB_PEM, PEM_R_NO_START_LINE, "o arquivo não contém um certificado ou chave (PEM)"},
    {ERR_LIB_PEM, PEM_R_BAD_PASSWORD_READ, "senha da chave não informada"},
    {ERR_LIB_X509, X509_R_KEY_VALUES_MISMATCH, "a chave privada não corresponde ao certificado"},
    {ERR_LIB_X509, X509_R_CERT_ALREADY_IN_HASH_TABLE, "certificado repetido"},
    {ERR_LIB_SSL, SSL_R_CERTIFICATE_VERIFY_FAILED, "o certificado do servidor não é confiável"},
    {ERR_LIB_SSL, SSL_R_WRONG_VERSION_NUMBER, "o servidor não fala TLS nesta porta"},
    {ERR_LIB_SSL, SSL_R_SSLV3_ALERT_HANDSHAKE_FAILURE, "o servidor recusou a conexão segura"},
    {ERR_LIB_SSL, SSL_R_TLSV1_ALERT_UNKNOWN_CA, "o servidor não reconhece o certificado do cliente"},
    {ERR_LIB_SSL, SSL_R_UNEXPECTED_EOF_WHILE_READING, "o servidor fechou a conexão segura"},
};

// The parse failures of a damaged or truncated XML text.
constexpr std::pair<int, const char*> kErrosXml[] = {
    {XML_ERR_DOCUMENT_EMPTY, "nenhum elemento XML no texto"},
    {XML_ERR_DOCUMENT_END, "conteúdo após o fim do documento XML"},
    {XML_ERR_DOCUMENT_START, "o texto não começa com um elemento XML"},
    {XML_ERR_TAG_NAME_MISMATCH, "a marca de fechamento não corresponde à de abertura"},
    {XML_ERR_TAG_NOT_FINISHED, "documento XML truncado: elemento não fechado"},
    {XML_ERR_LTSLASH_REQUIRED, "documento XML truncado: elemento não fechado"},
    {XML_ERR_GT_REQUIRED, "marca XML não terminada ('>' esperado)"},
    {XML_ERR_NAME_REQUIRED, "nome de elemento ou atributo esperado"},
    {XML_ERR_INVALID_CHAR, "caractere inválido no XML"},
    {XML_ERR_INVALID_ENCODING, "codificação de caracteres inválida no XML"},
    {XML_ERR_UNSUPPORTED_ENCODING, "codificação de caracteres não suportada"},
    {XML_ERR_UNDECLARED_ENTITY, "entidade não declarada no XML"},
    {XML_WAR_UNDECLARED_ENTITY, "entidade não declarada no XML"},
    {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, "atributo sem valor"},
    {XML_ERR_ATTRIBUTE_NOT_STARTED, "valor de atributo sem aspas"},
    {XML_ERR_ATTRIBUTE_REDEFINED, "atributo repetido"},
    {XML_ERR_LT_IN_ATTRIBUTE, "'<' dentro do valor de um atributo"},
    {XML_ERR_STRING_NOT_CLOSED, "texto entre aspas não fechado"},
    {XML_ERR_EXTRA_CONTENT, "conteúdo após o fim do documento XML"},
    {XML_ERR_RESERVED_XML_NAME, "declaração XML fora do início do documento"},
    {XML_IO_LOAD_ERROR, "arquivo XML não pôde ser lido"},
    {XML_IO_ENOENT, "arquivo XML não encontrado"},
    {XML_IO_EACCES, "permissão negada ao ler o arquivo XML"},
};

}  // namespace

std::string DescricaoErroDoSistema(int erro) {
  if (erro == 0) return {};
  for (const auto& e : kErrosDoSistema)
    if (e.numero == erro) return e.descricao;
  return "erro do sistema " + std::to_string(erro);
}

std::string DescricaoErroDoCarregador(std::string_view texto) {
  if (texto.empty()) return "erro desconhecido ao carregar a biblioteca";
  // "<path>: cannot open shared object file: <strerror text>"
  constexpr std::string_view kNaoAbriu = ": cannot open shared object file: ";
  if (const size_t p = texto.find(kNaoAbriu); p != std::string_view::npos) {
    const std::string_view causa = texto.substr(p + kNaoAbriu.size());
    for (const auto& e : kErrosDoSistema)
      if (causa == std::strerror(e.numero)) return std::string(texto.substr(0, p)) + ": " + e.descricao;
    return std::string(texto.substr(0, p)) + ": a biblioteca não pôde ser aberta";
  }
  // "<path>: undefined symbol: <name>"
  constexpr std::string_view kSimbolo = ": undefined symbol: ";
  if (const size_t p = texto.find(kSimbolo); p != std::string_view::npos)
    return std::string(texto.substr(0, p)) + ": símbolo não definido: " + std::string(texto.substr(p + kSimbolo.size()));
  for (const auto& [causa, descricao] : kErrosDoCarregador) {
    const std::string_view c(causa);
    if (texto.size() >= c.size() && texto.substr(texto.size() - c.size()) == c) {
      std::string_view caminho = texto.substr(0, texto.size() - c.size());
      while (!caminho.empty() && (caminho.back() == ' ' || caminho.back() == ':')) caminho.remove_suffix(1);
      return std::string(caminho) + ": " + descricao;
    }
  }
  // A reason this table does not know: the path, then the loader's reason as it came.
  return "a biblioteca não pôde ser carregada (" + std::string(texto) + ")";
}

std::string DescricaoErroHttp(int codigo) {
  if (codigo == CURLE_OK) return {};
  for (const auto& [c, descricao] : kErrosHttp)
    if (c == codigo) return descricao;
  return "falha de comunicação (código " + std::to_string(codigo) + ")";
}

std::string DescricaoErroCriptografia(unsigned long codigo) {
  if (codigo == 0) return {};
  const int biblioteca = ERR_GET_LIB(codigo);
  const int motivo = ERR_GET_REASON(codigo);
  if (biblioteca == ERR_LIB_SYS) return DescricaoErroDoSistema(motivo);
  for (const auto& e : kErrosCriptografia)
    if (e.biblioteca == biblioteca && e.motivo == motivo) return e.descricao;
  if (biblioteca == ERR_LIB_ASN1) return "estrutura do certificado ou da chave inválida";
  return "erro de criptografia (biblioteca " + std::to_string(biblioteca) + ", motivo " + std::to_string(motivo) + ")";
}

std::string DescricaoErroXml(int codigo, int linha) {
  if (codigo == 0) return {};
  std::string descricao = "XML mal formado (erro " + std::to_string(codigo) + ")";
  for (const auto& [c, d] : kErrosXml)
    if (c == codigo) {
      descricao = d;
      break;
    }
  if (linha > 0) descricao += " na linha " + std::to_string(linha);
  return descricao;
}

}  // namespace orvo::rtl
