// nfse/providers/el/nfse_provider_el.h — the EL provider (EL's own layout) and its web service.
//
// EL's service works with a login: before a batch goes out the taxpayer is authenticated with the
// issuer's CNPJ and web-service password, and the hash the service answers travels in the batch;
// the login is ended afterwards. Every request is an "el:" element in the service's namespace,
// sent unchanged as the SOAP 1.1 body with an empty action; the batch travels in CDATA. Replies
// hold their data in "return" and their messages in "mensagens". A query that returns a note
// rebuilds EL's "Nfse" document from the note's RPS and the reply, stores it in the note and saves
// it.
//
// Every login starts from an empty hash, and the login request is not sent when its checks
// failed: a batch never goes out with the hash of an earlier login. The password and the CNPJ go
// into the messages XML-escaped; the saved copies of the login request show the password masked.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// EL's layout namespace (the RPS and the batch).
inline constexpr const char* kNameSpaceLeiauteEL = "http://www.el.com.br/nfse/xsd/el-nfse.xsd";
// The namespace of EL's service messages, bound to the prefix "el".
inline constexpr const char* kNameSpaceServicoEL = "http://www.el.com.br/nfse/services";
// What the saved copies of a login request show instead of the password.
inline constexpr const char* kSenhaMascaradaEL = "********";

class TOrvoNFSeXWebserviceEL : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string AbrirSessao(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string FecharSessao(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The envelope as the base makes it; its saved copy with the password masked.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
  // The Body's content, the entities decoded, the declaration out.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  // The message as the body, with an empty action and no reply path; the saved message copy
  // with the password masked.
  std::string Enviar(const std::string& AMSG);
  // The text with the login's password element masked.
  std::string SemSenha(const std::string& ATexto) const;
};

class TOrvoNFSeProviderEL : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "<Rps>" + the content of the RPS's "Rps" element + "</Rps>".
  std::string AjustarTagRps(const std::string& AXml) override;

  // The login, then (only with a hash) the batch and the logout.
  void Emite() override;
  // The login for the batch: true when it succeeded; its failures go to the emission response.
  bool AbrirSessao(const std::string& ALote);
  // The logout of the current hash.
  bool FecharSessao(const std::string& ALote);
  // EL's "Nfse" document of a note: the RPS's parts (its further information among them) and the
  // reply's number, id and RPS number.
  static std::string MontarXmlNfse(const std::string& ARps, const std::string& AResposta);
  const std::string& Hash() const { return FPHash; }

  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "el:EnviarLoteRpsEnvio" with the "LoteRps" document in CDATA.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // Every "nfeRpsNotaFiscal" item: a summary, and the note of its RPS gets its NFS-e.
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The messages AMessageTag under AListTag: " - " parts as code, description and correction.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;

 protected:
  std::string FPHash;

 private:
  // The issuer's CNPJ, digits only.
  std::string CnpjDoEmitente();
  // "identificacaoPrestador" and the protocol, for the two batch queries.
  std::string PedidoDeProtocolo(const char* AElemento, const std::string& AProtocolo);
  // The note of the RPS (or, with ANumero, first of the NFS-e number) gets its assembled NFS-e
  // document from the reply element's XML, and is saved.
  void GuardarNfseDaResposta(const std::string& ARps, const std::string& ANumero, const std::string& AXml);
  // A reply naming one note: "return" (or its child AFilho when it holds one) read into the
  // response; with AGuardar the note of its RPS gets its NFS-e.
  void LerRespostaDeNota(TNFSeWebserviceResponse& Response, const char* AFilho, bool AGuardar);
};

}  // namespace orvo::nfse
