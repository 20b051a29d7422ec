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

void AjustarEscritaISSPortoVelho200(TNFSeW_ABRASFv2& w) { w.NrOcorrRegimeEspecialTributacao = 1; }

void ConfigurarISSPortoVelho200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

// The layout's service shape does not change with the environment: one table,
// made at the first call, serves every call.
TTabelaDaLinha TabelaISSPortoVelho() {
  static const TTabelaAbrasf2DaChamada tabela{FormaServicoAbrasf2(), OperacoesAbrasf2(), LimpezaISSLegal()};
  return {&tabela.Tabela(), tabela.Declaracao()};
}

}  // namespace

const TOrvoNFSeProviderISSPortoVelho200::TLinha kLinhaISSPortoVelho200{
    .Configurar = &ConfigurarISSPortoVelho200,
    .AjustarEscrita = &AjustarEscritaISSPortoVelho200,
    .ClienteFeitoNoPrimeiroUso = &TabelaISSPortoVelho,
};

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
