// tef/tef_scope_getcard.h — the Scope/Getcard payment manager program, reached through the
// TEF-dial request, status and reply files in "C:\TEF_DIAL". Its requests carry the interface
// version "210", the application and the capabilities; its replies the same copies and card
// lines as PayGo's (tef_paygo.h), without the network lines.
#pragma once
#include "tef/tef_txt.h"

namespace orvo::tef {

class TOrvoTEFDRespScopeGetcard : public TOrvoTEFDRespTXT {
 public:
  void ConteudoToProperty() override;
  void ProcessarTipoInterno(TOrvoTEFLinha& ALinha) override;
};

class TOrvoTEFDDialScopeGetcard : public TOrvoTEFDClassTXT {
 public:
  explicit TOrvoTEFDDialScopeGetcard(TOrvoTEFD& AOwner);

  bool SuportaViasDiferenciadas = true;

  void IncluirDadosAutomacao() override;
  void FinalizarRequisicao() override;
  // Only a reply that must be confirmed is kept in a backup file.
  void ProcessarResposta() override;
};

}  // namespace orvo::tef
