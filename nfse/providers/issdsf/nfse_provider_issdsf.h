// nfse/providers/issdsf/nfse_provider_issdsf.h — the ISSDSF provider and its web service.
//
// The city takes signed batches of RPS (synchronous by default, asynchronous, or a send test),
// queries a batch, an RPS and the notes of a period, cancels an NFS-e and tells the last RPS number
// it received. Every message is a whole document of the batch namespace ("ns1", its types under
// "tipos"); the SOAP 1.1 client carries it as CDATA in "mensagemXml" of the operation "lot:<op>"
// with an empty action, "lot" bound to the municipality table's namespace; the connection presents
// the client certificate. The batch, the query by RPS, the period query and the cancellation are
// signed; the batch query and the last-RPS query are not. Caller values (names, numbers, codes, the
// reason) go into the messages XML-escaped, so they read back as given and cannot end the CDATA.
//
// Every note carries two authentication texts. The RPS document's "Assinatura" is the SHA-1 digest
// of a fixed-width text of its key values (the writer computes it). The provider also signs a
// second fixed-width text of the note with the company certificate (RSA-SHA1, Base64) before the
// note's document is written, and keeps it in the note (NFSe.Assinatura). Both texts are hashed as
// Windows-1252 bytes, whatever the process locale; amounts always with "." before the cents.
//
// ISSCampinas is the same provider with its city's differences (nfse/providers/isscampinas/).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

class TNotaFiscal;

// The batch namespace, the type namespace and the base of the schema addresses of the messages.
inline constexpr const char* kISSDSFNameSpaceLote = "http://localhost:8080/WsNFe2/lote";
inline constexpr const char* kISSDSFNameSpaceTipos = "http://localhost:8080/WsNFe2/tp";
inline constexpr const char* kISSDSFBaseEsquemas = "http://localhost:8080/WsNFe2/xsd/";

// The client: "lot:<op>" holding "<mensagemXml>" with the message in CDATA (a "]]>" inside split
// so the section cannot end early), the answer the escaped document of "<op>Return".
// The Body's content, the entities decoded, the declaration, blanks between tags, line breaks and
// the usual prefixes out, every "&" written "&amp;", the ends trimmed; "lot" bound to the
// municipality table's namespace, which the client refuses to be made without.
const TTabelaCliente& TabelaISSDSF(TOrvoNFSeX& AOwner);
std::string DeclaracaoISSDSF(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceISSDSF = TClienteDaTabela<&TabelaISSDSF, &DeclaracaoISSDSF>;

class TOrvoNFSeProviderISSDSF : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;

  // "X002" without notes, "X003" over MaxRps (both checked, nothing built after either); each
  // note's signed text, then its RPS (saved); the header with the earliest and latest issue dates,
  // the number of notes and the totals of the service items; "Lote Id="Lote_<batch>"".
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The batch signed on "Lote" of "ReqEnvioLoteRPS" in every send mode.
  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X111" without the batch number; the message carries the protocol.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // "X102" without the RPS number, else "X103" without its series.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X108", "X117", "X110": the first missing of the number, the verification code, the reason.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "X209" when the reply holds no cancellation result.
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "X129" without the emitter's registration, else "X130" without its CNPJ.
  void MontarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
  // "X203" when the reply holds no sequence result.
  void LerRespostaConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
  // The notes of a period: "X115" without the start, "X116" without the end; only the dates go.
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  // Every "Erro" of the list (the node itself without one) an error, with the correction "RPS " +
  // its RPS number when it names one and its whole text when it has no description; every
  // "Alerta" an alert.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The deduction types as ISSDSF names them ("Servicos", "Mapa de Const. Civil", "Despesas com
  // Materiais"...); reading compares without regard to case and gives tdNenhum for any other text.
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override;

  // The RPS number (ChaveRPS/NumeroRPS) and the NFS-e number (ChaveNFe/NumeroNFe) of a returned
  // element; empty when it has no such key.
  static std::string ExtrairNumeroRps(const dfe::TOrvoXmlNode* ANo);
  static std::string ExtrairNumeroNFe(const dfe::TOrvoXmlNode* ANo);

  // The note's signed text: TextoAssinadoRps in Windows-1252 bytes, signed RSA-SHA1 with the
  // certificate's private key, in Base64, kept in NFSe.Assinatura. Without a usable certificate the
  // security facade's exception reaches the caller and the note is left as it was.
  virtual void GerarAssinaturaRps(TNotaFiscal& ANota);
  // The text the certificate signs: registration (11), series (5, blanks), number (12), the note's
  // issue date, taxation letter (2, blanks), NFS-e situation ("N", "C" or nothing), retention
  // letter, services and deductions (15 digits each), CNAE (digits, 10) and the taker's document
  // (14). UTF-8 text.
  virtual std::string TextoAssinadoRps(const TNFSe& ANFSe);

 protected:
  // The header's "transacao": the first note's flag.
  virtual bool TransacaoDoLote();
  // The opening tag of the message AMensagem with its namespaces and schema location (AEsquema the
  // message's schema file), and its closing tag.
  std::string AberturaDaMensagem(const std::string& AMensagem, const std::string& AEsquema);
  std::string FechamentoDaMensagem(const std::string& AMensagem);
  // The returned "Nota" elements of the list AListaTag under the result node AResultado of the
  // reply, each stored in its note (found by RPS, else by NFS-e number, from the keys or the
  // note's own number elements; a new note otherwise) and saved. "X203" without the result node
  // or with an empty list.
  void LerNotasRetornadas(TNFSeWebserviceResponse& Response, const char* AResultado, const char* AListaTag);
  // The result node AResultado under the reply's root with its messages read (and its header's
  // when ACabecalho); without it, the error ACodigo and nothing.
  const dfe::TOrvoXmlNode* ResultadoDaResposta(const dfe::TOrvoXmlNode* ARaiz, const char* AResultado, bool ACabecalho,
                                               TNFSeWebserviceResponse& Response, const char* ACodigo,
                                               const char* ADescricao);
  // Each "Nota" of the list ALista under the result stored in the note AAchar finds (a new note
  // when none) and saved; "X203" for an empty list, nothing without the list.
  void GuardarNotasDaLista(const dfe::TOrvoXmlNode* AResultado, const char* ALista, TNFSeWebserviceResponse& Response,
                           const std::function<TNotaFiscal*(const dfe::TOrvoXmlNode*)>& AAchar);
  // The signed text's frame with the layout's taxation piece (before padding) and taker piece.
  std::string MontarTextoAssinadoRps(const TNFSe& ANFSe, const std::string& ATributacao,
                                     const std::string& ATomador);
};

}  // namespace orvo::nfse
