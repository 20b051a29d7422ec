// nfse/providers/etherium/nfse_provider_etherium.h — the Etherium providers (ABRASF 2.03 and 2.04).
//
// 2.03 runs on a service in the default SOAP namespace ("http://tempuri.org/"): each operation is
// the unprefixed "<operation>" in that namespace (declared on the envelope) holding
// "nfseCabecMsg" and "nfseDadosMsg" escaped; the SOAP action is the namespace and the operation;
// the answer lies under "<operation>Result". The header carries the same namespace. The city
// writes its dates month first.
//
// 2.04 takes its namespace and actions from the municipality table's "NameSpace" of the
// environment in force: "ws:<operation>" holding the message escaped in "xml", no header, the SOAP
// action that namespace, "#" and the operation. Its RPS closes the declaration with the NFS-e
// IBS/CBS group and its "Servico" with "cNBS", never "CodigoNbs".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The default SOAP namespace base of the 2.03 service.
inline constexpr const char* kBaseSoapEtherium = "http://tempuri.org";

class TNFSeW_Etherium203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Etherium203"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeW_Etherium204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Etherium204"; }
  void AjustarOpcoesGravacao() override;
  // The layout's declaration followed by the NFS-e IBS/CBS group.
  TNode GravarInfDeclaracaoPrestacaoServico() override;
  // The layout's group followed by "cNBS" (always written), after the service items.
  TNode GravarServico() override;
};

// The NFS-e's issue date and the cancellation's date and time month first, as the provider reads
// them in the replies: the note kept from a reply is read with the same dates.
class TNFSeR_Etherium203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  rtl::TDateTime ExtrairDataHoraCancelamento(TNode ANode) override;
  rtl::TDateTime ExtrairDataHora(TNode ANode) override;
  rtl::TDateTime ExtrairDataEmissao(TNode ANode) override;

 private:
  rtl::TDateTime DataMesPrimeiro(TNode ANode, std::string_view ANome);
};
class TNFSeR_Etherium204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceEtherium203 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceEtherium203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeXWebserviceEtherium204 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceEtherium204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderEtherium203
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Etherium203, TNFSeR_Etherium203,
                                TOrvoNFSeXWebserviceEtherium203> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

class TOrvoNFSeProviderEtherium204
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Etherium204, TNFSeR_Etherium204,
                                TOrvoNFSeXWebserviceEtherium204> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
