// foundation/crypto/openssl_utils.cpp — the OpenSSL component and the certificate and PEM routines,
// over OpenSSL 3's EVP, X509, PKCS12 and PEM interfaces.
#include "foundation/crypto/openssl_utils.h"

#include "foundation/util_bytes.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace orvo::foundation {

namespace {

template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using MdPtr = std::unique_ptr<EVP_MD, Deleter<EVP_MD_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, Deleter<EVP_CIPHER_free>>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509_free>>;
using ReqPtr = std::unique_ptr<X509_REQ, Deleter<X509_REQ_free>>;
using NamePtr = std::unique_ptr<X509_NAME, Deleter<X509_NAME_free>>;
using P12Ptr = std::unique_ptr<PKCS12, Deleter<PKCS12_free>>;
using BnPtr = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using ParamBldPtr = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD_free>>;
using ParamPtr = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM_free>>;
using EncodeCtxPtr = std::unique_ptr<EVP_ENCODE_CTX, Deleter<EVP_ENCODE_CTX_free>>;
using Asn1IntPtr = std::unique_ptr<ASN1_INTEGER, Deleter<ASN1_INTEGER_free>>;

const unsigned char* bytes_of(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// ---- texts --------------------------------------------------------------------------------------

bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Blanks and control characters off both ends.
std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// PEM text as OpenSSL reads it: trimmed, every line break a single LF.
std::string pem_text(const std::string& text) {
  std::string_view t = trim_blanks(text);
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r') {
      out += '\n';
      if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      out += t[i];
    }
  }
  return out;
}

// Hexadecimal and Base64 through OpenSSL's own routines.
std::string to_hex(const std::string& bytes) {
  if (bytes.empty()) return {};
  std::string out(bytes.size() * 2 + 1, '\0');
  size_t len = 0;
  if (OPENSSL_buf2hexstr_ex(out.data(), out.size(), &len, bytes_of(bytes), bytes.size(), '\0') != 1) return {};
  out.resize(len > 0 ? len - 1 : 0);  // the length counts the closing zero
  return out;
}

// Pairs of hexadecimal digits of the trimmed text; a final odd digit is ignored.
std::string from_hex(const std::string& text) {
  std::string digits(trim_blanks(text));
  digits.resize(digits.size() & ~size_t{1});
  if (digits.empty()) return {};
  std::string out(digits.size() / 2, '\0');
  size_t len = 0;
  if (OPENSSL_hexstr2buf_ex(reinterpret_cast<unsigned char*>(out.data()), out.size(), &len, digits.c_str(), '\0') !=
      1) {
    ERR_clear_error();
    throw rtl::EConvertError("'" + digits + "' is not a valid hexadecimal value");
  }
  out.resize(len);
  return out;
}

std::string to_base64(const std::string& bytes) { return EncodeBase64(bytes); }

// Base64 with or without line breaks; empty when the text is not Base64.
std::string from_base64(std::string_view text) {
  EncodeCtxPtr ctx(EVP_ENCODE_CTX_new());
  if (!ctx || text.empty()) return {};
  EVP_DecodeInit(ctx.get());
  std::string out(text.size() / 4 * 3 + 3, '\0');
  int len = 0, tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_DecodeUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<int>(text.size())) < 0 ||
      EVP_DecodeFinal(ctx.get(), o + len, &tail) != 1) {
    ERR_clear_error();
    return {};
  }
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

std::string encode_as(const std::string& bytes, TOrvoOpenSSLStrType form) {
  switch (form) {
    case sttHexa: return to_hex(bytes);
    case sttBase64: return std::string(trim_blanks(to_base64(bytes)));
    case sttBinary: break;
  }
  return bytes;
}

std::string decode_from(const std::string& text, TOrvoOpenSSLStrType form) {
  switch (form) {
    case sttHexa: return from_hex(text);
    case sttBase64: return from_base64(text);
    case sttBinary: break;
  }
  return text;
}

// ---- failures -----------------------------------------------------------------------------------

[[noreturn]] void fail(const std::string& message) { throw EOrvoOpenSSLException(message); }

// The message, CR LF and the library's error text.
[[noreturn]] void fail_with_error(const std::string& message) { fail(message + "\r\n" + UltimoErroOpenSsl()); }

[[noreturn]] void method_failed(const std::string& method) { fail_with_error("Error on method " + method); }

