// nfse/provider/nfse_provider_codigos.cpp — the provider base's codes of the enumerations: the
// common national layout's. Each list pairs a code with a value; value to code takes the last
// entry holding the value (none: the empty code), code to value the first equal code, letter case
// ignored (none: the list's first value with ok false). A list may hold a code twice: the empty
// code of the retention is rtPrestador's and rtNenhum's, and reads as rtPrestador.
#include "nfse/provider/nfse_provider_base.h"

#include <string_view>

#include "dfe/dfe_conversao.h"

namespace orvo::nfse {

namespace {

constexpr std::string_view kSituacaoLoteRpsCodigos[] = {"1", "2", "3", "4"};
constexpr TSituacaoLoteRps kSituacaoLoteRpsValores[] = {TSituacaoLoteRps::sLoteNaoRecibo, TSituacaoLoteRps::sLoteNaoProcessado, TSituacaoLoteRps::sLoteProcessadoErro, TSituacaoLoteRps::sLoteProcessadoSucesso};
constexpr std::string_view kSimNaoOpcCodigos[] = {"1", "2", ""};
constexpr TnfseSimNaoOpc kSimNaoOpcValores[] = {TnfseSimNaoOpc::snoSim, TnfseSimNaoOpc::snoNao, TnfseSimNaoOpc::snoNenhum};
constexpr std::string_view kRegimeEspecialTributacaoCodigos[] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"};
constexpr TnfseRegimeEspecialTributacao kRegimeEspecialTributacaoValores[] = {TnfseRegimeEspecialTributacao::retNenhum, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal, TnfseRegimeEspecialTributacao::retEstimativa, TnfseRegimeEspecialTributacao::retSociedadeProfissionais, TnfseRegimeEspecialTributacao::retCooperativa, TnfseRegimeEspecialTributacao::retMicroempresarioIndividual, TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP, TnfseRegimeEspecialTributacao::retLucroReal, TnfseRegimeEspecialTributacao::retLucroPresumido, TnfseRegimeEspecialTributacao::retSimplesNacional, TnfseRegimeEspecialTributacao::retImune, TnfseRegimeEspecialTributacao::retEmpresaIndividualRELI, TnfseRegimeEspecialTributacao::retEmpresaPP, TnfseRegimeEspecialTributacao::retMicroEmpresario, TnfseRegimeEspecialTributacao::retOutros};
constexpr std::string_view kSituacaoTributariaCodigos[] = {"1", "2", "3", ""};
constexpr TnfseSituacaoTributaria kSituacaoTributariaValores[] = {TnfseSituacaoTributaria::stRetencao, TnfseSituacaoTributaria::stNormal, TnfseSituacaoTributaria::stSubstituicao, TnfseSituacaoTributaria::stNenhum};
constexpr std::string_view kResponsavelRetencaoCodigos[] = {"1", "", "2", ""};
constexpr TnfseResponsavelRetencao kResponsavelRetencaoValores[] = {TnfseResponsavelRetencao::rtTomador, TnfseResponsavelRetencao::rtPrestador, TnfseResponsavelRetencao::rtIntermediario, TnfseResponsavelRetencao::rtNenhum};
constexpr std::string_view kTipoPessoaCodigos[] = {"1", "2", "3", "4", "5"};
constexpr TTipoPessoa kTipoPessoaValores[] = {TTipoPessoa::tpPFNaoIdentificada, TTipoPessoa::tpPF, TTipoPessoa::tpPJdoMunicipio, TTipoPessoa::tpPJforaMunicipio, TTipoPessoa::tpPJforaPais};
constexpr std::string_view kExigibilidadeISSCodigos[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr TnfseExigibilidadeISS kExigibilidadeISSValores[] = {TnfseExigibilidadeISS::exiExigivel, TnfseExigibilidadeISS::exiNaoIncidencia, TnfseExigibilidadeISS::exiIsencao, TnfseExigibilidadeISS::exiExportacao, TnfseExigibilidadeISS::exiImunidade, TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial, TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo, TnfseExigibilidadeISS::exiISSFixo};
constexpr std::string_view kTipoRPSCodigos[] = {"1", "2", "3", "0"};
constexpr TTipoRPS kTipoRPSValores[] = {TTipoRPS::trRPS, TTipoRPS::trNFConjugada, TTipoRPS::trCupom, TTipoRPS::trNone};
constexpr std::string_view kSituacaoTribCodigos[] = {"tp", "tt", "is", "im", "nt"};
constexpr TSituacaoTrib kSituacaoTribValores[] = {TSituacaoTrib::tsTributadaNoPrestador, TSituacaoTrib::tsTibutadaNoTomador, TSituacaoTrib::tsIsenta, TSituacaoTrib::tsImune, TSituacaoTrib::tsNaoTributada};
constexpr std::string_view kTributacaoCodigos[] = {"C", "E", "F", "K", "N", "T", "G", "H", "M"};
constexpr TTributacao kTributacaoValores[] = {TTributacao::ttIsentaISS, TTributacao::ttNaoIncidencianoMunic, TTributacao::ttImune, TTributacao::ttExigibilidadeSusp, TTributacao::ttNaoTributavel, TTributacao::ttTributavel, TTributacao::ttTributavelFixo, TTributacao::ttTributavelSN, TTributacao::ttMEI};
constexpr std::string_view kTipoDeducaoCodigos[] = {"1", "2", "3", "4", "5", "6", "7"};
constexpr TTipoDeducao kTipoDeducaoValores[] = {TTipoDeducao::tdNenhum, TTipoDeducao::tdMateriais, TTipoDeducao::tdPercentual, TTipoDeducao::tdValor, TTipoDeducao::tdPercMateriais, TTipoDeducao::tdVeiculacao, TTipoDeducao::tdIntermediacao};
constexpr std::string_view kDeducaoPorCodigos[] = {"", "Percentual", "Valor"};
constexpr TDeducaoPor kDeducaoPorValores[] = {TDeducaoPor::dpNenhum, TDeducaoPor::dpPercentual, TDeducaoPor::dpValor};
constexpr std::string_view kTipoTributacaoRPSCodigos[] = {"T", "F", "A", "B", "M", "N", "X", "V", "P"};
constexpr TTipoTributacaoRPS kTipoTributacaoRPSValores[] = {TTipoTributacaoRPS::ttTribnoMun, TTipoTributacaoRPS::ttTribforaMun, TTipoTributacaoRPS::ttTribnoMunIsento, TTipoTributacaoRPS::ttTribforaMunIsento, TTipoTributacaoRPS::ttTribnoMunImune, TTipoTributacaoRPS::ttTribforaMunImune, TTipoTributacaoRPS::ttTribnoMunSuspensa, TTipoTributacaoRPS::ttTribforaMunSuspensa, TTipoTributacaoRPS::ttExpServicos};
constexpr std::string_view kCondicaoPagCodigos[] = {"1", "2", "3", "4", "5"};
constexpr TnfseCondicaoPagamento kCondicaoPagValores[] = {TnfseCondicaoPagamento::cpAVista, TnfseCondicaoPagamento::cpNaApresentacao, TnfseCondicaoPagamento::cpAPrazo, TnfseCondicaoPagamento::cpCartaoDebito, TnfseCondicaoPagamento::cpCartaoCredito};
constexpr std::string_view kStatusRPSCodigos[] = {"1", "2"};
constexpr TStatusRPS kStatusRPSValores[] = {TStatusRPS::srNormal, TStatusRPS::srCancelado};
constexpr std::string_view ktpDedRedCodigos[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "99"};
constexpr TtpDedRed ktpDedRedValores[] = {TtpDedRed::drAlimentacao, TtpDedRed::drMateriais, TtpDedRed::drProducaoExt, TtpDedRed::drReembolso, TtpDedRed::drRepasseConsorciado, TtpDedRed::drRepassePlanoSaude, TtpDedRed::drServicos, TtpDedRed::drSubEmpreitada, TtpDedRed::drProfissionalParceiro, TtpDedRed::drOutrasDeducoes};
// Yes/no: "1" and "2"; reading, the empty code is "no" too.
constexpr std::string_view kSimNaoCodigos[] = {"1", "2"};
constexpr TnfseSimNao kSimNaoValores[] = {TnfseSimNao::snSim, TnfseSimNao::snNao};
constexpr std::string_view kStrToSimNaoCodigos[] = {"1", "2", ""};
constexpr TnfseSimNao kStrToSimNaoValores[] = {TnfseSimNao::snSim, TnfseSimNao::snNao, TnfseSimNao::snNao};

}  // namespace

std::string TOrvoNFSeXProvider::SituacaoLoteRpsToStr(TSituacaoLoteRps t) { return dfe::BuscarTextoPorEnumerado(t, kSituacaoLoteRpsCodigos, kSituacaoLoteRpsValores); }
TSituacaoLoteRps TOrvoNFSeXProvider::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kSituacaoLoteRpsCodigos, kSituacaoLoteRpsValores);
}
std::string TOrvoNFSeXProvider::SimNaoOpcToStr(TnfseSimNaoOpc t) { return dfe::BuscarTextoPorEnumerado(t, kSimNaoOpcCodigos, kSimNaoOpcValores); }
TnfseSimNaoOpc TOrvoNFSeXProvider::StrToSimNaoOpc(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kSimNaoOpcCodigos, kSimNaoOpcValores);
}
std::string TOrvoNFSeXProvider::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) { return dfe::BuscarTextoPorEnumerado(t, kRegimeEspecialTributacaoCodigos, kRegimeEspecialTributacaoValores); }
TnfseRegimeEspecialTributacao TOrvoNFSeXProvider::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kRegimeEspecialTributacaoCodigos, kRegimeEspecialTributacaoValores);
}
std::string TOrvoNFSeXProvider::SituacaoTributariaToStr(TnfseSituacaoTributaria t) { return dfe::BuscarTextoPorEnumerado(t, kSituacaoTributariaCodigos, kSituacaoTributariaValores); }
TnfseSituacaoTributaria TOrvoNFSeXProvider::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kSituacaoTributariaCodigos, kSituacaoTributariaValores);
}
std::string TOrvoNFSeXProvider::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) { return dfe::BuscarTextoPorEnumerado(t, kResponsavelRetencaoCodigos, kResponsavelRetencaoValores); }
TnfseResponsavelRetencao TOrvoNFSeXProvider::StrToResponsavelRetencao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kResponsavelRetencaoCodigos, kResponsavelRetencaoValores);
}
std::string TOrvoNFSeXProvider::TipoPessoaToStr(TTipoPessoa t) { return dfe::BuscarTextoPorEnumerado(t, kTipoPessoaCodigos, kTipoPessoaValores); }
TTipoPessoa TOrvoNFSeXProvider::StrToTipoPessoa(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kTipoPessoaCodigos, kTipoPessoaValores);
}
std::string TOrvoNFSeXProvider::ExigibilidadeISSToStr(TnfseExigibilidadeISS t) { return dfe::BuscarTextoPorEnumerado(t, kExigibilidadeISSCodigos, kExigibilidadeISSValores); }
TnfseExigibilidadeISS TOrvoNFSeXProvider::StrToExigibilidadeISS(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kExigibilidadeISSCodigos, kExigibilidadeISSValores);
}
std::string TOrvoNFSeXProvider::TipoRPSToStr(TTipoRPS t) { return dfe::BuscarTextoPorEnumerado(t, kTipoRPSCodigos, kTipoRPSValores); }
TTipoRPS TOrvoNFSeXProvider::StrToTipoRPS(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kTipoRPSCodigos, kTipoRPSValores);
}
std::string TOrvoNFSeXProvider::SituacaoTribToStr(TSituacaoTrib t) { return dfe::BuscarTextoPorEnumerado(t, kSituacaoTribCodigos, kSituacaoTribValores); }
TSituacaoTrib TOrvoNFSeXProvider::StrToSituacaoTrib(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kSituacaoTribCodigos, kSituacaoTribValores);
}
std::string TOrvoNFSeXProvider::TributacaoToStr(TTributacao t) { return dfe::BuscarTextoPorEnumerado(t, kTributacaoCodigos, kTributacaoValores); }
TTributacao TOrvoNFSeXProvider::StrToTributacao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kTributacaoCodigos, kTributacaoValores);
}
std::string TOrvoNFSeXProvider::TipoDeducaoToStr(TTipoDeducao t) { return dfe::BuscarTextoPorEnumerado(t, kTipoDeducaoCodigos, kTipoDeducaoValores); }
TTipoDeducao TOrvoNFSeXProvider::StrToTipoDeducao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kTipoDeducaoCodigos, kTipoDeducaoValores);
}
std::string TOrvoNFSeXProvider::DeducaoPorToStr(TDeducaoPor t) { return dfe::BuscarTextoPorEnumerado(t, kDeducaoPorCodigos, kDeducaoPorValores); }
TDeducaoPor TOrvoNFSeXProvider::StrToDeducaoPor(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kDeducaoPorCodigos, kDeducaoPorValores);
}
std::string TOrvoNFSeXProvider::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) { return dfe::BuscarTextoPorEnumerado(t, kTipoTributacaoRPSCodigos, kTipoTributacaoRPSValores); }
TTipoTributacaoRPS TOrvoNFSeXProvider::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kTipoTributacaoRPSCodigos, kTipoTributacaoRPSValores);
}
std::string TOrvoNFSeXProvider::CondicaoPagToStr(TnfseCondicaoPagamento t) { return dfe::BuscarTextoPorEnumerado(t, kCondicaoPagCodigos, kCondicaoPagValores); }
TnfseCondicaoPagamento TOrvoNFSeXProvider::StrToCondicaoPag(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kCondicaoPagCodigos, kCondicaoPagValores);
}
std::string TOrvoNFSeXProvider::StatusRPSToStr(TStatusRPS t) { return dfe::BuscarTextoPorEnumerado(t, kStatusRPSCodigos, kStatusRPSValores); }
TStatusRPS TOrvoNFSeXProvider::StrToStatusRPS(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kStatusRPSCodigos, kStatusRPSValores);
}
std::string TOrvoNFSeXProvider::tpDedRedToStr(TtpDedRed t) { return dfe::BuscarTextoPorEnumerado(t, ktpDedRedCodigos, ktpDedRedValores); }
TtpDedRed TOrvoNFSeXProvider::StrTotpDedRed(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, ktpDedRedCodigos, ktpDedRedValores);
}
std::string TOrvoNFSeXProvider::SimNaoToStr(TnfseSimNao t) { return dfe::BuscarTextoPorEnumerado(t, kSimNaoCodigos, kSimNaoValores); }
TnfseSimNao TOrvoNFSeXProvider::StrToSimNao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kStrToSimNaoCodigos, kStrToSimNaoValores);
}

