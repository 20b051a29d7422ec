// nfse_legacy/codes/pnfs_provedores.cpp — the provider table of the older NFS-e component and the
// conversions that read it.
#include "nfse_legacy/codes/pnfs_provedores.h"

#include <cstddef>

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"

namespace orvo::nfse_legacy {

namespace {

// Provider, city-list name, layout family, layout version; row i is the provider of ordinal i.
constexpr std::array<TLinhaProvedorNFSe, kQuantidadeProvedores> kProvedoresNFSe = {{
    {proNenhum, "Nenhum", loNone, ve100},
    {proTiplan, "Tiplan", loABRASFv1, ve100},
    {proISSNet, "ISSNet", loABRASFv1, ve100},
    {proWebISS, "WebISS", loABRASFv1, ve100},
    {proWebISSv2, "WebISSv2", loABRASFv2, ve200},
    {proGINFES, "Ginfes", loABRASFv1, ve100},
    {proIssDSF, "IssDSF", loISSDSF, ve100},
    {proProdemge, "Prodemge", loABRASFv1, ve100},
    {proAbaco, "Abaco", loABRASFv1, ve100},
    {proBetha, "Betha", loABRASFv1, ve100},
    {proEquiplano, "Equiplano", loEquiplano, ve100},
    {proISSIntel, "ISSIntel", loABRASFv1, ve100},
    {proProdam, "Prodam", loNone, ve100},
    {proGovBR, "GovBR", loABRASFv1, ve100},
    {proRecife, "Recife", loABRASFv1, ve100},
    {proSimplISS, "SimplISS", loABRASFv1, ve100},
    {proThema, "Thema", loABRASFv1, ve100},
    {proRJ, "RJ", loABRASFv1, ve100},
    {proPublica, "Publica", loABRASFv1, ve100},
    {profintelISS, "fintelISS", loABRASFv2, ve200},
    {proDigifred, "Digifred", loABRASFv2, ve200},
    {proBetim, "Betim", loNone, ve100},
    {proSaatri, "Saatri", loABRASFv2, ve200},
    {proFISSLex, "FISSLex", loABRASFv1, ve100},
    {proGoiania, "Goiania", loABRASFv2, ve200},
    {proIssCuritiba, "ISSCuritiba", loABRASFv1, ve100},
    {proBHISS, "BHISS", loABRASFv1, ve100},
    {proNatal, "Natal", loABRASFv1, ve100},
    {proISSDigital, "ISSDigital", loABRASFv2, ve200},
    {proISSe, "ISSe", loABRASFv2, ve200},
    {pro4R, "4R", loABRASFv2, ve200},
    {proGovDigital, "GovDigital", loABRASFv2, ve200},
    {proFiorilli, "Fiorilli", loABRASFv2, ve200},
    {proCoplan, "Coplan", loABRASFv2, ve200},
    {proProdata, "Prodata", loABRASFv2, ve200},
    {proAgili, "Agili", loAgili, ve100},
    {proVirtual, "Virtual", loABRASFv2, ve200},
    {proPVH, "PVH", loABRASFv2, ve200},
    {proFreire, "Freire", loNone, ve100},
    {proLink3, "Link3", loABRASFv2, ve200},
    {proSpeedGov, "SpeedGov", loABRASFv1, ve100},
    {proVitoria, "Vitoria", loABRASFv2, ve200},
    {proMitra, "Mitra", loABRASFv2, ve200},
    {ProTecnos, "Tecnos", loABRASFv2, ve200},
    {proPronim, "Pronim", loABRASFv1, ve100},
    {proActcon, "Actcon", loABRASFv1, ve100},
    {proEL, "EL", loEL, ve100},
    {proEgoverneISS, "EgoverneISS", loEGoverneISS, ve100},
    {proSisPMJP, "SisPMJP", loABRASFv2, ve200},
    {proSystemPro, "SystemPro", loABRASFv2, ve200},
    {proInfisc, "Infisc", loInfisc, ve100},
    {proSalvador, "Salvador", loABRASFv1, ve100},
    {proDBSeller, "DBSeller", loABRASFv1, ve100},
    {proLexsom, "Lexsom", loABRASFv1, ve100},
    {proABRASFv1, "ABRASFv1", loABRASFv1, ve100},
    {proABRASFv2, "ABRASFv2", loABRASFv2, ve200},
    {proNFSeBrasil, "NFSeBrasil", loABRASFv1, ve200},
    {proTinus, "Tinus", loABRASFv1, ve100},
    {proSJP, "SJP", loABRASFv1, ve100},
    {proCONAM, "CONAM", loCONAM, ve100},
    {proEReceita, "EReceita", loABRASFv2, ve200},
    {proGoverna, "Governa", loGoverna, ve100},
    {proNEAInformatica, "NEAInformatica", loABRASFv2, ve200},
    {proNotaInteligente, "NotaInteligente", loABRASFv2, ve200},
    {proSP, "SP", loSP, ve100},
    {proPronimv2, "Pronimv2", loABRASFv2, ve200},
    {proABase, "ABase", loABRASFv2, ve200},
    {proVersaTecnologia, "VersaTecnologia", loABRASFv2, ve200},
    {proCIGA, "CIGA", loABRASFv1, ve100},
    {proSiam, "Siam", loABRASFv2, ve200},
    {proAgiliv2, "Agiliv2", loAgili, ve200},
    {proBethav2, "Bethav2", loABRASFv2, ve200},
    {proActconv2, "Actconv2", loABRASFv2, ve200},
    {proInfiscv11, "Infisc-v11", loInfisc, ve110},
    {proFriburgo, "Friburgo", loABRASFv2, ve200},
    {proCTA, "CTA", loISSDSF, ve100},
    {proNotaBlu, "NotaBlu", loSP, ve100},
    {proSMARAPD, "Smarapd", loSMARAPD, ve100},
    {proSmarAPDABRASF, "SmarAPDABRASF", loABRASFv2, ve200},
    {proActconv201, "Actconv201", loABRASFv2, ve200},
    {proActconv202, "Actconv202", loABRASFv2, ve200},
    {proActconv204, "Actconv204", loABRASFv2, ve200},
    {proSigep, "Sigep", loABRASFv2, ve200},
    {proSafeWeb, "SafeWeb", loABRASFv2, ve200},
    {proSH3, "SH3", loABRASFv2, ve200},
    {proSIAPNet, "SIAPNet", loABRASFv2, ve200},
    {proIPM, "IPM", loIPM, ve100},
    {proBelford, "Belford", loABRASFv2, ve200},
    {proISSJoinville, "ISSJoinville", loABRASFv2, ve200},
    {proAsten, "Asten", loABRASFv2, ve200},
    {proELv2, "ELv2", loABRASFv2, ve200},
    {proTiplanv2, "Tiplanv2", loABRASFv2, ve200},
    {proGiss, "Giss", loABRASFv2, ve200},
    {proDeISS, "DeISS", loABRASFv2, ve200},
    {proTcheInfov2, "TcheInfov2", loABRASFv2, ve200},
    {proDataSmart, "DataSmart", loABRASFv2, ve200},
    {proMetropolisWeb, "MetropolisWeb", loABRASFv1, ve100},
    {proDesenvolve, "Desenvolve", loABRASFv2, ve200},
    {proCenti, "Centi", loABRASFv2, ve200},
    {proRLZ, "RLZ", loABRASFv2, ve200},
    {proSigCorp, "SigCorp", loABRASFv2, ve200},
    {proGiap, "Giap", loGiap, ve200},
    {proAssessorPublico, "AssessorPublico", loAssessorPublico, ve100},
    {proSigIss, "SigIss", loSigIss, ve100},
    {proElotech, "Elotech", loABRASFv2, ve200},
    {proSilTecnologia, "SilTecnologia", loABRASFv1, ve100},
    {proiiBrasilv2, "iiBrasilv2", loABRASFv2, ve100},
    {proWebFisco, "WEBFISCO", loWebFisco, ve100},
    {proDSFSJC, "DSFSJC", loABRASFv1, ve100},
    {proSimplISSv2, "SimplISSv2", loABRASFv2, ve200},
    {proLencois, "Lencois", loLencois, ve110},
    {progeNFe, "geNFe", loABRASFv1, ve100},
    {proMegaSoft, "MegaSoft", loABRASFv2, ve200},
    {proModernizacaoPublica, "ModernizacaoPublica", loABRASFv2, ve200},
    {proSiat, "Siat", loSiat, ve100},
    {proSmarAPDv1, "SmarAPDv1", loABRASFv1, ve100},
    {proFuturize, "Futurize", loABRASFv2, ve200},
    {proGeisWeb, "GeisWeb", loGeisWeb, ve100},
    {proAEG, "AEG", loABRASFv2, ve200},
    {proSiapSistemas, "SiapSistemas", loABRASFv2, ve200},
    {proDSFv2, "DSFv2", loABRASFv2, ve200},
    {proAdm, "Adm", loABRASFv2, ve200},
    {proSmarAPDv23, "SmarAPDv23", loABRASFv2, ve200},
    {proAbacov2, "Abacov2", loABRASFv2, ve200},
}};

constexpr bool provedores_nfse_em_ordem() {
  for (std::size_t i = 0; i < kProvedoresNFSe.size(); ++i)
    if (static_cast<std::size_t>(kProvedoresNFSe[i].provedor) != i) return false;
  return true;
}
static_assert(provedores_nfse_em_ordem(), "row i of the provider table must hold the provider of ordinal i");

// The names as a code table of the provider enumeration, so the look-up by name follows the shared
// lenient reading (whole text, letter case ignored, the last matching row, else the first row).
constexpr dfe::TTabelaCodigos<TnfseProvedor, kQuantidadeProvedores> nomes_provedores_nfse() {
  dfe::TLinhaCodigo<TnfseProvedor> linhas[kQuantidadeProvedores]{};
  for (std::size_t i = 0; i < kProvedoresNFSe.size(); ++i)
    linhas[i] = {kProvedoresNFSe[i].provedor, kProvedoresNFSe[i].nome};
  return dfe::TTabelaCodigos<TnfseProvedor, kQuantidadeProvedores>("TnfseProvedor", linhas);
}
constexpr auto kNomesProvedoresNFSe = dfe::TabelaCompacta([] { return nomes_provedores_nfse(); });

constexpr auto kVersoesProvedorNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TVersaoNFSe>("TVersaoNFSe", {
    {ve100, "1.00"},
    {ve110, "1.10"},
    {ve200, "2.00"},
}); });

