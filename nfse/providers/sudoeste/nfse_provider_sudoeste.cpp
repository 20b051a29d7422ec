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

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSudoeste() {
  static const TOperacaoCliente linhas[] = {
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
  return linhas;
}

#undef SUDOESTE_OPERACAO

// The "@@RETORNO" marks go before the entities are decoded: decoded first, a mark inside a text
// would be taken for part of it. A text rule: the service puts its marks anywhere in the escaped
// answer, inside its texts too, where no tag bounds them.
constexpr TPassoLimpeza kLimpezaSudoeste[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::Renomear, "@@RETORNO", ""},
    {TTipoPassoLimpeza::Aparar},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kTabelaSudoeste{OperacoesDoClienteSudoeste, "", kLimpezaSudoeste};

// The first of the two children's trimmed texts that is not empty.
std::string TextoDeUmSudoeste(const dfe::TOrvoXmlNode* ANo, std::string_view AUm, std::string_view AOutro) {
  std::string t = rtl::Trim(dfe::resposta::Texto(ANo, AUm));
  return t.empty() ? rtl::Trim(dfe::resposta::Texto(ANo, AOutro)) : t;
}

}  // namespace

std::span<const TOperacaoCliente> OperacoesDefAbrasf2() { return OperacoesDoClienteSudoeste(); }

// ---- The writers ---------------------------------------------------------------------------------

namespace {

void AjustarEscritaSudoeste(TNFSeW_ABRASFv2& w) {
  w.NrOcorrCodigoNBS = -1;
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.GerarIDRps = true;
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
}

// 3.02: 2.02's options and its own "Servico".
void AjustarEscritaSudoeste302(TNFSeW_ABRASFv2& w) {
  AjustarEscritaSudoeste(w);
  TNFSeW_ABRASFv2::TCampos& servico = w.CamposServico;
  servico.Remover({"CodigoNbsAposTributacao", "CodigoTributacaoMunicipio_2", "CodigoNbs", "Discriminacao_2",
                   "CodigoMunicipio_2", "OutrasInformacoes", "InfAdicional", "GrupoAposInfAdicional",
                   "ListaItensServico"});
  // A requirement code that is not a number is written as 0.
  servico.TrocarValor("ExigibilidadeISS", [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
    int32_t exigibilidade = 0;
    rtl::TryStrToInt(e.Owner().ExigibilidadeISSToStr(e.NFSe->Servico.ExigibilidadeISS), exigibilidade);
    return exigibilidade;
  });
  servico.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Id = "#40", .Max = 9,
                       .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                       .Descricao = "Codigo NBS"});
  servico.Acrescentar({.Chave = "CST", .Tag = "CST", .Id = "#41", .Min = 3, .Max = 3,
                       .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
                         return dfe::CSTIBSCBSParaTexto(e.NFSe->IBSCBS.valores.trib.gIBSCBS.CST);
                       },
                       .Descricao = "Situacao Tributaria do IBS/CBS"});
  servico.Acrescentar({.Chave = "cClassTrib", .Tag = "cClassTrib", .Id = "#42", .Min = 6, .Max = 6,
                       .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
                         return e.NFSe->IBSCBS.valores.trib.gIBSCBS.cClassTrib;
                       },
                       .Descricao = "Classificacao Tributaria do IBS/CBS"});
  servico.Acrescentar({.Chave = "cIndOp", .Tag = "cIndOp", .Id = "#43", .Max = 1,
                       .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant { return e.NFSe->IBSCBS.cIndOp; },
                       .Descricao = "Indicador da Operacao"});
}

}  // namespace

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

const TOrvoNFSeProviderSudoeste202::TLinha kLinhaSudoeste302{
    .Configurar = &ConfigurarSudoeste302,
    .AjustarEscrita = &AjustarEscritaSudoeste302,
    .Cliente = &kTabelaSudoeste,
    .Declaracao = kDeclaracaoSudoeste,
};

}  // namespace orvo::nfse
