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

class TNFSeW_Sudoeste202 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Sudoeste202"; }
  // No NBS code, rates of two decimals divided by 100 unless the city's Params say "NaoDividir100".
  void AjustarOpcoesGravacao() override;
};

class TNFSeW_Sudoeste302 : public TNFSeW_Sudoeste202 {
 public:
  using TNFSeW_Sudoeste202::TNFSeW_Sudoeste202;
  std::string ClassName() const override { return "TNFSeW_Sudoeste302"; }
  // The layout's service group with the national service code, the NBS code and the IBS/CBS
  // situation, classification and operation codes, each only when set.
  TNode GravarServico() override;
};

using TNFSeR_Sudoeste202 = TNFSeR_ABRASFv2;

using TNFSeR_Sudoeste302 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceSudoeste202 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceSudoeste202(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeXWebserviceSudoeste302 : public TOrvoNFSeXWebserviceSudoeste202 {
 public:
  using TOrvoNFSeXWebserviceSudoeste202::TOrvoNFSeXWebserviceSudoeste202;
};

class TOrvoNFSeProviderSudoeste202
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Sudoeste202, TNFSeR_Sudoeste202,
                                TOrvoNFSeXWebserviceSudoeste202> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // Each "Erro" of the list (or the list itself without one) is one error: code, text and
  // correction from "Codigo"/"Mensagem"/"Correcao", else "ErroID"/"ErroMensagem"/"ErroSolucao",
  // read from its "MensagemRetorno" when it has one; an item with none of them adds nothing.
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

class TOrvoNFSeProviderSudoeste302 : public TOrvoNFSeProviderSudoeste202 {
 public:
  using TOrvoNFSeProviderSudoeste202::TOrvoNFSeProviderSudoeste202;

  // The 2.02 settings with the version 3.02; the header stays the one of 2.02, nothing validated.
  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
};

}  // namespace orvo::nfse
