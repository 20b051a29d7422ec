// nfse/providers/sudoeste/nfse_provider_sudoeste.h — the Sudoeste provider (ABRASF 2.02, and 3.02
// with the tax-reform codes in the service group): its writers, readers, clients and providers.
//
// Every operation goes over SOAP 1.1 with an empty action as "def:<Operation>" (the prefix bound
// to the service's generic namespace) holding "Nfsecabecmsg" and "Nfsedadosmsg", both escaped; the
// answer comes escaped in "<Operation>Return", sometimes with "@@RETORNO" marks inside, which are
// taken out before the entities are decoded. Reply messages are always errors, read from "Erro"
// items under either of the service's two sets of names.
#pragma once
#include <span>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The service's generic namespace, bound to "def".
inline constexpr const char* DefaultNamespace = "http://DefaultNamespace";

// The ten ABRASF 2.0x operations as "def:<Operation>" with an empty action, the header in
// "Nfsecabecmsg" and the message in "Nfsedadosmsg", both escaped, the answer in
// "<Operation>Return": Sudoeste's, and ModernizacaoPublica's 2.02 service too.
std::span<const TOperacaoCliente> OperacoesDefAbrasf2();

// The writer's options (no NBS code, rates of two decimals divided by 100 unless the city's Params
// say "NaoDividir100") are the row's (nfse_provider_sudoeste.cpp).
using TNFSeW_Sudoeste202 = TNFSeW_ABRASFv2;

// 3.02: 2.02's options and a service group of its own, the row's: the layout's first places (to
// the national service code, the country, requirement, municipality of incidence and process)
// closed by the NBS code and the IBS/CBS situation, classification and operation codes, each only
// when set.
using TNFSeW_Sudoeste302 = TNFSeW_ABRASFv2;

using TNFSeR_Sudoeste202 = TNFSeR_ABRASFv2;

using TNFSeR_Sudoeste302 = TNFSeR_ABRASFv2;

// The clients read the rows' table.
using TOrvoNFSeXWebserviceSudoeste202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

using TOrvoNFSeXWebserviceSudoeste302 = TOrvoNFSeXWebserviceSudoeste202;

// 2.02 is a row of the ABRASF 2.0x family; the provider keeps how it reads the reply's messages.
class TOrvoNFSeProviderSudoeste202
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Sudoeste202, TNFSeR_Sudoeste202> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // Each "Erro" of the list (or the list itself without one) is one error: code, text and
  // correction from "Codigo"/"Mensagem"/"Correcao", else "ErroID"/"ErroMensagem"/"ErroSolucao",
  // read from its "MensagemRetorno" when it has one; an item with none of them adds nothing.
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};
extern const TOrvoNFSeProviderSudoeste202::TLinha kLinhaSudoeste202;

// 3.02: 2.02 with its own row (the 2.02 settings with the version 3.02; the header stays the one
// of 2.02, nothing validated; its writer's service group): 2.02's provider serving that row.
using TOrvoNFSeProviderSudoeste302 = TOrvoNFSeProviderSudoeste202;
extern const TOrvoNFSeProviderSudoeste202::TLinha kLinhaSudoeste302;

}  // namespace orvo::nfse
