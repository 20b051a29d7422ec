// nfse/providers/issdsf/nfse_provider_issdsf203.cpp — ISSDSF on ABRASF 2.03: settings, writer options,
// wrappers without the namespace, the client and its clean-up.
#include "nfse/providers/issdsf/nfse_provider_issdsf203.h"

#include "foundation/util_strings.h"

namespace orvo::nfse {
namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSDSF203() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRps", TLocalNameSpace::Envelope, "", "", "", TEmpacotamento::Elementos,
     {"EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRps", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "nfse:ConsultarNfseFaixa", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"ConsultarNfseFaixaResposta"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "nfse:ConsultarNfseServicoPrestado", TLocalNameSpace::Envelope, "", "",
     "", TEmpacotamento::Elementos, {"ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "nfse:ConsultarNfseServicoTomado", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"ConsultarNfseServicoTomadoResposta"}},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfse", TLocalNameSpace::Envelope, "", "", "", TEmpacotamento::Elementos,
     {"CancelarNfseResposta"}},
    {TMetodo::tmGerar, "nfse:GerarNfse", TLocalNameSpace::Envelope, "", "", "", TEmpacotamento::Elementos,
     {"GerarNfseResposta"}},
    {TMetodo::tmRecepcionarSincrono, "nfse:RecepcionarLoteRpsSincrono", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"EnviarLoteRpsSincronoResposta"}},
    {TMetodo::tmSubstituirNFSe, "nfse:SubstituirNfse", TLocalNameSpace::Envelope, "", "", "", TEmpacotamento::Elementos,
     {"SubstituirNfseResposta"}},
  };
  return linhas;
}

// The reply cleaned by LimparXML, as UTF-8 without its declaration, the Body's content, an escaped
// answer unpacked, a bare "&" (one that starts no reference) written "&amp;", the usual prefixes out.
constexpr TPassoLimpeza kLimpezaISSDSF203[] = {
    {.Tipo = TTipoPassoLimpeza::DaCidade, .Funcao = &TOrvoNFSeXWebserviceISSDSF203::LimparXML},
    {TTipoPassoLimpeza::ReescreverUtf8},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteISSDSF203 = TabelaClienteISSDSF203(kLimpezaISSDSF203);

}  // namespace

TTabelaCliente TabelaClienteISSDSF203(std::span<const TPassoLimpeza> ALimpeza) {
  return TTabelaCliente{OperacoesDoClienteISSDSF203, "", ALimpeza};
}

const TTabelaCliente& TabelaISSDSF203(TOrvoNFSeX&) { return kClienteISSDSF203; }
std::string DeclaracaoISSDSF203(TOrvoNFSeX&, TMetodo) { return kDeclaracaoISSDSF203; }

std::string TOrvoNFSeXWebserviceISSDSF203::LimparXML(std::string_view AXml) {
  static constexpr std::string_view kEntidades[] = {"&amp;", "&lt;", "&gt;", "&apos;", "&quot;"};
  std::string r;
  r.reserve(AXml.size());
  for (size_t i = 0; i < AXml.size();) {
    const char c = AXml[i];
    if (c == '\0' || c == '\v' || c == '\f') {
      ++i;
      continue;
    }
    if (c != '&') {
      r += c;
      ++i;
      continue;
    }
    bool predefinida = false;
    for (std::string_view e : kEntidades)
      if (std::string_view(AXml).substr(i, e.size()) == e) {
        r += e;
        i += e.size();
        predefinida = true;
        break;
      }
    if (!predefinida) {
      r += "&amp;";
      ++i;
    }
  }
  return r;
}

void AjustarEscritaISSDSF203(TNFSeW_ABRASFv2& w) {
  w.NrOcorrCodigoPaisTomador = 0;
  w.NrOcorrDiscriminacao_1 = -1;
  w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrCodigoMunic_2 = 1;
  w.GerarNSRps = false;
}

namespace {

void ConfigurarISSDSF203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe =
          a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  p.ConfigSchemas().Validar = false;
}

}  // namespace

// The client is the provider's own: no table in the row.
const TOrvoNFSeProviderISSDSF203::TLinha kLinhaISSDSF203{
    .Configurar = &ConfigurarISSDSF203,
    .AjustarEscrita = &AjustarEscritaISSDSF203,
    .Cliente = nullptr,
    .Declaracao = {},
};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSDSF203::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaTabela<&TabelaISSDSF203, &DeclaracaoISSDSF203>(*this, AMetodo);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(Response, Params);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                                TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLoteRps(Response, Params);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                   TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorRps(Response, Params);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                     TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorFaixa(Response, Params);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                            TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSeServicoPrestado(Response, Params);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                          TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSeServicoTomado(Response, Params);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                            TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  Params.NameSpace2.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe(Response, Params);
}

void TOrvoNFSeProviderISSDSF203::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                              TNFSeParamsResponse& Params) {
  Params.NameSpace.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoSubstituiNFSe(Response, Params);
}

}  // namespace orvo::nfse
