// dfe/municipios_tom.h — the built-in table relating each municipality's IBGE code to its TOM
// code (the four-digit code of the federal revenue's table of bodies and municipalities, which
// some municipal NFS-e layouts carry instead of the IBGE code). Both NFS-e components build their
// conversions on this one list of codes.
#pragma once
#include <cstdint>
#include <vector>

namespace orvo::dfe {

// The highest TOM number a row may hold; the numbers run from 0.
inline constexpr int32_t kMaiorNumeroTOM = 9997;

struct MunicipioTOM {
  int32_t IBGE = 0;
  int32_t TOM = 0;
};

// The rows of the resource "nfse/MunicipiosTOM.txt" (lines "IBGE;TOM"), ascending IBGE code, no
// TOM number twice. Read once per process, on the first call from any thread. The table is part
// of the program: a damaged one raises std::logic_error naming the line (a build fault, never a
// municipality without a code).
const std::vector<MunicipioTOM>& TabelaMunicipiosTOM();

}  // namespace orvo::dfe
