// nfse/providers/gestaoiss/nfse_w_gestaoiss.cpp — GestaoISS's writer options, its rate for the
// Simples Nacional optants and its IBS/CBS group.
#include "nfse/providers/gestaoiss/nfse_w_gestaoiss.h"

#include "nfse/providers/giss/nfse_w_giss.h"

namespace orvo::nfse {

void AjustarEscritaGestaoISS202(TNFSeW_ABRASFv2& w) {
  w.NrOcorrDiscriminacao_1 = -1;
  w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrCodigoMunic_2 = 1;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  // The IBS/CBS group as the declaration's last child when the note has its data.
  w.CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                    if (TemGrupoIBSCBS(*e.NFSe)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                  }});
  w.OpcoesDaNota = &TNFSeW_ABRASFv2::AliquotaSempreNoSimples;
}

}  // namespace orvo::nfse
