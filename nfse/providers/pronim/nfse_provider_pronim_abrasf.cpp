// nfse/providers/pronim/nfse_provider_pronim_abrasf.cpp — Pronim's ABRASF settings, its RPS
// options and the client tables of its two services.
#include "nfse/providers/pronim/nfse_provider_pronim_abrasf.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

constexpr const char* kNameSpacePronimAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kNameSpacePronimAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

const std::string kDeclaracaoPronimAbrasf = " xmlns:tem=\"" + std::string(kPronimBaseSoap) + "/\"";

// "tem:<Operation>" with the message in "tem:xmlEnvio", the header in the SOAP Header.
TOperacaoCliente OperacaoPronimAbrasf(TMetodo AMetodo, std::string_view AElemento, std::string_view AAcao,
                                      std::string_view AResultado, std::string_view AResposta,
                                      TEmpacotamento AEmpacotamento) {
  return {AMetodo, AElemento, TLocalNameSpace::Envelope, AAcao, "", "tem:xmlEnvio", AEmpacotamento,
          {AResultado, AResposta}, "", true};
}

constexpr auto kEscPronim = TEmpacotamento::Escapado;
constexpr auto kCDataPronim = TEmpacotamento::CDATA;

const TOperacaoCliente kOperacoesPronim100[] = {
    OperacaoPronimAbrasf(TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", "/INFSEGeracao/RecepcionarLoteRps",
                         "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta", kEscPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRps",
                         "/INFSEConsultas/ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResult",
                         "ConsultarSituacaoLoteRpsResposta", kEscPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarLote, "tem:ConsultarLoteRps", "/INFSEConsultas/ConsultarLoteRps",
                         "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta", kEscPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfsePorRps",
                         "/INFSEConsultas/ConsultarNfsePorRps", "ConsultarNfsePorRpsResult",
                         "ConsultarNfseRpsResposta", kEscPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", "/INFSEConsultas/ConsultarNfse",
                         "ConsultarNfseResult", "ConsultarNfseResposta", kEscPronim),
    OperacaoPronimAbrasf(TMetodo::tmCancelarNFSe, "tem:CancelarNfse", "/INFSEGeracao/CancelarNfse",
                         "CancelarNfseResult", "CancelarNfseResposta", kEscPronim),
};

const TOperacaoCliente kOperacoesPronim202[] = {
    OperacaoPronimAbrasf(TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", "/INFSEGeracao/RecepcionarLoteRps",
                         "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta", kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmRecepcionarSincrono, "tem:EnviarLoteRpsSincrono",
                         "/INFSEGeracao/EnviarLoteRpsSincrono", "EnviarLoteRpsSincronoResult",
                         "EnviarLoteRpsSincronoResposta", kCDataPronim),
    // Pronim names the unit send's result element so.
    OperacaoPronimAbrasf(TMetodo::tmGerar, "tem:GerarNfse", "/INFSEGeracao/GerarNfse", "GerarNfseResponseResult",
                         "GerarNfseResposta", kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarLote, "tem:ConsultarLoteRps", "/INFSEConsultas/ConsultarLoteRps",
                         "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta", kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfsePorRps",
                         "/INFSEConsultas/ConsultarNfsePorRps", "ConsultarNfsePorRpsResult",
                         "ConsultarNfseRpsResposta", kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarNFSePorFaixa, "tem:ConsultarNfsePorFaixa",
                         "/INFSEConsultas/ConsultarNfsePorFaixa", "ConsultarNfseResult", "ConsultarNfseFaixaResposta",
                         kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarNFSeServicoPrestado, "tem:ConsultarNfseServicoPrestado",
                         "/INFSEConsultas/ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResult",
                         "ConsultarNfseServicoPrestadoResposta", kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmConsultarNFSeServicoTomado, "tem:ConsultarNfseServicoTomado",
                         "/INFSEConsultas/ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResult",
                         "ConsultarNfseServicoTomadoResposta", kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmCancelarNFSe, "tem:CancelarNfse", "/INFSEGeracao/CancelarNfse",
                         "CancelarNfseResult", "CancelarNfseResposta", kCDataPronim),
    OperacaoPronimAbrasf(TMetodo::tmSubstituirNFSe, "tem:SubstituirNfse", "/INFSEGeracao/SubstituirNfse",
                         "SubstituirNfseResult", "SubstituirNfseResposta", kCDataPronim),
};

