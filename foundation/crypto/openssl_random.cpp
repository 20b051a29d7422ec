// foundation/crypto/openssl_random.cpp — random bytes of OpenSSL's generator and the random UUID
// made from them.
#include <openssl/rand.h>

#include <climits>

#include "foundation/crypto/openssl_utils.h"

namespace orvo::foundation {

std::string BytesAleatorios(size_t quantidade) {
  std::string bytes(quantidade, '\0');
  if (quantidade == 0) return bytes;
  if (quantidade > static_cast<size_t>(INT_MAX) ||
      RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(quantidade)) != 1)
    throw EOrvoOpenSSLException("Falha ao gerar bytes aleatórios: " + UltimoErroOpenSsl());
  return bytes;
}

std::string NovoUUIDv4() {
  std::string b = BytesAleatorios(16);
  b[6] = static_cast<char>((static_cast<unsigned char>(b[6]) & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<char>((static_cast<unsigned char>(b[8]) & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHexa[] = "0123456789ABCDEF";
  std::string texto;
  texto.reserve(36);
  for (size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) texto.push_back('-');
    unsigned char c = static_cast<unsigned char>(b[i]);
    texto.push_back(kHexa[c >> 4]);
    texto.push_back(kHexa[c & 0x0F]);
  }
  return texto;
}

}  // namespace orvo::foundation
