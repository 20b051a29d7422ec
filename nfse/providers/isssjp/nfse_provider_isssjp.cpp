// nfse/providers/isssjp/nfse_provider_isssjp.cpp — ISSSJP's settings, its two queries with an Id and
// its client table.
#include "nfse/providers/isssjp/nfse_provider_isssjp.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSSJP() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfse:nfse_RecepcionarLoteRpsV3", TLocalNameSpace::Envelope, "RecepcionarLoteRpsV3",
     "arg0", "arg1", TEmpacotamento::CDATA, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "nfse:nfse_ConsultarLoteRpsV3", TLocalNameSpace::Envelope, "ConsultarLoteRpsV3", "arg0",
     "arg1", TEmpacotamento::Escapado, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "nfse:nfse_ConsultarSituacaoLoteRpsV3", TLocalNameSpace::Envelope,
     "ConsultarSituacaoLoteRpsV3", "arg0", "arg1", TEmpacotamento::Escapado,
     {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "nfse:nfse_ConsultarNfsePorRpsV3", TLocalNameSpace::Envelope,
     "ConsultarNfsePorRpsV3", "arg0", "arg1", TEmpacotamento::Escapado, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "nfse:nfse_ConsultarNfseV3", TLocalNameSpace::Envelope, "ConsultarNfseV3", "arg0", "arg1",
     TEmpacotamento::CDATA, {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "nfse:nfse_CancelarNfseV3", TLocalNameSpace::Envelope, "CancelarNfseV3", "arg0", "arg1",
     TEmpacotamento::Escapado, {"return", "CancelarNfseResposta"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaISSSJP[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},     {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteISSSJP{OperacoesDoClienteISSSJP, "", kLimpezaISSSJP};

const std::string kBaseSJP = kBaseEsquemasISSSJP;

}  // namespace

void TOrvoNFSeProviderISSSJP::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
  a.ConsultarNFSe = a.ConsultarNFSePorFaixa = true;

  ConfigMsgDados().PrefixoTS = "tipos";
  UsarMensagensV03(*this, kBaseSJP);
}

std::string ComIdNaRaiz(const std::string& AMensagem, const std::string& APrefixo, const std::string& ATag,
                        const std::string& AId) {
  const std::string abertura = "<" + APrefixo + ATag;
  // The whole name, not a longer one that begins the same way.
  if (ATag.empty() || AMensagem.rfind(abertura, 0) != 0 || AMensagem.size() <= abertura.size() ||
      (AMensagem[abertura.size()] != ' ' && AMensagem[abertura.size()] != '>' && AMensagem[abertura.size()] != '/'))
    return AMensagem;
  std::string r = AMensagem;
  r.insert(abertura.size(), " Id=\"" + AId + "\" ");
  return r;
}

void TOrvoNFSeProviderISSSJP::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                             TNFSeParamsResponse& Params) {
  TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaLoteRps(Response, Params);
  // The layout's step names the element itself.
  Response.ArquivoEnvio = ComIdNaRaiz(Response.ArquivoEnvio, Params.Prefixo, "ConsultarLoteRpsEnvio",
                                      EscaparValorAbrasf(Response.NumeroLote));
}

void TOrvoNFSeProviderISSSJP::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params) {
  TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSe(Response, Params);
  Response.ArquivoEnvio = ComIdNaRaiz(Response.ArquivoEnvio, Params.Prefixo, Params.TagEnvio,
                                      foundation::FiltrarDigitos(Owner().Configuracoes().Geral().Emitente.CNPJ));
}

void TOrvoNFSeProviderISSSJP::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                         TNFSeParamsResponse& Params) {
  TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe(Response, Params);
  // "Pedido" is a local element of the message, in no namespace: out of the message's namespace,
  // whether that is bound to a prefix or is the default one.
  const std::string& p = Params.Prefixo;
  std::string& envio = Response.ArquivoEnvio;
  const std::string abertura = "<" + p + "Pedido>", fecho = "</" + p + "Pedido>";
  const size_t a = envio.find(abertura), f = envio.rfind(fecho);
  if (a == std::string::npos || f == std::string::npos || f < a) return;
  envio.replace(f, fecho.size(), "</Pedido>");
  envio.replace(a, abertura.size(), p.empty() ? "<Pedido xmlns=\"\">" : "<Pedido>");
}

namespace {

void AjustarEscritaISSSJP(TNFSeW_ABRASFv1& w) {
  w.DivAliq100 = true;
  w.PrefixoPadrao = "tipos";
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteISSSJP(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml", kClienteISSSJP, " xmlns:nfse=\"" + kBaseSJP + "\"");
}

}  // namespace

const TOrvoNFSeProviderISSSJP::TLinha kLinhaISSSJP{
    .AjustarEscrita = &AjustarEscritaISSSJP,
    .CriarCliente = &CriarClienteISSSJP,
};

}  // namespace orvo::nfse
