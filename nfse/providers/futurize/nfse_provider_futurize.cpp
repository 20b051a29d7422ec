// nfse/providers/futurize/nfse_provider_futurize.cpp — Futurize's settings and its client on the
// ABRASF 2.0x recipe (its synchronous batch answered as the asynchronous one).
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

const TTabelaAbrasf2& ClienteFuturize() {
  static const std::vector<TOperacaoAbrasf2> operacoes = OperacoesFuturize();
  static const TTabelaAbrasf2 tabela(operacoes, kLimpezaFuturize);
  return tabela;
}

}  // namespace

TOrvoNFSeXWebserviceFuturize202::TOrvoNFSeXWebserviceFuturize202(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, ClienteFuturize().Tabela(),
                                   ClienteFuturize().Declaracao()) {}

void TOrvoNFSeProviderFuturize202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.UseCertificateHTTP = false;

  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  TConfigMsgDados& m = ConfigMsgDados();
  m.LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
  m.DadosCabecalho = MontarCabecalho();
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderFuturize202::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Futurize202>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderFuturize202::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Futurize202>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderFuturize202::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceFuturize202>(*this, Owner(), AMetodo, "text/xml");
}

}  // namespace orvo::nfse
