// nfse/providers/isssalvador/nfse_provider_isssalvador.h — the ISSSalvador provider (ABRASF 1.00),
// its writer and reader and its client.
//
// Ids named "id" ("rps" + the RPS number's digits on the RPS); each RPS, the batch and the
// cancellation message signed; no schema check. The cancellation is not offered: it is refused
// with "X001" before anything is built or sent. The RPS: the service item's digits, the rate
// divided by 100, nine values always written, whole amounts without decimals, and the NBS code,
// the tax classification and the operation indicator at the end of "Servico" (read back too). The
// receipt date of a batch comes as DD/MM/YYYY. Each operation "tem:<Operation>" holds the message
// in CDATA in "tem:loteXML" or "tem:consultaxml"; "tem" is declared on the envelope; the SOAP
// action is the service namespace + "I<Service>/<Operation>"; no header.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/lexsom/nfse_provider_lexsom.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// ISSSalvador shares Lexsom's service namespace.
inline constexpr const char* kNameSpaceISSSalvador = kNameSpaceLexsom;

// The family's writer with the row's options: whole decimals without their decimals; "Servico"
// closed by "NBS", "cClassTrib" and "INDOP" when they have a value; the RPS's Id "rps" + the
// digits of its number (the series is not part of it).
using TNFSeW_ISSSalvador = TNFSeW_ABRASFv1;

// The family's reader; the row's edits read, after the layout's service, "NBS", "cClassTrib" and
// "INDOP" (any prefix; empty when missing).
using TNFSeR_ISSSalvador = TNFSeR_ABRASFv1;

using TOrvoNFSeXWebserviceISSSalvador = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 1.00 family (its settings and its client table in
// nfse_provider_isssalvador.cpp) with its own writer, reader, receipt and refused cancellation.
class TOrvoNFSeProviderISSSalvador
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSSalvador, TNFSeR_ISSSalvador> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The messages, "DataRecebimento" as DD/MM/YYYY (0 when it cannot be read), "Protocolo".
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // Not offered: "X001" "Serviço não implementado pelo Provedor.", the component idle.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};
extern const TOrvoNFSeProviderISSSalvador::TLinha kLinhaISSSalvador;

}  // namespace orvo::nfse
