// platform/openssl/legacy_provider.cpp
#include "platform/openssl/legacy_provider.h"

#include <openssl/provider.h>

namespace orvo::openssl {
namespace {

// Loading any provider by hand switches off the automatic loading of the default one, so the
// default provider is loaded first, explicitly, and the legacy one beside it. Both are let go when
// the program ends, before the library cleans up.
struct Providers {
  OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  Providers() = default;
  Providers(const Providers&) = delete;
  Providers& operator=(const Providers&) = delete;
  ~Providers() {
    if (legacy) OSSL_PROVIDER_unload(legacy);
    if (standard) OSSL_PROVIDER_unload(standard);
  }
};

}  // namespace

bool LoadLegacyProvider() {
  static const Providers providers;  // made once, also when several threads ask at the same time
  return providers.legacy != nullptr;
}

bool LegacyProviderLoaded() { return OSSL_PROVIDER_available(nullptr, "legacy") == 1; }

}  // namespace orvo::openssl
