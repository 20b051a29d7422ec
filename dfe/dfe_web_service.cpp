// dfe/dfe_web_service.cpp
#include "dfe/dfe_web_service.h"

#include <algorithm>

#include "dfe/dfe_util.h"

#include "dfe/dfe.h"
#include "dfe/dfe_configuracoes.h"
#include "dfe/dfe_integrador.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl_base.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/xml_writer.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/net/socket_error.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::dfe {

std::string TrechoDoProtocolo(const std::string& AProtocolo) {
  const std::string protocolo = rtl::Trim(AProtocolo);
  return protocolo.empty() ? std::string() : " (protocolo " + protocolo + ")";
}

std::string MensagemDeEsperaDoLoteInterrompida(const std::string& ALote, const std::string& AProtocolo) {
  return "Espera pela confirmação do lote " + rtl::Trim(ALote) + " interrompida: " + kMonitorSendoEncerrado +
         ". O lote foi enviado" + TrechoDoProtocolo(AProtocolo) +
         " e não foi confirmado: nenhuma nota foi registrada; consulte-o depois";
}

std::string MensagemDoPedidoInterrompido(std::string_view AAoDestino, std::string_view ODestino,
                                         std::string_view AProximoPasso) {
  std::string m = "Pedido ";
  m.append(AAoDestino).append(" interrompido: ").append(kMonitorSendoEncerrado).append(". Não se sabe se ");
  m.append(ODestino).append(" o recebeu").append(AProximoPasso);
  return m;
}

std::string MensagemDoPedidoAoProvedorInterrompido() {
  return MensagemDoPedidoInterrompido("ao provedor", "o provedor",
                                      ": o lote ou o RPS pode ter sido enviado ou não; consulte-o depois");
}

std::string MensagemDoPedidoASefazInterrompido() {
  return MensagemDoPedidoInterrompido("à SEFAZ", "a SEFAZ", "; consulte o documento depois");
}

bool PedidoInterrompidoPelaParada(int32_t AInternalErrorCode) {
  return AInternalErrorCode == net::kErrorInterrupted && rtl::WaitsInterrupted();
}

bool PausarAteParada(const TEsperaIntegrador& Espera, uint32_t AMilissegundos) {
  if (rtl::WaitsInterrupted()) return false;
  if (AMilissegundos == 0) return true;
  if (!Espera.Dormir) return rtl::PauseUnlessInterrupted(static_cast<int>(AMilissegundos));
  Espera.Dormir(static_cast<int>(AMilissegundos));
  return !rtl::WaitsInterrupted();
}

bool ConsultarEnquantoEmProcessamento(const TWebServicesConf& ws, const TEsperaIntegrador& Espera,
                                      const std::function<bool()>& Consultar) {
  const auto dormir = [&Espera](uint32_t ms) { return PausarAteParada(Espera, ms); };
  if (!dormir(ws.AguardarConsultaRet)) return false;
  const uint32_t intervalo = std::max<uint32_t>(ws.IntervaloTentativas(), 1000);
  const int tentativas = std::max(ws.Tentativas(), 0);
  for (int feitas = 0;; ++feitas) {
    bool emProcessamento = false;
    try {
      emProcessamento = Consultar();
    } catch (...) {
      // A query the stop cut short ends the polling like a pause it cut.
      if (!rtl::WaitsInterrupted()) throw;
      return false;
    }
    if (!emProcessamento || feitas >= tentativas) return true;
    if (!dormir(intervalo)) return false;
  }
}

TDFeWebService::TDFeWebService(TOrvoDFe* AOwner)
    : FPDFeOwner(AOwner), FPConfiguracoes(AOwner ? &AOwner->Configuracoes() : nullptr) {
  Clear();
}

void TDFeWebService::Clear() {
  FPDadosMsg.clear();
  FPRetornoWS.clear();
  FPRetWS.clear();
  FPMsg.clear();
  FPCarimbo.clear();
  if (TemIntegrador()) FPDFeOwner->Integrador()->Clear();
}

bool TDFeWebService::TemIntegrador() const { return FPDFeOwner && FPDFeOwner->Integrador(); }

// ---- The template ------------------------------------------------------------------------------

