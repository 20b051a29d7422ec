// nfse/providers/issportovelho/nfse_provider_issportovelho.cpp — ISSPortoVelho's settings, regime
// codes, writer and client.
#include "nfse/providers/issportovelho/nfse_provider_issportovelho.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"
#include "nfse/providers/isslegal/nfse_provider_isslegal.h"

namespace orvo::nfse {
namespace {

using RetPortoVelho = TnfseRegimeEspecialTributacao;
const TTabelaCodigosMembro<RetPortoVelho, 9> kRegimePortoVelho{
    {RetPortoVelho::retNenhum, RetPortoVelho::retMovimentoMensal, RetPortoVelho::retEstimativa,
     RetPortoVelho::retSociedadeProfissionais, RetPortoVelho::retCooperativa,
     RetPortoVelho::retMicroempresarioEmpresaPP, RetPortoVelho::retMicroempresarioIndividual,
     RetPortoVelho::retISSQNAutonomos, RetPortoVelho::retISSQNSociedade},
    {"", "1", "2", "3", "4", "6", "7", "8", "9"},
    {"", "Movimento Mensal", "Estimativa", "Sociedade de profissionais", "Cooperativa",
     "Microempresário e Empresa de Pequeno Porte (ME EPP)", "Microempresário Individual (MEI)",
     "ISSQN Profissionais Autônomos", "ISSQN de Sociedade de Profissionais PJ"}};

}  // namespace

void TNFSeW_ISSPortoVelho200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrRegimeEspecialTributacao = 1;
}

TOrvoNFSeXWebserviceISSPortoVelho200::TOrvoNFSeXWebserviceISSPortoVelho200(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                           const std::string& AURL,
                                                                           const std::string& AMethod,
                                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaServicoAbrasf2(),
                                           OperacoesAbrasf2(), LimpezaISSLegal()) {}

void TOrvoNFSeProviderISSPortoVelho200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

std::string TOrvoNFSeProviderISSPortoVelho200::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return kRegimePortoVelho.Codigo(t);
}

TnfseRegimeEspecialTributacao TOrvoNFSeProviderISSPortoVelho200::StrToRegimeEspecialTributacao(bool& ok,
                                                                                              std::string_view s) {
  return kRegimePortoVelho.Valor(ok, s);
}

std::string TOrvoNFSeProviderISSPortoVelho200::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  if (kRegimePortoVelho.Codigo(t).empty()) return {};
  return kRegimePortoVelho.Descricao(t);
}

}  // namespace orvo::nfse
