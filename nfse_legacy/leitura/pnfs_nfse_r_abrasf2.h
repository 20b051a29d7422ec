// nfse_legacy/leitura/pnfs_nfse_r_abrasf2.h — the provider rules of the ABRASF 2.0x RPS and
// NFS-e readers, one set of providers per rule, so each rule can be checked provider by provider.
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy::leitura {

// ---- RPS ----------------------------------------------------------------------------------

// Competence written back as a date-time in the program's short format.
inline constexpr std::array kAbrasf2RpsCompetenciaDataHora = {ProTecnos};
// Competence written back as a date in the program's short format.
inline constexpr std::array kAbrasf2RpsCompetenciaData = {proSigCorp, proSimplISSv2};
// Competence written "month name/year"; nature and cultural incentive of their own tags.
inline constexpr std::array kAbrasf2RpsCompetenciaMesPorExtenso = {proAdm};
// Withheld ISS taken from "ValorIss" when the ISS is withheld.
inline constexpr std::array kAbrasf2RpsIssRetidoPeloValorIss = {
    proISSe, proFiorilli, proEReceita, proNEAInformatica, proPronimv2, proVersaTecnologia, proSigCorp};
// Exigibility read from "Exigibilidade" instead of "ExigibilidadeISS".
inline constexpr std::array kAbrasf2Exigibilidade = {proABase};
// The provider's CNPJ read from its "CpfCnpj" group (with proiiBrasilv2, whose layout is 1.00).
inline constexpr std::array kAbrasf2RpsPrestadorPorCpfCnpj = {proDigifred};

// ---- NFS-e --------------------------------------------------------------------------------

// The NFS-e values copied into the service's values too.
inline constexpr std::array kAbrasf2NfseValoresNfseNoServico = {proWebISSv2, proCoplan, proSystemPro,
                                                                 proTiplanv2, proCenti,  proRLZ};
// Those whose net value is also the service value.
inline constexpr std::array kAbrasf2NfseLiquidoComoValorServicos = {proSystemPro};
// Identifier from the declaration's first "Id" attribute; a list of services cleared and summed.
inline constexpr std::array kAbrasf2NfseListaDeServicos = {proSystemPro};
// Competence "yyyym" or "yyyymm" written "yyyy/mm"; RPS dates in several forms; RPS type fixed.
inline constexpr std::array kAbrasf2NfseCompetenciaAnoMes = {proSigCorp};
// Flags "0"/"SIM" for yes; withholding responsible from the withholding itself.
inline constexpr std::array kAbrasf2NfseSimNaoPorTexto = {proAdm};
// RPS issue date written day/month/year.
inline constexpr std::array kAbrasf2NfseDataRpsDiaMesAno = {proAEG};
// The RPS number in "NumeroRps" of "InfNfse" when there is no "Rps".
inline constexpr std::array kAbrasf2NfseNumeroRpsNaNota = {proISSJoinville};
// Withholding read from an "IssRetido" anywhere in the text, with its own codes.
inline constexpr std::array kAbrasf2NfseIssRetidoCenti = {proCenti};
// "IssRetido" and "ResponsavelRetencao" not read from the service.
inline constexpr std::array kAbrasf2NfseSemRetencaoNoServico = {proCenti, proAdm};
// The rate written as a fraction: multiplied by 100.
inline constexpr std::array kAbrasf2NfseAliquotaVezesCem = {proActconv202};
// Withheld ISS taken from "ValorIss" when the ISS is withheld.
inline constexpr std::array kAbrasf2NfseIssRetidoPeloValorIss = {
    profintelISS, proSaatri,          proISSe,          proGovDigital,  proFiorilli, proVitoria,
    ProTecnos,    proNEAInformatica,  proPronimv2,      proVersaTecnologia, proSmarAPDABRASF, proActconv202,
    proSH3,       proDataSmart,       proRLZ,           proSigCorp};
// Withheld but no withheld value: the ISS value is the withheld one.
inline constexpr std::array kAbrasf2NfseIssRetidoFaltanteIgualIss = {proWebISSv2, proSafeWeb};
// Withheld but no withheld value: services times rate.
inline constexpr std::array kAbrasf2NfseIssRetidoFaltantePelaAliquota = {proGoiania};
// The provider of the declaration read from its "CpfCnpj" group (with the 1.00 version providers).
inline constexpr std::array kAbrasf2NfsePrestadorPorCpfCnpj = {proDigifred, proGoiania,  proFiorilli,
                                                                 proVirtual,  ProTecnos, proNEAInformatica};
// Also the declaration provider's company name.
inline constexpr std::array kAbrasf2NfsePrestadorRazaoSocial = {ProTecnos};

// Every rule set above, by name.
struct TConjuntoProvedoresAbrasf2 {
  std::string_view nome;
  std::span<const TnfseProvedor> provedores;
};
inline constexpr std::array kAbrasf2Conjuntos = {
    TConjuntoProvedoresAbrasf2{"kAbrasf2RpsCompetenciaDataHora", kAbrasf2RpsCompetenciaDataHora},
    TConjuntoProvedoresAbrasf2{"kAbrasf2RpsCompetenciaData", kAbrasf2RpsCompetenciaData},
    TConjuntoProvedoresAbrasf2{"kAbrasf2RpsCompetenciaMesPorExtenso", kAbrasf2RpsCompetenciaMesPorExtenso},
    TConjuntoProvedoresAbrasf2{"kAbrasf2RpsIssRetidoPeloValorIss", kAbrasf2RpsIssRetidoPeloValorIss},
    TConjuntoProvedoresAbrasf2{"kAbrasf2Exigibilidade", kAbrasf2Exigibilidade},
    TConjuntoProvedoresAbrasf2{"kAbrasf2RpsPrestadorPorCpfCnpj", kAbrasf2RpsPrestadorPorCpfCnpj},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseValoresNfseNoServico", kAbrasf2NfseValoresNfseNoServico},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseLiquidoComoValorServicos", kAbrasf2NfseLiquidoComoValorServicos},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseListaDeServicos", kAbrasf2NfseListaDeServicos},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseCompetenciaAnoMes", kAbrasf2NfseCompetenciaAnoMes},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseSimNaoPorTexto", kAbrasf2NfseSimNaoPorTexto},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseDataRpsDiaMesAno", kAbrasf2NfseDataRpsDiaMesAno},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseNumeroRpsNaNota", kAbrasf2NfseNumeroRpsNaNota},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseIssRetidoCenti", kAbrasf2NfseIssRetidoCenti},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseSemRetencaoNoServico", kAbrasf2NfseSemRetencaoNoServico},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseAliquotaVezesCem", kAbrasf2NfseAliquotaVezesCem},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseIssRetidoPeloValorIss", kAbrasf2NfseIssRetidoPeloValorIss},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseIssRetidoFaltanteIgualIss", kAbrasf2NfseIssRetidoFaltanteIgualIss},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfseIssRetidoFaltantePelaAliquota", kAbrasf2NfseIssRetidoFaltantePelaAliquota},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfsePrestadorPorCpfCnpj", kAbrasf2NfsePrestadorPorCpfCnpj},
    TConjuntoProvedoresAbrasf2{"kAbrasf2NfsePrestadorRazaoSocial", kAbrasf2NfsePrestadorRazaoSocial},
};

template <size_t N>
constexpr bool Abrasf2ProvedorEm(TnfseProvedor p, const std::array<TnfseProvedor, N>& conjunto) {
  for (TnfseProvedor q : conjunto) {
    if (q == p) return true;
  }
  return false;
}

}  // namespace orvo::nfse_legacy::leitura
