// boleto/bancos/banco_hsbc_tabelas.cpp — the reasons that come with an occurrence in the return
// files of HSBC, also read by the layouts of Banco do Nordeste and Bic: one group of texts per
// occurrence value, each text by the reason's number.
#include <string>

#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/motivos_familia_bradesco.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using MotivoHSBC = TMotivoBanco;

constexpr const auto& kOutrosDadosRejeitadosHSBC = familia_bradesco::kOutrosDadosRejeitados;

constexpr const auto& kBaixadoInstAgenciaHSBC = familia_bradesco::kBaixadoInstAgencia;

constexpr const auto& kBaixadoViaArquivoHSBC = familia_bradesco::kBaixadoViaArquivo;

constexpr const auto& kBaixaRejeitadaHSBC = familia_bradesco::kBaixaRejeitada;

// the bank's own rows besides the family's list
constexpr TMotivoBanco kComandoRecusadoHSBC[] = {
    {28, "28-Código de desconto via Telebradesco inválido"},
};

// the bank's own rows besides the family's list
constexpr TMotivoBanco kDebitoTarifasHSBC[] = {
    {13, "13-Tarifa titulo pago no Bradesco"},
    {110, "110-Tarifa reg/pagto Bradesco Expresso"},
};

constexpr const auto& kDesagendamentoHSBC = familia_bradesco::kDesagendamento;

constexpr const auto& kCepIrregularHSBC = familia_bradesco::kCepIrregular;

constexpr const auto& kLiquidadoHSBC = familia_bradesco::kLiquidado;

constexpr const auto& kLiquidadoAposBaixaHSBC = familia_bradesco::kPagoDinheiroOuCheque;

constexpr const auto& kLiquidadoEmCartorioHSBC = familia_bradesco::kPagoDinheiroOuCheque;

constexpr const auto& kOcorrenciasDoSacadoHSBC = familia_bradesco::kOcorrenciasDoSacado;

constexpr const auto& kRegistroConfirmadoHSBC = familia_bradesco::kRegistroConfirmado;

constexpr const auto& kRegistroRecusadoHSBC = familia_bradesco::kRegistroRecusado;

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
    grupo_hsbc(toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDadosRejeitadosHSBC),
    grupo_hsbc(toRetornoBaixadoInstAgencia, kBaixadoInstAgenciaHSBC),
    grupo_hsbc(toRetornoBaixadoViaArquivo, kBaixadoViaArquivoHSBC),
    grupo_hsbc(toRetornoBaixaRejeitada, kBaixaRejeitadaHSBC),
    grupo_hsbc(toRetornoComandoRecusado, kComandoRecusadoHSBC, familia_bradesco::kComandoRecusado),
    grupo_hsbc(toRetornoDebitoTarifas, kDebitoTarifasHSBC, familia_bradesco::kDebitoTarifas),
    grupo_hsbc(toRetornoDesagendamentoDebitoAutomatico, kDesagendamentoHSBC),
    grupo_hsbc(toRetornoEntradaRejeitaCEPIrregular, kCepIrregularHSBC),
    grupo_hsbc(toRetornoLiquidado, kLiquidadoHSBC),
    grupo_hsbc(toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoAposBaixaHSBC),
    grupo_hsbc(toRetornoLiquidadoEmCartorio, kLiquidadoEmCartorioHSBC),
    grupo_hsbc(toRetornoOcorrenciasDoSacado, kOcorrenciasDoSacadoHSBC),
    grupo_hsbc(toRetornoRegistroConfirmado, kRegistroConfirmadoHSBC),
    grupo_hsbc(toRetornoRegistroRecusado, kRegistroRecusadoHSBC),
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
