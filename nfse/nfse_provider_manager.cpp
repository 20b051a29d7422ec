// nfse/nfse_provider_manager.cpp — the provider classes of every provider, by version and
// own-API switch, and the factory look-up.
#include "nfse/nfse_provider_manager.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>
#include <string_view>

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// One row per provider, in enumeration order. Each column is either one class name (the class
// for every version) or "veNNN:<class>" pairs separated by blanks (a version not named has no
// class). An empty own-API column means the switch is ignored: the first column serves.
struct LinhaProvedor {
  TnfseProvedor provedor;
  std::string_view semAPIPropria;
  std::string_view comAPIPropria;
};

constexpr LinhaProvedor kClasses[] = {
    {TnfseProvedor::proPadraoNacional, "TOrvoNFSeProviderPadraoNacional", ""},
    {TnfseProvedor::proAbaco, "ve100:TOrvoNFSeProviderAbaco ve101:TOrvoNFSeProviderAbaco101 ve204:TOrvoNFSeProviderAbaco204", ""},
    {TnfseProvedor::proABase, "TOrvoNFSeProviderABase201", "TOrvoNFSeProviderABaseAPIPropria"},
    {TnfseProvedor::proActcon, "ve201:TOrvoNFSeProviderActcon201 ve202:TOrvoNFSeProviderActcon202", ""},
    {TnfseProvedor::proAdm, "TOrvoNFSeProviderAdm201", ""},
    {TnfseProvedor::proADPM, "TOrvoNFSeProviderADPM203", ""},
    {TnfseProvedor::proAEG, "TOrvoNFSeProviderAEG202", ""},
    {TnfseProvedor::proAgili, "TOrvoNFSeProviderAgili", ""},
    {TnfseProvedor::proAspec, "TOrvoNFSeProviderAspec", ""},
    {TnfseProvedor::proAssessorPublico, "TOrvoNFSeProviderAssessorPublico", ""},
    {TnfseProvedor::proAsten, "TOrvoNFSeProviderAsten202", ""},
    {TnfseProvedor::proBauhaus, "TOrvoNFSeProviderBauhaus", ""},
    {TnfseProvedor::proBetha, "ve100:TOrvoNFSeProviderBetha ve202:TOrvoNFSeProviderBetha202", "TOrvoNFSeProviderBethaAPIPropria"},
    {TnfseProvedor::proBHISS, "TOrvoNFSeProviderBHISS", ""},
    {TnfseProvedor::proBWSistemas, "TOrvoNFSeProviderBWSistemas200", ""},
    {TnfseProvedor::proCenti, "TOrvoNFSeProviderCenti202", ""},
    {TnfseProvedor::proCIGA, "TOrvoNFSeProviderCIGA", ""},
    {TnfseProvedor::proCitta, "TOrvoNFSeProviderCitta203", "TOrvoNFSeProviderCittaAPIPropria"},
    {TnfseProvedor::proConam, "TOrvoNFSeProviderConam", ""},
    {TnfseProvedor::proContass, "TOrvoNFSeProviderContass", ""},
    {TnfseProvedor::proCoplan, "TOrvoNFSeProviderCoplan201", "TOrvoNFSeProviderCoplanAPIPropria"},
    {TnfseProvedor::proCTA, "TOrvoNFSeProviderCTA200", ""},
    {TnfseProvedor::proCTAConsult, "TOrvoNFSeProviderCTAConsult", ""},
    {TnfseProvedor::proDataSmart, "TOrvoNFSeProviderDataSmart202", ""},
    {TnfseProvedor::proDBSeller, "ve100:TOrvoNFSeProviderDBSeller ve204:TOrvoNFSeProviderDBSeller204", "TOrvoNFSeProviderDBSellerAPIPropria"},
    {TnfseProvedor::proDeISS, "TOrvoNFSeProviderDeISS203", ""},
    {TnfseProvedor::proDesenvolve, "TOrvoNFSeProviderDesenvolve203", ""},
    {TnfseProvedor::proDigifred, "TOrvoNFSeProviderDigifred200", "TOrvoNFSeProviderDigifredAPIPropria"},
    {TnfseProvedor::proDSF, "ve100:TOrvoNFSeProviderDSF ve200:TOrvoNFSeProviderDSF200 ve203:TOrvoNFSeProviderDSF203", ""},
    {TnfseProvedor::proeGoverneISS, "TOrvoNFSeProvidereGoverneISS", ""},
    {TnfseProvedor::proeISS, "TOrvoNFSeProvidereISS", ""},
    {TnfseProvedor::proEL, "ve100:TOrvoNFSeProviderEL ve204:TOrvoNFSeProviderEL204", "TOrvoNFSeProviderELAPIPropria"},
    {TnfseProvedor::proElmar, "TOrvoNFSeProviderElmar202", ""},
    {TnfseProvedor::proEloTech, "TOrvoNFSeProviderEloTech203", ""},
    {TnfseProvedor::proEquiplano, "TOrvoNFSeProviderEquiplano", ""},
    {TnfseProvedor::proeReceita, "TOrvoNFSeProvidereReceita202", ""},
    {TnfseProvedor::proEtherium, "ve203:TOrvoNFSeProviderEtherium203 ve204:TOrvoNFSeProviderEtherium204", ""},
    {TnfseProvedor::proFacundo, "ve100:TOrvoNFSeProviderFacundo ve101:TOrvoNFSeProviderFacundo101", ""},
    {TnfseProvedor::proFGMaiss, "ve100:TOrvoNFSeProviderFGMaiss ve101:TOrvoNFSeProviderFGMaiss101", ""},
    {TnfseProvedor::profintelISS, "ve200:TOrvoNFSeProviderfintelISS200 ve202:TOrvoNFSeProviderfintelISS202 ve204:TOrvoNFSeProviderfintelISS204", ""},
    {TnfseProvedor::proFiorilli, "TOrvoNFSeProviderFiorilli200", "ve100:TOrvoNFSeProviderFiorilliAPIPropria ve101:TOrvoNFSeProviderFiorilliAPIPropria101"},
    {TnfseProvedor::proFisco, "TOrvoNFSeProviderFisco203", ""},
    {TnfseProvedor::proFISSLex, "TOrvoNFSeProviderFISSLex", ""},
    {TnfseProvedor::proFuturize, "TOrvoNFSeProviderFuturize202", ""},
    {TnfseProvedor::proGeisWeb, "TOrvoNFSeProviderGeisWeb", ""},
    {TnfseProvedor::progeNFe, "TOrvoNFSeProvidergeNFe", ""},
    {TnfseProvedor::proGestaoISS, "TOrvoNFSeProviderGestaoISS202", ""},
    {TnfseProvedor::proGiap, "ve100:TOrvoNFSeProviderGiap ve101:TOrvoNFSeProviderGiap101", ""},
    {TnfseProvedor::proGinfes, "TOrvoNFSeProviderGinfes", ""},
    {TnfseProvedor::proGiss, "TOrvoNFSeProviderGiss204", ""},
    {TnfseProvedor::proGovBR, "TOrvoNFSeProviderGovBr", ""},
    {TnfseProvedor::proGovDigital, "ve200:TOrvoNFSeProviderGovDigital200 ve201:TOrvoNFSeProviderGovDigital201", ""},
    {TnfseProvedor::proGoverna, "TOrvoNFSeProviderGoverna", ""},
    {TnfseProvedor::proHM2, "TOrvoNFSeProviderHM2203", ""},
    {TnfseProvedor::proHorus, "TOrvoNFSeProviderHorus", ""},
    {TnfseProvedor::proiiBrasil, "TOrvoNFSeProvideriiBrasil204", ""},
    {TnfseProvedor::proInfisc, "ve100:TOrvoNFSeProviderInfisc ve101:TOrvoNFSeProviderInfisc101 ve201:TOrvoNFSeProviderInfisc201 ve203:TOrvoNFSeProviderInfisc203", "TOrvoNFSeProviderInfiscAPIPropria"},
    {TnfseProvedor::proIntertec, "TOrvoNFSeProviderIntertec", ""},
    {TnfseProvedor::proIPM, "ve100:TOrvoNFSeProviderIPM ve101:TOrvoNFSeProviderIPM101 ve204:TOrvoNFSeProviderIPM204", ""},
    {TnfseProvedor::proIsaneto, "TOrvoNFSeProviderIsaneto203", ""},
    {TnfseProvedor::proISSBarueri, "TOrvoNFSeProviderISSBarueri", ""},
    {TnfseProvedor::proISSCamacari, "TOrvoNFSeProviderISSCamacari201", ""},
    {TnfseProvedor::proISSCambe, "TOrvoNFSeProviderISSCambe", ""},
    {TnfseProvedor::proISSCampinas, "ve100:TOrvoNFSeProviderISSCampinas ve203:TOrvoNFSeProviderISSCampinas203", ""},
    {TnfseProvedor::proISSCuritiba, "TOrvoNFSeProviderISSCuritiba", ""},
    {TnfseProvedor::proISSDigital, "TOrvoNFSeProviderISSDigital200", "TOrvoNFSeProviderISSDigitalAPIPropria"},
    {TnfseProvedor::proISSDSF, "ve100:TOrvoNFSeProviderISSDSF ve203:TOrvoNFSeProviderISSDSF203", ""},
    {TnfseProvedor::proISSe, "TOrvoNFSeProviderISSe201", ""},
    {TnfseProvedor::proISSFortaleza, "TOrvoNFSeProviderISSFortaleza", ""},
    {TnfseProvedor::proISSGoiania, "TOrvoNFSeProviderISSGoiania200", ""},
    {TnfseProvedor::proISSIntel, "TOrvoNFSeProviderISSIntel", ""},
    {TnfseProvedor::proISSJoinville, "TOrvoNFSeProviderISSJoinville204", ""},
    {TnfseProvedor::proISSLegal, "TOrvoNFSeProviderISSLegal203", ""},
    {TnfseProvedor::proISSLencois, "TOrvoNFSeProviderISSLencois", ""},
    {TnfseProvedor::proISSMap, "TOrvoNFSeProviderISSMap", ""},
    {TnfseProvedor::proISSNatal, "TOrvoNFSeProviderISSNatal", ""},
    {TnfseProvedor::proISSNet, "ve100:TOrvoNFSeProviderISSNet ve204:TOrvoNFSeProviderISSNet204", "TOrvoNFSeProviderISSNetAPIPropria"},
    {TnfseProvedor::proISSPortoVelho, "TOrvoNFSeProviderISSPortoVelho200", ""},
    {TnfseProvedor::proISSRecife, "TOrvoNFSeProviderISSRecife", ""},
    {TnfseProvedor::proISSRio, "TOrvoNFSeProviderISSRio", ""},
    {TnfseProvedor::proISSSalvador, "TOrvoNFSeProviderISSSalvador", ""},
    {TnfseProvedor::proISSSaoPaulo, "TOrvoNFSeProviderISSSaoPaulo", ""},
    {TnfseProvedor::proISSSJP, "TOrvoNFSeProviderISSSJP", ""},
    {TnfseProvedor::proISSVitoria, "TOrvoNFSeProviderISSVitoria200", ""},
    {TnfseProvedor::proKalana, "TOrvoNFSeProviderKalana", ""},
    {TnfseProvedor::proLexsom, "TOrvoNFSeProviderLexsom", ""},
    {TnfseProvedor::proLibre, "TOrvoNFSeProviderLibre204", ""},
    {TnfseProvedor::proLink3, "TOrvoNFSeProviderLink3200", ""},
    {TnfseProvedor::proMegaSoft, "TOrvoNFSeProviderMegaSoft200", ""},
    {TnfseProvedor::proMetropolisWeb, "TOrvoNFSeProviderMetropolisWeb", ""},
    {TnfseProvedor::proMitra, "TOrvoNFSeProviderMitra200", ""},
    {TnfseProvedor::proModernizacaoPublica, "TOrvoNFSeProviderModernizacaoPublica202", "TOrvoNFSeProviderModernizacaoPublicaAPIPropria"},
    {TnfseProvedor::proNEAInformatica, "TOrvoNFSeProviderNEAInformatica200", ""},
    {TnfseProvedor::proNFEletronica, "TOrvoNFSeProviderNFEletronica", ""},
    {TnfseProvedor::proNFSeBrasil, "TOrvoNFSeProviderNFSeBrasil", ""},
    {TnfseProvedor::proNotaInteligente, "TOrvoNFSeProviderNotaInteligente200", ""},
    {TnfseProvedor::proPrescon, "TOrvoNFSeProviderPrescon", ""},
    {TnfseProvedor::proPriMax, "ve100:TOrvoNFSeProviderPriMax ve101:TOrvoNFSeProviderPriMax101", ""},
    {TnfseProvedor::proProdata, "TOrvoNFSeProviderProdata201", ""},
    {TnfseProvedor::proPRODAUB, "TOrvoNFSeProviderPRODAUB204", ""},
    {TnfseProvedor::proPronim, "ve100:TOrvoNFSeProviderPronim ve202:TOrvoNFSeProviderPronim202 ve203:TOrvoNFSeProviderPronim203", "TOrvoNFSeProviderPronimAPIPropria"},
    {TnfseProvedor::proPublica, "TOrvoNFSeProviderPublica", ""},
    {TnfseProvedor::proPublicSoft, "TOrvoNFSeProviderPublicSoft203", ""},
    {TnfseProvedor::proRLZ, "ve100:TOrvoNFSeProviderRLZ ve203:TOrvoNFSeProviderRLZ203", "TOrvoNFSeProviderRLZAPIPropria"},
    {TnfseProvedor::proSam, "ve100:TOrvoNFSeProviderSam ve101:TOrvoNFSeProviderSam101", ""},
    {TnfseProvedor::proSaatri, "ve201:TOrvoNFSeProviderSaatri201 ve203:TOrvoNFSeProviderSaatri203", ""},
    {TnfseProvedor::proSafeWeb, "TOrvoNFSeProviderSafeWeb200", ""},
    {TnfseProvedor::proSH3, "TOrvoNFSeProviderSH3200", ""},
    {TnfseProvedor::proSiam, "TOrvoNFSeProviderSiam200", ""},
    {TnfseProvedor::proSiapNet, "TOrvoNFSeProviderSiapNet200", ""},
    {TnfseProvedor::proSiappa, "TOrvoNFSeProviderSiappa", ""},
    {TnfseProvedor::proSiapSistemas, "TOrvoNFSeProviderSiapSistemas203", ""},
    {TnfseProvedor::proSiat, "TOrvoNFSeProviderSiat", ""},
    {TnfseProvedor::proSigCorp, "ve203:TOrvoNFSeProviderSigCorp203 ve204:TOrvoNFSeProviderSigCorp204", ""},
    {TnfseProvedor::proSigep, "TOrvoNFSeProviderSigep200", ""},
    {TnfseProvedor::proSigISS, "ve100:TOrvoNFSeProviderSigISS ve101:TOrvoNFSeProviderSigISS101 ve103:TOrvoNFSeProviderSigISS103", ""},
    {TnfseProvedor::proSigISSWeb, "TOrvoNFSeProviderSigISSWeb", ""},
    {TnfseProvedor::proSilTecnologia, "ve100:TOrvoNFSeProviderSilTecnologia ve203:TOrvoNFSeProviderSilTecnologia203", "TOrvoNFSeProviderSilTecnologiaAPIPropria"},
    {TnfseProvedor::proSimple, "TOrvoNFSeProviderSimple", ""},
    {TnfseProvedor::proSimplISS, "ve100:TOrvoNFSeProviderSimplISS ve203:TOrvoNFSeProviderSimplISS203", "TOrvoNFSeProviderSimplISSAPIPropria"},
    {TnfseProvedor::proSintese, "TOrvoNFSeProviderSintese204", ""},
    {TnfseProvedor::proSisPMJP, "TOrvoNFSeProviderSisPMJP202", ""},
    {TnfseProvedor::proSistemas4R, "TOrvoNFSeProvider4R200", ""},
    {TnfseProvedor::proSmarAPD, "ve100:TOrvoNFSeProviderSmarAPD ve203:TOrvoNFSeProviderSmarAPD203 ve204:TOrvoNFSeProviderSmarAPD204", ""},
    {TnfseProvedor::proSmart4, "TOrvoNFSeProviderSmart4", ""},
    {TnfseProvedor::proSoftPlan, "TOrvoNFSeProviderSoftPlan", ""},
    {TnfseProvedor::proSpeedGov, "TOrvoNFSeProviderSpeedGov", "TOrvoNFSeProviderSpeedGovAPIPropria"},
    {TnfseProvedor::proSSInformatica, "TOrvoNFSeProviderSSInformatica203", ""},
    {TnfseProvedor::proSudoeste, "ve202:TOrvoNFSeProviderSudoeste202 ve302:TOrvoNFSeProviderSudoeste302", ""},
    {TnfseProvedor::proSysISS, "TOrvoNFSeProviderSysISS202", ""},
    {TnfseProvedor::proSystemPro, "TOrvoNFSeProviderSystemPro201", ""},
    {TnfseProvedor::proTcheInfo, "TOrvoNFSeProviderTcheInfo204", ""},
    {TnfseProvedor::proTecnos, "TOrvoNFSeProviderTecnos201", ""},
    {TnfseProvedor::proThema, "TOrvoNFSeProviderThema", ""},
    {TnfseProvedor::proTinus, "ve100:TOrvoNFSeProviderTinus ve101:TOrvoNFSeProviderTinus ve102:TOrvoNFSeProviderTinus102 ve203:TOrvoNFSeProviderTinus203", ""},
    {TnfseProvedor::proTiplan, "ve100:TOrvoNFSeProviderTiplan ve203:TOrvoNFSeProviderTiplan203", "TOrvoNFSeProviderTiplanAPIPropria"},
    {TnfseProvedor::proTributus, "TOrvoNFSeProviderTributus204", ""},
    {TnfseProvedor::proVersaTecnologia, "ve200:TOrvoNFSeProviderVersaTecnologia200 ve201:TOrvoNFSeProviderVersaTecnologia201 ve202:TOrvoNFSeProviderVersaTecnologia202 ve204:TOrvoNFSeProviderVersaTecnologia204", ""},
    {TnfseProvedor::proVirtual, "TOrvoNFSeProviderVirtual202", ""},
    {TnfseProvedor::proWebFisco, "ve100:TOrvoNFSeProviderWebFisco ve101:TOrvoNFSeProviderWebFisco101", ""},
    {TnfseProvedor::proWebISS, "ve100:TOrvoNFSeProviderWebISS ve202:TOrvoNFSeProviderWebISS202", ""},
    {TnfseProvedor::proXTRTecnologia, "TOrvoNFSeProviderXTRTecnologia", ""},
};

