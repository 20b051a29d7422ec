// nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h — included by the test programs
// (and benchmarks) whose components choose their providers: before the first test the components
// take the provider catalogue, as the monitor's do at start-up. The classes go into the registry at
// the first component made (or at an explicit RegistrarProvedoresNFSe), so a test may put a
// provider of its own under a class name before that.
#pragma once
#include "nfse/providers/registro/nfse_registro_provedores.h"

namespace orvo::nfse::teste {

inline const bool kCatalogoDosTestes = (DefinirCatalogoProvedoresNFSe(LinhasProvedoresNFSe()), true);

}  // namespace orvo::nfse::teste
