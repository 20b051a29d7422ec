// boleto/bancos/banco_hsbc_tabelas.cpp — the reasons that come with an occurrence in the return
// files of HSBC, also read by the layouts of Banco do Nordeste and Bic: one group of texts per
// occurrence value, each text by the reason's number.
#include <string>

#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/motivos_familia_bradesco.h"
#include "boleto/bancos/textos/banco_hsbc.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_hsbc;

// An occurrence's reasons: the bank's own rows, then the family's list they complete.
struct GrupoHSBC {
  TOrvoTipoOcorrencia tipo;
  std::span<const TMotivoBanco> proprios;
  std::span<const TMotivoBanco> familia;
};

constexpr GrupoHSBC grupo_hsbc(TOrvoTipoOcorrencia tipo, std::span<const TMotivoBanco> proprios,
                               std::span<const TMotivoBanco> familia = {}) {
  return {tipo, proprios, familia};
}

constexpr GrupoHSBC kGruposHSBC[] = {
    grupo_hsbc(toRetornoAlteracaoOutrosDadosRejeitada, familia_bradesco::kOutrosDadosRejeitados),
    grupo_hsbc(toRetornoBaixadoInstAgencia, familia_bradesco::kBaixadoInstAgencia),
    grupo_hsbc(toRetornoBaixadoViaArquivo, familia_bradesco::kBaixadoViaArquivo),
    grupo_hsbc(toRetornoBaixaRejeitada, familia_bradesco::kBaixaRejeitada),
    grupo_hsbc(toRetornoComandoRecusado, kComandoRecusadoHSBC, familia_bradesco::kComandoRecusado),
    grupo_hsbc(toRetornoDebitoTarifas, kDebitoTarifasHSBC, familia_bradesco::kDebitoTarifas),
    grupo_hsbc(toRetornoDesagendamentoDebitoAutomatico, familia_bradesco::kDesagendamento),
    grupo_hsbc(toRetornoEntradaRejeitaCEPIrregular, familia_bradesco::kCepIrregular),
    grupo_hsbc(toRetornoLiquidado, familia_bradesco::kLiquidado),
    grupo_hsbc(toRetornoLiquidadoAposBaixaOuNaoRegistro, familia_bradesco::kPagoDinheiroOuCheque),
    grupo_hsbc(toRetornoLiquidadoEmCartorio, familia_bradesco::kPagoDinheiroOuCheque),
    grupo_hsbc(toRetornoOcorrenciasDoSacado, familia_bradesco::kOcorrenciasDoSacado),
    grupo_hsbc(toRetornoRegistroConfirmado, familia_bradesco::kRegistroConfirmado),
    grupo_hsbc(toRetornoRegistroRecusado, familia_bradesco::kRegistroRecusado),
};

}  // namespace

std::string MotivoRejeicaoHSBC(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const GrupoHSBC& g : kGruposHSBC) {
    if (g.tipo != TipoOcorrencia) continue;
    if (const char* texto = MotivoDaFamilia(g.proprios, g.familia, CodMotivo)) return texto;
    break;
  }
  return foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
}

}  // namespace orvo::boleto