static_assert(std::size(kClasses) == 142, "one row per provider");

// The "veNNN:<class>" pairs of a column, as (version key without "ve", class).
std::vector<std::pair<std::string_view, std::string_view>> ParesDaColuna(std::string_view coluna) {
  std::vector<std::pair<std::string_view, std::string_view>> pares;
  size_t pos = 0;
  while (pos < coluna.size()) {
    size_t fim = coluna.find(' ', pos);
    if (fim == std::string_view::npos) fim = coluna.size();
    const std::string_view par = coluna.substr(pos, fim - pos);
    const size_t dois = par.find(':');
    if (par.starts_with("ve") && dois != std::string_view::npos)
      pares.emplace_back(par.substr(2, dois - 2), par.substr(dois + 1));
    pos = fim + 1;
  }
  return pares;
}

// The class of a column for the version: empty when the column names none for it.
std::string ClasseDaColuna(std::string_view coluna, TVersaoNFSe versao) {
  if (coluna.find(':') == std::string_view::npos) return std::string(coluna);
  // "2.04" is named "ve204" in the column.
  std::string chave;
  for (char c : VersaoNFSeParaStr(versao))
    if (c >= '0' && c <= '9') chave += c;
  for (const auto& [versaoDoPar, classe] : ParesDaColuna(coluna))
    if (versaoDoPar == chave) return std::string(classe);
  return {};
}

