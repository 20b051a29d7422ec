// nfse/providers/registro/nfse_registro_provedores.h — the NFS-e provider catalogue: one row per
// provider-version the program knows, with the class that serves it. This is the one place that
// names every provider class; the component takes the rows through nfse_provider_manager.h and
// includes no provider.
#pragma once
#include <span>

#include "nfse/nfse_provider_manager.h"

namespace orvo::nfse {

// Every provider-version, in the providers' order (own-API rows after the others of their
// provider, each group in version order).
std::span<const TLinhaProvedorNFSe> LinhasProvedoresNFSe();

// Hands the catalogue to the components; called by the program (and the tests) before a component
// chooses a provider. It replaces whatever catalogue is in use (a test's own while it lasts).
void RegistrarProvedoresNFSe();

}  // namespace orvo::nfse
