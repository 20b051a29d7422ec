// nfse/providers/siam/nfse_provider_siam.cpp — Siam's settings and client.
//
// Synchronous batches, the batch query and the cancellation only. Every message is in Siam's own
// namespace (its site's "/siam/nfse.xsd"). Each operation is "tem:<message element>"
// ("EnviarLoteRpsSincronoEnvio"...) holding "tem:param" with the message escaped, no header,
// "xmlns:tem" the ASP.NET services' default namespace on the envelope, the SOAP action that
// namespace + "INfse/" + the element; the answer lies under "return"/"outputXML". The city's port
// takes no client certificate.
#include "nfse/providers/siam/nfse_provider_siam.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The ASP.NET services' default namespace Siam's operations are in.
constexpr const char* kNameSpaceServicoSiam = "http://tempuri.org/";

// Each operation's element (also the end of its action) and answer element.
constexpr TOperacaoAbrasf2 kOperacoesSiam[] = {
    {TMetodo::tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio", "CancelarNfseResposta"},
};

// The Body's content only: the answer comes unescaped.
constexpr TPassoLimpeza kLimpezaSiam[] = {{TTipoPassoLimpeza::ConteudoBody}};

TFormaAbrasf2 FormaSiam() {
  TFormaAbrasf2 forma;
  forma.Prefixo = "tem";
  forma.SufixoElemento = "";
  forma.NameSpace = kNameSpaceServicoSiam;
  forma.AcaoBase = std::string(kNameSpaceServicoSiam) + "INfse/";
  forma.ComCabecalho = false;
  forma.FilhoDados = "tem:param";
  forma.TagsAntes = {"return", "outputXML"};
  return forma;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSiam200(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(p, p.Owner(), AMetodo, "text/xml", FormaSiam(),
                                                                    kOperacoesSiam, kLimpezaSiam);
}

void ConfigurarSiam200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteAssincrono = sd.EnviarUnitario = sd.ConsultarRps = sd.ConsultarFaixaNfse = false;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = sd.SubstituirNfse = false;
  p.UsarNameSpaceUnico(kNameSpaceSiam);
}

}  // namespace

const TOrvoNFSeProviderSiam200::TLinha kLinhaSiam200{
    .Configurar = &ConfigurarSiam200,
    .CriarCliente = &CriarClienteSiam200,
};

}  // namespace orvo::nfse
