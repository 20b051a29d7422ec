#include "tef/tef_scope_getcard.h"

#include "tef/orvo_tefd.h"
#include "tef/tef_paygo.h"

namespace orvo::tef {

void TOrvoTEFDRespScopeGetcard::ConteudoToProperty() {
  TOrvoTEFDRespTXT::ConteudoToProperty();
  MapearViasECartao(*this);
}

void TOrvoTEFDRespScopeGetcard::ProcessarTipoInterno(TOrvoTEFLinha& ALinha) {
  if (!MapearValoresDaResposta(*this, ALinha)) TOrvoTEFDResp::ProcessarTipoInterno(ALinha);
}

TOrvoTEFDDialScopeGetcard::TOrvoTEFDDialScopeGetcard(TOrvoTEFD& AOwner)
    : TOrvoTEFDClassTXT(AOwner, TOrvoTEFDTipo::gpTefDialScopeGetcard, "Dial_ScopeGetcard") {
  SetArqReq("C:\\TEF_DIAL\\req\\intpos.001");
  SetArqResp("C:\\TEF_DIAL\\resp\\intpos.001");
  SetArqSTS("C:\\TEF_DIAL\\resp\\intpos.sts");
  SetArqTemp("C:\\TEF_DIAL\\req\\intpos.tmp");
  SetGPExeName("C:\\TEF_DIAL\\tef_dial.exe");
}

void TOrvoTEFDDialScopeGetcard::IncluirDadosAutomacao() {
  TOpcoesDeAutomacao o = OpcoesDeAutomacaoDoComponente(Owner());
  o.SuportaViasDiferenciadas = SuportaViasDiferenciadas;
  IncluirIdentificacaoDaAutomacao(Req(), Owner().Identificacao, "210", CapacidadesScopeGetcard(o));
}

void TOrvoTEFDDialScopeGetcard::FinalizarRequisicao() {
  ExigirRequisicaoIniciada();
  IncluirDataHoraDoComprovante(Req());
  TOrvoTEFDClassTXT::FinalizarRequisicao();
}

void TOrvoTEFDDialScopeGetcard::ProcessarResposta() {
  SalvarArquivoBackup = Resp().Confirmar;
  TOrvoTEFDClassTXT::ProcessarResposta();
}

}  // namespace orvo::tef
