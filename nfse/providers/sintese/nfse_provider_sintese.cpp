// nfse/providers/sintese/nfse_provider_sintese.cpp — Sintese's settings, writer and client.
#include "nfse/providers/sintese/nfse_provider_sintese.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Each operation's action name and answer element.
constexpr TOperacaoAbrasf2 kOperacoesSintese[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

// The raw reply taken as UTF-8, its declaration out; the Body's content, the escaped answer
// decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaSintese[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

std::string SoapActionSintese(TOrvoNFSeX& AOwner) {
  std::string acao;
  if (auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get()))
    acao = InfoDoAmbienteAgora(*provedor, AOwner).SoapAction;
  if (acao.empty()) acao = kAcaoPadraoSintese;
  if (acao.back() != '/') acao += '/';
  return acao;
}

TFormaAbrasf2 FormaSintese(TOrvoNFSeX& AOwner) {
  TFormaAbrasf2 forma;
  forma.NameSpace = kBaseServicoAbrasf2;
  forma.AcaoBase = SoapActionSintese(AOwner);
  forma.ElementosProprios = {{TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio"},
                             {TMetodo::tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio"},
                             {TMetodo::tmGerar, "GerarNfseEnvio"},
                             {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio"},
                             {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio"},
                             {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
                             {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio"},
                             {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio"},
                             {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio"},
                             {TMetodo::tmSubstituirNFSe, "SubstituirNfseEnvio"}};
  return forma;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSintese204(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceSintese204>(p, p.Owner(), AMetodo, "text/xml",
                                                              FormaSintese(p.Owner()), kOperacoesSintese,
                                                              kLimpezaSintese);
}

void ConfigurarSintese204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.04";
  ws.AtribVerLote = "versao";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  // The 2.04 schema requires the range's last number: a range of one number carries it too.
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
}

void AjustarEscritaSintese204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.TagTomador = "TomadorServico";
  w.NrOcorrCodigoPaisTomador = -1;
}

}  // namespace

const TOrvoNFSeProviderSintese204::TLinha kLinhaSintese204{
    .Configurar = &ConfigurarSintese204,
    .AjustarEscrita = &AjustarEscritaSintese204,
    .CriarCliente = &CriarClienteSintese204,
};

}  // namespace orvo::nfse
