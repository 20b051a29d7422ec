// nfse/providers/thema/nfse_provider_thema.h — the Thema provider: the ABRASF 1.00 layout with the
// RPS, the batch and the cancellation signed ("id" as the Id attribute), its own batch for the
// synchronous, unit and test sends (the asynchronous batch's root, no batch-number or minimum
// check) and the reading of the NFS-e such a send returns, the construction group named
// "ContrucaoCivil", the cancellation confirmed by "NfseCancelamento/Confirmacao/
// DataHoraCancelamento", and its own texts for the natures of operation 5.0 to 7.9.
//
// The client speaks SOAP 1.1 with lower-case operation elements declaring Thema's service
// namespace, the message fully escaped in "xml", no header, the action "urn:" + the element; a
// batch of up to three notes goes through the "...Limitado" operation. The service offers neither
// the unit send nor the test send: both end in "X999" after the batch is built.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Thema's service namespace, declared by every operation element.
inline constexpr const char* kNameSpaceServicoThema = "http://server.nfse.thema.inf.br";
// The largest batch the limited send operation takes.
inline constexpr int kMaxRpsLimitadoThema = 3;

// The writer's options are the row's: The rate and the six tax values always; the rate divided by
// 100 unless "NaoDividir100"; the construction work as "ContrucaoCivil" with "CodigoObra" and "Art"
// (both always), only with a work code.
using TNFSeW_Thema = TNFSeW_ABRASFv1;

// The family's reader; the row's edit reads the construction work from "ContrucaoCivil" only
// ("ConstrucaoCivil" is not Thema's).
using TNFSeR_Thema = TNFSeR_ABRASFv1;

// The client of the row (kLinhaThema): its send operations are the limited ones when the
// component's list holds at most kMaxRpsLimitadoThema notes (the client lives for one call).
using TOrvoNFSeXWebserviceThema = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderThema : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Thema, TNFSeR_Thema> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;
  // Synchronous, unit and test sends: "X002"/"X003" (nothing built), else the whole batch with every
  // RPS signed. Other modes: the ABRASF 1.00 batch.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // Synchronous, unit and test sends: the messages (each once), the reception data and the NFS-e
  // of "ListaNfse" kept in their notes and saved. Other modes: the ABRASF 1.00 reading.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
  // Confirmed only by the date of "NfseCancelamento/Confirmacao/DataHoraCancelamento".
  void LerConfirmacaoCancelamento(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response) override;
};
extern const TOrvoNFSeProviderThema::TLinha kLinhaThema;

}  // namespace orvo::nfse
