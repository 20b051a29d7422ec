// The provider manager: every provider, version and own-API combination against the classes each
// municipality's provider has, and the factory look-up by class name.
#include "nfse/nfse_provider_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "nfse/nfse_funcoes.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/ini_files.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "tests/support/driver_harness.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

// A class of a provider: its name, its layout family and the version that chooses it ("*":
// every version).
struct Classe {
  const char* nome;
  const char* familia;
  const char* versao;
};

// Per provider, in enumeration order: the classes without the own-API switch, the classes with
// it, and whether the switch is ignored (the first list serves both).
struct Provedor {
  const char* nome;
  std::vector<Classe> semAPI;
  std::vector<Classe> comAPI;
  bool apiIgnorada;
};

const std::vector<Provedor>& Provedores() {
  static const std::vector<Provedor> provedores = {
    {"proPadraoNacional", {{"TOrvoNFSeProviderPadraoNacional", "pn", "*"}}, {}, true},
    {"proAbaco", {{"TOrvoNFSeProviderAbaco", "v1", "ve100"}, {"TOrvoNFSeProviderAbaco101", "v1", "ve101"}, {"TOrvoNFSeProviderAbaco204", "v2", "ve204"}}, {}, true},
    {"proABase", {{"TOrvoNFSeProviderABase201", "v2", "*"}}, {{"TOrvoNFSeProviderABaseAPIPropria", "pn", "*"}}, false},
    {"proActcon", {{"TOrvoNFSeProviderActcon201", "v2", "ve201"}, {"TOrvoNFSeProviderActcon202", "v2", "ve202"}}, {}, true},
    {"proAdm", {{"TOrvoNFSeProviderAdm201", "v2", "*"}}, {}, true},
    {"proADPM", {{"TOrvoNFSeProviderADPM203", "v2", "*"}}, {}, true},
    {"proAEG", {{"TOrvoNFSeProviderAEG202", "v2", "*"}}, {}, true},
    {"proAgili", {{"TOrvoNFSeProviderAgili", "pr", "*"}}, {}, true},
    {"proAspec", {{"TOrvoNFSeProviderAspec", "pr", "*"}}, {}, true},
    {"proAssessorPublico", {{"TOrvoNFSeProviderAssessorPublico", "pr", "*"}}, {}, true},
    {"proAsten", {{"TOrvoNFSeProviderAsten202", "v2", "*"}}, {}, true},
    {"proBauhaus", {{"TOrvoNFSeProviderBauhaus", "pr", "*"}}, {}, true},
    {"proBetha", {{"TOrvoNFSeProviderBetha", "v1", "ve100"}, {"TOrvoNFSeProviderBetha202", "v2", "ve202"}}, {{"TOrvoNFSeProviderBethaAPIPropria", "pn", "*"}}, false},
    {"proBHISS", {{"TOrvoNFSeProviderBHISS", "v1", "*"}}, {}, true},
    {"proBWSistemas", {{"TOrvoNFSeProviderBWSistemas200", "v2", "*"}}, {}, true},
    {"proCenti", {{"TOrvoNFSeProviderCenti202", "v2", "*"}}, {}, true},
    {"proCIGA", {{"TOrvoNFSeProviderCIGA", "v1", "*"}}, {}, true},
    {"proCitta", {{"TOrvoNFSeProviderCitta203", "v2", "*"}}, {{"TOrvoNFSeProviderCittaAPIPropria", "pn", "*"}}, false},
    {"proConam", {{"TOrvoNFSeProviderConam", "pr", "*"}}, {}, true},
    {"proContass", {{"TOrvoNFSeProviderContass", "v1", "*"}}, {}, true},
    {"proCoplan", {{"TOrvoNFSeProviderCoplan201", "v2", "*"}}, {{"TOrvoNFSeProviderCoplanAPIPropria", "pn", "*"}}, false},
    {"proCTA", {{"TOrvoNFSeProviderCTA200", "pr", "*"}}, {}, true},
    {"proCTAConsult", {{"TOrvoNFSeProviderCTAConsult", "pr", "*"}}, {}, true},
    {"proDataSmart", {{"TOrvoNFSeProviderDataSmart202", "v2", "*"}}, {}, true},
    {"proDBSeller", {{"TOrvoNFSeProviderDBSeller", "v1", "ve100"}, {"TOrvoNFSeProviderDBSeller204", "v2", "ve204"}}, {{"TOrvoNFSeProviderDBSellerAPIPropria", "pn", "*"}}, false},
    {"proDeISS", {{"TOrvoNFSeProviderDeISS203", "v2", "*"}}, {}, true},
    {"proDesenvolve", {{"TOrvoNFSeProviderDesenvolve203", "v2", "*"}}, {}, true},
    {"proDigifred", {{"TOrvoNFSeProviderDigifred200", "v2", "*"}}, {{"TOrvoNFSeProviderDigifredAPIPropria", "pn", "*"}}, false},
    {"proDSF", {{"TOrvoNFSeProviderDSF", "v1", "ve100"}, {"TOrvoNFSeProviderDSF200", "v2", "ve200"}, {"TOrvoNFSeProviderDSF203", "v2", "ve203"}}, {}, true},
    {"proeGoverneISS", {{"TOrvoNFSeProvidereGoverneISS", "pr", "*"}}, {}, true},
    {"proeISS", {{"TOrvoNFSeProvidereISS", "pr", "*"}}, {}, true},
    {"proEL", {{"TOrvoNFSeProviderEL", "pr", "ve100"}, {"TOrvoNFSeProviderEL204", "v2", "ve204"}}, {{"TOrvoNFSeProviderELAPIPropria", "pn", "*"}}, false},
    {"proElmar", {{"TOrvoNFSeProviderElmar202", "v2", "*"}}, {}, true},
    {"proEloTech", {{"TOrvoNFSeProviderEloTech203", "v2", "*"}}, {}, true},
    {"proEquiplano", {{"TOrvoNFSeProviderEquiplano", "pr", "*"}}, {}, true},
    {"proeReceita", {{"TOrvoNFSeProvidereReceita202", "v2", "*"}}, {}, true},
    {"proEtherium", {{"TOrvoNFSeProviderEtherium203", "v2", "ve203"}, {"TOrvoNFSeProviderEtherium204", "v2", "ve204"}}, {}, true},
    {"proFacundo", {{"TOrvoNFSeProviderFacundo", "pr", "ve100"}, {"TOrvoNFSeProviderFacundo101", "pr", "ve101"}}, {}, true},
    {"proFGMaiss", {{"TOrvoNFSeProviderFGMaiss", "pr", "ve100"}, {"TOrvoNFSeProviderFGMaiss101", "pr", "ve101"}}, {}, true},
    {"profintelISS", {{"TOrvoNFSeProviderfintelISS200", "v2", "ve200"}, {"TOrvoNFSeProviderfintelISS202", "v2", "ve202"}, {"TOrvoNFSeProviderfintelISS204", "v2", "ve204"}}, {}, true},
    {"proFiorilli", {{"TOrvoNFSeProviderFiorilli200", "v2", "*"}}, {{"TOrvoNFSeProviderFiorilliAPIPropria", "pn", "ve100"}, {"TOrvoNFSeProviderFiorilliAPIPropria101", "pn", "ve101"}}, false},
    {"proFisco", {{"TOrvoNFSeProviderFisco203", "v2", "*"}}, {}, true},
    {"proFISSLex", {{"TOrvoNFSeProviderFISSLex", "v1", "*"}}, {}, true},
    {"proFuturize", {{"TOrvoNFSeProviderFuturize202", "v2", "*"}}, {}, true},
    {"proGeisWeb", {{"TOrvoNFSeProviderGeisWeb", "pr", "*"}}, {}, true},
    {"progeNFe", {{"TOrvoNFSeProvidergeNFe", "v1", "*"}}, {}, true},
    {"proGestaoISS", {{"TOrvoNFSeProviderGestaoISS202", "v2", "*"}}, {}, true},
    {"proGiap", {{"TOrvoNFSeProviderGiap", "pr", "ve100"}, {"TOrvoNFSeProviderGiap101", "v1", "ve101"}}, {}, true},
    {"proGinfes", {{"TOrvoNFSeProviderGinfes", "v1", "*"}}, {}, true},
    {"proGiss", {{"TOrvoNFSeProviderGiss204", "v2", "*"}}, {}, true},
    {"proGovBR", {{"TOrvoNFSeProviderGovBr", "v1", "*"}}, {}, true},
    {"proGovDigital", {{"TOrvoNFSeProviderGovDigital200", "v2", "ve200"}, {"TOrvoNFSeProviderGovDigital201", "v2", "ve201"}}, {}, true},
    {"proGoverna", {{"TOrvoNFSeProviderGoverna", "pr", "*"}}, {}, true},
    {"proHM2", {{"TOrvoNFSeProviderHM2203", "v2", "*"}}, {}, true},
    {"proHorus", {{"TOrvoNFSeProviderHorus", "v1", "*"}}, {}, true},
    {"proiiBrasil", {{"TOrvoNFSeProvideriiBrasil204", "v2", "*"}}, {}, true},
    {"proInfisc", {{"TOrvoNFSeProviderInfisc", "pr", "ve100"}, {"TOrvoNFSeProviderInfisc101", "pr", "ve101"}, {"TOrvoNFSeProviderInfisc201", "v2", "ve201"}, {"TOrvoNFSeProviderInfisc203", "v2", "ve203"}}, {{"TOrvoNFSeProviderInfiscAPIPropria", "pn", "*"}}, false},
    {"proIntertec", {{"TOrvoNFSeProviderIntertec", "pr", "*"}}, {}, true},
    {"proIPM", {{"TOrvoNFSeProviderIPM", "pr", "ve100"}, {"TOrvoNFSeProviderIPM101", "pr", "ve101"}, {"TOrvoNFSeProviderIPM204", "v2", "ve204"}}, {}, true},
    {"proIsaneto", {{"TOrvoNFSeProviderIsaneto203", "v2", "*"}}, {}, true},
    {"proISSBarueri", {{"TOrvoNFSeProviderISSBarueri", "pr", "*"}}, {}, true},
    {"proISSCamacari", {{"TOrvoNFSeProviderISSCamacari201", "v2", "*"}}, {}, true},
    {"proISSCambe", {{"TOrvoNFSeProviderISSCambe", "pr", "*"}}, {}, true},
    {"proISSCampinas", {{"TOrvoNFSeProviderISSCampinas", "pr", "ve100"}, {"TOrvoNFSeProviderISSCampinas203", "v2", "ve203"}}, {}, true},
    {"proISSCuritiba", {{"TOrvoNFSeProviderISSCuritiba", "v1", "*"}}, {}, true},
    {"proISSDigital", {{"TOrvoNFSeProviderISSDigital200", "v2", "*"}}, {{"TOrvoNFSeProviderISSDigitalAPIPropria", "pn", "*"}}, false},
    {"proISSDSF", {{"TOrvoNFSeProviderISSDSF", "pr", "ve100"}, {"TOrvoNFSeProviderISSDSF203", "v2", "ve203"}}, {}, true},
    {"proISSe", {{"TOrvoNFSeProviderISSe201", "v2", "*"}}, {}, true},
    {"proISSFortaleza", {{"TOrvoNFSeProviderISSFortaleza", "v1", "*"}}, {}, true},
    {"proISSGoiania", {{"TOrvoNFSeProviderISSGoiania200", "v2", "*"}}, {}, true},
    {"proISSIntel", {{"TOrvoNFSeProviderISSIntel", "v1", "*"}}, {}, true},
    {"proISSJoinville", {{"TOrvoNFSeProviderISSJoinville204", "v2", "*"}}, {}, true},
    {"proISSLegal", {{"TOrvoNFSeProviderISSLegal203", "v2", "*"}}, {}, true},
    {"proISSLencois", {{"TOrvoNFSeProviderISSLencois", "pr", "*"}}, {}, true},
    {"proISSMap", {{"TOrvoNFSeProviderISSMap", "pr", "*"}}, {}, true},
    {"proISSNatal", {{"TOrvoNFSeProviderISSNatal", "v1", "*"}}, {}, true},
    {"proISSNet", {{"TOrvoNFSeProviderISSNet", "v1", "ve100"}, {"TOrvoNFSeProviderISSNet204", "v2", "ve204"}}, {{"TOrvoNFSeProviderISSNetAPIPropria", "pn", "*"}}, false},
    {"proISSPortoVelho", {{"TOrvoNFSeProviderISSPortoVelho200", "v2", "*"}}, {}, true},
    {"proISSRecife", {{"TOrvoNFSeProviderISSRecife", "v1", "*"}}, {}, true},
    {"proISSRio", {{"TOrvoNFSeProviderISSRio", "v1", "*"}}, {}, true},
    {"proISSSalvador", {{"TOrvoNFSeProviderISSSalvador", "v1", "*"}}, {}, true},
    {"proISSSaoPaulo", {{"TOrvoNFSeProviderISSSaoPaulo", "pr", "*"}}, {}, true},
    {"proISSSJP", {{"TOrvoNFSeProviderISSSJP", "v1", "*"}}, {}, true},
    {"proISSVitoria", {{"TOrvoNFSeProviderISSVitoria200", "v2", "*"}}, {}, true},
    {"proKalana", {{"TOrvoNFSeProviderKalana", "v1", "*"}}, {}, true},
    {"proLexsom", {{"TOrvoNFSeProviderLexsom", "v1", "*"}}, {}, true},
    {"proLibre", {{"TOrvoNFSeProviderLibre204", "v2", "*"}}, {}, true},
    {"proLink3", {{"TOrvoNFSeProviderLink3200", "v2", "*"}}, {}, true},
    {"proMegaSoft", {{"TOrvoNFSeProviderMegaSoft200", "v2", "*"}}, {}, true},
    {"proMetropolisWeb", {{"TOrvoNFSeProviderMetropolisWeb", "v1", "*"}}, {}, true},
    {"proMitra", {{"TOrvoNFSeProviderMitra200", "v2", "*"}}, {}, true},
    {"proModernizacaoPublica", {{"TOrvoNFSeProviderModernizacaoPublica202", "v2", "*"}}, {{"TOrvoNFSeProviderModernizacaoPublicaAPIPropria", "pn", "*"}}, false},
    {"proNEAInformatica", {{"TOrvoNFSeProviderNEAInformatica200", "v2", "*"}}, {}, true},
    {"proNFEletronica", {{"TOrvoNFSeProviderNFEletronica", "v1", "*"}}, {}, true},
    {"proNFSeBrasil", {{"TOrvoNFSeProviderNFSeBrasil", "v1", "*"}}, {}, true},
    {"proNotaInteligente", {{"TOrvoNFSeProviderNotaInteligente200", "v2", "*"}}, {}, true},
    {"proPrescon", {{"TOrvoNFSeProviderPrescon", "pr", "*"}}, {}, true},
    {"proPriMax", {{"TOrvoNFSeProviderPriMax", "pr", "ve100"}, {"TOrvoNFSeProviderPriMax101", "pr", "ve101"}}, {}, true},
    {"proProdata", {{"TOrvoNFSeProviderProdata201", "v2", "*"}}, {}, true},
    {"proPRODAUB", {{"TOrvoNFSeProviderPRODAUB204", "v2", "*"}}, {}, true},
    {"proPronim", {{"TOrvoNFSeProviderPronim", "v1", "ve100"}, {"TOrvoNFSeProviderPronim202", "v2", "ve202"}, {"TOrvoNFSeProviderPronim203", "v2", "ve203"}}, {{"TOrvoNFSeProviderPronimAPIPropria", "pn", "*"}}, false},
    {"proPublica", {{"TOrvoNFSeProviderPublica", "v1", "*"}}, {}, true},
    {"proPublicSoft", {{"TOrvoNFSeProviderPublicSoft203", "v2", "*"}}, {}, true},
    {"proRLZ", {{"TOrvoNFSeProviderRLZ", "pr", "ve100"}, {"TOrvoNFSeProviderRLZ203", "v2", "ve203"}}, {{"TOrvoNFSeProviderRLZAPIPropria", "pn", "*"}}, false},
    {"proSam", {{"TOrvoNFSeProviderSam", "pr", "ve100"}, {"TOrvoNFSeProviderSam101", "pr", "ve101"}}, {}, true},
    {"proSaatri", {{"TOrvoNFSeProviderSaatri201", "v2", "ve201"}, {"TOrvoNFSeProviderSaatri203", "v2", "ve203"}}, {}, true},
    {"proSafeWeb", {{"TOrvoNFSeProviderSafeWeb200", "v2", "*"}}, {}, true},
    {"proSH3", {{"TOrvoNFSeProviderSH3200", "v2", "*"}}, {}, true},
    {"proSiam", {{"TOrvoNFSeProviderSiam200", "v2", "*"}}, {}, true},
    {"proSiapNet", {{"TOrvoNFSeProviderSiapNet200", "v2", "*"}}, {}, true},
    {"proSiappa", {{"TOrvoNFSeProviderSiappa", "pr", "*"}}, {}, true},
    {"proSiapSistemas", {{"TOrvoNFSeProviderSiapSistemas203", "v2", "*"}}, {}, true},
    {"proSiat", {{"TOrvoNFSeProviderSiat", "pr", "*"}}, {}, true},
    {"proSigCorp", {{"TOrvoNFSeProviderSigCorp203", "v2", "ve203"}, {"TOrvoNFSeProviderSigCorp204", "v2", "ve204"}}, {}, true},
    {"proSigep", {{"TOrvoNFSeProviderSigep200", "v2", "*"}}, {}, true},
    {"proSigISS", {{"TOrvoNFSeProviderSigISS", "pr", "ve100"}, {"TOrvoNFSeProviderSigISS101", "pr", "ve101"}, {"TOrvoNFSeProviderSigISS103", "pr", "ve103"}}, {}, true},
    {"proSigISSWeb", {{"TOrvoNFSeProviderSigISSWeb", "pr", "*"}}, {}, true},
    {"proSilTecnologia", {{"TOrvoNFSeProviderSilTecnologia", "v1", "ve100"}, {"TOrvoNFSeProviderSilTecnologia203", "v2", "ve203"}}, {{"TOrvoNFSeProviderSilTecnologiaAPIPropria", "pn", "*"}}, false},
    {"proSimple", {{"TOrvoNFSeProviderSimple", "pr", "*"}}, {}, true},
    {"proSimplISS", {{"TOrvoNFSeProviderSimplISS", "v1", "ve100"}, {"TOrvoNFSeProviderSimplISS203", "v2", "ve203"}}, {{"TOrvoNFSeProviderSimplISSAPIPropria", "pn", "*"}}, false},
    {"proSintese", {{"TOrvoNFSeProviderSintese204", "v2", "*"}}, {}, true},
    {"proSisPMJP", {{"TOrvoNFSeProviderSisPMJP202", "v2", "*"}}, {}, true},
    {"proSistemas4R", {{"TOrvoNFSeProvider4R200", "v2", "*"}}, {}, true},
    {"proSmarAPD", {{"TOrvoNFSeProviderSmarAPD", "pr", "ve100"}, {"TOrvoNFSeProviderSmarAPD203", "v2", "ve203"}, {"TOrvoNFSeProviderSmarAPD204", "v2", "ve204"}}, {}, true},
    {"proSmart4", {{"TOrvoNFSeProviderSmart4", "pr", "*"}}, {}, true},
    {"proSoftPlan", {{"TOrvoNFSeProviderSoftPlan", "pr", "*"}}, {}, true},
    {"proSpeedGov", {{"TOrvoNFSeProviderSpeedGov", "v1", "*"}}, {{"TOrvoNFSeProviderSpeedGovAPIPropria", "pn", "*"}}, false},
    {"proSSInformatica", {{"TOrvoNFSeProviderSSInformatica203", "v2", "*"}}, {}, true},
    {"proSudoeste", {{"TOrvoNFSeProviderSudoeste202", "v2", "ve202"}, {"TOrvoNFSeProviderSudoeste302", "v2", "ve302"}}, {}, true},
    {"proSysISS", {{"TOrvoNFSeProviderSysISS202", "v2", "*"}}, {}, true},
    {"proSystemPro", {{"TOrvoNFSeProviderSystemPro201", "v2", "*"}}, {}, true},
    {"proTcheInfo", {{"TOrvoNFSeProviderTcheInfo204", "v2", "*"}}, {}, true},
    {"proTecnos", {{"TOrvoNFSeProviderTecnos201", "v2", "*"}}, {}, true},
    {"proThema", {{"TOrvoNFSeProviderThema", "v1", "*"}}, {}, true},
    {"proTinus", {{"TOrvoNFSeProviderTinus", "v1", "ve100"}, {"TOrvoNFSeProviderTinus", "v1", "ve101"}, {"TOrvoNFSeProviderTinus102", "v1", "ve102"}, {"TOrvoNFSeProviderTinus203", "v2", "ve203"}}, {}, true},
    {"proTiplan", {{"TOrvoNFSeProviderTiplan", "v1", "ve100"}, {"TOrvoNFSeProviderTiplan203", "v2", "ve203"}}, {{"TOrvoNFSeProviderTiplanAPIPropria", "pn", "*"}}, false},
    {"proTributus", {{"TOrvoNFSeProviderTributus204", "v2", "*"}}, {}, true},
    {"proVersaTecnologia", {{"TOrvoNFSeProviderVersaTecnologia200", "v2", "ve200"}, {"TOrvoNFSeProviderVersaTecnologia201", "v2", "ve201"}, {"TOrvoNFSeProviderVersaTecnologia202", "v2", "ve202"}, {"TOrvoNFSeProviderVersaTecnologia204", "v2", "ve204"}}, {}, true},
    {"proVirtual", {{"TOrvoNFSeProviderVirtual202", "v2", "*"}}, {}, true},
    {"proWebFisco", {{"TOrvoNFSeProviderWebFisco", "pr", "ve100"}, {"TOrvoNFSeProviderWebFisco101", "pr", "ve101"}}, {}, true},
    {"proWebISS", {{"TOrvoNFSeProviderWebISS", "v1", "ve100"}, {"TOrvoNFSeProviderWebISS202", "v2", "ve202"}}, {}, true},
    {"proXTRTecnologia", {{"TOrvoNFSeProviderXTRTecnologia", "pr", "*"}}, {}, true},
  };
  return provedores;
}

