// nfse/providers/isscuritiba/nfse_provider_isscuritiba.cpp — ISSCuritiba's settings, writer
// options and client table.
//
// The client speaks SOAP 1.2 ("application/soap+xml" with the action in the content type, no
// "SOAPAction" line): the operation element, named after the operation, declares the ISSCuritiba
// service namespace as its default and holds the message as elements; the action is that namespace
// followed by the operation's name; the answer lies under "<Operation>Result".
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

void AjustarEscritaISSCuritiba(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.DivAliq100 = true;
}

void ConfigurarISSCuritiba(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  p.UsarNameSpaceUnico(kISSCuritibaNameSpaceEsquema);
  p.ConfigAssinar().LoteRps = true;
}

}  // namespace

const TOrvoNFSeProviderISSCuritiba::TLinha kLinhaISSCuritiba{
    .Configurar = &ConfigurarISSCuritiba,
    .AjustarEscrita = &AjustarEscritaISSCuritiba,
    .Cliente = &ClienteISSCuritiba().Tabela(),
    .Declaracao = ClienteISSCuritiba().Declaracao(),
    .Soap12 = true,
    .TipoConteudo = "application/soap+xml",
};

}  // namespace orvo::nfse