// The row of the provider; a value outside the enumeration reads the row of proNenhum.
const TLinhaProvedorNFSe& linha_do_provedor_nfse(TnfseProvedor provedor) {
  const auto i = static_cast<std::size_t>(provedor);
  return i < kProvedoresNFSe.size() ? kProvedoresNFSe[i] : kProvedoresNFSe[0];
}

}  // namespace

const std::array<TLinhaProvedorNFSe, kQuantidadeProvedores>& TabelaProvedoresNFSe() { return kProvedoresNFSe; }

TnfseProvedor TextoParaProvedorNFSe(bool& ok, std::string_view texto) { return kNomesProvedoresNFSe.Valor(ok, texto); }

TLayOutXML ProvedorParaLayOutXMLNFSe(TnfseProvedor provedor) { return linha_do_provedor_nfse(provedor).layout; }

TVersaoNFSe ProvedorParaVersaoNFSe(TnfseProvedor provedor) { return linha_do_provedor_nfse(provedor).versao; }

TVersaoNFSe TextoParaVersaoNFSe(bool& ok, std::string_view texto) { return kVersoesProvedorNFSe.Valor(ok, texto); }

double VersaoNFSeParaNumero(TVersaoNFSe versao) {
  switch (versao) {
    case ve110: return 1.1;
    case ve200: return 2.0;
    case ve100: break;
  }
  return 1.0;
}

}  // namespace orvo::nfse_legacy
