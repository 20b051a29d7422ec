// boleto/bancos/banco_sicredi_tabelas.cpp — Sicredi: the return occurrence codes (a CNAB 240 and a
// CNAB 400 table tried before the codes both share: 07 is a discount instruction in CNAB 240 and a
// payment intention in CNAB 400), their descriptions and the complement codes of the change of
// other data (instruction 31).
#include <string>

#include "boleto/bancos/banco_sicredi.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

constexpr auto kOcorrenciasSicredi240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de desconto"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {toRetornoAlteracaoUsoCedente, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoBaixaRejeitada, "36", "36-Baixa Rejeitada"},
    {toRetornoTituloDDAReconhecidoPagador, "51", "51-Título Dda Reconhecido Pelo Pagador"},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", "52-Título Dda não Reconhecido Pelo Pagador"},
    {toRetornoIntensaoPagamento, "91", "07-Intenção de pagamento"},
});

constexpr auto kOcorrenciasSicredi400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoIntensaoPagamento, "07", "07-Intenção de pagamento"},
    // Code 10 is read in both layouts, but only CNAB 400 writes it back and describes it.
    {toRetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {toRetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada Rejeitada Por Cep Irregular"},
    {toRetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {toRetornoRejeicaoSacado, "29", "29-Rejeição do Pagador"},
    {toRetornoInstrucaoRejeitada, "32", "32-Instrução Rejeitada"},
    {toRetornoAlteracaoDadosNovaEntrada, "33", "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção em Carteira"},
    {toRetornoAceiteSacado, "35", "35-Aceite do Pagador"},
});

constexpr auto kOcorrenciasSicrediComuns = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoLiquidado, "06", "06-Liquidação"},
    {toRetornoBaixadoViaArquivo, "09", "09-Baixa"},
    // Written back as 09 as well; read, 09 is the write-off by file above.
    {toRetornoBaixado, "09", "09-Baixa"},
    {toRetornoRecebimentoInstrucaoConcederAbatimento, "12", "12-Confirmação do Recebimento Instrução de Abatimento"},
    {toRetornoRecebimentoInstrucaoCancelarAbatimento, "13",
     "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {toRetornoRecebimentoInstrucaoAlterarVencimento, "14",
     "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação do Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {toRetornoEntradaEmCartorio, "23", "23-Entrada de Título em Cartório"},
    {toRetornoDebitoTarifas, "28", "28-Débito de Tarifas Custas"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30-Alteração Rejeitada"},
    {toRetornoConfRecPedidoNegativacao, "78", "78-Confirmação de Recebimento de Pedido de Negativação"},
    {toRetornoConfRecPedidoExclusaoNegativacao, "79", "79-Confirmação de Recebimento de Pedido Exclusão de Negativação"},
    {toRetornoConfEntradaNegativacao, "80", "80-Confirmação de Entrada de Negativação"},
    {toRetornoEntradaNegativacaoRejeitada, "81", "81-Entrada de Negativação Rejeitada"},
    {toRetornoConfExclusaoNegativacao, "82", "82-Confirmação de Exclusão de Negativação"},
    {toRetornoExclusaoNegativacaoRejeitada, "83", "83-Exclusão de Negativação Rejeitada"},
    {toRetornoExcusaoNegativacaoOutrosMotivos, "84", "84-Exclusão de Negativação por Outros Motivos"},
    {toRetornoOcorrenciaInfOutrosMotivos, "85", "85-Ocorrência Informacional por Outros Motivos"},
});

constexpr auto kComplementosSicredi = dfe::TabelaDeCodigos<TOrvoComplementoOcorrenciaOutrosDados>(
    "TOrvoComplementoOcorrenciaOutrosDados", {
        {TCompDesconto, "A", "Desconto"},
        {TCompJurosDia, "B", "Juros por dia"},
        {TCompDescontoDiasAntecipacao, "C", "Desconto por dia de antecipação "},
        {TCompDataLimiteDesconto, "D", "Data limite para concessão de desconto"},
        {TCompCancelaProtestoAutomatico, "E", "Cancelamento de protesto automático "},
        {TCompCarteiraCobranca, "F", "Carteira de cobrança"},
        {TCompCancelaNegativacaoAutomatica, "G", "Cancelamento de negativação automática"},
    });

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoSicredi::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (Boleto().LayoutRemessa != c240)
    return TipoDoCodigoOcorrencia(kOcorrenciasSicredi400, kOcorrenciasSicrediComuns, CodOcorrencia);
  if (CodOcorrencia == 10) return toRetornoBaixadoInstAgencia;
  return TipoDoCodigoOcorrencia(kOcorrenciasSicredi240, kOcorrenciasSicrediComuns, CodOcorrencia);
}

std::string TOrvoBancoSicredi::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasSicredi240, kOcorrenciasSicrediComuns, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasSicredi400, kOcorrenciasSicrediComuns, TipoOcorrencia);
}

std::string TOrvoBancoSicredi::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrenciasSicredi240, kOcorrenciasSicrediComuns, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrenciasSicredi400, kOcorrenciasSicrediComuns, codigo);
}

std::string TOrvoBancoSicredi::CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  const std::string codigo = kComplementosSicredi.Codigo(CompOcorrencia);
  return codigo.empty() ? std::string(" ") : codigo;
}

std::string TOrvoBancoSicredi::CompOcorrenciaOutrosDadosToDescricao(
    TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  return foundation::TextoNativo(kComplementosSicredi.Descricao(CompOcorrencia));
}

}  // namespace orvo::boleto
