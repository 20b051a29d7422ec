// nfse/providers/publica/nfse_provider_publica.h — the Publica provider (ABRASF 1.00 with Publica's
// RPS, range query, cancellation and unit send) and its web-service client.
//
// Every message is in Publica's namespace and signed with the Id attribute "id": each RPS of a
// batch and the batch, the situation, batch, by-RPS and NFS-e queries (by number, range or period),
// the cancellation and the unit message (at its "Rps"/"InfRps"); the situation, batch and NFS-e
// queries carry their signature right after "Prestador", as Publica's schema has it. The unit send
// (`meUnitario`) is an unprefixed "GerarNfseEnvio" holding the RPS, answered at once with the
// NFS-e. The NFS-e query is always "ConsultarNfseFaixaEnvio" with 15-digit numbers. The
// cancellation carries the NFS-e number rebuilt from its issue year and the verification code.
//
// The client speaks SOAP 1.1, "text/xml", with no SOAP action: "ns2:<Operation>" (the prefix bound
// to Publica's service namespace on the envelope) holding "XML" with the message in CDATA (the
// cancellation's with its XML declaration); the answer comes back escaped in "return".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/publica/nfse_w_publica.h"

namespace orvo::nfse {

// The namespace of Publica's messages and the one of its web service.
inline constexpr const char* kPublicaNameSpace = "http://www.publica.inf.br";
inline constexpr const char* kPublicaNameSpaceServico = "http://service.nfse.integracao.ws.publica/";

// The client's table (no header sent; the cancellation's CDATA starts with the XML declaration)
// and its request elements' declaration.
const TTabelaCliente& TabelaPublica(TOrvoNFSeX& AOwner);
std::string DeclaracaoPublica(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebservicePublica = TClienteDaTabela<&TabelaPublica, &DeclaracaoPublica>;

class TOrvoNFSeProviderPublica : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_Publica, TNFSeR_Publica,
                                                           TOrvoNFSeXWebservicePublica> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // ' id="CANC<number>"' (the padded NFS-e number); empty without an identifier.
  std::string MontarIdCancelamento(const std::string& A, const std::string& B, const std::string& C) override;
  // "GerarNfseEnvio" in `meUnitario` ("X002", "X003"); the layout's batch otherwise.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The unit reply in `meUnitario` (both message lists, a repeated message read once; the NFS-e
  // kept in their notes, "X202" without "ListaNfse", "X203" without one); the layout's otherwise.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // The NFS-e found by RPS: its cancellation, number, link, code and issue date; the messages do
  // not stop the reading.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // By number, range or period: "ConsultarNfseFaixaEnvio" with 15-digit numbers; any other kind
  // "X001".
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  // "X108" for an empty or non-numeric NFS-e number, "X122" without its issue date; then the
  // number padded to 15 digits and the layout's checks ("X109", "X110").
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
  // Every message is validated against Publica's schema except the cancellation: the published
  // schema predates its verification code, so with it no cancellation could ever be sent.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  // The batch-situation, batch and NFS-e (range) queries signed with their signature right after
  // "Prestador", where Publica's schema has it.
  void AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
};

}  // namespace orvo::nfse