// ---- Captions ----

std::string TOrvoNFSeXProvider::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  switch (t) {
    case TSituacaoLoteRps::sLoteNaoRecibo: return "Lote Não Recebido";
    case TSituacaoLoteRps::sLoteNaoProcessado: return "Lote Não Processado";
    case TSituacaoLoteRps::sLoteProcessadoErro: return "Lote Processado com Erro";
    case TSituacaoLoteRps::sLoteProcessadoSucesso: return "Lote Processado com Sucesso";
    default: return "";
  }
}

std::string TOrvoNFSeXProvider::SimNaoDescricao(TnfseSimNao t) { return t == TnfseSimNao::snSim ? "Sim" : "Não"; }

std::string TOrvoNFSeXProvider::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao: return "1 - Sim";
    case TnfseSituacaoTributaria::stNormal: return "2 - Nao";
    case TnfseSituacaoTributaria::stSubstituicao: return "3 - Substituicao";
    default: return "";
  }
}

std::string TOrvoNFSeXProvider::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) {
  switch (t) {
    case TnfseResponsavelRetencao::rtTomador: return "1 - Tomador";
    case TnfseResponsavelRetencao::rtPrestador: return "3 - Prestador";
    case TnfseResponsavelRetencao::rtIntermediario: return "2 - Intermediário";
    default: return "";
  }
}

