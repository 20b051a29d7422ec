// nfse/providers/nfeletronica/nfse_w_nfeletronica.h — the NFEletronica RPS writer and NFS-e reader.
//
// The RPS is the ABRASF 1.00 one with NFEletronica's Id (the RPS digits and the series), its
// service group (no municipal taxation code, no items), its values (every one always, "IssRetido"
// as the withheld amount, the spellings "ValorIR" and "ValorINSS"), the taker's document always as
// "Cnpj" (a CPF too), its address with "Logradouro" and no complement, and the payment condition
// as the taker's last child. The issue date goes without time.
//
// The NFS-e comes back as the city's own "NFSE" document: "NF", "Totais", "Retencao",
// "Prestador", "Tomador" and "servico/item", read into the note without emptying it first (a
// group the document lacks leaves its fields as they were).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// NFEletronica's options and lists over the family's (the groups as said above).
void AjustarEscritaNFEletronica(TNFSeW_ABRASFv1& AEscritor);
// The family's writer with NFEletronica's options: no writer class of its own.
using TNFSeW_NFEletronica = TEscritorAjustado<TNFSeW_ABRASFv1, &AjustarEscritaNFEletronica>;

class TNFSeR_NFEletronica : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string ClassName() const override { return "TNFSeR_NFEletronica"; }
  // An NFS-e when the text holds "</NFSE>", else the layout's RPS; the note is not emptied first.
  bool LerXml() override;
  // The "NFSE" document; the net and total values computed. True.
  bool LerXmlNfse(TNode ANode);
  // Due date (today when missing), instruction and due-date code, only with the section.
  void LerSecaoCondicaoPagamento(const rtl::TMemIniFile& AINIRec) override;
};

}  // namespace orvo::nfse
