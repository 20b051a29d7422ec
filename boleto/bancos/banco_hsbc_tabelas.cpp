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

// Each occurrence's reasons: the bank's own rows, then the family's list they complete.
constexpr TMotivosDaOcorrencia kGruposHSBC[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, familia_bradesco::kOutrosDadosRejeitados},
    {toRetornoBaixadoInstAgencia, familia_bradesco::kBaixadoInstAgencia},
    {toRetornoBaixadoViaArquivo, familia_bradesco::kBaixadoViaArquivo},
    {toRetornoBaixaRejeitada, familia_bradesco::kBaixaRejeitada},
    {toRetornoComandoRecusado, kComandoRecusadoHSBC, familia_bradesco::kComandoRecusado},
    {toRetornoDebitoTarifas, kDebitoTarifasHSBC, familia_bradesco::kDebitoTarifas},
    {toRetornoDesagendamentoDebitoAutomatico, familia_bradesco::kDesagendamento},
    {toRetornoEntradaRejeitaCEPIrregular, familia_bradesco::kCepIrregular},
    {toRetornoLiquidado, familia_bradesco::kLiquidado},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, familia_bradesco::kPagoDinheiroOuCheque},
    {toRetornoLiquidadoEmCartorio, familia_bradesco::kPagoDinheiroOuCheque},
    {toRetornoOcorrenciasDoSacado, familia_bradesco::kOcorrenciasDoSacado},
    {toRetornoRegistroConfirmado, familia_bradesco::kRegistroConfirmado},
    {toRetornoRegistroRecusado, familia_bradesco::kRegistroRecusado},
};

}  // namespace

std::string MotivoRejeicaoHSBC(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (const char* texto = MotivoDaOcorrencia(kGruposHSBC, TipoOcorrencia, CodMotivo)) return texto;
  return foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
}

}  // namespace orvo::boleto
