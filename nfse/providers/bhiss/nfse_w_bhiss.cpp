// nfse/providers/bhiss/nfse_w_bhiss.cpp — BHISS's writer options and its reader's normalisation.
#include "nfse/providers/bhiss/nfse_w_bhiss.h"

#include "foundation/util_strings.h"

namespace orvo::nfse {

void TNFSeW_BHISS::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  NrOcorrCodigoPaisTomador = -1;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  DivAliq100 = !Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
}

std::string TNFSeR_BHISS::NormatizarXml(std::string_view AXml) {
  // Before the layout's normalisation, which escapes a bare "&" and so would keep the pair.
  return TNFSeR_ABRASFv1::NormatizarXml(foundation::SubstituirTextoRapido(AXml, "&>", " "));
}

}  // namespace orvo::nfse
