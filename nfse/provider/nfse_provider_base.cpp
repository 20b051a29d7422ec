// nfse/provider/nfse_provider_base.cpp — the provider base: defaults, endpoints, signing,
// schema check, message fragments and savers.
#include "nfse/provider/nfse_provider_base.h"

#include <libxml/tree.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_document.h"
#include "dfe/xml/xml_serializacao.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "nfse/xml/nfse_xml_writer.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

std::string ComDoisPontos(const std::string& prefixo) { return prefixo.empty() ? "" : prefixo + ":"; }

constexpr std::string_view kTagRpsSemPrefixo = "<Rps>";

// Whether the text holds "<Rps>". An RPS is a few kilobytes of markup with a "<" and a ">" every
// few bytes, where a search that steps over the text byte by byte mispredicts at every step: the
// "R", rare in an RPS's markup, is looked for with memchr's wide steps and the rest checked
// around it.
bool ContemRpsSemPrefixo(std::string_view texto) {
  const std::string_view resto = kTagRpsSemPrefixo.substr(1);
  for (size_t r = texto.find(resto.front(), 1); r != std::string_view::npos; r = texto.find(resto.front(), r + 1)) {
    if (texto[r - 1] == kTagRpsSemPrefixo.front() && texto.substr(r, resto.size()) == resto) return true;
  }
  return false;
}

void AdicionarMensagem(TNFSeWebserviceResponse& Response, const char* codigo, const std::string& descricao) {
  auto* m = Response.Erros.New();
  m->Codigo = codigo;
  m->Descricao = descricao;
}

}  // namespace

TOrvoNFSeXProvider::TOrvoNFSeXProvider(TOrvoNFSeX* AOwner) : FAOwner(AOwner) {
  if (!AOwner) throw dfe::EOrvoDFeException("Componente OrvoNFSeX não informado");
  FConfigGeral = std::make_unique<TConfigGeral>();
  FConfigWebServices = std::make_unique<TConfigWebServices>();
  FConfigMsgDados = std::make_unique<TConfigMsgDados>();
  FConfigAssinar = std::make_unique<TConfigAssinar>();
  FConfigSchemas = std::make_unique<TConfigSchemas>();
}

TOrvoNFSeXProvider::~TOrvoNFSeXProvider() = default;

TNFSeEmiteResponse& TOrvoNFSeXProvider::GerarResponse() const { return FAOwner->WebService().Gerar(); }
TNFSeEmiteResponse& TOrvoNFSeXProvider::EmiteResponse() const { return FAOwner->WebService().Emite(); }
TNFSeConsultaSituacaoResponse& TOrvoNFSeXProvider::ConsultaSituacaoResponse() const { return FAOwner->WebService().ConsultaSituacao(); }
TNFSeConsultaLoteRpsResponse& TOrvoNFSeXProvider::ConsultaLoteRpsResponse() const { return FAOwner->WebService().ConsultaLoteRps(); }
TNFSeConsultaNFSeporRpsResponse& TOrvoNFSeXProvider::ConsultaNFSeporRpsResponse() const { return FAOwner->WebService().ConsultaNFSeporRps(); }
TNFSeConsultaNFSeResponse& TOrvoNFSeXProvider::ConsultaNFSeResponse() const { return FAOwner->WebService().ConsultaNFSe(); }
TNFSeConsultaLinkNFSeResponse& TOrvoNFSeXProvider::ConsultaLinkNFSeResponse() const { return FAOwner->WebService().ConsultaLinkNFSe(); }
TNFSeCancelaNFSeResponse& TOrvoNFSeXProvider::CancelaNFSeResponse() const { return FAOwner->WebService().CancelaNFSe(); }
TNFSeSubstituiNFSeResponse& TOrvoNFSeXProvider::SubstituiNFSeResponse() const { return FAOwner->WebService().SubstituiNFSe(); }
TNFSeGerarTokenResponse& TOrvoNFSeXProvider::GerarTokenResponse() const { return FAOwner->WebService().GerarToken(); }
TNFSeEnviarEventoResponse& TOrvoNFSeXProvider::EnviarEventoResponse() const { return FAOwner->WebService().EnviarEvento(); }
TNFSeConsultarEventoResponse& TOrvoNFSeXProvider::ConsultarEventoResponse() const { return FAOwner->WebService().ConsultarEvento(); }
TNFSeConsultarDFeResponse& TOrvoNFSeXProvider::ConsultarDFeResponse() const { return FAOwner->WebService().ConsultarDFe(); }
TNFSeConsultarParamResponse& TOrvoNFSeXProvider::ConsultarParamResponse() const { return FAOwner->WebService().ConsultarParam(); }
TNFSeConsultarSeqRpsResponse& TOrvoNFSeXProvider::ConsultarSeqRpsResponse() const { return FAOwner->WebService().ConsultarSeqRps(); }
TNFSeObterDANFSEResponse& TOrvoNFSeXProvider::ObterDANFSEResponse() const { return FAOwner->WebService().ObterDANFSE(); }

// ---- Defaults and endpoints ------------------------------------------------------------------

void TOrvoNFSeXProvider::ConfigurarProvedor() {
  TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = true;
  g.UseAuthorizationHeader = false;
  g.NumMaxRpsGerar = 1;
  g.NumMaxRpsEnviar = 50;
  g.NumMinRpsEnviar = 1;
  g.ModoEnvio = TmodoEnvio::meAutomatico;
  g.TabServicosExt = false;
  g.Identificador = "Id";
  g.ConsultaSitLote = false;
  g.ConsultaLote = true;
  g.ConsultaNFSe = true;
  g.QuebradeLinha = ";";
  g.CancPreencherMotivo = false;
  g.CancPreencherSerieNfse = false;
  g.CancPreencherCodVerificacao = false;
  g.DetalharServico = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  g.FormatoArqRecibo = g.FormatoArqNota = g.FormatoArqEvento = TFormatoArq::tfaXml;
  g.ImprimirOptanteSN = true;
  g.Autenticacao = TOrvoNFSeXAutenticacao{};
  g.Autenticacao.RequerCertificado = true;
  g.ServicosDisponibilizados = TOrvoNFSeXServicosDispobilizados{};
  g.Particularidades = TOrvoNFSeXParticularidades{};
  g.Provedor = conf.Geral().Provedor;
  g.Versao = conf.Geral().Versao();
  g.xMunicipio = conf.Geral().xMunicipio();
  g.Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? dfe::TOrvoTipoAmbiente::taProducao
                                                          : dfe::TOrvoTipoAmbiente::taHomologacao;
  g.CodIBGE = std::to_string(conf.Geral().CodigoMunicipio());
  g.IniTabServicos = conf.Arquivos().IniTabServicos();

  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo.clear();
  m.PrefixoTS.clear();
  m.UsarNumLoteConsLote = false;
  const std::pair<TDocElement*, TDocElement> docs[] = {
      {&m.XmlRps, {"", "InfRps", "Rps"}},
      {&m.LoteRps, {"", "LoteRps", "EnviarLoteRpsEnvio"}},
      {&m.LoteRpsSincrono, {"", "LoteRps", "EnviarLoteRpsSincronoEnvio"}},
      {&m.ConsultarSituacao, {"", "", "ConsultarSituacaoLoteRpsEnvio"}},
      {&m.ConsultarLote, {"", "", "ConsultarLoteRpsEnvio"}},
      {&m.ConsultarNFSeRps, {"", "", "ConsultarNfseRpsEnvio"}},
      {&m.ConsultarNFSe, {"", "", "ConsultarNfseEnvio"}},
      {&m.ConsultarNFSePorChave, {}},
      {&m.ConsultarNFSePorFaixa, {"", "", "ConsultarNfseFaixaEnvio"}},
      {&m.ConsultarNFSeServicoPrestado, {"", "", "ConsultarNfseServicoPrestadoEnvio"}},
      {&m.ConsultarNFSeServicoTomado, {"", "", "ConsultarNfseServicoTomadoEnvio"}},
      {&m.CancelarNFSe, {"", "InfPedidoCancelamento", "Pedido"}},
      {&m.GerarNFSe, {"", "", "GerarNfseEnvio"}},
      {&m.SubstituirNFSe, {"", "SubstituicaoNfse", "SubstituirNfseEnvio"}},
      {&m.AbrirSessao, {}}, {&m.FecharSessao, {}}, {&m.GerarToken, {}}, {&m.EnviarEvento, {}},
      {&m.ConsultarEvento, {}}, {&m.ConsultarDFe, {}}, {&m.ConsultarParam, {}}, {&m.ConsultarSeqRps, {}},
      {&m.ConsultarLinkNFSe, {}}, {&m.ObterDANFSE, {}},
  };
  for (const auto& [doc, valor] : docs) *doc = valor;

  TConfigAssinar& a = ConfigAssinar();
  const TAssinaturas assinaturas = conf.Geral().Assinaturas;
  a = TConfigAssinar{};
  a.IncluirURI = true;
  a.AssinaturaAdicional = false;
  a.Assinaturas = assinaturas;
  a.IdSignatureValue.clear();

  UsarSchemaUnico("nfse.xsd");
  ConfigWebServices().AtribVerLote.clear();

  LerEnderecosWebservice();
}

