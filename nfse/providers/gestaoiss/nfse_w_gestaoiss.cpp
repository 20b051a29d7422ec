// nfse/providers/gestaoiss/nfse_w_gestaoiss.cpp — GestaoISS's writer options, its rate for the
// Simples Nacional optants and its IBS/CBS group.
#include "nfse/providers/gestaoiss/nfse_w_gestaoiss.h"

#include "nfse/providers/giss/nfse_w_giss.h"

namespace orvo::nfse {

void TNFSeW_GestaoISS202::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_2 = 1;
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  // The IBS/CBS group as the declaration's last child when the note has its data.
  CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                  if (TemGrupoIBSCBS(*e.NFSe)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                }});
}

bool TNFSeW_GestaoISS202::GerarXml() {
  // Decided for this RPS only: the writer's set-up holds again for the next one.
  const int32_t configurada = NrOcorrAliquota;
  if (NFSe->OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  struct Restaurar {
    int32_t& campo;
    int32_t valor;
    ~Restaurar() { campo = valor; }
  } restaurar{NrOcorrAliquota, configurada};
  return TNFSeW_ABRASFv2::GerarXml();
}

}  // namespace orvo::nfse
