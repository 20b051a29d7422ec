// nfse/providers/govbr/nfse_provider_govbr.cpp — GovBr's settings, its writer options and its
// client table.
#include "nfse/providers/govbr/nfse_provider_govbr.h"

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

const TOperacaoCliente kOperacoesGovBr[] = {
    {TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", TLocalNameSpace::Envelope, "INFSEGeracao/RecepcionarLoteRps",
     "", "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "tem:ConsultarLoteRps", TLocalNameSpace::Envelope, "INFSEConsultas/ConsultarLoteRps",
     "", "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope,
     "INFSEConsultas/ConsultarSituacaoLoteRps", "", "tem:xmlEnvio", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfsePorRps", TLocalNameSpace::Envelope,
     "INFSEConsultas/ConsultarNfsePorRps", "", "tem:xmlEnvio", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", TLocalNameSpace::Envelope, "INFSEConsultas/ConsultarNfse", "",
     "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "tem:CancelarNfse", TLocalNameSpace::Envelope, "INFSEGeracao/CancelarNfse", "",
     "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
};

// The replies are read as they come: the base step only.
const TTabelaCliente kClienteGovBr{kOperacoesGovBr, kNameSpaceGovBr, {}};

}  // namespace

void TNFSeW_GovBr::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  NrOcorrAliquota = 1;
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
}

TOrvoNFSeXWebserviceGovBr::TOrvoNFSeXWebserviceGovBr(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                     const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteGovBr,
                                   std::string(" xmlns:tem=\"") + kNameSpaceGovBr + "\"") {}

void TOrvoNFSeProviderGovBr::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  ConfigAssinar().Rps = true;
  ConfigAssinar().CancelarNFSe = true;
}

}  // namespace orvo::nfse
