// tests/support/sat_stub/aparelho_sat.h — the SAT device the SAT library of the tests plays when
// its folder holds a device register ("aparelho.ini"): activated for one issuer, associated with
// one commercial application, issuing signed CF-e with its own numbering and cancelling the last
// one within its time. What the library and the program that prepares its folder share.
#pragma once
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvo::testing::sat_teste {

// The device's register, its state and its log, in the library's folder.
inline constexpr const char* kRegistroDoAparelho = "aparelho.ini";
inline constexpr const char* kEstadoDoAparelho = "estado.ini";
inline constexpr const char* kLogDoAparelho = "log.txt";
inline constexpr const char* kUltimaVenda = "ultima-venda.xml";
// The issuer's key and certificate the device signs with (the certificate communicated to it).
inline constexpr const char* kChaveDoAparelho = "emitente.key";
inline constexpr const char* kCertificadoDoAparelho = "emitente.pem";
// Seconds added to the device's clock (a test moves the device past a cancellation's time).
inline constexpr const char* kVariavelAdiantamento = "ORVO_SAT_TESTE_ADIANTAMENTO";
// How long after its sale the last CF-e may be cancelled.
inline constexpr long kPrazoDeCancelamentoSegundos = 30 * 60;

// The activation code is kept only as this digest: the hex SHA-256 of the salt and the code.
inline std::string ResumoDoCodigoDeAtivacao(const std::string& sal, const std::string& codigo) {
  const std::string texto = sal + ":" + codigo;
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  EVP_Digest(texto.data(), texto.size(), resumo, &tamanho, EVP_sha256(), nullptr);
  std::string hex;
  char par[3];
  for (unsigned int i = 0; i < tamanho; ++i) {
    std::snprintf(par, sizeof par, "%02x", resumo[i]);
    hex += par;
  }
  return hex;
}

inline std::string Base64(const std::string& bytes) {
  std::string saida(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(saida.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  saida.resize(static_cast<size_t>(n));
  return saida;
}

// The text signed with the key (RSA-SHA256), in Base64: the CF-e's QR code signature, and the
// commercial application's signature of the two CNPJs (the software house's and the issuer's).
inline std::string Assinar(EVP_PKEY* chave, const std::string& texto) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  size_t tamanho = 0;
  std::string assinatura;
  if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, chave) == 1 &&
      EVP_DigestSign(ctx, nullptr, &tamanho, reinterpret_cast<const unsigned char*>(texto.data()), texto.size()) == 1) {
    assinatura.resize(tamanho);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                   reinterpret_cast<const unsigned char*>(texto.data()), texto.size());
    assinatura.resize(tamanho);
  }
  EVP_MD_CTX_free(ctx);
  return Base64(assinatura);
}

// Inside the library: the device's reply to the call (what follows "<session>|"), false when the
// library's folder holds no device register or the device leaves the call to the default reply.
bool ResponderComoAparelho(const std::string& funcao, const std::vector<std::string>& argumentos, std::string& resto);

}  // namespace orvo::testing::sat_teste
