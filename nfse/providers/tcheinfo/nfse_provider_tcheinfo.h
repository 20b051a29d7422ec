// nfse/providers/tcheinfo/nfse_provider_tcheinfo.h — the TcheInfo provider (ABRASF 2.04).
//
// The unit send, the query by RPS and the cancellation only. Each operation is
// "nfse:NfseWebService.<NAME>" holding "nfse:Nfsecabecmsg" and "nfse:Nfsedadosmsg" with header and
// message escaped, "xmlns:nfse" the layout's namespace on the envelope, the SOAP action that
// namespace + "action/ANFSEWEBSERVICE." + NAME; the answer lies under "Outputxml". The city's port
// takes no client certificate; the unit send's RPS and the cancellation are signed, without the
// reference's URI.
//
// The header carries the municipality's IBGE code (in production; "9999999" otherwise), the
// web-service user as "CpfCnpj" and the web-service password as "Token". It is made for each
// request from the settings as they stand then (a login read with the RPS counts). The copy of
// each request saved with the note shows the token masked.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_tcheinfo.cpp).
using TNFSeW_TcheInfo204 = TNFSeW_ABRASFv2;

// The client is the table of the call's form (nfse_provider_tcheinfo.cpp): each operation's header
// made from the current login, the saved copy showing the header's token masked.
extern const TChamadaAbrasf2 kChamadaTcheInfo204;
using TOrvoNFSeXWebserviceTcheInfo204 = TClienteDaChamada<kChamadaTcheInfo204>;

// 2.04 is a row of the ABRASF 2.0x family; the provider keeps its settings (the header made from
// the component's configuration), the making of its client and the signing of the unit send.
class TOrvoNFSeProviderTcheInfo204
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_TcheInfo204, TNFSeR_ABRASFv2> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The RPS has no Id: its signature is made again over the unit message as sent.
  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override;
};
extern const TOrvoNFSeProviderTcheInfo204::TLinha kLinhaTcheInfo204;

}  // namespace orvo::nfse
