// nfse/providers/desenvolve/nfse_provider_desenvolve.cpp — Desenvolve's settings, RPS options and
// client.
//
// Every Desenvolve municipality gets this provider, whatever version or own-API flag its table
// gives. Versions "2.03"; synchronous batches; the RPS, the batch and the cancellation signed, the
// batch and RPS queries not (Desenvolve's schema has no signature in them); no client certificate
// on the connection. Only the emission, the batch
// query, the query by RPS and the cancellation are offered. The writer always writes the rate with
// two decimals ("0.00" when zero) and the CNAE element.
//
// Each operation is "tns:<operation>" ("tns" declared on the envelope as Desenvolve's namespace)
// holding "xml" with the message escaped as text (every markup character, so an "&" in the message
// arrives as one); the header is not sent; the SOAP action is empty; the answer comes escaped in
// "return".
//
// The writer's options (the rate with two decimals, the CNAE when the note has one) are the row's;
// the layout's reader reads the replies.
#include "nfse/providers/desenvolve/nfse_provider_desenvolve.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

#define DESENVOLVE_OPERACAO(METODO, ELEMENTO, RESPOSTA)                                                        \
  TOperacaoCliente {                                                                                          \
    TMetodo::METODO, "tns:" ELEMENTO, TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::Escapado, { \
      "return", RESPOSTA                                                                                      \
    }                                                                                                         \
  }

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteDesenvolve() {
  static const TOperacaoCliente linhas[] = {
    DESENVOLVE_OPERACAO(tmRecepcionar, "enviarLoteRpsEnvio", "EnviarLoteRpsResposta"),
    DESENVOLVE_OPERACAO(tmRecepcionarSincrono, "enviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta"),
    DESENVOLVE_OPERACAO(tmGerar, "gerarNfseEnvio", "GerarNfseResposta"),
    DESENVOLVE_OPERACAO(tmConsultarLote, "consultarLoteRpsEnvio", "ConsultarLoteRpsResposta"),
    DESENVOLVE_OPERACAO(tmConsultarNFSePorRps, "consultarNfseRpsEnvio", "ConsultarNfseRpsResposta"),
    DESENVOLVE_OPERACAO(tmCancelarNFSe, "cancelarNfseEnvio", "CancelarNfseResposta"),
  };
  return linhas;
}
#undef DESENVOLVE_OPERACAO

// The reply: the Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaDesenvolve[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaCliente kTabelaDesenvolve{OperacoesDoClienteDesenvolve, "", kLimpezaDesenvolve};

}  // namespace

namespace {

void ConfigurarDesenvolve203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaNFSe = false;
  auto& s = g.ServicosDisponibilizados;
  s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
  // The batch and by-RPS queries go unsigned: Desenvolve's schema has no signature in them.
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
}

void AjustarEscritaDesenvolve203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrAliquota = 1;
  // The CNAE only when the note has one: Desenvolve's schema refuses it empty.
  w.NrOcorrCodigoCNAE = 0;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDesenvolve203(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml",
      kTabelaDesenvolve, std::string(" xmlns:tns=\"") + kDesenvolveBaseNameSpace + "/\"");
}

}  // namespace

const TOrvoNFSeProviderDesenvolve203::TLinha kLinhaDesenvolve203{
    .Configurar = &ConfigurarDesenvolve203,
    .AjustarEscrita = &AjustarEscritaDesenvolve203,
    .CriarCliente = &CriarClienteDesenvolve203,
};

}  // namespace orvo::nfse
