// nfse/providers/systempro/nfse_provider_systempro.cpp — SystemPro's settings, writer and client.
//
// Synchronous batches, the unit send, the range query, the cancellation and the substitution
// only. Each operation is "ns2:<operation>" holding "nfseCabecMsg" and "nfseDadosMsg", "xmlns:ns2"
// SystemPro's service namespace on the envelope, with an empty SOAP action; the sends carry header
// and message in CDATA, the range query and the cancellation escaped; the answer lies under
// "return". The batch, the cancellation and the RPS of the unit send and of the substitution are
// signed. The RPS's "Rps" group is written only for a municipality whose "Params" hold
// "GerarGrupoRps".
//
// The writer's options are the row's (nfse_provider_systempro.cpp).
#include "nfse/providers/systempro/nfse_provider_systempro.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Each operation's element and answer element.
constexpr TOperacaoAbrasf2 kOperacoesSystemPro[] = {
    {TMetodo::tmRecepcionarSincrono, "EnviarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

// The Body's content with line breaks and "<br>" marks out, the escaped answer decoded, its
// declaration out.
constexpr TPassoLimpeza kLimpezaSystemPro[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// The range query and the cancellation go escaped, the sends in CDATA.
TFormaAbrasf2 FormaSystemPro(TMetodo AMetodo) {
  TFormaAbrasf2 forma;
  forma.Prefixo = "ns2";
  forma.SufixoElemento = "";
  forma.NameSpace = kNameSpaceServicoSystemPro;
  forma.SemAcao = true;
  forma.TagsAntes = {"return"};
  forma.Empacotamento = AMetodo == TMetodo::tmConsultarNFSePorFaixa || AMetodo == TMetodo::tmCancelarNFSe
                            ? TEmpacotamento::Escapado
                            : TEmpacotamento::CDATA;
  return forma;
}

}  // namespace

namespace {

void ConfigurarSystemPro201(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteAssincrono = sd.ConsultarLote = sd.ConsultarRps = false;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.01";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

void AjustarEscritaSystemPro201(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll = 1;
  w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
  w.NrOcorrValorTTS = w.NrOcorrQuantDiarias = 0;
  w.GerarTagRps = w.Owner().ConfigGeral().Params.TemParametro("GerarGrupoRps");
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSystemPro201(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaSystemPro(AMetodo), kOperacoesSystemPro, kLimpezaSystemPro);
}

}  // namespace

const TOrvoNFSeProviderSystemPro201::TLinha kLinhaSystemPro201{
    .Configurar = &ConfigurarSystemPro201,
    .AjustarEscrita = &AjustarEscritaSystemPro201,
    .CriarCliente = &CriarClienteSystemPro201,
};

}  // namespace orvo::nfse