void TOrvoNFSeXProvider::LerEnderecosWebservice() {
  TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
  // The parsed municipality table the process keeps for these lines.
  const std::shared_ptr<const TTabelaMunicipiosNFSe> tabela = TabelaMunicipiosCompartilhada(conf.WebServices().Params);
  const rtl::TMemIniFile& ini = tabela->Ini;
  TConfigWebServices& ws = ConfigWebServices();
  TConfigGeral& g = ConfigGeral();

  const std::string m = std::to_string(conf.Geral().CodigoMunicipio());
  ws.LoadUrlProducao(ini, m);
  ws.LoadUrlHomologacao(ini, m);
  ws.LoadLinkUrlProducao(ini, m);
  ws.LoadLinkUrlHomologacao(ini, m);
  ws.LoadXMLNameSpaceProducao(ini, m);
  ws.LoadXMLNameSpaceHomologacao(ini, m);
  ws.LoadNameSpaceProducao(ini, m);
  ws.LoadNameSpaceHomologacao(ini, m);
  ws.LoadSoapActionProducao(ini, m);
  ws.LoadSoapActionHomologacao(ini, m);
  const std::string p = conf.Geral().xProvedor();
  g.LoadParams(ini, m, p);

  const bool nacional = conf.Geral().Provedor == TnfseProvedor::proPadraoNacional;
  const bool apiPropria = ini.ReadString(p, "Params", "").find("APIPropria:") != std::string::npos;
  // An own-API provider keeps the municipality's service URLs even under the national provider.
  const bool urlsDoProvedor = nacional && !apiPropria;
  if (ws.Producao.Recepcionar.empty() || urlsDoProvedor) ws.LoadUrlProducao(ini, p);
  if (ws.Homologacao.Recepcionar.empty() || urlsDoProvedor) ws.LoadUrlHomologacao(ini, p);
  if (ws.Producao.LinkURL.empty() || nacional) ws.LoadLinkUrlProducao(ini, p);
  if (ws.Homologacao.LinkURL.empty() || nacional) ws.LoadLinkUrlHomologacao(ini, p);

  // Only a provider on its own API sends services to the national interface: a city of the same
  // provider on an ABRASF version keeps its own addresses for every service.
  const bool rotaNacional = conf.Geral().APIPropria();
  for (const char* servico : {"ConsultarNFSeRPS", "ConsultarNFSePorChave", "EnviarEvento", "ConsultarEvento",
                              "ConsultarDFe", "ConsultarParam", "ObterDANFSE"}) {
    if (rotaNacional && g.Params.ParamTemValor("ServicosPadraoNacional", servico) &&
        !g.Params.ParamTemValor("ServicosAPIPropria", servico)) {
      ws.LoadUrlProducaoAPIPadraoNacional(ini, servico);
      ws.LoadUrlHomologacaoAPIPadraoNacional(ini, servico);
    }
  }

  if (ws.Producao.LinkURL.empty() || nacional) ws.LoadLinkUrlProducao(ini, "PadraoNacional");
  if (ws.Homologacao.LinkURL.empty() || nacional) ws.LoadLinkUrlHomologacao(ini, "PadraoNacional");

  if (ws.Producao.XMLNameSpace.empty()) ws.LoadXMLNameSpaceProducao(ini, p);
  if (ws.Homologacao.XMLNameSpace.empty()) ws.LoadXMLNameSpaceHomologacao(ini, p);
  if (ws.Producao.NameSpace.empty()) ws.LoadNameSpaceProducao(ini, p);
  if (ws.Homologacao.NameSpace.empty()) ws.LoadNameSpaceHomologacao(ini, p);
  if (ws.Producao.SoapAction.empty()) ws.LoadSoapActionProducao(ini, p);
  if (ws.Homologacao.SoapAction.empty()) ws.LoadSoapActionHomologacao(ini, p);
}

// ---- Note conversions -----------------------------------------------------------------------

TOrvoNFSeXProvider::TEscritorDoLote::TEscritorDoLote(TOrvoNFSeXProvider& AProvedor) : FProvedor(AProvedor) {
  ++FProvedor.FLotesAbertos;
}

TOrvoNFSeXProvider::TEscritorDoLote::~TEscritorDoLote() {
  if (--FProvedor.FLotesAbertos == 0) FProvedor.FEscritorDoLote.reset();
}

bool TOrvoNFSeXProvider::GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) {
  std::unique_ptr<TNFSeWClass> escritor;
  if (FLotesAbertos > 0 && FEscritorDoLote) {
    escritor = std::move(FEscritorDoLote);
    escritor->NFSe = &aNFSe;
  } else {
    escritor = InstanciarGravadorXml(aNFSe);
  }
  const TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
  const TGeralConfNFSe& geral = conf.Geral();
  escritor->Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? dfe::TOrvoTipoAmbiente::taProducao
                                                                 : dfe::TOrvoTipoAmbiente::taHomologacao;
  escritor->CodMunEmit = geral.CodigoMunicipio();
  escritor->CNPJPrefeitura = geral.CNPJPrefeitura;
  escritor->CNPJEmitente = geral.Emitente.CNPJ;
  escritor->Usuario = geral.Emitente.WSUser;
  escritor->Senha = geral.Emitente.WSSenha;
  escritor->ChaveAcesso = geral.Emitente.WSChaveAcesso;
  escritor->ChaveAutoriz = geral.Emitente.WSChaveAutoriz;
  escritor->FraseSecreta = geral.Emitente.WSFraseSecr;
  escritor->Provedor = geral.Provedor;
  escritor->VersaoNFSe = geral.Versao();
  escritor->IniParams = &geral.PIniParams();
  escritor->FormatoDiscriminacao = geral.FormatoDiscriminacao;
  foundation::ObterTimeZoneConf().Assign(conf.WebServices().TimeZoneConf);

  TXmlWriterOptions& opcoes = escritor->Opcoes();
  opcoes.FormatoAlerta = geral.FormatoAlerta();
  opcoes.RetirarAcentos = geral.RetirarAcentos;
  opcoes.RetirarEspacos = geral.RetirarEspacos;
  opcoes.IdentarXML = geral.IdentarXML;
  opcoes.QuebraLinha = conf.WebServices().QuebradeLinha;
  // The document is only serialised here: its fields go as text, unless the layout's writer
  // reads them back.
  escritor->CamposEmTexto = !escritor->EditaOsCamposEscritos();
  escritor->SomenteTexto = true;

  const bool resultado = escritor->GerarXml();
  aXml = escritor->ConteudoTxt();
  if (aXml.empty() && !escritor->TextoEscrito(aXml)) {
    // A text's line break goes as references: the steps that take the line breaks out of the
    // serialised request (layout, batch, unit message) then keep it.
    escritor->Document().SaveOptions |= dfe::kSalvarQuebrasComoReferencia;
    aXml = escritor->Document().Xml();
  }
  aAlerts = escritor->ListaDeAlertas.Text();
  if (FLotesAbertos > 0 && escritor->EscreveNotasSeguidas()) FEscritorDoLote = std::move(escritor);
  return resultado;
}

