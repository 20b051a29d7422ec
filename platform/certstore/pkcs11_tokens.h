// platform/certstore/pkcs11_tokens.h — the hardware tokens of a PKCS#11 module (through libp11):
// their certificates, their sessions and handles to their private keys. A module is loaded once
// for the process on first use and stays loaded; calls on one module are serialised.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/certstore/cert_store.h"

namespace orvo::certstore::pkcs11 {

struct TokenCertificate {
  X509Ptr x509;
  std::string token_serial;
  std::string id;
};

// The certificates of every initialised token of the module, in slot order.
uint32_t ListCertificates(const std::string& module, std::vector<TokenCertificate>& certificates);
// Opens the token's session with the PIN (nothing to do when it is open); an empty PIN closes it.
uint32_t Login(const std::string& module, const std::string& token_serial, const std::string& pin);
// A handle to the private key whose id is given; the token's session must be open.
uint32_t PrivateKey(const std::string& module, const std::string& token_serial, const std::string& id, KeyPtr& key);

}  // namespace orvo::certstore::pkcs11
