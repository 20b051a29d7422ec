// nfse/providers/fiorilli/nfse_w_fiorilli.cpp — Fiorilli's writer options.
#include "nfse/providers/fiorilli/nfse_w_fiorilli.h"

namespace orvo::nfse {

void AjustarEscritaFiorilli200(TNFSeW_ABRASFv2& w) {
  w.FormatoCompetencia = dfe::TOrvoTipoCampo::tcDat;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
  w.NrOcorrCodigoPaisTomador = 0;
  w.NrOcorrCodigoNBS = -1;
  w.NrOcorrDiscriminacao_1 = -1;
  w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrCodigoMunic_2 = 1;
}

}  // namespace orvo::nfse
