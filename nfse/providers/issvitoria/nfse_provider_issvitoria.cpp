// nfse/providers/issvitoria/nfse_provider_issvitoria.cpp — ISSVitoria's settings, writer and client.
#include "nfse/providers/issvitoria/nfse_provider_issvitoria.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

constexpr const char* kCodigoAlertaISSVitoria = "A31";

// The Body's content, line breaks and markers out, the escaped answer decoded, its declaration
// and the blanks between tags out.
constexpr TPassoLimpeza kLimpezaISSVitoria[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

// One operation: its element (the action after the namespace and "/"), its result and answer.
TOperacaoCliente OperacaoISSVitoria(TMetodo AMetodo, std::string_view AElemento, std::string_view AAcao,
                                    std::string_view AResultado, std::string_view AResposta) {
  return TOperacaoCliente{AMetodo, AElemento, TLocalNameSpace::Elemento, AAcao, "", "mensagemXML",
                          TEmpacotamento::Escapado, {AResultado, AResposta}};
}

const TTabelaCliente& TabelaISSVitoria() {
  static const TOperacaoCliente linhas[] = {
      OperacaoISSVitoria(TMetodo::tmRecepcionar, "RecepcionarLoteRps", "/RecepcionarLoteRps",
                         "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"),
      OperacaoISSVitoria(TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "/RecepcionarLoteRpsSincrono",
                         "RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"),
      OperacaoISSVitoria(TMetodo::tmGerar, "GerarNfse", "/GerarNfse", "GerarNfseResult", "GerarNfseResposta"),
      OperacaoISSVitoria(TMetodo::tmConsultarLote, "ConsultarLoteRps", "/ConsultarLoteRps", "ConsultarLoteRpsResult",
                         "ConsultarLoteRpsResposta"),
      OperacaoISSVitoria(TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "/ConsultarNfseFaixa",
                         "ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"),
      OperacaoISSVitoria(TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "/ConsultarNfsePorRps",
                         "ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"),
      OperacaoISSVitoria(TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                         "/ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResult",
                         "ConsultarNfseServicoPrestadoResposta"),
      OperacaoISSVitoria(TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                         "/ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResult",
                         "ConsultarNfseServicoTomadoResposta"),
      OperacaoISSVitoria(TMetodo::tmCancelarNFSe, "CancelarNfse", "/CancelarNfse", "CancelarNfseResult",
                         "CancelarNfseResposta"),
      OperacaoISSVitoria(TMetodo::tmSubstituirNFSe, "SubstituirNfse", "/SubstituirNfse", "SubstituirNfseResult",
                         "SubstituirNfseResposta"),
  };
  static const TTabelaCliente tabela{linhas, kNameSpaceISSVitoria, kLimpezaISSVitoria};
  return tabela;
}

}  // namespace

void TNFSeW_ISSVitoria200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
}

TOrvoNFSeXWebserviceISSVitoria200::TOrvoNFSeXWebserviceISSVitoria200(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                     const std::string& AURL,
                                                                     const std::string& AMethod,
                                                                     const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, TabelaISSVitoria(),
                                   std::string(" xmlns=\"") + kNameSpaceISSVitoria + "\"") {}

void TOrvoNFSeProviderISSVitoria200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.01";
  UsarNameSpaceUnico(kNameSpaceISSVitoria);
}

bool TOrvoNFSeProviderISSVitoria200::CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                                                        const std::string& ACorrecao) {
  return ACodigo == kCodigoAlertaISSVitoria || TOrvoNFSeProviderABRASFv2::CodigoIndicaAlerta(ACodigo, AMensagem, ACorrecao);
}

bool TOrvoNFSeProviderISSVitoria200::CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                                                      const std::string& ACorrecao) {
  return ACodigo != kCodigoAlertaISSVitoria && TOrvoNFSeProviderABRASFv2::CodigoIndicaErro(ACodigo, AMensagem, ACorrecao);
}

}  // namespace orvo::nfse
