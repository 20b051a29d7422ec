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

// Hands the catalogue to the components and registers every provider class by its class name;
// called by the program (and the tests) before a component chooses a provider. A name registered
// before (a test's recording provider) keeps its registration; running it again changes nothing.
void RegistrarProvedoresNFSe();

}  // namespace orvo::nfse
