// nfse/providers/nfeletronica/nfse_provider_nfeletronica.h — the NFEletronica provider (an ABRASF
// 1.00 batch, then the city's own token-authenticated calls) and its web service.
//
// The batch goes as the layout's "EnviarLoteRpsEnvio" (its Id without "Lote_") in "ws:doc"; the
// query by RPS, the query by number, the link query and the cancellation send small bodies of the
// city's own ("ws:referencia", "ws:numNota", "ws:referencia" + "ws:num_NF", "ws:nNF" + "ws:motivo"),
// every value escaped. Each call carries the issuer's access key and authorization key as
// "ws:token_nick" and "ws:token_pass"; the copy of the request saved with the notes shows both
// masked. No certificate is used, nothing is signed or validated, and no batch situation or batch
// query follows a send.
//
// The city answers with one result text (the NFS-e number, the situation, the link) that becomes an
// error when it is no answer, or with its own "NFSE" documents (the query by number).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/providers/nfeletronica/nfse_w_nfeletronica.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The city's host: its messages' namespace is it + "/nfse", its service it + "/ws_nf/WS_NF_Serv.asmx".
inline constexpr const char* kNFEletronicaHost = "https://www.nfeletronica.com.br";
inline constexpr const char* kNFEletronicaServico = "https://www.nfeletronica.com.br/ws_nf/WS_NF_Serv.asmx";
// The part of the host name that a link the city answers holds.
inline constexpr const char* kNFEletronicaFragmentoLink = "nfeletronica";

// The client is its table (nfse_provider_nfeletronica.cpp): the batch in "ws:doc"; the token,
// "ws:token_nick" (the access key) and "ws:token_pass" (the authorization key), escaped, first in
// the query by number, last elsewhere; the copy saved with the note has both tokens masked.
const TTabelaCliente& TabelaNFEletronica(TOrvoNFSeX& AOwner);
std::string DeclaracaoNFEletronica(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceNFEletronica = TClienteDaTabela<&TabelaNFEletronica, &DeclaracaoNFEletronica>;

class TOrvoNFSeProviderNFEletronica
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_NFEletronica, TNFSeR_NFEletronica,
                                TOrvoNFSeXWebserviceNFEletronica> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // ` Id="<batch>"`; empty without an identifier.
  std::string MontarIdLote(const std::string& ALote) override;
  // The NFS-e number the city gives; anything else is an error (an empty answer "X201").
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSePorRps;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                         TNFSeParamsResponse& Params) override;
  // "EMITIDA" with the number, else an error.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSe;
  void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  // Each "NFSE" of the reply into the note of its number, or a new one, and saved.
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  // "X108" without the NFS-e number, then "X102" without the RPS number.
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  // Every plain text the city answers is an error, a text of success included.
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

}  // namespace orvo::nfse
