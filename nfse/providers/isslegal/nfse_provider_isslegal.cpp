// nfse/providers/isslegal/nfse_provider_isslegal.cpp — ISSLegal's settings and client.
//
// ISSCamacari's request shape (the layout's service shape); every request carries the header
// "Authorization" with the issuer's authorisation key (empty when none is configured). Nothing is
// signed. The replies are decoded and their declaration taken out.
//
// The replies' clean-up: the Body's content, the escaped answer decoded, its declaration out.
//
// 2.03 is a row of the ABRASF 2.0x family: its settings and its client table are data
// (nfse_provider_isslegal.cpp).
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

namespace {

void ConfigurarISSLegal203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.Autenticacao.RequerChaveAutorizacao = true;
  // The key goes as the "Authorization" header of every request.
  g.UseAuthorizationHeader = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

// The layout's service shape does not change with the environment: one table,
// made at the first call, serves every call.
TTabelaDaLinha TabelaISSLegal() {
  static const TTabelaAbrasf2DaChamada tabela{FormaServicoAbrasf2(), OperacoesAbrasf2(), kLimpezaISSLegal};
  return {&tabela.Tabela(), tabela.Declaracao()};
}

}  // namespace

const TOrvoNFSeProviderISSLegal203::TLinha kLinhaISSLegal203{
    .Configurar = &ConfigurarISSLegal203,
    .ClienteFeitoNoPrimeiroUso = &TabelaISSLegal,
};

}  // namespace orvo::nfse
