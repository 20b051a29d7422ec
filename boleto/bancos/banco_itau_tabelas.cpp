// boleto/bancos/banco_itau_tabelas.cpp — Itaú: the occurrence codes of the return files (a CNAB
// 400 table and a CNAB 240 table tried before the codes both share: 07 is a partial settlement
// in CNAB 400 and unknown in CNAB 240), their descriptions, the remittance instruction codes, the
// reasons that come with an occurrence and the liquidation channels.
#include <string>

#include "boleto/bancos/banco_itau.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

constexpr auto kOcorrenciasItau240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoConfirmaRecebimentoInstrucaoNaoNegativar, "94", "94-Confirma Recebimento de Instrução de não Negativar"},
});

constexpr auto kOcorrenciasItau400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoParcialmente, "07", "07-Liquidação Parcial – Cobrança Inteligente"},
    {toRetornoBaixaCreditoCCAtravesSispag, "59", "59-Baixa Por Crédito em C/C Através do Sispag"},
    {toRetornoEntradaConfirmadaRateioCredito, "64", "64-Entrada Confirmada com Rateio de Crédito"},
    {toRetornoChequePendenteCompensacao, "65", "65-Pagamento com Cheque – Aguardando Compensação"},
    {toRetornoChequeDevolvido, "69", "69-Cheque Devolvido"},
    {toRetornoEntradaRegistradaAguardandoAvaliacao, "71", "71-Entrada Registrada Aguardando Avaliação"},
    {toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp, "72",
     "72-Baixa Por Crédito em C/C Através do Sispag Sem Título Correspondente"},
    {toRetornoConfirmacaoEntradaCobrancaSimples, "73",
     "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual"},
    {toRetornoConfRecPedidoNegativacao, "74", ""},
    {toRetornoConfEntradaNegativacao, "75", ""},
    {toRetornoChequeCompensado, "76", "76-Cheque Compensado"},
});

