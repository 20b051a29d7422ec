// nfse/providers/issdigital/nfse_provider_issdigital.cpp — ISSDigital's settings on ABRASF 2.00,
// the credentials of its queries and its client.
#include "nfse/providers/issdigital/nfse_provider_issdigital.h"

#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// One row per operation: "ws:<name>" with the message escaped in "xml", the answer under "return".
struct TOperacaoISSDigital {
  TMetodo Metodo;
  std::string_view Nome;
  std::string_view Resposta;
};

// The services-provided query is answered by an element named like the operation itself.
constexpr TOperacaoISSDigital kOperacoesISSDigital[] = {
    {TMetodo::tmRecepcionar, "ws:RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "ws:RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "ws:GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ws:ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ws:ConsultarNfseFaixa", "ConsultarNfsePorFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ws:ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ws:ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ws:ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "ws:CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "ws:SubstituirNfse", "SubstituirNfseResposta"},
};

constexpr TPassoLimpeza kLimpezaISSDigital[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},     {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

}  // namespace

const TTabelaCliente& ClienteISSDigital200() {
  static const std::vector<TOperacaoCliente> linhas = [] {
    std::vector<TOperacaoCliente> r;
    for (const TOperacaoISSDigital& op : kOperacoesISSDigital)
      r.push_back(TOperacaoCliente{op.Metodo, op.Nome, TLocalNameSpace::Envelope, {}, {}, "xml",
                                   TEmpacotamento::Escapado, {"return", op.Resposta}});
    return r;
  }();
  static const TTabelaCliente tabela{
      .Operacoes = linhas, .AcaoBase = {}, .Limpeza = kLimpezaISSDigital, .CopiaSemCredenciais = &SemCredenciaisISSDigital};
  return tabela;
}

std::string DeclaracaoISSDigital() { return std::string(" xmlns:ws=\"") + kISSDigitalNameSpaceServico + "\""; }

namespace {

// Whether the request of the operation carries the issuer's password and secret phrase.
bool LevaCredenciais(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado: return true;
    default: return false;
  }
}

}  // namespace

std::string MascararCredencialISSDigital(std::string ATexto, const std::string& ANome, bool AEscapado) {
  const std::string abre = AEscapado ? "&lt;" + ANome + "&gt;" : "<" + ANome + ">";
  const std::string fecha = AEscapado ? "&lt;/" + ANome + "&gt;" : "</" + ANome + ">";
  for (size_t p = ATexto.find(abre); p != std::string::npos; p = ATexto.find(abre, p + abre.size())) {
    const size_t inicio = p + abre.size();
    const size_t fim = ATexto.find(fecha, inicio);
    if (fim == std::string::npos) break;
    if (fim > inicio) ATexto.replace(inicio, fim - inicio, kISSDigitalCredencialMascarada);
  }
  return ATexto;
}

std::string SemCredenciaisISSDigital(std::string ATexto) {
  for (const char* nome : {"Senha", "FraseSecreta"})
    for (const bool escapado : {false, true}) ATexto = MascararCredencialISSDigital(std::move(ATexto), nome, escapado);
  return ATexto;
}

// ---- The client ------------------------------------------------------------------------------------

// ---- The provider ----------------------------------------------------------------------------------

namespace {

void ConfigurarISSDigital200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerLogin = true;
  g.Autenticacao.RequerFraseSecreta = true;
}

}  // namespace

// The client is the provider's own: no table in the row.
const TOrvoNFSeProviderISSDigital200::TLinha kLinhaISSDigital200{
    .Configurar = &ConfigurarISSDigital200,
    .AjustarEscrita = &AjustarEscritaISSDigital200,
    .Cliente = nullptr,
    .Declaracao = {},
};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSDigital200::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      *this, Owner(), AMetodo, "text/xml", ClienteISSDigital200(), DeclaracaoISSDigital());
}

void TOrvoNFSeProviderISSDigital200::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (LevaCredenciais(AMetodo)) {
    const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
    const size_t pos = Response.ArquivoEnvio.find("</Prestador>");
    if (pos != std::string::npos)
      Response.ArquivoEnvio.insert(pos, "<Senha>" + EscaparValorAbrasf(emitente.WSSenha) + "</Senha><FraseSecreta>" +
                                            EscaparValorAbrasf(emitente.WSFraseSecr) + "</FraseSecreta>");
  }
  TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

}  // namespace orvo::nfse

namespace orvo::nfse {

void TOrvoNFSeProviderISSDigital200::GravarArquivoRps(TNotaFiscal& ANota) {
  const std::string enviado = ANota.XmlRps;
  ANota.XmlRps = SemCredenciaisISSDigital(enviado);
  TOrvoNFSeProviderABRASFv2::GravarArquivoRps(ANota);
  ANota.XmlRps = ConfigGeral().FormatoArqRecibo != TFormatoArq::tfaXml ? foundation::TirarPrologoXml(enviado) : enviado;
}

}  // namespace orvo::nfse
