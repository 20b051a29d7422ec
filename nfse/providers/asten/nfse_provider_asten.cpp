// nfse/providers/asten/nfse_provider_asten.cpp — Asten's settings, writer, client and envelopes.
#include "nfse/providers/asten/nfse_provider_asten.h"

#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

TFormaAbrasf2 FormaAsten() {
  TFormaAbrasf2 forma;
  forma.SufixoElemento = "";
  forma.LocalNameSpace = TLocalNameSpace::Elemento;
  forma.NameSpace = std::string(kBaseServicoAbrasf2) + "/";
  forma.AcaoBase = std::string(kBaseServicoAbrasf2) + "/";
  forma.Envoltorio = "parameters";
  forma.TagsAntes = {"return", "outputXML"};
  return forma;
}

constexpr TPassoLimpeza kLimpezaAsten[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// The queries carry the issuer's authorisation key as "Token", the last child of their provider
// group (a body without one gets none).
constexpr TAjustePedido kAjustesAsten[] = {
    {TMetodo::tmConsultarLote, TTipoAjustePedido::Elemento, "Prestador", TLugarNoPedido::Fim, "Token",
     TValorDoPedido::ChaveAutorizacao},
    {TMetodo::tmConsultarNFSePorRps, TTipoAjustePedido::Elemento, "Prestador", TLugarNoPedido::Fim, "Token",
     TValorDoPedido::ChaveAutorizacao},
    {TMetodo::tmConsultarNFSePorFaixa, TTipoAjustePedido::Elemento, "Prestador", TLugarNoPedido::Fim, "Token",
     TValorDoPedido::ChaveAutorizacao},
    {TMetodo::tmConsultarNFSeServicoPrestado, TTipoAjustePedido::Elemento, "Prestador", TLugarNoPedido::Fim, "Token",
     TValorDoPedido::ChaveAutorizacao},
    {TMetodo::tmConsultarNFSeServicoTomado, TTipoAjustePedido::Elemento, "Prestador", TLugarNoPedido::Fim, "Token",
     TValorDoPedido::ChaveAutorizacao},
};

void ConfigurarAsten202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  // The batch forms are the layout's; the test send holds the RPS directly.
  p.TesteSemLote = true;
  // The NFS-e's identification in Asten's schema has no token.
  p.PedidoCancelamento = TOrvoNFSeProviderABRASFv2::TPedidoCancelamento::MunicipioConfigurado;
}

void AjustarEscritaAsten202(TNFSeW_ABRASFv2& w) {
  w.NrOcorrToken = 1;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteAsten202(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaAsten(), OperacoesAbrasf2(), kLimpezaAsten);
}

}  // namespace

const TOrvoNFSeProviderAsten202::TLinha kLinhaAsten202{
    .Configurar = &ConfigurarAsten202,
    .AjustarEscrita = &AjustarEscritaAsten202,
    .CriarCliente = &CriarClienteAsten202,
    .AjustesPedido = kAjustesAsten,
};

}  // namespace orvo::nfse
