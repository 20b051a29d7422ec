// platform/openssl/pkcs12.cpp
#include "platform/openssl/pkcs12.h"

#include <openssl/err.h>
#include <openssl/pkcs12err.h>

#include "platform/openssl/legacy_provider.h"

namespace orvo::openssl {
namespace {

// Whether the password matches the content's MAC, tried the way the library's own parser tries it:
// an empty password is a missing one or an empty one. A check that cannot be computed counts as
// no match; its errors are kept off the queue.
bool MacMatches(PKCS12* p12, const std::string& password) {
  ERR_set_mark();
  bool ok;
  if (password.empty())
    ok = PKCS12_verify_mac(p12, nullptr, 0) == 1 || PKCS12_verify_mac(p12, "", 0) == 1;
  else
    ok = PKCS12_verify_mac(p12, password.c_str(), -1) == 1;
  ERR_pop_to_mark();
  return ok;
}

// One reading of the content; what it gives is owned by `contents` whether it succeeded or not.
bool Parse(PKCS12* p12, const std::string& password, Pkcs12Contents& contents) {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  STACK_OF(X509)* chain = nullptr;
  const bool ok = PKCS12_parse(p12, password.c_str(), &key, &certificate, &chain) == 1;
  contents.key.reset(key);
  contents.certificate.reset(certificate);
  contents.chain.reset(chain);
  return ok;
}

}  // namespace

Pkcs12Result OpenPkcs12(std::string_view der, const std::string& password, Pkcs12Contents& contents) {
  contents = Pkcs12Contents();
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  Pkcs12Ptr p12(d2i_PKCS12(nullptr, &bytes, static_cast<long>(der.size())));
  if (!p12) return Pkcs12Result::NotPkcs12;
  if (PKCS12_mac_present(p12.get()) && !MacMatches(p12.get(), password)) {
    ERR_raise(ERR_LIB_PKCS12, PKCS12_R_MAC_VERIFY_FAILURE);
    return Pkcs12Result::WrongPassword;
  }
  if (Parse(p12.get(), password, contents)) return Pkcs12Result::Opened;
  // The password is right: the default provider does not know the content's algorithms.
  if (!LegacyProviderLoaded() && LoadLegacyProvider()) {
    ERR_clear_error();
    if (Parse(p12.get(), password, contents)) return Pkcs12Result::Opened;
  }
  contents = Pkcs12Contents();
  return Pkcs12Result::Failed;
}

}  // namespace orvo::openssl
