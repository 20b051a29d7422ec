// receipts/acerto_condicional.h — the receipts of the settlement of a conditional sale, on the
// conditional sale receipt's layout: the settlement receipt ("CPE.acerto"), with the goods
// returned and the goods to invoice and the totals of both, and the return receipt
// ("CPE.devolucao"), with the returned totals only.
//
// An item whose `tipo` is exactly "D" comes back; any other item is invoiced. The first item of
// each kind carries its heading, "PRODUTOS DEVOLVIDOS" or "PRODUTOS A FATURAR". The totals are
// printed as the file gives them; nothing is added up. The logo picture is stretched into a
// fixed rectangle.
#pragma once
#include <string>

#include "receipts/condicional.h"

namespace orvo::receipts {

class TfrmAcertoCond : public TfrmBaseCondicional {
 public:
  explicit TfrmAcertoCond(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmAcertoCond"; }
};

class TfrmAcertoDev : public TfrmBaseCondicional {
 public:
  explicit TfrmAcertoDev(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmAcertoDev"; }
};

}  // namespace orvo::receipts
