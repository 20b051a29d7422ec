// nfse/providers/versatecnologia/nfse_provider_versatecnologia.cpp — VersaTecnologia's settings per
// version, namespace swap, schema folders, cancellation, writers and client.
#include "nfse/providers/versatecnologia/nfse_provider_versatecnologia.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "foundation/util_filesio.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ipm/nfse_w_ipm.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {
namespace {

constexpr std::string_view kParamIBSCBSVersa = "GerarGrupoIBSCBS";

// The version the component's provider writes ("2.00" when it has none).
std::string VersaoDoComponenteVersa(TOrvoNFSeX& AOwner) {
  if (auto* p = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get())) return p->ConfigWebServices().VersaoDados;
  return "2.00";
}

// The path each version adds to the municipality's service address.
std::string CaminhoDaVersaoVersa(const std::string& AVersao) {
  if (AVersao == "2.01") return "/webservice";
  if (AVersao == "2.02") return "/webservices/2.02";
  if (AVersao == "2.04") return "/webservices/2.04";
  return {};
}

TFormaAbrasf2 FormaVersaTecnologia(TOrvoNFSeX& AOwner) {
  const std::string endereco = "http://" + EnderecoDoServicoVersaTecnologia(AOwner);
  TFormaAbrasf2 forma;
  forma.Prefixo = "ns1";
  forma.NameSpace = endereco + "/nfse.wsdl";
  forma.AcaoBase = endereco + (VersaoDoComponenteVersa(AOwner) == "2.04" ? "/nfse.wsdl/" : "/servicos#");
  return forma;
}

// Every version's client: the layout's, with the form of the environment and version in force.
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteVersaTecnologia(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(p, p.Owner(), AMetodo, "text/xml",
                                                                    FormaVersaTecnologia(p.Owner()));
}

// The operations whose messages go in the web-service namespace: the layout's ten.
constexpr TMetodo kMetodosNoServicoVersa[] = {
    TMetodo::tmRecepcionar,         TMetodo::tmConsultarLote,
    TMetodo::tmConsultarNFSePorRps, TMetodo::tmConsultarNFSePorFaixa,
    TMetodo::tmConsultarNFSeServicoPrestado, TMetodo::tmConsultarNFSeServicoTomado,
    TMetodo::tmCancelarNFSe,        TMetodo::tmGerar,
    TMetodo::tmRecepcionarSincrono, TMetodo::tmSubstituirNFSe};

bool VaiNoServicoVersa(TMetodo AMetodo) {
  return std::find(std::begin(kMetodosNoServicoVersa), std::end(kMetodosNoServicoVersa), AMetodo) !=
         std::end(kMetodosNoServicoVersa);
}

// The text with every ` xmlns="<ADe>"` made ` xmlns="<APara>"`.
std::string TrocarDeclaracaoPadraoVersa(std::string AXml, const std::string& ADe, const std::string& APara) {
  if (ADe == APara) return AXml;
  const std::string de = " xmlns=\"" + ADe + "\"";
  const std::string para = " xmlns=\"" + APara + "\"";
  for (size_t p = AXml.find(de); p != std::string::npos; p = AXml.find(de, p + para.size())) AXml.replace(p, de.size(), para);
  return AXml;
}

// In the versions that swap them, the text in the web-service namespace (AParaACidade) or in the
// municipality's XML namespace: every part signed and every message of the layout's ten sent in
// the first, checked in the second.
std::string TextoDaCidadeVersa(TOrvoNFSeProviderABRASFv2& p, const std::string& AXml, std::optional<TMetodo> AMetodo,
                               bool AParaACidade) {
  auto& versa = static_cast<TOrvoNFSeProviderVersaTecnologia200&>(p);
  if (!versa.TrocaNameSpace() || (AMetodo && !VaiNoServicoVersa(*AMetodo))) return AXml;
  const std::string& xml = p.ConfigWebServices().Producao.XMLNameSpace;
  const std::string servico = versa.NameSpaceDoServico();
  return AParaACidade ? TrocarDeclaracaoPadraoVersa(AXml, xml, servico)
                      : TrocarDeclaracaoPadraoVersa(AXml, servico, xml);
}

}  // namespace

std::string EnderecoDoServicoVersaTecnologia(TOrvoNFSeX& AOwner) {
  std::string base;
  std::string versao = "2.00";
  if (auto* p = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get())) {
    base = p->ConfigGeral().Params.ValorParametro(EmProducaoAgora(AOwner) ? "URLProducao" : "URLHomologacao");
    versao = p->ConfigWebServices().VersaoDados;
  }
  return base + CaminhoDaVersaoVersa(versao);
}

// ---- Writers ---------------------------------------------------------------------------------------

