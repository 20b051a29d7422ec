// nfse/providers/isscuritiba/nfse_provider_isscuritiba.cpp — ISSCuritiba's settings, writer
// options and client table.
#include "nfse/providers/isscuritiba/nfse_provider_isscuritiba.h"

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Each operation element and its result; the answer element of the layout inside the result.
constexpr TOperacaoElementoUnico kOperacoesISSCuritiba[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResult",
     "ConsultarSituacaoLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", "ConsultarNfseResult", "ConsultarNfseResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResult", "CancelarNfseResposta"},
};

constexpr TPassoLimpeza kLimpezaISSCuritiba[] = {{TTipoPassoLimpeza::ConteudoBody}};

const TTabelaElementoUnico& ClienteISSCuritiba() {
  static const TTabelaElementoUnico tabela(kOperacoesISSCuritiba, "", TEmpacotamento::Elementos,
                                           kISSCuritibaNameSpaceServico, kLimpezaISSCuritiba);
  return tabela;
}

}  // namespace

void TNFSeW_ISSCuritiba::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  DivAliq100 = true;
}

TOrvoNFSeXWebserviceISSCuritiba::TOrvoNFSeXWebserviceISSCuritiba(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, ClienteISSCuritiba().Tabela(),
                                   ClienteISSCuritiba().Declaracao()) {}

void TOrvoNFSeProviderISSCuritiba::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().Identificador = "id";
  UsarNameSpaceUnico(kISSCuritibaNameSpaceEsquema);
  ConfigAssinar().LoteRps = true;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSCuritiba::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceISSCuritiba>(*this, Owner(), AMetodo, "application/soap+xml");
}

}  // namespace orvo::nfse
