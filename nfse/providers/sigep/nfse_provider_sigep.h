// nfse/providers/sigep/nfse_provider_sigep.h — the Sigep provider (ABRASF 2.0x messages of data
// version 1.01): its writer, reader, client and provider.
//
// Every request carries a "credenciais" block (user, password, private key) as the first child of
// its root; the cancellation names its reason "DescricaoCancelamento" and goes without the
// municipality code; the query by RPS goes without the series. The RPS type and status are coded
// with letters ("R1".."R3", "CO"/"CA"). The city offers the synchronous batch, the unit send, the
// batch query, the query by RPS and the cancellation: "ws:<operation>" holding the message escaped
// in an element of the message's name; no header is sent, the SOAP action is empty.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The namespace of the city's integration service, bound to "ws".
inline constexpr const char* kSigepNameSpaceIntegracao = "http://ws.integracao.sigep.nfse/";

// The writer's options (dates with time, the service item formatted without a leading zero, an
// exigibility of exactly two digits, and the groups the city never takes left out) are the row's
// (nfse_provider_sigep.cpp).
using TNFSeW_Sigep200 = TNFSeW_ABRASFv2;

using TNFSeR_Sigep200 = TNFSeR_ABRASFv2;

// The client is its table (nfse_provider_sigep.cpp): the saved copies of the request show the
// password masked; the wire keeps it.
const TTabelaCliente& TabelaSigep200(TOrvoNFSeX& AOwner);
std::string DeclaracaoSigep200(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceSigep200 = TClienteDaTabela<&TabelaSigep200, &DeclaracaoSigep200>;

// 2.00 is a row of the ABRASF 2.0x family; the provider keeps the making of its client, the
// credentials and shapes of its requests and the RPS codes.
class TOrvoNFSeProviderSigep200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Sigep200, TNFSeR_Sigep200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // "X119"/"X120" without the user or the password (nothing checked or sent then); otherwise the
  // credentials block (values escaped) put first in the request's root, the cancellation's and the
  // query by RPS's own shape, the signature of a signed request made again over what is sent, and
  // the layout's schema check.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, std::string_view s) override;
  std::string StatusRPSToStr(TStatusRPS t) override;
  TStatusRPS StrToStatusRPS(bool& ok, std::string_view s) override;
};
extern const TOrvoNFSeProviderSigep200::TLinha kLinhaSigep200;

}  // namespace orvo::nfse
