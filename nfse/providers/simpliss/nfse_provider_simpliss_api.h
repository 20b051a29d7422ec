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
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

class TConfiguracoesNFSe;

// The national writer with the row's option: the series with five digits.
using TNFSeW_SimplISSAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_SimplISSAPIPropria = TNFSeR_PadraoNacional;

// The national client with SimplISS's reply clean-up: a PDF unchanged; else line breaks and
// markers out, entities decoded, blanks between tags, the declaration and the usual prefixes out;
// a text that is neither JSON nor XML made the national error object.
extern const TAjusteClienteNacional kClienteSimplISSAPIPropria;
using TOrvoNFSeXWebserviceSimplISSAPIPropria = TClienteNacional<&kClienteSimplISSAPIPropria>;

// The national provider serving its row (the writer's option); it keeps its client and events.
class TOrvoNFSeProviderSimplISSAPIPropria
    : public TProvedorDaLinha<TOrvoNFSeProviderPadraoNacional, TNFSeW_SimplISSAPIPropria, TNFSeR_SimplISSAPIPropria> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // The "Erros" of the JSON reply; success cancels the note ("Nota Cancelada").
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
};
extern const TOrvoNFSeProviderSimplISSAPIPropria::TLinha kLinhaSimplISSAPIPropria;

}  // namespace orvo::nfse
