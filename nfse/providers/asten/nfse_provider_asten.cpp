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

}  // namespace

void TOrvoNFSeProviderAsten202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

void TOrvoNFSeProviderAsten202::AjustarPedido(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  AplicarAjustesPedido(kAjustesAsten, *this, Response, AMetodo);
}

void TOrvoNFSeProviderAsten202::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const TmodoEnvio modo = Response.ModoEnvio;
  // The batch carries no token of its own (Asten's schema has no place for it beside the
  // issuer's CNPJ and registration): each RPS carries it in its provider group.
  if (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono) {
    TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(Response, Params);
    return;
  }
  const std::string& p = Params.Prefixo;
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + ">" + Params.Xml + "</" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderAsten202::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                           TNFSeParamsResponse& Params) {
  // The NFS-e's identification in Asten's schema has no token.
  Response.ArquivoEnvio = PedidoCancelamentoDoMunicipioConfigurado(Response, Params, Params.Prefixo2);
}

namespace {

void AjustarEscritaAsten202(TNFSeW_ABRASFv2& w) {
  w.NrOcorrToken = 1;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteAsten202(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaAsten(), OperacoesAbrasf2(), kLimpezaAsten);
}

}  // namespace

const TOrvoNFSeProviderAsten202::TLinha kLinhaAsten202{
    .AjustarEscrita = &AjustarEscritaAsten202,
    .CriarCliente = &CriarClienteAsten202,
};

}  // namespace orvo::nfse