void AjustarEscritaVersaTecnologia200(TNFSeW_ABRASFv2& w) {
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = w.NrOcorrOutrasRet = w.NrOcorrDescIncond = w.NrOcorrDescCond = 1;
  // The withholding party goes whenever the note names one; never empty, as every ABRASF model
  // takes it only as 1 or 2.
  w.NrOcorrRespRetencao = 0;
  w.NrOcorrCodigoPaisServico = 1;
  w.NrOcorrRazaoSocialInterm = 1;
}

void TNFSeW_VersaTecnologia201::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  AjustarEscritaVersaTecnologia200(*this);
  NrOcorrValorDeducoes = 1;
  TagTomador = "TomadorServico";
}

TNFSeWClass::TNode TNFSeW_VersaTecnologia201::GravarValores() {
  TValores& v = NFSe->Servico.Valores;
  // The city takes the withheld amount as the ISS amount of a note that gives none.
  if (v.ValorIss == 0 && v.ValorIssRetido > 0) v.ValorIss = v.ValorIssRetido;
  return TNFSeW_ABRASFv2::GravarValores();
}

// ---- 2.00 --------------------------------------------------------------------------------------------

void TOrvoNFSeProviderVersaTecnologia200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.00";
  ws.VersaoAtrib = "2.00";
  UsarSchemaUnico("nfse.xsd");
  if (Linha().Configurar) Linha().Configurar(*this);
}

std::string TOrvoNFSeProviderVersaTecnologia200::GetSchemaPath() {
  const std::string& versao = ConfigWebServices().VersaoDados;
  if (versao == "2.00" || (versao == "2.04" && GeraGrupoIBSCBS())) return TOrvoNFSeProviderABRASFv2::GetSchemaPath();
  return PastaDoMunicipio();
}

bool TOrvoNFSeProviderVersaTecnologia200::GeraGrupoIBSCBS() { return ConfigGeral().Params.TemParametro(kParamIBSCBSVersa); }

void TOrvoNFSeProviderVersaTecnologia200::UsarNameSpacesDoMunicipio(const std::string& ASchema) {
  const TConfigWebServices& ws = ConfigWebServices();
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(InfoDoAmbienteAgora(*this, Owner()).NameSpace);
  // A municipality whose table names no XML namespace keeps the layout's (and nothing is swapped).
  if (!ws.Producao.XMLNameSpace.empty()) UsarNameSpaceUnico(ws.Producao.XMLNameSpace);
  UsarSchemaUnico(ASchema);
}

std::string TOrvoNFSeProviderVersaTecnologia200::PastaDoMunicipio() {
  return foundation::PastaComBarra(TOrvoNFSeProviderABRASFv2::GetSchemaPath()) + ConfigGeral().CodIBGE + "/";
}

std::string TOrvoNFSeProviderVersaTecnologia200::NameSpaceDoServico() {
  std::string servico = InfoDoAmbienteAgora(*this, Owner()).NameSpace;
  if (ConfigWebServices().VersaoDados == "2.01") {
    constexpr std::string_view kCaminho = "/webservice";
    const size_t p = servico.find(kCaminho);
    if (p != std::string::npos) servico.erase(p, kCaminho.size());
  }
  return servico;
}

bool TOrvoNFSeProviderVersaTecnologia200::TrocaNameSpace() {
  const std::string& xml = ConfigWebServices().Producao.XMLNameSpace;
  return ConfigWebServices().VersaoDados != "2.00" && !xml.empty() && ConfigMsgDados().XmlRps.xmlns == xml;
}

std::string TOrvoNFSeProviderVersaTecnologia200::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  switch (t) {
    case TnfseResponsavelRetencao::rtTomador: return "1";
    case TnfseResponsavelRetencao::rtPrestador: return "2";
    default: return {};
  }
}

TnfseResponsavelRetencao TOrvoNFSeProviderVersaTecnologia200::StrToResponsavelRetencao(bool& ok, std::string_view s) {
  ok = true;
  if (s == "2") return TnfseResponsavelRetencao::rtPrestador;
  if (s.empty()) return TnfseResponsavelRetencao::rtNenhum;
  ok = s == "1";
  return TnfseResponsavelRetencao::rtTomador;
}

std::string TOrvoNFSeProviderVersaTecnologia200::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) {
  switch (t) {
    case TnfseResponsavelRetencao::rtTomador: return "1 - Tomador";
    case TnfseResponsavelRetencao::rtPrestador: return "2 - Prestador";
    default: return {};
  }
}