std::string TOrvoNFSeXProvider::GerarIni(TNFSe& aNFSe) {
  std::unique_ptr<TNFSeWClass> escritor = InstanciarGravadorXml(aNFSe);
  const TGeralConfNFSe& geral = FAOwner->Configuracoes().Geral();
  escritor->Opcoes().GerarTodasSecoes = geral.GerarTodasSecoes;
  escritor->Opcoes().Documentar = geral.Documentar;
  return escritor->GerarIni();
}

bool TOrvoNFSeXProvider::LerIni(const std::string& aINI, TNFSe& aNFSe) {
  return CriarLeitor(aINI, aNFSe)->LerIni();
}

// A reader of the provider for the text, with the component's environment, provider and
// municipality table.
std::unique_ptr<TNFSeRClass> TOrvoNFSeXProvider::CriarLeitor(const std::string& aArquivo, TNFSe& aNFSe) {
  std::unique_ptr<TNFSeRClass> leitor = InstanciarLeitorXml(aNFSe);
  const TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
  leitor->Arquivo = aArquivo;
  leitor->Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? dfe::TOrvoTipoAmbiente::taProducao
                                                               : dfe::TOrvoTipoAmbiente::taHomologacao;
  leitor->Provedor = conf.Geral().Provedor;
  leitor->IniParams = &conf.Geral().PIniParams();
  return leitor;
}

bool TOrvoNFSeXProvider::LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& ATipo, std::string& aXmlTratado) {
  std::unique_ptr<TNFSeRClass> leitor = CriarLeitor(aXML, aNFSe);
  const bool resultado = leitor->LerXml();
  ATipo = leitor->tpXML;
  aXmlTratado = leitor->Arquivo;
  if (aNFSe.Tomador.RazaoSocial.empty()) aNFSe.Tomador.RazaoSocial = kTomadorNaoIdentificado;
  return resultado;
}

std::string TOrvoNFSeXProvider::GetSchemaPath() {
  TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
  return conf.Arquivos().PathSchemas() + (conf.Geral().APIPropria() ? "PadraoNacional" : conf.Geral().xProvedor()) +
         "/" + VersaoNFSeParaStr(conf.Geral().Versao()) + "/";
}

void TOrvoNFSeXProvider::UsarSchemaUnico(const std::string& ASchema) {
  TConfigSchemas& s = ConfigSchemas();
  for (std::string* nome :
       {&s.Recepcionar, &s.ConsultarSituacao, &s.ConsultarLote, &s.ConsultarNFSeRps, &s.ConsultarNFSe,
        &s.ConsultarNFSePorChave, &s.ConsultarNFSePorFaixa, &s.ConsultarNFSeServicoPrestado,
        &s.ConsultarNFSeServicoTomado, &s.CancelarNFSe, &s.GerarNFSe, &s.RecepcionarSincrono, &s.SubstituirNFSe,
        &s.AbrirSessao, &s.FecharSessao, &s.Teste, &s.GerarToken, &s.EnviarEvento, &s.ConsultarEvento,
        &s.ConsultarDFe, &s.ConsultarParam, &s.ConsultarSeqRps, &s.ConsultarLinkNFSe, &s.ObterDANFSE})
    *nome = ASchema;
  s.Validar = true;
}

void TOrvoNFSeXProvider::UsarNameSpaceUnico(const std::string& ANameSpace) {
  TConfigMsgDados& m = ConfigMsgDados();
  for (TDocElement* doc :
       {&m.XmlRps, &m.LoteRps, &m.LoteRpsSincrono, &m.ConsultarSituacao, &m.ConsultarLote, &m.ConsultarNFSeRps,
        &m.ConsultarNFSe, &m.ConsultarNFSePorChave, &m.ConsultarNFSePorFaixa, &m.ConsultarNFSeServicoPrestado,
        &m.ConsultarNFSeServicoTomado, &m.ConsultarLinkNFSe, &m.CancelarNFSe, &m.GerarNFSe, &m.SubstituirNFSe,
        &m.AbrirSessao, &m.FecharSessao, &m.GerarToken, &m.EnviarEvento, &m.ConsultarEvento, &m.ConsultarDFe,
        &m.ConsultarParam, &m.ConsultarSeqRps, &m.ObterDANFSE})
    doc->xmlns = ANameSpace;
  DefaultNameSpaceURI = ANameSpace;
}

// ---- Message fragments ---------------------------------------------------------------------------

std::string TOrvoNFSeXProvider::MontarTagCnpjCpf(std::string_view ADoc, std::string_view APrefixo) const {
  const std::string d = foundation::FiltrarDigitos(ADoc);
  if (d.empty()) return "";
  const std::string tag = std::string(APrefixo) + (d.size() == 14 ? "Cnpj>" : "Cpf>");
  return "<" + tag + d + "</" + tag;
}

std::string TOrvoNFSeXProvider::MontarTagInscricaoMunicipal(std::string_view AIM, std::string_view APrefixo) const {
  if (AIM.empty()) return "";
  const std::string tag = std::string(APrefixo) + "InscricaoMunicipal>";
  return "<" + tag + std::string(AIM) + "</" + tag;
}

std::string TOrvoNFSeXProvider::URLDoMetodo(TMetodo AMetodo) const {
  const TWebserviceInfo& w = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2
                                 ? FConfigWebServices->Homologacao
                                 : FConfigWebServices->Producao;
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return w.Recepcionar;
    case TMetodo::tmConsultarSituacao: return w.ConsultarSituacao;
    case TMetodo::tmConsultarLote: return w.ConsultarLote;
    case TMetodo::tmConsultarNFSePorRps: return w.ConsultarNFSeRps;
    case TMetodo::tmConsultarNFSe: return w.ConsultarNFSe;
    case TMetodo::tmConsultarNFSePorFaixa: return w.ConsultarNFSePorFaixa;
    case TMetodo::tmConsultarNFSeServicoPrestado: return w.ConsultarNFSeServicoPrestado;
    case TMetodo::tmConsultarNFSeServicoTomado: return w.ConsultarNFSeServicoTomado;
    case TMetodo::tmCancelarNFSe: return w.CancelarNFSe;
    case TMetodo::tmGerar: return w.GerarNFSe;
    case TMetodo::tmRecepcionarSincrono: return w.RecepcionarSincrono;
    case TMetodo::tmSubstituirNFSe: return w.SubstituirNFSe;
    case TMetodo::tmAbrirSessao: return w.AbrirSessao;
    case TMetodo::tmFecharSessao: return w.FecharSessao;
    case TMetodo::tmTeste: return w.TesteEnvio;
    case TMetodo::tmGerarToken: return w.GerarToken;
    case TMetodo::tmEnviarEvento: return w.EnviarEvento;
    case TMetodo::tmConsultarEvento: return w.ConsultarEvento;
    case TMetodo::tmConsultarDFe: return w.ConsultarDFe;
    case TMetodo::tmConsultarParam: return w.ConsultarParam;
    case TMetodo::tmConsultarSeqRps: return w.ConsultarSeqRps;
    case TMetodo::tmConsultarLinkNFSe: return w.ConsultarLinkNFSe;
    case TMetodo::tmConsultarNFSePorChave: return w.ConsultarNFSePorChave;
    case TMetodo::tmObterDANFSE: return w.ObterDANFSE;
    default: return "";
  }
}

std::string TOrvoNFSeXProvider::MontarCabecalho(std::string_view ANameSpace) const {
  const std::string ns = ANameSpace.empty() ? FConfigMsgDados->XmlRps.xmlns : std::string(ANameSpace);
  return "<cabecalho versao=\"" + FConfigWebServices->VersaoAtrib + "\" xmlns=\"" + ns + "\"><versaoDados>" +
         FConfigWebServices->VersaoDados + "</versaoDados></cabecalho>";
}

