// nfse/providers/ipm/nfse_provider_ipm.h — the IPM provider of IPM's own layout (1.00, 1.01) and its
// web services.
//
// IPM takes one note per emission, posted as a multipart form: version 1.00 sends the login and the
// password as form fields with the note as the file part "f1" and the emitter's authorization key
// in the "Authorization" header; version 1.01 sends one Windows-1252 part and the credentials as
// HTTP Basic. The service is chosen by a query text appended to the city's address ("?eletron=1"
// to issue and cancel, "?formato_saida=2" to query), unless the address already names the REST
// entry ("?pg=rest"). The DANFSE is fetched by GET from the address followed by "/danfse/<key>",
// with the client certificate and no Authorization header.
//
// Every caller value that goes into a request built as text is XML-escaped; the DANFSE key must be
// letters and digits only, since it goes into the address and the file name.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/model/nfse_respostas.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// The clean-up of an IPM reply, shared by the clients of both versions: a PDF unchanged; a JSON
// "retorno" as one message; plain text as the message 999; the HTML tail after "<codigo_html>"
// cut; an answer sent escaped unpacked once (the entities of every other text left to the reader),
// the carriage return IPM escapes twice made one reference, bare "&" escaped.
std::string LimparRetornoIpm(const std::string& ARetorno);
// The carriage return IPM writes in a text escaped twice ("&amp;#13;") as the one reference
// "&#13;" it stands for.
std::string CarriageReturnIpm(const std::string& ATexto);
// The reply's text with what follows "<codigo_html>" cut, or plain text wrapped as the message 999.
std::string AjustarRetornoIpm(const std::string& ATexto);
// The "code" and "msg" of a JSON reply's "retorno" (a number as written); false when the text is no
// JSON object with a "retorno" object.
bool RetornoJsonIpm(const std::string& ATexto, std::string& ACodigo, std::string& AMensagem);
// "Authorization: Basic " + Base64 of the Windows-1252 bytes of the web-service user, ":" and the
// password.
std::string CabecalhoBasicIpm(const TEmitenteConfNFSe& AEmitente);
// The DANFSE request of the response's key: false, with "X118", for a key that is not letters and
// digits only (it goes into the address and the file name); else APath "/danfse/<key>", the
// method "GET" and the request file the path.
bool MontarPedidoDanfseIpm(TNFSeObterDANFSEResponse& Response, std::string& APath, std::string& AMethod);
// The DANFSE reply: "X201" when empty; a PDF saved as "<key>-nfse.pdf"; anything else saves
// nothing and is "X214" (the JSON 404 object, or a reply without errors of its own) or the errors
// and alerts of its JSON members; anything raised is "X999". Only a reply that starts with the
// PDF signature is a PDF (an error body may quote it).
void LerRespostaDanfseIpm(TOrvoNFSeXProvider& AProvedor, TNFSeObterDANFSEResponse& Response);

// The service calls of an IPM client on the transport TTransporte: the message goes out as it is
// and the whole cleaned reply comes back.
template <class TTransporte>
class TClienteIpm : public TTransporte {
 public:
  using TTransporte::TTransporte;
  std::string GerarNFSe(const std::string&, const std::string& M) override { return Enviar(M); }
  std::string ConsultarLote(const std::string&, const std::string& M) override { return Enviar(M); }
  std::string ConsultarNFSe(const std::string&, const std::string& M) override { return Enviar(M); }
  std::string Cancelar(const std::string&, const std::string& M) override { return Enviar(M); }
  std::string ObterDANFSE(const std::string&, const std::string& M) override { return Enviar(M); }

 protected:
  std::string Enviar(const std::string& AMensagem) {
    this->MsgOrig = AMensagem;
    return this->EnviarRequisicao("", AMensagem, {});
  }
  std::string TratarXmlRetornado(const std::string& AXml) override { return LimparRetornoIpm(AXml); }
};

// Version 1.00: multipart with the login fields; it also answers the query by RPS.
class TOrvoNFSeXWebserviceIPM : public TClienteIpm<TOrvoNFSeXWebserviceMisto3> {
 public:
  using TClienteIpm::TClienteIpm;
  std::string ConsultarNFSePorRps(const std::string&, const std::string& M) override { return Enviar(M); }
};

// CabecalhoBasicIpm when the provider asks for the authorisation header: the request headers of
// version 1.01.
void CabecalhosBasicIpm(TConfiguracoesNFSe& AConfiguracoes, const TConfigGeral& AGeral, rtl::TStringList& AHeaderReq);

// Version 1.01: one Windows-1252 part and HTTP Basic credentials (CabecalhosBasicIpm, set by the
// provider); no query by RPS.
class TOrvoNFSeXWebserviceIPM101 : public TClienteIpm<TOrvoNFSeXWebserviceMisto4> {
 public:
  template <class... TArgs>
  explicit TOrvoNFSeXWebserviceIPM101(TArgs&&... AArgs) : TClienteIpm(std::forward<TArgs>(AArgs)...) {
    CabecalhosHttp = &CabecalhosBasicIpm;
  }
};

class TOrvoNFSeProviderIPM : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void ReiniciarCamposDaChamada() override;
  // The note's document goes out as the writer made it.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }

  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
  std::string SimNaoOpcToStr(TnfseSimNaoOpc t) override;
  TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, std::string_view s) override;
  std::string CondicaoPagToStr(TnfseCondicaoPagamento t) override;
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) override;

  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  // The query by verification code is signed by nobody; the others as the own-layout base signs.
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) override;

  // The messages AMensagem under the container AContainer of E (E itself when it has none), each
  // an alert ("00000", "00001") or an error, the code sliced from the text when the message has
  // no text of its own.
  void LerMensagensIpm(const dfe::TOrvoXmlNode* E, TNFSeWebserviceResponse& Response, const std::string& AMensagem,
                       const std::string& AContainer = "");

  // The query text appended to the service address by the call in progress.
  const std::string& Parametro() const { return FpParametro; }

 protected:
  // The client of the version on the address, with the method and the content type.
  std::unique_ptr<TOrvoNFSeXWebservice> CriarCliente(TMetodo AMetodo, const std::string& AURL,
                                                    const std::string& AMimeType);
  // The series element of the NFS-e query and of the cancellation ("serie_nfse" in 1.01).
  bool SerieNfseNaConsulta() const;
  // Layout 1.01 is served: no client certificate on the connection, 1.01's writer and client.
  bool Versao101() const;

 private:
  // APadrao, "?eletron=1" for a query when "ParametroExtra" says so, nothing when it says "nenhum".
  std::string TextoDaConsulta(const char* APadrao, bool AConsulta) const;

  std::string FpParametro;
};

// Version 1.01 is the same provider serving that version (its settings, writer and client).
using TOrvoNFSeProviderIPM101 = TOrvoNFSeProviderIPM;

}  // namespace orvo::nfse
