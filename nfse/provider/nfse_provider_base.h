// nfse/provider/nfse_provider_base.h — the base of every NFS-e provider: it owns the five
// parameter sets saying how a municipality's web service wants its messages, fills them with
// neutral defaults (ConfigurarProvedor), loads the municipality's endpoints and Params from the
// municipality table (LerEnderecosWebservice), signs and validates requests as those sets say,
// offers the message fragments, endpoint choice and file savers most providers use, and answers
// the enumeration codes of the common national layout (a municipality with other codes overrides
// the pair it needs).
//
// A provider is made through Criar, which runs the most derived ConfigurarProvedor once the object
// is whole (a provider calls the base's version first, then changes what differs).
//
// Signing and validation report through the response's Erros: "X801" "Erro ao Assinar: " + the
// error, "X800" "Erro de Validação: " + the validator's text, "X001" for a service whose schema is
// "***". A schema name that is empty or names no file raises from the validator.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_parametros_provedor.h"
#include "nfse/model/nfse_respostas.h"
#include "nfse/nfse_provider.h"

namespace orvo::dfe {
class TOrvoXmlNode;
struct TTextoParaAssinar;
}

namespace orvo::nfse {

// A returned note's element as a document of its own: its XML with every namespace it and its
// descendants use declared on it (a reply declares them on its ancestors, and the element alone
// would be no well-formed document), as a canonical form keeps the declarations in scope. Signed
// parts keep their digests: the declarations are those they were signed under.
std::string XmlDoNoComNameSpaces(const dfe::TOrvoXmlNode* ANo);

class TOrvoNFSeX;
class TOrvoNFSeXWebservice;
class TNFSeWClass;
class TNFSeRClass;
class TNotaFiscal;
class TNotasFiscais;
struct TPassosDoServico;

class TOrvoNFSeXProvider : public IOrvoNFSeXProvider {
 public:
  // A null owner raises EOrvoDFeException "Componente OrvoNFSeX não informado". The parameter
  // sets hold their initial values until ConfigurarProvedor runs (Criar runs it).
  explicit TOrvoNFSeXProvider(TOrvoNFSeX* AOwner);
  ~TOrvoNFSeXProvider() override;
  TOrvoNFSeXProvider(const TOrvoNFSeXProvider&) = delete;
  TOrvoNFSeXProvider& operator=(const TOrvoNFSeXProvider&) = delete;

  // Makes a provider of class T for the component and configures it. Every provider class shares
  // one kind of ownership record (a make_shared<T> would add a virtual table per class).
  template <class T, class... Args>
  static std::shared_ptr<T> Criar(TOrvoNFSeX* AOwner, Args&&... args) {
    TOrvoNFSeXProvider* const novo = new T(AOwner, std::forward<Args>(args)...);
    const std::shared_ptr<TOrvoNFSeXProvider> base(novo, std::default_delete<TOrvoNFSeXProvider>());
    auto provedor = std::static_pointer_cast<T>(base);
    provedor->ConfigurarProvedor();
    return provedor;
  }

  TConfigGeral& ConfigGeral() override { return *FConfigGeral; }
  TConfigWebServices& ConfigWebServices() override { return *FConfigWebServices; }
  TConfigMsgDados& ConfigMsgDados() override { return *FConfigMsgDados; }
  TConfigAssinar& ConfigAssinar() override { return *FConfigAssinar; }
  TConfigSchemas& ConfigSchemas() override { return *FConfigSchemas; }
  // The namespace validation uses for a message kind without one of its own.
  std::string DefaultNameSpaceURI;

