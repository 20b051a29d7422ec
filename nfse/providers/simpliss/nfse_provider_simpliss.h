// nfse/providers/simpliss/nfse_provider_simpliss.h — the SimplISS provider on ABRASF 1.00, its
// writer, reader and client.
//
// Every message under "nfse" in SimplISS's namespace, checked against "nfse_3.xsd", nothing
// signed, no client certificate. The RPS ends its "Servico" with one "ItensServico" per service
// item; the special regime has SimplISS's own codes. The validated request goes with its outer
// element renamed from "nfse:" to "sis:" (its declaration then on the envelope); a request
// whose outer element is not the one the layout writes is refused before anything is sent. Each
// operation is "sis:<Operation>" holding the message inline, then "sis:pParam" with the
// web-service user ("sis1:P1") and password ("sis1:P2"), both escaped; the password is masked in
// the saved copy of the envelope.
//
// 2.03: the asynchronous batch, the RPS and the batch signed, the RPS kept as written, rates with
// two decimals (four with "Aliquota4Casas"), the values and the service's country always
// written; the same special-regime codes; the cancellation confirmed only by
// "NfseCancelamento/Confirmacao/DataHoraCancelamento". The layout's request shape under
// "INfseService", header and message escaped.
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The scheme and host of SimplISS's namespaces and actions.
inline constexpr const char* kBaseSimplISS = "http://www.sistema.com.br";

// The writer: the family's, with SimplISS's options and one "ItensServico" per item (description,
// quantity, unit value; an alert from the 1000th on).
void AjustarEscritaSimplISS(TNFSeW_ABRASFv1& AEscritor);
using TNFSeW_SimplISS = TEscritorAjustado<TNFSeW_ABRASFv1, &AjustarEscritaSimplISS>;

// The reader: the family's, with the INI form's items as SimplISS writes them ("Itens001",
// "Itens002"...: description, quantity and unit value; the first missing ends).
using TNFSeR_SimplISS = TNFSeR_ABRASFv1;
void AjustarLeituraSimplISS(TNFSeR_ABRASFv1& ALeitor);

// The client is its table (nfse_provider_simpliss.cpp): "sis:pParam" with the user and the
// password, each escaped, after the message; the saved copy with the password masked.
const TTabelaCliente& TabelaSimplISS(TOrvoNFSeX& AOwner);
std::string DeclaracaoSimplISS(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceSimplISS = TClienteDaTabela<&TabelaSimplISS, &DeclaracaoSimplISS>;

class TOrvoNFSeProviderSimplISS
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_SimplISS,
                                TLeitorAjustado<TNFSeR_SimplISS, &AjustarLeituraSimplISS>, TOrvoNFSeXWebserviceSimplISS> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
  // The schema check, then the outer element renamed "sis:" ("X800" and nothing sent when the
  // request does not begin as the layout writes it).
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};

// ---- 2.03 ------------------------------------------------------------------------------------------

// The writer's options are the row's (nfse_provider_simpliss.cpp).
using TNFSeW_SimplISS203 = TNFSeW_ABRASFv2;

// The family's reader; the row's edit reads, after the layout's service and when the note has none
// yet, the service's "OutrasInformacoes" with "&lt;br&gt;" and the line-break text as CR LF.
using TNFSeR_SimplISS203 = TNFSeR_ABRASFv2;

// The client reads the row's table.
using TOrvoNFSeXWebserviceSimplISS203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 2.03 is a row of the ABRASF 2.0x family read by its own reader; the provider keeps the RPS tag,
// the cancellation's confirmation and the special regime's codes.
class TOrvoNFSeProviderSimplISS203
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SimplISS203, TNFSeR_SimplISS203> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  // The RPS as written.
  std::string AjustarTagRps(const std::string& AXml) override;
  // Only "NfseCancelamento/Confirmacao/DataHoraCancelamento" confirms a cancellation.
  void LerConfirmacaoCancelamento(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};
extern const TOrvoNFSeProviderSimplISS203::TLinha kLinhaSimplISS203;

}  // namespace orvo::nfse
