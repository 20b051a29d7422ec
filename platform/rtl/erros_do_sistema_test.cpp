// platform/rtl/erros_do_sistema_test.cpp
#include "platform/rtl/erros_do_sistema.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <libxml/xmlerror.h>
#include <openssl/err.h>
#include <openssl/pemerr.h>
#include <openssl/pkcs12err.h>

#include <cerrno>

namespace orvo::rtl {
namespace {

// The errors a device, a folder or a socket meets come out in Portuguese; an unknown number keeps
// its number so the cause can still be looked up.
TEST(DescricaoErroDoSistema, PortuguesParaCadaCausa) {
  struct {
    int erro;
    const char* esperado;
  } casos[] = {
      {0, ""},
      {ENOENT, "arquivo ou pasta não encontrado"},
      {EACCES, "permissão negada"},
      {ECONNRESET, "conexão reiniciada pelo outro lado"},
      {ECONNREFUSED, "conexão recusada"},
      {ETIMEDOUT, "tempo de espera esgotado"},
      {EPIPE, "conexão fechada pelo outro lado"},
      {9999, "erro do sistema 9999"},
  };
  for (const auto& c : casos) EXPECT_EQ(DescricaoErroDoSistema(c.erro), c.esperado) << c.erro;
}

// The loader's texts keep the path and say the reason in Portuguese.
TEST(DescricaoErroDoCarregador, CaminhoEMotivo) {
  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"/opt/sat/libx.so: cannot open shared object file: No such file or directory",
       "/opt/sat/libx.so: arquivo ou pasta não encontrado"},
      {"libsat.so: cannot open shared object file: No such file or directory",
       "libsat.so: arquivo ou pasta não encontrado"},
      {"/opt/sat/libx.so: cannot open shared object file: Permission denied", "/opt/sat/libx.so: permissão negada"},
      {"/tmp/texto.so: invalid ELF header", "/tmp/texto.so: o arquivo não é uma biblioteca"},
      {"/tmp/vazio.so: file too short", "/tmp/vazio.so: o arquivo não é uma biblioteca"},
      {"/tmp/x86.so: wrong ELF class: ELFCLASS32", "/tmp/x86.so: a biblioteca é de 32 bits e o monitor de 64 bits"},
      {"/tmp/l.so: undefined symbol: abc", "/tmp/l.so: símbolo não definido: abc"},
      {"", "erro desconhecido ao carregar a biblioteca"},
      {"algo novo", "a biblioteca não pôde ser carregada (algo novo)"},
  };
  for (const auto& c : casos) EXPECT_EQ(DescricaoErroDoCarregador(c.texto), c.esperado) << c.texto;
}

TEST(DescricaoErroHttp, CodigosDoCurl) {
  struct {
    int codigo;
    const char* esperado;
  } casos[] = {
      {CURLE_OK, ""},
      {CURLE_OPERATION_TIMEDOUT, "tempo de espera esgotado"},
      {CURLE_COULDNT_CONNECT, "conexão recusada"},
      {CURLE_COULDNT_RESOLVE_HOST, "servidor não encontrado"},
      {CURLE_PEER_FAILED_VERIFICATION, "o certificado do servidor não é confiável"},
      {9999, "falha de comunicação (código 9999)"},
  };
  for (const auto& c : casos) EXPECT_EQ(DescricaoErroHttp(c.codigo), c.esperado) << c.codigo;
}

TEST(DescricaoErroCriptografia, MotivosQueOUsuarioCorrige) {
  struct {
    unsigned long codigo;
    const char* esperado;
  } casos[] = {
      {0, ""},
      {ERR_PACK(ERR_LIB_PKCS12, 0, PKCS12_R_MAC_VERIFY_FAILURE), "senha do certificado incorreta"},
      {ERR_PACK(ERR_LIB_PEM, 0, PEM_R_NO_START_LINE), "o arquivo não contém um certificado ou chave (PEM)"},
      {ERR_PACK(ERR_LIB_ASN1, 0, 1), "estrutura do certificado ou da chave inválida"},
      {ERR_PACK(ERR_LIB_BN, 0, 77), "erro de criptografia (biblioteca 3, motivo 77)"},
  };
  for (const auto& c : casos) EXPECT_EQ(DescricaoErroCriptografia(c.codigo), c.esperado) << c.codigo;
}

TEST(DescricaoErroXml, CodigoELinha) {
  struct {
    int codigo;
    int linha;
    const char* esperado;
  } casos[] = {
      {0, 3, ""},
      {XML_ERR_DOCUMENT_EMPTY, 1, "nenhum elemento XML no texto na linha 1"},
      {XML_ERR_TAG_NAME_MISMATCH, 12, "a marca de fechamento não corresponde à de abertura na linha 12"},
      {XML_ERR_TAG_NOT_FINISHED, 0, "documento XML truncado: elemento não fechado"},
      {XML_ERR_INVALID_CHAR, 2, "caractere inválido no XML na linha 2"},
      {99999, 0, "XML mal formado (erro 99999)"},
  };
  for (const auto& c : casos) EXPECT_EQ(DescricaoErroXml(c.codigo, c.linha), c.esperado) << c.codigo;
}

}  // namespace
}  // namespace orvo::rtl
