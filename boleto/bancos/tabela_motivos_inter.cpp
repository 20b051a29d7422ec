// boleto/bancos/tabela_motivos_inter.cpp — the reason lists of the Inter family by occurrence
// (their texts, as the banks publish them, are in bancos/textos/tabela_motivos_inter.txt).
#include "boleto/bancos/tabela_motivos_inter.h"

#include <iterator>
#include <span>
#include <string_view>

#include "boleto/bancos/textos/tabela_motivos_inter.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::tabela_motivos_inter;

struct TListaMotivosInter {
  TOrvoTipoOcorrencia tipos[2];
  int quantos_tipos;
  TListaMotivos motivos;
};

constexpr TListaMotivosInter kListasMotivosInter[] = {
    {{toRetornoAlegacaoDoSacado}, 1, kMotivosAlegacaoDoSacado},
    {{toRetornoAlteracaoDadosRejeitados}, 1, kMotivosAlteracaoDadosRejeitados},
    {{toRetornoBaixaRejeitada}, 1, kMotivosBaixaRejeitada},
    {{toRetornoChequeDevolvido}, 1, kMotivosChequeDevolvido},
    {{toRetornoCobrancaContratual}, 1, kMotivosCobrancaContratual},
    {{toRetornoInstrucaoCancelada}, 1, kMotivosInstrucaoCancelada},
    {{toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, 1, kMotivosInstrucaoProtestoRejeitadaSustadaOuPendente},
    {{toRetornoInstrucaoRejeitada}, 1, kMotivosInstrucaoRejeitada},
    {{toRetornoRegistroConfirmado}, 1, kMotivosRegistroConfirmado},
    {{toRetornoRegistroRecusado, toRetornoEntradaRejeitadaCarne}, 2, kMotivosRegistroRecusado},
};
static_assert(std::size(kListasMotivosInter) == 10);

// Vortx's wording of code 42 of a contractual collection.
constexpr std::string_view kCobrancaContratual42Vortx = "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE";

}  // namespace

std::string MotivoRejeicaoInter(TOrvoTipoOcorrencia ATipo, int ACodigo, TFormaMotivosInter AForma) {
  if (AForma == TFormaMotivosInter::Vortx && ATipo == toRetornoCobrancaContratual && ACodigo == 42)
    return foundation::TextoNativo(kCobrancaContratual42Vortx);
  for (const TListaMotivosInter& lista : kListasMotivosInter) {
    bool do_tipo = false;
    for (int i = 0; i < lista.quantos_tipos; ++i) do_tipo = do_tipo || lista.tipos[i] == ATipo;
    if (!do_tipo) continue;
    for (const TMotivoBanco& m : lista.motivos)
      if (m.codigo == ACodigo) return foundation::TextoNativo(m.texto);
    break;
  }
  return foundation::TextoNativo(foundation::InteiroComZeros(ACodigo, 2) + " - Outros Motivos");
}

}  // namespace orvo::boleto
