// nfse/providers/ipm/nfse_w_ipm204.cpp — the ABRASF 2.04 RPS as IPM takes it.
#include "nfse/providers/ipm/nfse_w_ipm204.h"

#include "nfse/providers/ipm/nfse_w_ipm.h"

namespace orvo::nfse {

void TNFSeW_IPM204::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
  NrOcorrtpOper = 0;
  NrOcorrindDest = -1;
  GerarDest = false;
  GerargReeRepRes = false;
  CamposServico.Acrescentar({.Chave = "ResultadoIBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                               const TIBSCBSNfse& resultado = e.NFSe->infNFSe.IBSCBS;
                               if (resultado.pRedutor > 0 || resultado.valores.vBC > 0)
                                 no.AppendChild(GravarResultadoIBSCBSIpm(e, resultado));
                             }});
}

bool TNFSeW_IPM204::GerarXml() {
  if (VersaoNFSe == TVersaoNFSe::ve204) {
    NrOcorrCodTribMun_1 = -1;
    NrOcorrDiscriminacao_1 = -1;
    NrOcorrCodigoMunic_1 = -1;
    NrOcorrCodTribMun_2 = 0;
    NrOcorrDiscriminacao_2 = 0;
    NrOcorrCodigoMunic_2 = 0;
  }
  const bool resultado = TNFSeW_ABRASFv2::GerarXml();
  if (GerarGrupoIBSCBSIpm(NFSe->IBSCBS)) {
    if (TNode grupo = GravarIBSCBS(NFSe->IBSCBS)) Document().Root()->AppendChild(std::move(grupo));
  }
  return resultado;
}

TNFSeWClass::TNode TNFSeW_IPM204::GravarIBSCBS(const TIBSCBSDPS& IBSCBS) {
  TNode no = TNFSeW_ABRASFv2::GravarIBSCBS(IBSCBS);
  if (no) {
    if (dfe::TOrvoXmlNode* indFinal = no->Childrens().FindAnyNs("indFinal"))
      indFinal->SetText(IBSCBS.indFinal == TindFinal::ifSim ? "1" : "2");
  }
  return no;
}

}  // namespace orvo::nfse
