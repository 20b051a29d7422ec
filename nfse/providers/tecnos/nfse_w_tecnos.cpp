// nfse/providers/tecnos/nfse_w_tecnos.cpp — the Tecnos RPS.
#include "nfse/providers/tecnos/nfse_w_tecnos.h"

#include "foundation/util_strings.h"

namespace orvo::nfse {

void TNFSeW_Tecnos201::DefinirIdDeclaracao() {
  NFSe->InfID.ID = "1" + foundation::FiltrarDigitos(NFSe->Prestador.IdentificacaoPrestador.CpfCnpj) +
                   foundation::PreencherComZeros(foundation::FiltrarDigitos(NFSe->IdentificacaoRps.Numero), 16);
}

TNFSeWClass::TNode TNFSeW_Tecnos201::GravarInfDeclaracaoPrestacaoServico() {
  TNode declaracao = NovoElemento("tcDeclaracaoPrestacaoServico");
  declaracao->AppendChild(TNFSeW_ABRASFv2::GravarInfDeclaracaoPrestacaoServico());
  return declaracao;
}

}  // namespace orvo::nfse
