// nfse/providers/digifred/nfse_provider_digifred_api.h — Digifred's own API on the national layout.
//
// The issued note travels as the national "NFSe" document (unsigned, without "tpAmb", its Ids
// empty), in CDATA inside "tns:GerarNfse/tns:param" ("tns" the national schema base +
// "/nfse/wsdl", action "GerarNfse"); an event as the "evento" document around "pedRegEvento",
// sent as "tns:SubstituirNfse" for a substitution ("e105102") and "tns:CancelarNfse" otherwise.
// The replies carry the service's answer under "outputXML" and may carry the national
// environment's JSON answer under "respostaADN". The national queries keep their requests and
// readers and go through the same client as they are. Every call starts from the operation's
// address alone.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// The national "NFSe" document as the note's XML: no "tpAmb", empty Ids, no IBS/CBS totals.
// The national writer writing the national NFS-e document in place of the DPS (its options in
// nfse_provider_digifred_api.cpp).
using TNFSeW_DigifredAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_DigifredAPIPropria = TNFSeR_PadraoNacional;

class TOrvoNFSeXWebserviceDigifredAPIPropria : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The Body's content, the entities decoded, the declarations, the blanks between tags, the
  // CDATA marks and the usual prefixes out.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string EnviarTns(const std::string& AOperacao, const std::string& AMSG);
  std::string EnviarComoEsta(const std::string& AMSG);
};

class TOrvoNFSeProviderDigifredAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address + Path, "text/xml", Method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // Every call starts with no path and "POST".
  void ReiniciarCamposDaChamada() override;
  // The message itself; the note and the event without line breaks.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  // "X002"/"X003"; the notes' NFS-e documents, unsigned, each on one line with its declaration.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The answer's messages, receipt, protocol and status; the returned "NFSe" kept in the first
  // note; the national environment's answer (its processing time, the last batch key as Link).
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
  // The list's items (or the list itself) with a text or correction: "L000" an alert, another code
  // an error; then "ListaMensagemAlertaRetorno" as alerts; without that list, a filled
  // "MensagemErro" under the node is an error.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  // The reading both replies share; the answer element ARespostaTag under "outputXML", the NFS-e
  // kept when AGuardarNfse.
  void LerRespostaDigifred(TNFSeWebserviceResponse& Response, const std::string& ARespostaTag, bool AGuardarNfse);
};

}  // namespace orvo::nfse
