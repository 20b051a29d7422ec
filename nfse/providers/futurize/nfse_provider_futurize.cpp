// nfse/providers/futurize/nfse_provider_futurize.cpp — Futurize's settings and its client on the
// ABRASF 2.0x recipe (its synchronous batch answered as the asynchronous one).
//
// Every Futurize municipality gets this provider, whatever version its table gives. The emission
// goes one RPS at a time unless asked otherwise; a synchronous batch travels as
// "EnviarLoteRpsEnvio" and its answer comes under "EnviarLoteRpsResposta". The city's service takes
// no client certificate. The RPS, the unit send and the cancellation are signed. The client is the
// ABRASF 2.0x request shape over SOAP 1.1; the CDATA marks of its replies are taken out.
#include "nfse/providers/futurize/nfse_provider_futurize.h"


#include <vector>

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/futurize/nfse_w_futurize.h"

namespace orvo::nfse {
namespace {

// The reply: the Body's content, the CDATA marks and the usual marks out.
constexpr TPassoLimpeza kLimpezaFuturize[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::RemoverCDATA},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

// The layout's operations, the synchronous batch answered under "EnviarLoteRpsResposta".
std::vector<TOperacaoAbrasf2> OperacoesFuturize() {
  std::vector<TOperacaoAbrasf2> ops(OperacoesAbrasf2().begin(), OperacoesAbrasf2().end());
  for (TOperacaoAbrasf2& op : ops)
    if (op.Metodo == TMetodo::tmRecepcionarSincrono) op.Resposta = "EnviarLoteRpsResposta";
  return ops;
}

// The table made at the first call.
TTabelaDaLinha ClienteFuturize() {
  static const std::vector<TOperacaoAbrasf2> operacoes = OperacoesFuturize();
  static const TTabelaAbrasf2 tabela(operacoes, kLimpezaFuturize);
  return {&tabela.Tabela(), tabela.Declaracao()};
}

void ConfigurarFuturize202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.UseCertificateHTTP = false;

  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;

  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  TConfigMsgDados& m = p.ConfigMsgDados();
  m.LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
  m.DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderFuturize202::TLinha kLinhaFuturize202{
    .Configurar = &ConfigurarFuturize202,
    .AjustarEscrita = &AjustarEscritaFuturize202,
    .AjustarLeitura = &AjustarLeituraFuturize202,
    .ClienteFeitoNoPrimeiroUso = &ClienteFuturize,
};

}  // namespace orvo::nfse
