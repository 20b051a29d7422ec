// nfse/providers/adpm/nfse_provider_adpm.cpp — ADPM's settings, writer and client.
#include "nfse/providers/adpm/nfse_provider_adpm.h"

namespace orvo::nfse {
namespace {

constexpr TPassoLimpeza kLimpezaADPM[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// The table made at the first call.
TTabelaDaLinha ClienteADPM() {
  static const TTabelaAbrasf2 tabela(OperacoesAbrasf2(), kLimpezaADPM);
  return {&tabela.Tabela(), tabela.Declaracao()};
}

void AjustarEscritaADPM203(TNFSeW_ABRASFv2& w) { w.FormatoAliq = TOrvoTipoCampo::tcDe2; }

void ConfigurarADPM203(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().UseAuthorizationHeader = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderADPM203::TLinha kLinhaADPM203{
    .Configurar = &ConfigurarADPM203,
    .AjustarEscrita = &AjustarEscritaADPM203,
    .ClienteFeitoNoPrimeiroUso = &ClienteADPM,
};

}  // namespace orvo::nfse
