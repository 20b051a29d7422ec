// nfse/providers/hm2/nfse_provider_hm2.h — the HM2 provider (ABRASF 2.03 over REST).
//
// HM2 takes the ABRASF 2.03 batch (each RPS signed, the batch not) inside a JSON object
// {"xml": "<the batch>"}; the query by RPS, the two services queries and the cancellation are JSON
// objects of their own. Every request is posted to the operation's address + "?sys=TRB" as
// "application/json". Every reply is a JSON object: its errors under "Erros", "erros" or "erro"
// (the UTF-8 keys "código" and "descrição"), its alerts under "Alertas"/"alertas", the processing
// time, the DPS id and the access key, and the NFS-e issued, packed as the national API packs it
// ("nfseXmlGZipB64": gzip, then Base64), which is stored in the note of its RPS and saved; a reply
// that is neither JSON nor a PDF becomes the single error "E9999" holding the reply's text.
//
// Every body is built by the JSON writer, so a quote or a backslash in a value (a cancellation
// reason, the batch's attributes) arrives whole. JsonPorModelo switches back to the form a
// template gives (values pasted in unescaped), kept only in case a live service depends on it.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::foundation {
class TOrvoJSONObject;
}  // namespace orvo::foundation

namespace orvo::nfse {

// "Servico" followed by the national tax code, the NBS code, the ISSQN taxation and (only for an
// immunity) the kind of immunity.
// The writer's options are the row's: the 2.04 order of the service, and "Servico" closed by the
// national tax code, the NBS code, the ISSQN taxation and, for an immunity, its kind.
using TNFSeW_HM2203 = TNFSeW_ABRASFv2;

// The family's reader, but for the NFS-e the service returns, which is the national one (its
// "infNFSe"), read as the national reader reads it; an ABRASF document (an RPS, a CompNfse) as the
// family reads it. The row's edits read, after the family's service, "cTribNac", "cNBS",
// "tribISSQN" and "tpImunidade" of "Servico".
class TNFSeR_HM2203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string ClassName() const override { return "TNFSeR_HM2203"; }
  bool LerXml() override;
};

class TOrvoNFSeXWebserviceHM2203 : public TOrvoNFSeXWebserviceRest {
 public:
  using TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // "Basic" credentials only when the provider asks for the header (HM2 does not).
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;
  // A PDF unchanged; any other reply that is not JSON made the JSON reply of one "E9999" error.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AMSG);
};

// Its writer's options are its row's; the provider keeps its client, requests and replies.
class TOrvoNFSeProviderHM2203 : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_HM2203, TNFSeR_HM2203> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The bodies as a template pastes the values in (unescaped) instead of the JSON writer's.
  bool JsonPorModelo = false;
  // The request method of the client.
  std::string Method = "POST";

  void ConfigurarProvedor() override;
  // The operation's address + "?sys=TRB", "POST", "application/json".
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The emission's batch wrapped as {"xml": …}; nothing for the other requests.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

  // "AListaErros", "erros" and "erro" into the errors, "Alertas" and "alertas" into the alerts;
  // each member an object or an array of objects, one with a "código" or a "descrição" a message.
  virtual void LerListaMensagensJson(foundation::TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                                     const std::string& AListaErros);

 private:
  // The one reader of every reply.
  void LerRespostaJsonHM2(TNFSeWebserviceResponse& Response);
  // The NFS-e of the reply's "nfseXmlGZipB64" unpacked, its number into the response, stored in
  // the note of its RPS (or a new note) and saved; "X203" when the member holds no document.
  void LerNfseRetornadaHM2(const std::string& AEmpacotada, TNFSeWebserviceResponse& Response);
  // The object of the members (name, value) in order, as the switch says.
  std::string ObjetoJsonHM2(std::initializer_list<std::pair<const char*, std::string>> AMembros) const;
  void MontarConsultaServicosHM2(TNFSeConsultaNFSeResponse& Response, TMetodo AMetodo);
};
extern const TOrvoNFSeProviderHM2203::TLinha kLinhaHM2203;

}  // namespace orvo::nfse
