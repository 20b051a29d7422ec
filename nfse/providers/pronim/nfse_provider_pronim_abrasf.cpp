// nfse/providers/pronim/nfse_provider_pronim_abrasf.cpp — Pronim's ABRASF settings, its RPS
// options and the client tables of its two services.
#include "nfse/providers/pronim/nfse_provider_pronim_abrasf.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

constexpr const char* kNameSpacePronimAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kNameSpacePronimAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// The declaration of "tem", the SOAP base with its slash.
constexpr char kDeclaracaoPronimAbrasf[] = " xmlns:tem=\"http://tempuri.org/\"";

// "tem:<Operation>" with the message in "tem:xmlEnvio", the header in the SOAP Header.
TOperacaoCliente OperacaoPronimAbrasf(TMetodo AMetodo, std::string_view AElemento, std::string_view AAcao,
                                      std::string_view AResultado, std::string_view AResposta,
                                      TEmpacotamento AEmpacotamento) {
  return {AMetodo, AElemento, TLocalNameSpace::Envelope, AAcao, "", "tem:xmlEnvio", AEmpacotamento,
          {AResultado, AResposta}, "", true};
}

constexpr auto kEscPronim = TEmpacotamento::Escapado;
constexpr auto kCDataPronim = TEmpacotamento::CDATA;

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClientePronim100() {
  static const TOperacaoCliente linhas[] = {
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
  return linhas;
}

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClientePronim202() {
  static const TOperacaoCliente linhas[] = {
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
  return linhas;
}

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

const TTabelaCliente kClientePronim100{OperacoesDoClientePronim100, kPronimBaseSoap, kLimpezaPronim100};
const TTabelaCliente kClientePronim202{OperacoesDoClientePronim202, kPronimBaseSoap, kLimpezaPronim202};

std::string CabecalhoPronim(const std::string& AVersaoAtrib, const std::string& AVersaoDados) {
  return "<tem:cabecalho versao=\"" + AVersaoAtrib + "\"><tem:versaoDados>" + AVersaoDados +
         "</tem:versaoDados></tem:cabecalho>";
}

}  // namespace

// ---- 1.00 -----------------------------------------------------------------------------------------

namespace {

void AjustarEscritaPronim(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.NrOcorrOutrasRet = w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = 1;
  w.NrOcorrValorIr = w.NrOcorrValorCsll = w.NrOcorrValorIss = w.NrOcorrBaseCalc = 1;
  w.NrOcorrAliquota = 0;
  w.NrOcorrValorISSRetido_1 = -1;
  w.NrOcorrValorISSRetido_2 = 0;
}

void ConfigurarPronim(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigAssinar().LoteRps = true;
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigMsgDados().DadosCabecalho = CabecalhoPronim("1.00", "1.00");
}

}  // namespace

const TOrvoNFSeProviderPronim::TLinha kLinhaPronim{
    .Configurar = &ConfigurarPronim,
    .AjustarEscrita = &AjustarEscritaPronim,
    .Cliente = &kClientePronim100,
    .Declaracao = kDeclaracaoPronimAbrasf,
    .NameSpaceRetirado = kNameSpacePronimAbrasf1,
};

// ---- 2.02 and 2.03 ----------------------------------------------------------------------------------

namespace {

// On each note; what the conditions fall back to is the layout's set-up (0: written when filled).
void OpcoesDaNotaPronim202(TNFSeW_ABRASFv2& w) {
  const TNFSe& n = *w.NFSe;
  const bool retido = n.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao;
  w.NrOcorrAliquota = n.OptanteSimplesNacional == TnfseSimNao::snSim || retido ? 1 : 0;
  w.NrOcorrRespRetencao = retido ? 0 : -1;
  w.NrOcorrCodigoPaisTomador = n.Tomador.Endereco.CodigoMunicipio == "9999999" ? 0 : -1;
}

void AjustarEscritaPronim202(TNFSeW_ABRASFv2& w) {
  w.Opcoes().SuprimirDecimais = !w.Owner().ConfigGeral().Params.TemParametro("NaoSuprimirDecimais");
  w.OpcoesDaNota = &OpcoesDaNotaPronim202;
}

// The version's settings: "tem:cabecalho" with its versions.
void ConfigurarPronim20x(TOrvoNFSeProviderABRASFv2& p, const char* AVersaoDados, const char* AVersaoAtrib) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  p.ConfigWebServices().VersaoDados = AVersaoDados;
  p.ConfigWebServices().VersaoAtrib = AVersaoAtrib;
  p.ConfigMsgDados().DadosCabecalho = CabecalhoPronim(AVersaoAtrib, AVersaoDados);
}

void ConfigurarPronim202(TOrvoNFSeProviderABRASFv2& p) { ConfigurarPronim20x(p, "2.02", "202"); }
void ConfigurarPronim203(TOrvoNFSeProviderABRASFv2& p) { ConfigurarPronim20x(p, "2.03", "203"); }

}  // namespace

const TOrvoNFSeProviderPronim202::TLinha kLinhaPronim202{
    .Configurar = &ConfigurarPronim202,
    .AjustarEscrita = &AjustarEscritaPronim202,
    .Cliente = &kClientePronim202,
    .Declaracao = kDeclaracaoPronimAbrasf,
    .NameSpaceRetirado = kNameSpacePronimAbrasf2,
};

const TOrvoNFSeProviderPronim202::TLinha kLinhaPronim203{
    .Configurar = &ConfigurarPronim203,
    .AjustarEscrita = &AjustarEscritaPronim202,
    .Cliente = &kClientePronim202,
    .Declaracao = kDeclaracaoPronimAbrasf,
    .NameSpaceRetirado = kNameSpacePronimAbrasf2,
};

}  // namespace orvo::nfse
