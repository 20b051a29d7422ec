// nfse_legacy/escrita/pnfs_conjunto_provedores.h — a fixed set of providers, built at compile
// time, for the writers' per-provider rules: each rule names its set once, so a reviewer reads the
// providers of a rule in one place.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy {

class TConjuntoProvedores {
 public:
  constexpr TConjuntoProvedores(std::initializer_list<TnfseProvedor> provedores) {
    for (const TnfseProvedor p : provedores) FBits[p / 64] |= uint64_t{1} << (p % 64);
  }
  constexpr bool Contem(TnfseProvedor p) const {
    return p >= 0 && p < kQuantidadeProvedores && (FBits[p / 64] >> (p % 64) & 1U) != 0;
  }

 private:
  std::array<uint64_t, (kQuantidadeProvedores + 63) / 64> FBits{};
};

}  // namespace orvo::nfse_legacy
