// platform/certstore/cert_store.cpp
#include "platform/certstore/cert_store.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>

#include "platform/certstore/pkcs11_tokens.h"
#include "platform/net/tls_context.h"
#include "platform/openssl/handles.h"
#include "platform/openssl/legacy_provider.h"
#include "platform/openssl/pkcs12.h"

namespace orvo::certstore {
namespace {

constexpr size_t kBlock = 32768;
constexpr int kMaxChain = 10;

using openssl::BioPtr;
using openssl::KeyCtxPtr;
using openssl::MdPtr;

BioPtr MemoryBio(std::string_view bytes) {
  return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ReadFile(const std::filesystem::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

X509Ptr Own(X509* x) { return x ? X509Ptr(x, X509Free()) : nullptr; }
KeyPtr Own(EVP_PKEY* k) { return k ? KeyPtr(k, KeyFree()) : nullptr; }

// The digest by name; the older ones live in OpenSSL's legacy provider, loaded when one is asked for.
MdPtr FetchDigest(std::string_view algorithm) {
  const std::string name(algorithm);
  MdPtr md(EVP_MD_fetch(nullptr, name.c_str(), nullptr));
  if (!md) {
    ERR_clear_error();
    openssl::LoadLegacyProvider();
    md.reset(EVP_MD_fetch(nullptr, name.c_str(), nullptr));
  }
  ERR_clear_error();
  return md;
}

// A certificate that came out of PKCS#12 content, with its key and further certificates; null with
// the reason in `result` when the content does not open or holds no certificate.
std::shared_ptr<Certificate> FromPkcs12(const std::string& der, const std::string& password,
                                        openssl::Pkcs12Result& result) {
  openssl::Pkcs12Contents contents;
  result = openssl::OpenPkcs12(der, password, contents);
  ERR_clear_error();
  if (result != openssl::Pkcs12Result::Opened || !contents.certificate) return nullptr;
  auto c = std::make_shared<Certificate>();
  c->x509 = std::move(contents.certificate);
  c->key = std::move(contents.key);
  if (STACK_OF(X509)* extra = contents.chain.get())
    while (sk_X509_num(extra) > 0) c->chain.push_back(Own(sk_X509_shift(extra)));
  return c;
}

std::shared_ptr<Certificate> FromPkcs12(const std::string& der, const std::string& password) {
  openssl::Pkcs12Result result;
  return FromPkcs12(der, password, result);
}

// The private key of a PEM text, when it holds one.
KeyPtr PemKey(const std::string& text, const std::string& password) {
  if (text.find("PRIVATE KEY-----") == std::string::npos) return nullptr;
  BioPtr bio = MemoryBio(text);
  KeyPtr key = Own(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(password.c_str())));
  ERR_clear_error();
  return key;
}

}  // namespace

std::string Certificate::Der() const {
  unsigned char* der = nullptr;
  int n = x509 ? i2d_X509(x509.get(), &der) : 0;
  openssl::OpenSslBytesPtr owned(der);
  return n > 0 ? std::string(reinterpret_cast<char*>(der), static_cast<size_t>(n)) : std::string();
}

CertificatePtr CertificateFromDer(std::string_view der) {
  const unsigned char* p = Bytes(der);
  X509Ptr x = Own(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  ERR_clear_error();
  if (!x) return nullptr;
  auto c = std::make_shared<Certificate>();
  c->x509 = std::move(x);
  return c;
}

void Store::AddFile(const std::string& file, const std::string& password) {
  std::string bytes;
  if (!ReadFile(file, bytes)) return;
  const std::string ext = Lower(std::filesystem::path(file).extension().string());
  if (ext == ".pfx" || ext == ".p12") {
    std::shared_ptr<Certificate> c = FromPkcs12(bytes, password);
    if (!c && !password.empty()) c = FromPkcs12(bytes, "");
    if (c) certs_.push_back(c);
    return;
  }
  // A PEM file: its first certificate, the further ones as its chain, and the private key kept in
  // the same file or in one of the same name ending in ".key". A DER file: one certificate.
  auto c = std::make_shared<Certificate>();
  if (bytes.find("-----BEGIN") == std::string::npos) {
    CertificatePtr der = CertificateFromDer(bytes);
    if (!der) return;
    c->x509 = der->x509;
  } else {
    BioPtr bio = MemoryBio(bytes);
    while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
      if (!c->x509)
        c->x509 = Own(x);
      else
        c->chain.push_back(Own(x));
    }
    ERR_clear_error();
    if (!c->x509) return;
    c->key = PemKey(bytes, password);
  }
  if (!c->key) {
    std::string key_text;
    if (ReadFile(std::filesystem::path(file).replace_extension(".key"), key_text)) c->key = PemKey(key_text, password);
  }
  if (c->key && X509_check_private_key(c->x509.get(), c->key.get()) != 1) c->key.reset();
  ERR_clear_error();
  certs_.push_back(c);
}

uint32_t Store::Open(const StoreSettings& settings, const std::string& password) {
  certs_.clear();
  if (!settings.folder.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(settings.folder, ec)) return kStoreNotFound;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(settings.folder, ec)) {
      static const char* const kKinds[] = {".pfx", ".p12", ".pem", ".crt", ".cer"};
      const std::string ext = Lower(entry.path().extension().string());
      if (entry.is_regular_file(ec) && std::find(std::begin(kKinds), std::end(kKinds), ext) != std::end(kKinds))
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) AddFile(file, password);
  }
  if (!settings.pkcs11_module.empty()) {
    std::vector<pkcs11::TokenCertificate> on_tokens;
    if (uint32_t code = pkcs11::ListCertificates(settings.pkcs11_module, on_tokens); code != 0) return code;
    for (pkcs11::TokenCertificate& t : on_tokens) {
      auto c = std::make_shared<Certificate>();
      c->x509 = std::move(t.x509);
      c->module = settings.pkcs11_module;
      c->token_serial = std::move(t.token_serial);
      c->key_id = std::move(t.id);
      certs_.push_back(c);
    }
  }
  return 0;
}

