// nfse/providers/issdigital/nfse_provider_issdigital_api.h — ISSDigital municipalities on
// ISSDigital's own DPS interface, built on the national-standard provider.
//
// The national DPS goes to ISSDigital's SOAP 1.1 service in CDATA ("ws:RecepcionarDps"); the
// status query ("ConsultarStatusDps") and the DPS query ("ConsultarDps") are small signed XML
// requests of the provider's own, escaped inside "ws:ConsultarStatusDps" and "ws:ConsultarDps";
// the replies are XML with lower-case message elements. Every other operation goes as the
// national base builds it, its body sent as it is: the event as the JSON object
// {"pedidoRegistroEventoXmlGZipB64": "<the signed event XML>"} (the XML itself, neither
// compressed nor Base64, despite the member's name), written by the JSON writer so quotes and
// backslashes of the XML stay inside the string, posted to "/nfse/<key>/eventos".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

// The DPS writer: the national one, the provider's name written also when it issues the note.
// The national writer naming the provider in "prest" also when it issues the note itself.
using TNFSeW_ISSDigitalAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_ISSDigitalAPIPropria = TNFSeR_PadraoNacional;

class TOrvoNFSeXWebserviceISSDigitalAPIPropria : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  // "ws:RecepcionarDps" with the DPS (declaration out) in CDATA inside "xml"; answer "retornoNFSe".
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  // "ws:ConsultarStatusDps" and "ws:ConsultarDps" with the request escaped inside "xml"; answer
  // "retornoRTC".
  std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  // The national requests, their bodies sent as they are.
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // A SOAP envelope for the three SOAP operations; the body as it is (UTF-8) for the others.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
  // For the SOAP operations: the Body's content, line breaks and markers out, entities decoded,
  // the declaration and the usual prefixes out. The other replies as they came.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Soap(const std::string& AOperacao, const std::string& AConteudo, const std::string& AResposta,
                   const std::string& AMSG);
  std::string Direto(const std::string& AMSG);

  bool FSoap = false;
};

class TOrvoNFSeProviderISSDigitalAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // "text/xml" for the send and the two queries, "application/json" otherwise; the operation's
  // address followed by the current path, with the current method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The DPS without line breaks for the send (no path); the event as the JSON object above.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  // The national send ("X002" without notes, "X003" over the maximum; each DPS UTF-8 and
  // line-break free); then no path, POST.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X101" without the protocol, else "X126" without the DPS key (NumeroLote); the one-line request.
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // The list's items (or the list itself) with "codigo", "descricao" (the list's own "detalhe"
  // when empty) and "correcao": a code holding "L000" an alert, any other an error, a code alone
  // dropped; then "ListaMensagemAlertaRetorno" items with a text as alerts.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 protected:
  // Signed only with Rps in a batch mode or RpsGerarNFSe in unit mode (not in automatic mode).
  bool AssinarDpsNoModo(TmodoEnvio AModo) override;

 private:
  // The status or DPS query under the root element ARaiz; false (with the error) when refused.
  bool MontarConsultaDps(TNFSeWebserviceResponse& Response, const std::string& ARaiz);
  // The status or DPS query reply: messages of "infRetorno", its "status" into Situacao.
  void LerRespostaConsultaDps(TNFSeWebserviceResponse& Response);
};

}  // namespace orvo::nfse
