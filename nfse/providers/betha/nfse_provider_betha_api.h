// nfse/providers/betha/nfse_provider_betha_api.h — Betha's own DPS service: the national DPS,
// every element prefixed "dps" and signed, carried in Betha's SOAP 1.1 messages
// ("dps:RecepcionarDpsEnvio", "dps:ConsultarStatusDpsEnvio", "evt:RecepcionarEvento…Envio") and
// answered in Betha's XML with its message lists. The national queries (by DPS, by key, events,
// distributed documents, parameters, DANFSe) keep the national requests and JSON readers and go
// through the same client to the addresses the municipality table gives them.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// Betha's namespace base: its messages bind "dps" and "evt" to this + "/e-nota-dps", its actions
// are this + "/e-nota-dps-service/<operation>".
inline constexpr const char* kBethaBase = "http://www.betha.com.br";

// The DPS with the "dps" prefix and Betha's forms of seven groups.
class TNFSeW_BethaAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

  void AjustarOpcoesGravacao() override;
  // The national group with the trade name after the name.
  TNode GravarPrest() override;
  // The registration, the work's code (or its CIB) and then the site's address in every case.
  TNode GravarObra() override;
  // The country first.
  TNode GravarEndExt() override;
  // Without phone and e-mail.
  TNode GravarFornec(int Indice) override;
  // tribISSQN, cPaisResult, BM, exigSusp, tpImunidade, pAliq, tpRetISSQN.
  TNode GravarTribMun() override;
  // finNFSe, indFinal, cIndOp, tpEnteGov, indPessoas, dest, valores.
  TNode GravarIBSCBS(const TIBSCBSDPS& IBSCBS) override;
};

// The national reader with Betha's IBS/CBS group ("indPessoas" for the recipient indicator).
using TNFSeR_BethaAPIPropria = TNFSeR_PadraoNacional;
void AjustarLeituraBethaAPIPropria(TNFSeR_BethaAPIPropria& ALeitor);

class TOrvoNFSeXWebserviceBethaAPIPropria : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  // The DPS content inside "dps:RecepcionarDpsEnvio/dps:DPS versao=\"1.0\"". A request without
  // its "dps:DPS" element raises before anything is sent.
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG) override;
  // The substitution element for an "e105102" request, else the cancellation element.
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  // The national queries: the request as built (a GET carries no body), no action.
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The Body's content (the whole reply without one), the usual prefixes out.
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

class TOrvoNFSeProviderBethaAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "<schema folder>Betha/<version>/".
  std::string GetSchemaPath() override;
  // The message itself; the DPS and the event without line breaks.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  // The status reply's NumeroLote is the id of the DPS, not a batch number.
  bool RespostaDoLoteNomeiaNumero() const override { return false; }
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;

  // Betha's messages of a node: the items of AListTag ("mensagem" each, or the list
  // itself), a code holding "L000" an alert and any other an error; then
  // "ListaMensagemAlertaRetorno" as alerts.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  void LerRecibo(TNFSeWebserviceResponse& Response, bool AEmissao);
};

}  // namespace orvo::nfse