namespace {

void AjustarEscritaVersaTecnologia204(TNFSeW_ABRASFv2& w) {
  AjustarEscritaVersaTecnologia200(w);
  w.DivAliq100 = false;
  w.FormatoAliq = TOrvoTipoCampo::tcDe4;
  w.NrOcorrCodigoPaisServico = -1;
  w.NrOcorrValTotTrib = 1;
  w.TagTomador = "TomadorServico";
  w.CamposServico.MoverApos("CodigoNbs", "CodigoTributacaoMunicipio");
  w.CamposServico.InserirApos(
      "ExigibilidadeISS",
      {.Chave = "IdentifNaoExigibilidade", .Tag = "IdentifNaoExigibilidade", .Id = "#36",
       .Tipo = TOrvoTipoCampo::tcInt, .Max = 4, .Ocorrencia = 1,
       .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
         int32_t naoExigibilidade = 0;
         if (!rtl::TryStrToInt(e.NFSe->Servico.IdentifNaoExigibilidade, naoExigibilidade)) naoExigibilidade = 0;
         return naoExigibilidade;
       },
       .Descricao = "Identificacao da Nao Exigibilidade"});
  w.CamposServico.Remover({"CodigoNbsAposTributacao", "CodigoTributacaoMunicipio_2", "CodigoServicoNacional",
                           "Discriminacao_2", "CodigoMunicipio_2", "GrupoAposInfAdicional"});
  // With "GerarGrupoIBSCBS", the IBS/CBS group closes the declaration when the note has its data.
  w.CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                  if (e.Owner().ConfigGeral().Params.TemParametro(kParamIBSCBSVersa) &&
                                      GerarGrupoIBSCBSIpm(e.NFSe->IBSCBS))
                                    no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                }});
}

// ---- 2.01, 2.02, 2.04 --------------------------------------------------------------------------------

// The settings of 2.01, 2.02 and 2.04 after 2.00's: their versions, the municipality's XML
// namespace (2.04 with "GerarGrupoIBSCBS": the layout's), the cancellation's form.
void ConfigurarVersaTecnologia201(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "201";
  static_cast<TOrvoNFSeProviderVersaTecnologia200&>(p).UsarNameSpacesDoMunicipio("nfse_v201.xsd");
  p.PedidoCancelamento = TOrvoNFSeProviderABRASFv2::TPedidoCancelamento::MunicipioConfigurado;
}

void ConfigurarVersaTecnologia204(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigAssinar().CancelarNFSe = false;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "204";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  // The 2.04 model requires the range's last number: a range of one number carries it too.
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  if (p.ConfigGeral().Params.TemParametro(kParamIBSCBSVersa)) {
    p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
    p.UsarSchemaUnico("nfse.xsd");
  } else {
    static_cast<TOrvoNFSeProviderVersaTecnologia200&>(p).UsarNameSpacesDoMunicipio("nfse_v204.xsd");
  }
  p.PedidoCancelamento = TOrvoNFSeProviderABRASFv2::TPedidoCancelamento::MunicipioConfiguradoSemId;
}

void ConfigurarVersaTecnologia202(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "202";
  static_cast<TOrvoNFSeProviderVersaTecnologia200&>(p).UsarNameSpacesDoMunicipio("nfse_v202.xsd");
}

}  // namespace

const TOrvoNFSeProviderVersaTecnologia200::TLinha kLinhaVersaTecnologia200{
    .AjustarEscrita = &AjustarEscritaVersaTecnologia200,
    .CriarCliente = &CriarClienteVersaTecnologia,
    .TextoDaCidade = &TextoDaCidadeVersa,
};
const TOrvoNFSeProviderVersaTecnologia200::TLinha kLinhaVersaTecnologia201{
    .Configurar = &ConfigurarVersaTecnologia201,
    .CriarCliente = &CriarClienteVersaTecnologia,
    .CriarEscritor = &CriarEscritorDaClasse<TNFSeW_VersaTecnologia201>,
    .TextoDaCidade = &TextoDaCidadeVersa,
};
const TOrvoNFSeProviderVersaTecnologia200::TLinha kLinhaVersaTecnologia202{
    .Configurar = &ConfigurarVersaTecnologia202,
    .AjustarEscrita = &AjustarEscritaVersaTecnologia200,
    .CriarCliente = &CriarClienteVersaTecnologia,
    .TextoDaCidade = &TextoDaCidadeVersa,
};
const TOrvoNFSeProviderVersaTecnologia200::TLinha kLinhaVersaTecnologia204{
    .Configurar = &ConfigurarVersaTecnologia204,
    .AjustarEscrita = &AjustarEscritaVersaTecnologia204,
    .CriarCliente = &CriarClienteVersaTecnologia,
    .TextoDaCidade = &TextoDaCidadeVersa,
};

}  // namespace orvo::nfse
