// nfse_legacy/escrita/pnfs_nfse_w_conam.h — the writer of the CONAM layout: one note as one
// "Reg20Item" element (the batch around it is the service message's): RPS identification, the
// service, the amounts (always present, with a decimal comma), the taker, the place of service when
// it is the provider's address, the e-mail addresses and, when any federal rate is above 0, one
// "Reg30Item" per such tax.
//
// QtdReg30 and ValReg30 count the tax records of the last run (0 when it wrote none); the service
// message reads them for the batch's totals.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_CONAM : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_CONAM"; }
  // The digits of NFSe.InfID.ID (which this writer does not set) followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

  int QtdReg30 = 0;       // Reg30Item groups written by the last run
  double ValReg30 = 0;    // the sum of their TributoValor amounts

 private:
  void GerarReg30();
};

}  // namespace orvo::nfse_legacy
