// cte/cte_validar_regras.h — the tax authority's business rules checked locally over one CT-e,
// so that the common rejections are found before the document is sent: the access key against
// the document's fields (502), the numeric code (897), the environment (252), the series (503)
// and the issuer's state (226).
//
// Every finding is a line that begins with the authority's rejection code and a hyphen, ended
// by CR LF, in the order the rules run. Findings are never raised. When there are findings,
// Erros begins with a header line naming the document's number.
#pragma once
#include <string>

#include "cte/codes/qzte_conversao_cte.h"

namespace orvo::cte {

class TCTe;

class TCTeValidarRegras {
 public:
  // The document under check; not owned, and not changed.
  explicit TCTeValidarRegras(const TCTe* AOwner) : CTe(AOwner) {}

  const TCTe* CTe;

  // The settings of the component the document is meant for.
  TOrvoTipoAmbiente Ambiente = TOrvoTipoAmbiente::taHomologacao;  // of the web service
  int CodigoUF = 0;                                                // IBGE code of the authorising state

  // The findings of the last Validar; empty when the document passed.
  std::string Erros;

  // Runs every rule; true when nothing was found.
  bool Validar();
};

}  // namespace orvo::cte
