// nfse/providers/issnet/nfse_provider_issnet_api.h — ISSNet municipalities on ISSNet's own API of
// the national standard, over SOAP 1.1 in XML.
//
// The DPS are the national ones (the test city "5002704" opening their Id outside production, the
// provider group reduced to its document, CAEPF, registration and tax regime), each entering the
// request as a plain "<DPS versao="1.01">" start tag inside the message, which declares the
// national namespace as its only (default) namespace. The operations are "nfse:<Operation>"
// holding "nfseCabecMsg" and "nfseDadosMsg" as plain elements; the SOAP action is the national
// namespace + "/" + the operation. The queries by batch, DPS, range, services and link and the
// cancellation event are ISSNet's XML messages; the queries by key, the event, DF-e and parameter
// queries and the DANFSE go to the national API's paths as the national provider builds them.
// Every reply lists its messages in "ListaMensagemRetorno": a code holding "L000" with a text or
// correction is an alert, another code with one an error; "ListaMensagemAlertaRetorno" holds
// alerts only.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "dfe/xml/xml_document.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The national schema base: every message's namespace, and the base of the SOAP actions.
inline constexpr const char* kNameSpaceNacionalISSNet = "http://www.sped.fazenda.gov.br/nfse";

class TNFSeW_ISSNetAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  // The national DPS; outside production its Id opens with the test city "5002704"; the service
  // description is written as given.
  bool GerarXml() override;
  // "prest": the CNPJ or CPF, "CAEPF" and "IM" when given, the tax regime.
  TNode GravarPrest() override;
};

// The national reader with ISSNet's clean-up after the normalisation: "<br>" forms as blanks, a
// lone " & " escaped, the usual prefixes, the declaration, line breaks and markers out.
using TNFSeR_ISSNetAPIPropria = TNFSeR_PadraoNacional;
void AjustarLeituraISSNetAPIPropria(TNFSeR_PadraoNacional& ALeitor);

class TOrvoNFSeXWebserviceISSNetAPIPropria : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceISSNetAPIPropria(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                       const std::string& AMethod, const std::string& AMimeType);

  // The cancellation event through "nfse:CancelarNfse".
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  // The national queries as their builder made them, with an empty SOAP action.
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The message without its XML declaration.
  std::string ElementoDaOperacao(const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                                 const std::string& ACabecalho, const std::string& AMensagem) override;
  // A UTF-8 byte-order mark out; an empty reply stays empty; then the table's clean-up.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string EnviarComoEsta(const std::string& AMSG);
};

class TOrvoNFSeProviderISSNetAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The five national queries to their national path in JSON; every other operation "POST" to
  // the operation's address in "text/xml".
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The message itself; the unit send and the event without line breaks.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;
  // The DPS's content inside a plain "<DPS versao="1.01">".
  std::string AjustarTagRps(const std::string& AXml) override;

  // The checks ("X111", "X002", "X003", "X005" but in the unit send), then every DPS written,
  // signed as the mode asks, saved and put in the message.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderPadraoNacional::EnveloparPedidoEmissao;
  // A batch: "LoteDps" with its number, the issuer, the count and "ListaDps"; the unit send: the
  // DPS right inside the message.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  // The messages, receipt, protocol, status; in the synchronous and unit sends every NFS-e kept.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  // The checks "X130", "X129", "X108", "X103", "X104", "X132", the first failing one reported;
  // then "ConsultarUrlNfseEnvio" with the issuer, one selector (no DPS selector) and the page.
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  // "X004" without the note's key; else "CancelarNfseEnvio" around the national "pedRegEvento"
  // (every text escaped), one line, saved as "<id>-pedRegEvento".
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // "Evento" required ("X211"); with its "dhProc" the note "Cancelado" and the reply saved as
  // the cancellation document named by the event's Id.
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;

  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // "CNPJ" for 14 digits, else "CPF", with the document's digits; empty without digits.
  static std::string MontarTagCNPJCPF(const std::string& ADocumento);
  // "IM" with the registration; empty without one.
  static std::string MontarTagIM(const std::string& AInscricao);

 private:
  // The party group AGrupo of a document and registration; empty without a document.
  static std::string GrupoDaParte(const std::string& AGrupo, const std::string& ADocumento,
                                  const std::string& AInscricao);
  // The issuer's party group AGrupo.
  std::string GrupoDoEmitente(const std::string& AGrupo);
  // The message AEnvio in the national namespace holding AConteudo.
  std::string Mensagem(const std::string& AEnvio, const std::string& AConteudo) const;
  // The number, period and parties of the services queries (AComPrestador for the services taken).
  static std::string CorpoDosServicos(const TInfConsultaNFSe& AInf, bool AComPrestador);
  // One "NFSe" of a reply kept in its note and summarised; false without it or its "infNFSe", or,
  // with AExigirInfDps, when its "DPS" lacks "infDPS".
  bool LerIdentificacaoNfse(const dfe::TOrvoXmlNode* ANfse, TNFSeWebserviceResponse& Response, bool AExigirInfDps);
  // The "CompNfse" items of the reply's "ListaNfse", the list's messages read; none, with "X202"
  // without the list (when ASemListaX202) and "X203" without items.
  dfe::TOrvoXmlNodeArray CompNfseDaLista(const dfe::TOrvoXmlNode* ARaiz, TNFSeWebserviceResponse& Response,
                                         bool ASemListaX202);
  // The reading the range and services replies share.
  void LerRespostaDaLista(TNFSeConsultaNFSeResponse& Response);
};

}  // namespace orvo::nfse
