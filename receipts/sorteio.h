// receipts/sorteio.h — the prize-draw coupon ("CUPOM DE SORTEIO") on an 80 mm roll: the sale's
// series, number and issue date from "SORTEIO.INI", and blank lines on which the customer writes
// name and phone. It has no logo or company block and reads no settings.
#pragma once
#include <string>

#include "platform/report/elements.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

inline constexpr const char* kArquivoSorteio = "SORTEIO.INI";

class TfrmSorteio : public TfrmComprovante {
 public:
  explicit TfrmSorteio(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmSorteio"; }

  reports::TRLReport Modelo40ColA;
  report::Band* rlbTopo = nullptr;
};

}  // namespace orvo::receipts