  // The component's response of each service (not owned).
  TNFSeEmiteResponse& GerarResponse() const;
  TNFSeEmiteResponse& EmiteResponse() const;
  TNFSeConsultaSituacaoResponse& ConsultaSituacaoResponse() const;
  TNFSeConsultaLoteRpsResponse& ConsultaLoteRpsResponse() const;
  TNFSeConsultaNFSeporRpsResponse& ConsultaNFSeporRpsResponse() const;
  TNFSeConsultaNFSeResponse& ConsultaNFSeResponse() const;
  TNFSeConsultaLinkNFSeResponse& ConsultaLinkNFSeResponse() const;
  TNFSeCancelaNFSeResponse& CancelaNFSeResponse() const;
  TNFSeSubstituiNFSeResponse& SubstituiNFSeResponse() const;
  TNFSeGerarTokenResponse& GerarTokenResponse() const;
  TNFSeEnviarEventoResponse& EnviarEventoResponse() const;
  TNFSeConsultarEventoResponse& ConsultarEventoResponse() const;
  TNFSeConsultarDFeResponse& ConsultarDFeResponse() const;
  TNFSeConsultarParamResponse& ConsultarParamResponse() const;
  TNFSeConsultarSeqRpsResponse& ConsultarSeqRpsResponse() const;
  TNFSeObterDANFSEResponse& ObterDANFSEResponse() const;