void check_file(const std::string& name) {
  if (trim_blanks(name).empty()) fail("FileName is empty");
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) fail("File: " + name + " does not exists");
}

std::string read_whole_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw orvo::rtl::EFOpenError("Cannot open file \"" + name + "\". " + std::strerror(errno));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string checked_file_bytes(const std::string& name) {
  check_file(name);
  return read_whole_file(name);
}

// ---- names of the enumerations ------------------------------------------------------------------

struct Named {
  const char* value;
  const char* openssl;
};

constexpr Named kAlgorithms[] = {{"algMD2", "md2"},       {"algMD4", "md4"},   {"algMD5", "md5"},
                                 {"algRMD160", "rmd160"}, {"algSHA", "sha"},   {"algSHA1", "sha1"},
                                 {"algSHA256", "sha256"}, {"algSHA512", "sha512"}};

// Both Triple DES values are DES-EDE3-CBC, which OpenSSL does not know as "3des".
constexpr Named kCiphers[] = {
    {"cphRC4", "rc4"},                 {"cphDES_CBC", "des-cbc"},         {"cphDES_EDE3_CBC", "des-ede3-cbc"},
    {"chp3DES", "des-ede3-cbc"},               {"chpAES_128_CBC", "aes-128-cbc"}, {"chpAES_192_CBC", "aes-192-cbc"},
    {"chpAES_256_CBC", "aes-256-cbc"}, {"chpAES_128_CTR", "aes-128-ctr"}, {"chpAES_192_CTR", "aes-192-ctr"},
    {"chpAES_256_CTR", "aes-256-ctr"}, {"chpAES_128_ECB", "aes-128-ecb"}, {"chpAES_192_ECB", "aes-192-ecb"},
    {"chpAES_256_ECB", "aes-256-ecb"}, {"chpAES_128_GCM", "aes-128-gcm"}, {"chpAES_192_GCM", "aes-192-gcm"},
    {"chpAES_256_GCM", "aes-256-gcm"}, {"chpAES_128_OFB", "aes-128-ofb"}, {"chpAES_192_OFB", "aes-192-ofb"},
    {"chpAES_256_OFB", "aes-256-ofb"}, {"chpDES_ECB", "des-ecb"},         {"chpDES_EDE", "des-ede"},
    {"chpDES_EDE_CBC", "des-ede-cbc"}, {"chpRC2_CBC", "rc2-cbc"}};

const Named& named(const Named* table, size_t size, size_t index) {
  if (index >= size) fail("Invalid value " + std::to_string(index));
  return table[index];
}

bool load_legacy_provider();
bool legacy_provider_loaded();

// Older algorithms (MD4, RC4, single DES, RC2) live in OpenSSL's legacy provider, which is loaded the
// first time one of them is asked for.
MdPtr fetch_digest(TOrvoOpenSSLAlgorithm algorithm) {
  const Named& n = named(kAlgorithms, std::size(kAlgorithms), algorithm);
  MdPtr md(EVP_MD_fetch(nullptr, n.openssl, nullptr));
  if (!md && !legacy_provider_loaded() && load_legacy_provider()) {
    ERR_clear_error();
    md.reset(EVP_MD_fetch(nullptr, n.openssl, nullptr));
  }
  if (!md) {
    ERR_clear_error();
    fail(std::string("Algorithm ") + n.value + " not found in OpenSSL");
  }
  return md;
}

CipherPtr fetch_cipher(TOrvoOpenSSLCipher cipher) {
  const Named& n = named(kCiphers, std::size(kCiphers), cipher);
  CipherPtr c(EVP_CIPHER_fetch(nullptr, n.openssl, nullptr));
  if (!c && !legacy_provider_loaded() && load_legacy_provider()) {
    ERR_clear_error();
    c.reset(EVP_CIPHER_fetch(nullptr, n.openssl, nullptr));
  }
  if (!c) {
    ERR_clear_error();
    fail(std::string("Cipher ") + n.value + " not found in OpenSSL");
  }
  return c;
}

// ---- BIO and PEM --------------------------------------------------------------------------------

BioPtr memory_bio() {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio) fail_with_error("BIO_new");
  return bio;
}

BioPtr reading_bio(const std::string& bytes) {
  BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (!bio) fail_with_error("BIO_new_mem_buf");
  return bio;
}

std::string bio_bytes(BIO* bio) {
  char* data = nullptr;
  long len = BIO_get_mem_data(bio, &data);
  return len > 0 ? std::string(data, static_cast<size_t>(len)) : std::string();
}

