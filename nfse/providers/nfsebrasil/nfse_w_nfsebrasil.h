// nfse/providers/nfsebrasil/nfse_w_nfsebrasil.h — the NFSeBrasil RPS writer and NFS-e reader.
//
// The RPS is the ABRASF 1.00 one with NFSeBrasil's own root (no namespace), Id (the RPS number as
// stored), service group (municipal taxation code before the CNAE, the free text as
// "Observacoes", no complementary information), taker (no identification for a taker abroad, the
// e-mail and the phone digits always, no contact group) and address (no country code). Every
// value and the rate (two decimals) always go; the base, the net value and the flags of the
// simple regime and of the cultural incentive never do.
//
// The NFS-e the city returns writes its values the Brazilian way ("1.234,56"), its dates day first
// ("15/03/2024") and its competence as "yyyymm"; the RPS it names is always of series "1".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

// A day-first date of the city ("15/03/2024"); an empty text is no date (0). A text that is no
// such date raises rtl::EConvertError.
rtl::TDateTime DataDiaPrimeiroNFSeBrasil(const std::string& ATexto);

class TNFSeW_NFSeBrasil : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  // The root "Rps" without namespace holding "InfRps"; the description is never rebuilt from the
  // service items.
  bool GerarXml() override;
  // The family's options and lists, then NFSeBrasil's (the service, the taker and its address as
  // said above).
  void AjustarOpcoesGravacao() override;
  // The Id is the RPS number as stored.
  void DefinirIdRps() override;
};

class TNFSeR_NFSeBrasil : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string ClassName() const override { return "TNFSeR_NFSeBrasil"; }
  // A text without XML declaration gets the UTF-8 one; an NFS-e is read by LerXmlNfse below.
  bool LerXml() override;
  // "CompNfse" (or the root) and its "Nfse"; nothing without it. True.
  bool LerXmlNfse(TNode ANode);
  void ExtrairInfNfse(TNode ANode) override;
  void ExtrairServico(TNode ANode) override;
  // Each value with its thousands marks taken out; a net value of zero leaves the one there was.
  void ExtrairValores(TNode ANode) override;
  void ExtrairTomadorServico(TNode ANode) override;
  // "IdentificacaoPrestador" with "CNPJ" in capitals, name, trade name, address and contact.
  void ExtrairPrestadorServico(TNode ANode);
  // "NumeroRps" with series "1" and type RPS.
  void ExtrairIdentificacaoRps(TNode ANode);
  void ExtrairIdentificacaoTomador(TNode ANode);
};

}  // namespace orvo::nfse
