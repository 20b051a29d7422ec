// nfse/providers/fiorilli/nfse_provider_fiorilli.h — the Fiorilli provider on ABRASF 2.00 and its
// web-service client.
//
// Every Fiorilli municipality without its own API gets this provider, whatever version its table
// gives. The client speaks SOAP 1.1: the operation element of Fiorilli's service ("ws:<op>",
// the prefix bound on the envelope) holds the ABRASF message as elements, followed by the
// web-service login in "username" and "password"; the SOAP action is the bare operation name and
// no SOAP header is sent. The login is a setting of the component (Emitente.WSUser and WSSenha),
// escaped as XML text so a password holding "&" or "<" stays one value; the copy of the request
// saved to disk carries the password masked.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Fiorilli's web-service namespace base (its operations are declared under base + "/").
inline constexpr const char* kFiorilliBaseSoap = "http://ws.issweb.fiorilli.com.br";

// The client is its table (nfse_provider_fiorilli.cpp): the login after the message inside the
// operation element; the saved copy with the password masked.
const TTabelaCliente& TabelaFiorilli200(TOrvoNFSeX& AOwner);
std::string DeclaracaoFiorilli200(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceFiorilli200 = TClienteDaTabela<&TabelaFiorilli200, &DeclaracaoFiorilli200>;

// The writer's options are the row's (nfse_w_fiorilli.cpp); the provider keeps the signing
// switches the municipality's parameters decide, its client and the batch number it sends.
class TOrvoNFSeProviderFiorilli200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;

  // The batch number as a plain integer ("0012" → "12"; a text not a number → "0"), then the
  // layout's request.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
};
extern const TOrvoNFSeProviderFiorilli200::TLinha kLinhaFiorilli200;

// The batch number as Fiorilli takes it: trimmed, read as an integer (0 when it is not a number),
// written back in decimal; a blank one stays empty (a missing batch number).
std::string NumeroLoteFiorilli(const std::string& ANumero);

}  // namespace orvo::nfse