// "204" is version 2.04; a text that is no version gives none.
std::optional<TVersaoNFSe> VersaoDosDigitos(std::string_view digitos) {
  if (digitos.size() != 3) return std::nullopt;
  bool ok = false;
  const TVersaoNFSe v = StrParaVersaoNFSe(ok, std::string(digitos.substr(0, 1)) + "." + std::string(digitos.substr(1)));
  return ok ? std::optional<TVersaoNFSe>(v) : std::nullopt;
}

// The layout a class serving every version implements, by the digits its name ends with; 1.00
// when its name ends in none.
TVersaoNFSe VersaoDoNomeDaClasse(std::string_view classe) {
  const size_t digitos = classe.find_last_not_of("0123456789") + 1;
  return VersaoDosDigitos(classe.substr(digitos)).value_or(TVersaoNFSe::ve100);
}

// The provider-versions of one column, appended to ALista.
void VersoesDaColuna(TnfseProvedor provedor, std::string_view coluna, bool apiPropria,
                     std::vector<TProvedorVersaoNFSe>& ALista) {
  if (coluna.empty()) return;
  if (coluna.find(':') == std::string_view::npos) {
    ALista.push_back({provedor, VersaoDoNomeDaClasse(coluna), apiPropria, std::string(coluna)});
    return;
  }
  for (int v = 0; v <= static_cast<int>(TVersaoNFSe::ve302); ++v) {
    const TVersaoNFSe versao = static_cast<TVersaoNFSe>(v);
    std::string classe = ClasseDaColuna(coluna, versao);
    if (!classe.empty()) ALista.push_back({provedor, versao, apiPropria, std::move(classe)});
  }
}

}  // namespace

