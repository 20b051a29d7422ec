// nfse/providers/gestaoiss/nfse_provider_gestaoiss.cpp — GestaoISS's settings and its client on
// the ABRASF 2.0x recipe with its own clean-up of the replies.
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

const TTabelaAbrasf2& ClienteGestaoISS() {
  static const TTabelaAbrasf2 tabela(OperacoesAbrasf2(), kLimpezaGestaoISS);
  return tabela;
}

}  // namespace

TOrvoNFSeXWebserviceGestaoISS202::TOrvoNFSeXWebserviceGestaoISS202(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                   const std::string& AURL, const std::string& AMethod,
                                                                   const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, ClienteGestaoISS().Tabela(),
                                   ClienteGestaoISS().Declaracao()) {}

void TOrvoNFSeProviderGestaoISS202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderGestaoISS202::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_GestaoISS202>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderGestaoISS202::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_GestaoISS202>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderGestaoISS202::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceGestaoISS202>(*this, Owner(), AMetodo, "text/xml");
}

}  // namespace orvo::nfse
