// receipts/vale_presente.h — the gift voucher on an 80 mm roll, from "VP.INI": the amount in
// large type, a greeting, the fixed conditions of use, a barcode of the voucher's tracking code
// and the issue date.
//
// The amount (`vp`/`Valor`) is a decimal number written with the decimal comma and no thousands
// marks; it prints as "R$ 1.234,50". Anything else (a decimal point, thousands marks, an empty
// or missing value) is no amount and ends the print naming the key ("[vp] Valor="12.5": não é um
// número"); ValorDoValePresente itself raises the conversion's rtl::EConvertError.
#pragma once
#include <string>

#include "platform/report/elements.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

inline constexpr const char* kArquivoValePresente = "VP.INI";

// The amount of the voucher as printed: the text as money (four decimals), "R$ " and the
// amount with thousands points and two decimals after the comma.
std::string ValorDoValePresente(const std::string& valor);

class TfrmValePresente : public TfrmComprovante {
 public:
  explicit TfrmValePresente(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmValePresente"; }

  reports::TRLReport Modelo40ColA;
  TBlocoLogo rlbLogo;               // blank space: nothing fills it
  report::Band* rlbTopo = nullptr;  // the voucher
};

}  // namespace orvo::receipts
