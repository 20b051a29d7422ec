// nfse/providers/siltecnologia/nfse_provider_siltecnologia.cpp — SilTecnologia 1.00 and 2.03:
// settings, the 2.03 writer options and emission reply, the two client tables.
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia.h"

#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Every operation: the message in CDATA in "xml", no action, the answer under "return".
#define SILTEC_LINHA(metodo, elemento, ...)                                                                  \
  TOperacaoCliente {                                                                                          \
    metodo, elemento, TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::CDATA, { "return", __VA_ARGS__ } \
  }
const TOperacaoCliente kOperacoesSilTecnologia[] = {
    SILTEC_LINHA(TMetodo::tmRecepcionar, "ns2:recepcionarLoteRps", "EnviarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarSituacao, "ns2:consultarSituacaoLoteRPS", "ConsultarSituacaoLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarLote, "ns2:consultarLoteRps", "ConsultarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSePorRps, "ns2:consultarNFSePorRPS", "ConsultarNfseRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSe, "ns2:consultarNfse", "ConsultarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmCancelarNFSe, "ns2:cancelarNfse"),
};
const TOperacaoCliente kOperacoesSilTecnologia203[] = {
    SILTEC_LINHA(TMetodo::tmRecepcionar, "nfse:recepcionarLoteRps", "EnviarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmRecepcionarSincrono, "nfse:recepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    SILTEC_LINHA(TMetodo::tmGerar, "nfse:gerarNfse", "GerarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarLote, "nfse:consultarLoteRps", "ConsultarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSePorFaixa, "nfse:consultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSePorRps, "nfse:consultarNfsePorRps", "ConsultarNfseRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSeServicoPrestado, "nfse:consultarNfseServicoPrestado", "ConsultarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSeServicoTomado, "nfse:consultarNfseServicoTomado", "ConsultarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmCancelarNFSe, "nfse:cancelarNfse", "CancelarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmSubstituirNFSe, "nfse:substituirNfse", "SubstituirNfseResposta"),
};
#undef SILTEC_LINHA

constexpr TPassoLimpeza kLimpezaSilTecnologia[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};
constexpr TPassoLimpeza kLimpezaSilTecnologia203[] = {
    {TTipoPassoLimpeza::ConteudoBody},    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente kClienteSilTecnologia{kOperacoesSilTecnologia, "", kLimpezaSilTecnologia};
const TTabelaCliente kClienteSilTecnologia203{kOperacoesSilTecnologia203, "", kLimpezaSilTecnologia203};

}  // namespace

// ---- 1.00 ------------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceSilTecnologia::TOrvoNFSeXWebserviceSilTecnologia(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                     const std::string& AURL,
                                                                     const std::string& AMethod,
                                                                     const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteSilTecnologia,
                                   std::string(" xmlns:ns2=\"") + kBaseServicoAbrasf2 + "\"") {}

void TOrvoNFSeProviderSilTecnologia::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
}

// ---- 2.03 ------------------------------------------------------------------------------------------

void TNFSeW_SilTecnologia203::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrAliquota = 1;
  NrOcorrCodigoPaisServico = -1;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
}

TOrvoNFSeXWebserviceSilTecnologia203::TOrvoNFSeXWebserviceSilTecnologia203(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                           const std::string& AURL,
                                                                           const std::string& AMethod,
                                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteSilTecnologia203,
                                   std::string(" xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"") {}

void TOrvoNFSeProviderSilTecnologia203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
}

void TOrvoNFSeProviderSilTecnologia203::AssinarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TProvedorDeClasses::AssinarPedidoEmissao(Response);
  AssinarRpsSobreAMensagemUnitaria(Response);
}

void TOrvoNFSeProviderSilTecnologia203::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  TProvedorDeClasses::LerRespostaEmissao(Response);
  // A failure: an error read, or no success said.
  if (Response.Sucesso && Response.Erros.Count() == 0) return;
  // The located answer, else the whole reply when the answer was not found under "return".
  for (const std::string* texto : {&Response.ArquivoRetorno, &Response.EnvelopeRetorno}) {
    if (texto->find("<return>") == std::string::npos) continue;
    AdicionarErroAbrasf(Response, "", foundation::ConteudoDaTagXml(*texto, "return", false, true, true));
    return;
  }
}

}  // namespace orvo::nfse
