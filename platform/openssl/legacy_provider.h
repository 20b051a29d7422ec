// platform/openssl/legacy_provider.h — OpenSSL's legacy provider, which holds the older digests and
// ciphers (MD2, MD4, RC2, RC4, single DES) that PKCS#12 files of older programs and some callers
// still use. It is loaded only when such an algorithm is needed, once for the rest of the process.
#pragma once

namespace orvo::openssl {

// Loads the legacy provider beside the default one, the first time it is called; both stay loaded
// until the program ends. False when the legacy provider is not available on this host.
bool LoadLegacyProvider();

// Whether the legacy provider is loaded in this process (by LoadLegacyProvider or otherwise).
bool LegacyProviderLoaded();

}  // namespace orvo::openssl
