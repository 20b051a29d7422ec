// nfse/providers/isslegal/nfse_provider_isslegal.cpp — ISSLegal's settings and client.
#include "nfse/providers/isslegal/nfse_provider_isslegal.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaISSLegal[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

}  // namespace

std::span<const TPassoLimpeza> LimpezaISSLegal() { return kLimpezaISSLegal; }

TOrvoNFSeXWebserviceISSLegal203::TOrvoNFSeXWebserviceISSLegal203(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaServicoAbrasf2(),
                                           OperacoesAbrasf2(), kLimpezaISSLegal) {}

void TOrvoNFSeProviderISSLegal203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Autenticacao.RequerChaveAutorizacao = true;
  // The key goes as the "Authorization" header of every request.
  g.UseAuthorizationHeader = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

}  // namespace orvo::nfse