constexpr TPassoLimpeza kLimpezaPronim100[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};
constexpr TPassoLimpeza kLimpezaPronim202[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente kClientePronim100{kOperacoesPronim100, kPronimBaseSoap, kLimpezaPronim100};
const TTabelaCliente kClientePronim202{kOperacoesPronim202, kPronimBaseSoap, kLimpezaPronim202};

std::string CabecalhoPronim(const std::string& AVersaoAtrib, const std::string& AVersaoDados) {
  return "<tem:cabecalho versao=\"" + AVersaoAtrib + "\"><tem:versaoDados>" + AVersaoDados +
         "</tem:versaoDados></tem:cabecalho>";
}

}  // namespace

// ---- 1.00 -----------------------------------------------------------------------------------------

void TNFSeW_Pronim::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  NrOcorrOutrasRet = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = NrOcorrBaseCalc = 1;
  NrOcorrAliquota = 0;
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
}

TOrvoNFSeXWebservicePronim::TOrvoNFSeXWebservicePronim(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClientePronim100,
                                   kDeclaracaoPronimAbrasf) {}

void TOrvoNFSeProviderPronim::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigAssinar().LoteRps = true;
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  ConfigMsgDados().DadosCabecalho = CabecalhoPronim("1.00", "1.00");
}

std::string TOrvoNFSeProviderPronim::NameSpaceRetirado() const { return kNameSpacePronimAbrasf1; }

// ---- 2.02 and 2.03 ----------------------------------------------------------------------------------

void TNFSeW_Pronim202::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FOcorrAliquota = NrOcorrAliquota;
  FOcorrRespRetencao = NrOcorrRespRetencao;
  FOcorrCodigoPaisTomador = NrOcorrCodigoPaisTomador;
  Opcoes().SuprimirDecimais = !Owner().ConfigGeral().Params.TemParametro("NaoSuprimirDecimais");
}

bool TNFSeW_Pronim202::GerarXml() {
  const TNFSe& n = *NFSe;
  const bool retido = n.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao;
  NrOcorrAliquota = n.OptanteSimplesNacional == TnfseSimNao::snSim || retido ? 1 : FOcorrAliquota;
  NrOcorrRespRetencao = retido ? FOcorrRespRetencao : -1;
  NrOcorrCodigoPaisTomador = n.Tomador.Endereco.CodigoMunicipio == "9999999" ? FOcorrCodigoPaisTomador : -1;
  return TNFSeW_ABRASFv2::GerarXml();
}

TOrvoNFSeXWebservicePronim202::TOrvoNFSeXWebservicePronim202(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                             const std::string& AURL, const std::string& AMethod,
                                                             const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClientePronim202,
                                   kDeclaracaoPronimAbrasf) {}

void TOrvoNFSeProviderPronim202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "202";
  MontarCabecalhoPronim();
}

std::string TOrvoNFSeProviderPronim202::NameSpaceRetirado() const { return kNameSpacePronimAbrasf2; }

void TOrvoNFSeProviderPronim202::MontarCabecalhoPronim() {
  ConfigMsgDados().DadosCabecalho = CabecalhoPronim(ConfigWebServices().VersaoAtrib, ConfigWebServices().VersaoDados);
}

void TOrvoNFSeProviderPronim203::ConfigurarProvedor() {
  TOrvoNFSeProviderPronim202::ConfigurarProvedor();
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "203";
  MontarCabecalhoPronim();
}

}  // namespace orvo::nfse
