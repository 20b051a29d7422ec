// nfse/providers/lexsom/nfse_provider_lexsom.cpp — Lexsom's settings, its writer option and its
// client table.
#include "nfse/providers/lexsom/nfse_provider_lexsom.h"

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

const TOperacaoCliente kOperacoesLexsom[] = {
    {TMetodo::tmRecepcionar, "RecebeLoteRPS", TLocalNameSpace::Elemento, "RecebeLoteRPS", "", "xml",
     TEmpacotamento::Elementos, {"RecebeLoteRPSResult", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ConsultarLoteRPS", TLocalNameSpace::Elemento, "ConsultarLoteRPS", "", "xml",
     TEmpacotamento::Elementos, {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRPS", TLocalNameSpace::Elemento, "ConsultarSituacaoLoteRPS",
     "", "xml", TEmpacotamento::Elementos, {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSEPorRPS", TLocalNameSpace::Elemento, "ConsultarNFSEPorRPS", "", "xml",
     TEmpacotamento::Elementos, {"ConsultarNFSEPorRPSResult", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ConsultaNFSE", TLocalNameSpace::Elemento, "ConsultaNFSE", "", "xml",
     TEmpacotamento::Elementos, {"ConsultaNFSEResult", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "CancelamentoNFSE", TLocalNameSpace::Elemento, "CancelamentoNFSE", "", "xml",
     TEmpacotamento::Elementos, {"CancelamentoNFSEResult", "CancelarNfseResposta"}},
};

// The base clean-up only.
const TTabelaCliente kClienteLexsom{kOperacoesLexsom, kNameSpaceLexsom, {}};

}  // namespace

void TNFSeW_Lexsom::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

TOrvoNFSeXWebserviceLexsom::TOrvoNFSeXWebserviceLexsom(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteLexsom,
                                   std::string(" xmlns=\"") + kNameSpaceLexsom + "\"") {}

void TOrvoNFSeProviderLexsom::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Identificador = "id";
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().CancelarNFSe = true;
}

}  // namespace orvo::nfse
