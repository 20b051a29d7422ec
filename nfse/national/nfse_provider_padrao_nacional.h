// nfse/national/nfse_provider_padrao_nacional.h — the provider of the national NFS-e standard and
// its REST client. Every service is an HTTP GET or POST on a path under the operation's address
// from the municipality table; a DPS or an event request goes signed, without line breaks,
// gzip-compressed and Base64-encoded as the one member of a JSON object, and the replies are JSON
// objects carrying message lists and the returned documents packed the same way (a DANFSe comes
// back as PDF bytes).
//
// Keys, DPS ids, NSU, documents and benefit numbers reach the path percent-encoded (letters and
// digits unchanged), so a value can never change which resource a call reaches.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "nfse/provider/nfse_provider_proprio.h"
#include "platform/rtl/date_time.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::foundation {
class TOrvoJSONObject;
}  // namespace orvo::foundation

namespace orvo::nfse {

class TOrvoNFSeXWebservicePadraoNacional;

// What a city's own API changes in the national client, set by its provider when it makes the
// client: its reply clean-up in place of the national one (it may call TratamentoNacional), its
// request headers, and whether it answers the status query (the request as built, no action).
struct TAjusteClienteNacional {
  std::string (*TratarResposta)(TOrvoNFSeXWebservicePadraoNacional& ACliente, const std::string& AXml) = nullptr;
  void (*CabecalhosHttp)(TConfiguracoesNFSe& AConfiguracoes, const TConfigGeral& AGeral,
                         rtl::TStringList& AHeaderReq) = nullptr;
  bool ConsultaSituacao = false;
};

class TOrvoNFSeXWebservicePadraoNacional : public TOrvoNFSeXWebserviceRest {
 public:
  using TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest;

  void Ajustar(const TAjusteClienteNacional& AAjuste);
  // The national clean-up of a reply (see TratarXmlRetornado).
  std::string TratamentoNacional(const std::string& AXml);
  // The content of the reply's SOAP Body, or the whole text.
  std::string CorpoDaResposta(const std::string& AXml) { return ExtrairConteudoBody(AXml); }

  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;
  // Sent only for a city whose adjustment says it answers it.
  std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The city's clean-up when its adjustment gives one; else a reply that is neither a PDF nor
  // JSON (an HTML or plain-text error page) becomes a JSON object whose error list holds one
  // message "E9999" with the reply text.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AMSG);

  const TAjusteClienteNacional* FAjuste = nullptr;
};

// The national client with a city's adjustment, under the city's name; the provider makes the
// generic client (CriarClienteNacional), so the library carries no class of the city's.
template <const TAjusteClienteNacional* Ajuste>
class TClienteNacional : public TOrvoNFSeXWebservicePadraoNacional {
 public:
  template <class... TArgs>
  explicit TClienteNacional(TArgs&&... AArgs) : TOrvoNFSeXWebservicePadraoNacional(std::forward<TArgs>(AArgs)...) {
    Ajustar(*Ajuste);
  }
};

// The national client for the owner, operation, address, method and content type, with a city's
// adjustment.
template <class... TArgs>
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteNacional(const TAjusteClienteNacional& AAjuste, TArgs&&... AArgs) {
  auto cliente = std::make_unique<TOrvoNFSeXWebservicePadraoNacional>(std::forward<TArgs>(AArgs)...);
  cliente->Ajustar(AAjuste);
  return cliente;
}

class TOrvoNFSeProviderPadraoNacional : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  // Path of the current call, appended to the operation's address.
  std::string Path;
  // HTTP method of the current call: "GET" or "POST".
  std::string Method;
  // Access key of the NFS-e of the current event request.
  std::string Chave;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // Raises the "Não informado a URL ..." message of the environment when the operation has no address.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // Only the DPS (tmGerar) and the event request (tmEnviarEvento) are validated.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  // The JSON body of the DPS and of the event request; every other message unchanged.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
  void MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response) override;
  void LerRespostaConsultaEvento(TNFSeConsultarEventoResponse& Response) override;
  void MontarPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response) override;
  void LerRespostaConsultaDFe(TNFSeConsultarDFeResponse& Response) override;
  void MontarPedidoConsultaParam(TNFSeConsultarParamResponse& Response) override;
  void LerRespostaConsultaParam(TNFSeConsultarParamResponse& Response) override;
  void MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;

  // The server's messages of a reply: AListaErros, "erros" and "erro" into Erros, "Alertas" and
  // "alertas" into Alertas; each an object or an array of objects.
  virtual void LerListaMensagensJson(foundation::TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                                     const std::string& AListaErros = "Erros");
  // The registered event a reply carries packed in "eventoXmlGZipB64", when it is the event asked
  // (the request's note key and event type): its XML. Otherwise empty, with "X211" (naming the
  // event and note the reply is about) unless the reply holds a refusal already.
  std::string EventoRegistradoDoPedido(foundation::TOrvoJSONObject& AResposta, TNFSeEnviarEventoResponse& Response);

 protected:
  // The member names of one kind of message item: its code, its text and its correction.
  struct TCamposMensagemJson {
    const char* Codigo;
    const char* Descricao;
    const char* Correcao;
  };
  // The message items of a reply's lists (AListaErros, "erros", "erro" into Erros; "Alertas",
  // "alertas" into Alertas), each object or array element read by the first kind of ACampos whose
  // code is not empty.
  static void LerMensagensJson(foundation::TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                               const std::string& AListaErros, std::initializer_list<TCamposMensagemJson> ACampos);

  // Whether the DPS of a send in the mode are signed: with ConfigAssinar.Rps in a batch mode, with
  // ConfigAssinar.RpsGerarNFSe in unit or automatic mode.
  virtual bool AssinarDpsNoModo(TmodoEnvio AModo);

  // Kind of the current event query: 1 all events of the note, 2 of one type, 3 one by type and
  // sequence number.
  int FpTipoConsultaEvento = 0;

  // The event request of the own APIs that take it inside an "evento" document: "X004" without a
  // key, "X999" for a key whose document number (its characters 28 to 36) is not a number, both
  // before anything is built; otherwise "evento" (EVT id, the number, ambGer and nSeqEvento 1)
  // around "pedRegEvento" (PRE id, every text escaped), one line, saved as
  // "<id>-pedRegEvento"; no path, "POST".
  void MontarPedidoEventoEmEnvelope(TNFSeEnviarEventoResponse& Response);
  // Saves a registered event as "<idEvento>-procEveNFSe", as the service sent it, then reads it into
  // the response (id, sequence, processing time, type, note key): a sequence or time that is none
  // raises ERespostaIlegivelNFSe naming the element and its text, the file kept.
  void LerXmlEvento(const std::string& AXml, TNFSeWebserviceResponse& Response);
  // Stores a returned NFS-e in the note of its DPS number (or a new note) and saves it: its
  // number and processing time into the response, the XML as the located reply. A processing
  // time that is none raises ERespostaIlegivelNFSe before anything is stored; with AChavePedida,
  // a note of another key is no answer: "X203" naming both keys, nothing stored.
  void GuardarNfseRetornada(const std::string& AXml, TNFSeWebserviceResponse& Response,
                            const std::string& AChavePedida = "");

 private:
  // The NFS-e of a reply's "nfseXmlGZipB64" unpacked and stored; nothing without the member.
  void LerNfseRetornada(foundation::TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                        const std::string& AChavePedida = "");
  // False, with "X201", for an empty reply.
  bool RespostaNaoVazia(TNFSeWebserviceResponse& Response);
  // The reply parsed, its messages read and Sucesso set by them; raises what the parser raises.
  std::unique_ptr<foundation::TOrvoJSONObject> AbrirRespostaJson(TNFSeWebserviceResponse& Response);
};

