// nfse/providers/citta/nfse_provider_citta_api.h — Citta's own API for the national NFS-e layout:
// a REST service that takes the taxpayer's signed national "NFSe" documents, each gzip-compressed
// and Base64-encoded, as the elements of {"LoteXmlGZipB64":[…]} (one element per note), answers in
// JSON ("DataHoraProcessamento", "Lote" with "Erros", "id", "ChaveAcesso", "xmlGZipB64"), finds a
// note by its DPS key (GET "/" + key) and takes events, packed the same way, at "/eventos" as an
// "evento" document around the national "pedRegEvento".
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

// The national writer writing the national "NFSe" document in place of the DPS.
using TNFSeW_CittaAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_CittaAPIPropria = TNFSeR_PadraoNacional;

// The national standard's client as it is.
using TOrvoNFSeXWebserviceCittaAPIPropria = TOrvoNFSeXWebservicePadraoNacional;

class TOrvoNFSeProviderCittaAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  // The most notes one emission takes.
  static constexpr int kMaxNotas = 50;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address followed by the path of the current call, "application/json", Method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The emission's packed notes (one array element each) or the signed event (packed here, path
  // "/eventos") under "LoteXmlGZipB64"; every other message unchanged.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  // Up to 50 notes, each signed and saved plain, then packed (gzip of the UTF-8 text, Base64).
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // GET "/" + the DPS key given as the RPS number; "X126" without it.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // The "evento" document around "pedRegEvento"; the key kept in Chave.
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;

 private:
  // The packed notes of the emission being sent, one batch element each.
  std::vector<std::string> FNotasEmpacotadas;

  void LerLoteCitta(foundation::TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                    const std::function<void(foundation::TOrvoJSONObject&)>& AFazer);
};

}  // namespace orvo::nfse
