// nfse/providers/fiorilli/nfse_w_fiorilli.cpp — Fiorilli's writer options.
#include "nfse/providers/fiorilli/nfse_w_fiorilli.h"

namespace orvo::nfse {

void TNFSeW_Fiorilli200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoCompetencia = dfe::TOrvoTipoCampo::tcDat;
  FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
  NrOcorrCodigoPaisTomador = 0;
  NrOcorrCodigoNBS = -1;
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_2 = 1;
}

}  // namespace orvo::nfse
