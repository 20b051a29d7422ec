// nfse/nfse_nomes_provedores.h — the name of every NFS-e provider, as the municipality table and
// the settings write it.
#pragma once
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {

// Every provider by the name the municipality table and the settings write for it, in the
// enumeration's order. The provider catalogue's rows are checked against it when they are compiled.
inline constexpr auto kNomesProvedoresNFSe = dfe::TabelaCompacta([] {
  using enum TnfseProvedor;
  return dfe::TabelaDeCodigos<TnfseProvedor>("TnfseProvedor", {
      {proNenhum, "Nenhum"},
      {proPadraoNacional, "PadraoNacional"}, {proAbaco, "Abaco"}, {proABase, "ABase"}, {proActcon, "Actcon"},
      {proAdm, "Adm"}, {proADPM, "ADPM"}, {proAEG, "AEG"}, {proAgili, "Agili"},
      {proAspec, "Aspec"}, {proAssessorPublico, "AssessorPublico"}, {proAsten, "Asten"}, {proBauhaus, "Bauhaus"},
      {proBetha, "Betha"}, {proBHISS, "BHISS"}, {proBWSistemas, "BWSistemas"}, {proCenti, "Centi"},
      {proCIGA, "CIGA"}, {proCitta, "Citta"}, {proConam, "Conam"}, {proContass, "Contass"},
      {proCoplan, "Coplan"}, {proCTA, "CTA"}, {proCTAConsult, "CTAConsult"}, {proDataSmart, "DataSmart"},
      {proDBSeller, "DBSeller"}, {proDeISS, "DeISS"}, {proDesenvolve, "Desenvolve"}, {proDigifred, "Digifred"},
      {proDSF, "DSF"}, {proeGoverneISS, "eGoverneISS"}, {proeISS, "eISS"}, {proEL, "EL"},
      {proElmar, "Elmar"}, {proEloTech, "EloTech"}, {proEquiplano, "Equiplano"}, {proeReceita, "eReceita"},
      {proEtherium, "Etherium"}, {proFacundo, "Facundo"}, {proFGMaiss, "FGMaiss"}, {profintelISS, "fintelISS"},
      {proFiorilli, "Fiorilli"}, {proFisco, "Fisco"}, {proFISSLex, "FISSLex"}, {proFuturize, "Futurize"},
      {proGeisWeb, "GeisWeb"}, {progeNFe, "geNFe"}, {proGestaoISS, "GestaoISS"}, {proGiap, "Giap"},
      {proGinfes, "Ginfes"}, {proGiss, "Giss"}, {proGovBR, "GovBR"}, {proGovDigital, "GovDigital"},
      {proGoverna, "Governa"}, {proHM2, "HM2"}, {proHorus, "Horus"}, {proiiBrasil, "iiBrasil"},
      {proInfisc, "Infisc"}, {proIntertec, "Intertec"}, {proIPM, "IPM"}, {proIsaneto, "Isaneto"},
      {proISSBarueri, "ISSBarueri"}, {proISSCamacari, "ISSCamacari"}, {proISSCambe, "ISSCambe"}, {proISSCampinas, "ISSCampinas"},
      {proISSCuritiba, "ISSCuritiba"}, {proISSDigital, "ISSDigital"}, {proISSDSF, "ISSDSF"}, {proISSe, "ISSe"},
      {proISSFortaleza, "ISSFortaleza"}, {proISSGoiania, "ISSGoiania"}, {proISSIntel, "ISSIntel"}, {proISSJoinville, "ISSJoinville"},
      {proISSLegal, "ISSLegal"}, {proISSLencois, "ISSLencois"}, {proISSMap, "ISSMap"}, {proISSNatal, "ISSNatal"},
      {proISSNet, "ISSNet"}, {proISSPortoVelho, "ISSPortoVelho"}, {proISSRecife, "ISSRecife"}, {proISSRio, "ISSRio"},
      {proISSSalvador, "ISSSalvador"}, {proISSSaoPaulo, "ISSSaoPaulo"}, {proISSSJP, "ISSSJP"}, {proISSVitoria, "ISSVitoria"},
      {proKalana, "Kalana"}, {proLexsom, "Lexsom"}, {proLibre, "Libre"}, {proLink3, "Link3"},
      {proMegaSoft, "MegaSoft"}, {proMetropolisWeb, "MetropolisWeb"}, {proMitra, "Mitra"}, {proModernizacaoPublica, "ModernizacaoPublica"},
      {proNEAInformatica, "NEAInformatica"}, {proNFEletronica, "NFEletronica"}, {proNFSeBrasil, "NFSeBrasil"}, {proNotaInteligente, "NotaInteligente"},
      {proPrescon, "Prescon"}, {proPriMax, "PriMax"}, {proProdata, "Prodata"}, {proPRODAUB, "PRODAUB"},
      {proPronim, "Pronim"}, {proPublica, "Publica"}, {proPublicSoft, "PublicSoft"}, {proRLZ, "RLZ"},
      {proSam, "Sam"}, {proSaatri, "Saatri"}, {proSafeWeb, "SafeWeb"}, {proSH3, "SH3"},
      {proSiam, "Siam"}, {proSiapNet, "SiapNet"}, {proSiappa, "Siappa"}, {proSiapSistemas, "SiapSistemas"},
      {proSiat, "Siat"}, {proSigCorp, "SigCorp"}, {proSigep, "Sigep"}, {proSigISS, "SigISS"},
      {proSigISSWeb, "SigISSWeb"}, {proSilTecnologia, "SilTecnologia"}, {proSimple, "Simple"}, {proSimplISS, "SimplISS"},
      {proSintese, "Sintese"}, {proSisPMJP, "SisPMJP"}, {proSistemas4R, "Sistemas4R"}, {proSmarAPD, "SmarAPD"},
      {proSmart4, "Smart4"}, {proSoftPlan, "SoftPlan"}, {proSpeedGov, "SpeedGov"}, {proSSInformatica, "SSInformatica"},
      {proSudoeste, "Sudoeste"}, {proSysISS, "SysISS"}, {proSystemPro, "SystemPro"}, {proTcheInfo, "TcheInfo"},
      {proTecnos, "Tecnos"}, {proThema, "Thema"}, {proTinus, "Tinus"}, {proTiplan, "Tiplan"},
      {proTributus, "Tributus"}, {proVersaTecnologia, "VersaTecnologia"}, {proVirtual, "Virtual"}, {proWebFisco, "WebFisco"},
      {proWebISS, "WebISS"}, {proXTRTecnologia, "XTRTecnologia"},
  });
});

}  // namespace orvo::nfse
