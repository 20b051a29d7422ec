// nfse/providers/pronim/nfse_provider_pronim_api.h — Pronim's own API for the national NFS-e
// layout: a REST service that takes the national DPS and event requests gzip-compressed and
// Base64-encoded inside a JSON batch ({"loteXmlGZipB64":[…]}, one element per document, posted to
// "/EnviarSincrono") and answers in JSON with the NFS-e or event XML packed the same way. The DPS
// writer, the reader, the REST client and the event request are the national ones; the emission,
// the queries by DPS, by NFS-e key and of events and their replies are Pronim's. The DF-e,
// parameter and DANFSe services go to the national interface as the municipality table routes them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

// Pronim's writer and reader are the national ones under their own names.
using TNFSeW_PronimAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_PronimAPIPropria = TNFSeR_PadraoNacional;

using TOrvoNFSeXWebservicePronimAPIPropria = TOrvoNFSeXWebservicePadraoNacional;

class TOrvoNFSeProviderPronimAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  // The most DPS one emission takes.
  static constexpr int kMaxDps = 50;

  // The national defaults without schema validation.
  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The batch of the emission (its DPS already packed) or of the event request (packed here),
  // without line breaks, posted to "/EnviarSincrono"; every other message unchanged.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  // Up to 50 DPS, each signed and saved plain, then packed (gzip and Base64).
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // GET "/ConsultarDPS/<issuer CNPJ>/<series>/<number>".
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // GET "/ConsultarNFSe/<key>".
  void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) override;
  // The national request; without the NFS-e key "X004", and no key kept for the path.
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
  // GET "/ConsultarEventos/<key>".
  void MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response) override;
  void LerRespostaConsultaEvento(TNFSeConsultarEventoResponse& Response) override;

 private:
  // The packed DPS of the emission being sent, one batch element each.
  std::vector<std::string> FDpsEmpacotados;

  // A returned NFS-e ("xmlGZipB64" of a reply item) stored in its note and saved; with
  // AEmissao also its id and the id's digits as the verification code.
  void LerNfseDoItem(const std::string& AXml, TNFSeWebserviceResponse& Response, bool AEmissao);
  void LerLote(TNFSeWebserviceResponse& Response, const std::function<void(const std::string&)>& ADocumento);
};

}  // namespace orvo::nfse
