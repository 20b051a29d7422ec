// nfse/providers/isscampinas/nfse_provider_isscampinas203.cpp — ISSCampinas on ABRASF 2.03.
#include "nfse/providers/isscampinas/nfse_provider_isscampinas203.h"

namespace orvo::nfse {
namespace {

constexpr TPassoLimpeza kLimpezaISSCampinas203[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteISSCampinas203 = TabelaClienteISSDSF203(kLimpezaISSCampinas203);

}  // namespace

void TNFSeW_ISSCampinas203::AjustarOpcoesGravacao() {
  TNFSeW_ISSDSF203::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe2;
}

TOrvoNFSeXWebserviceISSCampinas203::TOrvoNFSeXWebserviceISSCampinas203(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                       const std::string& AURL,
                                                                       const std::string& AMethod,
                                                                       const std::string& AMimeType)
    : TOrvoNFSeXWebserviceISSDSF203(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteISSCampinas203) {}

std::string TOrvoNFSeXWebserviceISSCampinas203::TratarXmlRetornado(const std::string& AXml) {
  return TOrvoNFSeXWebserviceTabelado::TratarXmlRetornado(AXml);
}

void TOrvoNFSeProviderISSCampinas203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().QuebradeLinha = "\\s\\n";
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsSubstituirNFSe =
          a.SubstituirNFSe = true;
  UsarNameSpaceUnico("");
  // No schema of the city's 2.03 messages is published.
  ConfigSchemas().Validar = false;
}

}  // namespace orvo::nfse
