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

constexpr MotivoHSBC kBaixadoInstAgenciaHSBC[] = {
    {0, "00-Baixado conforme instrucoes na agencia"},
    {14, "14-Titulo protestado"},
    {15, "15-Titulo excluido"},
    {16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {20, "20-Titulo baixado e transferido para desconto"},
};

constexpr MotivoHSBC kBaixadoViaArquivoHSBC[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10=Baixa comandada pelo cliente"},
};

constexpr MotivoHSBC kBaixaRejeitadaHSBC[] = {
    {4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {8, "08-Nosso numero invalido"},
    {10, "10-Carteira invalida"},
    {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {40, "40-Titulo com ordem de protesto emitido"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Titulo com pagamento vinculado"},
};

// the bank's own rows besides the family's list
constexpr TMotivoBanco kComandoRecusadoHSBC[] = {
    {28, "28-Código de desconto via Telebradesco inválido"},
};

// the bank's own rows besides the family's list
constexpr TMotivoBanco kDebitoTarifasHSBC[] = {
    {13, "13-Tarifa titulo pago no Bradesco"},
    {110, "110-Tarifa reg/pagto Bradesco Expresso"},
};

constexpr MotivoHSBC kDesagendamentoHSBC[] = {
    {81, "81-Tentativas esgotadas, baixado"},
    {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
};

constexpr MotivoHSBC kCepIrregularHSBC[] = {
    {48, "48-CEP invalido"},
};

constexpr MotivoHSBC kLiquidadoHSBC[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio nao efetuado"},
};

constexpr MotivoHSBC kLiquidadoAposBaixaHSBC[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

constexpr MotivoHSBC kLiquidadoEmCartorioHSBC[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

constexpr MotivoHSBC kOcorrenciasDoSacadoHSBC[] = {
    {78, "78-Sacado alega que faturamento e indevido"},
    {116, "116-Sacado aceita/reconhece o faturamento"},
};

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
