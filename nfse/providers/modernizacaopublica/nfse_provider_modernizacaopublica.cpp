// nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica.cpp — ModernizacaoPublica's
// ABRASF 2.02 settings, RPS identifier, reply messages and client table.
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/sudoeste/nfse_provider_sudoeste.h"

namespace orvo::nfse {
namespace {

constexpr TPassoLimpeza kLimpezaModernizacaoPublica[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},         {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

// The operations of the "def" service shared with Sudoeste; the answer cleaned without its marks.
const TTabelaCliente kTabelaModernizacaoPublica{OperacoesDefAbrasf2, "", kLimpezaModernizacaoPublica};

}  // namespace

namespace {

void AjustarEscritaModernizacaoPublica202(TNFSeW_ABRASFv2& w) {
  w.GerarIDRps = true;
  w.FormaIdRps = {"rps", TParteDoId::DigitosDoNumero, true, true};
}

constexpr char kDeclaracaoModernizacaoPublica[] = " xmlns:def=\"http://DefaultNamespace\"";

void ConfigurarModernizacaoPublica202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.CancPreencherMotivo = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  p.UsarSchemaUnico("nfse_v202.xsd");
  p.ConfigSchemas().Validar = true;
}

}  // namespace

const TOrvoNFSeProviderModernizacaoPublica202::TLinha kLinhaModernizacaoPublica202{
    .Configurar = &ConfigurarModernizacaoPublica202,
    .AjustarEscrita = &AjustarEscritaModernizacaoPublica202,
    .Cliente = &kTabelaModernizacaoPublica,
    .Declaracao = kDeclaracaoModernizacaoPublica,
};

void TOrvoNFSeProviderModernizacaoPublica202::LerListaMensagens(const dfe::TOrvoXmlNode* ANode,
                                                                TNFSeWebserviceResponse& Response,
                                                                const std::string& AListTag,
                                                                const std::string& /*AMessageTag*/) {
  if (!ANode) return;
  const dfe::TOrvoXmlNode* lista = dfe::resposta::Filho(ANode, AListTag);
  if (!lista) lista = ANode;
  for (const dfe::TOrvoXmlNode* erro : lista->Childrens().FindAllAnyNs("Erro")) {
    TNFSeEventoCollectionItem m;
    m.Codigo = dfe::resposta::Texto(erro, "ErroID");
    m.Descricao = dfe::resposta::Texto(erro, "ErroMensagem");
    m.Correcao = dfe::resposta::Texto(erro, "ErroSolucao");
    GuardarMensagemRetorno(Response.Erros, m);
  }
}

}  // namespace orvo::nfse