constexpr auto kOcorrenciasItauComuns = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoAlteracaoDadosNovaEntrada, "04",
     "04-Alteração de Dados - Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {toRetornoAlteracaoDadosBaixa, "05", "05-Alteração de Dados - Baixa"},
    {toRetornoLiquidado, "06", "06-Liquidação Normal"},
    {toRetornoLiquidadoEmCartorio, "08", "08-Liquidação em Cartório"},
    {toRetornoBaixaSimples, "09", "09-Baixa Simples"},
    {toRetornoBaixaPorTerSidoLiquidado, "10", "10-Baixa por ter sido Liquidado"},
    {toRetornoTituloEmSer, "11", "11-Em Ser"},
    {toRetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {toRetornoBaixaRejeitada, "15", "15-Baixas Rejeitadas"},
    {toRetornoInstrucaoRejeitada, "16", "16-Instruções Rejeitadas"},
    {toRetornoAlteracaoDadosRejeitados, "17", "17-Alteração/Exclusão de Dados Rejeitados"},
    {toRetornoCobrancaContratual, "18", "18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirma Recebimento de Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirma Recebimento de Instrução de Sustação de Protesto"},
    {toRetornoRecebimentoInstrucaoNaoProtestar, "21", "21-Confirma Recebimento de Instrução de Não Protestar"},
    {toRetornoEncaminhadoACartorio, "23", "23-Título Enviado a Cartório"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24",
     "24-Instrução de Protesto Rejeitada / Sustada / Pendente"},
    {toRetornoAlegacaoDoSacado, "25", "25-Alegações do Pagador"},
    {toRetornoTarifaAvisoCobranca, "26", "26-Tarifa de Aviso de Cobrança"},
    {toRetornoTarifaExtratoPosicao, "27", "27-Tarifa de Extrato Posição"},
    {toRetornoTarifaDeRelacaoDasLiquidacoes, "28", "28-Tarifa de Relação das Liquidações"},
    {toRetornoTarifaDeManutencaoDeTitulosVencidos, "29", "29-Tarifa de Manutenção de Títulos Vencidos"},
    {toRetornoDebitoTarifas, "30", "30-Débito Mensal de Tarifas"},
    {toRetornoBaixaPorProtesto, "32", "32-Baixa por ter sido Protestado"},
    {toRetornoCustasProtesto, "33", "33-Custas de Protesto"},
    {toRetornoCustasSustacao, "34", "34-Custas de Sustação"},
    {toRetornoCustasCartorioDistribuidor, "35", "35-Custas de Cartório Distribuidor"},
    {toRetornoCustasEdital, "36", "36-Custas de Edital"},
    {toRetornoTarifaEmissaoBoletoEnvioDuplicata, "37", "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {toRetornoTarifaInstrucao, "38", "38-Tarifa de Instrução"},
    {toRetornoTarifaOcorrencias, "39", "39-Tarifa de Ocorrências"},
    {toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata, "40",
     "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio de Duplicata"},
    {toRetornoDebitoMensalTarifasExtradoPosicao, "41", "41-Débito Mensal de Tarifas - Extrato de Posição"},
    {toRetornoDebitoMensalTarifasOutrasInstrucoes, "42", "42-Débito Mensal de Tarifas - Outras Instruções"},
    {toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, "43",
     "43-Débito Mensal de Tarifas - Manutenção de Títulos Vencidos"},
    {toRetornoDebitoMensalTarifasOutrasOcorrencias, "44", "44-Débito Mensal de Tarifas - Outras Ocorrências"},
    {toRetornoDebitoMensalTarifasProtestos, "45", "45-Débito Mensal de Tarifas - Protesto"},
    {toRetornoDebitoMensalTarifasSustacaoProtestos, "46", "46-Débito Mensal de Tarifas - Sustação de Protesto"},
    {toRetornoBaixaTransferenciaParaDesconto, "47", "47-Baixa com Transferência para Desconto"},
    {toRetornoCustasSustacaoJudicial, "48", "48-Custas de Sustação Judicial"},
    {toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51",
     "51-Tarifa Mensal Referente a Entradas Bancos Correspondentes na Carteira"},
    {toRetornoTarifaMensalBaixasCarteira, "52", "52-Tarifa Mensal Baixas na Carteira"},
    {toRetornoTarifaMensalBaixasBancosCorrespCarteira, "53", "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {toRetornoTarifaMensalLiquidacoesCarteira, "54", "54-Tarifa Mensal de Liquidações na Carteira"},
    {toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira, "55",
     "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {toRetornoCustasIrregularidade, "56", "56-Custas de Irregularidade"},
    {toRetornoInstrucaoCancelada, "57", "57-Instrução Cancelada"},
    {toRetornoEntradaRejeitadaCarne, "60", "60-Entrada Rejeitada Carnê"},
    {toRetornoTarifaEmissaoAvisoMovimentacaoTitulos, "61", "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos, "62",
     "62-Débito Mensal de Tarifa - Aviso de Movimentação de Títulos"},
    {toRetornoTituloSustadoJudicialmente, "63", "63-Título Sustado Judicialmente"},
    {toRetornoInstrucaoNegativacaoExpressaRejeitada, "74", "74-Instrução de Negativação Expressa Rejeitada"},
    {toRetornoConfRecebimentoInstEntradaNegativacaoExpressa, "75",
     "75-Confirma Recebimento de Instrução de Entrada em Negativação Expressa"},
    {toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa, "77",
     "77-Confirma Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa, "78",
     "78-Confirma Recebimento de Instrução de Cancelamento da Negativação Expressa"},
    {toRetornoNegativacaoExpressaInformacional, "79", "79-Negativação Expressa Informacional"},
    {toRetornoConfEntradaNegativacaoExpressaTarifa, "80", "80-Confirmação de Entrada em Negativação Expressa - Tarifa"},
    {toRetornoConfCancelamentoNegativacaoExpressaTarifa, "82",
     "82-Confirmação do Cancelamento da Negativação Expressa - Tarifa"},
    {toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa, "83",
     "83-Confirmação da Exclusão/Cancelamento da Negativação Expressa por Liquidação - Tarifa"},
    {toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica, "85",
     "85-Tarifa Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {toRetornoTarifaEmailCobrancaAtivaEletronica, "86", "86-Tarifa E-mail Cobrança Ativa Eletrônica"},
    {toRetornoTarifaSMSCobrancaAtivaEletronica, "87", "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica, "88",
     "88-Tarifa Mensal Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {toRetornoTarifaMensalEmailCobrancaAtivaEletronica, "89", "89-Tarifa Mensal E-mail Cobrança Ativa Eletrônica"},
    {toRetornoTarifaMensalSMSCobrancaAtivaEletronica, "90", "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa, "91",
     "91-Tarifa Mensal de Exclusão de Entrada de Negativação Expressa"},
    {toRetornoTarifaMensalCancelamentoNegativacaoExpressa, "92",
     "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao, "93",
     "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação"},
});

// Texts of codes no return code reaches (they are described, never read).
struct TextoItau {
  int codigo;
  const char* texto;
};
constexpr TextoItau kTextosSemOcorrencia[] = {{7, "07-Liquidação Parcial - Cobrança Inteligente"},
                                               {49, "49-Alteração de dados extras"}};

constexpr auto kRemessaItau = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaAlterarUsoEmpresa, "07"},
    {toRemessaAlterarSeuNumero, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtesto, "10"},
    {toRemessaProtestoFinsFalimentares, "11"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {toRemessaExcluirSacadorAvalista, "30"},
    {toRemessaOutrasAlteracoes, "31"},
    {toRemessaBaixaporPagtoDiretoCedente, "34"},
    {toRemessaCancelarInstrucao, "35"},
    {toRemessaAlterarVencimentoSustarProtesto, "37"},
    {toRemessaCedenteDiscordaSacado, "38"},
    {toRemessaCedenteSolicitaDispensaJuros, "47"},
    {toRemessaAlterarOutrosDados, "49"},
    {toRemessaHibrido, "71"},
});

constexpr auto kCodRemessaItau240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaSustarProtesto, "18"},
    {toRemessaCancelarInstrucaoProtesto, "10"},
});