std::string TOrvoNFSeXProvider::MontarIdLote(const std::string& ALote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"Lote_" + ALote + "\"";
}

std::string TOrvoNFSeXProvider::MontarIdCancelamento(const std::string& A, const std::string& B, const std::string& C) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"Canc_" + A + B + C + "\"";
}

std::string TOrvoNFSeXProvider::AjustarTagRps(const std::string& AXml) {
  const size_t fim = AXml.find('>');
  const std::string_view resto = fim == std::string::npos ? std::string_view(AXml) : std::string_view(AXml).substr(fim + 1);
  // The new start tag and the rest are put in once.
  const bool semPrefixo = ContemRpsSemPrefixo(AXml);
  const std::string abertura =
      semPrefixo ? std::string(kTagRpsSemPrefixo) : "<" + ComDoisPontos(ConfigMsgDados().PrefixoTS) + "Rps>";
  std::string r;
  r.reserve(abertura.size() + resto.size());
  r.append(abertura).append(resto);
  return r;
}

std::string TOrvoNFSeXProvider::MontarCorpoEnvio(const std::string& AXml, TMetodo) { return AXml; }

// ---- Signing ---------------------------------------------------------------------------------------

std::string TOrvoNFSeXProvider::MontarIdAssinatura(const std::string& AXml, const std::string& ADocElement,
                                                   const std::string& AIdAttr) {
  const std::string& valor = ConfigAssinar().IdSignatureValue;
  if (valor.empty()) return "";
  return " Id=\"" + valor + dfe::LerURIDoElemento(AXml, ADocElement, AIdAttr) + "\"";
}

void TOrvoNFSeXProvider::Assinar(TNFSeWebserviceResponse& Response, const std::string& AIdDoc,
                                 const std::string& ADocElemento, const std::string& AInf, const std::string& AIdAttr) {
  try {
    Response.ArquivoEnvio = AssinarTexto(Response.ArquivoEnvio, AIdDoc, ADocElemento, AInf, AIdAttr);
  } catch (const std::exception& e) {
    AdicionarMensagem(Response, Cod801, std::string(Desc801) + e.what());
  }
}

std::string TOrvoNFSeXProvider::AssinarTexto(const std::string& AXml, const std::string& AIdDoc,
                                             const std::string& ADocElemento, const std::string& AInf,
                                             const std::string& AIdAttr) {
  const std::string idAssinatura = MontarIdAssinatura(AXml, AIdDoc, AIdAttr);
  return FAOwner->SSL().Assinar(AXml, ADocElemento, AInf, "", "", "", AIdAttr, idAssinatura);
}

void TOrvoNFSeXProvider::AssinarTextos(std::span<dfe::TTextoParaAssinar> ATextos, const std::string& AIdDoc,
                                       const std::string& ADocElemento, const std::string& AInf,
                                       const std::string& AIdAttr) {
  for (dfe::TTextoParaAssinar& t : ATextos) {
    try {
      t.IdSignatureValue = MontarIdAssinatura(t.Texto, AIdDoc, AIdAttr);
    } catch (...) {
      t.Erro = std::current_exception();
    }
  }
  // Those whose Id could not be read keep that error and are not signed.
  FAOwner->SSL().AssinarVarios(ATextos, ADocElemento, AInf, AIdAttr);
}