// Answers the library's password request with the password's bytes, cut to the buffer offered
// (less one byte for the closing zero).
int password_callback(char* buf, int size, int /*rwflag*/, void* user) {
  const auto* password = static_cast<const std::string*>(user);
  if (!password || size <= 0) return 0;
  size_t n = std::min(password->size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, password->data(), n);
  buf[n] = '\0';
  return static_cast<int>(n);
}

// Writes through a PEM writer into a memory BIO; a write that does not return 1 raises the library's error.
template <class Write>
std::string pem_out(Write write) {
  BioPtr bio = memory_bio();
  if (write(bio.get()) != 1) fail(UltimoErroOpenSsl());
  return bio_bytes(bio.get());
}

// PKCS#12 files of older programs are encrypted with RC2 or similar, which OpenSSL 3 keeps in its legacy
// provider. It is loaded, once and for the rest of the process, only when such a file has to be opened;
// the default provider is loaded with it so that loading the legacy one does not hide the default one.
// Both are let go when the program ends, before the library cleans up.
struct LegacyProviders {
  OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  ~LegacyProviders() {
    if (legacy) OSSL_PROVIDER_unload(legacy);
    if (standard) OSSL_PROVIDER_unload(standard);
  }
};

bool load_legacy_provider() {
  static const LegacyProviders providers;
  return providers.legacy != nullptr;
}

bool legacy_provider_loaded() { return OSSL_PROVIDER_available(nullptr, "legacy") == 1; }

// Opens a PKCS#12 structure; when its password is right but its algorithms are unknown to the default
// provider, loads the legacy provider and tries again.
bool parse_pkcs12(PKCS12* p12, const std::string& password, EVP_PKEY** key, X509** cert) {
  STACK_OF(X509)* extra = nullptr;
  int ok = PKCS12_parse(p12, password.c_str(), key, cert, &extra);
  if (!ok && !legacy_provider_loaded()) {
    ERR_set_mark();
    bool password_right = !PKCS12_mac_present(p12) || PKCS12_verify_mac(p12, password.c_str(), -1) == 1;
    ERR_pop_to_mark();
    if (password_right && load_legacy_provider()) {
      ERR_clear_error();
      ok = PKCS12_parse(p12, password.c_str(), key, cert, &extra);
    }
  }
  sk_X509_pop_free(extra, X509_free);
  return ok == 1;
}

// Subject or issuer entries in the order EMAIL, C, ST, L, OU, O (only the filled ones), then CN always.
bool build_name(X509_NAME* name, const std::string& cn, const std::string& o, const std::string& ou,
                const std::string& l, const std::string& st, const std::string& c, const std::string& email) {
  const std::pair<const char*, const std::string*> entries[] = {
      {"emailAddress", &email}, {"C", &c}, {"ST", &st}, {"L", &l}, {"OU", &ou}, {"O", &o}};
  auto add = [name](const char* field, const std::string& value) {
    return X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, bytes_of(value), static_cast<int>(value.size()),
                                      -1, 0) == 1;
  };
  for (const auto& [field, value] : entries)
    if (!value->empty() && !add(field, *value)) return false;
  return add("CN", cn);
}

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

// ---- certificate data ---------------------------------------------------------------------------

// An ASN.1 time as a local TDateTime; two-digit years follow the 1950-2049 window.
double asn1_time_to_local(const ASN1_TIME* time) {
  if (!time || ASN1_STRING_length(time) == 0) return 0;
  std::tm tm{};
  if (ASN1_TIME_to_tm(time, &tm) != 1) {
    ERR_clear_error();
    return 0;
  }
  std::time_t utc = timegm(&tm);
  std::tm local{};
  if (!localtime_r(&utc, &local)) return 0;
  constexpr double kUnixEpochAsTDateTime = 25569.0;  // 1 January 1970 counted from 30 December 1899
  return static_cast<double>(utc + local.tm_gmtoff) / 86400.0 + kUnixEpochAsTDateTime;
}

std::string print_name(const X509_NAME* name) {
  if (!name) return {};
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio) return {};
  // Entries separated by ", " in stored order with short field names, values as UTF-8.
  X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT);
  return bio_bytes(bio.get());
}

