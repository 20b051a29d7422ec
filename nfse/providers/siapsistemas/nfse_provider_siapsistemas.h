// nfse/providers/siapsistemas/nfse_provider_siapsistemas.h — the SiapSistemas provider (ABRASF 2.03
// data in lower-case message elements): its writer, reader, client and provider.
//
// Each city has an alias (the Param "AliasCidade" of the municipality table): the operations'
// prefix "nfse" is bound to the alias + "RPS", the SOAP action is the alias + "RPSaction/" + the
// action's name. Every operation "nfse:<Operation>.Execute" holds the fixed header "nfse:Cabecalho"
// followed by the message, both as elements. The batch carries the issuer's "Cnpj", its "Id" and
// its "Versao" as elements; a test send goes like a unit send.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The writer's options (rates of two decimals, dates without time, no regime, the taker as
// "TomadorServico") are the row's (nfse_provider_siapsistemas.cpp).
using TNFSeW_SiapSistemas203 = TNFSeW_ABRASFv2;

using TNFSeR_SiapSistemas203 = TNFSeR_ABRASFv2;

namespace detalhe {
// The city's alias and the client table made from it, kept ahead of the client base, which holds
// a reference to the table.
struct TAliasSiapSistemas {
  std::string FNamespace;
  std::string FSoapAction;
  TTabelaCliente FTabelaDaCidade;
  explicit TAliasSiapSistemas(TOrvoNFSeX& AOwner);
};
}  // namespace detalhe

class TOrvoNFSeXWebserviceSiapSistemas203 : private detalhe::TAliasSiapSistemas,
                                            public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  // An alias holding a quote or another markup character would break the envelope: refused
  // (EOrvoDFeException) before anything is sent.
  TOrvoNFSeXWebserviceSiapSistemas203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                      const std::string& AMethod, const std::string& AMimeType);

  // ` xmlns:nfse="<alias>RPS"`.
  const std::string& Namespace() const { return FNamespace; }
  // "<alias>RPSaction/".
  const std::string& SoapAction() const { return FSoapAction; }

 protected:
  // The header followed by the message, both as they are, inside the operation element.
  std::string ElementoDaOperacao(const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                                 const std::string& ACabecalho, const std::string& AMensagem) override;
};

// 2.03 is a row of the ABRASF 2.0x family; the provider keeps the making of its client and the
// batch's envelope.
class TOrvoNFSeProviderSiapSistemas203
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SiapSistemas203, TNFSeR_SiapSistemas203> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // A unit or test send is the message holding the RPS; a batch is "LoteRps" with the number, the
  // issuer's document in "Cnpj", its registration, the quantity, the list, "Id" and "Versao".
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao;
};
extern const TOrvoNFSeProviderSiapSistemas203::TLinha kLinhaSiapSistemas203;

}  // namespace orvo::nfse
