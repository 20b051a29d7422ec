// nfse/providers/prodata/nfse_provider_prodata.cpp — Prodata's settings, writer and client.
//
// Asynchronous batches. Each operation is "ser:<operation>Request" with the header and the
// message escaped, "xmlns:ser" Prodata's service namespace on the envelope, the action that
// namespace + "/" + the operation; the answer lies under "outputXML". The service item is written
// formatted without its leading zero ("09.01" as "9.01"); the federal values and the rate are
// always written, the ISS value never; the RPS, the batch, the unit send, the cancellation and the
// substitution's RPS are signed.
//
// The writer's options are the row's (nfse_provider_prodata.cpp).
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

namespace {

void ConfigurarProdata201(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.01";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

void AjustarEscritaProdata201(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll = 1;
  w.NrOcorrAliquota = 1;
  w.NrOcorrValorIss = -1;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteProdata201(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml",
      FormaComPrefixoProprio("ser", kNameSpaceServicoProdata), OperacoesAbrasf2RespostaPorFaixa(), kLimpezaProdata);
}

}  // namespace

const TOrvoNFSeProviderProdata201::TLinha kLinhaProdata201{
    .Configurar = &ConfigurarProdata201,
    .AjustarEscrita = &AjustarEscritaProdata201,
    .CriarCliente = &CriarClienteProdata201,
};

}  // namespace orvo::nfse
