// nfse/providers/isscamacari/nfse_provider_isscamacari.cpp — ISSCamacari's settings, writer and client.
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, the CDATA marks out.
constexpr TPassoLimpeza kLimpezaISSCamacari[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::RemoverCDATA},
};

}  // namespace

TFormaAbrasf2 FormaServicoAbrasf2() {
  TFormaAbrasf2 forma;
  forma.NameSpace = kBaseServicoAbrasf2;
  forma.AcaoBase = std::string(kBaseServicoAbrasf2) + "/";
  return forma;
}

void TNFSeW_ISSCamacari201::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
}

TOrvoNFSeXWebserviceISSCamacari201::TOrvoNFSeXWebserviceISSCamacari201(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                       const std::string& AURL,
                                                                       const std::string& AMethod,
                                                                       const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaServicoAbrasf2(),
                                           OperacoesAbrasf2(), kLimpezaISSCamacari) {}

void TOrvoNFSeProviderISSCamacari201::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "2.01";
  ws.AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

}  // namespace orvo::nfse