std::string TOrvoNFSeXProvider::ListaDeRpsDaMensagem(TNotasFiscais& ANotas, const std::string& APrefixo,
                                                     bool AAssinar, bool ASemQuebras) {
  std::string lista;
  const int quantidade = ANotas.Count();
  // Room for the whole list made once, from the first RPS: the others are about its size.
  auto listar = [&](int i, const std::string& rps) {
    if (i == 0) lista.reserve(rps.size() * static_cast<size_t>(quantidade + 1));
    lista += rps;
  };
  if (!AAssinar || quantidade < 2) {
    for (int i = 0; i < quantidade; ++i) listar(i, RpsDaMensagem(*ANotas.Items(i), APrefixo, AAssinar, ASemQuebras));
    return lista;
  }
  // Written one after the other, as the writers keep their names from one RPS to the next; a
  // note that cannot be written ends the list there, after those before it are signed and saved.
  std::vector<dfe::TTextoParaAssinar> textos;
  textos.reserve(static_cast<size_t>(quantidade));
  std::exception_ptr falhaAoEscrever;
  for (int i = 0; i < quantidade; ++i) {
    try {
      TNotaFiscal& nota = *ANotas.Items(i);
      RpsParaAssinar(nota);
      textos.emplace_back().Texto = std::move(nota.XmlRps);
    } catch (...) {
      falhaAoEscrever = std::current_exception();
      break;
    }
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  AssinarTextos(textos, m.XmlRps.DocElemento, APrefixo + m.XmlRps.DocElemento, m.XmlRps.InfElemento, idAttr);
  for (size_t i = 0; i < textos.size(); ++i) {
    TNotaFiscal& nota = *ANotas.Items(static_cast<int>(i));
    nota.XmlRps = std::move(textos[i].Texto);
    if (textos[i].Erro) std::rethrow_exception(textos[i].Erro);
    listar(static_cast<int>(i), RpsAssinadoDaMensagem(nota, ASemQuebras));
  }
  if (falhaAoEscrever) std::rethrow_exception(falhaAoEscrever);
  return lista;
}

void TOrvoNFSeXProvider::RpsParaAssinar(TNotaFiscal& ANota) {
  ANota.GerarXML();
  std::string xml = foundation::GarantirXmlUtf8(ANota.XmlRps);
  SemQuebrasDoEscritor(xml);
  ANota.XmlRps = std::move(xml);
}

std::string TOrvoNFSeXProvider::RpsAssinadoDaMensagem(TNotaFiscal& ANota, bool ASemQuebras) {
  if (ASemQuebras) ANota.XmlRps = foundation::TrocarQuebrasDeLinha(ANota.XmlRps, "");
  GravarArquivoRps(ANota);
  return AjustarTagRps(foundation::TirarPrologoXml(ANota.XmlRps));
}

void TOrvoNFSeXProvider::SemQuebrasDoEscritor(std::string& xml) {
  // The serialised RPS's raw line breaks are its formatting alone (and a signature's wrapped
  // values): a text's own break is written as references ("&#13;&#10;"), which stay.
  // Most often the only break is the one the serialiser ends the document with: taken off in place.
  const size_t lf = xml.find('\n');
  if (!xml.empty() && xml.find('\r') == std::string::npos && lf == xml.size() - 1)
    xml.pop_back();
  else if (lf != std::string::npos || xml.find('\r') != std::string::npos)
    xml = foundation::TrocarQuebrasDeLinha(xml, "");
}

std::string TOrvoNFSeXProvider::RpsDaMensagem(TNotaFiscal& ANota, const std::string& APrefixo, bool AAssinar,
                                              bool ASemQuebras) {
  const TConfigMsgDados& m = ConfigMsgDados();
  ANota.GerarXML();
  // An RPS serialised without a prolog (as the writers serialise it) is sent as it is and kept
  // behind the UTF-8 declaration: it is not looked for again and copied without it.
  const bool semPrologo = !AAssinar && !foundation::XmlDeclaraUtf8(ANota.XmlRps) &&
                          foundation::PrologoXml(ANota.XmlRps).empty();
  std::string xml = semPrologo ? std::move(ANota.XmlRps) : foundation::GarantirXmlUtf8(ANota.XmlRps);
  SemQuebrasDoEscritor(xml);
  if (semPrologo) {
    ANota.XmlRps.clear();
    ANota.XmlRps.reserve(foundation::kDeclaracaoXmlUtf8.size() + xml.size());
    ANota.XmlRps.append(foundation::kDeclaracaoXmlUtf8).append(xml);
    GravarArquivoRps(ANota);
    return AjustarTagRps(xml);
  }
  ANota.XmlRps = std::move(xml);
  if (AAssinar) {
    const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    ANota.XmlRps =
        AssinarTexto(ANota.XmlRps, m.XmlRps.DocElemento, APrefixo + m.XmlRps.DocElemento, m.XmlRps.InfElemento, idAttr);
    return RpsAssinadoDaMensagem(ANota, ASemQuebras);
  }
  GravarArquivoRps(ANota);
  return AjustarTagRps(foundation::TirarPrologoXml(ANota.XmlRps));
}

void TOrvoNFSeXProvider::AssinarRpsSobreAMensagemUnitaria(TNFSeEmiteResponse& Response) {
  if (Response.ModoEnvio != TmodoEnvio::meUnitario || !ConfigAssinar().RpsGerarNFSe) return;
  if (Response.ArquivoEnvio.empty()) return;
  AssinarRpsNaMensagem(Response);
}

void TOrvoNFSeXProvider::AssinarRpsNaMensagem(TNFSeWebserviceResponse& Response) {
  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  Assinar(Response, m.XmlRps.DocElemento, ComDoisPontos(m.PrefixoTS) + m.XmlRps.DocElemento, m.XmlRps.InfElemento,
          idAttr);
}

void TOrvoNFSeXProvider::CompletarLote(TNFSeParamsResponse& AParams, const std::string& AIdLote,
                                       std::string ALista) {
  AParams.NameSpace2 = ConfigMsgDados().GerarNSLoteRps ? AParams.NameSpace : "";
  const TConfigWebServices& ws = ConfigWebServices();
  AParams.Versao = ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  AParams.IdAttr = AIdLote;
  // Formatting out; a text's line break, written as references, stays. A list of hundreds of
  // kilobytes without a break is kept as it came.
  const bool comQuebras = ALista.find('\r') != std::string::npos || ALista.find('\n') != std::string::npos;
  AParams.Xml = comQuebras ? foundation::TrocarQuebrasDeLinha(ALista, "") : std::move(ALista);
}

void TOrvoNFSeXProvider::AssinarPedido(TNFSeWebserviceResponse& Response, bool AFlag, const TDocElement& ADoc) {
  if (!AFlag) return;
  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  Assinar(Response, ADoc.DocElemento, ComDoisPontos(ConfigMsgDados().Prefixo) + ADoc.DocElemento, ADoc.InfElemento,
          idAttr);
}

void TOrvoNFSeXProvider::AssinarPedidoEmissao(TNFSeEmiteResponse& Response) {
  const TOrvoNFSeXServicosDispobilizados& servicos = ConfigGeral().ServicosDisponibilizados;
  const TmodoEnvio modo = Response.ModoEnvio;
  if ((modo == TmodoEnvio::meTeste && !servicos.TestarEnvio) ||
      (modo == TmodoEnvio::meLoteSincrono && !servicos.EnviarLoteSincrono) ||
      (modo == TmodoEnvio::meLoteAssincrono && !servicos.EnviarLoteAssincrono) ||
      (modo == TmodoEnvio::meUnitario && !servicos.EnviarUnitario))
    return;
  const bool lote = modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono ||
                    modo == TmodoEnvio::meTeste;
  if (!(lote ? ConfigAssinar().LoteRps : ConfigAssinar().LoteGerarNFSe)) return;
  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string pfx = ComDoisPontos(m.Prefixo);
  if (modo == TmodoEnvio::meLoteSincrono)
    Assinar(Response, m.LoteRpsSincrono.DocElemento, pfx + m.LoteRpsSincrono.DocElemento,
            pfx + m.LoteRpsSincrono.InfElemento, idAttr);
  else if (lote)
    Assinar(Response, m.LoteRps.DocElemento, pfx + m.LoteRps.DocElemento, m.LoteRps.InfElemento, idAttr);
  else
    Assinar(Response, m.GerarNFSe.DocElemento, pfx + m.GerarNFSe.DocElemento,
            ComDoisPontos(m.PrefixoTS) + m.GerarNFSe.InfElemento, idAttr);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  const TConfigAssinar& a = ConfigAssinar();
  const TConfigMsgDados& m = ConfigMsgDados();
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      AssinarPedido(Response, a.ConsultarNFSePorFaixa, m.ConsultarNFSePorFaixa);
      break;
    case TtpConsulta::tcServicoPrestado:
      AssinarPedido(Response, a.ConsultarNFSeServicoPrestado, m.ConsultarNFSeServicoPrestado);
      break;
    case TtpConsulta::tcServicoTomado:
      AssinarPedido(Response, a.ConsultarNFSeServicoTomado, m.ConsultarNFSeServicoTomado);
      break;
    default:
      AssinarPedido(Response, a.ConsultarNFSe, m.ConsultarNFSe);
  }
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarSituacao, ConfigMsgDados().ConsultarSituacao);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarLote, ConfigMsgDados().ConsultarLote);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarNFSeRps, ConfigMsgDados().ConsultarNFSeRps);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarLinkNFSe, ConfigMsgDados().ConsultarLinkNFSe);
}

void TOrvoNFSeXProvider::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().CancelarNFSe, ConfigMsgDados().CancelarNFSe);
}

void TOrvoNFSeXProvider::AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().SubstituirNFSe, ConfigMsgDados().SubstituirNFSe);
}

void TOrvoNFSeXProvider::AssinarPedidoToken(TNFSeGerarTokenResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().GerarToken, ConfigMsgDados().GerarToken);
}

void TOrvoNFSeXProvider::AssinarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().EnviarEvento, ConfigMsgDados().EnviarEvento);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarEvento, ConfigMsgDados().ConsultarEvento);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarDFe, ConfigMsgDados().ConsultarDFe);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaParam(TNFSeConsultarParamResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarParam, ConfigMsgDados().ConsultarParam);
}

void TOrvoNFSeXProvider::AssinarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarSeqRps, ConfigMsgDados().ConsultarSeqRps);
}

void TOrvoNFSeXProvider::AssinarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ObterDANFSE, ConfigMsgDados().ObterDANFSE);
}

// ---- Schema check ----------------------------------------------------------------------------------

namespace {

// The schema and the message kind whose namespace validates a request of an operation kind; no
// message kind: the provider's default namespace.
std::pair<std::string, const TDocElement*> SchemaDoMetodo(TMetodo AMetodo, const TConfigSchemas& s,
                                                          const TConfigMsgDados& m) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return {s.Recepcionar, &m.LoteRps};
    case TMetodo::tmConsultarSituacao: return {s.ConsultarSituacao, &m.ConsultarSituacao};
    case TMetodo::tmConsultarLote: return {s.ConsultarLote, &m.ConsultarLote};
    case TMetodo::tmConsultarNFSePorRps: return {s.ConsultarNFSeRps, &m.ConsultarNFSeRps};
    case TMetodo::tmConsultarNFSe: return {s.ConsultarNFSe, &m.ConsultarNFSe};
    case TMetodo::tmConsultarNFSePorFaixa: return {s.ConsultarNFSePorFaixa, &m.ConsultarNFSePorFaixa};
    case TMetodo::tmConsultarNFSeServicoPrestado: return {s.ConsultarNFSeServicoPrestado, &m.ConsultarNFSeServicoPrestado};
    case TMetodo::tmConsultarNFSeServicoTomado: return {s.ConsultarNFSeServicoTomado, &m.ConsultarNFSeServicoTomado};
    case TMetodo::tmCancelarNFSe: return {s.CancelarNFSe, &m.CancelarNFSe};
    case TMetodo::tmGerar: return {s.GerarNFSe, &m.GerarNFSe};
    case TMetodo::tmRecepcionarSincrono: return {s.RecepcionarSincrono, &m.LoteRpsSincrono};
    case TMetodo::tmSubstituirNFSe: return {s.SubstituirNFSe, &m.SubstituirNFSe};
    case TMetodo::tmAbrirSessao: return {s.AbrirSessao, &m.AbrirSessao};
    case TMetodo::tmFecharSessao: return {s.FecharSessao, &m.FecharSessao};
    case TMetodo::tmGerarToken: return {s.GerarToken, &m.GerarToken};
    case TMetodo::tmEnviarEvento: return {s.EnviarEvento, &m.EnviarEvento};
    case TMetodo::tmConsultarEvento: return {s.ConsultarEvento, &m.ConsultarEvento};
    case TMetodo::tmConsultarDFe: return {s.ConsultarDFe, &m.ConsultarDFe};
    case TMetodo::tmConsultarParam: return {s.ConsultarParam, &m.ConsultarParam};
    case TMetodo::tmConsultarSeqRps: return {s.ConsultarSeqRps, &m.ConsultarSeqRps};
    case TMetodo::tmConsultarLinkNFSe: return {s.ConsultarLinkNFSe, &m.ConsultarLinkNFSe};
    case TMetodo::tmConsultarNFSePorChave: return {s.ConsultarNFSePorChave, &m.ConsultarNFSePorChave};
    case TMetodo::tmObterDANFSE: return {s.ObterDANFSE, &m.ObterDANFSE};
    default: return {s.Teste, nullptr};
  }
}

}  // namespace