// A DER length at pos (short form or up to four length bytes); moves pos past it.
bool read_der_length(const std::string& data, size_t& pos, size_t& length) {
  if (pos >= data.size()) return false;
  auto first = static_cast<unsigned char>(data[pos++]);
  if (first < 0x80) {
    length = first;
    return true;
  }
  size_t count = first & 0x7F;
  if (count == 0 || count > 4 || pos + count > data.size()) return false;
  length = 0;
  for (size_t i = 0; i < count; ++i) length = (length << 8) | static_cast<unsigned char>(data[pos++]);
  return true;
}

// The value of an ICP-Brasil other-name: after the OID's tail and its explicit tag come a length and the
// value, which is an ASN.1 string (octet, UTF-8, printable, IA5) or, in odd certificates, the bare bytes.
std::string other_name_value(const std::string& data, size_t pos) {
  size_t length = 0;
  if (!read_der_length(data, pos, length)) return {};
  std::string value = data.substr(pos, std::min(length, data.size() - pos));
  constexpr unsigned char kStringTags[] = {0x04, 0x0C, 0x13, 0x16};
  if (!value.empty() && std::find(std::begin(kStringTags), std::end(kStringTags),
                                  static_cast<unsigned char>(value[0])) != std::end(kStringTags)) {
    size_t inner = 1, inner_length = 0;
    if (!read_der_length(value, inner, inner_length)) return {};
    return value.substr(inner, std::min(inner_length, value.size() - inner));
  }
  return value;
}

// The trimmed value of the first extension holding the other-name whose OID ends in `tail`.
std::string other_name(const X509* cert, std::string_view tail) {
  for (int i = 0; i < X509_get_ext_count(cert); ++i) {
    const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(X509_get_ext(cert, i));
    if (!data) continue;
    std::string bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)),
                      static_cast<size_t>(ASN1_STRING_length(data)));
    size_t at = bytes.find(tail);
    if (at != std::string::npos) return std::string(trim_blanks(other_name_value(bytes, at + tail.size())));
  }
  return {};
}

}  // namespace

// ===== the component =============================================================================

void TOrvoOpenSSLUtils::KeyFree::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
void TOrvoOpenSSLUtils::CertFree::operator()(X509* cert) const { X509_free(cert); }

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

// ---- digests ------------------------------------------------------------------------------------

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
  MdPtr md = fetch_digest(Algorithm);
  MdCtxPtr ctx(EVP_MD_CTX_new());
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
  MdPtr md = fetch_digest(Algorithm);
  MdCtxPtr ctx(EVP_MD_CTX_new());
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

// ---- HMAC ---------------------------------------------------------------------------------------