bool TDFeWebService::Executar() {
  RegistrarLog("Inicio " + NomeDaClasse(), false);
  PrepararServico();
  bool resultado = false;
  try {
    FPDadosMsgArquivo.clear();
    DefinirDadosMsg();
    if (TemIntegrador()) ParametrizarIntegrador();
    MontarEnvelopeSoap();
    GravarEnvio();
    try {
      std::exception_ptr falha;
      try {
        TransmitirEnvelope();
        resultado = TratarResposta();
        if (FPDFeOwner->OnTransmitted) FPDFeOwner->OnTransmitted(FPEnvelopeSoap, FPDFeOwner->SSL().HTTPResultCode());
      } catch (...) {
        falha = std::current_exception();
      }
      RegistrarLog(MontarMsgLog(), true);
      GravarResposta();
      if (falha) std::rethrow_exception(falha);
    } catch (const EOrvoDFeException& e) {
      bool tratado = false;
      FPDFeOwner->FazerLog(std::string("ERRO: ") + e.what(), tratado);
      if (!tratado) throw;
    } catch (const std::exception& e) {
      resultado = false;
      DispararExcecao(MontarMsgErro(e), &e);
    }
  } catch (...) {
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return resultado;
}

// ---- Steps -------------------------------------------------------------------------------------

void TDFeWebService::RegistrarLog(const std::string& Msg, bool) {
  if (Msg.empty()) return;
  bool tratado = false;
  FPDFeOwner->FazerLog(Msg, tratado);
}

void TDFeWebService::DispararExcecao(const std::string& Msg, const std::exception* E) {
  FPDFeOwner->GerarException(Msg, E);
}

void TDFeWebService::PrepararServico() {
  Clear();
  DefinirURL();
  if (FPURL.empty()) DispararExcecao("URL não definida para: " + NomeDaClasse());
  DefinirServicoEAction();
  if (FPServico.empty()) DispararExcecao("Servico não definido para: " + NomeDaClasse());
  if (FPSoapAction.empty()) DispararExcecao("SoapAction não definido para: " + NomeDaClasse());
  if (FPSoapAction == "*") FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
  FPServico.clear();
  FPSoapAction.clear();
  DispararExcecao("DefinirServicoEAction não implementado para: " + NomeDaClasse());
}

void TDFeWebService::DefinirURL() { DispararExcecao("DefinirURL não implementado para: " + NomeDaClasse()); }

void TDFeWebService::DefinirDadosMsg() {
  FPDadosMsg.clear();
  DispararExcecao("DefinirDadosMsg não implementado para: " + NomeDaClasse());
}

void TDFeWebService::ParametrizarIntegrador() {
  if (!TemIntegrador()) return;
  TOrvoIntegrador& integrador = *FPDFeOwner->Integrador();
  integrador.Clear();
  integrador.Parametros.SetValues("versaoDados", FPVersaoServico);
  integrador.Parametros.SetValues("cUF", std::to_string(FPConfiguracoes->WebServices().UFCodigo()));
}

bool TDFeWebService::TratarResposta() {
  DispararExcecao("TratarResposta não implementado para: " + NomeDaClasse());
  return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
  DispararExcecao("GerarVersaoDadosSoap não implementado para: " + NomeDaClasse());
  return "";
}

void TDFeWebService::MontarEnvelopeSoap() {
  const std::string& s = SoapVersion;
  std::string e = "<" + s + ":Envelope " + SoapEnvelopeAtributtes + ">";
  if (!HeaderElement.empty()) {
    e += "<" + s + ":Header>";
    e += "<" + HeaderElement + " xmlns=\"" + FPServico + "\">";
    e += MontarCabecalhoSoap();
    e += "</" + HeaderElement + ">";
    e += "</" + s + ":Header>";
  }
  e += "<" + s + ":Body>";
  e += "<" + BodyElement + " xmlns=\"" + FPServico + "\">";
  e += FPDadosMsg;
  e += "</" + BodyElement + ">";
  e += "</" + s + ":Body>";
  e += "</" + s + ":Envelope>";
  FPEnvelopeSoap = e;
}

std::string TDFeWebService::MontarCabecalhoSoap() { return MontarUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::MontarUFSoap() {
  return "<cUF>" + std::to_string(FPConfiguracoes->WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::CarimboArquivo() {
  if (FPCarimbo.empty()) FPCarimbo = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
  return FPCarimbo;
}

// The request and the reply kept of an exchange are read by nobody before the command ends:
// one that replaces an earlier file (the same batch number again) reaches the disk with the
// command's other files instead of being flushed on its own.
void TDFeWebService::GravarEnvio() {
  if (FPArqEnv.empty()) return;
  const rtl::TSubstituicoesNoFim no_fim;
  const std::string carimbo = CarimboArquivo();
  const std::string& mensagem = FPDadosMsgArquivo.empty() ? FPDadosMsg : FPDadosMsgArquivo;
  // A request without a message leaves no file, as a reply that never came: a declaration alone
  // would pass for one.
  if (FPConfiguracoes->Geral().Salvar && !rtl::TrimView(mensagem).empty())
    FPDFeOwner->Gravar(carimbo + "-" + FPArqEnv + ".xml", mensagem, "", XmlContemAssinatura(mensagem));
  if (FPConfiguracoes->WebServices().Salvar && !rtl::TrimView(FPEnvelopeSoap).empty())
    FPDFeOwner->Gravar(carimbo + "-" + FPArqEnv + "-soap.xml", FPEnvelopeSoap, "", XmlContemAssinatura(FPEnvelopeSoap));
}

void TDFeWebService::GravarResposta() {
  if (FPArqResp.empty()) return;
  const rtl::TSubstituicoesNoFim no_fim;
  const std::string carimbo = CarimboArquivo();
  // A reply that never came (the request refused before it went, the connection lost) leaves no
  // file: a declaration alone would pass for a reply.
  if (FPConfiguracoes->Geral().Salvar && !rtl::TrimView(FPRetWS).empty())
    FPDFeOwner->Gravar(carimbo + "-" + FPArqResp + ".xml", FPRetWS, "", true);
  if (FPConfiguracoes->WebServices().Salvar && !rtl::TrimView(FPRetornoWS).empty())
    FPDFeOwner->Gravar(carimbo + "-" + FPArqResp + "-soap.xml", FPRetornoWS, "", true);
}

void ConferirValidadeCertificado(TOrvoDFe& AOwner) {
  const TCertificadosConf& cert = AOwner.Configuracoes().Certificados();
  if ((cert.NumeroSerie().empty() && cert.DadosPFX().empty() && cert.ArquivoPFX().empty()) ||
      !cert.VerificarValidade)
    return;
  const rtl::TDateTime vencimento = AOwner.SSL().CertDataVenc();
  if (rtl::Now() > vencimento)
    throw EOrvoDFeException("Data de Validade do Certificado já expirou: " +
                            rtl::FormatDateTime("dd/mm/yyyy", vencimento));
}

TFimTransmissao TransmitirComEventos(TOrvoDFe& AOwner, const std::string& Dados, const std::string& URL,
                                     const std::string& SoapAction, const std::string& MimeType,
                                     std::string& Resposta,
                                     const std::function<void(int32_t&, int32_t&)>& Trocar,
                                     const std::function<void(int32_t, int32_t)>& AposFalha) {
  for (;;) {
    bool retentar = false;
    bool tratado = false;
    Resposta.clear();
    int32_t http = 0;
    int32_t interno = 0;
    try {
      if (AOwner.OnTransmit) {
        AOwner.OnTransmit(Dados, URL, SoapAction, MimeType, Resposta, http, interno);
        if (interno != 0) throw EOrvoDFeException("Erro ao Transmitir");
      } else {
        Trocar(http, interno);
      }
      return TFimTransmissao::ftRespondida;
    } catch (const std::exception&) {
      if (AOwner.OnTransmitError) AOwner.OnTransmitError(http, interno, URL, Dados, SoapAction, retentar, tratado);
      if (AposFalha) AposFalha(http, interno);
      if (!retentar && !tratado) throw;
      if (!retentar) return TFimTransmissao::ftTratada;
    }
  }
}

void TDFeWebService::TransmitirEnvelope() {
  FPRetWS.clear();
  FPRetornoWS.clear();
  TDFeSSL& ssl = FPDFeOwner->SSL();
  ConferirValidadeCertificado(*FPDFeOwner);
  // Nothing leaves for the tax service before what the command made so far (the signed
  // document above all) is on disk: after a power cut, the authority may hold a document
  // whose only signed copy is here. Files the command replaced keep their old content on disk
  // until the command's own flush puts the new one in place.
  if (const std::string falha = rtl::DescarregarPendentes(false); !falha.empty()) throw EOrvoDFeException(falha);
  if ((FPMimeType.empty() || rtl::Utf8LowerCase(FPMimeType).find("xml") != std::string::npos) &&
      !FPEnvelopeSoap.empty() && !XmlContemAssinatura(FPEnvelopeSoap))
    FPEnvelopeSoap = foundation::GarantirXmlUtf8(FPEnvelopeSoap);

  const auto trocar = [&](int32_t& http, int32_t& interno) {
    if (TemIntegrador()) {
      TransmitirPeloIntegrador();
      return;
    }
    struct Codigos {
      TDFeSSL& ssl;
      int32_t& http;
      int32_t& interno;
      ~Codigos() {
        http = ssl.HTTPResultCode();
        interno = ssl.InternalErrorCode();
      }
    } codigos{ssl, http, interno};
    FPRetornoWS =
        ssl.Enviar(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader, FPValidateReturnCode,
                   FPCabecalhosHttp);
  };
  // A silent service ends as a time-out whatever the error handler answered; the answer names
  // the address and the time waited. A request the program's stop cut is never tried again nor
  // taken as handled: the service may or may not have taken it.
  const auto aposFalha = [&](int32_t, int32_t interno) {
    if (PedidoInterrompidoPelaParada(interno)) throw EOrvoDFeException(MensagemDaParadaNoPedido());
    if (interno == net::kErrorTimedOut)
      throw EOrvoDFeExceptionTimeOut("Connection Time Out: " + FPURL + " não respondeu em " +
                                     std::to_string(ssl.TimeOut) + " ms");
  };
  if (TransmitirComEventos(*FPDFeOwner, FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType, FPRetornoWS, trocar,
                           aposFalha) == TFimTransmissao::ftTratada)
    FPRetornoWS.clear();
}

// The integrator answers with fields separated by "|": the seventh is the reply (Base64 or
// plain), and a shorter answer carries the error text in its third.
void TDFeWebService::TransmitirPeloIntegrador() {
  TOrvoIntegrador& integrador = *FPDFeOwner->Integrador();
  integrador.Parametros.SetValues("dados", EncodeBase64(FPEnvelopeSoap));
  integrador.Enviar(true);
  const rtl::TStringList& campos = integrador.Respostas();
  if (campos.Count() >= 7) {
    const std::string& resposta = campos[6];
    FPRetornoWS = foundation::PareceBase64(resposta) ? DecodeBase64(resposta) : resposta;
  } else if (campos.Count() >= 3) {
    throw EOrvoDFeException(campos[2]);
  } else {
    throw EOrvoDFeException("Resposta do Integrador inválida");
  }
}

void TDFeWebService::EncerrarServico() {}

std::string TDFeWebService::MensagemDaParadaNoPedido() const { return MensagemDoPedidoASefazInterrompido(); }

void TDFeWebService::ExigirResposta() {
  if (!FPRetWS.empty()) return;
  std::string m = "Erro ao obter resposta do webservice.";
  if (!FPRetornoWS.empty()) m += "\r\n" + FPRetornoWS;
  throw EOrvoDFeException(m);
}

std::string TDFeWebService::PrefixoWsdl() { return FPDFeOwner->GetNameSpaceURI() + "/wsdl/"; }

void TDFeWebService::AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                                     const std::string& infElement, const std::string& MsgErro,
                                     const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                     const std::string& IdSignature) {
  try {
    FPDadosMsg = FPDFeOwner->SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                           IdSignature, "", "");
  } catch (const std::exception& e) {
    DispararExcecao(MsgErro + (MsgErro.empty() ? "" : "\r\n") + e.what());
  }
}

std::string TDFeWebService::MontarMsgLog() { return ""; }

std::string TDFeWebService::MontarMsgErro(const std::exception&) { return ""; }

namespace {

template <typename TOpcoes>
void copiar_opcoes(TConfiguracoes& conf, TOpcoes& opcoes) {
  opcoes.FormatoAlerta = conf.Geral().FormatoAlerta();
  opcoes.RetirarAcentos = conf.Geral().RetirarAcentos;
  opcoes.RetirarEspacos = conf.Geral().RetirarEspacos;
  opcoes.IdentarXML = conf.Geral().IdentarXML;
  opcoes.QuebraLinha = conf.WebServices().QuebradeLinha;
  foundation::ObterTimeZoneConf().Assign(conf.WebServices().TimeZoneConf);
}

}  // namespace

void CopiarOpcoesWriter(TConfiguracoes& AConfiguracoes, TOrvoXmlWriterOptions& AOpcoes) {
  copiar_opcoes(AConfiguracoes, AOpcoes);
}

void TDFeWebService::CopiarOpcoesGerador(TGeradorOpcoes& AOpcoes) { copiar_opcoes(*FPConfiguracoes, AOpcoes); }

void TDFeWebService::CopiarOpcoesWriter(TOrvoXmlWriterOptions& AOpcoes) {
  dfe::CopiarOpcoesWriter(*FPConfiguracoes, AOpcoes);
}

}  // namespace orvo::dfe
