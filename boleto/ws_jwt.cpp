// boleto/ws_jwt.cpp — RS256 JSON Web Tokens.
#include "boleto/ws_jwt.h"

#include "foundation/crypto/openssl_utils.h"
#include "foundation/util_bytes.h"

namespace orvo::boleto {

namespace {

constexpr const char* kCabecalhoJWT = R"({"alg": "RS256","typ": "JWT"})";

// Base64URL back to standard Base64 with its "=" fill.
std::string Base64UrlParaBase64(std::string texto) {
  for (char& c : texto) {
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
  }
  while (texto.size() % 4 != 0) texto.push_back('=');
  return texto;
}

}  // namespace

std::string TOrvoJWTAuth::Base64UrlEncode(const std::string& AInput, bool AEncodeBase64) {
  std::string base64 = AEncodeBase64 ? foundation::EncodeBase64(AInput) : AInput;
  std::string saida;
  saida.reserve(base64.size());
  for (char c : base64) {
    if (c == '+') saida.push_back('-');
    else if (c == '/') saida.push_back('_');
    else if (c != '=' && c != '\r' && c != '\n' && c != ' ') saida.push_back(c);
  }
  return saida;
}

std::string TOrvoJWTAuth::Signature(const std::string& APayload) const {
  foundation::TOrvoOpenSSLUtils ssl;
  ssl.LoadPrivateKeyFromString(FSecretKey, "");
  return Base64UrlEncode(ssl.CalcHashFromString(APayload, foundation::algSHA256, foundation::sttBase64, true), false);
}

std::string TOrvoJWTAuth::GenerateJWT(const std::string& APayload) const {
  std::string entrada = Base64UrlEncode(kCabecalhoJWT, true) + "." + Base64UrlEncode(APayload, true);
  return entrada + "." + Signature(entrada);
}

bool TOrvoJWTAuth::ValidateJWT(const std::string& AToken) const {
  size_t ponto = AToken.rfind('.');
  if (ponto == std::string::npos || ponto + 1 >= AToken.size()) return false;
  foundation::TOrvoOpenSSLUtils ssl;
  ssl.LoadPrivateKeyFromString(FSecretKey, "");
  ssl.LoadPublicKeyFromString(ssl.GeneratePublicKeyFromPrivateKey());
  try {
    return ssl.VerifyHashFromString(AToken.substr(0, ponto), foundation::algSHA256,
                                    Base64UrlParaBase64(AToken.substr(ponto + 1)), foundation::sttBase64, true);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvo::boleto
