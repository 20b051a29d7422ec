#include "platform/net/tls_context.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>

#include "platform/openssl/handles.h"
#include "platform/openssl/pkcs12.h"

namespace orvo::net {
namespace {

using openssl::BioPtr;

struct Identity {
  openssl::X509Ptr certificate;
  openssl::KeyPtr key;
  openssl::X509StackPtr chain;
};

bool ReadWholeFile(const std::string& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

BioPtr MemoryBio(const std::string& bytes) {
  return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

bool IsPem(const std::string& bytes) { return bytes.find("-----BEGIN") != std::string::npos; }

std::string ParsePkcs12(const std::string& der, const std::string& password, Identity& id) {
  openssl::Pkcs12Contents contents;
  switch (openssl::OpenPkcs12(der, password, contents)) {
    case openssl::Pkcs12Result::Opened: break;
    case openssl::Pkcs12Result::NotPkcs12: return "not a PKCS#12 file: " + OpenSslErrorText();
    case openssl::Pkcs12Result::WrongPassword:
    case openssl::Pkcs12Result::Failed: return "cannot open the PKCS#12 file (wrong password?): " + OpenSslErrorText();
  }
  id.certificate = std::move(contents.certificate);
  id.key = std::move(contents.key);
  id.chain = std::move(contents.chain);
  if (!id.certificate || !id.key) return "the PKCS#12 file holds no certificate with its private key";
  return "";
}

std::string ParseCertificate(const std::string& bytes, Identity& id) {
  BioPtr bio = MemoryBio(bytes);
  if (IsPem(bytes)) {
    id.certificate.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (id.certificate) {
      // Further certificates in the same PEM text are the chain.
      id.chain.reset(sk_X509_new_null());
      while (X509* extra = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) sk_X509_push(id.chain.get(), extra);
      ERR_clear_error();  // the end of the PEM text is reported as an error
    }
  } else {
    id.certificate.reset(d2i_X509_bio(bio.get(), nullptr));
  }
  if (!id.certificate) return "cannot read the certificate: " + OpenSslErrorText();
  return "";
}

std::string ParsePrivateKey(const std::string& bytes, const std::string& password, Identity& id) {
  BioPtr bio = MemoryBio(bytes);
  void* pass = const_cast<char*>(password.c_str());
  if (IsPem(bytes)) {
    id.key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, pass));
  } else {
    id.key.reset(d2i_PrivateKey_bio(bio.get(), nullptr));
    if (!id.key) {
      bio = MemoryBio(bytes);
      id.key.reset(d2i_PKCS8PrivateKey_bio(bio.get(), nullptr, nullptr, pass));
    }
  }
  if (!id.key) return "cannot read the private key (wrong password?): " + OpenSslErrorText();
  return "";
}

std::string LoadIdentity(const TlsCredential& c, Identity& id) {
  std::string bytes;
  if (!c.pkcs12.empty() || !c.pkcs12_file.empty()) {
    if (!c.pkcs12.empty()) {
      bytes = c.pkcs12;
    } else if (!ReadWholeFile(c.pkcs12_file, bytes)) {
      return "cannot read the file " + c.pkcs12_file;
    }
    return ParsePkcs12(bytes, c.password, id);
  }
  if (!c.certificate.empty()) {
    bytes = c.certificate;
  } else if (!c.certificate_file.empty() && !ReadWholeFile(c.certificate_file, bytes)) {
    return "cannot read the file " + c.certificate_file;
  }
  if (!bytes.empty())
    if (std::string err = ParseCertificate(bytes, id); !err.empty()) return err;
  bytes.clear();
  if (!c.private_key.empty()) {
    bytes = c.private_key;
  } else if (!c.private_key_file.empty() && !ReadWholeFile(c.private_key_file, bytes)) {
    return "cannot read the file " + c.private_key_file;
  }
  if (!bytes.empty())
    if (std::string err = ParsePrivateKey(bytes, c.password, id); !err.empty()) return err;
  if (c.key_handle && !id.key && EVP_PKEY_up_ref(c.key_handle.get()) == 1) id.key.reset(c.key_handle.get());
  return "";
}

int ProtocolNumber(TlsVersion v) {
  switch (v) {
    case TlsVersion::TLSv1: return TLS1_VERSION;
    case TlsVersion::TLSv1_1: return TLS1_1_VERSION;
    case TlsVersion::TLSv1_2: return TLS1_2_VERSION;
    case TlsVersion::TLSv1_3: return TLS1_3_VERSION;
    case TlsVersion::Any: break;
  }
  return 0;
}

}  // namespace

bool TlsCredential::empty() const {
  return pkcs12.empty() && pkcs12_file.empty() && certificate.empty() && certificate_file.empty() &&
         private_key.empty() && private_key_file.empty() && !key_handle;
}

std::string OpenSslErrorText() {
  std::string text;
  while (unsigned long e = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text;
}

std::string ApplyTlsSettings(ssl_ctx_st* ctx, const TlsSettings& s, TlsRole role) {
  ERR_clear_error();
  if (int v = ProtocolNumber(s.version); v != 0) {
    if (SSL_CTX_set_min_proto_version(ctx, v) != 1 || SSL_CTX_set_max_proto_version(ctx, v) != 1)
      return "TLS version not available: " + OpenSslErrorText();
  }

  if (s.verify_peer) {
    X509_STORE* store = X509_STORE_new();
    if (!store) return "out of memory";
    SSL_CTX_set_cert_store(ctx, store);  // the context owns it from here
    if (s.use_system_store && X509_STORE_set_default_paths(store) != 1)
      return "cannot read the system certificate store: " + OpenSslErrorText();
    if (!s.ca_file.empty()) {
      if (X509_STORE_load_file(store, s.ca_file.c_str()) != 1)
        return "cannot read the CA file " + s.ca_file + ": " + OpenSslErrorText();
      if (role == TlsRole::Server) {
        // Tell clients which issuers are accepted.
        if (STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(s.ca_file.c_str()))
          SSL_CTX_set_client_CA_list(ctx, names);
      }
    }
    SSL_CTX_set_verify(ctx, role == TlsRole::Server ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT : SSL_VERIFY_PEER,
                       nullptr);
  } else {
    SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
  }

  if (!s.credential.empty()) {
    Identity id;
    if (std::string err = LoadIdentity(s.credential, id); !err.empty()) return err;
    if (id.certificate && id.key && X509_check_private_key(id.certificate.get(), id.key.get()) != 1)
      return "the private key does not match the certificate: " + OpenSslErrorText();
    if (id.certificate && SSL_CTX_use_certificate(ctx, id.certificate.get()) != 1)
      return "cannot use the certificate: " + OpenSslErrorText();
    if (id.key && SSL_CTX_use_PrivateKey(ctx, id.key.get()) != 1)
      return "cannot use the private key: " + OpenSslErrorText();
    if (id.chain) {
      for (int i = 0; i < sk_X509_num(id.chain.get()); ++i) {
        if (SSL_CTX_add1_chain_cert(ctx, sk_X509_value(id.chain.get(), i)) != 1)
          return "cannot use the certificate chain: " + OpenSslErrorText();
      }
    }
  }
  return "";
}

bool TlsContext::Init(const TlsSettings& settings, TlsRole role) {
  role_ = role;
  verify_peer_ = settings.verify_peer;
  error_.clear();
  SSL_CTX* ctx = SSL_CTX_new(role == TlsRole::Server ? TLS_server_method() : TLS_client_method());
  if (!ctx) {
    error_ = "cannot create a TLS context: " + OpenSslErrorText();
    return false;
  }
  ctx_.reset(ctx, SSL_CTX_free);
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (role == TlsRole::Server) {
    // A client that resumes an earlier session (a new connection of the same client) is
    // accepted: without a session context a server that checks client certificates ends such a
    // handshake with an internal error.
    static const unsigned char kSessionContext[] = "orvo";
    SSL_CTX_set_session_id_context(ctx, kSessionContext, sizeof kSessionContext - 1);
  }
  error_ = ApplyTlsSettings(ctx, settings, role);
  if (!error_.empty()) ctx_.reset();
  return error_.empty();
}

}  // namespace orvo::net
