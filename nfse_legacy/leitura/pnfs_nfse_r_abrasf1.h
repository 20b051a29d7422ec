// nfse_legacy/leitura/pnfs_nfse_r_abrasf1.h — the provider rules of the ABRASF 1.00 RPS and NFS-e
// readers, one set of providers per rule. The two rate sets differ: they are never to be merged.
#pragma once
#include <array>

#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy::leitura {

// RPS rate written as a fraction: multiplied by 100.
inline constexpr std::array kAbrasf1RpsAliquotaVezesCem = {proGINFES, proAbaco,   proThema,
                                                           proRJ,     proPublica, proBHISS};
// NFS-e rate written as a fraction: multiplied by 100.
inline constexpr std::array kAbrasf1NfseAliquotaVezesCem = {proWebISS, proAbaco,   proThema,
                                                            proRJ,     proPublica, proBHISS};
// Rate written either way (the city's notes as a fraction, the RPS as a percentage): a rate below
// 1 is no ISS rate (the law's floor is 2 %), so it is the fraction, multiplied by 100.
inline constexpr std::array kAbrasf1AliquotaFracaoAbaixoDeUm = {proISSNet};
// Service items in "ItensServico" groups.
inline constexpr std::array kAbrasf1ItensServico = {proSimplISS};
// NFS-e: the RPS number in "NumeroRps" of the note.
inline constexpr std::array kAbrasf1NfseNumeroRps = {proNFSeBrasil};
// NFS-e: place of service in "MunicipioPrestacaoServico".
inline constexpr std::array kAbrasf1NfseMunicipioPrestacao = {proISSNet};
// NFS-e: payment terms with their instalments.
inline constexpr std::array kAbrasf1NfseParcelas = {proBetha};

template <size_t N>
constexpr bool Abrasf1ProvedorEm(TnfseProvedor p, const std::array<TnfseProvedor, N>& conjunto) {
  for (TnfseProvedor q : conjunto) {
    if (q == p) return true;
  }
  return false;
}

}  // namespace orvo::nfse_legacy::leitura
