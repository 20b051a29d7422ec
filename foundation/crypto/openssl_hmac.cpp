// foundation/crypto/openssl_hmac.cpp — HMAC of strings and files.
#include "foundation/crypto/openssl_utils.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "foundation/crypto/internal/openssl_helpers.h"

namespace orvo::foundation {

using namespace openssl_internal;

namespace {

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// OpenSSL's HMAC, which pads the key to the block size of the digest itself (128 bytes for SHA-512).
std::string TOrvoOpenSSLUtils::HMACFromString(const std::string& BinaryString, const std::string& aKey,
                                              TOrvoOpenSSLAlgorithm aDigest, TOrvoOpenSSLStrType OutputType) {
  ERR_clear_error();
  openssl::MdPtr md = fetch_digest(aDigest);
  std::string mac(EVP_MAX_MD_SIZE, '\0');
  size_t len = 0;
  if (!EVP_Q_mac(nullptr, "HMAC", nullptr, EVP_MD_get0_name(md.get()), nullptr, aKey.data(), aKey.size(),
                 bytes_of(BinaryString), BinaryString.size(), reinterpret_cast<unsigned char*>(mac.data()),
                 mac.size(), &len))
    method_failed("HMAC");
  mac.resize(len);
  std::string out = encode_as(mac, OutputType);
  return OutputType == sttHexa ? lower_ascii(std::move(out)) : out;
}

std::string TOrvoOpenSSLUtils::HMACFromFile(const std::string& aFile, const std::string& aKey,
                                            TOrvoOpenSSLAlgorithm aDigest) {
  return HMACFromString(read_whole_file(aFile), aKey, aDigest, sttHexa);
}

}  // namespace orvo::foundation
