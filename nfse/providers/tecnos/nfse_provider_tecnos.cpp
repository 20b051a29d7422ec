// nfse/providers/tecnos/nfse_provider_tecnos.cpp — Tecnos's settings, batch and cancellation
// identifiers, the company name of its two queries, the reading of its emission reply and of its
// messages, its code tables and its client.
#include "nfse/providers/tecnos/nfse_provider_tecnos.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/tecnos/nfse_ini_tecnos.h"
#include "nfse/providers/tecnos/nfse_r_tecnos.h"
#include "nfse/providers/tecnos/nfse_w_tecnos.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;

// The code of a reply message that makes it an alert.
constexpr std::string_view kCodigoAlertaTecnos = "A0000";

constexpr TOperacaoElementoUnico kOperacoesTecnos[] = {
    {TMetodo::tmRecepcionar, "mRecepcaoLoteRPS", "mRecepcaoLoteRPSResult", "RecepcaoLoteRPSResposta"},
    {TMetodo::tmRecepcionarSincrono, "mEnvioLoteRPSSincronoComRetornoLista",
     "mEnvioLoteRPSSincronoComRetornoListaResult", "EnviarLoteRpsSincronoComDadosResposta"},
    {TMetodo::tmConsultarLote, "mConsultaLoteRPS", "mConsultaLoteRPSResult", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "mConsultaNFSePorFaixa", "mConsultaNFSePorFaixaResult",
     "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "mConsultaNFSePorRPS", "mConsultaNFSePorRPSResult", "ConsultarNfseRpsResposta"},
    // The service spells the result element without the operation's "s".
    {TMetodo::tmConsultarNFSeServicoPrestado, "mConsultaNFSeServicosPrestados", "mConsultaNFSeServicoPrestadosResult",
     "ConsultarNfseServicoPrestadosResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "mConsultaNFSeServicosTomadosIntermediados",
     "mConsultaNFSeServicosTomadosIntermediadosResult", "ConsultaNFSeServicosTomadosIntermediadosResposta"},
    {TMetodo::tmCancelarNFSe, "mCancelamentoNFSe", "mCancelamentoNFSeResult", "CancelarNfseResposta"},
};

// The synchronous answer comes under either name; the reply path looks for the longer one.
constexpr TPassoLimpeza kLimpezaTecnos[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::RenomearTags, "EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoComDadosResposta"},
};

const TTabelaElementoUnico& ClienteTecnos() {
  static const TTabelaElementoUnico tabela(kOperacoesTecnos, "remessa", TEmpacotamento::Escapado,
                                           kTecnosNameSpaceOperacoes, kLimpezaTecnos);
  return tabela;
}

using RetTecnos = TnfseRegimeEspecialTributacao;
const TTabelaCodigosMembro<RetTecnos, 7> kRegimeTecnos{
    {RetTecnos::retNenhum, RetTecnos::retMicroempresaMunicipal, RetTecnos::retEstimativa, RetTecnos::retSociedadeProfissionais,
     RetTecnos::retCooperativa, RetTecnos::retMicroempresarioIndividual, RetTecnos::retMicroempresarioEmpresaPP},
    {"0", "1", "2", "3", "4", "5", "6"},
    {"Nenhum", "Microempresa municipal", "Estimativa", "Sociedade de profissionais", "Cooperativa",
     "Microempresário Individual (MEI)", "Microempresário e Empresa de Pequeno Porte (ME EPP)"}};

using RtTecnos = TnfseResponsavelRetencao;
const TTabelaCodigosMembro<RtTecnos, 3> kResponsavelTecnos{
    {RtTecnos::rtNenhum, RtTecnos::rtTomador, RtTecnos::rtIntermediario}, {"1", "2", "3"}, {"Nenhum", "Tomador", "Intermediário"}};

}  // namespace

const TTabelaCliente& TabelaTecnos(TOrvoNFSeX&) { return ClienteTecnos().Tabela(); }
std::string DeclaracaoTecnos(TOrvoNFSeX&, TMetodo) { return ClienteTecnos().Declaracao(); }

void TOrvoNFSeProviderTecnos201::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  // No namespace repeated on InfPedidoCancelamento; the configured municipality.
  PedidoCancelamento = TPedidoCancelamento::MunicipioConfigurado;
  TConfigGeral& g = ConfigGeral();
  g.CancPreencherMotivo = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  g.ServicosDisponibilizados.SubstituirNfse = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;

  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.RpsGerarNFSe = a.CancelarNFSe = true;

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "20.01";
  ws.VersaoAtrib = "20.01";

  TConfigMsgDados& m = ConfigMsgDados();
  for (TDocElement* doc : {&m.XmlRps, &m.LoteRps}) {
    doc->InfElemento = "InfDeclaracaoPrestacaoServico";
    doc->DocElemento = "tcDeclaracaoPrestacaoServico";
  }
  m.DadosCabecalho = MontarCabecalho(kTecnosNameSpaceServico);

  UsarSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.ConsultarLote = "ConsultarLoteRpsEnvio.xsd";
  s.ConsultarNFSeRps = "ConsultarNfseRpsEnvio.xsd";
  s.ConsultarNFSePorFaixa = "ConsultarNfseFaixaEnvio.xsd";
  s.ConsultarNFSeServicoPrestado = "ConsultarNfseServicoPrestadoEnvio.xsd";
  s.CancelarNFSe = "CancelarNfseEnvio.xsd";
  s.GerarNFSe = "GeracaoNFSe.xsd";
  s.RecepcionarSincrono = "EnviarLoteRpsSincronoEnvio.xsd";
  s.SubstituirNFSe = "SubstituicaoNFSe.xsd";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderTecnos201::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Tecnos201>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderTecnos201::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Tecnos201>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderTecnos201::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaTabela<&TabelaTecnos, &DeclaracaoTecnos>(*this, AMetodo);
}

