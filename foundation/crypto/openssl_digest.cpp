// foundation/crypto/openssl_digest.cpp — digests of streams, strings and files, their RSA signatures
// and their checks.
#include "foundation/crypto/openssl_utils.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <fstream>
#include <istream>
#include <sstream>
#include <vector>

#include "foundation/crypto/internal/openssl_helpers.h"

namespace orvo::foundation {

using namespace openssl_internal;

// Rewinds the stream and feeds it to `add` in chunks, reporting progress before and after each chunk.
void TOrvoOpenSSLUtils::FeedStream(std::istream& stream, size_t chunk,
                                   const std::function<void(const char*, size_t)>& add) {
  stream.clear();
  stream.seekg(0, std::ios::end);
  std::streamoff end = stream.tellg();
  stream.seekg(0, std::ios::beg);
  const int64_t size = end >= 0 ? static_cast<int64_t>(end) : 0;
  if (OnProgress) OnProgress(0, size);
  std::vector<char> buffer(chunk);
  int64_t done = 0;
  while (end < 0 || done < size) {
    stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    std::streamsize got = stream.gcount();
    if (got <= 0) break;
    add(buffer.data(), static_cast<size_t>(got));
    done += got;
    if (OnProgress) OnProgress(done, size);
  }
  stream.clear();
}

std::string TOrvoOpenSSLUtils::CalcHashFromStream(std::istream& AStream, TOrvoOpenSSLAlgorithm Algorithm,
                                                  TOrvoOpenSSLStrType OutputType, bool Sign) {
  ERR_clear_error();
  EVP_PKEY* key = Sign ? RequirePrivateKey() : nullptr;
  openssl::MdPtr md = fetch_digest(Algorithm);
  openssl::MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx) fail("Error creating Context");
  std::string result;
  if (Sign) {
    if (EVP_DigestSignInit(ctx.get(), nullptr, md.get(), nullptr, key) != 1) method_failed("EVP_DigestSignInit");
    FeedStream(AStream, static_cast<size_t>(FBufferSize), [&](const char* p, size_t n) {
      if (EVP_DigestSignUpdate(ctx.get(), p, n) != 1) method_failed("EVP_DigestSignUpdate");
    });
    size_t len = 0;
    if (EVP_DigestSignFinal(ctx.get(), nullptr, &len) != 1) method_failed("EVP_DigestSignFinal");
    result.resize(len);
    if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(result.data()), &len) != 1)
      method_failed("EVP_DigestSignFinal");
    result.resize(len);
  } else {
    if (EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1) method_failed("EVP_DigestInit");
    FeedStream(AStream, static_cast<size_t>(FBufferSize), [&](const char* p, size_t n) {
      if (EVP_DigestUpdate(ctx.get(), p, n) != 1) method_failed("EVP_DigestUpdate");
    });
    unsigned int len = 0;
    result.resize(EVP_MAX_MD_SIZE);
    if (EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(result.data()), &len) != 1)
      method_failed("EVP_DigestFinal");
    result.resize(len);
  }
  return encode_as(result, OutputType);
}

std::string TOrvoOpenSSLUtils::CalcHashFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm,
                                                  TOrvoOpenSSLStrType OutputType, bool Sign) {
  std::istringstream stream(AStr);
  return CalcHashFromStream(stream, Algorithm, OutputType, Sign);
}

std::string TOrvoOpenSSLUtils::CalcHashFromFile(const std::string& AFile, TOrvoOpenSSLAlgorithm Algorithm,
                                                TOrvoOpenSSLStrType OutputType, bool Sign) {
  check_file(AFile);
  std::ifstream stream(AFile, std::ios::binary);
  if (!stream) fail("File: " + AFile + " does not exists");
  return CalcHashFromStream(stream, Algorithm, OutputType, Sign);
}

std::string TOrvoOpenSSLUtils::MD5FromString(const std::string& AString) {
  return CalcHashFromString(AString, algMD5, sttHexa, false);
}

std::string TOrvoOpenSSLUtils::MD5FromFile(const std::string& AFile) {
  return CalcHashFromFile(AFile, algMD5, sttHexa, false);
}

bool TOrvoOpenSSLUtils::VerifyHashFromStream(std::istream& AStream, TOrvoOpenSSLAlgorithm Algorithm,
                                             const std::string& AHash, TOrvoOpenSSLStrType HashType, bool Signed) {
  constexpr size_t kChunk = 32768;
  ERR_clear_error();
  EVP_PKEY* key = Signed ? RequirePublicKey() : nullptr;
  std::string expected = decode_from(AHash, HashType);
  openssl::MdPtr md = fetch_digest(Algorithm);
  openssl::MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx) fail("Error creating Context");
  if (Signed) {
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, md.get(), nullptr, key) != 1) method_failed("EVP_DigestVerifyInit");
    FeedStream(AStream, kChunk, [&](const char* p, size_t n) {
      if (EVP_DigestVerifyUpdate(ctx.get(), p, n) != 1) method_failed("EVP_DigestVerifyUpdate");
    });
    bool ok = EVP_DigestVerifyFinal(ctx.get(), bytes_of(expected), expected.size()) == 1;
    ERR_clear_error();
    return ok;
  }
  if (EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1) method_failed("EVP_DigestInit");
  FeedStream(AStream, kChunk, [&](const char* p, size_t n) {
    if (EVP_DigestUpdate(ctx.get(), p, n) != 1) method_failed("EVP_DigestUpdate");
  });
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(digest.data()), &len) != 1)
    method_failed("EVP_DigestFinal");
  digest.resize(len);
  return expected.find(digest) != std::string::npos;
}

bool TOrvoOpenSSLUtils::VerifyHashFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm,
                                             const std::string& AHash, TOrvoOpenSSLStrType HashType, bool Signed) {
  std::istringstream stream(AStr);
  return VerifyHashFromStream(stream, Algorithm, AHash, HashType, Signed);
}

bool TOrvoOpenSSLUtils::VerifyHashFromFile(const std::string& AFile, TOrvoOpenSSLAlgorithm Algorithm,
                                           const std::string& AHash, TOrvoOpenSSLStrType HashType, bool Signed) {
  check_file(AFile);
  std::ifstream stream(AFile, std::ios::binary);
  if (!stream) fail("File: " + AFile + " does not exists");
  return VerifyHashFromStream(stream, Algorithm, AHash, HashType, Signed);
}

}  // namespace orvo::foundation