std::string TOrvoNFSeXProvider::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  switch (t) {
    case TnfseRegimeEspecialTributacao::retMicroempresaMunicipal: return "1 - Microempresa municipal";
    case TnfseRegimeEspecialTributacao::retEstimativa: return "2 - Estimativa";
    case TnfseRegimeEspecialTributacao::retSociedadeProfissionais: return "3 - Sociedade de profissionais";
    case TnfseRegimeEspecialTributacao::retCooperativa: return "4 - Cooperativa";
    case TnfseRegimeEspecialTributacao::retMicroempresarioIndividual: return "5 - Microempresário Individual (MEI)";
    case TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP: return "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)";
    case TnfseRegimeEspecialTributacao::retLucroReal: return "7 - Lucro Real";
    case TnfseRegimeEspecialTributacao::retLucroPresumido: return "8 - Lucro Presumido";
    case TnfseRegimeEspecialTributacao::retSimplesNacional: return "9 - Simples Nacional";
    case TnfseRegimeEspecialTributacao::retImune: return "10 - Imune";
    case TnfseRegimeEspecialTributacao::retEmpresaIndividualRELI: return "11 - Empresa Individual de Resp. Limitada (EIRELI)";
    case TnfseRegimeEspecialTributacao::retEmpresaPP: return "12 - Empresa de Pequeno Porte (EPP)";
    case TnfseRegimeEspecialTributacao::retMicroEmpresario: return "13 - Microempresário";
    case TnfseRegimeEspecialTributacao::retOutros: return "14 - Outros/Sem Vinculo";
    default: return "";
  }
}