std::vector<TProvedorVersaoNFSe> CombinacoesRegistradasNFSe() {
  RegistrarProvedoresNFSe();
  std::vector<TProvedorVersaoNFSe> todas, registradas;
  for (const LinhaProvedor& linha : kClasses) {
    VersoesDaColuna(linha.provedor, linha.semAPIPropria, false, todas);
    VersoesDaColuna(linha.provedor, linha.comAPIPropria, true, todas);
  }
  for (TProvedorVersaoNFSe& pv : todas)
    if (RegistroProvedoresNFSe().Contem(pv.Classe)) registradas.push_back(std::move(pv));
  return registradas;
}

std::string NomeClasseProvedorNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria) {
  for (const LinhaProvedor& linha : kClasses) {
    if (linha.provedor != AProvedor) continue;
    const std::string_view coluna =
        AAPIPropria && !linha.comAPIPropria.empty() ? linha.comAPIPropria : linha.semAPIPropria;
    return ClasseDaColuna(coluna, AVersao);
  }
  return {};
}

std::vector<TProvedorVersaoNFSe> ProvedoresVersoesNFSe() {
  std::vector<TProvedorVersaoNFSe> lista;
  const auto acrescentar = [&](const LinhaProvedor& linha, TVersaoNFSe versao, bool api, std::string_view classe,
                                bool todas) {
    for (const TProvedorVersaoNFSe& p : lista)
      if (p.Classe == classe) return;
    lista.push_back({linha.provedor, versao, api, std::string(classe), todas});
  };
  for (const LinhaProvedor& linha : kClasses) {
    for (const bool api : {false, true}) {
      const std::string_view coluna = api ? linha.comAPIPropria : linha.semAPIPropria;
      if (coluna.find(':') == std::string_view::npos) {
        if (coluna.empty()) continue;
        acrescentar(linha, VersaoDoNomeDaClasse(coluna), api, coluna, true);
        continue;
      }
      for (const auto& [versao, classe] : ParesDaColuna(coluna))
        if (const auto v = VersaoDosDigitos(versao)) acrescentar(linha, *v, api, classe, false);
    }
  }
  return lista;
}

std::shared_ptr<IOrvoNFSeXProvider> TOrvoNFSeXProviderManager::GetProvider(TOrvoNFSeX& OrvoNFSe) {
  TGeralConfNFSe& geral = OrvoNFSe.Configuracoes().Geral();
  const std::string classe = NomeClasseProvedorNFSe(geral.Provedor, geral.Versao(), geral.APIPropria());
  if (classe.empty()) return nullptr;
  RegistrarProvedoresNFSe();
  const auto fabrica = RegistroProvedoresNFSe().Procurar(classe);
  if (!fabrica) return nullptr;
  return (*fabrica)(OrvoNFSe);
}

}  // namespace orvo::nfse
