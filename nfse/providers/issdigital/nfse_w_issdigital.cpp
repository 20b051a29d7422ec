// nfse/providers/issdigital/nfse_w_issdigital.cpp — ISSDigital's writing options on ABRASF 2.00.
#include "nfse/providers/issdigital/nfse_w_issdigital.h"

namespace orvo::nfse {

void TNFSeW_ISSDigital200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  NrOcorrValorIss = 1;
  NrOcorrAliquota = 1;
  NrOcorrProducao = 1;
  NrOcorrSenha = 1;
  NrOcorrFraseSecreta = 1;
  GerarIDRps = true;
}

}  // namespace orvo::nfse