std::string TOrvoNFSeXProvider::ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) {
  switch (t) {
    case TnfseExigibilidadeISS::exiExigivel: return "1 - Exigível";
    case TnfseExigibilidadeISS::exiNaoIncidencia: return "2 - Não Incidência";
    case TnfseExigibilidadeISS::exiIsencao: return "3 - Isenção";
    case TnfseExigibilidadeISS::exiExportacao: return "4 - Exportação";
    case TnfseExigibilidadeISS::exiImunidade: return "5 - Imunidade";
    case TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial: return "6 - Suspensa Decisao Judicial";
    case TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo: return "7 - Suspensa Processo Administrativo";
    case TnfseExigibilidadeISS::exiISSFixo: return "8 - ISS Fixo";
    default: return "";
  }
}

std::string TOrvoNFSeXProvider::TributacaoDescricao(TTributacao t) {
  switch (t) {
    case TTributacao::ttIsentaISS: return "C - Isenta de ISS";
    case TTributacao::ttNaoIncidencianoMunic: return "E - Não Incidência no Município";
    case TTributacao::ttImune: return "F - Imune";
    case TTributacao::ttExigibilidadeSusp: return "K - Exigibilidade Susp.Dec.J/Proc.A";
    case TTributacao::ttNaoTributavel: return "N - Não Tributável";
    case TTributacao::ttTributavel: return "T - Tributável";
    case TTributacao::ttTributavelFixo: return "G - Tributável Fixo";
    case TTributacao::ttTributavelSN: return "H - Tributável S.N.";
    case TTributacao::ttMEI: return "M - Micro Empreendedor Individual(MEI)";
    default: return "";
  }
}

