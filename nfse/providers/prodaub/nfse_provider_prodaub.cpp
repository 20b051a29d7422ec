// nfse/providers/prodaub/nfse_provider_prodaub.cpp — PRODAUB's settings, identifiers, writer and
// client.
#include "nfse/providers/prodaub/nfse_provider_prodaub.h"

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, its declaration and the usual prefixes out.
constexpr TPassoLimpeza kLimpezaPRODAUB[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

}  // namespace

std::string TOrvoNFSeProviderPRODAUB204::MontarIdAssinatura(const std::string& AXml, const std::string& ADocElement,
                                                            const std::string& AIdAttr) {
  const std::string& prefixo = ConfigAssinar().IdSignatureValue;
  // A signed element without an identifier attribute (no Identificador) gives a signature without
  // Id, rather than a failed signing.
  if (prefixo.empty() || AIdAttr.empty()) return "";
  const std::string id = dfe::LerURIDoElemento(AXml, ADocElement, AIdAttr);
  const size_t traco = id.find('_');
  return " Id=\"" + prefixo + (traco == std::string::npos ? id : id.substr(traco + 1)) + "\"";
}

std::string TOrvoNFSeProviderPRODAUB204::MontarIdCancelamento(const std::string& A, const std::string& B,
                                                              const std::string& C) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"ID_PEDIDO_CANCELAMENTO_" + A + B + C + "\"";
}

namespace {

void AjustarEscritaPRODAUB204(TNFSeW_ABRASFv2& w) {
  w.NrOcorrInformacoesComplemetares = 0;
  w.TagTomador = "TomadorServico";
  w.FormaIdDeclaracao = {"ID_", TParteDoId::DigitosDoNumero, true, true};
}

void ConfigurarPRODAUB204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.04";
  ws.AtribVerLote = "versao";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = false;
  a.LoteGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = false;
  a.IdSignatureValue = "ID_ASSINATURA_";
  // The 2.04 schema requires the range's last number: a range of one number carries it too.
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClientePRODAUB204(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaServicoAbrasf2(), OperacoesAbrasf2(), kLimpezaPRODAUB);
}

}  // namespace

const TOrvoNFSeProviderPRODAUB204::TLinha kLinhaPRODAUB204{
    .Configurar = &ConfigurarPRODAUB204,
    .AjustarEscrita = &AjustarEscritaPRODAUB204,
    .CriarCliente = &CriarClientePRODAUB204,
};

}  // namespace orvo::nfse
