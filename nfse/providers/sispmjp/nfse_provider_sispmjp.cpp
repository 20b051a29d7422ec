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

namespace {

void AjustarEscritaSisPMJP202(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.OpcoesDaNota = [](TNFSeW_ABRASFv2& e) { e.NrOcorrValorIss = ComValorIssSisPMJP(*e.NFSe) ? 1 : -1; };
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSisPMJP202(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(p, p.Owner(), AMetodo, "text/xml",
                                                                    FormaServicoAbrasf2(), OperacoesAbrasf2(),
                                                                    kLimpezaSisPMJP);
}

void ConfigurarSisPMJP202(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigAssinar().LoteRps = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.02";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderSisPMJP202::TLinha kLinhaSisPMJP202{
    .Configurar = &ConfigurarSisPMJP202,
    .AjustarEscrita = &AjustarEscritaSisPMJP202,
    .CriarCliente = &CriarClienteSisPMJP202,
};

}  // namespace orvo::nfse
