// nfse/providers/bauhaus/nfse_provider_bauhaus.h — the Bauhaus provider and its REST client.
//
// Bauhaus municipalities take one note at a time as JSON and answer in JSON: the send (POST, no
// path), the query by RPS (GET "?NumeroRps=<number>") and by NFS-e number (GET
// "?NumeroNfse=<number>"), both without a body, the cancellation and the substitution (POST of a
// small JSON document). Every request carries the issuer's authorisation key as its
// "Authorization" header; no certificate, no namespace, no schema (Bauhaus publishes none).
//
// Each request builder sets its own path and method, so no call inherits the query string of an
// earlier one; the query values are percent-encoded, so a number holding "&" or "=" cannot add a
// parameter. The service's own error is the "Message" object of any reply (LerMensagemRetorno,
// which Aspec reads too); a reply that is not JSON is reported as "X999" "Resposta do serviço ilegível: " with
// the parser's message, never raised to the caller. A query reply's compressed NFS-e document
// ("XmlCompactado") is unpacked within a size limit and saved under a file name made safe.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// Largest unpacked NFS-e document a query reply may carry.
inline constexpr std::size_t kLimiteNfseCompactadaBauhaus = std::size_t{16} << 20;

class TOrvoNFSeXWebserviceBauhaus : public TOrvoNFSeXWebserviceRest {
 public:
  using TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // "Authorization: <WSChaveAutoriz>" on every request.
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;
  // The reply without its XML declaration, every "\"}\"}" made "\"}}".
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AMSG);
};

class TOrvoNFSeProviderBauhaus : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // The note's JSON as it stands, POST without a path.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X102" without the RPS number.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X108" without the NFS-e number, else "X110" without the reason.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "X108", "X135" without the substituting number, "X110"; the first failing only.
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  // "X108" without the first number of the query.
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  // Read only when the query asks for the XML (a PDF query reads nothing).
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;

  // The "Message" object of a reply as one error: the code the three characters from the 6th of
  // "Code" (empty when shorter), the description "Message" CR "MessageDev", the correction
  // "Detail" CR "DetailDev" CR and the "DetailError" texts last first; nothing without the
  // object.
  static void LerMensagemRetorno(foundation::TOrvoJSONObject& AJson, TNFSeWebserviceResponse& Response);

 private:
  void LerRespostaConsulta(TNFSeWebserviceResponse& Response);
  void LerRespostaCancelamento(TNFSeWebserviceResponse& Response);
  // The cancellation (or, with a substituting number, the substitution) document.
  std::string DocumentoCancelamento(const TInfCancelamento& AInf, bool ASubstituicao);
};

// The settings every JSON REST provider shares: no client certificate, every saved file as JSON, no
// follow-up NFS-e query, no message namespace, no schema check (none of them publishes one).
void ConfigurarProvedorJsonRest(TOrvoNFSeProviderProprio& AProvedor);
// The reply of a JSON REST client: without its XML declaration, every "\"}\"}" made "\"}}".
std::string LimparRespostaJsonRest(const std::string& ATexto);
// A JSON reply read as the JSON REST providers read theirs (a reply that is not JSON is "X999"
// "Resposta do serviço ilegível: " + the parser's message): the service's "Message" object first, Sucesso by
// it, and ALer only when it held no error.
void LerRespostaJsonComMensagem(TNFSeWebserviceResponse& Response,
                                const std::function<void(foundation::TOrvoJSONObject&)>& ALer);

// The test-environment reading of a send reply shared with Aspec: with "AMBIENTE DE TESTE" in
// AMensagem the send failed ("X999" with the message), NumeroNota empty. True when it was one.
bool RespostaDeAmbienteDeTesteJson(TNFSeEmiteResponse& Response, const std::string& AMensagem);

}  // namespace orvo::nfse
