// nfse/providers/link3/nfse_provider_link3.cpp — Link3's settings, writer and client.
//
// Each operation is the lower-case element "tns:<operation>" holding the message escaped, with no
// header and no parameter element; "xmlns:tns" is Link3's service namespace on the envelope and
// the SOAP action is the bare operation name. The answer lies under "return" and "outputXML". The
// RPS, the batch, the unit send and the cancellation are signed; the declaration carries no Id.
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

void AjustarEscritaLink3200(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
  w.GerarIDDeclaracao = false;
  // The inner "Rps" carries the Id the RPS's signature refers to: an RPS signed without one could
  // not be verified inside the batch.
  w.GerarIDRps = true;
}

void ConfigurarLink3200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  p.ConfigMsgDados().XmlRps.InfElemento = "Rps";
}

// Link3's request shape does not change with the environment: one table,
// made at the first call, serves every call.
TTabelaDaLinha TabelaLink3() {
  static const TTabelaAbrasf2DaChamada tabela{FormaLink3(), kOperacoesLink3, {}};
  return {&tabela.Tabela(), tabela.Declaracao()};
}

}  // namespace

const TOrvoNFSeProviderLink3200::TLinha kLinhaLink3200{
    .Configurar = &ConfigurarLink3200,
    .AjustarEscrita = &AjustarEscritaLink3200,
    .ClienteFeitoNoPrimeiroUso = &TabelaLink3,
};

}  // namespace orvo::nfse
