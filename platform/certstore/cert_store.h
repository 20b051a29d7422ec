// platform/certstore/cert_store.h — the certificate store of this host, which the store-based
// crypto back ends of the security facade read: the PKCS#12 and PEM files of one folder and the
// certificates of the hardware tokens (smart cards, USB tokens) that one PKCS#11 module serves.
// Each certificate knows where its private key lives: in memory, read from its file (A1), or on
// a token (A3). A token key never leaves the token: the token signs (PKCS#1 v1.5 through
// PKCS#11) and, in a TLS handshake, signs the handshake itself.
//
// The token's PIN opens its session for the whole process (every certificate of that token and
// every user of this layer share it) until it is handed an empty PIN.
//
// Failures come back as codes in the Windows numbering the certificate routines compare with
// (0 is success), so their messages name the same codes on every host.
#pragma once
#include <openssl/types.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/openssl/handles.h"

namespace orvo::net {
struct TlsCredential;
}

namespace orvo::certstore {

inline constexpr uint32_t kInvalidPassword = 0x00000056;      // the PKCS#12 password is wrong
inline constexpr uint32_t kNoToken = 0x000003F0;              // the key is not on a token: no PIN to hand
inline constexpr uint32_t kBadData = 0x80090005;              // not PKCS#12 content; a bad signature
inline constexpr uint32_t kBadAlgorithm = 0x80090008;         // a digest this host does not offer
inline constexpr uint32_t kKeyNotExportable = 0x8009000B;     // the key cannot leave where it lives
inline constexpr uint32_t kBadKeyset = 0x80090016;            // the token holds no key for the certificate
inline constexpr uint32_t kKeysetNotDefined = 0x80090019;     // the PKCS#11 module cannot be loaded
inline constexpr uint32_t kKeysetEntryBad = 0x8009001A;       // the key is damaged or of another kind
inline constexpr uint32_t kSignFailed = 0x80090020;           // the signature could not be made
inline constexpr uint32_t kNoKey = 0x8009200B;                // the certificate has no private key
inline constexpr uint32_t kTokenNotPresent = 0x8010000C;      // the certificate's token is not plugged in
inline constexpr uint32_t kWrongPin = 0x8010006B;             // the token refused the PIN
inline constexpr uint32_t kPinBlocked = 0x8010006C;           // the token's PIN is blocked
inline constexpr uint32_t kNotAuthenticated = 0x8010006F;     // the token's PIN was not handed over
inline constexpr uint32_t kStoreNotFound = 0x00000002;        // the store folder does not exist

// The deleters a shared certificate or key is made with.
using X509Free = openssl::Deleter<X509_free>;
using KeyFree = openssl::Deleter<EVP_PKEY_free>;
using X509Ptr = std::shared_ptr<X509>;
using KeyPtr = std::shared_ptr<EVP_PKEY>;

// One certificate of a store, with the private key or where to find it.
struct Certificate {
  X509Ptr x509;
  KeyPtr key;                  // the private key in memory (A1); empty on a token or without key
  std::vector<X509Ptr> chain;  // further certificates that came with it (PKCS#12 or PEM file)
  std::string module;          // on a token: the PKCS#11 module that serves it
  std::string token_serial;    // on a token: the token's serial number
  std::string key_id;          // on a token: the object id the certificate and its key share

  bool OnToken() const { return !token_serial.empty(); }
  bool HasPrivateKey() const { return key || OnToken(); }
  // The DER encoding.
  std::string Der() const;
};
using CertificatePtr = std::shared_ptr<const Certificate>;

// Where the store reads its certificates from.
struct StoreSettings {
  std::string folder;         // PKCS#12 (.pfx, .p12) and PEM (.pem, .crt, .cer) files; empty for none
  std::string pkcs11_module;  // the PKCS#11 module of the tokens; empty for none
};

// A certificate from DER bytes, without private key; null when they are no certificate.
CertificatePtr CertificateFromDer(std::string_view der);

class Store {
 public:
  // The folder's certificates, in file-name order (a PKCS#12 file is opened with the password, or
  // without one when that fails, and is left out when neither opens it), then those of every
  // token of the module, in slot order. kStoreNotFound when the folder does not exist,
  // kKeysetNotDefined when the module cannot be loaded.
  uint32_t Open(const StoreSettings& settings, const std::string& password);
  // A store holding what the PKCS#12 bytes hold. kBadData when they are not PKCS#12,
  // kInvalidPassword when the password does not open them.
  uint32_t ImportPkcs12(const std::string& der, const std::string& password);

  const std::vector<CertificatePtr>& Certificates() const { return certs_; }
  // The certificate and its issuers up to a self-signed one, as far as this store and the
  // certificates that came with it go.
  std::vector<X509*> Chain(const Certificate& certificate) const;

 private:
  void AddFile(const std::string& file, const std::string& password);
  std::vector<CertificatePtr> certs_;
};

// Hands the PIN to the token that holds the certificate's key, opening its session; an empty PIN
// closes the session (the token forgets the PIN). kNoToken for a key that is not on a token,
// kWrongPin or kPinBlocked when the token refuses the PIN.
uint32_t SetPin(const Certificate& certificate, const std::string& pin);
// The private key: the one in memory, or a handle to the key on the token (whose session must be
// open). kNoKey, kTokenNotPresent, kNotAuthenticated or kBadKeyset when there is none.
uint32_t AcquirePrivateKey(const Certificate& certificate, KeyPtr& key);
// The digest of the whole stream (read from its start in blocks of 32,768 bytes) by the digest's
// name ("MD5", "SHA1", "SHA256"...). kBadAlgorithm for a digest this host does not offer.
uint32_t HashStream(std::istream& stream, std::string_view algorithm, std::string& digest);
// The PKCS#1 v1.5 signature of a digest under the key, most significant byte first.
uint32_t SignDigest(EVP_PKEY* key, std::string_view algorithm, std::string_view digest, std::string& signature);
// Whether the signature (most significant byte first) of the digest matches the public key.
uint32_t VerifyDigest(EVP_PKEY* public_key, std::string_view algorithm, std::string_view digest,
                      std::string_view signature, bool& valid);
// A PKCS#12 of the chain (the certificate first) with the certificate's private key under the
// password. kKeyNotExportable for a key on a token, kNoKey without key.
uint32_t ExportPkcs12(const Certificate& certificate, const std::vector<X509*>& chain, const std::string& password,
                      std::string& pkcs12);
// The client credential for TLS connections: the certificate with its chain, and its key, which for
// a token stays on the token.
uint32_t FillTlsCredential(const Certificate& certificate, const std::vector<X509*>& chain,
                           net::TlsCredential& credential);

}  // namespace orvo::certstore