uint32_t Store::ImportPkcs12(const std::string& der, const std::string& password) {
  certs_.clear();
  openssl::Pkcs12Result result;
  std::shared_ptr<Certificate> c = FromPkcs12(der, password, result);
  if (result == openssl::Pkcs12Result::WrongPassword) return kInvalidPassword;
  if (!c) return kBadData;
  // The certificate with the key first, then the others the content holds, each a store entry.
  certs_.push_back(c);
  for (const X509Ptr& x : c->chain) {
    auto other = std::make_shared<Certificate>();
    other->x509 = x;
    certs_.push_back(other);
  }
  return 0;
}

std::vector<X509*> Store::Chain(const Certificate& certificate) const {
  std::vector<X509*> chain;
  if (!certificate.x509) return chain;
  std::vector<X509*> pool;
  for (const X509Ptr& x : certificate.chain) pool.push_back(x.get());
  for (const CertificatePtr& c : certs_) pool.push_back(c->x509.get());
  X509* current = certificate.x509.get();
  chain.push_back(current);
  while (static_cast<int>(chain.size()) < kMaxChain && X509_check_issued(current, current) != X509_V_OK) {
    auto issuer = std::find_if(pool.begin(), pool.end(), [&](X509* candidate) {
      return X509_cmp(candidate, current) != 0 && X509_check_issued(candidate, current) == X509_V_OK;
    });
    if (issuer == pool.end()) break;
    current = *issuer;
    chain.push_back(current);
  }
  ERR_clear_error();
  return chain;
}

uint32_t SetPin(const Certificate& certificate, const std::string& pin) {
  if (!certificate.OnToken()) return kNoToken;
  return pkcs11::Login(certificate.module, certificate.token_serial, pin);
}

uint32_t AcquirePrivateKey(const Certificate& certificate, KeyPtr& key) {
  if (certificate.key) {
    key = certificate.key;
    return 0;
  }
  if (!certificate.OnToken()) return kNoKey;
  return pkcs11::PrivateKey(certificate.module, certificate.token_serial, certificate.key_id, key);
}

