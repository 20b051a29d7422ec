// nfse/providers/issintel/nfse_provider_issintel.cpp — ISSIntel's settings, RPS groups, client
// table, reply clean-up and lower-case messages.
#include "nfse/providers/issintel/nfse_provider_issintel.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

using dfe::TOrvoXmlNode;

constexpr const char* kNameSpaceAbrasf2ISSIntel = "http://www.abrasf.org.br/nfse.xsd";

// The message as elements of "urn:<Operation>"; the action the table's base + the operation.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSIntel() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "urn:RecepcionarLoteRps", TLocalNameSpace::Envelope, "RecepcionarLoteRps", "", "",
     TEmpacotamento::Elementos, {"EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "urn:ConsultarLoteRps", TLocalNameSpace::Envelope, "ConsultarLoteRps", "", "",
     TEmpacotamento::Elementos, {"ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "urn:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope,
     "ConsultarSituacaoLoteRps", "", "", TEmpacotamento::Elementos, {"ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "urn:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "ConsultarNfsePorRps", "",
     "", TEmpacotamento::Elementos, {"ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "urn:ConsultarNfse", TLocalNameSpace::Envelope, "ConsultarNfse", "", "",
     TEmpacotamento::Elementos, {"ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "urn:CancelarNfse", TLocalNameSpace::Envelope, "CancelarNfse", "", "",
     TEmpacotamento::Elementos, {"CancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content decoded, compacted, without the usual prefixes, line breaks and markers, a
// bare "&" escaped.
constexpr TPassoLimpeza kLimpezaISSIntel[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},     {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::EscaparEComercial},
};

// The table's entry of the component's environment (homologation at code 2).
const TWebserviceInfo& EntradaISSIntel(TOrvoNFSeX& AOwner) {
  const TConfigWebServices& ws = AOwner.Provider()->ConfigWebServices();
  return AOwner.Configuracoes().WebServices().AmbienteCodigo() == 2 ? ws.Homologacao : ws.Producao;
}

TAcaoISSIntel AcaoISSIntel(TOrvoNFSeX& AOwner) {
  return TAcaoISSIntel{EntradaISSIntel(AOwner).SoapAction, {}};
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

namespace {

void AjustarEscritaISSIntel(TNFSeW_ABRASFv1& w) {
  const auto& params = w.Owner().ConfigGeral().Params;
  w.DivAliq100 = !params.TemParametro("NaoDividir100");
  w.FormatoItemListaServico = params.TemParametro("NaoFormatarItemServico")
                                  ? TFormatoItemListaServico::filsSemFormatacao
                                  : TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  using W = TNFSeW_ABRASFv1;
  w.CamposServico.InserirApos("ItemListaServico",
                              {.Chave = "CodigoServicoNacional", .Tag = "CodigoServicoNacional", .Id = "#1", .Max = 12,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoServicoNacional; },
                               .Descricao = "Código do Serviço Nacional"});
  w.CamposServico.InserirApos("CodigoServicoNacional",
                              {.Chave = "CodigoNbs", .Tag = "CodigoNbs", .Id = "#1", .Max = 12,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                               .Descricao = "Código NBS"});
  w.CamposValores.Acrescentar({.Chave = "TpRetPisCofins", .Tag = "TpRetPisCofins", .Id = "#1", .Max = 1,
                               .Ocorrencia = 1,
                               .Valor = [](W& e) -> rtl::Variant {
                                 return tpRetPisCofinsParaStr(e.NFSe->Servico.Valores.tribFed.tpRetPisCofins);
                               },
                               .Descricao = "Tipo de Retenção do PIS/COFINS"});
  w.CamposValores.Acrescentar({.Chave = "PisCofinsCst", .Tag = "PisCofinsCst", .Id = "#1", .Min = 2, .Max = 2,
                               .Ocorrencia = 1,
                               .Valor = [](W& e) -> rtl::Variant {
                                 return CSTParaStr(e.NFSe->Servico.Valores.tribFed.CST);
                               },
                               .Descricao = "CST do PIS/COFINS"});
  w.CamposValores.Acrescentar({.Chave = "BcPisCofins", .Tag = "BcPisCofins", .Id = "#1", .Tipo = tcDe2, .Max = 15,
                               .Valor = [](W& e) -> rtl::Variant {
                                 return e.NFSe->Servico.Valores.tribFed.vBCPisCofins;
                               },
                               .Descricao = "Base de Cálculo do PIS/COFINS"});
  w.CamposValores.Acrescentar({.Chave = "AliquotaPis", .Tag = "AliquotaPis", .Id = "#1", .Max = 5,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.Valores.tribFed.pAliqPis; },
                               .Descricao = "Alíquota do PIS", .TipoDaOpcao = &W::FormatoAliq});
  w.CamposValores.Acrescentar({.Chave = "AliquotaCofins", .Tag = "AliquotaCofins", .Id = "#1", .Max = 5,
                               .Valor = [](W& e) -> rtl::Variant {
                                 return e.NFSe->Servico.Valores.tribFed.pAliqCofins;
                               },
                               .Descricao = "Alíquota do COFINS", .TipoDaOpcao = &W::FormatoAliq});
  // For each note: the set-up's 0 for any other.
  w.OpcoesDaNota = [](TNFSeW_ABRASFv1& e) {
    const bool sempre =
        e.NFSe->OptanteSimplesNacional == TnfseSimNao::snSim || e.NFSe->NaturezaOperacao == TnfseNaturezaOperacao::no4;
    e.NrOcorrAliquota = sempre ? 1 : 0;
  };
}

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceISSIntel::TOrvoNFSeXWebserviceISSIntel(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                           const std::string& AURL, const std::string& AMethod,
                                                           const std::string& AMimeType)
    : TAcaoISSIntel(AcaoISSIntel(AOwner)),
      TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType,
                                   (Tabela = TTabelaCliente{OperacoesDoClienteISSIntel, Base, kLimpezaISSIntel}),
                                   " xmlns:urn=\"" + NameSpaceExigidoDaTabela(AOwner) + "\"") {}

std::string TOrvoNFSeXWebserviceISSIntel::TratarXmlRetornado(const std::string& AXml) {
  if (EhPaginaHtml(AXml)) return MensagemDaPaginaHtml(TextoDaPaginaHtml(AXml, "<h1", "</h1>"));
  return TOrvoNFSeXWebserviceTabelado::TratarXmlRetornado(AXml);
}

// ---- Provider ----------------------------------------------------------------------------------

namespace {

void LerMensagensISSIntel(TOrvoNFSeProviderABRASFv1& p, const TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                          const std::string& AListTag, const std::string& AMessageTag) {
  p.LerListaMensagensDoLayout(ARoot, Response, AListTag, AMessageTag);
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ARoot, AListTag);
  if (!lista) return;
  for (const TOrvoXmlNode* item : lista->Childrens().FindAllAnyNs(AMessageTag)) {
    TNFSeEventoCollectionItem m;
    m.Descricao = rtl::Trim(dfe::resposta::Texto(item, "mensagem"));
    if (m.Descricao.empty()) continue;
    m.Codigo = rtl::Trim(dfe::resposta::Texto(item, "codigo"));
    m.Correcao = rtl::Trim(dfe::resposta::Texto(item, "correcao"));
    GuardarMensagemRetorno(Response.Erros, m);
  }
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteISSIntel(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceISSIntel>(p, p.Owner(), AMetodo, "text/xml");
}

void ConfigurarISSIntel(TOrvoNFSeProviderABRASFv1& p) {
  p.LerMensagensDaCidade = &LerMensagensISSIntel;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = true;
  p.UsarNameSpaceUnico(kNameSpaceAbrasf2ISSIntel);
  p.ConfigWebServices().AtribVerLote = "versao";
}

}  // namespace

// The client is the provider's own: no table in the row.
const TOrvoNFSeProviderISSIntel::TLinha kLinhaISSIntel{
    .Configurar = &ConfigurarISSIntel,
    .AjustarEscrita = &AjustarEscritaISSIntel,
    .Cliente = nullptr,
    .Declaracao = {},
    .CriarCliente = &CriarClienteISSIntel,
};

}  // namespace orvo::nfse