// OpenSSL's HMAC, which pads the key to the block size of the digest itself (128 bytes for SHA-512).
std::string TOrvoOpenSSLUtils::HMACFromString(const std::string& BinaryString, const std::string& aKey,
                                              TOrvoOpenSSLAlgorithm aDigest, TOrvoOpenSSLStrType OutputType) {
  ERR_clear_error();
  MdPtr md = fetch_digest(aDigest);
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

// ---- symmetric ciphers --------------------------------------------------------------------------

namespace {

// One pass of a cipher over the whole input, with the key cut or zero-filled to the cipher's key length
// and no initialisation vector. GCM is refused: without a nonce and a tag it would reuse the key stream
// and accept forged texts.
std::string run_cipher(const std::string& input, const std::string& key, TOrvoOpenSSLCipher which, bool encrypt) {
  ERR_clear_error();
  CipherPtr cipher = fetch_cipher(which);
  if (EVP_CIPHER_get_mode(cipher.get()) == EVP_CIPH_GCM_MODE)
    fail(std::string("Cipher ") + kCiphers[which].value +
         " needs an initialisation vector and an authentication tag, which this operation does not carry");
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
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
  MdPtr md = fetch_digest(Algorithm);
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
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

// ---- loading ------------------------------------------------------------------------------------

void TOrvoOpenSSLUtils::TakePublicKeyFromCertificate() {
  if (!FCert) return;
  if (EVP_PKEY* key = X509_get_pubkey(FCert.get())) FPubKey.reset(key);
  ERR_clear_error();
}

void TOrvoOpenSSLUtils::LoadX509FromString(const std::string& aX509Data) {
  Clear();
  ERR_clear_error();
  const unsigned char* p = bytes_of(aX509Data);
  FCert.reset(d2i_X509(nullptr, &p, static_cast<long>(aX509Data.size())));
  if (!FCert) fail_with_error("Error loading X509 Certificate");
  TakePublicKeyFromCertificate();
}

void TOrvoOpenSSLUtils::LoadX509FromFile(const std::string& aX509File) {
  LoadX509FromString(checked_file_bytes(aX509File));
}

void TOrvoOpenSSLUtils::LoadPFXFromStr(const std::string& APFXData, const std::string& Password) {
  Clear();
  ERR_clear_error();
  const unsigned char* p = bytes_of(APFXData);
  P12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(APFXData.size())));
  if (!p12) {
    ERR_clear_error();
    fail("Error loading PFX Certificate");
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  if (!parse_pkcs12(p12.get(), Password, &key, &cert)) fail_with_error("Error loading PFX Certificate");
  FPrivKey.reset(key);
  FCert.reset(cert);
  TakePublicKeyFromCertificate();
}

void TOrvoOpenSSLUtils::LoadPFXFromFile(const std::string& APFXFile, const std::string& Password) {
  LoadPFXFromStr(checked_file_bytes(APFXFile), Password);
}

void TOrvoOpenSSLUtils::LoadPEMFromStr(const std::string& aPEMData, const std::string& Password) {
  FCert.reset();
  ERR_clear_error();
  std::string text = pem_text(aPEMData);
  BioPtr bio = reading_bio(text);
  FCert.reset(PEM_read_bio_X509(bio.get(), nullptr, password_callback, const_cast<std::string*>(&Password)));
  if (!FCert) fail_with_error("Error loading PEM Certificate");
  TakePublicKeyFromCertificate();
}

void TOrvoOpenSSLUtils::LoadPEMFromFile(const std::string& aPEMFile, const std::string& Password) {
  LoadPEMFromStr(checked_file_bytes(aPEMFile), Password);
}

void TOrvoOpenSSLUtils::LoadCertificateFromString(const std::string& ACertificate, const std::string& Password) {
  if (ContemBlocoPem(ACertificate)) {
    LoadPEMFromStr(ACertificate, Password);
    return;
  }
  try {
    LoadX509FromString(ACertificate);
  } catch (const EOrvoOpenSSLException&) {
    ERR_clear_error();  // not DER: try it as PKCS#12
  }
  if (!FCert) LoadPFXFromStr(ACertificate, Password);
}

void TOrvoOpenSSLUtils::LoadCertificateFromFile(const std::string& ACertificateFile, const std::string& Password) {
  LoadCertificateFromString(checked_file_bytes(ACertificateFile), Password);
}

void TOrvoOpenSSLUtils::LoadPrivateKeyFromString(const std::string& APrivateKey, const std::string& Password) {
  FPrivKey.reset();
  ERR_clear_error();
  std::string text = pem_text(APrivateKey);
  BioPtr bio = reading_bio(text);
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
  BioPtr bio = reading_bio(text);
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
    BnPtr owned(bn);
    if (used <= 0 || static_cast<size_t>(used) != text.size())
      fail_with_error(std::string("Param ") + param + " has invalid value");
    return owned;
  };
  BnPtr e = read_hex(exponent, "Exponent");
  BnPtr n = read_hex(modulus, "Modulus");
  ParamBldPtr bld(OSSL_PARAM_BLD_new());
  if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
    fail_with_error("Error generating RSA Key");
  ParamPtr params(OSSL_PARAM_BLD_to_param(bld.get()));
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1) fail_with_error("Error generating RSA Key");
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1 || !key)
    fail_with_error("Error setting RSA Key");
  FPubKey.reset(key);
}

// ---- exports ------------------------------------------------------------------------------------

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

