// nfse/providers/ereceita/nfse_provider_ereceita.cpp — eReceita's settings, writer and client.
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

}  // namespace

void TNFSeW_eReceita202::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe2;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  NrOcorrAliquota = 1;
}

TOrvoNFSeXWebserviceeReceita202::TOrvoNFSeXWebserviceeReceita202(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaeReceita(AOwner),
                                           kOperacoeseReceita) {}

void TOrvoNFSeProvidereReceita202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ServicosDisponibilizados.ConsultarServicoPrestado = false;
  g.ServicosDisponibilizados.ConsultarServicoTomado = false;
}

}  // namespace orvo::nfse