std::string TOrvoNFSeXProvider::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  switch (t) {
    case TnfseNaturezaOperacao::no1: return "1 - Tributação no município";
    case TnfseNaturezaOperacao::no2: return "2 - Tributação fora do município";
    case TnfseNaturezaOperacao::no3: return "3 - Isenção";
    case TnfseNaturezaOperacao::no4: return "4 - Imune";
    case TnfseNaturezaOperacao::no5: return "5 - Exigibilidade susp. por decisão judicial";
    case TnfseNaturezaOperacao::no6: return "6 - Exigibilidade susp. por proced. adm.";
    case TnfseNaturezaOperacao::no51: return "5.1 - Tributacao No Municipio com retenção de ISS";
    case TnfseNaturezaOperacao::no52: return "9 - Tributacao No Municipio Sem Retenção de ISS";
    case TnfseNaturezaOperacao::no58: return "5.8 - Não tributável";
    case TnfseNaturezaOperacao::no59: return "7 - Simples Nacional (Dentro Estado)";
    case TnfseNaturezaOperacao::no61: return "6.1 - Tributacao No Municipio Com Retenção de ISS";
    case TnfseNaturezaOperacao::no62: return "6.2 - Tributacao No Municipio Sem Retenção de ISS";
    case TnfseNaturezaOperacao::no63: return "6.3 - Tributação fora do municipio com retenção de ISS";
    case TnfseNaturezaOperacao::no64: return "6.4 - Tributacao fora do municipio sem retenção de ISS";
    case TnfseNaturezaOperacao::no68: return "6.8 - Não tributável";
    case TnfseNaturezaOperacao::no69: return "8 - Simples Nacional (Fora Estado)";
    case TnfseNaturezaOperacao::no78: return "7.8 - Não tributável";
    case TnfseNaturezaOperacao::no79: return "7.9 - Imposto recolhido pelo regime único de arrecadação";
    case TnfseNaturezaOperacao::no101: return "101 - ISS devido no município";
    case TnfseNaturezaOperacao::no103: return "103 - ISENTO";
    case TnfseNaturezaOperacao::no106: return "106 - ISS FIXO";
    case TnfseNaturezaOperacao::no107: return "107 - ISS devido para o Municipio (Simples Nacional)";
    case TnfseNaturezaOperacao::no108: return "108 - ISS devido para outro Muinicipio (Simples Nacional)";
    case TnfseNaturezaOperacao::no110: return "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)";
    case TnfseNaturezaOperacao::no111: return "111 - ISS RECOLHIDO NO PROJETO";
    case TnfseNaturezaOperacao::no112: return "112 - ISS NÃO TRIBUTÁVEL";
    case TnfseNaturezaOperacao::no113: return "113 - Nota Eletronica Avulsa";
    case TnfseNaturezaOperacao::no114: return "104 - ISS devido para origem prestado outro Município";
    case TnfseNaturezaOperacao::no115: return "115 - ISS devido para municipio, prestado em outro municipio";
    case TnfseNaturezaOperacao::no121: return "121 - ISS Fixo (Sociedade de Profissionais)";
    case TnfseNaturezaOperacao::no201: return "201 - ISS retido pelo tomador ou intermediário do serviço";
    case TnfseNaturezaOperacao::no301: return "301 - Operação imune, isenta ou não tributada";
    case TnfseNaturezaOperacao::no305: return "305 - Imunidade Tributária";
    case TnfseNaturezaOperacao::no501: return "501 - ISS devido no município (Simples Nacional)";
    case TnfseNaturezaOperacao::no511: return "511 - Prestação de serviço no município - iss mensal sem retenção na fonte";
    case TnfseNaturezaOperacao::no512: return "512 - Prestação de serviço no município - iss mensal com retenção na fonte";
    case TnfseNaturezaOperacao::no515: return "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte";
    case TnfseNaturezaOperacao::no521: return "521 - Construção civil - no município - iss mensal sem retenção na fonte";
    case TnfseNaturezaOperacao::no522: return "522 - Construção civil - no município - iss mensal com retenção na fonte";
    case TnfseNaturezaOperacao::no539: return "539 - Prestacao de serviço - recolhimento antecipado";
    case TnfseNaturezaOperacao::no541: return "541 - MEI (Simples Nacional)";
    case TnfseNaturezaOperacao::no549: return "549 - Prestacao de serviço - isento ou imune - nao tributavel";
    case TnfseNaturezaOperacao::no601: return "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)";
    case TnfseNaturezaOperacao::no611: return "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte";
    case TnfseNaturezaOperacao::no612: return "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte";
    case TnfseNaturezaOperacao::no613: return "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo";
    case TnfseNaturezaOperacao::no615: return "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte";
    case TnfseNaturezaOperacao::no621: return "621 - Construção civil - outro município - iss mensal sem retenção na fonte";
    case TnfseNaturezaOperacao::no622: return "622 - Construção civil - em outro município - iss mensal com retenção na fonte";
    case TnfseNaturezaOperacao::no701: return "701 - Operação imune, isenta ou não tributada (Simples Nacional)";
    case TnfseNaturezaOperacao::no711: return "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte";
    case TnfseNaturezaOperacao::no712: return "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte";
    case TnfseNaturezaOperacao::no901: return "901 - ISS retido ou sujeito à substituição tributária devido no município";
    case TnfseNaturezaOperacao::no902: return "902 - ISS retido ou sujeito à substituição tributária devido para outro município";
    case TnfseNaturezaOperacao::no911: return "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção";
    case TnfseNaturezaOperacao::no912: return "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção";
    case TnfseNaturezaOperacao::no921: return "921 - ISS a ser recolhido pelo prestador do serviço";
    case TnfseNaturezaOperacao::no931: return "931 - Serviço imune, isento ou não tributado";
    case TnfseNaturezaOperacao::no951: return "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo Simples Nacional)";
    case TnfseNaturezaOperacao::no952: return "952 - ISS retido ou sujeito à substituição tributária, devido para outro município (prestador optante pelo Simples";
    case TnfseNaturezaOperacao::no971: return "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)";
    case TnfseNaturezaOperacao::no981: return "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)";
    case TnfseNaturezaOperacao::no991: return "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)";
    default: return "";
  }
}

}  // namespace orvo::nfse