std::string TOrvoOpenSSLUtils::CertificateAsString() {
  X509* cert = RequireCertificate();
  ERR_clear_error();
  return pem_out([cert](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
}

bool TOrvoOpenSSLUtils::ExtractModulusAndExponent(EVP_PKEY* key, std::string& Modulus, std::string& Exponent) {
  ERR_clear_error();
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  bool ok = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) == 1;
  ok = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) == 1 && ok;
  BnPtr own_n(n), own_e(e);
  if (!ok) fail_with_error("Error loading RSA Key");
  auto print = [](const BIGNUM* bn) {
    BioPtr bio = memory_bio();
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

// ---- creation -----------------------------------------------------------------------------------

std::string TOrvoOpenSSLUtils::CreateCertificateSignRequest(
    const std::string& CN_CommonName, const std::string& O_OrganizationName,
    const std::string& OU_OrganizationalUnitName, const std::string& L_Locality,
    const std::string& ST_StateOrProvinceName, const std::string& C_CountryName,
    const std::string& EMAIL_EmailAddress, TOrvoOpenSSLAlgorithm Algorithm) {
  EVP_PKEY* priv = RequirePrivateKey();
  EVP_PKEY* pub = RequirePublicKey();
  ERR_clear_error();
  MdPtr md = fetch_digest(Algorithm);
  ReqPtr req(X509_REQ_new());
  NamePtr name(X509_NAME_new());
  if (!req || !name ||
      !build_name(name.get(), CN_CommonName, O_OrganizationName, OU_OrganizationalUnitName, L_Locality,
                  ST_StateOrProvinceName, C_CountryName, EMAIL_EmailAddress) ||
      X509_REQ_set_subject_name(req.get(), name.get()) != 1)
    fail_with_error("X509_REQ_set_subject_name");
  if (X509_REQ_set_pubkey(req.get(), pub) != 1) fail_with_error("X509_REQ_set_pubkey");
  if (X509_REQ_sign(req.get(), priv, md.get()) <= 0) fail_with_error("X509_REQ_sign");
  BioPtr bio = memory_bio();
  if (PEM_write_bio_X509_REQ(bio.get(), req.get()) != 1) fail_with_error("PEM_write_bio_X509_REQ");
  return bio_bytes(bio.get());
}

std::string TOrvoOpenSSLUtils::CreateSelfSignedCert(
    const std::string& CN_CommonName, const std::string& O_OrganizationName,
    const std::string& OU_OrganizationalUnitName, const std::string& L_Locality,
    const std::string& ST_StateOrProvinceName, const std::string& C_CountryName,
    const std::string& EMAIL_EmailAddress, TOrvoOpenSSLAlgorithm Algorithm, int32_t ValidityDays) {
  EVP_PKEY* priv = RequirePrivateKey();
  EVP_PKEY* pub = RequirePublicKey();
  ERR_clear_error();
  MdPtr md = fetch_digest(Algorithm);
  X509Ptr cert(X509_new());
  NamePtr name(X509_NAME_new());
  if (!cert || !name ||
      !build_name(name.get(), CN_CommonName, O_OrganizationName, OU_OrganizationalUnitName, L_Locality,
                  ST_StateOrProvinceName, C_CountryName, EMAIL_EmailAddress) ||
      X509_set_issuer_name(cert.get(), name.get()) != 1 || X509_set_subject_name(cert.get(), name.get()) != 1)
    fail_with_error("X509SetIssuerName");
  // A random positive 127-bit serial number, so that two certificates of one issuer never share one.
  BnPtr serial(BN_new());
  Asn1IntPtr serial_asn1;
  if (serial && BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1)
    serial_asn1.reset(BN_to_ASN1_INTEGER(serial.get(), nullptr));
  if (!serial_asn1 || X509_set_serialNumber(cert.get(), serial_asn1.get()) != 1) fail_with_error("X509SetSerialNumber");
  if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0) ||
      !X509_time_adj_ex(X509_getm_notAfter(cert.get()), ValidityDays, 0, nullptr))
    fail_with_error("X509SetValidity");
  if (X509_set_pubkey(cert.get(), pub) != 1) fail_with_error("X509SetPubkey");
  if (X509_sign(cert.get(), priv, md.get()) <= 0) fail_with_error("X509Sign");
  BioPtr bio = memory_bio();
  if (PEM_write_bio_X509(bio.get(), cert.get()) != 1) fail_with_error("PEM_write_bio_X509");
  return bio_bytes(bio.get());
}

void TOrvoOpenSSLUtils::CreatePFX(std::string& AStrem, const std::string& Senha, const std::string& FriendlyName) {
  EVP_PKEY* key = RequirePrivateKey();
  X509* cert = RequireCertificate();
  ERR_clear_error();
  // The friendly name is stored as the BMP string of its characters.
  P12Ptr p12(PKCS12_create(Senha.c_str(), FriendlyName.c_str(), key, cert, nullptr, 0, 0, 0, 0, 0));
  BioPtr bio = memory_bio();
  if (!p12 || i2d_PKCS12_bio(bio.get(), p12.get()) != 1) fail_with_error("i2d_PKCS12_bio");
  AStrem = bio_bytes(bio.get());
}

// ===== certificate and PEM routines ==============================================================

