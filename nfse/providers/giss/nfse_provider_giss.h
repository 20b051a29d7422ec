// nfse/providers/giss/nfse_provider_giss.h — the Giss provider (ABRASF 2.04 under Giss's own
// schema namespaces) and its web-service client.
//
// Every Giss municipality gets this provider, whatever version its table gives. Batches are sent
// asynchronously; the RPS, the batch, the queries, the cancellation and the substitution are all
// signed. The client speaks SOAP 1.1 in the ABRASF 2.0x request shape (header and message escaped
// inside "nfseCabecMsg" and "nfseDadosMsg").
//
// Prefixes. The emission is written without prefixes (each group of the batch declares the types
// namespace as its default); the queries, the cancellation and the substitution write their
// message elements under "ns3" and the types under "ns4". Each request takes its pair for the
// time its request is built and signed, and the provider's prefixes are empty again after it: an
// emission after a cancellation, or after a request that failed, never inherits "ns3"/"ns4".
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Giss's namespace base: the schema paths ("/tipos-v2_04.xsd"...) follow it.
inline constexpr const char* kGissBaseEsquemas = "http://www.giss.com.br";

// The client's table and its request elements' declaration.
const TTabelaCliente& TabelaGiss(TOrvoNFSeX& AOwner);
std::string DeclaracaoGiss(TOrvoNFSeX& AOwner, TMetodo);
using TOrvoNFSeXWebserviceGiss204 = TClienteDaTabela<&TabelaGiss, &DeclaracaoGiss>;

// The message and types prefixes of one request (without their colons).
struct TPrefixosGiss {
  const char* Mensagem;
  const char* Tipos;
};
inline constexpr TPrefixosGiss kPrefixosEmissaoGiss{"", ""};
inline constexpr TPrefixosGiss kPrefixosPedidoGiss{"ns3", "ns4"};

class TOrvoNFSeProviderGiss204 : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;

  // ---- Emission: without prefixes ------------------------------------------------------------
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao;
  // The batch with its four groups declaring the types namespace; the unit send with the types
  // namespace declared on each declaration of service.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override;

  // ---- Queries, cancellation, substitution: "ns3"/"ns4" -----------------------------------------
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void AssinarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  // The range's body all under "ns3".
  void EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
  void AssinarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  void AssinarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoSubstituiNFSe;
  // The RPS declaring the substitution namespace, its declaration of service the types namespace.
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

 private:
  // Runs AFase with the provider's prefixes set to the pair, and empties them again after it,
  // whatever the phase ends with.
  void ComPrefixos(TPrefixosGiss APrefixos, const std::function<void()>& AFase);
  // ` xmlns="<namespace>"`.
  static std::string DeclaracaoPadrao(const std::string& ANameSpace);
};

}  // namespace orvo::nfse
