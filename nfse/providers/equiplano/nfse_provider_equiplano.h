// nfse/providers/equiplano/nfse_provider_equiplano.h — the Equiplano provider and its web service.
//
// Batches of RPS go asynchronously; then the batch state, the batch result, the NFS-e by RPS or
// by number and the cancellation. Every message is signed on its "es:" document element (the
// batch on "lote") and validated against its own schema ("es*_v01.xsd"); each goes escaped in
// "ser:xml" beside the layout version "ser:nrVersaoXml" ("1") inside "ser:<operation>", the SOAP
// action "urn:<operation>", the answer escaped in "return". The city is named in every message by
// its entity code, the municipality's Param "CodigoCidade" ("idEntidade").
//
// The checks of a request report every failure together ("X101" and "X111" for a query without
// protocol and batch number); nothing is signed or sent after one. Every caller value (numbers,
// reason, the city code) is XML-escaped before the message is signed.
//
// A returned NFS-e is kept in the note of its RPS as "compNfse" (the NFS-e's number and
// authentication code followed by the RPS's content), or, when no note has that RPS, in a new
// note of the list.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The namespace of Equiplano's messages, and the one of its web service (bound to "ser").
inline constexpr const char* kEquiplanoNameSpace = "http://www.equiplano.com.br/esnfs";
inline constexpr const char* kEquiplanoNameSpaceServico = "http://services.enfsws.es";

// The layout's client in this city's form (the provider makes it).
using TOrvoNFSeXWebserviceEquiplano = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderEquiplano : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "<rps>" + the content of the document's "rps" + "</rps>".
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "1" not processed, "2" processed with errors, "3" processed with warnings, "4" successful.
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  // Each "erro" of the reply's "mensagemRetorno" ("listaErros") as an error: "cdMensagem",
  // "dsMensagem".
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The stored form of a returned NFS-e: "compNfse" (Equiplano's namespace) holding one "nfse"
  // with the NFS-e's own fields (up to its RPS number) followed by the content of the RPS's "rps".
  std::string MontarCompNfse(const std::string& ARps, const std::string& ANfse) const;

  const std::string& CodigoCidade() const { return FpCodigoCidade; }

 private:
  // "prestador": municipal registration, CNPJ, entity code.
  std::string IdentificacaoDoPrestador();
  // The state or batch query ARaiz: "X101" and "X111" together without protocol and batch number;
  // else the protocol when there is one, the batch number otherwise.
  void MontarPedidoDeLote(TNFSeWebserviceResponse& Response, const std::string& ARaiz);
  // The query root ARaiz ("es:" + ARaiz with the namespace) around AConteudo.
  std::string MensagemEquiplano(const std::string& ARaiz, const std::string& AConteudo) const;
  // The returned NFS-e ANfse (its outer XML AXml) kept in the note of its RPS ANumeroRps, else in
  // a new note of the list; its NFS-e file written.
  void GuardarNfseEquiplano(const dfe::TOrvoXmlNode* ANfse, const std::string& AXml, const std::string& ANumeroRps);

  std::string FpCodigoCidade;
};

}  // namespace orvo::nfse
