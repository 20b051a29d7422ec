// platform/net/ssl_type.h — the TLS protocol choice that settings store (the e-mail component,
// the HTTP clients and the fiscal components' security settings), and the version pin it means.
#pragma once
#include "platform/net/tls_context.h"

namespace orvo::net {

enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

// The version a connection is pinned to: the TLS choices pin their version; the others (every
// version, and the long-retired SSL and SSH choices, which no peer may use) let the connection
// agree on any TLS version.
inline TlsVersion TlsVersionOf(TSSLType type) {
  switch (type) {
    case LT_TLSv1: return TlsVersion::TLSv1;
    case LT_TLSv1_1: return TlsVersion::TLSv1_1;
    case LT_TLSv1_2: return TlsVersion::TLSv1_2;
    case LT_TLSv1_3: return TlsVersion::TLSv1_3;
    default: return TlsVersion::Any;
  }
}

}  // namespace orvo::net
