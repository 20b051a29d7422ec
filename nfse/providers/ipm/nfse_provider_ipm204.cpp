// nfse/providers/ipm/nfse_provider_ipm204.cpp — IPM on ABRASF 2.04: settings, the client that
// re-wraps each message under "net", the reply clean-up, the "item" of its lists and the DANFSE.
#include "nfse/providers/ipm/nfse_provider_ipm204.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ipm/nfse_provider_ipm.h"
#include "nfse/providers/ipm/nfse_r_ipm204.h"
#include "nfse/providers/ipm/nfse_w_ipm204.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

const std::string kAcaoBaseIpm204 = std::string(kIpm204NameSpace) + "#";
constexpr const char* kMarcaTesteIpm204 = "<EnvioTeste>1</EnvioTeste>";

// Each operation: the ABRASF element re-wrapped under "net" (also the end of the SOAP action), its
// content without the element, no header; the answer under "return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteIpm204() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "net:EnviarLoteRpsEnvio", TLocalNameSpace::Envelope, "EnviarLoteRpsEnvio", "", "",
     TEmpacotamento::SemRaiz, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmRecepcionarSincrono, "net:EnviarLoteRpsSincronoEnvio", TLocalNameSpace::Envelope,
     "EnviarLoteRpsSincronoEnvio", "", "", TEmpacotamento::SemRaiz, {"return", "EnviarLoteRpsSincronoResposta"}},
    {TMetodo::tmGerar, "net:GerarNfseEnvio", TLocalNameSpace::Envelope, "GerarNfseEnvio", "", "",
     TEmpacotamento::SemRaiz, {"return", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "net:ConsultarLoteRpsEnvio", TLocalNameSpace::Envelope, "ConsultarLoteRpsEnvio", "", "",
     TEmpacotamento::SemRaiz, {"return", "ConsultarLoteRpsResposta"}},
    // IPM names the answer of the query by RPS after the NFS-e.
    {TMetodo::tmConsultarNFSePorRps, "net:ConsultarNfseRpsEnvio", TLocalNameSpace::Envelope, "ConsultarNfseRpsEnvio",
     "", "", TEmpacotamento::SemRaiz, {"return", "ConsultarNFSePorRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "net:ConsultarNfseFaixaEnvio", TLocalNameSpace::Envelope,
     "ConsultarNfseFaixaEnvio", "", "", TEmpacotamento::SemRaiz, {"return", "ConsultarNfseFaixaResposta"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "net:ConsultarNfseServicoPrestadoEnvio", TLocalNameSpace::Envelope,
     "ConsultarNfseServicoPrestadoEnvio", "", "", TEmpacotamento::SemRaiz,
     {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmCancelarNFSe, "net:CancelarNfseEnvio", TLocalNameSpace::Envelope, "CancelarNfseEnvio", "", "",
     TEmpacotamento::SemRaiz, {"return", "CancelarNfseResposta"}},
    {TMetodo::tmSubstituirNFSe, "net:SubstituirNfseEnvio", TLocalNameSpace::Envelope, "SubstituirNfseEnvio", "", "",
     TEmpacotamento::SemRaiz, {"return", "SubstituirNfseResposta"}},
  };
  return linhas;
}

const TTabelaCliente kClienteIpm204{OperacoesDoClienteIpm204, kAcaoBaseIpm204, {}};

// The sends a homologation city takes as a test only with the marker.
bool LevaMarcaDeTesteIpm204(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmRecepcionar || AMetodo == TMetodo::tmRecepcionarSincrono || AMetodo == TMetodo::tmGerar ||
         AMetodo == TMetodo::tmSubstituirNFSe;
}

// One ABRASF message list with the code and text given as XML character data.
std::string ListaMensagemIpm204(const std::string& ACodigoXml, const std::string& AMensagemXml) {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + ACodigoXml + "</Codigo><Mensagem>" + AMensagemXml +
         "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>";
}

}  // namespace

std::string LimparRetornoIpm204(const std::string& ARetorno,
                                const std::function<std::string(const std::string&)>& ACorpo) {
  if (ARetorno.rfind("%PDF-", 0) == 0) return ARetorno;
  std::string t = foundation::TirarPrologoXml(foundation::ReescreverXmlUtf8(ARetorno));
  if (t.find("{\"") != std::string::npos && t.find("\":\"") != std::string::npos) {
    std::string codigo, mensagem;
    // Any other JSON stays as it came, for the DANFSE reader that knows its error members.
    if (!RetornoJsonIpm(t, codigo, mensagem)) return t;
    // The JSON texts escaped, so any of them reads back as it came.
    return ListaMensagemIpm204(foundation::TraduzirEntidadesXml(codigo), foundation::TraduzirEntidadesXml(mensagem));
  }
  t = AjustarRetornoIpm(ACorpo(t));
  // The answer comes escaped inside "return": unpacked once; a text's own entities stay for the
  // reader, which decodes them once.
  t = CarriageReturnIpm(AplicarPassoLimpeza({TTipoPassoLimpeza::TraduzirEntidades}, t));
  if (t.find("<retorno><msg>") != std::string::npos)
    t = ListaMensagemIpm204(foundation::ConteudoDaTagXml(t, "code"), foundation::ConteudoDaTagXml(t, "msg"));
  t = rtl::Trim(EscaparEComerciaisSoltos(t));
  // A carriage return IPM sends as "&#13;" keeps its line: the reference followed by a line feed,
  // which the parser reads back as CR LF (a bare CR LF would reach the note as LF alone).
  t = foundation::SubstituirTextoRapido(foundation::SubstituirTextoRapido(t, "&#13;\n", "&#13;"), "&#13;", "&#13;\n");
  return rtl::Trim(t);
}

TOrvoNFSeXWebserviceIPM204::TOrvoNFSeXWebserviceIPM204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteIpm204,
                                   std::string(" xmlns:net=\"") + kIpm204NameSpace + "\"") {}

