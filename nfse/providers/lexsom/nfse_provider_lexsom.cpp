// nfse/providers/lexsom/nfse_provider_lexsom.cpp — Lexsom's settings, its writer option and its
// client table.
//
// Ids named "id"; the batch and the cancellation signed; the connection made without the client
// certificate; the service item formatted without its leading zero ("1.05"). Each operation is a
// wrapper declaring the Lexsom service namespace as its default, holding "xml" with the message's
// elements; the SOAP action is that namespace + the wrapper's name; no header.
#include "nfse/providers/lexsom/nfse_provider_lexsom.h"

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteLexsom() {
  static const TOperacaoCliente linhas[] = {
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
  return linhas;
}

// The base clean-up only.
const TTabelaCliente kClienteLexsom{OperacoesDoClienteLexsom, kNameSpaceLexsom, {}};

// The wrappers' declaration: the service namespace as default.
constexpr const char* kDeclaracaoLexsom = " xmlns=\"http://tempuri.org/\"";

void AjustarEscritaLexsom(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

void ConfigurarLexsom(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigGeral().Identificador = "id";
  p.ConfigAssinar().LoteRps = true;
  p.ConfigAssinar().CancelarNFSe = true;
}

}  // namespace

const TOrvoNFSeProviderLexsom::TLinha kLinhaLexsom{
    .Configurar = &ConfigurarLexsom,
    .AjustarEscrita = &AjustarEscritaLexsom,
    .Cliente = &kClienteLexsom,
    .Declaracao = kDeclaracaoLexsom,
};

}  // namespace orvo::nfse