constexpr const char* kVersoes[] = {"ve100", "ve101", "ve102", "ve103", "ve200",
                                    "ve201", "ve202", "ve203", "ve204", "ve302"};

std::string Esperada(const std::vector<Classe>& classes, const std::string& versao) {
  for (const Classe& c : classes)
    if (std::string(c.versao) == "*" || versao == c.versao) return c.nome;
  return {};
}

TEST(GerenciadorDeProvedores, EveryCombinationGivesItsClassOrNone) {
  ASSERT_EQ(Provedores().size(), 142u);
  int combinacoes = 0;
  for (size_t i = 0; i < Provedores().size(); ++i) {
    const Provedor& p = Provedores()[i];
    const auto provedor = static_cast<TnfseProvedor>(i + 1);
    ASSERT_EQ("pro" + NomeDoProvedor(provedor), p.nome) << "the rows follow the enumeration";
    for (int v = 0; v < 10; ++v) {
      const auto versao = static_cast<TVersaoNFSe>(v);
      for (bool api : {false, true}) {
        ++combinacoes;
        const std::string esperada = Esperada(api && !p.apiIgnorada ? p.comAPI : p.semAPI, kVersoes[v]);
        EXPECT_EQ(NomeClasseProvedorNFSe(provedor, versao, api), esperada)
            << p.nome << " " << kVersoes[v] << (api ? " APIPropria" : "");
      }
    }
  }
  EXPECT_EQ(combinacoes, 2840);
}

