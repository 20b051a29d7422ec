// nfse/webservice/nfse_webservice_base.h — the base of every web-service client of the NFS-e
// component. A provider makes one client per call, for one operation kind, with the endpoint,
// the HTTP method and the content type; its client class overrides the operations its
// municipality offers (Recepcionar, GerarNFSe, Cancelar...). Each override wraps the provider's
// message in the request element the municipality expects and hands it to EnviarRequisicao,
// which runs the fixed steps: wrap for the transport (MontarEnvelope, the one step each
// transport supplies), check that an XML request is well-formed (ConferirRequisicaoBemFormada: a
// request no city could read is refused with its cause and never saved as sent nor transmitted;
// every client of every provider reaches the transport only through here), save the request
// files, check the certificate, transmit (the owner's
// OnTransmit and OnTransmitError apply), save the raw reply, take its HTML part, locate the
// answer element and save it.
//
// The client never owns the HTTP object: it borrows the one of the component's security facade
// for the call, and every MontarEnvelope clears it first, so nothing of one call reaches the next.
//
// Texts: the message, the envelope (Envio) and the located answer are UTF-8 text; the reply
// (Retorno) holds the bytes the service sent. The request body goes out as the transport says:
// as its UTF-8 bytes (SOAP, bare XML) or converted to Windows-1252 (REST, JSON, multipart).
//
// Saved files (when saving is on): prefix + "-" + the operation kind's request or reply name +
// (for the envelope and the raw reply) "-soap" + ".xml", ".json" or ".txt" by the provider's
// formats. The prefix is Prefixo without blanks and "( ) , - . /", or the time stamp
// "yyyymmddhhnnss" of the first save; the files of one call share it.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/exceptions.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/string_list.h"

namespace orvo::dfe {
class TDFeSSLHttpClass;
class TOrvoXmlDocument;
}  // namespace orvo::dfe

namespace orvo::nfse {

// What every operation a provider does not offer raises, the web-service client's and the
// provider's alike: EOrvoDFeException "Serviço <ANome> não implementado para este provedor.".
[[noreturn]] void ServicoNaoImplementado(std::string_view ANome);

class TOrvoNFSeX;
class TConfiguracoesNFSe;
class TConfigGeral;

// The names of the saved request and reply files of an operation kind.
struct TNomesArquivosMetodo {
  const char* ArqEnv;
  const char* ArqResp;
};
TNomesArquivosMetodo NomesArquivosDoMetodo(TMetodo AMetodo);

// The site part of a URL: everything up to and including the first "/" after the scheme's "//"
// (the first "/" at all without "//"); the whole URL without such a "/".
std::string BaseURLDe(const std::string& AURL);

// The service answered with an empty body: "WebService retornou um XML vazio. (HTTP <status>,
// Content-Type: <type>)". The provider reports it as "X201", not as a connection failure.
class ERespostaVaziaNFSe : public dfe::EOrvoDFeException {
 public:
  using EOrvoDFeException::EOrvoDFeException;
};

// The service answered, with something that is no reply of the provider (a PDF, a web page, a
// text that is no XML): "Resposta do serviço ilegível: " followed by what came (the status, the
// content type and the start of the body). The provider reports it as "X999" with this text,
// never as a connection failure.
class ERespostaIlegivelNFSe : public dfe::EOrvoDFeException {
 public:
  explicit ERespostaIlegivelNFSe(const std::string& ACausa)
      : EOrvoDFeException("Resposta do serviço ilegível: " + ACausa) {}
};

// The service answered with a SOAP fault, at whatever HTTP status: the city's refusal, "<code> -
// <text>", its code and text kept apart for the provider's message (never a connection failure).
class EFalhaSoapNFSe : public dfe::EOrvoDFeException {
 public:
  EFalhaSoapNFSe(std::string ACodigo, std::string ATexto)
      : EOrvoDFeException(ACodigo + " - " + ATexto), Codigo(std::move(ACodigo)), Texto(std::move(ATexto)) {}
  std::string Codigo;
  std::string Texto;
};

// What `AOperacao` returns; a failure it throws comes out of the same kind (a SOAP fault still one,
// an empty reply still one, any other a DF-e failure) with each of its texts passed through
// `ATexto` (a secret masked, an address shown as the messages show it).
template <class F, class T>
auto ComTextosDasFalhas(F&& AOperacao, T&& ATexto) -> decltype(AOperacao()) {
  try {
    return AOperacao();
  } catch (const EFalhaSoapNFSe& e) {
    throw EFalhaSoapNFSe(ATexto(e.Codigo), ATexto(e.Texto));
  } catch (const ERespostaVaziaNFSe& e) {
    throw ERespostaVaziaNFSe(ATexto(e.what()));
  } catch (const std::exception& e) {
    throw dfe::EOrvoDFeException(ATexto(e.what()));
  }
}

class TOrvoNFSeXWebservice {
 public:
  TOrvoNFSeXWebservice(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod);
  virtual ~TOrvoNFSeXWebservice();
  TOrvoNFSeXWebservice(const TOrvoNFSeXWebservice&) = delete;
  TOrvoNFSeXWebservice& operator=(const TOrvoNFSeXWebservice&) = delete;

