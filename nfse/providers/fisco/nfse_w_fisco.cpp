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

rtl::TDateTime TNFSeR_Fisco203::DataFisco(TNode ANode, std::string_view ANome) {
  return rtl::VarToDateTime(ObterConteudo(Filho(ANode, ANome), dfe::TOrvoTipoCampo::tcDatVcto));
}

rtl::TDateTime TNFSeR_Fisco203::ExtrairDataHoraCancelamento(TNode ANode) { return DataFisco(ANode, "DataHora"); }
rtl::TDateTime TNFSeR_Fisco203::ExtrairDataHora(TNode ANode) { return DataFisco(ANode, "DataHora"); }
rtl::TDateTime TNFSeR_Fisco203::ExtrairDataEmissao(TNode ANode) { return DataFisco(ANode, "DataEmissao"); }
rtl::TDateTime TNFSeR_Fisco203::ExtrairDataEmissaoRps(TNode ANode) { return DataFisco(ANode, "DataEmissao"); }
rtl::TDateTime TNFSeR_Fisco203::ExtrairCompetencia(TNode ANode) { return DataFisco(ANode, "Competencia"); }

}  // namespace orvo::nfse