void TOrvoNFSeXProvider::DefinirNameSpaceURI(TMetodo AMetodo) {
  const TDocElement* doc = SchemaDoMetodo(AMetodo, ConfigSchemas(), ConfigMsgDados()).second;
  FAOwner->SSL().NameSpaceURI = doc ? doc->xmlns : DefaultNameSpaceURI;
}

bool TOrvoNFSeXProvider::ConferirQuantidadeRps(TNFSeEmiteResponse& Response) {
  const int quantidade = FAOwner->NotasFiscais().Count();
  if (Response.NumeroLote.empty()) AdicionarMensagem(Response, Cod111, Desc111);
  if (quantidade == 0) AdicionarMensagem(Response, Cod002, Desc002);
  if (quantidade > Response.MaxRps)
    AdicionarMensagem(Response, Cod003,
                      "Conjunto de RPS transmitidos (máximo de " + std::to_string(Response.MaxRps) + " RPS)" +
                          " excedido. Quantidade atual: " + std::to_string(quantidade));
  if (quantidade < Response.MinRps && Response.ModoEnvio != TmodoEnvio::meUnitario)
    AdicionarMensagem(Response, Cod005,
                      "Conjunto de RPS transmitidos (mínimo de " + std::to_string(Response.MinRps) + " RPS)" +
                          ". Quantidade atual: " + std::to_string(quantidade));
  return Response.Erros.Count() == 0;
}

void TOrvoNFSeXProvider::MontarNameSpaces(const TDocElement& ADoc, const std::string& AComparado,
                                          TNFSeParamsResponse& AParams) {
  const TConfigMsgDados& m = ConfigMsgDados();
  const auto atributo = [](const std::string& nome, const std::string& valor) {
    return " " + nome + "=\"" + valor + "\"";
  };
  if (!ADoc.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      AParams.NameSpace = atributo("xmlns:" + m.Prefixo, ADoc.xmlns);
      AParams.Prefixo = m.Prefixo + ":";
    } else {
      AParams.NameSpace = atributo("xmlns", ADoc.xmlns);
    }
  }
  if (m.XmlRps.xmlns.empty()) return;
  if (m.XmlRps.xmlns != AComparado && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
    if (!m.PrefixoTS.empty()) {
      AParams.NameSpace += atributo("xmlns:" + m.PrefixoTS, m.XmlRps.xmlns);
      AParams.Prefixo2 = m.PrefixoTS + ":";
    } else {
      AParams.NameSpace += atributo("xmlns", m.XmlRps.xmlns);
    }
  } else if (!m.PrefixoTS.empty()) {
    AParams.Prefixo2 = m.PrefixoTS + ":";
  }
}

void TOrvoNFSeXProvider::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (!ConfigSchemas().Validar) return;
  DefinirNameSpaceURI(AMetodo);
  const std::string schema = SchemaDoMetodo(AMetodo, ConfigSchemas(), ConfigMsgDados()).first;
  if (schema == "***") {
    AdicionarMensagem(Response, Cod001, Desc001);
    return;
  }
  TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
  const std::string arquivo = conf.Geral().MontarPathSchema
                                  ? foundation::PastaComBarra(GetSchemaPath()) + schema
                                  : conf.Arquivos().PathSchemas() + schema;
  std::string erro;
  // A refusal counts even when the validator gives no text; a schema that cannot be read (a
  // missing file, an empty name) refuses the request too, naming why, instead of raising.
  bool valido = false;
  try {
    valido = FAOwner->SSL().Validar(Response.ArquivoEnvio, arquivo, erro);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  if (!valido || !erro.empty()) AdicionarMensagem(Response, Cod800, std::string(Desc800) + erro);
}

void TOrvoNFSeXProvider::ConferirChavesDoEmitente(TNFSeWebserviceResponse& Response) {
  const TOrvoNFSeXAutenticacao& exige = ConfigGeral().Autenticacao;
  const TEmitenteConfNFSe& emitente = FAOwner->Configuracoes().Geral().Emitente;
  if (exige.RequerChaveAcesso && rtl::Trim(emitente.WSChaveAcesso).empty()) AdicionarMensagem(Response, Cod124, Desc124);
  if (exige.RequerChaveAutorizacao && rtl::Trim(emitente.WSChaveAutoriz).empty())
    AdicionarMensagem(Response, Cod125, Desc125);
}

// ---- Saved documents ---------------------------------------------------------------------------------

std::string TOrvoNFSeXProvider::GravarNoFormato(std::string ANome, const std::string& AConteudo, TFormatoArq AFormato,
                                                bool AComponente) {
  if (AFormato != TFormatoArq::tfaXml) {
    for (size_t p; (p = ANome.find(".xml")) != std::string::npos;) ANome.replace(p, 4, ExtensaoDoFormato(AFormato));
    if (FAOwner->Configuracoes().Arquivos().Salvar)
      foundation::GravarDadosEmArquivo(ANome, foundation::TirarPrologoXml(AConteudo), false, false, false);
  } else if (FAOwner->Configuracoes().Arquivos().Salvar) {
    if (AComponente)
      FAOwner->Gravar(ANome, AConteudo);
    else
      foundation::GravarDadosEmArquivo(ANome, AConteudo, false, false, false);
  }
  return ANome;
}

std::string XmlDoNoComNameSpaces(const dfe::TOrvoXmlNode* ANo) {
  xmlNodePtr no = ANo->Handle();
  if (no->type != XML_ELEMENT_NODE || no->parent == nullptr || no->parent->type != XML_ELEMENT_NODE)
    return ANo->OuterXml();
  xmlDocPtr documento = xmlNewDoc(BAD_CAST "1.0");
  const rtl::ScopeExit liberar([documento]() noexcept { xmlFreeDoc(documento); });
  // The copy declares, on its top element, each namespace it finds declared outside the subtree.
  xmlNodePtr copia = xmlDocCopyNode(no, documento, 1);
  if (copia == nullptr) return ANo->OuterXml();
  xmlDocSetRootElement(documento, copia);
  xmlBufferPtr buffer = xmlBufferCreate();
  const rtl::ScopeExit liberarBuffer([buffer]() noexcept { xmlBufferFree(buffer); });
  xmlNodeDump(buffer, documento, copia, 0, 0);
  return foundation::Utf8ParaTexto(std::string_view(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                                    static_cast<size_t>(xmlBufferLength(buffer))));
}

TNotaFiscal* TOrvoNFSeXProvider::GuardarXmlNfse(TNotaFiscal* ANota, const std::string& AXml) {
  if (ANota) {
    ANota->SetXmlNfse(AXml);
    return ANota;
  }
  TNotasFiscais& notas = FAOwner->NotasFiscais();
  notas.LoadFromString(AXml, false);
  TNotaFiscal* nota = notas.Items(notas.Count() - 1);
  if (!nota->XmlRps.empty() && nota->XmlNfse().empty()) nota->SetXmlNfse(nota->XmlRps);
  return nota;
}

