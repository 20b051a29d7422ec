// receipts/dev_troca.h — the return-and-exchange receipt ("CPE.devtroca"), shown as a preview:
// the store's header blocks, the title "DEVOLUÇÃO / TROCA", the document's control number,
// date, time, customer and salesperson, one line an item returned (code, description,
// quantity, unit price and line total), the document's total and the vendor footer, all from
// "COMPROVANTE.INI" with the logo and company settings of the sale receipts.
#pragma once
#include <string>

#include "platform/report/elements.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

class TfrmDevTroca : public TfrmComprovante {
 public:
  explicit TfrmDevTroca(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmDevTroca"; }

  reports::TRLReport Modelo40ColA;
  TBlocoLogo rlbLogo;
  TBlocoEmpresa rlbEmpresa;

 protected:
  void FormCreate() override;

 private:
  std::string Arquivo() const;
};

}  // namespace orvo::receipts
