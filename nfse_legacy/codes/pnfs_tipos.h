#pragma once

// The types every part of the older NFS-e component shares: its providers, the XML layout
// families they speak and the layout versions. They share names with the multi-provider
// component's types but not their values: never mix the two.

namespace orvo::nfse_legacy {

// The providers of the older component, in the order the city list and the provider files
// number them (the ordinal value is part of stored settings).
enum TnfseProvedor {
  proNenhum, proTiplan, proISSNet, proWebISS, proWebISSv2, proGINFES,
  proIssDSF, proProdemge, proAbaco, proBetha, proEquiplano, proISSIntel,
  proProdam, proGovBR, proRecife, proSimplISS, proThema, proRJ,
  proPublica, profintelISS, proDigifred, proBetim, proSaatri, proFISSLex,
  proGoiania, proIssCuritiba, proBHISS, proNatal, proISSDigital, proISSe,
  pro4R, proGovDigital, proFiorilli, proCoplan, proProdata, proAgili,
  proVirtual, proPVH, proFreire, proLink3, proSpeedGov, proVitoria,
  proMitra, ProTecnos, proPronim, proActcon, proEL, proEgoverneISS,
  proSisPMJP, proSystemPro, proInfisc, proSalvador, proDBSeller, proLexsom,
  proABRASFv1, proABRASFv2, proNFSeBrasil, proTinus, proSJP, proCONAM,
  proEReceita, proGoverna, proNEAInformatica, proNotaInteligente, proSP, proPronimv2,
  proABase, proVersaTecnologia, proCIGA, proSiam, proAgiliv2, proBethav2,
  proActconv2, proInfiscv11, proFriburgo, proCTA, proNotaBlu, proSMARAPD,
  proSmarAPDABRASF, proActconv201, proActconv202, proActconv204, proSigep, proSafeWeb,
  proSH3, proSIAPNet, proIPM, proBelford, proISSJoinville, proAsten,
  proELv2, proTiplanv2, proGiss, proDeISS, proTcheInfov2, proDataSmart,
  proMetropolisWeb, proDesenvolve, proCenti, proRLZ, proSigCorp, proGiap,
  proAssessorPublico, proSigIss, proElotech, proSilTecnologia, proiiBrasilv2, proWebFisco,
  proDSFSJC, proSimplISSv2, proLencois, progeNFe, proMegaSoft, proModernizacaoPublica,
  proSiat, proSmarAPDv1, proFuturize, proGeisWeb, proAEG, proSiapSistemas,
  proDSFv2, proAdm, proSmarAPDv23, proAbacov2
};

inline constexpr int kQuantidadeProvedores = 124;
static_assert(proAbacov2 + 1 == kQuantidadeProvedores);

// The XML layout families: the ABRASF ones and the providers' own.
enum TLayOutXML {
  loNone, loABRASFv1, loABRASFv2, loEGoverneISS, loEL, loEquiplano, loInfisc, loISSDSF,
  loGoverna, loSP, loCONAM, loAgili, loSMARAPD, loIPM, loGiap, loAssessorPublico, loSigIss,
  loElotech, loWebFisco, loLencois, loSiat, loGeisWeb
};

// The layout versions 1.00, 1.10 and 2.00.
enum TVersaoNFSe { ve100, ve110, ve200 };

}  // namespace orvo::nfse_legacy
