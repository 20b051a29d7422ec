// nfse/providers/link3/nfse_provider_link3.cpp — Link3's settings, writer and client.
#include "nfse/providers/link3/nfse_provider_link3.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Link3's answer names (its range query answers "ConsultarNfsePorFaixaResposta").
constexpr TOperacaoAbrasf2 kOperacoesLink3[] = {
    {TMetodo::tmRecepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "recepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "gerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "consultarNfsePorFaixa", "ConsultarNfsePorFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "consultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "cancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "substituirNfse", "SubstituirNfseResposta"},
};

TFormaAbrasf2 FormaLink3() {
  TFormaAbrasf2 forma;
  forma.Prefixo = "tns";
  forma.SufixoElemento = "";
  forma.NameSpace = kNameSpaceLink3;
  forma.ComCabecalho = false;
  forma.FilhoDados = "";
  forma.TagsAntes = {"return", "outputXML"};
  return forma;
}

}  // namespace

void TNFSeW_Link3200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrValorIss = NrOcorrAliquota = 1;
  GerarIDDeclaracao = false;
  // The inner "Rps" carries the Id the RPS's signature refers to: an RPS signed without one could
  // not be verified inside the batch.
  GerarIDRps = true;
}

TOrvoNFSeXWebserviceLink3200::TOrvoNFSeXWebserviceLink3200(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                           const std::string& AURL, const std::string& AMethod,
                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaLink3(), kOperacoesLink3,
                                           {}) {}

void TOrvoNFSeProviderLink3200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigMsgDados().XmlRps.InfElemento = "Rps";
}

}  // namespace orvo::nfse
