// nfse/providers/simpliss/nfse_provider_simpliss_api.h — SimplISS municipalities on SimplISS's own
// API of the national standard.
//
// The national provider, writer and reader under SimplISS's names, with these differences: no
// request is checked against a schema; the DPS series is written with five digits; the event
// request is the national "pedRegEvento" built here (a taker's, provider's or intermediary's
// rejection holds its reason in "infRej"; "X004" without the note's key; the request number always
// 1), its values escaped; the event reply is read from the JSON only; the replies are cleaned
// SimplISS's way (XML stays XML, a PDF untouched, any other text the national error "E9999").
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

class TConfiguracoesNFSe;

class TNFSeW_SimplISSAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  std::string ClassName() const override { return "TNFSeW_SimplISSAPIPropria"; }
  // The national set-up, the series with five digits.
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_SimplISSAPIPropria = TNFSeR_PadraoNacional;

class TOrvoNFSeXWebserviceSimplISSAPIPropria : public TOrvoNFSeXWebservicePadraoNacional {
 public:
  using TOrvoNFSeXWebservicePadraoNacional::TOrvoNFSeXWebservicePadraoNacional;

 protected:
  // A PDF unchanged; else line breaks and markers out, entities decoded, blanks between tags,
  // the declaration and the usual prefixes out; a text that is neither JSON nor XML made the
  // national error object.
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

class TOrvoNFSeProviderSimplISSAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // The "Erros" of the JSON reply; success cancels the note ("Nota Cancelada").
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
};

}  // namespace orvo::nfse