bool ContemBlocoPem(const std::string& texto) {
  size_t begin = texto.find("BEGIN");
  return begin != std::string::npos && texto.find("END", begin) != std::string::npos;
}

std::string CorpoDoBlocoPem(const std::string& texto) {
  if (!ContemBlocoPem(texto)) return {};
  auto has_any = [](const std::string& line, const char* const (&marks)[3]) {
    return std::any_of(std::begin(marks), std::end(marks),
                       [&](const char* m) { return line.find(m) != std::string::npos; });
  };
  static const char* const kOpen[3] = {"BEGIN CERTIFICATE", "BEGIN RSA", "BEGIN PRIVATE"};
  static const char* const kClose[3] = {"END CERTIFICATE", "END RSA", "END PRIVATE"};
  std::string body;
  bool inside = false;
  size_t pos = 0;
  while (pos <= texto.size()) {
    size_t end = texto.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = texto.size();
    std::string_view line(texto.data() + pos, end - pos);
    pos = end + ((end + 1 < texto.size() && texto[end] == '\r' && texto[end + 1] == '\n') ? 2 : 1);
    std::string upper = upper_ascii(line);
    if (!inside) {
      inside = has_any(upper, kOpen);
    } else if (has_any(upper, kClose)) {
      break;
    } else if (trim_blanks(line).empty()) {
      body.clear();  // header lines (Proc-Type, DEK-Info) end with a blank line
    } else {
      body += line;
    }
  }
  return from_base64(body);
}

std::string CertificadoDerEmBase64(const X509* certificado) {
  int len = i2d_X509(certificado, nullptr);
  if (len <= 0) {
    ERR_clear_error();
    return {};
  }
  std::string der(static_cast<size_t>(len), '\0');
  auto* p = reinterpret_cast<unsigned char*>(der.data());
  if (i2d_X509(certificado, &p) != len) {
    ERR_clear_error();
    return {};
  }
  return to_base64(der);
}

double DataDeInicioDoCertificado(const X509* certificado) {
  return asn1_time_to_local(X509_get0_notBefore(certificado));
}

double DataDeVencimentoDoCertificado(const X509* certificado) {
  return asn1_time_to_local(X509_get0_notAfter(certificado));
}

std::string NumeroDeSerieDoCertificado(const X509* certificado) {
  const ASN1_INTEGER* serial = X509_get0_serialNumber(certificado);
  if (!serial) return {};
  return to_hex(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                            static_cast<size_t>(ASN1_STRING_length(serial))));
}

std::string ImpressaoDigitalDoCertificado(const X509* certificado) {
  unsigned char digest[64] = {};
  unsigned int len = 0;
  if (X509_digest(certificado, EVP_sha1(), digest, &len) != 1) {
    ERR_clear_error();
    return {};
  }
  return to_hex(std::string(reinterpret_cast<const char*>(digest), len));
}

std::string NomeDoTitularDoCertificado(const X509* certificado) {
  return print_name(X509_get_subject_name(certificado));
}

std::string NomeDoEmissorDoCertificado(const X509* certificado) {
  return print_name(X509_get_issuer_name(certificado));
}

std::string DocumentoDoTitularDoCertificado(const X509* certificado) {
  // The tails of the OIDs 2.16.76.1.3.3 (CNPJ) and 2.16.76.1.3.1 (CPF data) followed by the explicit tag [0].
  std::string cnpj = other_name(certificado, std::string_view("\x01\x03\x03\xA0", 4));
  if (!cnpj.empty()) return cnpj.substr(0, 14);
  // The CPF field starts with the holder's birth date (8 digits), then the 11 digits of the CPF.
  std::string cpf_data = other_name(certificado, std::string_view("\x01\x03\x01\xA0", 4));
  return cpf_data.size() > 8 ? cpf_data.substr(8, 11) : std::string();
}

std::string UltimoErroOpenSsl() {
  unsigned long code = ERR_get_error();
  char text[1024] = {};
  ERR_error_string_n(code, text, sizeof text);
  return "Error: " + std::to_string(code) + " - " + std::string(text);
}

bool AbrirPkcs12(void* pkcs12, const std::string& senha, EVP_PKEY** chave, X509** certificado) {
  return parse_pkcs12(static_cast<PKCS12*>(pkcs12), senha, chave, certificado);
}

bool CarregarProvedorLegado() { return legacy_provider_loaded() || load_legacy_provider(); }

}  // namespace orvo::foundation