constexpr auto kCodRemessaItau400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaProtestar, "09"},
    {toRemessaSustarProtesto, "18"},
    {toRemessaAlterarSeuNumero, "08"},
    {toRemessaAlterarUsoEmpresa, "07"},
    {toRemessaNaoProtestar, "10"},
    {toRemessaProtestoFinsFalimentares, "11"},
    {toRemessaBaixaporPagtoDiretoCedente, "34"},
    {toRemessaCancelarInstrucao, "35"},
    {toRemessaAlterarVencSustarProtesto, "37"},
    {toRemessaCedenteDiscordaSacado, "38"},
    {toRemessaCedenteSolicitaDispensaJuros, "47"},
    {toRemessaOutrasAlteracoes, "31"},
    {toRemessaHibrido, "71"},
});

// ---- reasons ----------------------------------------------------------------------------------

struct MotivoItau {
  int codigo;
  const char* texto;
};

constexpr MotivoItau kAlegacaoDoSacado[] = {
    {1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA:"},
    {1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
    {1339, "NÃO RECEBEU A MERCADORIA"},
    {1347, "A MERCADORIA CHEGOU ATRASADA"},
    {1354, "A MERCADORIA CHEGOU AVARIADA"},
    {1362, "A MERCADORIA CHEGOU INCOMPLETA"},
    {1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
    {1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
    {1396, "DEVOLVEU A MERCADORIA"},
    {1404, "NÃO RECEBEU A FATURA"},
    {1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
    {1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
    {1438, "A DUPLICATA FOI CANCELADA"},
    {1446, "QUE NADA DEVE OU COMPROU"},
    {1453, "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
    {1461, "QUE PAGARÁ O TÍTULO EM:"},
    {1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO BENEFICIÁRIO EM:"},
    {1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO BENEFICIÁRIO EM:"},
    {1495, "QUE O VENCIMENTO CORRETO É:"},
    {1503, "QUE TEM DESCONTO OU ABATIMENTO DE:"},
    {1719, "PAGADOR NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
    {1727, "PAGADOR ESTÁ EM REGIME DE CONCORDATA"},
    {1735, "PAGADOR ESTÁ EM REGIME DE FALÊNCIA"},
    {1750, "PAGADOR SE RECUSA A PAGAR JUROS BANCÁRIOS"},
    {1768, "PAGADOR SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
    {1776, "NÃO FOI POSSÍVEL A ENTREGA DO BOLETO AO PAGADOR"},
    {1784, "BOLETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO"},
    {1792, "BOLETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO"},
    {1800, "BOLETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO"},
    {1818, "BOLETO NÃO RETIRADO PELO PAGADOR. REENVIADO PELO CORREIO PARA CARTEIRAS COM EMISSÃO PELO BANCO"},
    {1826, "ENDEREÇO DE E-MAIL INVÁLIDO/COBRANÇA MENSAGEM. BOLETO ENVIADO PELO CORREIO"},
    {1834, "BOLETO DDA, DIVIDA RECONHECIDA PELO PAGADOR"},
    {1842, "BOLETO DDA, DIVIDA NÃO RECONHECIDA PELO PAGADOR"},
};

constexpr MotivoItau kAlteracaoDadosRejeitados[] = {
    {57, "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
};

constexpr MotivoItau kBaixaRejeitada[] = {
    {1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
    {4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
    {10, "VALOR DO TITULO FAZ PARTE DE GARANTIA DE EMPRESTIMO"},
    {11, "PAGO ATRAVÉS DO SISPAG POR CRÉDITO EM C/C E NÃO BAIXADO"},
};

constexpr MotivoItau kChequeDevolvido[] = {
    {11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
};

constexpr MotivoItau kCobrancaContratual[] = {
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {41, "AUTOMATICAMENTE REJEITADA"},
    {42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"},
};

constexpr MotivoItau kEntradaRejeitada[] = {
    {3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {7, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {8, "NOME DO PAGADOR -NÃO INFORMADO OU DESLOCADO"},
    {9, "AGENCIA/CONTA -AGÊNCIA ENCERRADA"},
    {10, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
    {11, "CEP -CEP NÃO NUMÉRICO"},
    {12, "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {13, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {15, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {18, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {19, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
    {21, "AG. COBRADORA -CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE"},
    {22, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {26, "AGÊNCIA/CONTA -AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
    {27, "CNPJ INAPTO -CNPJ DO BENEFICIÁRIO INAPTO"},
    {29, "CÓDIGO EMPRESA -CATEGORIA DA CONTA INVÁLIDA"},
    {30, "ENTRADA BLOQUEADA -ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
    {31, "AGÊNCIA/CONTA -CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {35, "VALOR DO IOF -IOF MAIOR QUE 5%"},
    {36, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {37, "CNPJ/CPF DO PAGADOR -NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {42, "NOSSO NÚMERO -NOSSO NÚMERO FORA DE FAIXA"},
    {52, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {53, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {54, "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {55, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {56, "DT VENCTO/BCO CORRESP -VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {57, "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {60, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
    {61, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {62, "DESCONTO -VALOR DO DESCONTO MAIOR QUE VALOR DO TÍTULO"},
    {63, "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
    {64, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {65, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
    {66, "DATA DE VENCTO -INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO/MÁXIMO)"},
    {67, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {68, "CARTEIRA -CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
    {69, "CARTEIRA -CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {70, "AGÊNCIA/CONTA -BENEFICIÁRIO NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
    {78, "AGÊNCIA/CONTA -DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
    {80, "AGÊNCIA/CONTA -QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO (MÁXIMO DE 30 CONTAS POR TÍTULO)"},
    {81, "AGÊNCIA/CONTA -CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ"},
    {82, "DESCONTO/ABATIMENTO -DESCONTO/ABATIMENTO NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {83, "VALOR DO TÍTULO -VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO"},
    {84, "AGÊNCIA/CONTA -AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO BENEFICIÁRIO"},
    {85, "AGÊNCIA/CONTA -AGÊNCIA/CONTA DO BENEFICIÁRIO É CONTRATUAL / RATEIO DE CRÉDITO NÃO PERMITIDO"},
    {86, "TIPO DE VALOR -CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {87, "AGÊNCIA/CONTA -REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO"},
    {90, "NRO DA LINHA -COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO OU QUANTIDADE DE LINHAS EXCEDIDAS"},
    {91, "DAC -DAC AGÊNCIA / CONTA CORRENTE INVÁLIDO"},
    {92, "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {93, "OCORRÊNCIA -INDICADOR DE EMISSÃO DE BOLETO INVÁLIDO"},
    {94, "DADOS MENSAGEM -COBRANÇA MENSAGEM - SEM MENSAGEM"},
    {95, "CÓDIGO INSTRUÇÃO -CÓDIGO DA INSTRUÇÃO INVÁLIDO"},
    {96, "CÓDIGO DE CAIXA -CÓDIGO DE CAIXA INVÁLIDO"},
    {97, "BAIXA -DATA DE BAIXA INVÁLIDA"},
    {98, "FLASH INVÁLIDO -REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
    {99, "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
};

constexpr MotivoItau kInstrucaoCancelada[] = {{1156, "NÃO PROTESTAR"}, {2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"}};

constexpr MotivoItau kNegativacaoExpressaRejeitada[] = {
    {6007, "INCLUSÃO BLOQUEADA FACE A DETERMINAÇÃO JUDICIAL"},
};

constexpr MotivoItau kProtestoRejeitado[] = {
    {1610, "DOCUMENTAÇÃO SOLICITADA AO BENEFICIÁRIO"},
    {3129, "TITULO NAO ENVIADO A CARTORIO"},
};

constexpr MotivoItau kInstrucaoRejeitada[] = {
    {1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {3, "CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {9, "CNPJ/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {11, "SEGUNDA INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {14, "REGISTRO EM DUPLICIDADE"},
    {15, "CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {19, "VALOR DO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {20, "EXISTE SUSTACAO DE PROTESTO PENDENTE PARA O TITULO"},
    {21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {22, "TÍTULO BAIXADO OU LIQUIDADO"},
    {23, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO PAGADOR"},
    {24, "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {25, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO PAGADOR"},
    {27, "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
    {28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {29, "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO"},
    {30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {31, "EXISTE UMA OCORRÊNCIA DO PAGADOR QUE BLOQUEIA A INSTRUÇÃO"},
    {32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {33, "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {34, "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
    {35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {36, "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
    {38, "INSTRUÇÃO NÃO PERMITIDA PARA TÍTULO COM RATEIO DE CRÉDITO"},
    {40, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE NEGATIVAÇÃO EXPRESSA PARA O TÍTULO"},
    {41, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM ENTRADA EM NEGATIVAÇÃO EXPRESSA"},
    {42, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM NEGATIVAÇÃO EXPRESSA CONCLUÍDA"},
    {43, "PRAZO INVÁLIDO PARA NEGATIVAÇÃO EXPRESSA - MÍNIMO: 02 DIAS CORRIDOS APÓS O VENCIMENTO"},
    {45, "INSTRUÇÃO INCOMPATÍVEL PARA O MESMO TÍTULO NESTA DATA"},
    {47, "INSTRUÇÃO NÃO PERMITIDA - ESPÉCIE INVÁLIDA"},
    {48, "DADOS DO PAGADOR INVÁLIDOS (CPF / CNPJ / NOME)"},
    {49, "DADOS DO ENDEREÇO DO PAGADOR INVÁLIDOS"},
    {50, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {51, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM NEGATIVAÇÃO EXPRESSA AGENDADA"},
};

constexpr MotivoItau kNegativacaoInformacional[] = {
    {6049, "INFORMAÇÃO DOS CORREIOS – MUDOU-SE"},
    {6478, "AR - ENTREGUE COM SUCESSO"},
};

constexpr MotivoItau kRegistroConfirmado[] = {
    {1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    {2, "ESTADO COM DETERMINAÇÃO LEGAL QU EIMPEDE A INSCRIÇÃO DE INADIMPLENTES NOS CADASTROS DE PROTEÇÃO AO CRÉDITO NO "
        "PRAZO SOLICITADO – PRAZO SUPERIOR AO SOLICITADO"},
    {3, "BOLETO NÃO LIQUIDADO NO DESCONTO DE DUPLICATAS E TRANSFERIDO PARA COBRANÇA SIMPLES"},
};

struct GrupoItau {
  TOrvoTipoOcorrencia tipos[2];
  int quantos_tipos;
  const MotivoItau* motivos;
  std::size_t quantos_motivos;
};

template <std::size_t N>
constexpr GrupoItau grupo_itau(std::initializer_list<TOrvoTipoOcorrencia> tipos, const MotivoItau (&motivos)[N]) {
  GrupoItau g{{}, 0, motivos, N};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoItau kGruposItau[] = {
    grupo_itau({toRetornoAlegacaoDoSacado}, kAlegacaoDoSacado),
    grupo_itau({toRetornoAlteracaoDadosRejeitados}, kAlteracaoDadosRejeitados),
    grupo_itau({toRetornoBaixaRejeitada}, kBaixaRejeitada),
    grupo_itau({toRetornoChequeDevolvido}, kChequeDevolvido),
    grupo_itau({toRetornoCobrancaContratual}, kCobrancaContratual),
    grupo_itau({toRetornoEntradaRejeitadaCarne, toRetornoRegistroRecusado}, kEntradaRejeitada),
    grupo_itau({toRetornoInstrucaoCancelada}, kInstrucaoCancelada),
    grupo_itau({toRetornoInstrucaoNegativacaoExpressaRejeitada}, kNegativacaoExpressaRejeitada),
    grupo_itau({toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, kProtestoRejeitado),
    grupo_itau({toRetornoInstrucaoRejeitada}, kInstrucaoRejeitada),
    grupo_itau({toRetornoNegativacaoExpressaInformacional}, kNegativacaoInformacional),
    grupo_itau({toRetornoRegistroConfirmado}, kRegistroConfirmado),
};

struct LiquidacaoItau {
  const char* codigo;
  const char* descricao;
};
constexpr LiquidacaoItau kLiquidacaoItau[] = {
    {"AA", "CAIXA ELETRÔNICO BANCO ITAÚ"},
    {"AC", "PAGAMENTO EM CARTÓRIO AUTOMATIZADO"},
    {"AO", "ACERTO ONLINE"},
    {"BC", "BANCOS CORRESPONDENTES"},
    {"BF", "ITAÚ BANKFONE"},
    {"BL", "ITAÚ BANKLINE"},
    {"B0", "OUTROS BANCOS – RECEBIMENTO OFF-LINE"},
    {"B1", "OUTROS BANCOS – PELO CÓDIGO DE BARRAS"},
    {"B2", "OUTROS BANCOS – PELA LINHA DIGITÁVEL"},
    {"B3", "OUTROS BANCOS – PELO AUTO ATENDIMENTO"},
    {"B4", "OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"},
    {"B5", "OUTROS BANCOS – CORRESPONDENTE"},
    {"B6", "OUTROS BANCOS – TELEFONE"},
    {"B7", "OUTROS BANCOS – ARQUIVO ELETRÔNICO"},
    {"CC", "AGÊNCIA ITAÚ – COM CHEQUE DE OUTRO BANCO ou (CHEQUE ITAÚ)"},
    {"CI", "CORRESPONDENTE ITAÚ"},
    {"CK", "SISPAG – SISTEMA DE CONTAS A PAGAR ITAÚ"},
    {"CP", "AGÊNCIA ITAÚ – POR DÉBITO EM CONTA CORRENTE, CHEQUE ITAÚ OU DINHEIRO"},
    {"DG", "AGÊNCIA ITAÚ – CAPTURADO EM OFF-LINE"},
    {"LC", "PAGAMENTO EM CARTÓRIO DE PROTESTO COM CHEQUE"},
    {"EA", "TERMINAL DE CAIXA"},
    {"Q0", "AGENDAMENTO – PAGAMENTO AGENDADO VIA BANKLINE OU OUTRO CANAL ELETRÔNICO E LIQUIDADO NA DATA INDICADA"},
    {"RA", "DIGITAÇÃO – REALIMENTAÇÃO AUTOMÁTICA"},
    {"ST", "PAGAMENTO VIA SELTEC"},
};

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoItau::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDoCodigoOcorrencia(kOcorrenciasItau240, kOcorrenciasItauComuns, CodOcorrencia)
                                        : TipoDoCodigoOcorrencia(kOcorrenciasItau400, kOcorrenciasItauComuns, CodOcorrencia);
}

std::string TOrvoBancoItau::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasItau240, kOcorrenciasItauComuns, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasItau400, kOcorrenciasItauComuns, TipoOcorrencia);
}

std::string TOrvoBancoItau::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  std::string texto = Boleto().LayoutRemessa == c240
                          ? DescricaoDoCodigoOcorrencia(kOcorrenciasItau240, kOcorrenciasItauComuns, codigo)
                          : DescricaoDoCodigoOcorrencia(kOcorrenciasItau400, kOcorrenciasItauComuns, codigo);
  for (const TextoItau& t : kTextosSemOcorrencia)
    if (texto.empty() && t.codigo == codigo) texto = foundation::TextoNativo(t.texto);
  return texto;
}

TOrvoTipoOcorrencia TOrvoBancoItau::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaItau, CodOcorrencia);
}

std::string TOrvoBancoItau::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kCodRemessaItau240, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kCodRemessaItau400, TipoOcorrencia);
}

std::string TOrvoBancoItau::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const GrupoItau& g : kGruposItau) {
    bool do_grupo = false;
    for (int i = 0; i < g.quantos_tipos; ++i) do_grupo = do_grupo || g.tipos[i] == TipoOcorrencia;
    if (!do_grupo) continue;
    for (std::size_t i = 0; i < g.quantos_motivos; ++i)
      if (g.motivos[i].codigo == CodMotivo) return foundation::TextoNativo(g.motivos[i].texto);
    break;
  }
  return foundation::TextoNativo(foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos");
}

std::string TOrvoBancoItau::CodigoLiquidacao_Descricao(const std::string& CodLiquidacao) {
  for (const auto& linha : kLiquidacaoItau)
    if (rtl::Utf8UpperCase(rtl::Trim(CodLiquidacao)) == linha.codigo) return linha.descricao;
  return {};
}

}  // namespace orvo::boleto
