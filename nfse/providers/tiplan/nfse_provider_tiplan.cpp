// nfse/providers/tiplan/nfse_provider_tiplan.cpp — Tiplan's ABRASF 1.00 and 2.03 settings, writers
// and clients.
#include "nfse/providers/tiplan/nfse_provider_tiplan.h"

#include <vector>

#include "dfe/dfe_conversao.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_configuracoes.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The 1.00 operations Tiplan offers: every "inputXML" operation but the unit send.
const TTabelaCliente& ClienteTiplan() {
  static const std::vector<TOperacaoCliente> operacoes = [] {
    std::vector<TOperacaoCliente> v;
    for (const TOperacaoCliente& o : OperacoesInputXml())
      if (o.Metodo != TMetodo::tmGerar) v.push_back(o);
    return v;
  }();
  static const TTabelaCliente tabela{operacoes, kNameSpaceServicoTiplan, LimpezaInputXml()};
  return tabela;
}

// The 2.03 replies: the Body's content, line breaks and markers out, the escaped answer decoded.
// The answer inside outputXML comes with its own XML declaration: once decoded it stands in the
// middle of the reply, where no parser takes it, so every declaration goes.
constexpr TPassoLimpeza kLimpezaTiplan203[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologos},
};

TFormaAbrasf2 FormaTiplan203() {
  TFormaAbrasf2 f;
  f.NameSpace = std::string(kBaseServicoAbrasf2) + "/";
  f.AcaoBase = std::string(kBaseServicoAbrasf2) + "/";
  return f;
}

}  // namespace

// ---- 1.00 ---------------------------------------------------------------------------------------

const TTabelaCliente& TabelaTiplan(TOrvoNFSeX&) { return ClienteTiplan(); }

// ---- 2.03 ---------------------------------------------------------------------------------------

namespace {

// "IBSCBS" after "InfAdicional": the personal use, the operation, the tax situation and
// classification; nothing without a recipient's name nor a classification.
void GravarIBSCBSTiplan203(TNFSeW_ABRASFv2& w, dfe::TOrvoXmlNode& ANo) {
  const TIBSCBSDPS& i = w.NFSe->IBSCBS;
  const TgIBSCBS& g = i.valores.trib.gIBSCBS;
  if (i.dest.xNome.empty() && g.cClassTrib.empty()) return;
  TNFSeWClass::TNode no = w.NovoElemento("IBSCBS");
  no->AppendChild(
      w.GerarCampo(tcStr, "#", "OperacaoUsoConsumoPessoal", 1, 1, 1, dfe::IndicadorParaTexto(i.ConsumoPessoal)));
  no->AppendChild(w.GerarCampo(tcStr, "#", "Operacao", 6, 6, 1, i.cIndOp));
  TNFSeWClass::TNode valores = w.NovoElemento("ValoresTributos");
  valores->AppendChild(w.GerarCampo(tcStr, "#", "SituacaoTributaria", 3, 3, 1, dfe::CSTIBSCBSParaTexto(g.CST)));
  valores->AppendChild(w.GerarCampo(tcStr, "#", "ClassificacaoTributaria", 6, 6, 1, g.cClassTrib));
  no->AppendChild(std::move(valores));
  ANo.AppendChild(std::move(no));
}

}  // namespace

void AjustarEscritaTiplan203(TNFSeW_ABRASFv2& w) {
  w.GerarCodigoNbsAposTributacao = true;
  w.NameSpaceRps = kNameSpaceEsquemaTiplan203;
  w.CamposServico.Substituir("GrupoAposInfAdicional",
                             {.Chave = "GrupoAposInfAdicional", .Escrever = &GravarIBSCBSTiplan203});
}

namespace {

void ConfigurarTiplan(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigAssinar().LoteRps = true;
  p.ConfigAssinar().IncluirURI = false;
}

void AjustarEscritaTiplan(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
}

}  // namespace

const TOrvoNFSeProviderTiplan::TLinha kLinhaTiplan{
    .Configurar = &ConfigurarTiplan,
    .AjustarEscrita = &AjustarEscritaTiplan,
    .CriarCliente = &CriarClienteInputXml<&TabelaTiplan, TOrvoNFSeProviderABRASFv1>,
};

namespace {

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteTiplan203(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaTiplan203(), OperacoesAbrasf2(), kLimpezaTiplan203);
}

void ConfigurarTiplan203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.NumMaxRpsGerar = 3;
  g.QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.03";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderTiplan203::TLinha kLinhaTiplan203{
    .Configurar = &ConfigurarTiplan203,
    .AjustarEscrita = &AjustarEscritaTiplan203,
    .CriarCliente = &CriarClienteTiplan203,
};

}  // namespace orvo::nfse
