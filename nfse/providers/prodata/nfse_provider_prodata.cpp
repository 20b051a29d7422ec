// nfse/providers/prodata/nfse_provider_prodata.cpp — Prodata's settings, writer and client.
#include "nfse/providers/prodata/nfse_provider_prodata.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, the blanks between tags and its declaration out.
constexpr TPassoLimpeza kLimpezaProdata[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::TirarPrologo},
};
}  // namespace

void TNFSeW_Prodata201::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
  NrOcorrAliquota = 1;
  NrOcorrValorIss = -1;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

TOrvoNFSeXWebserviceProdata201::TOrvoNFSeXWebserviceProdata201(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                               const std::string& AURL, const std::string& AMethod,
                                                               const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType,
                                           FormaComPrefixoProprio("ser", kNameSpaceServicoProdata),
                                           OperacoesAbrasf2RespostaPorFaixa(), kLimpezaProdata) {}

void TOrvoNFSeProviderProdata201::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

}  // namespace orvo::nfse