std::string TOrvoNFSeXWebserviceIPM204::ObterDANFSE(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}

std::string TOrvoNFSeXWebserviceIPM204::ElementoDaOperacao(const TOperacaoCliente& AOperacao,
                                                           const std::string& ADeclaracao,
                                                           const std::string& ACabecalho,
                                                           const std::string& AMensagem) {
  std::string e = MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, AMensagem);
  if (LevaMarcaDeTesteIpm204(AOperacao.Metodo) && Owner().Configuracoes().WebServices().AmbienteCodigo() == 2)
    e.insert(e.find('>') + 1, kMarcaTesteIpm204);
  return e;
}

void TOrvoNFSeXWebserviceIPM204::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  if (ConfigGeral().UseAuthorizationHeader) AHeaderReq.Add(CabecalhoBasicIpm(Configuracoes().Geral().Emitente));
}

std::string TOrvoNFSeXWebserviceIPM204::TratarXmlRetornado(const std::string& AXml) {
  return LimparRetornoIpm204(AXml,
                             [this](const std::string& t) { return TOrvoNFSeXWebserviceMisto1::TratarXmlRetornado(t); });
}

// ---- Provider ----------------------------------------------------------------------------------

void TOrvoNFSeProviderIPM204::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.QuebradeLinha = "\\n";
  g.Identificador.clear();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.ConsultarServicoTomado = false;
  g.ServicosDisponibilizados.ObterDANFSE = true;
  ConfigWebServices().AtribVerLote.clear();
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // IPM names one schema for every message but publishes none: nothing is validated.
  UsarSchemaUnico("nfse_rt.xsd");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderIPM204::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_IPM204>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderIPM204::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = TLeitorAjustado<TNFSeR_ABRASFv2, &AjustarLeituraIPM204>::CriarLeitor(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderIPM204::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  TConfigGeral& g = ConfigGeral();
  if (AMetodo == TMetodo::tmObterDANFSE) {
    g.UseCertificateHTTP = true;
    g.FormatoArqEnvioSoap = TFormatoArq::tfaJson;
    g.UseAuthorizationHeader = false;
    return std::make_unique<TOrvoNFSeXWebserviceIPM204>(Owner(), AMetodo, url + FPath, FMethod, "application/json");
  }
  g.UseCertificateHTTP = false;
  g.FormatoArqEnvioSoap = TFormatoArq::tfaXml;
  g.UseAuthorizationHeader = true;
  FMethod = "POST";
  return std::make_unique<TOrvoNFSeXWebserviceIPM204>(Owner(), AMetodo, url, FMethod, "text/xml");
}

void TOrvoNFSeProviderIPM204::ReiniciarCamposDaChamada() {
  TOrvoNFSeProviderABRASFv2::ReiniciarCamposDaChamada();
  FPath.clear();
  FMethod = "POST";
}

void TOrvoNFSeProviderIPM204::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmObterDANFSE) TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

void TOrvoNFSeProviderIPM204::MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) {
  MontarPedidoDanfseIpm(Response, FPath, FMethod);
}

void TOrvoNFSeProviderIPM204::EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse&) {}

void TOrvoNFSeProviderIPM204::LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) {
  LerRespostaDanfseIpm(*this, Response);
}

const dfe::TOrvoXmlNode* TOrvoNFSeProviderIPM204::NfseDoCompNfse(const dfe::TOrvoXmlNode* AComp) {
  const dfe::TOrvoXmlNode* item = dfe::resposta::Filho(AComp, "item");
  return dfe::resposta::Filho(item ? item : AComp, "Nfse");
}

}  // namespace orvo::nfse
