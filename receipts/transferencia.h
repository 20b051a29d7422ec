// receipts/transferencia.h — the stock transfer receipt ("CPE.transf"), on the conditional sale
// receipt's layout: goods leaving the store for another holder (the customer of
// "COMPROVANTE.INI"), with the transfer number (`compra`/`Numero`), date and receiver, each
// item in two bands (code and description, then quantity, price and total), the totals, and
// the statement of responsibility the receiver signs.
#pragma once
#include <string>

#include "receipts/condicional.h"

namespace orvo::receipts {

class TfrmTransferencia : public TfrmBaseCondicional {
 public:
  explicit TfrmTransferencia(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmTransferencia"; }
};

}  // namespace orvo::receipts
