// nfse/providers/sispmjp/nfse_provider_sispmjp.cpp — SisPMJP's settings, writer and client.
#include "nfse/providers/sispmjp/nfse_provider_sispmjp.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, the usual prefixes out.
constexpr TPassoLimpeza kLimpezaSisPMJP[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// Whether the city takes the note's ISS value: a micro-enterprise of the municipality always, a
// micro or small enterprise only outside the Simples Nacional.
bool ComValorIssSisPMJP(const TNFSe& ANota) {
  using R = TnfseRegimeEspecialTributacao;
  const R regime = ANota.RegimeEspecialTributacao;
  if (regime == R::retMicroempresaMunicipal) return true;
  return ANota.OptanteSimplesNacional == TnfseSimNao::snNao && regime == R::retMicroempresarioEmpresaPP;
}

}  // namespace

void TNFSeW_SisPMJP202::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  FormatoAliq = TOrvoTipoCampo::tcDe2;
}

bool TNFSeW_SisPMJP202::GerarXml() {
  NrOcorrValorIss = ComValorIssSisPMJP(*NFSe) ? 1 : -1;
  return TNFSeW_ABRASFv2::GerarXml();
}

TOrvoNFSeXWebserviceSisPMJP202::TOrvoNFSeXWebserviceSisPMJP202(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                               const std::string& AURL, const std::string& AMethod,
                                                               const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaServicoAbrasf2(),
                                           OperacoesAbrasf2(), kLimpezaSisPMJP) {}

void TOrvoNFSeProviderSisPMJP202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigAssinar().LoteRps = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

}  // namespace orvo::nfse
