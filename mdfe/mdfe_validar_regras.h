// mdfe/mdfe_validar_regras.h — the tax authority's rejection rules checked locally over one
// MDF-e, so that the common rejections are found before the manifest is sent.
//
// Every finding is a line that begins with the authority's rejection code and a hyphen, ended
// by CR LF, in the order the rules run. Findings are never raised. When there are findings,
// Erros begins with a header line naming the manifest's number.
#pragma once
#include <string>

#include "mdfe/model/mdfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::mdfe {

class TMDFe;

class TMDFeValidarRegras {
 public:
  // The document under check; not owned, and not changed.
  explicit TMDFeValidarRegras(const TMDFe* AOwner);

  const TMDFe* MDFe;

  // The settings of the component the document is meant for.
  TVersaoMDFe VersaoDF = TVersaoMDFe::ve300;
  TOrvoTipoAmbiente Ambiente = TOrvoTipoAmbiente::taHomologacao;
  int tpEmis = 1;    // the configured emission form as its code (no rule reads it)
  int CodigoUF = 0;  // IBGE code of the configured state
  std::string UF;    // its letters

  // The findings of the last Validar; empty when the document passed.
  std::string Erros;

  // Runs every rule; `Agora` is when the check starts (no rule reads it). True when nothing
  // was found.
  bool Validar(rtl::TDateTime Agora);

 private:
  void AdicionarErro(const char* mensagem);
};

}  // namespace orvo::mdfe
