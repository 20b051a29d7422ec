// foundation/crypto/openssl_cipher.cpp — symmetric ciphers by name, and RSA encryption with the
// public key and decryption with the private key.
#include "foundation/crypto/openssl_utils.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <istream>
#include <iterator>
#include <sstream>

#include "foundation/crypto/internal/openssl_helpers.h"

namespace orvo::foundation {

using namespace openssl_internal;

namespace {

constexpr Named kCiphers[] = {
    {"cphRC4", "rc4"},                 {"cphDES_CBC", "des-cbc"},         {"cphDES_EDE3_CBC", "des-ede3-cbc"},
    {"chp3DES", "des-ede3-cbc"},               {"chpAES_128_CBC", "aes-128-cbc"}, {"chpAES_192_CBC", "aes-192-cbc"},
    {"chpAES_256_CBC", "aes-256-cbc"}, {"chpAES_128_CTR", "aes-128-ctr"}, {"chpAES_192_CTR", "aes-192-ctr"},
    {"chpAES_256_CTR", "aes-256-ctr"}, {"chpAES_128_ECB", "aes-128-ecb"}, {"chpAES_192_ECB", "aes-192-ecb"},
    {"chpAES_256_ECB", "aes-256-ecb"}, {"chpAES_128_GCM", "aes-128-gcm"}, {"chpAES_192_GCM", "aes-192-gcm"},
    {"chpAES_256_GCM", "aes-256-gcm"}, {"chpAES_128_OFB", "aes-128-ofb"}, {"chpAES_192_OFB", "aes-192-ofb"},
    {"chpAES_256_OFB", "aes-256-ofb"}, {"chpDES_ECB", "des-ecb"},         {"chpDES_EDE", "des-ede"},
    {"chpDES_EDE_CBC", "des-ede-cbc"}, {"chpRC2_CBC", "rc2-cbc"}};

openssl::CipherPtr fetch_cipher(TOrvoOpenSSLCipher cipher) {
  return fetch_algorithm<openssl::CipherPtr>(EVP_CIPHER_fetch, named(kCiphers, std::size(kCiphers), cipher), "Cipher");
}

// One pass of a cipher over the whole input, with the key cut or zero-filled to the cipher's key length
// and no initialisation vector. GCM is refused: without a nonce and a tag it would reuse the key stream
// and accept forged texts.
std::string run_cipher(const std::string& input, const std::string& key, TOrvoOpenSSLCipher which, bool encrypt) {
  ERR_clear_error();
  openssl::CipherPtr cipher = fetch_cipher(which);
  if (EVP_CIPHER_get_mode(cipher.get()) == EVP_CIPH_GCM_MODE)
    fail(std::string("Cipher ") + kCiphers[which].value +
         " needs an initialisation vector and an authentication tag, which this operation does not carry");
  openssl::CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) fail("Error creating Context");
  const char* step = encrypt ? "EVP_Encrypt" : "EVP_Decrypt";
  std::string padded_key = key;
  padded_key.resize(static_cast<size_t>(std::max(EVP_CIPHER_get_key_length(cipher.get()), 0)), '\0');
  if (EVP_CipherInit_ex(ctx.get(), cipher.get(), nullptr, bytes_of(padded_key), nullptr, encrypt ? 1 : 0) != 1)
    method_failed(std::string(step) + "Init");
  std::string out(input.size() + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher.get())) + 1, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int len = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), o, &len, bytes_of(input), static_cast<int>(input.size())) != 1)
    method_failed(std::string(step) + "Update");
  if (EVP_CipherFinal_ex(ctx.get(), o + len, &tail) != 1) method_failed(std::string(step) + "Final");
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

}  // namespace

std::string TOrvoOpenSSLUtils::EncryptFromString(const std::string& PlainText, const std::string& aKey,
                                                 TOrvoOpenSSLCipher Cipher, TOrvoOpenSSLStrType OutputType) {
  return encode_as(run_cipher(PlainText, aKey, Cipher, true), OutputType);
}

std::string TOrvoOpenSSLUtils::DecryptFromString(const std::string& CipherText, const std::string& aKey,
                                                 TOrvoOpenSSLCipher Cipher, TOrvoOpenSSLStrType CipherTextType) {
  return run_cipher(decode_from(CipherText, CipherTextType), aKey, Cipher, false);
}

// ---- RSA encryption -----------------------------------------------------------------------------

void TOrvoOpenSSLUtils::RsaCrypt(std::istream& in, std::string& out, TOrvoOpenSSLAlgorithm Algorithm,
                                 TOrvoOpenSSLPadding Padding, bool encrypt) {
  ERR_clear_error();
  EVP_PKEY* key = encrypt ? RequirePublicKey() : RequirePrivateKey();
  openssl::MdPtr md = fetch_digest(Algorithm);
  openssl::KeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!ctx) fail("Error creating Context");
  const std::string op = encrypt ? "EVP_PKEY_encrypt" : "EVP_PKEY_decrypt";
  if ((encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) <= 0)
    method_failed(op + "_init");
  if (EVP_PKEY_CTX_set_rsa_padding(ctx.get(), Padding) <= 0) method_failed("EVP_PKEY_CTX_set_rsa_padding");
  if (Padding == rsaPKCS1_OAEP_PADDING && EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), md.get()) <= 0)
    method_failed("EVP_PKEY_CTX_set_rsa_oaep_md");
  if ((Padding == rsaPKCS1_OAEP_PADDING || Padding == rsaPKCS1_PSS_PADDING) &&
      EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), md.get()) <= 0)
    method_failed("EVP_PKEY_CTX_set_rsa_mgf1_md");

  in.clear();
  in.seekg(0, std::ios::beg);
  std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto run = [&](unsigned char* o, size_t* len) {
    return encrypt ? EVP_PKEY_encrypt(ctx.get(), o, len, bytes_of(input), input.size())
                   : EVP_PKEY_decrypt(ctx.get(), o, len, bytes_of(input), input.size());
  };
  size_t len = 0;
  if (run(nullptr, &len) <= 0) method_failed(op + ", getsize");
  std::string result(len, '\0');
  if (run(reinterpret_cast<unsigned char*>(result.data()), &len) <= 0) method_failed(op);
  result.resize(len);
  out = std::move(result);
}

void TOrvoOpenSSLUtils::PublicEncryptFromStream(std::istream& inStream, std::string& outStream,
                                                TOrvoOpenSSLAlgorithm Algorithm, TOrvoOpenSSLPadding Padding) {
  RsaCrypt(inStream, outStream, Algorithm, Padding, true);
}

void TOrvoOpenSSLUtils::PrivateDecryptFromStream(std::istream& inStream, std::string& outStream,
                                                 TOrvoOpenSSLAlgorithm Algorithm, TOrvoOpenSSLPadding Padding) {
  RsaCrypt(inStream, outStream, Algorithm, Padding, false);
}

std::string TOrvoOpenSSLUtils::PublicEncryptFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm,
                                                       TOrvoOpenSSLPadding Padding, TOrvoOpenSSLStrType OutputType) {
  std::istringstream in(AStr);
  std::string out;
  PublicEncryptFromStream(in, out, Algorithm, Padding);
  return encode_as(out, OutputType);
}

std::string TOrvoOpenSSLUtils::PrivateDecryptFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm,
                                                        TOrvoOpenSSLPadding Padding, TOrvoOpenSSLStrType OutputType) {
  std::istringstream in(AStr);
  std::string out;
  PrivateDecryptFromStream(in, out, Algorithm, Padding);
  return encode_as(out, OutputType);
}

}  // namespace orvo::foundation
