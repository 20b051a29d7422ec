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

void TNFSeW_Desenvolve203::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe2;
  NrOcorrAliquota = 1;
  // The CNAE only when the note has one: Desenvolve's schema refuses it empty.
  NrOcorrCodigoCNAE = 0;
}

TOrvoNFSeXWebserviceDesenvolve203::TOrvoNFSeXWebserviceDesenvolve203(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                     const std::string& AURL,
                                                                     const std::string& AMethod,
                                                                     const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kTabelaDesenvolve,
                                   std::string(" xmlns:tns=\"") + kDesenvolveBaseNameSpace + "/\"") {}

void TOrvoNFSeProviderDesenvolve203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaNFSe = false;
  auto& s = g.ServicosDisponibilizados;
  s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderDesenvolve203::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Desenvolve203>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderDesenvolve203::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Desenvolve203>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderDesenvolve203::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceDesenvolve203>(*this, Owner(), AMetodo, "text/xml");
}

}  // namespace orvo::nfse
