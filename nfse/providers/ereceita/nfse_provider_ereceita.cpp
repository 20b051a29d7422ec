// nfse/providers/ereceita/nfse_provider_ereceita.cpp — eReceita's settings, writer and client.
//
// Each operation is "nfs:<operation>Request" holding "nfs:nfseCabecMsg" and "nfs:nfseDadosMsg"
// with the header and the message escaped; the answer lies under "outputXML". The namespace bound
// to "nfs" and the SOAP action base are the municipality table's "NameSpace" and "SoapAction" of
// the environment in force, read at each call: production and homologation run on different
// eReceita hosts under the same paths, and a component switched between them uses the new bases
// on its next call. The RPS, the batch, the unit send and the cancellation are signed; the
// requests go over plain TLS (no client certificate).
//
// 2.02 is a row of the ABRASF 2.0x family: its settings and the writer's options are data
// (nfse_provider_ereceita.cpp); the provider keeps only the making of its client, whose request
// shape is read from the environment in force at each call.
#include "nfse/providers/ereceita/nfse_provider_ereceita.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The eight operations eReceita publishes (no query of services provided or taken).
constexpr TOperacaoAbrasf2 kOperacoeseReceita[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

// The request shape of the environment in force: the table's namespace and action base.
TFormaAbrasf2 FormaeReceita(TOrvoNFSeX& AOwner) {
  TFormaAbrasf2 forma;
  forma.Prefixo = "nfs";
  forma.FilhoCabecalho = "nfs:nfseCabecMsg";
  forma.FilhoDados = "nfs:nfseDadosMsg";
  if (auto* p = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get())) {
    const TWebserviceInfo& info = InfoDoAmbienteAgora(*p, AOwner);
    forma.NameSpace = info.NameSpace;
    forma.NameSpaceDaTabela = TChaveNameSpace::NameSpace;
    forma.AcaoBase = info.SoapAction;
  }
  return forma;
}

// Rates always written with two decimals; the item code "1.05" (formatted, no leading zero).
void AjustarEscritaeReceita202(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  w.NrOcorrAliquota = 1;
}

void ConfigurareReceita202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ServicosDisponibilizados.ConsultarServicoPrestado = false;
  g.ServicosDisponibilizados.ConsultarServicoTomado = false;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteeReceita202(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceeReceita202>(p, p.Owner(), AMetodo, "text/xml",
                                                               FormaeReceita(p.Owner()), kOperacoeseReceita);
}

}  // namespace

const TOrvoNFSeProvidereReceita202::TLinha kLinhaeReceita202{
    .Configurar = &ConfigurareReceita202,
    .AjustarEscrita = &AjustarEscritaeReceita202,
    .CriarCliente = &CriarClienteeReceita202,
};

}  // namespace orvo::nfse
