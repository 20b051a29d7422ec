// foundation/crypto/openssl_keys.cpp — private and public keys: loading (PEM, or an RSA modulus and
// exponent), exports (PEM, OpenSSH) and their RSA parts.
#include "foundation/crypto/openssl_utils.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <cstdint>

#include "foundation/crypto/internal/openssl_helpers.h"

namespace orvo::foundation {

using namespace openssl_internal;

namespace {

// An SSH string: a 4-byte big-endian length, then the bytes.
std::string ssh_string(const std::string& bytes) {
  std::string out(4, '\0');
  auto n = static_cast<uint32_t>(bytes.size());
  for (int i = 3; i >= 0; --i, n >>= 8) out[static_cast<size_t>(i)] = static_cast<char>(n & 0xFF);
  return out + bytes;
}

std::string hex_bytes_even(std::string hex) {
  if (hex.size() % 2 != 0) hex.insert(0, "0");
  return from_hex(hex);
}

}  // namespace

void TOrvoOpenSSLUtils::LoadPrivateKeyFromString(const std::string& APrivateKey, const std::string& Password) {
  FPrivKey.reset();
  ERR_clear_error();
  std::string text = pem_text(APrivateKey);
  openssl::BioPtr bio = reading_bio(text);
  FPrivKey.reset(
      PEM_read_bio_PrivateKey(bio.get(), nullptr, password_callback, const_cast<std::string*>(&Password)));
  if (!FPrivKey) fail_with_error("Error loading Private Key");
}

void TOrvoOpenSSLUtils::LoadPrivateKeyFromFile(const std::string& APrivateKeyFile, const std::string& Password) {
  LoadPrivateKeyFromString(checked_file_bytes(APrivateKeyFile), Password);
}

void TOrvoOpenSSLUtils::LoadPublicKeyFromString(const std::string& APublicKey) {
  FPubKey.reset();
  ERR_clear_error();
  std::string text = pem_text(APublicKey);
  openssl::BioPtr bio = reading_bio(text);
  FPubKey.reset(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!FPubKey) fail_with_error("Error loading Public Key");
}

void TOrvoOpenSSLUtils::LoadPublicKeyFromFile(const std::string& APublicKeyFile) {
  LoadPublicKeyFromString(checked_file_bytes(APublicKeyFile));
}

void TOrvoOpenSSLUtils::LoadPublicKeyFromModulusAndExponent(const std::string& Modulus, const std::string& Exponent) {
  FPubKey.reset();
  ERR_clear_error();
  const std::string modulus(trim_blanks(Modulus));
  const std::string exponent(trim_blanks(Exponent));
  if (modulus.empty()) fail("Param Modulus is Empty");
  if (exponent.empty()) fail("Param Exponent is Empty");
  // The whole text must be hexadecimal: a number that stops early would make a different key.
  auto read_hex = [](const std::string& text, const char* param) {
    BIGNUM* bn = nullptr;
    int used = BN_hex2bn(&bn, text.c_str());
    openssl::BignumPtr owned(bn);
    if (used <= 0 || static_cast<size_t>(used) != text.size())
      fail_with_error(std::string("Param ") + param + " has invalid value");
    return owned;
  };
  openssl::BignumPtr e = read_hex(exponent, "Exponent");
  openssl::BignumPtr n = read_hex(modulus, "Modulus");
  openssl::ParamBldPtr bld(OSSL_PARAM_BLD_new());
  if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
    fail_with_error("Error generating RSA Key");
  openssl::ParamPtr params(OSSL_PARAM_BLD_to_param(bld.get()));
  openssl::KeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1) fail_with_error("Error generating RSA Key");
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1 || !key)
    fail_with_error("Error setting RSA Key");
  FPubKey.reset(key);
}

std::string TOrvoOpenSSLUtils::PrivateKeyAsString() {
  EVP_PKEY* key = RequirePrivateKey();
  ERR_clear_error();
  return pem_out([key](BIO* bio) {
    return PEM_write_bio_PrivateKey_traditional(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  });
}

std::string TOrvoOpenSSLUtils::PublicKeyAsString() {
  EVP_PKEY* key = RequirePublicKey();
  ERR_clear_error();
  return pem_out([key](BIO* bio) { return PEM_write_bio_PUBKEY(bio, key); });
}

std::string TOrvoOpenSSLUtils::GeneratePublicKeyFromPrivateKey() {
  EVP_PKEY* key = RequirePrivateKey();
  ERR_clear_error();
  return pem_out([key](BIO* bio) { return PEM_write_bio_PUBKEY(bio, key); });
}

bool TOrvoOpenSSLUtils::ExtractModulusAndExponent(EVP_PKEY* key, std::string& Modulus, std::string& Exponent) {
  ERR_clear_error();
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  bool ok = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) == 1;
  ok = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) == 1 && ok;
  openssl::BignumPtr own_n(n), own_e(e);
  if (!ok) fail_with_error("Error loading RSA Key");
  auto print = [](const BIGNUM* bn) {
    openssl::BioPtr bio = memory_bio();
    if (BN_print(bio.get(), bn) != 1) fail_with_error("Error loading RSA Key");
    return bio_bytes(bio.get());
  };
  Modulus = print(n);
  Exponent = print(e);
  return true;
}

bool TOrvoOpenSSLUtils::ExtractModulusAndExponentFromPublicKey(std::string& Modulus, std::string& Exponent) {
  return ExtractModulusAndExponent(RequirePublicKey(), Modulus, Exponent);
}

bool TOrvoOpenSSLUtils::ExtractModulusAndExponentFromPrivateKey(std::string& Modulus, std::string& Exponent) {
  return ExtractModulusAndExponent(RequirePrivateKey(), Modulus, Exponent);
}

// "ssh-rsa " and the Base64 of the SSH strings "ssh-rsa", e and n (n with a zero byte in front).
std::string TOrvoOpenSSLUtils::PublicKeyAsOpenSSH() {
  std::string modulus, exponent;
  ExtractModulusAndExponentFromPublicKey(modulus, exponent);
  std::string blob = ssh_string("ssh-rsa") + ssh_string(hex_bytes_even(exponent)) +
                     ssh_string(hex_bytes_even("00" + modulus));
  return "ssh-rsa " + to_base64(blob);
}

}  // namespace orvo::foundation
