// foundation/crypto/internal/openssl_helpers.cpp
#include "foundation/crypto/internal/openssl_helpers.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/util_bytes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::foundation::openssl_internal {

namespace {

bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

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

std::string to_hex(const std::string& bytes) {
  if (bytes.empty()) return {};
  std::string out(bytes.size() * 2 + 1, '\0');
  size_t len = 0;
  if (OPENSSL_buf2hexstr_ex(out.data(), out.size(), &len, bytes_of(bytes), bytes.size(), '\0') != 1) return {};
  out.resize(len > 0 ? len - 1 : 0);  // the length counts the closing zero
  return out;
}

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

std::string from_base64(std::string_view text) {
  openssl::EncodeCtxPtr ctx(EVP_ENCODE_CTX_new());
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

[[noreturn]] void fail(const std::string& message) { throw EOrvoOpenSSLException(message); }

[[noreturn]] void fail_with_error(const std::string& message) { fail(message + "\r\n" + UltimoErroOpenSsl()); }

[[noreturn]] void method_failed(const std::string& method) { fail_with_error("Error on method " + method); }

void check_file(const std::string& name) {
  if (trim_blanks(name).empty()) fail("FileName is empty");
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) fail("File: " + name + " does not exists");
}

std::string read_whole_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw orvo::rtl::EFOpenError("Não foi possível abrir o arquivo \"" + name + "\": " + orvo::rtl::DescricaoErroDoSistema(errno));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string checked_file_bytes(const std::string& name) {
  check_file(name);
  return read_whole_file(name);
}

const Named& named(const Named* table, size_t size, size_t index) {
  if (index >= size) fail("Invalid value " + std::to_string(index));
  return table[index];
}

namespace {

constexpr Named kAlgorithms[] = {{"algMD2", "md2"},       {"algMD4", "md4"},   {"algMD5", "md5"},
                                 {"algRMD160", "rmd160"}, {"algSHA", "sha"},   {"algSHA1", "sha1"},
                                 {"algSHA256", "sha256"}, {"algSHA512", "sha512"}};

}  // namespace

openssl::MdPtr fetch_digest(TOrvoOpenSSLAlgorithm algorithm) {
  return fetch_algorithm<openssl::MdPtr>(EVP_MD_fetch, named(kAlgorithms, std::size(kAlgorithms), algorithm),
                                         "Algorithm");
}

openssl::BioPtr memory_bio() {
  openssl::BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio) fail_with_error("BIO_new");
  return bio;
}

openssl::BioPtr reading_bio(const std::string& bytes) {
  openssl::BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (!bio) fail_with_error("BIO_new_mem_buf");
  return bio;
}

std::string bio_bytes(BIO* bio) {
  char* data = nullptr;
  long len = BIO_get_mem_data(bio, &data);
  return len > 0 ? std::string(data, static_cast<size_t>(len)) : std::string();
}

int password_callback(char* buf, int size, int /*rwflag*/, void* user) {
  const auto* password = static_cast<const std::string*>(user);
  if (!password || size <= 0) return 0;
  size_t n = std::min(password->size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, password->data(), n);
  buf[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace orvo::foundation::openssl_internal
