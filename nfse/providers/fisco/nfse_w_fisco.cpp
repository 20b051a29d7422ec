// nfse/providers/fisco/nfse_w_fisco.cpp — Fisco's writer options and its dates.
#include "nfse/providers/fisco/nfse_w_fisco.h"

#include "dfe/xml/xml_base.h"

namespace orvo::nfse {

void AjustarEscritaFisco203(TNFSeW_ABRASFv2& w) {
  w.NrOcorrDiscriminacao_1 = -1;
  w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrCodigoMunic_2 = 1;
  w.FormatoAliq = dfe::TOrvoTipoCampo::tcDe2;
}

void AjustarLeituraFisco203(TNFSeR_ABRASFv2& ALeitor) {
  ALeitor.CamposInfNfse.TrocarTipo("DataEmissao", dfe::TOrvoTipoCampo::tcDatVcto);
  ALeitor.CamposInfNfse.TrocarTipo("Competencia", dfe::TOrvoTipoCampo::tcDatVcto);
  ALeitor.CamposDeclaracao.TrocarTipo("Competencia", dfe::TOrvoTipoCampo::tcDatVcto);
  ALeitor.CamposRps.TrocarTipo("DataEmissao", dfe::TOrvoTipoCampo::tcDatVcto);
  ALeitor.CamposConfirmacaoCancelamento.TrocarTipo("DataHora", dfe::TOrvoTipoCampo::tcDatVcto);
  ALeitor.CamposInfConfirmacaoCancelamento.TrocarTipo("DataHora", dfe::TOrvoTipoCampo::tcDatVcto);
}

}  // namespace orvo::nfse
