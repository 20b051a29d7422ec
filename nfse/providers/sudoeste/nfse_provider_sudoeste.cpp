// nfse/providers/sudoeste/nfse_provider_sudoeste.cpp — Sudoeste's settings, writer options, 3.02
// service group, reply messages and client table.
#include "nfse/providers/sudoeste/nfse_provider_sudoeste.h"

#include "dfe/dfe_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// "def:<Operation>" with the header and the message escaped; the answer in "<Operation>Return".
#define SUDOESTE_OPERACAO(metodo, nome, resposta)                                                  \
  TOperacaoCliente {                                                                              \
    TMetodo::metodo, "def:" nome, TLocalNameSpace::Envelope, "", "Nfsecabecmsg", "Nfsedadosmsg", \
        TEmpacotamento::Escapado, { nome "Return", resposta }                                    \
  }

const TOperacaoCliente kOperacoesSudoeste[] = {
    SUDOESTE_OPERACAO(tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    SUDOESTE_OPERACAO(tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    SUDOESTE_OPERACAO(tmGerar, "GerarNfse", "GerarNfseResposta"),
    SUDOESTE_OPERACAO(tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    SUDOESTE_OPERACAO(tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    SUDOESTE_OPERACAO(tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    SUDOESTE_OPERACAO(tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                      "ConsultarNfseServicoPrestadoResposta"),
    SUDOESTE_OPERACAO(tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                      "ConsultarNfseServicoTomadoResposta"),
    SUDOESTE_OPERACAO(tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"),
    SUDOESTE_OPERACAO(tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
};

#undef SUDOESTE_OPERACAO

// The "@@RETORNO" marks go before the entities are decoded: decoded first, a mark inside a text
// would be taken for part of it.
constexpr TPassoLimpeza kLimpezaSudoeste[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::Renomear, "@@RETORNO", ""},
    {TTipoPassoLimpeza::Aparar},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kTabelaSudoeste{kOperacoesSudoeste, "", kLimpezaSudoeste};

// The first of the two children's trimmed texts that is not empty.
std::string TextoDeUmSudoeste(const dfe::TOrvoXmlNode* ANo, std::string_view AUm, std::string_view AOutro) {
  std::string t = rtl::Trim(dfe::resposta::Texto(ANo, AUm));
  return t.empty() ? rtl::Trim(dfe::resposta::Texto(ANo, AOutro)) : t;
}

}  // namespace

std::span<const TOperacaoCliente> OperacoesDefAbrasf2() { return kOperacoesSudoeste; }

// ---- The writers ---------------------------------------------------------------------------------

namespace {

void AjustarEscritaSudoeste(TNFSeW_ABRASFv2& w) {
  w.NrOcorrCodigoNBS = -1;
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.GerarIDRps = true;
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
}

}  // namespace

void TNFSeW_Sudoeste302::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  AjustarEscritaSudoeste(*this);
}

TNFSeWClass::TNode TNFSeW_Sudoeste302::GravarServico() {
  TNode no = NovoElemento("Servico");
  no->AppendChild(GravarValores());
  const TDadosServico& s = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  const auto ocorr = [](int32_t valor) { return static_cast<int16_t>(valor); };
  const auto campo = [&](TNode filho) { no->AppendChild(std::move(filho)); };
  int32_t exigibilidade = 0;
  rtl::TryStrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS), exigibilidade);
  const auto& ibscbs = NFSe->IBSCBS;
  campo(GerarCampo(tcStr, "#21", "IssRetido", 1, 1, ocorr(NrOcorrIssRetido),
                   p.SituacaoTributariaToStr(s.Valores.IssRetido), "ISS Retido"));
  campo(GerarCampo(tcStr, "#22", "ResponsavelRetencao", 1, 1, ocorr(NrOcorrRespRetencao),
                   p.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsavel pela Retencao"));
  campo(GerarCampo(tcStr, "#29", "ItemListaServico", 1, 8, ocorr(NrOcorrItemListaServico),
                   AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico), "Item da Lista de Servico"));
  campo(GerarCampo(tcStr, "#30", "CodigoCnae", 1, 9, ocorr(NrOcorrCodigoCNAE), foundation::FiltrarDigitos(s.CodigoCnae),
                   "Codigo CNAE"));
  campo(GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, ocorr(NrOcorrCodTribMun_1),
                   s.CodigoTributacaoMunicipio, "Codigo de Tributacao do Municipio"));
  campo(GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, ocorr(NrOcorrDiscriminacao_1),
                   ComQuebraDoProvedor(s.Discriminacao), "Discriminacao do Servico"));
  campo(GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, ocorr(NrOcorrCodigoMunic_1),
                   foundation::FiltrarDigitos(s.CodigoMunicipio), "Codigo do Municipio da Prestacao"));
  campo(GerarCampo(tcStr, "#34", "CodigoServicoNacional", 1, 20, 0, s.CodigoServicoNacional,
                   "Codigo do Servico Nacional"));
  campo(GravarCodigoPaisServico());
  campo(GerarCampo(tcInt, "#36", "ExigibilidadeISS", static_cast<int16_t>(NrMinExigISS),
                   static_cast<int16_t>(NrMaxExigISS), ocorr(NrOcorrExigibilidadeISS), exigibilidade,
                   "Exigibilidade ISS"));
  campo(GerarCampo(tcInt, "#38", "MunicipioIncidencia", 7, 7, ocorr(NrOcorrMunIncid), s.MunicipioIncidencia,
                   "Municipio de Incidencia"));
  campo(GerarCampo(tcStr, "#39", "NumeroProcesso", 1, 30, ocorr(NrOcorrNumProcesso), s.NumeroProcesso,
                   "Numero do Processo"));
  campo(GerarCampo(tcStr, "#40", "cNBS", 1, 9, 0, s.CodigoNBS, "Codigo NBS"));
  campo(GerarCampo(tcStr, "#41", "CST", 3, 3, 0, dfe::CSTIBSCBSParaTexto(ibscbs.valores.trib.gIBSCBS.CST),
                   "Situacao Tributaria do IBS/CBS"));
  campo(GerarCampo(tcStr, "#42", "cClassTrib", 6, 6, 0, ibscbs.valores.trib.gIBSCBS.cClassTrib,
                   "Classificacao Tributaria do IBS/CBS"));
  campo(GerarCampo(tcStr, "#43", "cIndOp", 1, 1, 0, ibscbs.cIndOp, "Indicador da Operacao"));
  return no;
}

// ---- The clients ---------------------------------------------------------------------------------

// ---- The providers -------------------------------------------------------------------------------

void TOrvoNFSeProviderSudoeste202::LerListaMensagens(const dfe::TOrvoXmlNode* ANode,
                                                     TNFSeWebserviceResponse& Response, const std::string& AListTag,
                                                     const std::string& /*AMessageTag*/) {
  if (!ANode) return;
  const dfe::TOrvoXmlNode* lista = dfe::resposta::Filho(ANode, AListTag);
  if (!lista) lista = ANode;
  dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("Erro");
  if (itens.empty()) itens.push_back(const_cast<dfe::TOrvoXmlNode*>(lista));
  for (const dfe::TOrvoXmlNode* item : itens) {
    const dfe::TOrvoXmlNode* campos = dfe::resposta::Filho(item, "MensagemRetorno");
    if (!campos) campos = item;
    TNFSeEventoCollectionItem m;
    m.Codigo = TextoDeUmSudoeste(campos, "Codigo", "ErroID");
    m.Descricao = TextoDeUmSudoeste(campos, "Mensagem", "ErroMensagem");
    m.Correcao = TextoDeUmSudoeste(campos, "Correcao", "ErroSolucao");
    if (m.Codigo.empty() && m.Descricao.empty() && m.Correcao.empty()) continue;
    GuardarMensagemRetorno(Response.Erros, m);
  }
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderSudoeste302::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Sudoeste302>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

namespace {

const std::string kDeclaracaoSudoeste = std::string(" xmlns:def=\"") + DefaultNamespace + "\"";

void ConfigurarSudoeste202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.CancPreencherMotivo = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  ws.AtribVerLote = "versao";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

void ConfigurarSudoeste302(TOrvoNFSeProviderABRASFv2& p) {
  ConfigurarSudoeste202(p);
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "3.02";
  ws.VersaoAtrib = "3.02";
  p.ConfigSchemas().Validar = false;
}

}  // namespace

const TOrvoNFSeProviderSudoeste202::TLinha kLinhaSudoeste202{
    .Configurar = &ConfigurarSudoeste202,
    .AjustarEscrita = &AjustarEscritaSudoeste,
    .Cliente = &kTabelaSudoeste,
    .Declaracao = kDeclaracaoSudoeste,
};

// The writer is 3.02's own (TOrvoNFSeProviderSudoeste302::InstanciarGravadorXml).
const TOrvoNFSeProviderSudoeste202::TLinha kLinhaSudoeste302{
    .Configurar = &ConfigurarSudoeste302,
    .Cliente = &kTabelaSudoeste,
    .Declaracao = kDeclaracaoSudoeste,
};

}  // namespace orvo::nfse
