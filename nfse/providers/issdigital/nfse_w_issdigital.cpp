// nfse/providers/issdigital/nfse_w_issdigital.cpp — ISSDigital's writing options on ABRASF 2.00.
#include "nfse/providers/issdigital/nfse_w_issdigital.h"

namespace orvo::nfse {

void AjustarEscritaISSDigital200(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  w.NrOcorrValorIss = 1;
  w.NrOcorrAliquota = 1;
  w.NrOcorrProducao = 1;
  w.NrOcorrSenha = 1;
  w.NrOcorrFraseSecreta = 1;
  w.GerarIDRps = true;
}

}  // namespace orvo::nfse
