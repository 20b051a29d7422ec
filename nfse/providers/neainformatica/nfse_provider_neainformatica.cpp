// nfse/providers/neainformatica/nfse_provider_neainformatica.cpp — NEAInformatica's settings,
// writer and client.
//
// Each operation is "nfse:<operation>" holding one element named after the message
// ("EnviarLoteRpsEnvio"...) with the whole message in a CDATA section; the header is not sent;
// "xmlns:nfse" the layout's service base on the envelope, an empty SOAP action; the answer lies
// under "outputXML"/"<operation>Response". Line breaks of the texts go as "|"; the federal values
// and the ISS are always written; the RPS, the batch, the unit send and the cancellation signed.
//
// The writer's options are the row's (nfse_provider_neainformatica.cpp).
#include "nfse/providers/neainformatica/nfse_provider_neainformatica.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Each operation, its answer's element ("<operation>Response") and the element holding the message.
struct TOperacaoNEAInformatica {
  TOperacaoAbrasf2 Operacao;
  std::string_view Interno;
};

constexpr TOperacaoNEAInformatica kOperacoesNEAInformatica[] = {
    {{TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsResponse"}, "EnviarLoteRpsEnvio"},
    {{TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoResponse"},
     "EnviarLoteRpsSincronoEnvio"},
    {{TMetodo::tmGerar, "GerarNfse", "GerarNfseResponse"}, "GerarNfseEnvio"},
    {{TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResponse"}, "ConsultarLoteRpsEnvio"},
    {{TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResponse"},
     "ConsultarNfsePorFaixaEnvio"},
    {{TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsResponse"},
     "ConsultarNfsePorRpsEnvio"},
    {{TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResponse"},
     "ConsultarNfseServicoPrestadoEnvio"},
    {{TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResponse"},
     "ConsultarNfseServicoTomadoEnvio"},
    {{TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResponse"}, "CancelarNfseEnvio"},
    {{TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResponse"}, "SubstituirNfseEnvio"},
};

// The operation of the method alone (an operation the city does not offer: none, the base then
// refuses it).
std::span<const TOperacaoAbrasf2> OperacaoNEAInformatica(TMetodo AMetodo) {
  for (const TOperacaoNEAInformatica& op : kOperacoesNEAInformatica)
    if (op.Operacao.Metodo == AMetodo) return {&op.Operacao, 1};
  return {};
}

// The Body's content only: the answer comes unescaped.
constexpr TPassoLimpeza kLimpezaNEAInformatica[] = {{TTipoPassoLimpeza::ConteudoBody}};

TFormaAbrasf2 FormaNEAInformatica(TMetodo AMetodo) {
  TFormaAbrasf2 forma;
  forma.SufixoElemento = "";
  forma.NameSpace = kBaseServicoAbrasf2;
  forma.SemAcao = true;
  forma.ComCabecalho = false;
  forma.Empacotamento = TEmpacotamento::CDATA;
  for (const TOperacaoNEAInformatica& op : kOperacoesNEAInformatica)
    if (op.Operacao.Metodo == AMetodo) forma.FilhoDados = std::string(op.Interno);
  return forma;
}

}  // namespace

namespace {

void ConfigurarNEAInformatica200(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().QuebradeLinha = "|";
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
}

void AjustarEscritaNEAInformatica200(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = 1;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteNEAInformatica200(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml",
      FormaNEAInformatica(AMetodo), OperacaoNEAInformatica(AMetodo), kLimpezaNEAInformatica);
}

}  // namespace

const TOrvoNFSeProviderNEAInformatica200::TLinha kLinhaNEAInformatica200{
    .Configurar = &ConfigurarNEAInformatica200,
    .AjustarEscrita = &AjustarEscritaNEAInformatica200,
    .CriarCliente = &CriarClienteNEAInformatica200,
};

}  // namespace orvo::nfse