TEST(GerenciadorDeProvedores, TheClassesAndTheirFamilies) {
  std::map<std::string, std::string> familias;
  for (const Provedor& p : Provedores())
    for (const auto* lista : {&p.semAPI, &p.comAPI})
      for (const Classe& c : *lista) familias[c.nome] = c.familia;
  EXPECT_EQ(familias.size(), 206u);
  std::map<std::string, int> porFamilia;
  for (const auto& [nome, familia] : familias) ++porFamilia[familia];
  EXPECT_EQ(porFamilia, (std::map<std::string, int>{{"v1", 38}, {"v2", 99}, {"pr", 49}, {"pn", 20}}));

  // Every class the manager can name is one of them.
  std::set<std::string> nomeadas;
  for (int p = 0; p <= 142; ++p)
    for (int v = 0; v < 10; ++v)
      for (bool api : {false, true}) {
        const std::string nome =
            NomeClasseProvedorNFSe(static_cast<TnfseProvedor>(p), static_cast<TVersaoNFSe>(v), api);
        if (!nome.empty()) nomeadas.insert(nome);
      }
  EXPECT_EQ(nomeadas.size(), familias.size());
}

TEST(GerenciadorDeProvedores, RowsThatChooseByTheSwitchOrTheVersion) {
  using P = TnfseProvedor;
  using V = TVersaoNFSe;
  struct {
    P provedor;
    V versao;
    bool api;
    const char* classe;
  } const casos[] = {
      {P::proBetha, V::ve202, true, "TOrvoNFSeProviderBethaAPIPropria"},  // the switch before the version
      {P::proBetha, V::ve100, false, "TOrvoNFSeProviderBetha"},
      {P::proBetha, V::ve202, false, "TOrvoNFSeProviderBetha202"},
      {P::proBetha, V::ve203, false, ""},
      {P::proAbaco, V::ve203, false, ""},
      {P::proAbaco, V::ve204, false, "TOrvoNFSeProviderAbaco204"},
      {P::proAbaco, V::ve204, true, "TOrvoNFSeProviderAbaco204"},  // the switch is ignored
      {P::proAdm, V::ve100, false, "TOrvoNFSeProviderAdm201"},     // one class for every version
      {P::proTinus, V::ve101, false, "TOrvoNFSeProviderTinus"},
      {P::proGiap, V::ve101, false, "TOrvoNFSeProviderGiap101"},
      {P::proGovBR, V::ve204, false, "TOrvoNFSeProviderGovBr"},
      {P::proSistemas4R, V::ve100, true, "TOrvoNFSeProvider4R200"},
      {P::proFiorilli, V::ve101, true, "TOrvoNFSeProviderFiorilliAPIPropria101"},
      {P::proFiorilli, V::ve200, true, ""},
      {P::proFiorilli, V::ve200, false, "TOrvoNFSeProviderFiorilli200"},
      {P::proSudoeste, V::ve302, false, "TOrvoNFSeProviderSudoeste302"},
      {P::proNenhum, V::ve100, false, ""},
      {P::proNenhum, V::ve204, true, ""},
      {static_cast<P>(143), V::ve100, false, ""},  // outside the enumeration
      {P::proAdm, static_cast<V>(10), false, "TOrvoNFSeProviderAdm201"},
      {P::proBetha, static_cast<V>(10), false, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(NomeClasseProvedorNFSe(c.provedor, c.versao, c.api), c.classe)
        << static_cast<int>(c.provedor) << " " << static_cast<int>(c.versao) << " " << c.api;
}

// A provider class the tests register under a class name of the mapping.
class ProvedorRegistrado : public teste::TProvedorDeTeste {
 public:
  using teste::TProvedorDeTeste::TProvedorDeTeste;
};

TEST(GerenciadorDeProvedores, TheRegisteredClassIsMadeAnewForEachCall) {
  RegistroProvedoresNFSe().RegistrarSeAusente("TOrvoNFSeProviderSudoeste302", [](TOrvoNFSeX& dono) {
    return TOrvoNFSeXProvider::Criar<ProvedorRegistrado>(&dono);
  });
  TOrvoNFSeX nfse;
  nfse.SetProvedor(TnfseProvedor::proSudoeste, TVersaoNFSe::ve302);
  ASSERT_TRUE(nfse.Provider());
  const auto primeiro = TOrvoNFSeXProviderManager::GetProvider(nfse);
  const auto segundo = TOrvoNFSeXProviderManager::GetProvider(nfse);
  ASSERT_TRUE(primeiro && segundo);
  EXPECT_NE(primeiro, segundo);
  EXPECT_NE(primeiro, nfse.Provider());

  // A combination without a class gives none, and the component then has none.
  nfse.SetProvedor(TnfseProvedor::proSudoeste, TVersaoNFSe::ve100);
  EXPECT_FALSE(TOrvoNFSeXProviderManager::GetProvider(nfse));
  EXPECT_FALSE(nfse.Provider());
}

TEST(GerenciadorDeProvedores, AClassNotRegisteredGivesNoProvider) {
  TOrvoNFSeX nfse;
  for (int p = 1; p <= 142; ++p) {
    const auto provedor = static_cast<TnfseProvedor>(p);
    const std::string classe = NomeClasseProvedorNFSe(provedor, TVersaoNFSe::ve100, false);
    if (classe.empty() || RegistroProvedoresNFSe().Contem(classe)) continue;
    nfse.Configuracoes().Geral().Provedor = provedor;
    EXPECT_FALSE(TOrvoNFSeXProviderManager::GetProvider(nfse)) << classe;
  }
}

// The provider, version and own-API switch the manager gives the class for (the first one in
// enumeration order); nothing for a name the mapping does not know.
struct Combinacao {
  TnfseProvedor provedor;
  TVersaoNFSe versao;
  bool api;
};
std::optional<Combinacao> CombinacaoDaClasse(const std::string& classe) {
  for (int p = 1; p <= 142; ++p)
    for (int v = 0; v < 10; ++v)
      for (bool api : {false, true}) {
        const Combinacao c{static_cast<TnfseProvedor>(p), static_cast<TVersaoNFSe>(v), api};
        if (NomeClasseProvedorNFSe(c.provedor, c.versao, c.api) == classe) return c;
      }
  return std::nullopt;
}

// The provider-versions the program serves, from the mapping itself: each row's class is the one
// the manager gives for its combination, no combination twice, every registered class reached;
// a class serving every version takes the layout its name ends with.
TEST(GerenciadorDeProvedores, TheProviderVersionsComeFromTheMapping) {
  const std::vector<TProvedorVersaoNFSe> linhas = CombinacoesRegistradasNFSe();
  std::set<std::string> classes, combinacoes;
  for (const TProvedorVersaoNFSe& l : linhas) {
    EXPECT_EQ(NomeClasseProvedorNFSe(l.Provedor, l.Versao, l.APIPropria), l.Classe) << l.Classe;
    EXPECT_TRUE(combinacoes.insert(NomeDoProvedor(l.Provedor) + VersaoNFSeParaStr(l.Versao) + (l.APIPropria ? "api" : ""))
                    .second)
        << l.Classe;
    classes.insert(l.Classe);
  }
  for (const std::string& nome : RegistroProvedoresNFSe().Nomes()) {
    if (CombinacaoDaClasse(nome).has_value()) {
      EXPECT_TRUE(classes.count(nome)) << nome;
    }
  }
  const auto versao = [&](TnfseProvedor p, bool api) {
    std::vector<std::string> v;
    for (const TProvedorVersaoNFSe& l : linhas)
      if (l.Provedor == p && l.APIPropria == api) v.push_back(VersaoNFSeParaStr(l.Versao));
    return v;
  };
  EXPECT_EQ(versao(TnfseProvedor::proAdm, false), std::vector<std::string>{"2.01"});
  EXPECT_EQ(versao(TnfseProvedor::proGinfes, false), std::vector<std::string>{"1.00"});
  EXPECT_EQ(versao(TnfseProvedor::proGiss, false), std::vector<std::string>{"2.04"});
  EXPECT_EQ(versao(TnfseProvedor::proIPM, false), (std::vector<std::string>{"1.00", "1.01", "2.04"}));
}

// Every provider class the system registers: its name is one the manager gives for some
// combination (a misspelt name would leave the class unreachable), and the component reaches it
// through that combination, a new object each time.
class ProvedorNFSe : public orvo::testing::TesteDeDriver {};

TEST_P(ProvedorNFSe, IsReachedThroughItsProviderVersionAndSwitch) {
  const std::string classe = GetParam();
  const auto c = CombinacaoDaClasse(classe);
  ASSERT_TRUE(c) << classe << " is no class of the provider mapping";
  TOrvoNFSeX nfse;
  rtl::TMemIniFile ini;
  ini.WriteBool("NFSe", "APIPropria", c->api);
  nfse.Configuracoes().Geral().LerIni(ini);
  nfse.Configuracoes().Geral().Provedor = c->provedor;
  nfse.SetProvedor(c->provedor, c->versao);
  ASSERT_TRUE(nfse.Provider()) << classe;
  const auto outro = TOrvoNFSeXProviderManager::GetProvider(nfse);
  EXPECT_TRUE(outro && outro != nfse.Provider()) << classe;
}

// What a class reports when the municipality gives no address for its send: the missing-URL text
// of the environment, and for the classes that raise a text of their own, that text.
std::string TextoSemURL(const std::string& classe, dfe::TOrvoTipoAmbiente ambiente) {
  if (classe == "TOrvoNFSeProviderISSBarueri") return "ERR_SEM_URL";
  return ambiente == dfe::TOrvoTipoAmbiente::taProducao ? kSemURLProducao : kSemURLHomologacao;
}

// A municipality whose table gives every address but the send's (and the logins and tokens a send
// begins with): the emission reports exactly one "X999" with the text of the environment, and
// nothing reaches the city, neither the send nor any other operation in its place.
TEST_P(ProvedorNFSe, WithoutTheAddressOfItsSendReportsX999AndSendsNothing) {
  const std::string classe = GetParam();
  const auto c = CombinacaoDaClasse(classe);
  ASSERT_TRUE(c) << classe << " is no class of the provider mapping";
  static const char* const kOutrasOperacoes[] = {
      "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe", "ConsultarLinkNFSe",
      "CancelarNFSe", "SubstituirNFSe", "FecharSessao", "EnviarEvento", "ConsultarEvento", "ConsultarDFe",
      "ConsultarParam", "ObterDANFSE", "ConsultarNFSePorChave", "ConsultarNFSePorFaixa",
      "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado", "ConsultarSeqRps"};
  for (const auto ambiente : {dfe::TOrvoTipoAmbiente::taHomologacao, dfe::TOrvoTipoAmbiente::taProducao}) {
    SCOPED_TRACE(ambiente == dfe::TOrvoTipoAmbiente::taProducao ? "production" : "homologation");
    orvo::testing::TempDir pasta;
    teste::PrefeituraDeTeste cidade;
    TOrvoNFSeX nfse;
    rtl::TMemIniFile ini;
    ini.WriteBool("NFSe", "APIPropria", c->api);
    nfse.Configuracoes().Geral().LerIni(ini);
    teste::TabelaMunicipal t;
    t.provedor = NomeDoProvedor(c->provedor);
    t.versao = VersaoNFSeParaStr(c->versao);
    // The table gives an own-API class its flag, as the built-in table's provider sections do.
    if (c->api) t.extras["Params"] = "APIPropria:";
    for (const char* op : kOutrasOperacoes) {
      t.producao[op] = cidade.Url(std::string("/") + op);
      t.homologacao[op] = cidade.Url(std::string("/") + op);
    }
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    teste::PrepararComponenteDaCidade(nfse, pasta.path(), t, ambiente);
    ASSERT_TRUE(nfse.Provider()) << classe;
    nfse.Provider()->ConfigSchemas().Validar = false;
    // Whatever credentials a provider's send checks for, so the send gets as far as its address.
    auto& emitente = nfse.Configuracoes().Geral().Emitente;
    emitente.RazSocial = "Empresa de Teste";
    emitente.WSUser = "usuario";
    emitente.WSSenha = "s3nha";
    emitente.WSFraseSecr = "frase";
    emitente.WSChaveAcesso = "chave-de-acesso";
    emitente.WSChaveAutoriz = "chave-de-autorizacao";
    nfse.Configuracoes().Geral().CNPJPrefeitura = "46395000000139";
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    n.IdentificacaoRps.Numero = "1";
    n.IdentificacaoRps.Serie = "1";
    n.Servico.ItemListaServico = "01.07";
    n.Servico.Valores.ValorServicos = 100;
    n.DataEmissao = n.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
    // The municipalities of the parties (a layout may write them as numbers it converts strictly).
    n.Prestador.Endereco.CodigoMunicipio = n.Tomador.Endereco.CodigoMunicipio = t.codigoIBGE;
    // A layout whose batch holds at least N RPS gets N of them.
    for (int i = 1; i < nfse.Provider()->ConfigGeral().NumMinRpsEnviar; ++i) {
      TNFSe& outra = nfse.NotasFiscais().New()->NFSe();
      outra.IdentificacaoRps.Numero = std::to_string(i + 1);
      outra.IdentificacaoRps.Serie = "1";
      outra.Servico.ItemListaServico = "01.07";
      outra.Servico.Valores.ValorServicos = 100;
      outra.DataEmissao = outra.DataEmissaoRps = n.DataEmissao;
      outra.Prestador.Endereco.CodigoMunicipio = outra.Tomador.Endereco.CodigoMunicipio = t.codigoIBGE;
    }
    nfse.Emitir("7", TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(teste::ErrosDaResposta(nfse.WebService().Emite()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"X999", std::string("Erro de Conexão: ") + TextoSemURL(classe, ambiente)}}))
        << classe;
    EXPECT_TRUE(cidade.NadaRecebido()) << classe;
  }
}

ORVO_TESTAR_CADA_DRIVER(ProvedorNFSe, RegistrarProvedoresNFSe, RegistroProvedoresNFSe());
// The suite has no case while no provider class is registered.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProvedorNFSe);

}  // namespace
}  // namespace orvo::nfse