// The national event request "pedRegEvento" of APed, the one every national-layout API sends
// (alone or inside an "evento"): "infPedReg" with Id "PRE" + the note's key + the six digits of the
// event code + the request number in three digits, the number also in "nPedRegEvento" (APed's
// number, 1 when it has none, written back), the author's CNPJ or CPF, the event's description as
// the national schema names it and the event's groups (the reason; the substitute's key; the
// rejection's reason inside "infRej"); every value escaped. APed.ID becomes the key followed by the
// event code's digits; ADataHora the event's date-time with the state's offset, as written.
std::string MontarPedRegEventoNacional(TOrvoNFSeXProvider& AProvedor, const TConfiguracoesNFSe& AConfig,
                                       TpedRegEvento& APed, std::string& ADataHora);
// Why the registered event AXml is not the one asked for (of the note AChave; of the type ATipo
// unless teNenhum; of the sequence ASequencia unless 0): the text that follows "X211"'s (" A
// resposta traz o evento … da NFS-e …, não o evento … pedido da NFS-e …."); empty when it is.
std::string EventoDeOutroPedidoNacional(const std::string& AXml, const std::string& AChave, TtpEvento ATipo,
                                        int ASequencia);
// The description of the event type as the national schema's "xDesc" names it.
std::string DescricaoDoEventoNacional(TtpEvento ATipo);

// A value as one path segment or query value: letters and digits as they are, every other byte
// percent-encoded.
std::string SegmentoDeCaminhoNFSe(std::string_view AValor);
// The national service code cut as aa.bb.cc.ddd from its digits (the dots kept when short).
std::string CodigoServicoFormatadoNacional(std::string_view ACodigo);
// A member ending in "GZipB64" unpacked: Base64, gunzip. The document comes as the service signed
// it: an escaped "<" or ">" of a text stays escaped, and the reader decodes it once.
std::string DesempacotarXmlNacional(std::string_view AValor, int AVezesBase64 = 1);
// An ISO date-time of a reply ("2026-12-14T10:11:40-03:00", "2026-12-14"), 0 for an empty text; a
// text that is no date-time raises ERespostaIlegivelNFSe "Resposta do serviço ilegível: Campo
// <ACampo> com conteúdo inválido: "<text>"".
rtl::TDateTime DataHoraIsoDaResposta(std::string_view ACampo, std::string_view ATexto);

// The national reply of one error "E9999" with ADescricao (every other member empty), as a reply
// that is no JSON is read.
std::string RespostaDeErroNacional(const std::string& ADescricao);

}  // namespace orvo::nfse
