// nfse/providers/desenvolve/nfse_provider_desenvolve.cpp — Desenvolve's settings, RPS options and
// client.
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

const TOperacaoCliente kOperacoesDesenvolve[] = {
    DESENVOLVE_OPERACAO(tmRecepcionar, "enviarLoteRpsEnvio", "EnviarLoteRpsResposta"),
    DESENVOLVE_OPERACAO(tmRecepcionarSincrono, "enviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta"),
    DESENVOLVE_OPERACAO(tmGerar, "gerarNfseEnvio", "GerarNfseResposta"),
    DESENVOLVE_OPERACAO(tmConsultarLote, "consultarLoteRpsEnvio", "ConsultarLoteRpsResposta"),
    DESENVOLVE_OPERACAO(tmConsultarNFSePorRps, "consultarNfseRpsEnvio", "ConsultarNfseRpsResposta"),
    DESENVOLVE_OPERACAO(tmCancelarNFSe, "cancelarNfseEnvio", "CancelarNfseResposta"),
};
#undef DESENVOLVE_OPERACAO

// The reply: the Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaDesenvolve[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaCliente kTabelaDesenvolve{kOperacoesDesenvolve, "", kLimpezaDesenvolve};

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
