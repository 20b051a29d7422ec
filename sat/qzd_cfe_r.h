// sat/qzd_cfe_r.h — reads CF-e XML into the model: the signed CF-e the SAT device returns, a
// CF-e file, or the sale data the writer produces (whose names and nesting it follows).
//
// Tolerant by design: every group and field may be missing. Only a CF-e issued by the device
// (one holding "<nserieSAT>") empties the model first; any other text leaves what it does
// not carry as it was and appends its items, payments and observations to the model's lists.
// The only error is an item number that is not a whole number (rtl::EConvertError); what
// was read before it stays in the model.
#pragma once
#include "dfe/xml/qzd_leitor.h"
#include "sat/qzd_cfe.h"

namespace orvo::sat {

class TCFeR {
 public:
  explicit TCFeR(TCFe& AOwner) : FCFe(AOwner) {}

  dfe::TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TCFe& CFe() const { return FCFe; }

  // Reads Leitor.Arquivo into the model; true.
  bool LerXml();

 private:
  void LerInfCFe();
  void LerIde();
  void LerEmit();
  void LerDest();
  void LerEntrega();
  void LerDet(char aspas);
  void LerItem(TDetCollectionItem& item);
  void LerImposto(TImposto& imposto);
  void LerTotal();
  void LerPagto();
  void LerInfAdic();
  void LerObsFisco();
  void LerAssinatura();
  // From the given CF-e layout version on.
  bool DesdeVersao(double versao) const;

  TCFe& FCFe;
};

}  // namespace orvo::sat