void TOrvoNFSeXProvider::GravarArquivoRps(TNotaFiscal& ANota) {
  if (!FAOwner->Configuracoes().Arquivos().Salvar) return;
  const TFormatoArq formato = ConfigGeral().FormatoArqRecibo;
  if (formato != TFormatoArq::tfaXml) ANota.XmlRps = foundation::TirarPrologoXml(ANota.XmlRps);
  if (ANota.NomeArqRps.empty()) ANota.NomeArqRps = ANota.CalcularNomeArquivoCompleto();
  // The RPS of a note the city issued is the shop's record of what was sent for it: a later send
  // of that RPS (a repeat the city refuses) goes beside it, never over it.
  std::string gravado = ANota.NomeArqRps;
  if (formato != TFormatoArq::tfaXml)
    for (size_t p; (p = gravado.find(".xml")) != std::string::npos;) gravado.replace(p, 4, ExtensaoDoFormato(formato));
  if (const std::string destino = foundation::NomeDoRpsReenviado(gravado); destino != gravado) {
    ANota.NomeArqRpsDeNotaEmitida = gravado;
    ANota.NomeArqRps = destino;
  }
  // The saved copy without the issuer's credentials a layout may carry in the RPS; an XML one
  // declaring the namespaces its prefixes name (the envelope declares them for the RPS it carries).
  std::string conteudo = SemCredenciais(ANota.XmlRps, FAOwner->Configuracoes().Geral().Emitente);
  if (formato == TFormatoArq::tfaXml) conteudo = foundation::XmlComNameSpacesDeclarados(conteudo, NameSpacesDoRps());
  ANota.NomeArqRps = GravarNoFormato(ANota.NomeArqRps, conteudo, formato, true);
}

namespace {

// Whether the saved text is this note's: the same text, or a text that holds the note's key or
// verification code (else its number between tags or quotes).
bool TextoDaMesmaNota(const std::string& ATexto, const TNFSe& ANFSe, const std::string& AConteudo) {
  if (ATexto == AConteudo) return true;
  const auto contem = [&](const std::string& v) { return ATexto.find(v) != std::string::npos; };
  for (const std::string* marca : {&ANFSe.ChaveAcesso, &ANFSe.CodigoVerificacao}) {
    const std::string valor = rtl::Trim(*marca);
    if (!valor.empty()) return contem(valor);
  }
  const std::string id = foundation::FiltrarDigitos(ANFSe.infNFSe.ID);
  if (!id.empty()) return contem(id);
  const std::string numero = rtl::Trim(ANFSe.Numero);
  return !numero.empty() && (contem(">" + numero + "<") || contem("\"" + numero + "\""));
}

// Whether two readings of a note are one note: the same NFS-e number, and wherever both name them,
// the same verification code, key, issuer, municipality and RPS. Another reply's note under the
// same number (another municipality's, another RPS's, another environment's) is not.
bool MesmaNota(const TNFSe& A, const TNFSe& B) {
  const auto igual = [](const std::string& x, const std::string& y) {
    const std::string a = rtl::Trim(x), b = rtl::Trim(y);
    return a.empty() || b.empty() || a == b;
  };
  const auto digitos = [&igual](const std::string& x, const std::string& y) {
    return igual(foundation::FiltrarDigitos(x), foundation::FiltrarDigitos(y));
  };
  const std::string numeroA = rtl::Trim(A.Numero.empty() ? A.infNFSe.nNFSe : A.Numero);
  const std::string numeroB = rtl::Trim(B.Numero.empty() ? B.infNFSe.nNFSe : B.Numero);
  if (numeroA.empty() || numeroA != numeroB) return false;
  const bool rps = !rtl::Trim(A.IdentificacaoRps.Numero).empty() && !rtl::Trim(B.IdentificacaoRps.Numero).empty();
  return igual(A.CodigoVerificacao, B.CodigoVerificacao) && igual(A.ChaveAcesso, B.ChaveAcesso) &&
         digitos(A.infNFSe.ID, B.infNFSe.ID) &&
         digitos(A.Prestador.IdentificacaoPrestador.CpfCnpj, B.Prestador.IdentificacaoPrestador.CpfCnpj) &&
         digitos(A.Prestador.IdentificacaoPrestador.InscricaoMunicipal, B.Prestador.IdentificacaoPrestador.InscricaoMunicipal) &&
         digitos(A.OrgaoGerador.CodigoMunicipio, B.OrgaoGerador.CodigoMunicipio) && digitos(A.cLocEmi, B.cLocEmi) &&
         igual(A.IdentificacaoRps.Numero, B.IdentificacaoRps.Numero) &&
         igual(A.IdentificacaoRps.Serie, B.IdentificacaoRps.Serie) &&
         (!rps || A.IdentificacaoRps.Tipo == B.IdentificacaoRps.Tipo);
}

}  // namespace

bool TOrvoNFSeXProvider::ArquivoDaMesmaNota(const std::string& ATexto, const TNotaFiscal& ANota,
                                             const std::string& AConteudo) {
  if (ATexto == AConteudo) return true;
  // The saved note read back as the provider reads its notes; a text it cannot read (a file
  // written in another format) is judged by the marks it holds.
  try {
    TNotaFiscal gravada(FAOwner);
    gravada.LerXML(ATexto);
    if (NotaEmitida(gravada.NFSe())) return MesmaNota(gravada.NFSe(), ANota.NFSe());
  } catch (const std::exception&) {
  }
  return TextoDaMesmaNota(ATexto, ANota.NFSe(), AConteudo);
}

void TOrvoNFSeXProvider::GravarArquivoNfse(TNotaFiscal& ANota) {
  // A reply to an emission keeps under a note's name only a note the city issued, for an RPS the
  // emission sent: an RPS the city refused has no NFS-e number and verification code to name a file
  // after (its number would be the RPS's), and a reply about another RPS (another issuer's) is no
  // note of this shop's. A query's notes (by number, by period) are the city's issued notes.
  const bool daEmissao = !FAOwner->RpsEnviados().empty();
  if (daEmissao && (!NotaEmitida(ANota.NFSe()) || !FAOwner->OutroRpsDaEmissao(ANota.NFSe()).empty())) {
    ANota.Confirmada = false;
    ANota.NomeArq.clear();
    return;
  }
  TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
  const rtl::TDateTime data = conf.Arquivos().EmissaoPathNFSe ? ANota.NFSe().DataEmissao : rtl::Now();
  const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
  const std::string pasta =
      foundation::PastaComBarra(conf.Arquivos().GetPathNFSe(data, emitente.CNPJ, emitente.DadosEmitente.InscricaoEstadual));
  const std::string nome = FAOwner->NomeArquivoNota(&ANota.NFSe());
  std::string conteudo = ANota.XmlNfse();
  if (conteudo.empty()) conteudo = ANota.XmlEspelho;
  if (conteudo.empty()) conteudo = ANota.XmlRps;
  // A name another note's file already holds is never replaced: this note goes beside it, as
  // "<name>-outra-nota-2-nfse.xml" (the next number while that one too holds another note), a
  // name no note's own file has; the note remembers the name it could not take. The file of the
  // same note is the city's record of it and is left as it is, byte for byte (a repeat answered
  // with that note, a layout that builds the note from the RPS sent with the moment of the repeat):
  // under its name, or under the name an earlier version gave it while the note has no file of
  // the name it has now.
  ANota.NomeArqDeOutraNota.clear();
  const TFormatoArq formato = ConfigGeral().FormatoArqNota;
  const std::string extensao = ExtensaoDoFormato(formato);
  const auto daMesmaNota = [&](const std::string& arquivo) {
    std::error_code erro;
    return std::filesystem::exists(arquivo, erro) &&
           ArquivoDaMesmaNota(foundation::LerArquivoInteiro(arquivo), ANota, conteudo);
  };
  bool guardada = false;
  for (int n = 1;; ++n) {
    const std::string candidato = pasta + nome + (n == 1 ? "" : "-outra-nota-" + std::to_string(n)) + "-nfse";
    ANota.NomeArq = candidato + ".xml";
    const std::string gravado = candidato + extensao;
    std::error_code erro;
    if (!std::filesystem::exists(gravado, erro)) {
      const std::string anterior = FAOwner->NomeAnteriorDaNota(&ANota.NFSe());
      if (n == 1 && !anterior.empty() && daMesmaNota(pasta + anterior + "-nfse" + extensao)) {
        ANota.NomeArq = pasta + anterior + "-nfse" + extensao;
        guardada = true;
      }
      break;
    }
    if (daMesmaNota(gravado)) {
      ANota.NomeArq = gravado;
      guardada = true;
      break;
    }
    if (n == 1) ANota.NomeArqDeOutraNota = gravado;
  }
  ANota.Confirmada = true;
  // The RPS this emission sent was issued: its file is marked so that no later send replaces it.
  // A reply's note the reader kept as a note of its own marks the file of the RPS it names.
  if (daEmissao) {
    const TEmitenteConfNFSe& dono = conf.Geral().Emitente;
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
      const TNotaFiscal& enviada = *notas.Items(i);
      if (enviada.NomeArqRps.empty()) continue;
      if (&enviada == &ANota ||
          OutroRpsDaNota(ANota.NFSe(), RpsEnviadoDaNota(enviada.NFSe(), dono.CNPJ, dono.InscMun)).empty())
        foundation::MarcarArquivoDeDocumentoEmitido(enviada.NomeArqRps);
    }
  }
  if (!conf.Arquivos().Salvar || guardada) return;
  ANota.NomeArq = GravarNoFormato(ANota.NomeArq, conteudo, formato, true);
}

