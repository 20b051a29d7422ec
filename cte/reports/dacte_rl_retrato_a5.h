// cte/reports/dacte_rl_retrato_a5.h — the compact DACTE on a sheet of A5 laid 210 mm wide and
// 148 mm high: the documents of origin two to a row, paged four rows at a time.
#pragma once

#include "cte/reports/dacte_rl.h"

namespace orvo::cte {

class TfrmDACTeRLRetratoA5 : public TfrmDACTeRL {
 public:
  TfrmDACTeRLRetratoA5();

  // Document rows printed on the current page.
  int Linhas = 0;

  // The documents of origin into cdsDocumentos, two to a row: notes, NF-e, other documents, then
  // each issuer's earlier paper documents followed by its earlier electronic CT-e.
  void CarregarDocumentosOriginarios();

 protected:
  void Escalar(double) override {}
};

}  // namespace orvo::cte
