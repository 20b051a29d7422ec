// nfse/providers/giap/nfse_provider_giap.h — the Giap provider and its web service.
//
// Giap takes plain XML posted as "application/xml" (no SOAP envelope, no action). The emitter is
// known by two headers and nothing else: "Authorization: <municipal registration as stored>-<key>"
// and "postman-token: <key>". A send carries "<nfe>" + the "notaFiscal" documents + "</nfe>"; the
// query asks for one NFS-e by its verification code; the cancellation gives the number and the
// reason code. Each NFS-e a send returns is stored into the note of its RPS and that note's
// document is written anew as the NFS-e.
//
// A registration or key holding a line break could split a header line: such values are refused
// before anything is sent. Values a caller gives go into the messages XML-escaped.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

class TOrvoNFSeXWebserviceGiap : public TOrvoNFSeXWebserviceNoSoap {
 public:
  using TOrvoNFSeXWebserviceNoSoap::TOrvoNFSeXWebserviceNoSoap;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // Exactly the two emitter headers (a value with a line break is refused, nothing is sent).
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;
  // A reply that is not XML becomes one message holding its text; an XML reply is decoded and
  // freed of its declaration, blanks between tags, line breaks and bare "&".
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AMSG);
};

// ---- What the Giap providers (own layout and 1.01) share ----------------------------------------

struct TEmitenteConfNFSe;
class TNotaFiscal;
class TNotasFiscais;

// Whether the emitter's registration and key can go in the headers (no CR or LF); otherwise the
// response gets an error and false.
bool ConferirCabecalhosGiap(const TEmitenteConfNFSe& AEmitente, TNFSeWebserviceResponse& Response);
// The element holding a reply's messages: the root's "notaFiscal", or the root.
const dfe::TOrvoXmlNode* NoDeMensagensGiap(const dfe::TOrvoXmlNode* ARaiz);
// Its "statusEmissao" as a number (0 when missing or not a number).
int StatusEmissaoGiap(const dfe::TOrvoXmlNode* ANo);
// The query message ("X117" without the verification code: empty).
bool PedidoConsultaGiap(const TEmitenteConfNFSe& AEmitente, TNFSeConsultaNFSeporRpsResponse& Response);
// The cancellation message ("X109", then "X108": empty).
bool PedidoCancelamentoGiap(TNFSeCancelaNFSeResponse& Response);
// The NFS-e of a send reply, each into the response and a summary and, through AGuardar, into the
// note of its RPS (made an NFS-e and written anew); "X203" without any.
void LerNotasDaEmissaoGiap(const dfe::TOrvoXmlNode* ARaiz, TNFSeEmiteResponse& Response, TNotasFiscais& ANotas,
                           const std::function<void(TNotaFiscal&)>& AGuardar);
// A query reply: the verification code from ATagCodigo, the situation, number and link, and the
// issue date when ALerData.
void LerConsultaGiap(const dfe::TOrvoXmlNode* ARaiz, TNFSeConsultaNFSeporRpsResponse& Response,
                     const std::string& ATagCodigo, bool ALerData);
// A cancellation reply: its batch number; "X203" without "notaFiscal".
void LerCancelamentoGiap(const dfe::TOrvoXmlNode* ARaiz, TNFSeCancelaNFSeResponse& Response);

// A system running Giap's layout: whether a reply with the status 401 is also one error "401" of its
// own (with the message text, empty when there is none).
struct TLinhaGiap {
  bool ErroDoStatus401 = false;
};
inline constexpr TLinhaGiap kLinhaGiap{};

class TOrvoNFSeProviderGiap : public TOrvoNFSeProviderProprio {
 public:
  // The system of the row ALinha (Giap's own by default).
  explicit TOrvoNFSeProviderGiap(TOrvoNFSeX* AOwner, const TLinhaGiap& ALinha = kLinhaGiap)
      : TOrvoNFSeProviderProprio(AOwner), FLinha(ALinha) {}

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The "notaFiscal" keeps its own tag.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X117" without the verification code.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X109" without the reason code, then "X108" without the number.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "1" withheld ("1 - Sim"), "0" normal ("0 - Não").
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
  // The "statusEmissao" of "notaFiscal" (or of the root): not 200 with a "messages" text is one
  // error with the status as its code; the row's 401 error after it.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 protected:
  // The returned NFS-e in its note, kept and saved.
  void GuardarNotaDevolvida(TNotaFiscal& ANota);

 private:
  const TLinhaGiap& FLinha;
};

}  // namespace orvo::nfse
