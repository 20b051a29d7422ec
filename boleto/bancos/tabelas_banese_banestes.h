// boleto/bancos/tabelas_banese_banestes.h — what the returns of Banese and Banestes share: the
// occurrence codes of both layouts, the rows their CNAB 240 files add, and the species code of a
// CNAB 400 return detail.
#pragma once
#include <string>

#include "boleto/boleto_texto.h"
#include "boleto/ocorrencias.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

inline constexpr auto kOcorrenciasBaneseBanestes = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira - Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05-Transferencia Carteira - Baixa"},
    {toRetornoLiquidado, "06", "06-Liquidação"},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {toRetornoBaixado, "09", "09-Baixa"},
    {toRetornoTituloEmSer, "11", "11-Título em Carteira(Em Ser)"},
    {toRetornoAbatimentoConcedido, "12", "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {toRetornoAbatimentoCancelado, "13", "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {toRetornoVencimentoAlterado, "14", "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação de Recebimento de Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"},
    {toRetornoSegundaViaInstrumentoProtesto, "21", "21-Solicitação de Segunda Via de Instrumento de Protesto"},
    {toRetornoSegundaViaInstrumentoProtestoCartorio, "22", "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"},
    {toRetornoEncaminhadoACartorio, "23", "23-Remessa a Cartório"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {toRetornoDadosAlterados, "27", "27-Confirmação do Pedido de Alteração Outros Dados"},
    {toRetornoDebitoTarifas, "28", "28-Débito de Tarifas/Custas"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30-Alteração de Outros Dados Rejeitada"},
    {toRetornoAlteracaoSeuNumero, "40", "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "42", "42-Confirmação da Alteração dos Dados do Sacado"},
    {toRetornoAlterarSacadorAvalista, "43", "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {toRetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Sacado"},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA Não Reconhecido pelo Sacado"},
    {toRetornoTituloDDARecusadoCIP, "53", "53-Título DDA Recusado pela CIP"},
    {toRetornoProtestado, "98", "98-Instrução de Protesto Processada"},
    {toRetornoRemessaRejeitada, "99", "99-Remessa Rejeitada"},
}); });

// Rows of the CNAB 240 returns (Banestes reads them in both layouts).
inline constexpr auto kOcorrencias240BaneseBanestes = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoOcorrenciasDoSacado, "29", "29-Ocorrência do Sacado"},
    {toRetornoAcertoDadosRateioCredito, "33", "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {toRetornoCancelamentoDadosRateio, "34", "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {toRetornoDesagendamentoDebitoAutomatico, "35", "35-Confirmação do Cancelamento do Débito Automático Agendado"},
}); });

// The species of a CNAB 400 return detail from its two-character code: blanks "99", an unknown
// code "DV".
inline std::string EspecieRetorno400BaneseBanestes(const std::string& codigo) {
  if (rtl::Trim(codigo).empty()) return "99";
  switch (InteiroOuZero(codigo)) {
    case 1: case 21: return "DM";
    case 2: case 22: return "NP";
    case 3: case 23: return "NS";
    case 4: case 24: return "CS";
    case 5: case 25: return "RC";
    case 10: case 30: return "LC";
    case 11: case 31: return "DS";
    default: return "DV";
  }
}

}  // namespace orvo::boleto
