// platform/net/tls_context.h — TLS settings and the OpenSSL context made from them.
//
// One set of settings serves the socket layer (TcpSocket) and the HTTP engine, which hands them to
// the context its library makes; so certificates, trusted roots and version pins behave the same on
// every connection the system opens.
#pragma once
#include <memory>
#include <string>

struct ssl_ctx_st;    // OpenSSL's SSL_CTX
struct evp_pkey_st;   // OpenSSL's EVP_PKEY

namespace orvo::net {

// The protocol versions a connection may use; anything but Any pins exactly one version.
enum class TlsVersion { Any, TLSv1, TLSv1_1, TLSv1_2, TLSv1_3 };

enum class TlsRole { Client, Server };

// The certificate this side presents, with its private key. Either a PKCS#12 (bytes or file) with its
// password, or a certificate and a private key, each as PEM text or DER bytes or as a file; the
// password then opens an encrypted key. When a PKCS#12 is given the other fields are ignored.
struct TlsCredential {
  std::string pkcs12;
  std::string pkcs12_file;
  std::string certificate;
  std::string certificate_file;
  std::string private_key;
  std::string private_key_file;
  std::string password;
  // A private key that stays where it lives (a key on a hardware token, which signs the handshake
  // through PKCS#11), used with the certificate above in place of private_key and private_key_file.
  std::shared_ptr<evp_pkey_st> key_handle;

  bool empty() const;
};

struct TlsSettings {
  // Client: check the server's chain and its name (on by default; turning it off is a deliberate
  // choice of the caller). Server: demand a client certificate issued by a trusted root.
  bool verify_peer = true;
  // Trust the system's root store (besides ca_file).
  bool use_system_store = true;
  // A PEM file of further trusted root certificates; empty for none.
  std::string ca_file;
  TlsVersion version = TlsVersion::Any;
  TlsCredential credential;
};

// Applies the settings to a context made elsewhere: trusted roots, version pin, verification mode and
// the credential. Returns the reason when something cannot be applied (a wrong password, an
// unreadable file...), an empty text on success.
std::string ApplyTlsSettings(ssl_ctx_st* ctx, const TlsSettings& settings, TlsRole role);

// The text of OpenSSL's pending errors ("; " between them); the queue is emptied.
std::string OpenSslErrorText();

// A context ready for connections; copies share the same context.
class TlsContext {
 public:
  // Makes the context for the role; false with the reason in error() when the settings fail.
  bool Init(const TlsSettings& settings, TlsRole role);

  ssl_ctx_st* get() const { return ctx_.get(); }
  TlsRole role() const { return role_; }
  bool verify_peer() const { return verify_peer_; }
  const std::string& error() const { return error_; }

 private:
  std::shared_ptr<ssl_ctx_st> ctx_;
  TlsRole role_ = TlsRole::Client;
  bool verify_peer_ = true;
  std::string error_;
};

}  // namespace orvo::net
