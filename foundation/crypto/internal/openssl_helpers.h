// foundation/crypto/internal/openssl_helpers.h — what the parts of the OpenSSL component share:
// text forms of bytes, the component's failures, files, digest names and memory BIOs.
#pragma once
#include <openssl/err.h>
#include <openssl/types.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/crypto/openssl_utils.h"
#include "platform/openssl/handles.h"
#include "platform/openssl/legacy_provider.h"

namespace orvo::foundation::openssl_internal {

inline const unsigned char* bytes_of(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Blanks and control characters off both ends.
std::string_view trim_blanks(std::string_view s);
// PEM text as OpenSSL reads it: trimmed, every line break a single LF.
std::string pem_text(const std::string& text);

// Hexadecimal and Base64 through OpenSSL's own routines.
std::string to_hex(const std::string& bytes);
// Pairs of hexadecimal digits of the trimmed text; a final odd digit is ignored.
std::string from_hex(const std::string& text);
std::string to_base64(const std::string& bytes);
// Base64 with or without line breaks; empty when the text is not Base64.
std::string from_base64(std::string_view text);
std::string encode_as(const std::string& bytes, TOrvoOpenSSLStrType form);
std::string decode_from(const std::string& text, TOrvoOpenSSLStrType form);

[[noreturn]] void fail(const std::string& message);
// The message, CR LF and the library's error text.
[[noreturn]] void fail_with_error(const std::string& message);
[[noreturn]] void method_failed(const std::string& method);

// A file name that trims to empty or names no file raises the component's message.
void check_file(const std::string& name);
std::string read_whole_file(const std::string& name);
std::string checked_file_bytes(const std::string& name);

// The enumeration value's name and the name OpenSSL knows it by.
struct Named {
  const char* value;
  const char* openssl;
};
// The entry of the index; an index outside the table raises "Invalid value".
const Named& named(const Named* table, size_t size, size_t index);

// Fetches an algorithm by the name OpenSSL knows it by. Older algorithms (MD4, RC4, single DES, RC2)
// live in OpenSSL's legacy provider, which is loaded the first time one of them is asked for; an
// algorithm neither provider has raises "<kind> <value> not found in OpenSSL".
template <class Ptr, class Fetch>
Ptr fetch_algorithm(Fetch fetch, const Named& n, const char* kind) {
  Ptr algorithm(fetch(nullptr, n.openssl, nullptr));
  if (!algorithm && !openssl::LegacyProviderLoaded() && openssl::LoadLegacyProvider()) {
    ERR_clear_error();
    algorithm.reset(fetch(nullptr, n.openssl, nullptr));
  }
  if (!algorithm) {
    ERR_clear_error();
    fail(std::string(kind) + " " + n.value + " not found in OpenSSL");
  }
  return algorithm;
}

openssl::MdPtr fetch_digest(TOrvoOpenSSLAlgorithm algorithm);

openssl::BioPtr memory_bio();
openssl::BioPtr reading_bio(const std::string& bytes);
std::string bio_bytes(BIO* bio);

// Answers the library's password request with the password's bytes, cut to the buffer offered
// (less one byte for the closing zero).
int password_callback(char* buf, int size, int /*rwflag*/, void* user);

// Writes through a PEM writer into a memory BIO; a write that does not return 1 raises the library's error.
template <class Write>
std::string pem_out(Write write) {
  openssl::BioPtr bio = memory_bio();
  if (write(bio.get()) != 1) fail(UltimoErroOpenSsl());
  return bio_bytes(bio.get());
}

}  // namespace orvo::foundation::openssl_internal
