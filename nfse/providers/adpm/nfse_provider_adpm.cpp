// nfse/providers/adpm/nfse_provider_adpm.cpp — ADPM's settings, writer and client.
#include "nfse/providers/adpm/nfse_provider_adpm.h"

namespace orvo::nfse {
namespace {

constexpr TPassoLimpeza kLimpezaADPM[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaAbrasf2& ClienteADPM() {
  static const TTabelaAbrasf2 tabela(OperacoesAbrasf2(), kLimpezaADPM);
  return tabela;
}

}  // namespace

void TNFSeW_ADPM203::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe2;
}

TOrvoNFSeXWebserviceADPM203::TOrvoNFSeXWebserviceADPM203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                         const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, ClienteADPM().Tabela(),
                                   ClienteADPM().Declaracao()) {}

void TOrvoNFSeProviderADPM203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().UseAuthorizationHeader = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

}  // namespace orvo::nfse