void TOrvoNFSeXProvider::GravarNfseComNome(const std::string& ANome, const std::string& ADados) {
  const std::string nome = foundation::PastaComBarra(FAOwner->Configuracoes().Arquivos().GetPathNFSe()) +
                           foundation::NomeArquivoSeguro(ANome) + "-nfse.xml";
  GravarNoFormato(nome, foundation::TirarPrologoXml(rtl::InputToUtf8(ADados)), ConfigGeral().FormatoArqNota, true);
}

void TOrvoNFSeXProvider::GravarPdfNfse(const std::string& ANome, const std::string& ADados) {
  foundation::GravarDadosEmArquivo(foundation::PastaComBarra(FAOwner->Configuracoes().Arquivos().GetPathNFSe()) +
                                       foundation::NomeArquivoSeguro(ANome) + "-nfse.pdf",
                                   ADados, false, false, false);
}

std::string TOrvoNFSeXProvider::GravarArquivoEvento(const std::string& ANome, const std::string& ADados) {
  const std::string nome = foundation::PastaComBarra(FAOwner->Configuracoes().Arquivos().GetPathEvento()) +
                           foundation::NomeArquivoSeguro(ANome) + ".xml";
  return GravarNoFormato(nome, ADados, ConfigGeral().FormatoArqEvento, false);
}

std::string TOrvoNFSeXProvider::GravarArquivoCancelamento(const std::string& ANome, const std::string& ATexto) {
  const std::string nome = foundation::PastaComBarra(FAOwner->Configuracoes().Arquivos().GetPathCan()) +
                           foundation::NomeArquivoSeguro(ANome) + ".xml";
  return GravarNoFormato(nome, rtl::Utf8ToCp1252(ATexto), ConfigGeral().FormatoArqEvento, false);
}

std::string URLExigidaDoMetodo(TOrvoNFSeXProvider& AProvedor, TMetodo AMetodo) {
  std::string url = AProvedor.URLDoMetodo(AMetodo);
  if (url.empty()) {
    const bool producao = AProvedor.ConfigGeral().Ambiente == dfe::TOrvoTipoAmbiente::taProducao;
    throw dfe::EOrvoDFeException(producao ? kSemURLProducao : kSemURLHomologacao);
  }
  return url;
}

// ---- The operations a provider does not offer ------------------------------------------------

const TOrvoNFSeXProvider::TNomesSemServico& TOrvoNFSeXProvider::NomesSemServico() const {
  static const TNomesSemServico nomes;
  return nomes;
}

[[noreturn]] void TOrvoNFSeXProvider::ServicoSemImplementacao(std::string_view ANome, bool AOcioso) {
  if (AOcioso) Owner().SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  ServicoNaoImplementado(ANome);
}

void TOrvoNFSeXProvider::MontarPedidoToken(TNFSeGerarTokenResponse&) {
  ServicoSemImplementacao(NomesSemServico().MontarToken);
}
void TOrvoNFSeXProvider::EnveloparPedidoToken(TNFSeGerarTokenResponse&) {
  ServicoSemImplementacao(NomesSemServico().EnveloparToken);
}
void TOrvoNFSeXProvider::LerRespostaToken(TNFSeGerarTokenResponse&) {}

void TOrvoNFSeXProvider::MontarPedidoEvento(TNFSeEnviarEventoResponse&) {
  ServicoSemImplementacao(NomesSemServico().MontarEvento);
}
void TOrvoNFSeXProvider::EnveloparPedidoEvento(TNFSeEnviarEventoResponse&) {
  ServicoSemImplementacao(NomesSemServico().EnveloparEvento);
}
void TOrvoNFSeXProvider::LerRespostaEvento(TNFSeEnviarEventoResponse&) {}

void TOrvoNFSeXProvider::MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse&) {
  ServicoSemImplementacao(NomesSemServico().MontarConsultaEvento);
}
void TOrvoNFSeXProvider::EnveloparPedidoConsultaEvento(TNFSeConsultarEventoResponse&) {
  ServicoSemImplementacao(NomesSemServico().EnveloparConsultaEvento);
}
void TOrvoNFSeXProvider::LerRespostaConsultaEvento(TNFSeConsultarEventoResponse&) {}

void TOrvoNFSeXProvider::MontarPedidoConsultaDFe(TNFSeConsultarDFeResponse&) {
  ServicoSemImplementacao(NomesSemServico().MontarConsultaDFe);
}
void TOrvoNFSeXProvider::EnveloparPedidoConsultaDFe(TNFSeConsultarDFeResponse&) {
  ServicoSemImplementacao(NomesSemServico().EnveloparConsultaDFe);
}
void TOrvoNFSeXProvider::LerRespostaConsultaDFe(TNFSeConsultarDFeResponse&) {}

void TOrvoNFSeXProvider::MontarPedidoConsultaParam(TNFSeConsultarParamResponse&) {
  ServicoSemImplementacao(NomesSemServico().MontarConsultaParam);
}
void TOrvoNFSeXProvider::EnveloparPedidoConsultaParam(TNFSeConsultarParamResponse&) {
  ServicoSemImplementacao(NomesSemServico().EnveloparConsultaParam);
}
void TOrvoNFSeXProvider::LerRespostaConsultaParam(TNFSeConsultarParamResponse&) {}

void TOrvoNFSeXProvider::MontarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) {
  ServicoSemImplementacao(NomesSemServico().MontarConsultaSeqRps);
}
void TOrvoNFSeXProvider::EnveloparPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) {
  ServicoSemImplementacao(NomesSemServico().EnveloparConsultaSeqRps);
}
void TOrvoNFSeXProvider::LerRespostaConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) {}

void TOrvoNFSeXProvider::MontarPedidoDANFSE(TNFSeObterDANFSEResponse&) {
  ServicoSemImplementacao(NomesSemServico().MontarDANFSE);
}
void TOrvoNFSeXProvider::EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse&) {
  ServicoSemImplementacao(NomesSemServico().EnveloparDANFSE);
}
void TOrvoNFSeXProvider::LerRespostaDANFSE(TNFSeObterDANFSEResponse&) {}

}  // namespace orvo::nfse
