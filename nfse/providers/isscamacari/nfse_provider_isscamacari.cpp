// nfse/providers/isscamacari/nfse_provider_isscamacari.cpp — ISSCamacari's settings, writer and client.
//
// The layout's service shape: "nfse:<operation>Request" with the header and the message escaped,
// "xmlns:nfse" the layout's service base on the envelope, the action that base + "/" + the
// operation, the answer under "outputXML". The RPS, the batch, the unit send, the cancellation and
// the substitution's RPS are signed; the service item is written as given. The replies are decoded
// and their CDATA marks taken out.
//
// The layout's service shape: prefix "nfse" bound to the service base on the envelope, the action
// that base + "/" + the operation.
//
// 2.01 is a row of the ABRASF 2.0x family: its settings, the writer's options and the client
// table are data (nfse_provider_isscamacari.cpp).
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, the CDATA marks out.
constexpr TPassoLimpeza kLimpezaISSCamacari[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::RemoverCDATA},
};

}  // namespace

TFormaAbrasf2 FormaServicoAbrasf2() {
  TFormaAbrasf2 forma;
  forma.NameSpace = kBaseServicoAbrasf2;
  forma.AcaoBase = std::string(kBaseServicoAbrasf2) + "/";
  return forma;
}

namespace {

void AjustarEscritaISSCamacari201(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
}

void ConfigurarISSCamacari201(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "2.01";
  ws.AtribVerLote = "versao";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

// The layout's service shape does not change with the environment: one table,
// made at the first call, serves every call.
TTabelaDaLinha TabelaISSCamacari() {
  static const TTabelaAbrasf2DaChamada tabela{FormaServicoAbrasf2(), OperacoesAbrasf2(), kLimpezaISSCamacari};
  return {&tabela.Tabela(), tabela.Declaracao()};
}

}  // namespace

const TOrvoNFSeProviderISSCamacari201::TLinha kLinhaISSCamacari201{
    .Configurar = &ConfigurarISSCamacari201,
    .AjustarEscrita = &AjustarEscritaISSCamacari201,
    .ClienteFeitoNoPrimeiroUso = &TabelaISSCamacari,
};

}  // namespace orvo::nfse