  // Prefix of the saved files (a batch or RPS number...); empty: the time stamp of the first save,
  // which is then kept here.
  std::string Prefixo;
  // Folder of the saved files; empty: the component's save folder.
  std::string Path;
  // The HTML part of the last reply: from "<codigo_html>" through the first "</codigo_html>",
  // with "&lt;", "&gt;" and "&quot;" made "<", ">" and a double quote; empty without one.
  const std::string& HtmlRetorno() const { return FHtmlRetorno; }
  const std::string& Method() const { return FMethod; }
  const std::string& URL() const { return FURL; }
  std::string BaseURL() const { return BaseURLDe(FURL); }
  const std::string& MimeType() const { return FMimeType; }
  // The request as sent (the envelope).
  const std::string& Envio() const { return FEnvio; }
  // The reply body, its bytes as they came.
  const std::string& Retorno() const { return FRetorno; }
  // A city's request headers in place of the default authorisation header (set by its provider
  // when it makes the client); none keeps the default.
  void (*CabecalhosHttp)(TConfiguracoesNFSe& AConfiguracoes, const TConfigGeral& AGeral,
                         rtl::TStringList& AHeaderReq) = nullptr;

  // ---- The operations, each (header message, data message) → the located answer. Not
  // overridden, each raises "Serviço <label> não implementado para este provedor." ----------
  virtual std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarLinkNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string GerarToken(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string AbrirSessao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string FecharSessao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string TesteEnvio(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarSeqRps(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG);

 protected:
  // ---- The steps, in slot order -----------------------------------------------------------
  // A non-empty line goes to the owner's log (shown to nobody: the monitor has no message box).
  virtual void RegistrarLog(const std::string& AMsg, bool AExibir = false);
  // The owner's GerarException: logs "ERRO: " + the message and raises, unless the log handler
  // marked it handled (the step then goes on).
  virtual void LevantarExcecao(const std::string& AMsg, const std::exception* E = nullptr);
  // The content of the first "Body" element (any letter case, any namespace prefix); the whole
  // text when there is none or it is empty.
  virtual std::string ExtrairConteudoBody(const std::string& ATexto);
  // Prefixo without blanks and "( ) , - . /", or the time now as "yyyymmddhhnnss" when empty.
  virtual std::string MontarPrefixoArquivo();
  virtual void GravarEnvio(const std::string& AEnvelope, const std::string& AMsg);
  virtual void GravarRespostaSoap(const std::string& ARetorno);
  virtual void GravarRespostaMsg(const std::string& AResposta);
  // Request headers of the call: CabecalhosHttp when set, else "Authorization: <WSChaveAutoriz>"
  // when the provider asks.
  virtual void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq);
  // The request text for the transport; binds and clears the HTTP object (VincularHttpClient)
  // and sets what the transport adds (header, content type, body coding).
  virtual std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                     const std::string& ASoapHeader, const std::vector<std::string>& ANamespaces) = 0;
  // The answer in the reply: the reply itself when it is no XML or no tags are given; else,
  // after the fault check, the root when it is named "a", else the element reached from the root
  // by the tags (each a first child of that local name), else the root's first child named like
  // the first tag, else the root; its outer XML, or its text content without UseOuterXml.
  virtual std::string LocalizarRespostaXml(const std::string& ARetorno, const std::vector<std::string>& ATags);
  // Clean-up of the reply before it is searched: the base takes the SOAP Body's content, and
  // raises for a web page (a reply that starts as HTML) naming the status, content type and title.
  virtual std::string TratarXmlRetornado(const std::string& AXml);
  // Raises EFalhaSoapNFSe "<code> - <message>" for a SOAP fault at the root, as the root's child,
  // or in the Body of an envelope at the root.
  virtual void ConferirFaultSoap(const dfe::TOrvoXmlDocument& ADoc);
  // Hands the provider's UseCertificateHTTP to the facade and, with it on, refuses an expired
  // certificate.
  virtual void ConferirCertificado();
  // The exchange under the owner's OnTransmit and OnTransmitError; Retorno holds the reply.
  virtual void Transmitir(const std::string& ASoapAction);
  // One HTTP exchange; a SOAP fault that came is raised as it is (EFalhaSoapNFSe), any other
  // failure becomes "Erro Interno: ...\r\nErro HTTP: ...\r\nURL: ..." + the last error + the
  // failure's message.
  virtual void ExecutarHttp(int32_t& AHTTPResultCode, int32_t& AInternalErrorCode);
  // URL, method, content type, headers and (for "POST") the body into the HTTP object.
  virtual void ConfigurarHttpClient();
  // A reply other than 200, 201 or 202 that reads as XML (UTF-8, or Windows-1252 without a
  // declaration) is examined for a SOAP fault.
  virtual void LevantarExcecaoHttp();
  // "HTTP <status>, Content-Type: <type>" of the last reply, to name it in a failure.
  std::string DescricaoDaResposta() const;
  // Raises ERespostaIlegivelNFSe "Resposta do serviço ilegível: a resposta não é XML (<status>):
  // \"<the start of the text>\"" for a reply that is no XML, its first `AAmostra` bytes shown.
  [[noreturn]] void FalharRespostaSemXml(const std::string& ATexto, size_t AAmostra = 80) const;

