// nfse/providers/tiplan/nfse_provider_tiplan_api.h — Tiplan's own API for the national NFS-e layout
// (own-API switch on, any version): the national REST service without the national paths. The
// signed DPS goes gzip-compressed and Base64-encoded as {"dpsXmlGZipB64":"…"} (an event request as
// {"pedidoRegistroEventoXmlGZipB64":"…"}) by POST to the address of the operation itself; a note is
// found by its RPS number with GET address + "/" + number. The replies are the national JSON; an
// error object {"Message":"…"} is read as the error "E9999" with its text.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

using TNFSeW_TiplanAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_TiplanAPIPropria = TNFSeR_PadraoNacional;

// The national client whose clean-up, after the national one, makes a {"Message":"…"} error the
// national error list of one "E9999" with that text.
extern const TAjusteClienteNacional kClienteTiplanAPIPropria;
using TOrvoNFSeXWebserviceTiplanAPIPropria = TClienteNacional<&kClienteTiplanAPIPropria>;

class TOrvoNFSeProviderTiplanAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address followed by Path, "application/json", Method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The national body of the DPS and of the event (the UTF-8 text packed), to the address itself.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;
  // GET "/" + the RPS number; "X102" without it.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
};

}  // namespace orvo::nfse
