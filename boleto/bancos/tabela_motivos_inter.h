// boleto/bancos/tabela_motivos_inter.h — the rejection reasons of the Inter family (Inter, BS2 and
// Vortx): an occurrence type and the bank's numeric reason code give the reason's text, in
// capitals. The three banks publish the same table; Vortx's writes one text with a hyphen where
// the others have an en dash.
#pragma once
#include <string>

#include "boleto/ocorrencias.h"

namespace orvo::boleto {

enum class TFormaMotivosInter { Inter, Vortx };

// The text of the reason; a type or code the table lacks gives the code in two digits (the first
// two of a longer one) and " - Outros Motivos". Never fails.
std::string MotivoRejeicaoInter(TOrvoTipoOcorrencia ATipo, int ACodigo,
                                TFormaMotivosInter AForma = TFormaMotivosInter::Inter);

}  // namespace orvo::boleto