  // ---- What the operation overrides call ---------------------------------------------------
  std::string EnviarRequisicao(const std::string& ASoapAction, const std::string& AMessage,
                               const std::vector<std::string>& ATags, const std::vector<std::string>& ANamespaces = {});
  std::string EnviarRequisicaoComCabecalho(const std::string& ASoapAction, const std::string& AMessage,
                                           const std::string& ASoapHeader, const std::vector<std::string>& ATags,
                                           const std::vector<std::string>& ANamespaces = {});

  // ---- What the transports share -----------------------------------------------------------
  // Takes the facade's HTTP object for this call and clears it.
  void VincularHttpClient();
  // The message or envelope with the SOAP 1.1 or 1.2 envelope around it.
  std::string EnvelopeSoap(const std::string& AEnvelopeNS, const std::string& AMessage,
                           const std::string& ASoapHeader, const std::vector<std::string>& ANamespaces) const;
  // The user and password of the web service, trimmed; an empty one is reported through
  // LevantarExcecao (which goes on with the empty value when the log handler marks it handled).
  void CredenciaisExigidas(std::string& AUsuario, std::string& ASenha);

  TConfiguracoesNFSe& Configuracoes() const { return *FConfiguracoes; }
  // The provider's general settings (a provider's defaults when the component has none).
  const TConfigGeral& ConfigGeral() const;
  TOrvoNFSeX& Owner() const { return *FOwner; }

  dfe::TDFeSSLHttpClass* HttpClient = nullptr;
  std::string FaultNode = "Fault";
  std::string FaultCodeNode = "faultcode";
  std::string FaultMsgNode = "faultstring";
  bool UseOuterXml = true;
  std::string ArqEnv, ArqResp;
  // The provider's data message before wrapping: what the request message file holds.
  std::string MsgOrig;
  // Set by MontarEnvelope: the body goes out converted to Windows-1252 (else as UTF-8).
  bool CorpoAnsi = false;
  // Set by MontarEnvelope when the envelope carries the web-service password: the copy saved in
  // the "-soap" request file, with the password masked.
  std::string EnvioParaArquivo;
  std::string FMimeType;
  std::string FEnvio;
  std::string FRetorno;

 private:
  // Writes an XML file through the owner (UTF-8, declared) or, with `texto`, the bytes as given.
  void GravarArquivo(const std::string& ANome, const std::string& AConteudo, bool ATexto);

  TOrvoNFSeX* FOwner;
  TConfiguracoesNFSe* FConfiguracoes;
  std::string FURL;
  std::string FMethod;
  std::string FHtmlRetorno;
};

}  // namespace orvo::nfse
