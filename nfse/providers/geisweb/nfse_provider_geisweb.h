// nfse/providers/geisweb/nfse_provider_geisweb.h — the GeisWeb provider and its rpc/encoded SOAP
// client.
//
// GeisWeb takes signed RPS in synchronous batches, answers batch queries, NFS-e queries (by number,
// range or period, all sent as its number query), the PDF link query and the cancellation. Every
// operation is an rpc/encoded SOAP 1.1 call "geis:<Request>" of the service URN holding one string
// parameter with the message escaped; the answer comes escaped under two elements named after the
// response. The service URN is "urn:" + the vendor's secure base + "/" + the environment path +
// "/webservice/GeisWebServiceImpl.php": in production "producao/" + the municipality's Param
// "AliasCidade", in homologation "homologacao/modelo", both with "reforma/" before the city for
// layout 1.01 (the reform layout, whose RPS namespace and send schema carry "reforma" too).
//
// The caller's values (batch number, NFS-e number, CNPJ) go into the messages XML-escaped, and the
// whole message is escaped into its parameter ("&" first), so the city decodes it byte for byte.
// The 1.01 send and the link query are not checked against a schema: GeisWeb publishes none for
// them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The second-level name of the vendor's domain, the host of its namespaces and of its service.
inline constexpr const char* kGeisWebURL = "geisweb";
// The RPS namespace of the layout version.
std::string NameSpaceRpsGeisWeb(TVersaoNFSe AVersao);

class TOrvoNFSeXWebserviceGeisWeb : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLinkNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

  // The municipality's Param "AliasCidade".
  std::string AliasCidade() const;
  // The service URN of the environment and layout in force.
  std::string Urn() const;
  // ` xmlns:geis="<URN>"`.
  std::string NameSpace() const { return " xmlns:geis=\"" + Urn() + "\""; }
  std::string SoapAction() const { return Urn() + "#"; }

 protected:
  // The envelope's UTF-8 form, its Body's content, the escaped answer decoded, blanks between
  // tags, line breaks and marks out, a bare "&" escaped, both ends trimmed.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Chamar(const char* AElemento, const char* AParametro, const char* AAcao, const char* AResposta,
                     const std::string& AMSG);
};

class TOrvoNFSeProviderGeisWeb : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "<Rps xmlns=...>" + the content of the note's first "Rps" + "</Rps>".
  std::string AjustarTagRps(const std::string& AXml) override;
  // The 1.01 send and the link query go unchecked (no schema is published for them).
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X111" without the batch number.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // "X130", "X108", "X127": the first missing value.
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  // "X108" without the NFS-e number.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // By number, range or period: all as the number query; "X108" without the first number.
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;

  // Every "Msg" of the root is an error: code from "Erro", text from "Status"; no alerts.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The name part of the vendor's host.
  std::string FpURL;

 private:
  // Each "Nfse" (or "Rps") child of the root kept in the note of its RPS number and saved; the
  // last one's number, code, date and link in the response. False when there is none.
  bool GuardarNotasDaResposta(const dfe::TOrvoXmlNode* ARaiz, const char* AElemento, TNFSeWebserviceResponse& Response);
};

}  // namespace orvo::nfse
