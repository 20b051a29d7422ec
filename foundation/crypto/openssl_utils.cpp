// foundation/crypto/openssl_utils.cpp — the OpenSSL component itself: its handles, its buffer size
// and version, the credentials an operation asks for on demand; and the library's error text.
#include "foundation/crypto/openssl_utils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <algorithm>

#include "foundation/crypto/internal/openssl_helpers.h"

namespace orvo::foundation {

using namespace openssl_internal;

TOrvoOpenSSLUtils::TOrvoOpenSSLUtils(TOrvoComponent* AOwner) : TOrvoComponent(AOwner) {}

TOrvoOpenSSLUtils::~TOrvoOpenSSLUtils() { Clear(); }

void TOrvoOpenSSLUtils::Clear() {
  FCert.reset();
  FPrivKey.reset();
  FPubKey.reset();
}

void TOrvoOpenSSLUtils::SetBufferSize(int32_t value) { FBufferSize = std::max<int32_t>(value, 1024); }

std::string TOrvoOpenSSLUtils::Version() {
  if (FVersion.empty()) FVersion = OpenSSL_version(OPENSSL_VERSION_STRING);
  return FVersion;
}

// ---- credentials on demand ----------------------------------------------------------------------

EVP_PKEY* TOrvoOpenSSLUtils::RequirePrivateKey() {
  if (!FPrivKey && OnNeedCredentials) OnNeedCredentials(crePrivKey);
  if (!FPrivKey) fail("Private Key not loaded");
  return FPrivKey.get();
}

EVP_PKEY* TOrvoOpenSSLUtils::RequirePublicKey() {
  if (!FPubKey && FPrivKey) LoadPublicKeyFromString(GeneratePublicKeyFromPrivateKey());
  if (!FPubKey && OnNeedCredentials) OnNeedCredentials(crePubKey);
  if (!FPubKey) fail("Public Key not loaded");
  return FPubKey.get();
}

X509* TOrvoOpenSSLUtils::RequireCertificate() {
  if (!FCert && OnNeedCredentials) OnNeedCredentials(creCertX09);
  if (!FCert) fail("Certificate not loaded");
  return FCert.get();
}

std::string UltimoErroOpenSsl() {
  unsigned long code = ERR_get_error();
  char text[1024] = {};
  ERR_error_string_n(code, text, sizeof text);
  return "Error: " + std::to_string(code) + " - " + std::string(text);
}

}  // namespace orvo::foundation
