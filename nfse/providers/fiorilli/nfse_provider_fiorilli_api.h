// nfse/providers/fiorilli/nfse_provider_fiorilli_api.h — Fiorilli's own API on the national layout,
// versions 1.00 and 1.01.
//
// The DPS goes to Fiorilli's service in Fiorilli's SOAP messages ("fio:RecepcionarDpsEnvio" one at
// a time, "fio:RecepcionarLoteDpsEnvio"/"fio:RecepcionarLoteDpsSincronoEnvio" around an
// "nfse:LoteDps" batch, "fio:ConsultarLoteDpsEnvio" for a batch by protocol); the other services
// (queries by DPS and by key, events, distributed documents, parameters, DANFSe) keep the national
// requests and travel as bare JSON, both over the mixed transport, which picks the form by the
// content type of each call. Every request sets its own path and method, so a SOAP call never goes
// out with a national path. The DPS root is in Fiorilli's namespace with "infDPS" in the national
// one (1.00), or in the national namespace with "infDPS" declaring none (1.01); the 1.01 queries by
// DPS and by key are Fiorilli SOAP requests ("fio:ConsultarNfseEnvio").
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// Fiorilli's namespace base; its national-API messages are in this + "/nfse-nacional".
inline constexpr const char* kFiorilliBaseNacional = "http://www.fiorilli.com.br";

class TNFSeW_FiorilliAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

  // The DPS under GravarRaizDPS holding GravarInfDPS (no service table, no description rebuilt).
  bool GerarXml() override;
  // "tpAmb" to "cLocEmi" as Fiorilli takes them ("dhEmi" from the issue date, "serie" from one
  // digit, "nDPS" up to 14), then the national groups.
  TNode GravarInfDPS() override;
  // "DPS" with its version in the batch's namespace (Fiorilli's).
  virtual TNode GravarRaizDPS();
  // The Id and the namespace of the DPS (the national one) on "infDPS".
  virtual void GravarAtributosInfDPS(dfe::TOrvoXmlNode& AInfDPS);
};

using TNFSeR_FiorilliAPIPropria = TNFSeR_PadraoNacional;

class TOrvoNFSeXWebserviceFiorilliAPIPropria : public TOrvoNFSeXWebserviceMisto1 {
 public:
  using TOrvoNFSeXWebserviceMisto1::TOrvoNFSeXWebserviceMisto1;

  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  // The national requests as they are, without action.
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The Body's content; a PDF as it came; otherwise line breaks and markers out, the entities
  // decoded, the declaration, the blanks between tags and the usual prefixes out.
  std::string TratarXmlRetornado(const std::string& AXml) override;
  // The operation element around the message (its declaration out), with the "fio" declaration.
  std::string EnviarFio(const std::string& AElemento, const std::string& AAcao, const std::string& AMSG);
};

class TOrvoNFSeProviderFiorilliAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  // The DPS go unsigned: the municipality's Param "Assinar" holds "NaoAssinar", or the signing
  // setting says taNaoAssinar.
  bool NaoAssinar = false;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // "text/xml; charset=utf-8" (SOAP) for the DPS sends and the batch query, "application/json"
  // (bare) for the others; the address + Path; Method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // Every call starts with no path and "POST".
  void ReiniciarCamposDaChamada() override;
  // The DPS as written (no tag changed).
  std::string AjustarTagRps(const std::string& AXml) override;
  // The message without line breaks; the event as {"pedidoRegistroEventoXmlGZipB64": ...} to
  // "/nfse/<key>/eventos".
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  // "X002"/"X003"; the DPS (signed as the mode asks, with exclusive canonicalisation), each without
  // its declaration; in a batch mode inside "nfse:LoteDps".
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The messages, receipt, protocol and status, then the returned "NFSe" kept in its note ("X203"
  // without one, "X999" for one that cannot be read).
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X101" without a protocol; else "fio:ConsultarLoteDpsEnvio".
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}
  // No note is looked for once the reply carries an error; else "ListaNfse" ("X202") and its
  // "NFSe" ("X203").
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // The event in JSON, in the national namespace and version 1.01 for this send only.
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void EnviarEvento() override;

  // The list AListTag under the root (its AMessageTag items, or itself): "L000" an alert, any other
  // code an error, the correction with the message's IdDPS after a blank; then
  // "ListaMensagemAlertaRetorno" as alerts.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 protected:
  virtual bool ConferirQuantidadeDPS(TNFSeEmiteResponse& Response);
  virtual std::string NomeAtributoId();
  virtual std::string MontarListaDPS(TNFSeEmiteResponse& Response, const std::string& AIdAttr);
  // The DPS list with the signature canonicalisation exclusive (1.00) or as configured (1.01).
  virtual bool CanonicalizacaoExclusiva() const { return true; }
  // The message tag of the reply lists: "Mensagem" (1.00) or "mensagem" (1.01).
  virtual std::string TagMensagem() const { return "Mensagem"; }

  // "fio:CNPJ" holding the digits of a 14-digit document, else "fio:CPF".
  std::string DocumentoFio() const;
  // One returned "NFSe": summarised and kept in its note; false when it has no declaration.
  bool LerNFSe(const dfe::TOrvoXmlNode* ANFSe, const dfe::TOrvoXmlNode* AInf, TNFSeWebserviceResponse& Response);
  // The query replies: "X201"; the messages; stop on an error; AListaTag ("X202") and its "NFSe"
  // ("X203"); "X999" for a failure. ASituacao reads "Situacao" (and "4" after each note).
  void LerRespostaListaNFSe(TNFSeWebserviceResponse& Response, const std::string& AListaTag, std::string* ASituacao);
};

class TNFSeW_FiorilliAPIPropria101 : public TNFSeW_FiorilliAPIPropria {
 public:
  using TNFSeW_FiorilliAPIPropria::TNFSeW_FiorilliAPIPropria;
  // "DPS" in the national namespace.
  TNode GravarRaizDPS() override;
  // Only the Id.
  void GravarAtributosInfDPS(dfe::TOrvoXmlNode& AInfDPS) override;
};

using TNFSeR_FiorilliAPIPropria101 = TNFSeR_FiorilliAPIPropria;

class TOrvoNFSeXWebserviceFiorilliAPIPropria101 : public TOrvoNFSeXWebserviceFiorilliAPIPropria {
 public:
  using TOrvoNFSeXWebserviceFiorilliAPIPropria::TOrvoNFSeXWebserviceFiorilliAPIPropria;
  // "fio:ConsultarNfseEnvio" as SOAP, action "consultarNfse".
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
};

class TOrvoNFSeProviderFiorilliAPIPropria101 : public TOrvoNFSeProviderFiorilliAPIPropria {
 public:
  using TOrvoNFSeProviderFiorilliAPIPropria::TOrvoNFSeProviderFiorilliAPIPropria;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The queries by DPS and by key also as SOAP.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "X126" without Id and number, "X102"+"X103" without number and series; the IdDPS with the
  // registration, else the document, registration, number and series given.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X118" without a key; else the registration and "fio:ChaveNFSe".
  void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;

 protected:
  bool CanonicalizacaoExclusiva() const override { return false; }
  std::string TagMensagem() const override { return "mensagem"; }
};

}  // namespace orvo::nfse
