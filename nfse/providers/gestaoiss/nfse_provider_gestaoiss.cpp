// nfse/providers/gestaoiss/nfse_provider_gestaoiss.cpp — GestaoISS's settings and its client on
// the ABRASF 2.0x recipe with its own clean-up of the replies.
//
// Every GestaoISS municipality gets this provider, whatever version its table gives. The client
// is the ABRASF 2.0x request shape over SOAP 1.1 (header and message escaped inside
// "nfseCabecMsg" and "nfseDadosMsg"); its replies are decoded, their declaration, the blanks
// between tags and the usual marks taken out. The RPS, the batch, the cancellation and the
// substitution are signed.
#include "nfse/providers/gestaoiss/nfse_provider_gestaoiss.h"

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/gestaoiss/nfse_w_gestaoiss.h"

namespace orvo::nfse {
namespace {

// The reply: the Body's content, the escaped answer decoded, its declaration, the blanks between
// tags and the usual marks out.
constexpr TPassoLimpeza kLimpezaGestaoISS[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},     {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

// The table made at the first call.
TTabelaDaLinha ClienteGestaoISS() {
  static const TTabelaAbrasf2 tabela(OperacoesAbrasf2(), kLimpezaGestaoISS);
  return {&tabela.Tabela(), tabela.Declaracao()};
}

void ConfigurarGestaoISS202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;

  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderGestaoISS202::TLinha kLinhaGestaoISS202{
    .Configurar = &ConfigurarGestaoISS202,
    .AjustarEscrita = &AjustarEscritaGestaoISS202,
    .ClienteFeitoNoPrimeiroUso = &ClienteGestaoISS,
};

}  // namespace orvo::nfse
