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

// The operation elements' declaration: the layout's namespace as default.
constexpr const char* kDeclaracaoISSVitoria = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";

void AjustarEscritaISSVitoria200(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = 1;
}

void ConfigurarISSVitoria200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  p.ConfigWebServices().VersaoDados = "2.01";
  p.UsarNameSpaceUnico(kNameSpaceISSVitoria);
}

}  // namespace

const TOrvoNFSeProviderISSVitoria200::TLinha kLinhaISSVitoria200{
    .Configurar = &ConfigurarISSVitoria200,
    .AjustarEscrita = &AjustarEscritaISSVitoria200,
    .Cliente = &TabelaISSVitoria(),
    .Declaracao = kDeclaracaoISSVitoria,
};

bool TOrvoNFSeProviderISSVitoria200::CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                                                        const std::string& ACorrecao) {
  return ACodigo == kCodigoAlertaISSVitoria || TOrvoNFSeProviderABRASFv2::CodigoIndicaAlerta(ACodigo, AMensagem, ACorrecao);
}

bool TOrvoNFSeProviderISSVitoria200::CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                                                      const std::string& ACorrecao) {
  return ACodigo != kCodigoAlertaISSVitoria && TOrvoNFSeProviderABRASFv2::CodigoIndicaErro(ACodigo, AMensagem, ACorrecao);
}

}  // namespace orvo::nfse
