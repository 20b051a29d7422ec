// boleto/ws_jwt.h — the signed JSON Web Token (RS256, compact form) that some bank token
// endpoints take as the client's assertion. The caller composes the claim set; this class
// encodes, signs and assembles it with the client's RSA private key.
#pragma once
#include <string>

namespace orvo::boleto {

class TOrvoJWTAuth {
 public:
  // `ASecretKey`: the RSA private key as PEM text.
  explicit TOrvoJWTAuth(std::string ASecretKey) : FSecretKey(std::move(ASecretKey)) {}

  // "header.payload.signature": the fixed RS256 header and the claim set, both Base64URL, and
  // the signature of the two joined by ".". A key that does not load raises the cryptographic
  // layer's error.
  std::string GenerateJWT(const std::string& APayload) const;
  // The RS256 signature (SHA-256, PKCS #1 v1.5) of the text under the key, in Base64URL.
  std::string Signature(const std::string& APayload) const;
  // Base64URL without padding: the text's Base64 (or the text itself when it is Base64 already)
  // with "+" "/" turned into "-" "_" and every "=", CR, LF and blank removed.
  static std::string Base64UrlEncode(const std::string& AInput, bool AEncodeBase64);
  // True when the token's last segment is a valid RS256 signature, under this key, of what
  // precedes it. A token without "." or with a signature that does not verify is false; a key that does not load raises.
  bool ValidateJWT(const std::string& AToken) const;

 private:
  std::string FSecretKey;
};

}  // namespace orvo::boleto
