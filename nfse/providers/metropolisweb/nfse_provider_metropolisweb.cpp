// nfse/providers/metropolisweb/nfse_provider_metropolisweb.cpp — MetropolisWeb's settings, its
// service group and its client table.
//
// Ids named "id"; each RPS, the batch and the cancellation signed; the connection made without the
// client certificate; line breaks of the description travel as "&#xd;". The RPS always carries
// "Aliquota" (divided by 100 unless the municipality says "NaoDividir100") and writes its service
// group in MetropolisWeb's order: the NBS code, the operation indicator and the tax classification
// before the description, an empty municipal tax code left out. Each operation "end:<Operation>"
// holds the unprefixed "<Operation>Request" with the header and the message escaped in
// "nfseCabecMsg" and "nfseDadosMsg"; "end" is declared on the envelope; the SOAP action is empty.
//
// The writer's options are the row's: in "Servico" the NBS code and the tax-reform operation and
// classification codes (only when the note has them: the city's schema refuses them empty) before
// the description; no complementary information or items.
#include "nfse/providers/metropolisweb/nfse_provider_metropolisweb.h"

#include "foundation/util_strings.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteMetropolisWeb() {
  static const TOperacaoCliente linhas[] = {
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
  return linhas;
}

// The escaped answer decoded and its declaration out.
constexpr TPassoLimpeza kLimpezaMetropolisWeb[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaCliente kClienteMetropolisWeb{OperacoesDoClienteMetropolisWeb, "", kLimpezaMetropolisWeb};

using enum TOrvoTipoCampo;

}  // namespace

namespace {

void ConfigurarMetropolisWeb(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().QuebradeLinha = "&#xd;";
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigGeral().Identificador = "id";
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
}

void AjustarEscritaMetropolisWeb(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.NrOcorrAliquota = 1;
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  using W = TNFSeW_ABRASFv1;
  w.CamposServico.Manter(
      {"Valores", "ItemListaServico", "CodigoCnae", "CodigoTributacaoMunicipio", "Discriminacao", "CodigoMunicipio"});
  w.CamposServico.InserirAntes("Discriminacao", {.Chave = "CodigoNbs", .Tag = "CodigoNbs", .Id = "#", .Max = 9,
                                                 .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                                                 .Descricao = "Código NBS"});
  w.CamposServico.InserirAntes("Discriminacao", {.Chave = "IndOp", .Tag = "IndOp", .Id = "#", .Min = 6, .Max = 6,
                                                 .Valor = [](W& e) -> rtl::Variant { return e.NFSe->IBSCBS.cIndOp; },
                                                 .Descricao = "Indicador da operação"});
  w.CamposServico.InserirAntes("Discriminacao", {.Chave = "CclassTrib", .Tag = "CclassTrib", .Id = "#", .Min = 6,
                                                 .Max = 6, .Valor = [](W& e) -> rtl::Variant {
                                                   return e.NFSe->IBSCBS.valores.trib.gIBSCBS.cClassTrib;
                                                 },
                                                 .Descricao = "Código de classificação tributária"});
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteMetropolisWeb(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml",
      kClienteMetropolisWeb, std::string(" xmlns:end=\"") + kNameSpaceMetropolisWeb + "\"");
}

}  // namespace

const TOrvoNFSeProviderMetropolisWeb::TLinha kLinhaMetropolisWeb{
    .Configurar = &ConfigurarMetropolisWeb,
    .AjustarEscrita = &AjustarEscritaMetropolisWeb,
    .CriarCliente = &CriarClienteMetropolisWeb,
};

}  // namespace orvo::nfse
