// nfse/providers/metropolisweb/nfse_provider_metropolisweb.cpp — MetropolisWeb's settings, its
// service group and its client table.
#include "nfse/providers/metropolisweb/nfse_provider_metropolisweb.h"

#include "foundation/util_strings.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

const TOperacaoCliente kOperacoesMetropolisWeb[] = {
    {TMetodo::tmRecepcionar, "end:RecepcionarLoteRps", TLocalNameSpace::Envelope, "", "nfseCabecMsg", "nfseDadosMsg",
     TEmpacotamento::Escapado, {"RecepcionarLoteRpsResponse", "outputXML", "EnviarLoteRpsResposta"},
     "RecepcionarLoteRpsRequest"},
    {TMetodo::tmConsultarLote, "end:ConsultarLoteRps", TLocalNameSpace::Envelope, "", "nfseCabecMsg", "nfseDadosMsg",
     TEmpacotamento::Escapado, {"ConsultarLoteRpsResponse", "outputXML", "ConsultarLoteRpsResposta"},
     "ConsultarLoteRpsRequest"},
    {TMetodo::tmConsultarSituacao, "end:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado,
     {"ConsultarSituacaoLoteRpsResponse", "outputXML", "ConsultarSituacaoLoteRpsResposta"},
     "ConsultarSituacaoLoteRpsRequest"},
    {TMetodo::tmConsultarNFSePorRps, "end:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"ConsultarNfsePorRpsResponse", "outputXML", "ConsultarNfseRpsResposta"},
     "ConsultarNfsePorRpsRequest"},
    {TMetodo::tmConsultarNFSe, "end:ConsultarNfse", TLocalNameSpace::Envelope, "", "nfseCabecMsg", "nfseDadosMsg",
     TEmpacotamento::Escapado, {"ConsultarNfseResponse", "outputXML", "ConsultarNfseResposta"}, "ConsultarNfseRequest"},
    {TMetodo::tmCancelarNFSe, "end:CancelarNfse", TLocalNameSpace::Envelope, "", "nfseCabecMsg", "nfseDadosMsg",
     TEmpacotamento::Escapado, {"CancelarNfseResponse", "outputXML", "CancelarNfseResposta"}, "CancelarNfseRequest"},
};

// The escaped answer decoded and its declaration out.
constexpr TPassoLimpeza kLimpezaMetropolisWeb[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaCliente kClienteMetropolisWeb{kOperacoesMetropolisWeb, "", kLimpezaMetropolisWeb};

using enum TOrvoTipoCampo;

void AnexarCampo(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

}  // namespace

void TNFSeW_MetropolisWeb::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  NrOcorrAliquota = 1;
  DivAliq100 = !Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
}

TNFSeWClass::TNode TNFSeW_MetropolisWeb::GravarServico() {
  TNode no = NovoElemento("Servico");
  const TDadosServico& s = NFSe->Servico;
  AnexarCampo(*no, GravarValores());
  AnexarCampo(*no, GerarCampo(tcStr, "#29", "ItemListaServico", 1, 5, static_cast<int16_t>(NrOcorrItemListaServico),
                              AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
                              "Código do Item da Lista Prestação de Serviços"));
  AnexarCampo(*no, GerarCampo(tcStr, "#30", "CodigoCnae", 1, 7, static_cast<int16_t>(NrOcorrCodigoCnae),
                              foundation::FiltrarDigitos(s.CodigoCnae),
                              "Classificação Nacional de Atividades Econômicas"));
  AnexarCampo(*no, GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                              "Codigo de tributação pelo ISSQN do municipio"));
  AnexarCampo(*no, GerarCampo(tcStr, "#", "CodigoNbs", 1, 9, 0, s.CodigoNBS, "Código NBS"));
  // The tax-reform codes only when the note has them: the city's schema refuses them empty.
  AnexarCampo(*no, GerarCampo(tcStr, "#", "IndOp", 6, 6, 0, NFSe->IBSCBS.cIndOp, "Indicador da operação"));
  AnexarCampo(*no, GerarCampo(tcStr, "#", "CclassTrib", 6, 6, 0, NFSe->IBSCBS.valores.trib.gIBSCBS.cClassTrib,
                              "Código de classificação tributária"));
  AnexarCampo(*no, GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebraDoProvedor(s.Discriminacao),
                              "Discriminação do Serviço"));
  AnexarCampo(*no, GravarCodigoMunicipioServico());
  return no;
}

TOrvoNFSeXWebserviceMetropolisWeb::TOrvoNFSeXWebserviceMetropolisWeb(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                     const std::string& AURL,
                                                                     const std::string& AMethod,
                                                                     const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteMetropolisWeb,
                                   std::string(" xmlns:end=\"") + kNameSpaceMetropolisWeb + "\"") {}

void TOrvoNFSeProviderMetropolisWeb::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().QuebradeLinha = "&#xd;";
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
}

}  // namespace orvo::nfse
