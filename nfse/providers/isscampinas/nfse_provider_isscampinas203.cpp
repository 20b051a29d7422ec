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

const TTabelaCliente& TabelaISSCampinas203(TOrvoNFSeX&) { return kClienteISSCampinas203; }

namespace {

void ConfigurarISSCampinas203(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().QuebradeLinha = "\\s\\n";
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsSubstituirNFSe =
          a.SubstituirNFSe = true;
  p.UsarNameSpaceUnico("");
  // No schema of the city's 2.03 messages is published.
  p.ConfigSchemas().Validar = false;
}

// ISSDSF 2.03's options, then the rate in two decimals.
void AjustarEscritaISSCampinas203(TNFSeW_ABRASFv2& w) {
  AjustarEscritaISSDSF203(w);
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteISSCampinas203(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDaClasse<TOrvoNFSeXWebserviceISSCampinas203>(p, AMetodo);
}

}  // namespace

const TOrvoNFSeProviderISSCampinas203::TLinha kLinhaISSCampinas203{
    .Configurar = &ConfigurarISSCampinas203,
    .AjustarEscrita = &AjustarEscritaISSCampinas203,
    .CriarCliente = &CriarClienteISSCampinas203,
};

}  // namespace orvo::nfse