std::string TOrvoNFSeProviderTecnos201::GerarIni(TNFSe& aNFSe) {
  return IniDaNotaTecnos(TOrvoNFSeProviderABRASFv2::GerarIni(aNFSe), aNFSe, *this);
}

// ---- Identifiers ---------------------------------------------------------------------------------

std::string TOrvoNFSeProviderTecnos201::MontarIdLote(const std::string& ALote) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return " " + ConfigGeral().Identificador + "=\"1" + rtl::FormatDateTime("yyyy", rtl::Now()) +
         foundation::FiltrarDigitos(emitente.CNPJ) +
         foundation::PreencherComZeros(foundation::FiltrarDigitos(ALote), 16) + "\"";
}

std::string TOrvoNFSeProviderTecnos201::MontarIdCancelamento(const std::string& ACnpj, const std::string&,
                                                             const std::string& ANumero) {
  return " " + ConfigGeral().Identificador + "=\"" + foundation::FiltrarDigitos(ACnpj) +
         foundation::PreencherComZeros(foundation::FiltrarDigitos(ANumero), 9) + "\"";
}

// ---- The two queries that carry the company name -----------------------------------------------------

std::string TOrvoNFSeProviderTecnos201::ComRazaoSocial(const std::string& APedido) {
  const std::string& tipos = ConfigMsgDados().PrefixoTS;
  const std::string fim = "</" + (tipos.empty() ? "" : tipos + ":") + "CpfCnpj>";
  const size_t pos = APedido.find(fim);
  if (pos == std::string::npos) return APedido;
  const std::string nome = EscaparValorAbrasf(foundation::RemoverAcentuacao(Owner().Configuracoes().Geral().Emitente.RazSocial));
  std::string r = APedido;
  r.insert(pos + fim.size(), "<RazaoSocial>" + nome + "</RazaoSocial>");
  return r;
}

void TOrvoNFSeProviderTecnos201::AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  Response.ArquivoEnvio = ComRazaoSocial(Response.ArquivoEnvio);
  TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaLoteRps(Response);
}

void TOrvoNFSeProviderTecnos201::AssinarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  Response.ArquivoEnvio = ComRazaoSocial(Response.ArquivoEnvio);
  TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSePorRps(Response);
}

// ---- Emission reply ------------------------------------------------------------------------------

const TOrvoXmlNode* TOrvoNFSeProviderTecnos201::InfNfseDaEmissao(const TOrvoXmlNode* AComp) {
  using dfe::resposta::Filho;
  return Filho(Filho(Filho(AComp, "tcCompNfse"), "Nfse"), "InfNfse");
}

const TOrvoXmlNode* TOrvoNFSeProviderTecnos201::DeclaracaoDaNfseEmitida(const TOrvoXmlNode* AInfNfse) {
  return dfe::resposta::Filho(AInfNfse, "DeclaracaoPrestacaoServico");
}

// ---- Cancellation ------------------------------------------------------------------------------------

// ---- Reply messages --------------------------------------------------------------------------------

void TOrvoNFSeProviderTecnos201::LerListaMensagens(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                                   const std::string& AListTag, const std::string& AMessageTag) {
  if (!ANode) return;
  // The items of a list, or the list itself when it holds none.
  const auto itens = [&](const TOrvoXmlNode* lista) {
    dfe::TOrvoXmlNodeArray encontrados = lista->Childrens().FindAllAnyNs(AMessageTag);
    if (encontrados.empty()) encontrados.push_back(const_cast<TOrvoXmlNode*>(lista));
    return encontrados;
  };
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ANode, AListTag);
  if (!lista) lista = dfe::resposta::Filho(ANode, "ListaMensagemRetornoLote");
  if (!lista) lista = dfe::resposta::Filho(ANode, "MensagemRetorno");
  if (lista) {
    for (const TOrvoXmlNode* item : itens(lista)) {
      const TNFSeEventoCollectionItem m = LerMensagemRetorno(item);
      if (m.Descricao.empty()) continue;
      GuardarMensagemRetorno(m.Codigo == kCodigoAlertaTecnos ? Response.Alertas : Response.Erros, m);
    }
  }
  if (const TOrvoXmlNode* alertas = dfe::resposta::Filho(ANode, "ListaMensagemAlertaRetorno")) {
    for (const TOrvoXmlNode* item : itens(alertas)) {
      const TNFSeEventoCollectionItem m = LerMensagemRetorno(item);
      if (!m.Descricao.empty()) GuardarMensagemRetorno(Response.Alertas, m);
    }
  }
}

// ---- Code tables -------------------------------------------------------------------------------------

std::string TOrvoNFSeProviderTecnos201::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return kRegimeTecnos.Codigo(t);
}
TnfseRegimeEspecialTributacao TOrvoNFSeProviderTecnos201::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return kRegimeTecnos.Valor(ok, s);
}
std::string TOrvoNFSeProviderTecnos201::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  return kRegimeTecnos.Descricao(t);
}
std::string TOrvoNFSeProviderTecnos201::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return kResponsavelTecnos.Codigo(t);
}
TnfseResponsavelRetencao TOrvoNFSeProviderTecnos201::StrToResponsavelRetencao(bool& ok, std::string_view s) {
  return kResponsavelTecnos.Valor(ok, s);
}
std::string TOrvoNFSeProviderTecnos201::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) {
  return kResponsavelTecnos.Descricao(t);
}

}  // namespace orvo::nfse
