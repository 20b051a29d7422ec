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
const TOperacaoCliente kOperacoesISSIntel[] = {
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

void TNFSeW_ISSIntel::AjustarOpcoesGravacao() {
  TNFSeW_ServicoAbrasf1::AjustarOpcoesGravacao();
  const auto& params = Owner().ConfigGeral().Params;
  DivAliq100 = !params.TemParametro("NaoDividir100");
  FormatoItemListaServico = params.TemParametro("NaoFormatarItemServico")
                                ? TFormatoItemListaServico::filsSemFormatacao
                                : TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

bool TNFSeW_ISSIntel::GerarXml() {
  // For this note only: the next one decides again.
  const int32_t aliquota = NrOcorrAliquota;
  if (NFSe->OptanteSimplesNacional == TnfseSimNao::snSim || NFSe->NaturezaOperacao == TnfseNaturezaOperacao::no4)
    NrOcorrAliquota = 1;
  const bool r = TNFSeW_ServicoAbrasf1::GerarXml();
  NrOcorrAliquota = aliquota;
  return r;
}

TNFSeWClass::TNode TNFSeW_ISSIntel::GravarServico() {
  TNode no = NovoElemento("Servico");
  const TDadosServico& s = NFSe->Servico;
  no->AppendChild(GravarValores());
  std::vector<TNode> codigos;
  codigos.push_back(GerarCampo(tcStr, "#1", "CodigoServicoNacional", 1, 12, 0, s.CodigoServicoNacional,
                               "Código do Serviço Nacional"));
  codigos.push_back(GerarCampo(tcStr, "#1", "CodigoNbs", 1, 12, 0, s.CodigoNBS, "Código NBS"));
  GravarItemAteDiscriminacao(*no, std::move(codigos));
  no->AppendChild(GerarCampo(tcStr, "#", "InformacoesComplementares", 1, 255,
                             static_cast<int16_t>(NrOcorrInformacoesComplemetares),
                             ComQuebraDoProvedor(NFSe->InformacoesComplementares), ""));
  no->AppendChild(GravarCodigoMunicipioServico());
  for (TNode& item : GravarItensServico()) no->AppendChild(std::move(item));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSIntel::GravarValores() {
  TNode no = TNFSeW_ServicoAbrasf1::GravarValores();
  const TtribFed& f = NFSe->Servico.Valores.tribFed;
  no->AppendChild(GerarCampo(tcStr, "#1", "TpRetPisCofins", 1, 1, 1, tpRetPisCofinsParaStr(f.tpRetPisCofins),
                             "Tipo de Retenção do PIS/COFINS"));
  no->AppendChild(GerarCampo(tcStr, "#1", "PisCofinsCst", 2, 2, 1, CSTParaStr(f.CST), "CST do PIS/COFINS"));
  no->AppendChild(GerarCampo(tcDe2, "#1", "BcPisCofins", 1, 15, 0, f.vBCPisCofins, "Base de Cálculo do PIS/COFINS"));
  no->AppendChild(GerarCampo(FormatoAliq, "#1", "AliquotaPis", 1, 5, 0, f.pAliqPis, "Alíquota do PIS"));
  no->AppendChild(GerarCampo(FormatoAliq, "#1", "AliquotaCofins", 1, 5, 0, f.pAliqCofins, "Alíquota do COFINS"));
  return no;
}

// ---- Client ------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceISSIntel::TOrvoNFSeXWebserviceISSIntel(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                           const std::string& AURL, const std::string& AMethod,
                                                           const std::string& AMimeType)
    : TAcaoISSIntel(AcaoISSIntel(AOwner)),
      TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType,
                                   (Tabela = TTabelaCliente{kOperacoesISSIntel, Base, kLimpezaISSIntel}),
                                   " xmlns:urn=\"" + NameSpaceExigidoDaTabela(AOwner) + "\"") {}

std::string TOrvoNFSeXWebserviceISSIntel::TratarXmlRetornado(const std::string& AXml) {
  if (EhPaginaHtml(AXml)) return MensagemDaPaginaHtml(TextoDaPaginaHtml(AXml, "<h1", "</h1>"));
  return TOrvoNFSeXWebserviceTabelado::TratarXmlRetornado(AXml);
}

// ---- Provider ----------------------------------------------------------------------------------

namespace {

void ConfigurarISSIntel(TOrvoNFSeProviderABRASFv1& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = true;
  p.UsarNameSpaceUnico(kNameSpaceAbrasf2ISSIntel);
  p.ConfigWebServices().AtribVerLote = "versao";
}

}  // namespace

// The client is the provider's own: no table in the row.
const TOrvoNFSeProviderISSIntel::TLinha kLinhaISSIntel{
    .Configurar = &ConfigurarISSIntel,
    .AjustarEscrita = nullptr,
    .Cliente = nullptr,
    .Declaracao = {},
};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSIntel::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceISSIntel>(*this, Owner(), AMetodo, "text/xml");
}

void TOrvoNFSeProviderISSIntel::LerListaMensagens(const TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  TOrvoNFSeProviderABRASFv1::LerListaMensagens(ARoot, Response, AListTag, AMessageTag);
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

}  // namespace orvo::nfse