  // The note conversions through InstanciarGravadorXml / InstanciarLeitorXml, the component's
  // settings handed to the writer or reader. Reading leaves a note without a taker's name named
  // "Tomador Não Identificado".
  bool GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) override;
  bool LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& ATipo, std::string& aXmlTratado) override;
  // The writer's INI form with the component's GerarTodasSecoes and Documentar.
  std::string GerarIni(TNFSe& aNFSe) override;
  // The reader's INI reading, with the environment, provider and municipality table as LerXML.
  bool LerIni(const std::string& aINI, TNFSe& aNFSe) override;

  // ---- Virtual operations, in slot order ------------------------------------------------------
  // The defaults of the five sets, then LerEnderecosWebservice.
  virtual void ConfigurarProvedor();
  // The municipality's endpoints and Params from the table, the provider section filling in: a
  // municipality with its own Recepcionar URL keeps that environment's whole group, else the
  // provider section's group; link URLs, namespaces and SOAP actions one by one; proPadraoNacional
  // always takes its own sections; services listed in the Param "ServicosPadraoNacional" and not
  // in "ServicosAPIPropria" come from the "PadraoNacional" section.
  virtual void LerEnderecosWebservice();
  // The signature's Id attribute: empty without ConfigAssinar.IdSignatureValue, else
  // ` Id="<IdSignatureValue><value of IdAttr of the first ADocElement>"`.
  virtual std::string MontarIdAssinatura(const std::string& AXml, const std::string& ADocElement,
                                         const std::string& AIdAttr);
  // The provider's web-service client for an operation kind.
  virtual std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) = 0;
  // The provider's note writer and reader, bound to the note.
  virtual std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) = 0;
  virtual std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) = 0;
  // Validates the request (with ConfigSchemas.Validar): "X001" for a schema "***", "X800" for a
  // refusal.
  virtual void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo);
  // A provider that needs the issuer's access key or authorisation key (ConfigGeral.Autenticacao)
  // refuses a request when the configuration lacks it: "X124" / "X125", nothing sent.
  void ConferirChavesDoEmitente(TNFSeWebserviceResponse& Response);
  // The fragment with its first opening tag made "<Rps>" (or "<PrefixoTS:Rps>").
  virtual std::string AjustarTagRps(const std::string& AXml);
  // ` <Identificador>="Lote_<lote>"`; empty without Identificador.
  virtual std::string MontarIdLote(const std::string& ALote);
  // ` <Identificador>="Canc_<a><b><c>"`; empty without Identificador.
  virtual std::string MontarIdCancelamento(const std::string& A, const std::string& B, const std::string& C);
  // The signed request as the transport body for the operation kind; the base gives it
  // unchanged (a REST provider wraps it).
  virtual std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo);
  // Runs first in every service, before its request is built: a provider that keeps per-call
  // transport fields (path, method, content type) puts them back to their defaults here, so no
  // call goes out with what an earlier one set. Nothing in the base.
  virtual void ReiniciarCamposDaChamada();
  // Runs once the request of the operation kind is built without error and before it is signed:
  // a provider whose city takes the layout's request with something more (a token, a login, an
  // attribute, a wrapper) completes it here. Nothing in the base.
  virtual void AjustarPedido(TNFSeWebserviceResponse& Response, TMetodo AMetodo);
  // Runs once the operation's reply came and before it is read: a provider whose city answers in
  // a form of its own beside the layout's (an error reply) gives the reply the layout's form here.
  // Nothing in the base.
  virtual void AjustarResposta(TNFSeWebserviceResponse& Response, TMetodo AMetodo);
  // Whether the replies to the situation and batch queries name the batch they are about in
  // Protocolo and in NumeroLote: a reply read without a refusal that names another protocol, or
  // another batch number than the one given, is "X217" "Resposta de outro lote." naming both,
  // never the situation of the batch asked for. A layout whose reader puts something else there
  // (the name of a file to fetch next, the id of a DPS) says no for that field.
  virtual bool RespostaDoLoteNomeiaProtocolo() const { return true; }
  virtual bool RespostaDoLoteNomeiaNumero() const { return true; }

  // ---- The services. Each runs the same steps: the response's outcome and messages cleared,
  // the service's status, the request built (its builder wraps it), signed and checked against
  // the schema, the issuer's keys the provider needs checked (ConferirChavesDoEmitente) — the first
  // of these that adds an error ends the service, back at stNFSeIdle — then
  // sent through a client made for the call (stNFSeEnvioWebService; any failure of making or
  // calling the client becomes one "X999" "Erro de Conexão: " + its message — a reply that came
  // and is none of the provider's (a PDF, a web page, no XML) "X999" "Resposta do serviço
  // ilegível: " + what came, an empty one "X201" — and the reply is not read), the reply read (stNFSeAguardaProcesso) and stNFSeIdle; Sucesso holds when no error
  // was collected. Exceptions of the builders and readers reach the caller, the status left as
  // it was set. --------------------------------------------------------------------------------
  // The emission: the send mode meAutomatico takes the provider's; MinRps and MaxRps from the
  // provider's limits (MaxRps NumMaxRpsGerar for meUnitario, else NumMaxRpsEnviar); the client's
  // files named by the batch number.
  void Emite() override;
  // The emission's request built, signed and checked, then saved as "<batch>-env-lot.xml" in the
  // save folder (whatever the save switch says) instead of being sent; NomeArq holds the file.
  // MinRps is left as the caller set it.
  void GeraLote() override;
  void ConsultaSituacao() override;
  void ConsultaLoteRps() override;
  void ConsultaNFSeporRps() override;
  // The client's files named by the two dates ("yyyymmdd" each) or by the numbers (15 digits
  // each, a text that is no number counting as 0) and the page (6 digits); the query kind is
  // set from Metodo after signing.
  void ConsultaNFSe() override;
  void ConsultaLinkNFSe() override;
  void CancelaNFSe() override;
  // A cancellation request is built and signed first (its errors, code and description only,
  // end the substitution) and its content put into PedCanc for the substitution's builder.
  void SubstituiNFSe() override;
  void GerarToken() override;
  // The client's files named by the event's id, in the events folder of the emitter.
  void EnviarEvento() override;
  void ConsultarEvento() override;
  void ConsultarDFe() override;
  void ConsultarParam() override;
  void ConsultarSeqRps() override;
  void ObterDANFSE() override;

  // Four phases per service: build the request into ArquivoEnvio (adding to Erros what is
  // missing), wrap it, sign it (when ConfigAssinar asks), read the reply.
  virtual void MontarPedidoEmissao(TNFSeEmiteResponse& Response) = 0;
  virtual void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response) = 0;
  virtual void AssinarPedidoEmissao(TNFSeEmiteResponse& Response);
  virtual void LerRespostaEmissao(TNFSeEmiteResponse& Response) = 0;
  virtual void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) = 0;
  virtual void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) = 0;
  virtual void AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response);
  virtual void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) = 0;
  virtual void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) = 0;
  virtual void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) = 0;
  virtual void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response);
  virtual void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) = 0;
  virtual void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) = 0;
  virtual void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) = 0;
  virtual void AssinarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response);
  virtual void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) = 0;
  virtual void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) = 0;
  virtual void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) = 0;
  virtual void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response);
  virtual void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) = 0;
  virtual void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) = 0;
  virtual void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) = 0;
  virtual void AssinarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response);
  virtual void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) = 0;
  virtual void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) = 0;
  virtual void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) = 0;
  virtual void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response);
  virtual void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) = 0;
  virtual void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) = 0;
  virtual void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) = 0;
  virtual void AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response);
  virtual void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) = 0;
  // The token, event, event query, DFe query, parameter query, RPS sequence query and DANFSe
  // operations a provider does not override: preparing or wrapping the request raises "Serviço
  // <name> não implementado para este provedor." (status back to stNFSeIdle), the name its base
  // gives that step (NomesSemServico); reading the reply does nothing.
  virtual void MontarPedidoToken(TNFSeGerarTokenResponse& Response);
  virtual void EnveloparPedidoToken(TNFSeGerarTokenResponse& Response);
  virtual void AssinarPedidoToken(TNFSeGerarTokenResponse& Response);
  virtual void LerRespostaToken(TNFSeGerarTokenResponse& Response);
  virtual void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response);
  virtual void EnveloparPedidoEvento(TNFSeEnviarEventoResponse& Response);
  virtual void AssinarPedidoEvento(TNFSeEnviarEventoResponse& Response);
  virtual void LerRespostaEvento(TNFSeEnviarEventoResponse& Response);
  virtual void MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response);
  virtual void EnveloparPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response);
  virtual void AssinarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response);
  virtual void LerRespostaConsultaEvento(TNFSeConsultarEventoResponse& Response);
  virtual void MontarPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response);
  virtual void EnveloparPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response);
  virtual void AssinarPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response);
  virtual void LerRespostaConsultaDFe(TNFSeConsultarDFeResponse& Response);
  virtual void MontarPedidoConsultaParam(TNFSeConsultarParamResponse& Response);
  virtual void EnveloparPedidoConsultaParam(TNFSeConsultarParamResponse& Response);
  virtual void AssinarPedidoConsultaParam(TNFSeConsultarParamResponse& Response);
  virtual void LerRespostaConsultaParam(TNFSeConsultarParamResponse& Response);
  virtual void MontarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response);
  virtual void EnveloparPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response);
  virtual void AssinarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response);
  virtual void LerRespostaConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response);
  virtual void MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response);
  virtual void EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse& Response);
  virtual void AssinarPedidoDANFSE(TNFSeObterDANFSEResponse& Response);
  virtual void LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response);

  // PathSchemas + (APIPropria: "PadraoNacional", else the provider's name) + "/" + version + "/".
  std::string GetSchemaPath() override;

  // ---- The codes of the enumerations (the common national layout's) -----------------------------
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
  std::string SimNaoDescricao(TnfseSimNao t) override;
  std::string SimNaoOpcToStr(TnfseSimNaoOpc t) override;
  TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override;
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
  std::string TipoPessoaToStr(TTipoPessoa t) override;
  TTipoPessoa StrToTipoPessoa(bool& ok, std::string_view s) override;
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) override;
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, std::string_view s) override;
  std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) override;
  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, std::string_view s) override;
  std::string SituacaoTribToStr(TSituacaoTrib t) override;
  TSituacaoTrib StrToSituacaoTrib(bool& ok, std::string_view s) override;
  std::string TributacaoToStr(TTributacao t) override;
  TTributacao StrToTributacao(bool& ok, std::string_view s) override;
  std::string TributacaoDescricao(TTributacao t) override;
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override;
  std::string DeducaoPorToStr(TDeducaoPor t) override;
  TDeducaoPor StrToDeducaoPor(bool& ok, std::string_view s) override;
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;
  std::string CondicaoPagToStr(TnfseCondicaoPagamento t) override;
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) override;
  std::string StatusRPSToStr(TStatusRPS t) override;
  TStatusRPS StrToStatusRPS(bool& ok, std::string_view s) override;
  std::string tpDedRedToStr(TtpDedRed t) override;
  TtpDedRed StrTotpDedRed(bool& ok, std::string_view s) override;

  // ---- Helpers --------------------------------------------------------------------------------
  // "<Pfx>Cnpj>digits</Pfx>Cnpj>" for 14 digits, the Cpf form for any other count; empty without
  // digits. The prefix goes in as given (with its colon).
  std::string MontarTagCnpjCpf(std::string_view ADoc, std::string_view APrefixo) const;
  // "<Pfx>InscricaoMunicipal>IM</…>", the registration as given; empty for an empty one.
  std::string MontarTagInscricaoMunicipal(std::string_view AIM, std::string_view APrefixo) const;
  // The endpoint of the operation kind in the component's environment (homologation for code 2);
  // empty for tmGerarLote, tmTodos and an endpoint never loaded.
  std::string URLDoMetodo(TMetodo AMetodo) const;
  // `<cabecalho versao="…" xmlns="…"><versaoDados>…</versaoDados></cabecalho>`; the namespace
  // defaults to XmlRps.xmlns; both attributes are always written.
  std::string MontarCabecalho(std::string_view ANameSpace = "") const;
  // The note holding the returned NFS-e XML: the note given (its XmlNfse set), or, without one,
  // a note loaded from the XML into the component's list (its XmlNfse taken from its XmlRps when
  // the text was an RPS).
  TNotaFiscal* GuardarXmlNfse(TNotaFiscal* ANota, const std::string& AXml);
  // Saves the note's RPS (with the save switch) under NomeArqRps, made the note's complete default
  // name when empty, in FormatoArqRecibo (a provider whose RPS carries a credential saves a masked
  // copy).
  virtual void GravarArquivoRps(TNotaFiscal& ANota);
  // The declarations ("xmlns:p=\"...\" ...") of the namespaces the layout's RPS names by prefix
  // without declaring them (the envelope of the send does): its saved file declares them. None by
  // default ("xsi" and "xsd" need none).
  virtual std::string NameSpacesDoRps() const { return ""; }
  // Names the note's NFS-e file (<NFS-e folder of the emitter>/<NomeArquivoNota>-nfse.xml), marks it
  // confirmed, and saves it (with the save switch) in FormatoArqNota: XmlNfse, else XmlEspelho,
  // else XmlRps. A file of the same note (under that name, or the name an earlier version gave it)
  // is left as it is and named; a file of another note under that name is left too, the note going
  // beside it ("-outra-nota-2-nfse.xml"...).
  void GravarArquivoNfse(TNotaFiscal& ANota);
  // Whether the saved text is the note's own file: the same text, or the same note read back
  // (number, and where both give them verification code, key, issuer, municipality and RPS).
  bool ArquivoDaMesmaNota(const std::string& ATexto, const TNotaFiscal& ANota, const std::string& AConteudo);
  // Saves a returned note's bytes as <NFS-e folder>/<name>-nfse.<ext> (with the save switch), in
  // FormatoArqNota, without its XML declaration.
  void GravarNfseComNome(const std::string& ANome, const std::string& ADados);
  // Writes the PDF as <NFS-e folder>/<name>-nfse.pdf, whatever the save switch says.
  void GravarPdfNfse(const std::string& ANome, const std::string& ADados);
  // Saves an event as <events folder>/<name>.<ext> (with the save switch) in FormatoArqEvento;
  // returns the file name, also when nothing was written.
  std::string GravarArquivoEvento(const std::string& ANome, const std::string& ADados);
  // The same for a cancellation in the cancellations folder, written in Windows-1252.
  std::string GravarArquivoCancelamento(const std::string& ANome, const std::string& ATexto);
  // The security facade's namespace for validating a request of the operation kind.
  void DefinirNameSpaceURI(TMetodo AMetodo);
  // Every service validates against one schema file, and validation is on.
  void UsarSchemaUnico(const std::string& ASchema);
  // Every message kind, and the default, takes one namespace.
  void UsarNameSpaceUnico(const std::string& ANameSpace);
  // The checks of an emission, all made in this order: "X111" without a batch number, "X002"
  // without notes, "X003" more notes than MaxRps, "X005" fewer than MinRps outside meUnitario.
  // True when none failed.
  bool ConferirQuantidadeRps(TNFSeEmiteResponse& Response);
  // The namespace and prefix block of a message of kind ADoc: NameSpace the declarations written
  // on its element (ADoc's namespace, under Prefixo when set; the RPS namespace besides it when
  // that differs from AComparado and a prefix is in use), Prefixo and Prefixo2 the message and
  // types prefixes with their colons.
  void MontarNameSpaces(const TDocElement& ADoc, const std::string& AComparado, TNFSeParamsResponse& AParams);
  // The component the provider serves (its settings, its notes, its web-service responses).
  TOrvoNFSeX& Owner() const { return *FAOwner; }

 protected:
  // The name each step of an operation the provider does not offer gives in its refusal; a base
  // whose words differ for a step gives its own names.
  struct TNomesSemServico {
    std::string_view MontarToken = "Preparar Gerar Token";
    std::string_view EnveloparToken = "Gerar MSG Dados Token";
    std::string_view MontarEvento = "Preparar Enviar Evento";
    std::string_view EnveloparEvento = "Gerar MSG Dados Enviar Evento";
    std::string_view MontarConsultaEvento = "Preparar Consultar Evento";
    std::string_view EnveloparConsultaEvento = "Gerar MSG Dados Consultar Evento";
    std::string_view MontarConsultaDFe = "Preparar Consultar DFe";
    std::string_view EnveloparConsultaDFe = "Gerar MSG Dados Consultar DFe";
    std::string_view MontarConsultaParam = "Preparar Consultar Param";
    std::string_view EnveloparConsultaParam = "Gerar MSG Dados Consultar Param";
    std::string_view MontarConsultaSeqRps = "Preparar Consultar Seq RPS";
    std::string_view EnveloparConsultaSeqRps = "Gerar MSG Dados Consultar Seq RPS";
    std::string_view MontarDANFSE = "Preparar Obter Danfse";
    std::string_view EnveloparDANFSE = "Gerar MSG Dados Obter Danfse";
  };
  virtual const TNomesSemServico& NomesSemServico() const;
  // A service this provider does not offer: the status back to stNFSeIdle (unless AOcioso is
  // false), then ServicoNaoImplementado ("Serviço <ANome> não implementado para este provedor.").
  [[noreturn]] void ServicoSemImplementacao(std::string_view ANome, bool AOcioso = true);

  // A signing phase: with AFlag, ArquivoEnvio is signed at ADoc's elements; a failure adds "X801".
  void AssinarPedido(TNFSeWebserviceResponse& Response, bool AFlag, const TDocElement& ADoc);
  // Signs the text: the signature's Id from AIdDoc, the document element ADocElemento, the element
  // AInf, the Id attribute AIdAttr. Raises what the signing raises. Every signature of a request
  // is made here, so a provider that changes the text it sends changes it here, before signing
  // (and in AssinarTextos, for the RPS of a batch).
  virtual std::string AssinarTexto(const std::string& AXml, const std::string& AIdDoc, const std::string& ADocElemento,
                           const std::string& AInf, const std::string& AIdAttr);
  // Each text signed as AssinarTexto signs it, several at once where the signer can; each keeps
  // its signed text or what its signing raised.
  virtual void AssinarTextos(std::span<dfe::TTextoParaAssinar> ATextos, const std::string& AIdDoc,
                             const std::string& ADocElemento, const std::string& AInf, const std::string& AIdAttr);
  // The note's RPS as a message carries it: generated, in UTF-8 without line breaks, signed at the
  // RPS elements under APrefixo's namespace when AAssinar (the signature's own line breaks taken out
  // when ASemQuebras, so the bytes sent are the bytes signed), saved, without its XML declaration and
  // with its tag adjusted.
  std::string RpsDaMensagem(TNotaFiscal& ANota, const std::string& APrefixo, bool AAssinar, bool ASemQuebras);
  // Every note's RpsDaMensagem, one after the other, the signatures made together (AssinarTextos):
  // what a failure raises, and leaves saved, is what RpsDaMensagem note by note leaves.
  std::string ListaDeRpsDaMensagem(TNotasFiscais& ANotas, const std::string& APrefixo, bool AAssinar,
                                   bool ASemQuebras);

 private:
  // The note's RPS generated, in UTF-8 without the writer's line breaks, in its XmlRps.
  void RpsParaAssinar(TNotaFiscal& ANota);
  // The signed RPS of XmlRps (without the signature's line breaks when ASemQuebras) saved, and as
  // the message carries it.
  std::string RpsAssinadoDaMensagem(TNotaFiscal& ANota, bool ASemQuebras);
  static void SemQuebrasDoEscritor(std::string& xml);

 protected:
  // For a layout whose RPS signature refers to no Id: the RPS's signature (URI="") covers the
  // whole document it is made in, so once the RPS sits alone in the unit message, its signature is
  // made again over the message as sent, in the RPS's place, and the city can verify it. Only the
  // unit send with RpsGerarNFSe; a failure adds "X801".
  void AssinarRpsSobreAMensagemUnitaria(TNFSeEmiteResponse& Response);
  // The RPS in ArquivoEnvio signed at the RPS elements (under the types' prefix), its old
  // signature replaced, over the message as it stands; a failure adds "X801".
  void AssinarRpsNaMensagem(TNFSeWebserviceResponse& Response);
  // Completes a batch message's parameters: the batch's namespace when the RPS carry it, the version
  // attribute AtribVerLote names, the batch's Id attribute AIdLote and the RPS list (taken over,
  // not copied, when handed over and holding no line break).
  void CompletarLote(TNFSeParamsResponse& AParams, const std::string& AIdLote, std::string ALista);
  // While one lives, the notes the provider writes one after another (the RPS of a batch) are
  // written by the writer the first of them was written with, when the layout's writer writes the
  // next note as a new writer would (TNFSeWClass::EscreveNotasSeguidas): the writer, its field
  // lists and its document made once a batch instead of once a note. Nested scopes share it; it
  // goes when the outermost ends.
  class TEscritorDoLote {
   public:
    explicit TEscritorDoLote(TOrvoNFSeXProvider& AProvedor);
    ~TEscritorDoLote();
    TEscritorDoLote(const TEscritorDoLote&) = delete;
    TEscritorDoLote& operator=(const TEscritorDoLote&) = delete;

   private:
    TOrvoNFSeXProvider& FProvedor;
  };

 private:
  // The provider's reader of the text with the component's environment, provider and table.
  std::unique_ptr<TNFSeRClass> CriarLeitor(const std::string& aArquivo, TNFSe& aNFSe);
  // Signs ArquivoEnvio: the Id from AIdDoc, the document element ADocElemento, the element AInf.
  void Assinar(TNFSeWebserviceResponse& Response, const std::string& AIdDoc, const std::string& ADocElemento,
               const std::string& AInf, const std::string& AIdAttr);
  // The steps every service runs (see Emite).
  void ExecutarServico(TPassosDoServico& APassos);
  // Writes a saved document in the format: XML through the component (UTF-8, declared), other
  // formats as bytes with the extension changed; returns the name used.
  std::string GravarNoFormato(std::string ANome, const std::string& AConteudo, TFormatoArq AFormato,
                              bool AComponente);

  TOrvoNFSeX* FAOwner;
  std::unique_ptr<TConfigGeral> FConfigGeral;
  std::unique_ptr<TConfigWebServices> FConfigWebServices;
  std::unique_ptr<TConfigMsgDados> FConfigMsgDados;
  std::unique_ptr<TConfigAssinar> FConfigAssinar;
  std::unique_ptr<TConfigSchemas> FConfigSchemas;
  // The writer kept while a TEscritorDoLote lives, and how many of those do.
  std::unique_ptr<TNFSeWClass> FEscritorDoLote;
  int FLotesAbertos = 0;
};

// The texts of an operation without an address in the municipality table.
inline constexpr const char* kSemURLHomologacao =
    "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor.";
inline constexpr const char* kSemURLProducao =
    "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor.";

// The address of the operation in the web-service environment; without one, EOrvoDFeException
// with the homologation text when the provider's environment is not production, else the
// production text.
std::string URLExigidaDoMetodo(TOrvoNFSeXProvider& AProvedor, TMetodo AMetodo);

}  // namespace orvo::nfse
