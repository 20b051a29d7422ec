// nfse/providers/virtual/nfse_provider_virtual.cpp — Virtual's settings, writer and client.
#include "nfse/providers/virtual/nfse_provider_virtual.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The city's own answer names (its range query answers "ConsultarNfsePorFaixaResposta").
constexpr TOperacaoAbrasf2 kOperacoesVirtual[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

// Without "outputXML" the path stops at "return" itself: the answer is then its child.
std::vector<std::string> RespostaAlternativaVirtual(const std::vector<std::string>& ATags) {
  if (ATags.size() != 3) return {};
  return {ATags[0], ATags[2]};
}

TFormaAbrasf2 FormaVirtual(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) {
  TFormaAbrasf2 forma;
  forma.NameSpace = kSiteAbrasfVirtual;
  forma.AcaoBase = std::string(kSiteAbrasfVirtual) + "action/awsnfsebarradogarcas.";
  forma.AcoesProprias = {
      {TMetodo::tmRecepcionar, "RECEPCIONARLOTERPS"},
      {TMetodo::tmRecepcionarSincrono, "RECEPCIONARLOTERPSSINCRONO"},
      {TMetodo::tmGerar, "GERARNFSE"},
      {TMetodo::tmConsultarLote, "CONSULTARLOTERPS"},
      {TMetodo::tmConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA"},
      {TMetodo::tmConsultarNFSePorRps, "CONSULTARNFSEPORRPS"},
      {TMetodo::tmConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO"},
      {TMetodo::tmConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO"},
      {TMetodo::tmCancelarNFSe, "CANCELARNFSE"},
      {TMetodo::tmSubstituirNFSe, "SUBSTITUIRNFSE"},
  };
  forma.TagsAntes = {"return", "outputXML"};
  forma.Ganchos.RespostaAlternativa = &RespostaAlternativaVirtual;
  return forma;
}

}  // namespace

const TChamadaAbrasf2 kChamadaVirtual202{&FormaVirtual, kOperacoesVirtual, {}};

namespace {

void AjustarEscritaVirtual202(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = 1;
  w.NrOcorrOutrasRet = w.NrOcorrAliquota = w.NrOcorrDescIncond = w.NrOcorrDescCond = 1;
  w.NrOcorrInscEstInter = w.NrOcorrRazaoSocialInterm = w.NrOcorrCodigoPaisServico = w.NrOcorrMunIncid = 1;
  // The party who withholds only when there is one: the schema refuses ResponsavelRetencao empty.
  w.NrOcorrRespRetencao = 0;
  w.FormaIdRps = w.FormaIdDeclaracao = {"\"\"", TParteDoId::Nenhuma, false};
}

void ConfigurarVirtual202(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderVirtual202::TLinha kLinhaVirtual202{
    .Configurar = &ConfigurarVirtual202,
    .AjustarEscrita = &AjustarEscritaVirtual202,
    .CriarCliente = &CriarClienteDaChamada<kChamadaVirtual202, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
