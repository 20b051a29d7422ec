// boleto/bancos/tabelas_sisprime.h — the code language Sisprime's files speak, which other banks'
// files speak too (BMP Money Plus whole, Sulcredi and Bocom BBM in part): the return occurrences
// of each remittance layout, the instruction codes of a remittance read back, and the texts of the
// reasons that come with an occurrence.
//
// The banks differ only in a few reason texts; those are rows of each bank's own list, looked up
// before the lists all of them share, so a bank is told apart by its rows and never by a test in
// the code.
#pragma once
#include <span>
#include <string>

#include "boleto/bancos/codigos_familia_bradesco.h"
#include "boleto/bancos/motivos_familia_bradesco.h"
#include "boleto/boleto_conversao.h"
#include "boleto/ocorrencias.h"
#include "dfe/tabela_codigos.h"

namespace orvo::boleto {

// The banks whose files speak this language.
enum class TBancoTabelasSisprime { Sisprime, MoneyPlus, Sulcredi, BocomBBM };

// The return occurrences of a CNAB 400 file: code, value and its text.
inline constexpr auto kOcorrencias400Sisprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoLiquidado, "06", "06-Liquidação Normal"},
    {toRetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {toRetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Agência"},
    {toRetornoTituloEmSer, "11", "11-Em Ser - Arquivo de Títulos Pendentes"},
    {toRetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {toRetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após baixa ou Título não registrado"},
    {toRetornoAcertoDepositaria, "18", "18-Acerto de Depositária"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {toRetornoAcertoControleParticipante, "21", "21-Acerto do Controle do Participante"},
    {toRetornoTituloPagamentoCancelado, "22", "22-Titulo com Pagamento Cancelado"},
    {toRetornoEncaminhadoACartorio, "23", "23-Entrada do Título em Cartório"},
    {toRetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada Rejeitada por CEP Irregular"},
    {toRetornoProtestoImediatoFalencia, "25", "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {toRetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {toRetornoDebitoTarifas, "28", "28-Débito de tarifas/custas"},
    {toRetornoOcorrenciasDoSacado, "29", "29-Ocorrências do Pagador"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {toRetornoComandoRecusado, "32", "32-Instrução Rejeitada"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "33", "33-Confirmação Pedido Alteração Outros Dados"},
    {toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
    {toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
    {toRetornoEstornoPagamento, "40", "40-Estorno de Pagamento"},
    {toRetornoTituloSustadoJudicialmente, "55", "55-Sustado Judicial"},
    {toRetornoAcertoDadosRateioCredito, "68", "68-Acerto dos Dados do Rateio de Crédito"},
    {toRetornoCancelamentoDadosRateio, "69", "69-Cancelamento dos Dados do Rateio"},
    {toRetornoConfirmacaoRecebPedidoNegativacao, "73", "73-Confirmação Recebimento Pedido de Negativação"},
    {toRetornoConfirmacaoPedidoExclNegativacao, "74", "74-Confirmação Pedido de Exclusão de Negatativação"},
});

// The return occurrences of a CNAB 240 file. 20 and 46 both confirm a protest stay; the value
// is written back as 46, the later row.
inline constexpr auto kOcorrencias240Sisprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira/Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05-Transferência de Carteira/Baixa"},
    {toRetornoLiquidado, "06", "06-Liquidação Normal"},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {toRetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {toRetornoTituloEmSer, "11", "11-Em Ser - Arquivo de Títulos Pendentes"},
    {toRetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {toRetornoBaixadoFrancoPagamento, "15", "15-Franco de Pagamento"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após baixa ou Título não registrado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {toRetornoEncaminhadoACartorio, "23", "23-Entrada do Título em Cartório"},
    {toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {toRetornoComandoRecusado, "26", "26-Instrução Rejeitada"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoDebitoTarifas, "28", "28-Débito de tarifas/custas"},
    {toRetornoOcorrenciasDoSacado, "29", "29-Ocorrências do Pagador"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {toRetornoAcertoDadosRateioCredito, "33", "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {toRetornoCancelamentoDadosRateio, "34", "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
    {toRetornoConfirmacaoEmailSMS, "36", "36-Confirmação de Envio de E-mail/SMS"},
    {toRetornoEmailSMSRejeitado, "37", "37-Envio de E-mail/SMS Rejeitado"},
    {toRetornoAlterarPrazoLimiteRecebimento, "38", "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {toRetornoDispensarPrazoLimiteRecebimento, "39", "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {toRetornoAlteracaoSeuNumero, "40", "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {toRetornoAcertoControleParticipante, "41", "41-Confirmação da Alteração do Número Controle do Participante"},
    {toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42", "42-Confirmação da Alteração dos Dados do Pagador"},
    {toRetornoAlterarSacadorAvalista, "43", "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {toRetornoChequeDevolvido, "44", "44-Título Pago com Cheque Devolvido"},
    {toRetornoChequeCompensado, "45", "45-Título Pago com Cheque Compensado"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
    {toRetornoProtestoImediatoFalencia, "47", "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {toRemessaTransferenciaCarteira, "48", "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {toRetornoTipoCobrancaAlterado, "49", "49-Alteração de Contrato de Cobrança"},
    {toRetornoChequePendenteCompensacao, "50", "50-Título Pago com Cheque Pendente de Liquidação"},
    {toRetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Pagador"},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA não Reconhecido pelo Pagador"},
    {toRetornoTituloDDARecusadoCIP, "53", "53-Título DDA recusado pela CIP"},
    {toRetornoBaixaTituloNegativadoSemProtesto, "54", "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
    {toRetornoConfirmacaoRecebPedidoNegativacao, "73", "73-Confirmação Recebimento Pedido de Negativação"},
});

// The value an instruction code of a remittance reads as (register for a code not listed): the
// Bradesco family's.
inline constexpr const auto& kMovimentosLidosSisprime = familia_bradesco::kMovimentosLidos;

// ---- reasons, by the occurrence they come with: the texts every bank of the language shares ----
// Those of the other data rejected, the entry confirmed and refused, the write-offs, the write-off
// refused, the debit descheduled, the irregular CEP, the settlements and the payer's occurrences are
// the Bradesco family's lists whole; the command refused and the fees are the family's lists with
// the rows below.

inline constexpr auto kMotivosComandoRecusadoSisprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoComandoRecusado, "28", "28-Código de desconto via Telebradesco inválido"},
});

inline constexpr auto kMotivosDebitoTarifasSisprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoDebitoTarifas, "05", "05-Tarifa de outras instrucoes"},
    {toRetornoDebitoTarifas, "06", "06-Tarifa de outras ocorrências"},
    {toRetornoDebitoTarifas, "14", "14-Tarifa titulo pago compensacao"},
    {toRetornoDebitoTarifas, "15", "15-Tarifa título baixado não pago"},
    {toRetornoDebitoTarifas, "16", "16-Tarifa alteracao de vencimento"},
    {toRetornoDebitoTarifas, "17", "17-Tarifa concessão abatimento"},
    {toRetornoDebitoTarifas, "18", "18-Tarifa cancelamento de abatimento"},
    {toRetornoDebitoTarifas, "19", "19-Tarifa concessão desconto"},
    {toRetornoDebitoTarifas, "20", "20-Tarifa cancelamento desconto"},
    {toRetornoDebitoTarifas, "21", "21-Tarifa título pago cics"},
    {toRetornoDebitoTarifas, "22", "22-Tarifa título pago Internet"},
    {toRetornoDebitoTarifas, "23", "23-Tarifa título pago term. gerencial serviços"},
    {toRetornoDebitoTarifas, "24", "24-Tarifa título pago Pág-Contas"},
    {toRetornoDebitoTarifas, "25", "25-Tarifa título pago Fone Fácil"},
    {toRetornoDebitoTarifas, "26", "26-Tarifa título Déb. Postagem"},
    {toRetornoDebitoTarifas, "27", "27-Tarifa impressão de títulos pendentes"},
    {toRetornoDebitoTarifas, "28", "28-Tarifa título pago BDN"},
    {toRetornoDebitoTarifas, "29", "29-Tarifa título pago Term. Multi Funcao"},
    {toRetornoDebitoTarifas, "30", "30-Impressão de títulos baixados"},
    {toRetornoDebitoTarifas, "31", "31-Impressão de títulos pagos"},
    {toRetornoDebitoTarifas, "32", "32-Tarifa título pago Pagfor"},
    {toRetornoDebitoTarifas, "33", "33-Tarifa reg/pgto – guichê caixa"},
    {toRetornoDebitoTarifas, "34", "34-Tarifa título pago retaguarda"},
    {toRetornoDebitoTarifas, "35", "35-Tarifa título pago Subcentro"},
    {toRetornoDebitoTarifas, "36", "36-Tarifa título pago Cartao de Credito"},
    {toRetornoDebitoTarifas, "37", "37-Tarifa título pago Comp Eletrônica"},
    {toRetornoDebitoTarifas, "38", "38-Tarifa título Baix. Pg. Cartorio"},
    {toRetornoDebitoTarifas, "39", "39-Tarifa título baixado acerto BCO"},
    {toRetornoDebitoTarifas, "41", "41-Tarifa título baixado decurso prazo"},
    {toRetornoDebitoTarifas, "42", "42-Tarifa título baixado Judicialmente"},
    {toRetornoDebitoTarifas, "43", "43-Tarifa título baixado via remessa"},
    {toRetornoDebitoTarifas, "44", "44-Tarifa título baixado rastreamento"},
    {toRetornoDebitoTarifas, "45", "45-Tarifa título baixado conf. Pedido"},
    {toRetornoDebitoTarifas, "46", "46-Tarifa título baixado protestado"},
    {toRetornoDebitoTarifas, "47", "47-Tarifa título baixado p/ devolucao"},
    {toRetornoDebitoTarifas, "48", "48-Tarifa título baixado franco pagto"},
    {toRetornoDebitoTarifas, "49", "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {toRetornoDebitoTarifas, "50", "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {toRetornoDebitoTarifas, "51", "51-Tarifa título transferido desconto"},
    {toRetornoDebitoTarifas, "52", "52-Cobrado baixa manual"},
    {toRetornoDebitoTarifas, "53", "53-Baixa por acerto cliente"},
    {toRetornoDebitoTarifas, "54", "54-Tarifa baixa por contabilidade"},
    {toRetornoDebitoTarifas, "56", "56-Consulta informações via internet"},
    {toRetornoDebitoTarifas, "57", "57-Arquivo retorno via internet"},
    {toRetornoDebitoTarifas, "58", "58-Tarifa emissão Papeleta"},
    {toRetornoDebitoTarifas, "59", "59-Tarifa fornec papeleta semi preenchida"},
    {toRetornoDebitoTarifas, "60", "60-Acondicionador de papeletas (RPB)S"},
    {toRetornoDebitoTarifas, "61", "61-Acond. De papelatas (RPB)s PERSONAL"},
    {toRetornoDebitoTarifas, "62", "62-Papeleta formulário branco"},
    {toRetornoDebitoTarifas, "63", "63-Formulário A4 serrilhado"},
    {toRetornoDebitoTarifas, "64", "64-Fornecimento de softwares transmiss"},
    {toRetornoDebitoTarifas, "65", "65-Fornecimento de softwares consulta"},
    {toRetornoDebitoTarifas, "66", "66-Fornecimento Micro Completo"},
    {toRetornoDebitoTarifas, "67", "67-Fornecimento MODEN"},
    {toRetornoDebitoTarifas, "68", "68-Fornecimento de máquina FAX"},
    {toRetornoDebitoTarifas, "69", "69-Fornecimento de maquinas oticas"},
    {toRetornoDebitoTarifas, "70", "70-Fornecimento de Impressoras"},
    {toRetornoDebitoTarifas, "71", "71-Reativação de título"},
    {toRetornoDebitoTarifas, "72", "72-Alteração de produto negociado"},
    {toRetornoDebitoTarifas, "73", "73-Tarifa emissao de contra recibo"},
    {toRetornoDebitoTarifas, "74", "74-Tarifa emissao 2ª via papeleta"},
    {toRetornoDebitoTarifas, "75", "75-Tarifa regravação arquivo retorno"},
    {toRetornoDebitoTarifas, "76", "76-Arq. Títulos a vencer mensal"},
    {toRetornoDebitoTarifas, "77", "77-Listagem auxiliar de crédito"},
    {toRetornoDebitoTarifas, "78", "78-Tarifa cadastro cartela instrução permanente"},
    {toRetornoDebitoTarifas, "79", "79-Canalização de Crédito"},
    {toRetornoDebitoTarifas, "80", "80-Cadastro de Mensagem Fixa"},
    {toRetornoDebitoTarifas, "81", "81-Tarifa reapresentação automática título"},
    {toRetornoDebitoTarifas, "82", "82-Tarifa registro título déb. Automático"},
    {toRetornoDebitoTarifas, "83", "83-Tarifa Rateio de Crédito"},
    {toRetornoDebitoTarifas, "84", "84-Emissão papeleta sem valor"},
    {toRetornoDebitoTarifas, "86", "86-Cadastro de reembolso de diferença"},
    {toRetornoDebitoTarifas, "87", "87-Relatório fluxo de pagto"},
    {toRetornoDebitoTarifas, "88", "88-Emissão Extrato mov. Carteira"},
    {toRetornoDebitoTarifas, "89", "89-Mensagem campo local de pagto"},
    {toRetornoDebitoTarifas, "90", "90-Cadastro Concessionária serv. Publ."},
    {toRetornoDebitoTarifas, "91", "91-Classif. Extrato Conta Corrente"},
    {toRetornoDebitoTarifas, "92", "92-Contabilidade especial"},
    {toRetornoDebitoTarifas, "93", "93-Realimentação pagto"},
    {toRetornoDebitoTarifas, "94", "94-Repasse de Créditos"},
    {toRetornoDebitoTarifas, "95", "95-Tarifa reg. pagto Banco Postal"},
    {toRetornoDebitoTarifas, "96", "96-Tarifa reg. Pagto outras mídias"},
    {toRetornoDebitoTarifas, "97", "97-Tarifa Reg/Pagto – Net Empresa"},
    {toRetornoDebitoTarifas, "98", "98-Tarifa título pago vencido"},
    {toRetornoDebitoTarifas, "101", "101-Arq retorno Hora/Hora"},
    {toRetornoDebitoTarifas, "102", "102-TR. Agendamento Déb Aut"},
    {toRetornoDebitoTarifas, "103", "103-TR. Tentativa cons Déb Aut"},
    {toRetornoDebitoTarifas, "104", "104-TR Crédito on-line"},
    {toRetornoDebitoTarifas, "105", "105-TR. Agendamento rat. Crédito"},
    {toRetornoDebitoTarifas, "106", "106-TR Emissão aviso rateio"},
    {toRetornoDebitoTarifas, "110", "110-Tarifa reg/pagto Bradesco Expresso"},
});

// ---- the reason texts each bank words its own way (a code in no bank list falls to the shared ones) ----

inline constexpr auto kMotivosPropriosSisprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoDebitoTarifas, "13", "13-Tarifa titulo pago no banco cedente"},
    {toRetornoRegistroConfirmado, "27", "27-Valor/taxa de juros mora inválido"},
    {toRetornoRegistroRecusado, "45", "Nome do pagador nao informado"},
});

inline constexpr auto kMotivosPropriosMoneyPlus = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoDebitoTarifas, "13", "13-Tarifa titulo pago no Bradesco"},
    {toRetornoRegistroConfirmado, "76",
     "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
});

inline constexpr auto kMotivosPropriosSulcredi = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoDebitoTarifas, "13", "13-Tarifa titulo pago no Bradesco"},
});

// Bocom BBM's wording ("pagador", "beneficiário final"), its reasons of its own, and the shared
// reasons it does not give (their rows read as any reason not listed).
inline constexpr auto kMotivosPropriosBocomBBM = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoAlteracaoOutrosDadosRejeitada, "46", "46-Tipo/número de inscrição do pagador inválidos"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "53", "53-Tipo/Número de inscrição do beneficiário final inválidos"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "54", "54-Beneficiário Final não informado"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "88", "88-E-mail Pagador não lido no prazo 5 dias"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "91", "91-E-mail Pagador não recebido"},
    {toRetornoBaixadoViaArquivo, "10", "10-Baixa comandada pelo cliente"},
    {toRetornoBaixaRejeitada, "07", "07-Agencia/Conta/Digito invalidos"},
    {toRetornoBaixaRejeitada, "15", "15-Carteira/Agencia/Conta/Nosso Numero invalidos"},
    {toRetornoComandoRecusado, "45", "45-Nome do Pagador não informado"},
    {toRetornoComandoRecusado, "46", "46-Tipo/número de inscrição do Pagador inválidos"},
    {toRetornoComandoRecusado, "47", "47-Endereço do Pagador não informado"},
    {toRetornoComandoRecusado, "53", "53-Tipo de inscrição do Beneficiário Final inválidos"},
    {toRetornoComandoRecusado, "97", "97-Instrução não permitida título negativado"},
    {toRetornoComandoRecusado, "98", "98-Inclusão Bloqueada face a determinação Judicial"},
    {toRetornoComandoRecusado, "99", "99-Telefone beneficiário não informado / inconsistente"},
    {toRetornoDebitoTarifas, "03", "03-Tarifa de sustação/Excl Negativação"},
    {toRetornoDebitoTarifas, "04", "04-Tarifa de protesto/Incl Negativação"},
    {toRetornoDebitoTarifas, "13", "13-Tarifa titulo pago no Bradesco"},
    {toRetornoDebitoTarifas, "55", "55-Tarifa tentativa cons deb aut"},
    {toRetornoDebitoTarifas, "110", "110 - Outros Motivos"},
    {toRetornoDesagendamentoDebitoAutomatico, "83", "83-Cancelado pelo Pagador e Mantido Pendente, conforme negociação"},
    {toRetornoDesagendamentoDebitoAutomatico, "84", "84-Cancelado pelo Pagador e baixado, conforme negociação"},
    {toRetornoLiquidado, "42", "42-Rateio não efetuado"},
    {toRetornoOcorrenciasDoSacado, "78", "78-Pagador alega que faturamento e indevido"},
    {toRetornoOcorrenciasDoSacado, "116", "116-Pagador aceita/reconhece o faturamento"},
    {toRetornoRegistroConfirmado, "04", "04-Código do movimentacao nao permitido para a carteira"},
    {toRetornoRegistroConfirmado, "45", "45-Nome do Pagador inválido"},
    {toRetornoRegistroConfirmado, "46", "46-Tipo/num. de inscrição do Pagador inválidos"},
    {toRetornoRegistroConfirmado, "47", "47-Endereço do Pagador não informado"},
    {toRetornoRegistroConfirmado, "53", "53-Nº de inscrição do Beneficiário Final inválidos (CPF/CNPJ)"},
    {toRetornoRegistroConfirmado, "54", "54-Beneficiário Final não informado"},
    {toRetornoRegistroConfirmado, "69", "69-Débito não agendado - Pagador não consta no cadastro de autorizante"},
    {toRetornoRegistroConfirmado, "70", "70-Débito não agendado - Cedente não autorizado pelo Pagador"},
    {toRetornoRegistroConfirmado, "75", "75-Débito não agendado - Tipo do número de inscrição do pagador debitado inválido"},
    {toRetornoRegistroConfirmado, "76", "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {toRetornoRegistroConfirmado, "89", "89-Email pagador nao enviado - Titulo com debito automatico"},
    {toRetornoRegistroConfirmado, "90", "90-Email pagador nao enviado - Titulo com cobranca sem registro"},
    {toRetornoRegistroRecusado, "46", "Tipo/numero inscricao pagador invalido"},
    {toRetornoRegistroRecusado, "47", "Endereco pagador nao informado"},
    {toRetornoRegistroRecusado, "69", "Debito nao agendado - Pagador nao consta no cadastro de autorizante"},
    {toRetornoRegistroRecusado, "70", "Debito nao agendado - Cedente nao autorizado pelo pagador"},
});

// The tables of one bank of the language. Occurrences are read and written in the column of the
// remittance layout given (a CNAB 400 return is always read under c400); reasons and the
// remittance codes read back do not depend on it.
class TTabelasSisprime {
 public:
  explicit TTabelasSisprime(TBancoTabelasSisprime ABanco);

  // The value of a return occurrence code; toRetornoOutrasOcorrencias for a code the layout's
  // column does not give a value.
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(TOrvoLayoutRemessa ALayout, int CodOcorrencia) const;
  // The code of a value in the layout's column ("02" for a value the column does not hold).
  std::string TipoOcorrenciaToCod(TOrvoLayoutRemessa ALayout, TOrvoTipoOcorrencia TipoOcorrencia) const;
  // The text of the code TipoOcorrenciaToCod gives, in the layout's column; empty without one.
  std::string TipoOcorrenciaToDescricao(TOrvoLayoutRemessa ALayout, TOrvoTipoOcorrencia TipoOcorrencia) const;
  // The value of a remittance instruction code (toRemessaRegistrar for a code not listed).
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) const;
  // The text of a reason that came with an occurrence of the value given; a reason not listed is
  // its code in two digits (a longer code keeps its first two) and " - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) const;

 private:
  std::span<const dfe::TLinhaCodigo<TOrvoTipoOcorrencia>> FProprios;
};

}  // namespace orvo::boleto