uint32_t HashStream(std::istream& stream, std::string_view algorithm, std::string& digest) {
  MdPtr md = FetchDigest(algorithm);
  openssl::MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!md || !ctx || EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1) {
    ERR_clear_error();
    return kBadAlgorithm;
  }
  stream.clear();
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  stream.seekg(0, std::ios::beg);
  std::string block(kBlock, '\0');
  std::streamoff done = 0;
  while (size < 0 || done < size) {
    stream.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize n = stream.gcount();
    if (n <= 0) break;
    EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(n));
    done += n;
  }
  digest.assign(EVP_MAX_MD_SIZE, '\0');
  unsigned int len = 0;
  EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(digest.data()), &len);
  digest.resize(len);
  return 0;
}

namespace {

// A signing or verifying context of the key for PKCS#1 v1.5 over the named digest.
KeyCtxPtr Pkcs1Context(EVP_PKEY* key, std::string_view algorithm, bool sign, MdPtr& md) {
  md = FetchDigest(algorithm);
  KeyCtxPtr ctx(key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr);
  if (!md || !ctx) return nullptr;
  if ((sign ? EVP_PKEY_sign_init(ctx.get()) : EVP_PKEY_verify_init(ctx.get())) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), md.get()) != 1)
    return nullptr;
  return ctx;
}

}  // namespace

uint32_t SignDigest(EVP_PKEY* key, std::string_view algorithm, std::string_view digest, std::string& signature) {
  MdPtr md;
  KeyCtxPtr ctx = Pkcs1Context(key, algorithm, true, md);
  size_t len = 0;
  if (!ctx || EVP_PKEY_sign(ctx.get(), nullptr, &len, Bytes(digest), digest.size()) != 1) {
    ERR_clear_error();
    return ctx || md ? kSignFailed : kBadAlgorithm;
  }
  signature.assign(len, '\0');
  if (EVP_PKEY_sign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &len, Bytes(digest),
                    digest.size()) != 1) {
    ERR_clear_error();
    signature.clear();
    return kSignFailed;
  }
  signature.resize(len);
  return 0;
}

uint32_t VerifyDigest(EVP_PKEY* public_key, std::string_view algorithm, std::string_view digest,
                      std::string_view signature, bool& valid) {
  MdPtr md;
  KeyCtxPtr ctx = Pkcs1Context(public_key, algorithm, false, md);
  valid = false;
  if (!ctx) {
    ERR_clear_error();
    return md ? kBadData : kBadAlgorithm;
  }
  valid = EVP_PKEY_verify(ctx.get(), Bytes(signature), signature.size(), Bytes(digest), digest.size()) == 1;
  ERR_clear_error();
  return 0;
}

uint32_t ExportPkcs12(const Certificate& certificate, const std::vector<X509*>& chain, const std::string& password,
                      std::string& pkcs12) {
  if (certificate.OnToken()) return kKeyNotExportable;
  if (!certificate.key) return kNoKey;
  openssl::X509StackOnlyPtr others(sk_X509_new_null());  // the certificates stay the store's
  for (size_t i = 1; i < chain.size(); ++i) sk_X509_push(others.get(), chain[i]);
  openssl::Pkcs12Ptr p12(PKCS12_create(password.c_str(), nullptr, certificate.key.get(), certificate.x509.get(),
                                       others.get(), 0, 0, 0, 0, 0));
  unsigned char* der = nullptr;
  int n = p12 ? i2d_PKCS12(p12.get(), &der) : 0;
  openssl::OpenSslBytesPtr owned(der);
  ERR_clear_error();
  if (n <= 0) return kBadData;
  pkcs12.assign(reinterpret_cast<char*>(der), static_cast<size_t>(n));
  return 0;
}

uint32_t FillTlsCredential(const Certificate& certificate, const std::vector<X509*>& chain,
                           net::TlsCredential& credential) {
  credential = net::TlsCredential();
  KeyPtr key;
  if (uint32_t code = AcquirePrivateKey(certificate, key); code != 0) return code;
  BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), certificate.x509.get());
  for (size_t i = 1; i < chain.size(); ++i) PEM_write_bio_X509(bio.get(), chain[i]);
  char* text = nullptr;
  long n = BIO_get_mem_data(bio.get(), &text);
  credential.certificate.assign(text, static_cast<size_t>(n));
  credential.key_handle = key;
  return 0;
}

}  // namespace orvo::certstore
